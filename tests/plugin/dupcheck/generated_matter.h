// A day of generated page texts for the duplicate check: words with apostrophes, backslashes and
// 8-bit characters, and matter planted twice (whole passages, near copies with one character
// changed, passages at the very end of a box, copies inside one page). Deterministic for a seed.
#ifndef FOLIOSET_TESTS_PLUGIN_DUPCHECK_GENERATED_MATTER_H_
#define FOLIOSET_TESTS_PLUGIN_DUPCHECK_GENERATED_MATTER_H_

#include <random>
#include <string>
#include <vector>

#include "plugin/dupcheck/matter.h"

namespace folio::testing {

inline std::vector<std::string> Vocabulary() {
  return {"the",          "council", "met",     "on",        "Monday", "to",     "settle",  "budget",
          "for",          "roads",   "schools", "don't",     "it's",   "city's", "a\\b",    "caf\xe9",
          "na\xefve",     "\xe0 la", "\xab",    "quote\xbb", "said",   "mayor",  "harbour", "bridge",
          "will",         "reopen",  "traffic", "after",     "refit",  "50%",    "[sic]",   "\x96",
          "\xd7\xd8\xd9", "tax",     "rise",    "Mrs O'Neil"};
}

struct GeneratedDay {
  // pages[p] holds the boxes of page p + 1.
  std::vector<std::vector<dupcheck::BoxText>> pages;
};

// A newsroom-sized vocabulary: `size` words made of syllables, used with the frequencies of
// natural text (the n-th most frequent about 1/n), with the words above mixed in.
inline std::vector<std::string> LargeVocabulary(size_t size) {
  static const char* const kSyllables[] = {"ba", "ke",   "lo", "mi", "nu", "ra", "se", "ti", "vo", "za", "an",
                                           "er", "in",   "or", "un", "st", "tr", "pl", "gr", "ch", "th", "ou",
                                           "ea", "\xe9", "ll", "ss", "ng", "ck", "qu", "wh", "ph", "sh"};
  std::mt19937 rng(99);
  std::vector<std::string> words = Vocabulary();
  while (words.size() < size) {
    std::string word;
    for (size_t n = 1 + rng() % 4; n > 0; --n)
      word += kSyllables[rng() % (sizeof kSyllables / sizeof *kSyllables)];
    words.push_back(word);
  }
  return words;
}

// Text of `length` characters from the vocabulary (the small one when vocabulary is 0).
inline std::string Words(std::mt19937& rng, size_t length, size_t vocabulary = 0) {
  static const std::vector<std::string> small = Vocabulary();
  const std::vector<std::string>* words = &small;
  static std::vector<std::string> large;
  static std::discrete_distribution<size_t> zipf;
  if (vocabulary > 0) {
    if (large.size() != vocabulary) {
      large = LargeVocabulary(vocabulary);
      std::vector<double> weights;
      for (size_t i = 0; i < large.size(); ++i) weights.push_back(1.0 / static_cast<double>(i + 1));
      zipf = std::discrete_distribution<size_t>(weights.begin(), weights.end());
    }
    words = &large;
  }
  std::uniform_int_distribution<size_t> uniform(0, words->size() - 1);
  std::string text;
  while (text.size() < length) {
    text += (*words)[vocabulary > 0 ? zipf(rng) : uniform(rng)];
    text += rng() % 11 == 0 ? ". " : " ";
  }
  text.resize(length);
  return text;
}

inline void SetText(dupcheck::BoxText& box, std::string text) {
  box.length = text.size();
  box.text = std::move(text);
}

inline GeneratedDay MakeDay(unsigned seed, int pages, int boxesPerPage, size_t boxLength,
                            size_t vocabulary = 0) {
  std::mt19937 rng(seed);
  GeneratedDay day;
  day.pages.resize(static_cast<size_t>(pages));
  for (int p = 0; p < pages; ++p) {
    for (int b = 0; b < boxesPerPage; ++b) {
      dupcheck::BoxText box;
      box.boxId = 11 + 7 * b;  // every document numbers its boxes alike
      size_t length = boxLength / 2 + rng() % boxLength;
      SetText(box, Words(rng, length, vocabulary));
      day.pages[static_cast<size_t>(p)].push_back(std::move(box));
    }
  }
  auto anyBox = [&]() -> dupcheck::BoxText& {
    auto& page = day.pages[rng() % day.pages.size()];
    return page[rng() % page.size()];
  };
  const int plants = pages * boxesPerPage / 3;
  for (int i = 0; i < plants; ++i) {
    const dupcheck::BoxText& from = anyBox();
    dupcheck::BoxText& to = anyBox();
    if (&from == &to || from.text.size() < 40) continue;
    size_t length = 20 + rng() % std::min<size_t>(from.text.size() - 20, 240);
    size_t start = rng() % (from.text.size() - length + 1);
    std::string passage = from.text.substr(start, length);
    std::string text = to.text;
    switch (i % 4) {
      case 0:  // a passage anywhere
        text.insert(rng() % (text.size() + 1), passage);
        break;
      case 1:  // a near copy
        passage[passage.size() / 2] ^= 0x20;
        text.insert(rng() % (text.size() + 1), passage);
        break;
      case 2:  // at the very end of the box
        text += from.text.substr(from.text.size() - length);
        break;
      default:  // the whole box
        text = from.text;
        break;
    }
    SetText(to, text);
  }
  return day;
}

}  // namespace folio::testing

#endif  // FOLIOSET_TESTS_PLUGIN_DUPCHECK_GENERATED_MATTER_H_
