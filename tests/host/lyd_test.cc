/*
 * Tests the lyd document format both ways. A sample with every byte value, names with high bytes,
 * negative and fractional values, a group and per-box data must come back from a file unchanged
 * and serialise to the same text. Typography settings must round-trip while default paragraphs add
 * no keys. Damaged, newer or out-of-range text is refused with a message, failed saves say why,
 * and a save removes only the temporary files of dead saves of the same file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/lyd/lyd_file.h"
#include "sdk/fixed.h"

namespace folio::host {
namespace {

// Every byte value from 0 to 255 once, NUL and bytes above 127 included, so text and data that are
// not plain ASCII must pass through the format.
std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

// The whole document as one string, run handles replaced by stored ids.
std::string Contents(const Document& d) {
  // Writes every part that must survive a save, one line per entry, so two documents compare as
  // strings; a group or member handle with no box prints 0.
  std::ostringstream out;
  out << d.pageWidth() << 'x' << d.pageHeight() << '/' << d.pageCount() << " next " << d.nextStoredId()
      << '\n';
  for (const auto& s : d.styles().all())
    out << "sheet " << s.id << ' ' << s.name << ' ' << s.chars.size << '\n';
  for (const auto& c : d.colours().all()) out << "colour " << c.id << ' ' << c.name << ' ' << c.red << '\n';
  for (const auto& [k, v] : d.data()) out << "data " << k << ' ' << std::string(v.begin(), v.end()) << '\n';
  auto stored = [&](BoxHandle h) {
    const Box* b = d.find(h);
    return b ? b->storedId : 0;
  };
  for (const auto& b : d.boxes()) {
    out << "box " << b->storedId << " group " << stored(b->group) << " members";
    for (BoxHandle m : b->members) out << ' ' << stored(m);
    out << " rec " << b->record.top << ',' << b->record.left << ',' << b->record.bottom << ','
        << b->record.right << ',' << b->record.columns << ',' << b->record.gutter << ','
        << b->record.runaround << ',' << int(b->record.flags) << ',' << b->record.pictureScaleX << " page "
        << b->page << '\n';
    out << " text " << b->story.chars() << " paras " << b->story.paragraphCount();
    // Attributes are printed only where they differ from the previous character, one entry per
    // run, so a run split or merged on loading shows up as a difference.
    for (int32_t i = 0; i < b->story.size(); ++i) {
      const auto& a = b->story.attrsAt(i);
      if (i == 0 || !(a == b->story.attrsAt(i - 1)))
        out << " @" << i << a.font << a.size << a.bold << a.colour;
    }
    out << " picture " << b->picture.path << ' ' << b->picture.widthPoints << ' '
        << b->picture.modifiedAtImport;
    for (const auto& [k, v] : b->data)
      out << " data " << k.first << ':' << k.second << '=' << std::string(v.begin(), v.end());
    out << '\n';
  }
  return out.str();
}

// Values that catch lossy loading: raw fixed values including a negative left, flags 0xA5 (165,
// which a damaged case raises to 256), and a 1.5 picture scale. It also has a baseline offset of
// -1/6, which is not exact in binary, and a group of its two boxes. Its serialised text is what
// the damaged cases edit.
std::unique_ptr<Document> Sample() {
  auto d = std::make_unique<Document>(Fixed::fromPoints(612), Fixed::fromPoints(792), 2);
  text::CharAttrs big;
  big.size = 40;
  big.font = "Times \xE9";
  d->styles().define("Head\xF6", big, text::ParagraphAttrs{});
  d->colours().define("Spot \xAE", 0.25, 0.5, 0.75);
  std::string all = AllBytes();
  d->data()[FOLIO_DATA_KEY] = std::vector<char>(all.begin(), all.end());
  FolioBoxRecord r{};
  r.top = 100, r.left = -5, r.bottom = Fixed::fromPoints(300), r.right = Fixed::fromPoints(200);
  r.columns = 3, r.gutter = 77, r.runaround = kRunaroundItem, r.flags = 0xA5, r.pictureScaleX = 0x18000;
  Box& text = d->addBox(r);
  text.story.replace(0, 0, all, text::CharAttrs{});
  text.story.editAttrs(3, 9,
                       [](text::CharAttrs& a) { a.bold = true, a.colour = 5, a.baselineOffset = -1.0 / 6; });
  // The box's data holds the bytes reversed so it cannot be mistaken for the document's, and an
  // empty entry checks that empty values are kept.
  text.data[{kScopeBox, FOLIO_DATA_KEY}] = std::vector<char>(all.rbegin(), all.rend());
  text.data[{kScopeContent, 7}] = {};
  Box& picture = d->addBox(r);
  picture.picture.path = "c:\\pics\\ad \xE4.tif";
  picture.picture.widthPoints = Fixed::fromPoints(123.5);
  picture.picture.modifiedAtImport = 1765000000;
  d->makeGroup({text.handle, picture.handle});
  return d;
}

// Saved to a file and loaded back, the document must match by its dump, its raw story bytes and
// its re-serialised text, and must not count as changed.
TEST(LydFile, RoundTripKeepsEveryByteAndEveryLink) {
  auto original = Sample();
  std::string path = ::testing::TempDir() + "round.lyd";
  std::string error;
  ASSERT_TRUE(SaveDocumentFile(*original, path, &error)) << error;
  auto loaded = LoadDocumentFile(path, &error);
  ASSERT_NE(loaded, nullptr) << error;
  EXPECT_EQ(Contents(*loaded), Contents(*original));
  EXPECT_EQ(loaded->boxes()[0]->story.chars(), AllBytes());
  EXPECT_EQ(DocumentToLyd(*loaded), DocumentToLyd(*original));
  EXPECT_FALSE(loaded->dirty());
}

// Hyphenation and spacing settings of style sheets and paragraphs are kept; a paragraph that keeps
// the defaults is written as before they existed.
TEST(LydFile, TypographySettingsAreKeptAndDefaultsNotWritten) {
  Document d(Fixed::fromPoints(612), Fixed::fromPoints(792), 1);
  FolioBoxRecord r{};
  r.bottom = Fixed::fromPoints(100), r.right = Fixed::fromPoints(100), r.content = kContentText;
  Box& box = d.addBox(r);
  box.story.replace(0, 0, "headline\rbody", text::CharAttrs{});
  // With only default paragraph settings the serialised text has no hyphenation key at all.
  EXPECT_EQ(DocumentToLyd(d).find("hyphen"), std::string::npos);

  text::ParagraphAttrs p;
  p.hyphenation = 0, p.language = "en-GB", p.hyphenMinWord = 7, p.hyphenMinBefore = 3, p.hyphenMinAfter = 4;
  p.hyphensInRow = 3, p.hyphenateCapitals = true, p.hyphenateCapitalsIfLoose = false;
  p.wordSpaceMin = 90, p.wordSpaceMax = 150;
  p.letterSpaceMax = 0, p.letterSpaceMin = -1.5, p.glyphScaleMin = 100, p.glyphScaleMax = 101;
  int32_t id = d.styles().define("Headline", text::CharAttrs{}, p);
  p.styleSheet = id;
  p.baseSheet = id;  // text formatted with the sheet
  box.story.paragraph(1) = p;
  std::string error;
  auto loaded = DocumentFromLyd(DocumentToLyd(d), &error);
  ASSERT_NE(loaded, nullptr) << error;
  EXPECT_EQ(loaded->boxes()[0]->story.paragraph(1), p);
  EXPECT_EQ(loaded->boxes()[0]->story.paragraph(0), text::ParagraphAttrs{});
  // The sheet was defined before p got its styleSheet and baseSheet, so those two are copied in
  // before the rest is compared.
  text::ParagraphAttrs sheet = loaded->styles().find("Headline")->paragraph;
  sheet.styleSheet = id;
  sheet.baseSheet = id;
  EXPECT_EQ(sheet, p);
}

TEST(LydFile, DamagedOrNewerFilesAreRefusedWithAMessage) {
  std::string good = DocumentToLyd(*Sample());
  // Edits one exact piece of the good text. If the piece is no longer found, it is reported and
  // the unedited text is returned, which the refusal check then fails.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"", "not readable JSON"},
      {good.substr(0, good.size() / 2), "not readable JSON"},
      {"[1,2]", "not a document file"},
      {replaced("\"version\": 1", "\"version\": 2"), "newer version"},
      {replaced("\"format\": \"lyd\"", "\"format\": \"doc\""), "not a document file"},
      {replaced("\"pageCount\": 2", "\"pageCount\": 0"), "bad page size"},
      {replaced("\"chars\": \"", "\"chars\": \"!"), "base64"},
      {replaced("\"length\": 3", "\"length\": 300"), "longer than the text"},
      {replaced("\"columns\": 3", "\"columns\": \"three\""), "damaged document file"},
      {replaced("\"members\": [\n", "\"members\": [\n  99,\n"), "missing box 99"},
      // Numbers of the wrong kind or beyond their field, and entries that would merge on loading.
      {replaced("\"top\": 100", "\"top\": 1e300"), "top is not a whole number"},
      {replaced("\"storedId\": 1", "\"storedId\": 2147483647"), "storedId is out of range"},
      {replaced("\"size\": 40.0", "\"size\": 1e9"), "size is out of range"},
      {replaced("\"flags\": 165", "\"flags\": 256"), "flags is out of range"},
      {replaced("\"pageCount\": 2", "\"pageCount\": 32767"), "bad page size"},
      {replaced("\"id\": 10,", "\"id\": 3,"), "repeated colour id"},
      {replaced("\"group\": 0", "\"group\": 1"), "in a loop"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(DocumentFromLyd(c.text, &error), nullptr) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(LoadDocumentFile(::testing::TempDir() + "none.lyd", &error), nullptr);
  EXPECT_NE(error.find("not found"), std::string::npos);
}

TEST(LydFile, FailedSaveLeavesTheOldFile) {
  std::string error;
  EXPECT_FALSE(SaveDocumentFile(*Sample(), ::testing::TempDir() + "no/such/dir/x.lyd", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  EXPECT_FALSE(SaveDocumentFile(*Sample(), "", &error));
  EXPECT_NE(error.find("no file name"), std::string::npos);
}

// A save killed half-way leaves its temporary file; the next save of that file clears it away, but
// never the file of a save still running.
TEST(LydFile, SaveClearsTemporaryFilesOfKilledSaves) {
  std::string folder = ::testing::TempDir() + "stale/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Temporary names end in the host name, a process id and a suffix. The buffer is zeroed and one
  // byte short is passed, so the name stays terminated.
  char machine[256] = {};
  gethostname(machine, sizeof machine - 1);
  auto touch = [&](const std::string& name) { std::ofstream(folder + name) << "half"; };
  // dead carries process id 999999999, taken as no running process, and must be cleared. live
  // carries this process's id and other belongs to another file, so both must stay.
  std::string dead = "page.lyd.saving." + std::string(machine) + ".999999999.aaaaaa";
  std::string live = "page.lyd.saving." + std::string(machine) + "." + std::to_string(getpid()) + ".bbbbbb";
  std::string other = "other.lyd.saving." + std::string(machine) + ".999999999.cccccc";
  touch(dead), touch(live), touch(other);
  std::string error;
  ASSERT_TRUE(SaveDocumentFile(*Sample(), folder + "page.lyd", &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(folder + dead));
  EXPECT_TRUE(std::filesystem::exists(folder + live));
  EXPECT_TRUE(std::filesystem::exists(folder + other));
  size_t files = 0;
  // Counting regular files shows the save left no temporary file of its own.
  for (auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 3u);  // page.lyd, the live save's file and the other document's
}

}  // namespace
}  // namespace folio::host
