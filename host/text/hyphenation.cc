/*
 * Finds hyphenation points with libhyphen. HyphenDictionaryPath turns a language tag into a
 * dictionary file, falling back to the bare language and then to US English. Dictionary loads each
 * file once into a process-wide map under a mutex. HyphenPoints lower-cases the word and recodes
 * it to UTF-8 when the dictionary needs that. It keeps break positions with odd pattern values
 * that leave enough letters on each side.
 */
#include "host/text/hyphenation.h"

#include <hyphen.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "host/text/cp1252.h"

namespace folio::host::text {
namespace {

constexpr const char* kDictionaryFolder = "/usr/share/hyphen/";

// "en-us" and "EN_US" name the file hyph_en_US.dic; a bare "en" is US English.
std::string FileTag(const std::string& language) {
  std::string lang, region;
  size_t cut = language.find_first_of("-_");
  lang = language.substr(0, cut);
  if (cut != std::string::npos) region = language.substr(cut + 1);
  for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Only English gets a default region, so "de" stays "de" while "pt-br" becomes "pt_BR".
  if (lang.empty()) lang = "en";
  if (region.empty() && lang == "en") region = "US";
  return region.empty() ? lang : lang + "_" + region;
}

// access with R_OK checks readability for the process's real user ID.
bool Readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

struct Dictionaries {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<HyphenDict>> byPath;  // null: could not be read
};

Dictionaries& Loaded() {
  static Dictionaries* d = new Dictionaries;  // kept for the run: dictionaries are read once
  return *d;
}

// The lock is held across loading, so one file is never loaded twice at once. Failed loads are
// stored as null, so they are not tried again.
std::shared_ptr<HyphenDict> Dictionary(const std::string& language) {
  std::string path = HyphenDictionaryPath(language);
  if (path.empty()) return nullptr;
  Dictionaries& d = Loaded();
  std::lock_guard<std::mutex> guard(d.lock);
  auto found = d.byPath.find(path);
  if (found != d.byPath.end()) return found->second;
  std::shared_ptr<HyphenDict> dict(hnj_hyphen_load(path.c_str()), [](HyphenDict* h) {
    if (h) hnj_hyphen_free(h);
  });
  // A null result from hnj_hyphen_load is stored as an empty pointer.
  if (!dict.get()) dict.reset();
  d.byPath[path] = dict;
  return dict;
}

}  // namespace

std::string HyphenDictionaryPath(const std::string& language) {
  std::string tag = FileTag(language);
  std::string lang = tag.substr(0, tag.find('_'));
  // For "fr_CA" this tries hyph_fr_CA.dic, then hyph_fr.dic, then hyph_en_US.dic.
  for (const std::string& name : {tag, lang, std::string("en_US")}) {
    std::string path = kDictionaryFolder + std::string("hyph_") + name + ".dic";
    if (Readable(path)) return path;
  }
  return "";
}

std::vector<int> HyphenPoints(std::string_view word, const std::string& language, int minBefore,
                              int minAfter) {
  std::vector<int> points;
  const int n = static_cast<int>(word.size());
  // Both minimums are at least 1, so no break falls at either edge of the word. A four-letter word
  // with minimums 2 and 3 gets no points.
  minBefore = std::max(1, minBefore), minAfter = std::max(1, minAfter);
  if (n < minBefore + minAfter) return points;
  std::shared_ptr<HyphenDict> dict = Dictionary(language);
  if (!dict) return points;
  // The dictionaries hold lower-case patterns, most of them in UTF-8.
  std::string lower(word);
  // ASCII goes through tolower. Upper-case Latin-1 letters 0xC0 to 0xDE sit 0x20 below their
  // lower-case forms, and 0xD7 is not a letter, so it is left alone.
  for (char& c : lower) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x80)
      c = static_cast<char>(std::tolower(u));
    else if ((u >= 0xC0 && u <= 0xDE && u != 0xD7))
      c = static_cast<char>(u + 0x20);
  }
  std::string text = dict->utf8 ? ToUtf8(lower).utf8 : lower;
  std::vector<char> hyphens(text.size() + 5, '0');
  char** rep = nullptr;
  int* pos = nullptr;
  int* cut = nullptr;
  // rep, pos and cut receive replacement data for non-standard breaks. They are freed below
  // whether or not hyphenation succeeds.
  if (hnj_hyphen_hyphenate3(dict.get(), text.c_str(), static_cast<int>(text.size()), hyphens.data(), nullptr,
                            &rep, &pos, &cut, minBefore, minAfter, minBefore, minAfter) == 0) {
    // hyphens[] counts characters, not bytes, with a UTF-8 dictionary too.
    for (int i = 0; i + 1 < n; ++i) {
      // An odd digit at i allows a break after character i. For "hyphen" with minimums 2 and 2, an
      // odd digit at 2 gives point 3 ("hyp-hen").
      if ((hyphens[i] - '0') % 2 == 1 && i + 1 >= minBefore && n - (i + 1) >= minAfter)
        points.push_back(i + 1);
    }
  }
  // When rep is allocated, it has one entry per byte of the text, and each entry is freed before
  // the array itself.
  if (rep) {
    for (size_t i = 0; i < text.size(); ++i) free(rep[i]);
    free(rep);
  }
  free(pos);
  free(cut);
  return points;
}

}  // namespace folio::host::text
