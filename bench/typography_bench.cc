// The colour of the set text: word spaces of justified lines, glyph scaling, hyphens and lines wider
// than their column, on pages (.lyd files, such as the demo's pages) and for stories set in a body
// column, with plain line breaking (first fit, no hyphenation) and with the text engine's own
// (hyphenation, total fit for justified text).
//   typography_bench [--lines] STORIES.txt... PAGE.lyd...   (bench/typography_bench.sh runs it on the demo)
// --lines also prints every loose line (word spaces over 150 %) of the engine's own setting.
// STORIES.txt: one paragraph a line, a blank line between stories (bench/demo_stories.py; the long
// prose of tests/host/data/prose.txt).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/lyd/lyd_file.h"
#include "host/render/box_layout.h"
#include "host/text/paragraph_setting.h"
#include "host/text/spacing_report.h"
#include "sdk/fixed.h"

namespace folio::host {
namespace {

constexpr double kBodyColumn = 1.3766 * 72;  // the demo pages' column, points

std::vector<std::string> ReadStories(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> stories(1);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) {
      if (!stories.back().empty()) stories.emplace_back();
      continue;
    }
    if (!stories.back().empty()) stories.back() += '\r';
    stories.back() += line;  // the file is UTF-8; the demo's stories are plain ASCII
  }
  if (stories.back().empty()) stories.pop_back();
  return stories;
}

// Plain line breaking: no hyphenation, no glyph scaling or letter spacing (word spaces alone fill a
// justified line).
void Plain(text::Story& story) {
  for (int32_t p = 0; p < story.paragraphCount(); ++p) {
    text::ParagraphAttrs& a = story.paragraph(p);
    a.hyphenation = 0, a.letterSpaceMin = a.letterSpaceMax = 0, a.glyphScaleMin = a.glyphScaleMax = 100;
  }
  story.touch();
}

struct Result {
  text::SpacingTally tally;
  double ms = 0;
};

// With --lines: every loose justified line, to see where they come from.
bool showLoose = false;

void ShowLoose(const std::string& where, const text::Story& story, const text::TextLayout& layout) {
  if (!showLoose) return;
  for (const text::LaidLine& line : layout.lines) {
    if (!line.justified || line.wordSpace <= text::SpacingTally::kLoose) continue;
    std::string chars = story.chars().substr(line.start, line.end - line.start);
    for (char& c : chars)
      if (c == '\r' || c == 0x0B) c = '|';
    std::printf("  %-24s %4.0f%%  [%s]\n", where.c_str(), line.wordSpace * 100, chars.c_str());
  }
}

Result Stories(const std::vector<std::string>& stories, bool plain) {
  Result r;
  text::Colours colours;
  FolioBoxRecord box{};
  box.right = Fixed::fromPoints(kBodyColumn), box.bottom = Fixed::fromPoints(100), box.columns = 1;
  auto start = std::chrono::steady_clock::now();
  for (const std::string& s : stories) {
    text::Story story;
    text::CharAttrs body;
    body.font = "Times New Roman", body.size = 9.5;
    story.replace(0, 0, s, body);
    for (int32_t p = 0; p < story.paragraphCount(); ++p)
      story.paragraph(p).alignment = 3, story.paragraph(p).leading = 11;
    if (plain) Plain(story);
    text::TextLayout layout = text::LayOut(story, box, {}, colours, true);
    ShowLoose("story", story, layout);
    r.tally.add(layout);
  }
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return r;
}

Result Page(const std::string& path, bool plain) {
  Result r;
  std::string error;
  auto doc = LoadDocumentFile(path, &error);
  if (!doc) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return r;
  }
  if (plain)
    for (const auto& box : doc->boxes()) Plain(box->story);
  HostCaches caches;
  auto start = std::chrono::steady_clock::now();
  for (const auto& box : doc->boxes()) {
    if (box->isGroup || box->record.content != kContentText || box->record.shape == kShapeLine) continue;
    auto layout = LayoutOfBox(caches, *doc, *box);
    ShowLoose(path.substr(path.find_last_of('/') + 1), box->story, *layout);
    r.tally.add(*layout);
  }
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return r;
}

void Row(const std::string& what, const char* mode, const Result& r) {
  std::printf("%-28s %-7s %8.1f ms  %s\n", what.c_str(), mode, r.ms, r.tally.describe().c_str());
}

}  // namespace
}  // namespace folio::host

int main(int argc, char** argv) {
  using namespace folio::host;
  if (argc > 1 && std::string(argv[1]) == "--lines") showLoose = true, ++argv, --argc;
  std::vector<std::string> pages, texts;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    (name.size() > 4 && name.substr(name.size() - 4) == ".txt" ? texts : pages).push_back(name);
  }
  if (texts.empty()) {
    std::fprintf(stderr, "usage: typography_bench [--lines] STORIES.txt... [PAGE.lyd...]\n");
    return 2;
  }
  auto base = [](const std::string& path) { return path.substr(path.find_last_of('/') + 1); };
  for (bool plain : {true, false}) {
    if (plain && showLoose) continue;
    text::BreakFirstFitOnly(plain);
    const char* mode = plain ? "plain" : "engine";
    for (const std::string& page : pages) Row(base(page), mode, Page(page, plain));
    for (const std::string& file : texts) {
      auto stories = ReadStories(file);
      Row(base(file) + ", " + std::to_string(stories.size()) + " texts", mode, Stories(stories, plain));
    }
  }
  text::BreakFirstFitOnly(false);
  return 0;
}
