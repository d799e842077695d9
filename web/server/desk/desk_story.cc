/*
 * Turns a desk Story into the newsroom's story file text and reads such a file back into a Story.
 * WriteStoryFile writes the info, publication, desk-mark and format sections, then one section per
 * headline, the crosser sections and the body. Each section is built by Section from
 * ElementStyleTags and matter text whose local styles are switches made by Switches. ReadStoryFile
 * goes the other way through the plug-in's readers: ReadRuns converts a section's matter to tagged
 * text and parses its style tags back into runs. The %defaults marks tell which first body
 * paragraphs are byline and dateline and whether the stored line count is fixed.
 */
#include "web/server/desk/desk_story.h"

#include <algorithm>
#include <cmath>

#include "plugin/stories/story_file.h"
#include "plugin/stories/tagged_text.h"

namespace folio::desk {

namespace {

constexpr int kMaxHeadlines = 3;
constexpr int kMaxColumns = 8;
constexpr int kMaxLines = 1000;
constexpr size_t kMaxHeadlineChars = 300;
constexpr size_t kMaxBylineChars = 35;    // a longer first paragraph is not styled as the byline
constexpr size_t kMaxDatelineChars = 20;  // the same for the dateline
constexpr size_t kMaxBodyChars = 60000;
// The roman font's tag as the desk's reader asks the conversion to write it: told from the script
// font's by its size.
constexpr const char* kRomanMark = "Roman";

// The element style of a section, as the newsroom's stories carry it.
std::string ElementStyleTags(const char* templ, const char* size, const char* weight, const char* leading,
                             const char* alignment, int columns, int lines) {
  // Each style tag sits on its own line; columns and lines are the only numbers taken from the
  // story, the rest are the given strings or fixed values.
  const std::string nl = "\n";
  return std::string("\\Template{") + templ + "}" + nl + "\\ScriptFont{" + kScriptFont + "}" + nl +
         "\\ScriptSize{" + size + "}" + nl + "\\ScriptWeight{" + weight + "}" + nl + "\\RomanFont{Courier}" + nl +
         "\\RomanSize{9.0}" + nl + "\\RomanWeight{Normal}" + nl + "\\Track{0.0}" + nl + "\\Descent{0.0}" + nl +
         "\\Hscale{1}" + nl + "\\Leading{" + leading + "}" + nl + "\\Underline{0}" + nl + "\\Italic{0}" + nl +
         "\\Allignment{" + alignment + "}" + nl + "\\ColSpread{All Columns}" + nl + "\\FirstLineIndent{0.0\"}" +
         nl + "\\Frame Thickness{0.0\"}" + nl + "\\FrameColour{0,0,64}" + nl + "\\Textinset{0.0}" + nl +
         "\\BoxColour{255,255,255}" + nl + "\\TextColour{0,0,0}" + nl + "\\StartColumn{1}" + nl + "\\NColumn{" +
         std::to_string(columns) + "}" + nl + "\\Lines{" + std::to_string(lines) + "}" + nl;
}

// Text inside the matter: a backslash doubled; everything else as it is (the conversion escapes
// what the host's import would read as tags).
std::string MatterText(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Example: a\b becomes a\\b, so the conversion reads one literal backslash instead of a
    // switch.
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// A "}" before an "E" would end the matter: an alignment mark, which sets nothing, keeps them apart.
std::string ProtectEnd(const std::string& matter) {
  std::string out;
  for (size_t i = 0; i < matter.size(); ++i) {
    out += matter[i];
    // Example: "x}End" becomes "x}\cEnd", so the matter never holds "}E" before its real close.
    if (matter[i] == '}' && i + 1 < matter.size() && matter[i + 1] == 'E') out += "\\c";
  }
  return out;
}

std::string Section(const std::string& name, const std::string& style, const std::string& matter) {
  // A section is its %name line, its style tags, then the protected matter inside \Matter{...},
  // closed by EndOfMatter.
  return "%" + name + "\n" + style + "\\Matter{" + ProtectEnd(matter) + "}EndOfMatter\n";
}

// A value of a tag: no brace, no line break.
std::string TagValue(const std::string& text, size_t cut) {
  std::string out;
  for (char c : text) {
    // Braces would open or close a tag and line breaks would end its line; they are dropped before
    // the cut, so cut counts kept bytes. Example: TagValue("A{b}\nc", 60) gives "Abc".
    if (c == '}' || c == '{' || c == '\n' || c == '\r') continue;
    out += c;
  }
  return out.substr(0, cut);
}

struct Styles {
  bool bold = false, italic = false, superscript = false, subscript = false, roman = false;
};

// The switches that take the matter from one set of styles to another.
std::string Switches(const Styles& from, const Run& to) {
  std::string out;
  // Roman is set outright (\R to roman, \S back to script), while the other four are toggles: each
  // is written only when the style differs, since writing it again would flip it back.
  if (from.roman != to.roman) out += to.roman ? "\\R" : "\\S";
  if (from.bold != to.bold) out += "\\B";
  if (from.italic != to.italic) out += "\\I";
  if (from.superscript != to.superscript) out += "\\=";
  if (from.subscript != to.subscript) out += "\\*";
  return out;
}

std::string BodyMatter(const Story& story) {
  std::vector<Paragraph> paragraphs;
  // Byline and dateline become ordinary plain paragraphs ahead of the body; ReadStoryFile peels
  // them off again by the %defaults marks.
  if (!story.byline.empty()) paragraphs.push_back({Run{story.byline}});
  if (!story.dateline.empty()) paragraphs.push_back({Run{story.dateline}});
  paragraphs.insert(paragraphs.end(), story.body.begin(), story.body.end());
  std::string matter = "\\S";
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    // Paragraphs are separated by a carriage return, not a line feed.
    if (p > 0) matter += '\r';
    Styles now;
    for (const Run& run : paragraphs[p]) {
      // An empty run is skipped without changing now, so it writes no switches.
      if (run.text.empty()) continue;
      matter += Switches(now, run);
      now = {run.bold, run.italic, run.superscript, run.subscript, run.roman};
      matter += MatterText(run.text);
    }
    // Every paragraph starts plain in the script font.
    matter += Switches(now, Run{});
  }
  return matter;
}

// The host's tagged text of a section as the plug-in converts it, read back into paragraphs of runs.
std::vector<Paragraph> ReadRuns(const std::string& file, const std::string& section) {
  // The conversion is given the Roman mark as the roman font, so its font tags can be told apart
  // and mapped to Run::roman.
  MatterFonts fonts;
  fonts.scriptFont = kScriptFont;
  fonts.romanFont = kRomanMark;
  const std::string tagged = ConvertMatterText(file, section, fonts);
  // Starts with one empty paragraph and each carriage return opens another; style is not reset
  // between paragraphs, since the writer closes each paragraph back to plain.
  std::vector<Paragraph> paragraphs(1);
  Run style;
  auto add = [&](char c) {
    Paragraph& p = paragraphs.back();
    // Characters of the same style go into the last run and a style change starts a new one.
    // Example: "ab<B>c" gives runs "ab" and bold "c".
    if (p.empty() || p.back().bold != style.bold || p.back().italic != style.italic ||
        p.back().superscript != style.superscript || p.back().subscript != style.subscript ||
        p.back().roman != style.roman) {
      Run run = style;
      run.text.clear();
      p.push_back(run);
    }
    p.back().text += c;
  };
  for (size_t i = 0; i < tagged.size(); ++i) {
    const char c = tagged[i];
    if (c == '\r') {
      paragraphs.emplace_back();
      continue;
    }
    // A doubled ">>" is one literal '>'.
    if (c == '>' && i + 1 < tagged.size() && tagged[i + 1] == '>') {
      add('>');
      ++i;
      continue;
    }
    if (c != '<') {
      add(c);
      continue;
    }
    // The search starts past the tag's first character, so a '>' right after the '<' belongs to
    // the tag; with no closing '>' the '<' is kept as text.
    const size_t end = tagged.find('>', i + 2);
    if (end == std::string::npos) {
      add(c);
      continue;
    }
    const std::string tag = tagged.substr(i + 1, end - i - 1);
    if (tag.size() == 2 && tag[0] == '\\') {  // an escaped character: <\<>, <\\>, <\@>
      add(tag[1]);
    } else if (tag == "B") {
      style.bold = !style.bold;
    } else if (tag == "I") {
      style.italic = !style.italic;
    } else if (tag == "+") {
      style.superscript = !style.superscript;
    } else if (tag == "-") {
      style.subscript = !style.subscript;
    } else if (!tag.empty() && (tag[0] == 'z' || tag[0] == 'f')) {
      // A font tag starting with 'z' switches to the roman face, one starting with 'f' back to the
      // script face.
      style.roman = tag[0] == 'z';
    }  // anything else (underline) is no style of the desk's
    i = end;
  }
  // Drops runs with no text; a paragraph without text stays as an empty vector.
  for (Paragraph& p : paragraphs)
    p.erase(std::remove_if(p.begin(), p.end(), [](const Run& r) { return r.text.empty(); }), p.end());
  return paragraphs;
}

std::string PlainText(const std::vector<Paragraph>& paragraphs) {
  std::string out;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    // Paragraphs are joined by one space, so headlines, crosser and byline read back as single
    // lines.
    if (p > 0) out += ' ';
    for (const Run& run : paragraphs[p]) out += run.text;
  }
  return out;
}

std::string DeskTag(const std::string& file, const char* tag) {
  std::string value;
  // Reads the tag from the %defaults{} section, where WriteStoryFile keeps the desk's own marks;
  // value stays empty unless story_text::TagValue sets it.
  story_text::TagValue(file, "%defaults{}", tag, &value);
  return value;
}

bool HasControl(const std::string& text) {
  // Every byte below 0x20 counts, tab, CR and LF included; the cast keeps Windows-1252 bytes above
  // 0x7F, negative as char, from counting.
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

std::string CheckStory(const Story& story) {
  // Checks run in order and the first problem found is returned; sizes are byte counts, which for
  // Windows-1252 text are characters.
  if (story.headlines.empty() || story.headlines.front().empty()) return "The story needs a headline.";
  if (story.headlines.size() > kMaxHeadlines) return "A story has at most three headlines.";
  for (const std::string& h : story.headlines) {
    if (h.size() > kMaxHeadlineChars) return "A headline is at most 300 characters long.";
    if (HasControl(h)) return "A headline is one line of text.";
  }
  if (story.columns < 1 || story.columns > kMaxColumns) return "The story is set in 1 to 8 columns.";
  if (story.lines < 0 || story.lines > kMaxLines) return "A column holds 1 to 1000 lines.";
  if (story.byline.size() > kMaxBylineChars) return "The byline is at most 35 characters long.";
  if (story.dateline.size() > kMaxDatelineChars) return "The dateline is at most 20 characters long.";
  for (const std::string* line : {&story.byline, &story.dateline, &story.crosser, &story.crosserHead})
    if (HasControl(*line)) return "Byline, dateline and crosser are one line of text each.";
  // A crosser may stand alone, but a crosser head only with its crosser, as the writer emits
  // Slug1Head only inside the slug.
  if (story.crosser.empty() && !story.crosserHead.empty()) return "A crosser head needs its crosser text.";
  size_t chars = 0;
  for (const Paragraph& p : story.body)
    for (const Run& r : p) {
      // Control characters are refused because the carriage return is the matter's paragraph
      // break.
      if (HasControl(r.text)) return "The body's paragraphs hold no line breaks or control characters.";
      if (r.superscript && r.subscript) return "Text is either superscript or subscript, not both.";
      chars += r.text.size();
    }
  if (chars > kMaxBodyChars) return "The body is at most 60000 characters long.";
  return {};
}

int CountWords(const Story& story) {
  int words = 0;
  // Counts each start of a stretch of non-space bytes; only the space separates words.
  auto count = [&](const std::string& text) {
    bool inWord = false;
    for (char c : text) {
      const bool blank = c == ' ';
      if (!blank && !inWord) ++words;
      inWord = !blank;
    }
  };
  count(story.byline);
  count(story.dateline);
  for (const Paragraph& p : story.body) {
    std::string text;
    // A paragraph's runs are joined first, so a word split across styles counts once: runs "Bold"
    // and "face" make one word. Headlines and crosser are not counted.
    for (const Run& r : p) text += r.text;
    count(text);
  }
  return words;
}

int FileLinesPerColumn(const Story& story) {
  // A fixed length wins; then the copy fit's set lines, capped at 1000; otherwise an estimate at
  // 32 characters per column line.
  if (story.lines > 0) return story.lines;
  if (story.setLines > 0) return std::min(story.setLines, kMaxLines);
  size_t chars = story.byline.size() + story.dateline.size();
  for (const Paragraph& p : story.body)
    for (const Run& r : p) chars += r.text.size();
  // Example: 1000 characters in 3 columns: 1000 / 32 = 31.25, / 3 = 10.42, rounded up to 11;
  // std::max keeps a zero column count from dividing by zero, and the clamp gives an empty story 1
  // line.
  const int estimate = static_cast<int>(std::ceil(static_cast<double>(chars) / 32.0 / std::max(1, story.columns)));
  return std::clamp(estimate, 1, kMaxLines);
}

std::string WriteStoryFile(const Story& story) {
  const std::string nl = "\n";
  const int lines = FileLinesPerColumn(story);
  // \Chars counts only the body's runs, without byline and dateline.
  size_t chars = 0;
  for (const Paragraph& p : story.body)
    for (const Run& r : p) chars += r.text.size();
  // The slug sections and \Slugs{1} appear only when there is crosser text.
  const bool slug = !story.crosser.empty();
  std::string f;
  f += "%StoryInfo" + nl + "\\Storyhead{" + TagValue(story.code, 60) + "}" + nl + "\\Version{" +
       std::to_string(story.version) + "}" + nl + "\\Storytitle{" +
       TagValue(story.headlines.empty() ? "" : story.headlines.front(), 100) + "}" + nl + "\\Source{Desk}" + nl +
       "\\PubDate{}" + nl + "\\DueDate{}" + nl + "\\DueTime{}" + nl + "\\Author{" + TagValue(story.author, 49) +
       "}" + nl + "\\Revision{1}" + nl + "\\Owner{" + TagValue(story.author, 49) + "}" + nl +
       "\\DateOfArrival{}" + nl + "\\StoryCode{" + TagValue(story.code, 60) + "}" + nl + "\\Center{58}" + nl +
       "\\Categories{}" + nl + "\\SubCategories{}" + nl + "\\KeyWords{}" + nl + "\\Refrences{}" + nl +
       "\\Priority{Low}" + nl;
  f += "%Publication{}" + nl + "\\Publication{Daily}" + nl + "\\Editionlist{}" + nl;
  // The desk's own marks: which first paragraphs are the byline and the dateline, and whether the
  // length is the format's or the text's.
  f += "%defaults{}" + nl + "\\continue{0}" + nl + "\\continued{0}" + nl + "\\Byline{" +
       (story.byline.empty() ? "0" : "1") + "}" + nl + "\\Dateline{" + (story.dateline.empty() ? "0" : "1") + "}" +
       nl + "\\Length{" + (story.lines > 0 ? "fixed" : "free") + "}" + nl;
  // \Length in %defaults says whether \LinesPerColumn here is the story's fixed lines or only the
  // set or estimated length; ReadStoryFile uses it to fill lines or setLines.
  f += "%Storyformat" + nl + "\\ColumnTemplate{Normal}" + nl + "\\ColumnWidth{1.799213\"}" + nl +
       "\\Gutter{0.133858\"}" + nl + "\\Columns{" + std::to_string(story.columns) + "}" + nl + "\\ColumnGrid{0.0}" +
       nl + "\\BoxThickness{0.0}" + nl + "\\Textinset{0.0}" + nl + "\\Headlines{" +
       std::to_string(story.headlines.size()) + "}" + nl + "\\Slugs{" + (slug ? "1" : "0") + "}" + nl +
       "\\LinesPerColumn{" + std::to_string(lines) + "}" + nl + "\\Words{" + std::to_string(CountWords(story)) + "}" +
       nl + "\\Chars{" + std::to_string(chars) + "}" + nl;
  for (size_t n = 0; n < story.headlines.size(); ++n) {
    // The first headline is 24-point with its text between two bold toggles, so it ends plain; the
    // others are 14-point normal; each is one line across the story's columns.
    const bool first = n == 0;
    f += Section("Headline" + std::to_string(n + 1),
                 ElementStyleTags(first ? "24Bold" : "14Normal", first ? "24.0" : "14.0", first ? "Bold" : "Normal",
                                  first ? "26.0" : "16.0", "left", story.columns, 1),
                 std::string(first ? "\\S\\B" : "\\S") + MatterText(story.headlines[n]) + (first ? "\\B" : ""));
  }
  if (slug) {
    const std::string style = ElementStyleTags("12Italic", "12.0", "Normal", "13.0", "left", 1, 1);
    f += Section("Slug1", style, "\\S" + MatterText(story.crosser));
    if (!story.crosserHead.empty()) f += Section("Slug1Head", style, "\\S\\B" + MatterText(story.crosserHead) + "\\B");
  }
  // The body's line count is the same value the format names in \LinesPerColumn.
  f += Section("Bodytext", ElementStyleTags("Body", "9.5", "Normal", "10.5", "justified", story.columns, lines),
               BodyMatter(story));
  return f;
}

Story ReadStoryFile(const std::string& file) {
  Story story;
  StoryFormat format;
  story_text::ReadFormat(file, &format);
  story.columns = format.columns;
  const std::string lines = story_text::PlainTagValue(file, "%Storyformat", "\\LinesPerColumn");
  // Any \Length other than "free", a missing one included, makes the count fixed.
  const bool fixed = DeskTag(file, "\\Length{") != "free";
  story.lines = fixed ? std::atoi(lines.c_str()) : 0;
  story.setLines = fixed ? 0 : std::atoi(lines.c_str());
  // At most three headlines are read, even when the format names more.
  for (int n = 1; n <= std::min(format.headlines, kMaxHeadlines); ++n)
    story.headlines.push_back(PlainText(ReadRuns(file, "%Headline" + std::to_string(n))));
  if (format.slugs > 0) {
    story.crosser = PlainText(ReadRuns(file, "%Slug1"));
    // Slug1Head is read only when FindSection returns nonzero for it.
    if (story_text::FindSection(file, "%Slug1Head") != 0) story.crosserHead = PlainText(ReadRuns(file, "%Slug1Head"));
  }
  std::vector<Paragraph> body = ReadRuns(file, "%Bodytext");
  // peel takes the body's first paragraph as the line only when the mark is "1"; byline is peeled
  // before dateline, the order the writer puts them in.
  auto peel = [&body](const std::string& mark, std::string* line) {
    if (mark != "1" || body.empty()) return;
    *line = PlainText({body.front()});
    body.erase(body.begin());
  };
  peel(DeskTag(file, "\\Byline{"), &story.byline);
  peel(DeskTag(file, "\\Dateline{"), &story.dateline);
  // An empty body is no paragraph at all.
  if (body.size() == 1 && body.front().empty()) body.clear();
  story.body = std::move(body);
  return story;
}

}  // namespace folio::desk
