// The desk's story file writer against the plug-in's own readers: every story of the table is
// written, read back through the plug-in's format, headline and size readers and its matter
// conversion, and must come back exactly as written, including the text the conversion would take
// for something else (backslashes, a "}" before an "E", a leading "/", "<", ">", "@").
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "plugin/stories/format_limits.h"
#include "plugin/stories/story_file.h"
#include "plugin/stories/tagged_text.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "web/server/desk/desk_import.h"
#include "web/server/desk/desk_request.h"
#include "web/server/desk/desk_story.h"

namespace folio::desk {
namespace {

// Checks the desk's story writer and reader against the plug-in's own readers, and tests the
// request, import and check code around them. Small helpers build styled runs and stories. Each
// story is first accepted by CheckStory, then written with WriteStoryFile and passed through the
// disk line-end conversion both ways. It must then read back equal, and the plug-in's format,
// headline and size readers must agree with it. Other tests cover tagged-text conversion, refused
// stories, hostile request bodies, JSON stories and imported documents, and compare each result or
// error message exactly. The import test needs pandoc on the path and is skipped without it.
Run Plain(const std::string& text) { return Run{text}; }
Run Bold(const std::string& text) { return Run{text, true}; }
Run Italic(const std::string& text) { return Run{text, false, true}; }
Run BoldItalic(const std::string& text) { return Run{text, true, true}; }
Run Super(const std::string& text) { return Run{text, false, false, true}; }
Run Sub(const std::string& text) { return Run{text, false, false, false, true}; }
Run Roman(const std::string& text) { return Run{text, false, false, false, false, true}; }
Run RomanBold(const std::string& text) { return Run{text, true, false, false, false, true}; }

// The defaults give a two-column story of free length with nine set lines.
Story Make(std::vector<std::string> headlines, std::vector<Paragraph> body, int columns = 2, int lines = 0,
           int setLines = 9) {
  Story s;
  s.headlines = std::move(headlines);
  s.body = std::move(body);
  s.columns = columns;
  s.lines = lines;
  s.setLines = lines > 0 ? 0 : setLines;
  return s;
}

TEST(DeskStoryFile, WhatTheWriterWritesThePluginReadsBack) {
  struct Case {
    const char* what;
    Story story;
  };
  // The empty paragraph between the two runs must survive the round trip as an empty paragraph of
  // its own.
  Story bylined = Make({"Ferry returns"}, {{Plain("The night ferry runs again.")}, {}, {Plain("Second.")}});
  bylined.byline = "By Ann Lee";
  bylined.dateline = "PORTSIDE, Friday";
  // Three columns with a fixed length of 20 lines, so Make sets setLines to 0.
  Story slugged = Make({"Main head", "Second deck", "Third deck"}, {{Plain("Body.")}}, 3, 20);
  // The crosser carries an ampersand and double quotes, which the file must keep as written.
  slugged.crosser = "Quotes & notes: \"all\" of them";
  slugged.crosserHead = "INSIDE";
  Story slugOnly = Make({"Head"}, {{Plain("x")}});
  slugOnly.crosser = "Only the crosser";
  Case cases[] = {
      {"plain", Make({"Harbour bridge reopens"}, {{Plain("The bridge reopens on Monday.")}})},
      {"every local style",
       Make({"Styles"}, {{Plain("a "), Bold("bold "), Italic("italic "), BoldItalic("both "), Super("2"),
                          Plain(" and "), Sub("x"), Plain(" "), Roman("roman "), RomanBold("roman bold"),
                          Plain(" end")}})},
      {"italic across paragraphs", Make({"Two"}, {{Italic("runs on")}, {Italic("and on")}})},
      {"backslashes", Make({"C:\\Temp\\B"}, {{Plain("a \\B is no bold, \\\\ two, end \\")}})},
      {"brace before E", Make({"Acme}Ends"}, {{Plain("x}EndOfMatter y}E"), Bold("}E")}, {Plain("last }")}})},
      {"leading slash", Make({"/slash first"}, {{Plain("/also here")}, {Italic("/and here")}})},
      {"characters of the host's tags", Make({"<B> @x >y"}, {{Plain("<I>not italic</I> a@b c>>d <\\<>")}})},
      {"code page 1252", Make({"Caf\xE9 \x80 5"}, {{Plain("\x93quoted\x94 \xE6\xF8\xE5 \x96 dash")}})},
      {"byline, dateline, empty paragraph", bylined},
      {"three headlines, crosser with head, fixed length", slugged},
      {"crosser without head", slugOnly},
      {"no body", Make({"Only a headline"}, {}, 1, 0, 1)},
      {"five columns free", Make({"Wide"}, {{Plain("Body")}}, 5, 0, 22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ASSERT ends the whole test at the first case CheckStory refuses; an empty string means the
    // story is accepted.
    ASSERT_EQ(CheckStory(c.story), "");
    const std::string file = WriteStoryFile(c.story);
    // The database keeps the file with "\n"; the plug-in writes it out with CR LF and reads it back.
    const std::string fetched = FromDiskLineEnds(ToDiskLineEnds(file));
    // The reader must give back every field, including styles and empty paragraphs, as compared by
    // Story's equality.
    EXPECT_EQ(ReadStoryFile(fetched), c.story);

    StoryFormat format;
    story_text::ReadFormat(fetched, &format);
    EXPECT_EQ(format.columns, c.story.columns);
    EXPECT_EQ(format.headlines, static_cast<int>(c.story.headlines.size()));
    // There is one slug when there is a crosser, with or without a head, and none otherwise.
    EXPECT_EQ(format.slugs, c.story.crosser.empty() ? 0 : 1);
    // The format read back from the file must lie within the limits for the story's own column
    // count.
    EXPECT_EQ(FormatOutOfRange(fetched, format, c.story.columns), "");
    // The palette's headline reader drops every backslash pair, so a literal backslash (written
    // doubled) is not shown there; everything else is.
    std::string shown;
    // For the headline "C:\Temp\B" this gives "C:TempB".
    for (char ch : c.story.headlines.front())
      if (ch != '\\') shown += ch;
    // The reader is given 150 and the expected headline is cut to 149 characters, so a longer
    // headline is compared by its first 149 only.
    EXPECT_EQ(story_text::HeadlineText(fetched, 150), shown.substr(0, 149));
    // The size text is lines per column, columns and word count, joined by "*". For the
    // five-column case it is FileLinesPerColumn, then "*5*", then CountWords.
    EXPECT_EQ(story_text::SizeText(fetched), std::to_string(FileLinesPerColumn(c.story)) + "*" +
                                                 std::to_string(c.story.columns) + "*" +
                                                 std::to_string(CountWords(c.story)));
  }
}

// What the page is given: the body's italic reaches the host's import as its italic switch, the
// byline and dateline as the first two paragraphs the flow styles.
TEST(DeskStoryFile, TheBodyReachesTheHostAsTaggedText) {
  // The "<good>" run checks how the host's tag characters are escaped in the body text.
  Story s = Make({"Head"}, {{Plain("A "), Italic("very"), Plain(" <good> day")}});
  s.byline = "By Ann Lee";
  s.dateline = "PORTSIDE";
  MatterFonts fonts;
  fonts.scriptFont = kScriptFont;
  // Byline, dateline and body are joined by CR, and a font tag comes before the byline. The italic
  // run is wrapped in <I> on both sides, "<" becomes <\<> and ">" is doubled.
  EXPECT_EQ(ConvertMatterText(WriteStoryFile(s), "%Bodytext", fonts),
            "<f\"Times New Roman\">By Ann Lee\rPORTSIDE\rA <I>very<I> <\\<>good>> day");
}

// Each case breaks one rule and must be refused with exactly that rule's message.
TEST(DeskStoryFile, StoriesTheFlowCannotLayOutAreRefused) {
  struct Case {
    const char* what;
    Story story;
    const char* reason;
  } cases[] = {
      {"no headline", Make({""}, {}), "The story needs a headline."},
      {"four headlines", Make({"a", "b", "c", "d"}, {}), "A story has at most three headlines."},
      {"nine columns", Make({"a"}, {}, 9), "The story is set in 1 to 8 columns."},
      {"a line break in a run", Make({"a"}, {{Plain("one\ntwo")}}),
       "The body's paragraphs hold no line breaks or control characters."},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckStory(c.story), c.reason) << c.what;
}

// Seven opening brackets are already too deep, while brackets inside a string count for nothing.
// The large body is kMaxBodyBytes of text plus the eight bytes of the wrapping object, so it
// exceeds kMaxBodyBytes by eight.
TEST(DeskRequest, HostileBodiesAreRefusedBeforeTheyAreRead) {
  struct Case {
    const char* what;
    std::string body;
    const char* error;  // "" when the body is taken
  } cases[] = {
      {"an object", R"({"code":"CTY-1"})", ""},
      {"not JSON", "{code:", "The request is not a JSON object."},
      {"an array", "[1]", "The request is not a JSON object."},
      {"too deep", std::string(7, '[') + std::string(7, ']'), "The request is nested too deeply."},
      {"brackets inside a string are no depth", R"({"a":"[[[[[[[[[["})", ""},
      {"too large", "{\"a\":\"" + std::string(kMaxBodyBytes, 'x') + "\"}", "The request is too large."},
  };
  for (const Case& c : cases) {
    nlohmann::json out;
    std::string error;
    // ParseBody must return true exactly for the bodies whose expected error is empty, and must
    // then leave error empty.
    EXPECT_EQ(ParseBody(c.body, &out, &error), std::string(c.error).empty()) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

// JSON strings arrive as UTF-8 and must come out in the single-byte code page: é becomes 0xE9 and
// the euro sign becomes 0x80.
TEST(DeskRequest, AStoryFromTheBrowserIsCheckedAndInTheCodePage) {
  Story story;
  std::string error;
  ASSERT_TRUE(StoryFromJson(nlohmann::json::parse(R"({"headlines":["Caf\u00e9 \u20ac"],"columns":3,
      "body":[[{"text":"x","italic":true},{"text":""}]]})"),
                            &story, &error))
      << error;
  EXPECT_EQ(story.headlines.front(), "Caf\xE9 \x80");
  // The run with empty text is dropped, leaving one paragraph that holds only the italic run.
  EXPECT_EQ(story.body, (std::vector<Paragraph>{{Italic("x")}}));
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"headlines":["\u4e2d"]})", "The character \xE4\xB8\xAD cannot be set in the newsroom's code page."},
      {R"({"headlines":["a"],"columns":"2"})", "\"columns\" is a number from 1 to 8."},
      {R"({"headlines":["a"],"code":"../x"})", "That is no story code."},
      {R"({"headlines":["a"],"body":[{"text":"x"}]})", "A paragraph is a list of runs."},
      {R"({"headlines":["a"],"byline":"a byline far longer than thirty-five characters"})",
       "\"byline\" is at most 35 characters long."},
  };
  // The character that cannot be set is quoted in the message as its UTF-8 bytes. A string
  // "columns", a path-like code, a paragraph that is not an array and an over-long byline each
  // have their own message.
  for (const Case& c : cases) {
    EXPECT_FALSE(StoryFromJson(nlohmann::json::parse(c.json), &story, &error)) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
  }
}

// The file of a format made by pandoc from markdown (pandoc itself writes .docx and .odt).
std::string Made(const std::string& markdown, const std::string& ending) {
  // Source and output sit in the test temp folder, and pandoc picks the output format from the
  // file ending.
  const std::string source = ::testing::TempDir() + "desk-import.md", made = ::testing::TempDir() + "desk-import" + ending;
  // The temporary stream is closed at the end of this statement, so the markdown is on disk before
  // pandoc runs.
  std::ofstream(source) << markdown;
  // Any non-zero exit gives an empty string, which the caller's ASSERT catches.
  if (std::system(("pandoc -o '" + made + "' '" + source + "'").c_str()) != 0) return {};
  // The file is read in binary so that .docx and .odt archives arrive byte for byte.
  std::ifstream in(made, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(DeskImport, EveryFormatKeepsItsBoldAndItalic) {
  // Without pandoc the whole test is skipped, including the .txt and refusal checks.
  if (std::system("pandoc --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "pandoc is not installed";
  const std::string markdown = "The ferry is *very* **fast**, H~2~O and 10^3^.\n\nSecond paragraph.\n";
  // Every format must give these runs: italic and bold from emphasis, subscript from ~2~ and
  // superscript from ^3^, with plain text split around them.
  const nlohmann::json expected = nlohmann::json::parse(R"([
      [{"text":"The ferry is "},{"text":"very","italic":true},{"text":" "},{"text":"fast","bold":true},
       {"text":", H"},{"text":"2","subscript":true},{"text":"O and 10"},{"text":"3","superscript":true},{"text":"."}],
      [{"text":"Second paragraph."}]])");
  for (const char* ending : {".docx", ".odt", ".html", ".md"}) {
    // For .md the bytes are the markdown itself, so only the other three formats need pandoc.
    const std::string bytes = std::string(ending) == ".md" ? markdown : Made(markdown, ending);
    ASSERT_FALSE(bytes.empty()) << ending;
    nlohmann::json body;
    std::string error;
    ASSERT_TRUE(ImportBody(bytes, std::string("story") + ending, &body, &error)) << ending << ": " << error;
    EXPECT_EQ(body, expected) << ending;
  }
  nlohmann::json body;
  std::string error;
  // In plain text a single line break joins with a space, a run of blank lines ends the paragraph
  // once, and the trailing CR LF is dropped.
  ASSERT_TRUE(ImportBody("One line\nruns on.\n\n\nTwo\r\n", "notes.txt", &body, &error)) << error;
  EXPECT_EQ(body, nlohmann::json::parse(R"([[{"text":"One line runs on."}],[{"text":"Two"}]])"));

  struct Refused {
    const char* name;
    std::string bytes;
    const char* starts;
  } refused[] = {
      {"notes.docx", "this is no word processor file", "notes.docx cannot be read: "},
      {"photo.jpg", "\xFF\xD8\xFF", "photo.jpg is no .docx, .odt, .html, .md or .txt file."},
  };
  for (const Refused& r : refused) {
    EXPECT_FALSE(ImportBody(r.bytes, r.name, &body, &error)) << r.name;
    // rfind from position 0 returns 0 only when error starts with the expected prefix; the text
    // after the prefix is not checked.
    EXPECT_EQ(error.rfind(r.starts, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace folio::desk
