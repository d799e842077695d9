#include "companions/pageimages/make_previews.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "companions/overview/overview_html.h"
#include "companions/overview/previews.h"
#include "host/lyd/lyd_file.h"
#include "sdk/fixed.h"

namespace folio::companions {
namespace {

namespace fs = std::filesystem;

class MakePreviewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ =
        fs::path(::testing::TempDir()) / ("previews-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    day_ = base_ / "server" / "2026-12-05";
    fs::create_directories(day_);
    options_.serverFolder = (base_ / "server").string();
    options_.previewFolder = (base_ / "previews").string();
    options_.screenWidth = 300;
    options_.thumbWidth = 60;
  }
  void TearDown() override { fs::remove_all(base_); }

  // A broadsheet page with a text box, and as many ad boxes (the ad record on the box) as asked.
  void SavePage(const fs::path& path, int ads, const char* text = "Harbour bridge reopens") {
    host::Document doc(Fixed::fromPoints(936), Fixed::fromPoints(1548));
    FolioBoxRecord body{};
    body.top = Fixed::fromPoints(100), body.left = Fixed::fromPoints(36);
    body.bottom = Fixed::fromPoints(400), body.right = Fixed::fromPoints(400);
    body.content = kContentText;
    doc.addBox(body).story.replace(0, 0, text);
    for (int i = 0; i < ads; ++i) {
      FolioBoxRecord ad{};
      ad.top = Fixed::fromPoints(1200), ad.left = Fixed::fromPoints(36 + 200 * i);
      ad.bottom = Fixed::fromPoints(1500), ad.right = Fixed::fromPoints(220 + 200 * i);
      ad.content = kContentPicture;
      host::Box& box = doc.addBox(ad);
      std::vector<char> record(322, '\0');
      std::memcpy(record.data() + 290, "AD-DUMMY", 8);
      box.data[{0, 0x4c59534c}] = record;
    }
    std::string error;
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(host::SaveDocumentFile(doc, path.string(), &error)) << error;
  }

  PreviewRun Run() {
    log_.clear();
    return MakePreviews(options_, [this](const std::string& line) { log_.push_back(line); });
  }

  fs::path Previews() const { return base_ / "previews" / "2026-12-05"; }

  fs::path base_, day_;
  PreviewOptions options_;
  std::vector<std::string> log_;
};

std::pair<int, int> PngSize(const fs::path& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  std::pair<int, int> size{cairo_image_surface_get_width(png), cairo_image_surface_get_height(png)};
  cairo_surface_destroy(png);
  return size;
}

// The first pass makes every page's previews (pages in the date folder and in a folder of their own)
// and records what they were made from; the next passes make only those of copies that changed,
// and drop those of copies that are gone.
TEST_F(MakePreviewsTest, MakesOnlyWhatChanged) {
  SavePage(day_ / "06122026-CTY-01.lyd", 2);
  SavePage(day_ / "06122026-CTY-02.lyd", 0);
  SavePage(day_ / "06122026-CTY-03" / "06122026-CTY-03.lyd", 1);

  PreviewRun first = Run();
  EXPECT_EQ(first.made, 3);
  EXPECT_EQ(first.failed, 0);
  PreviewRecords records = LoadPreviewRecords(Previews().string());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records["06122026-CTY-01.lyd"].ads, 2);
  EXPECT_EQ(records["06122026-CTY-02.lyd"].ads, 0);
  EXPECT_EQ(records["06122026-CTY-03.lyd"].ads, 1);
  EXPECT_EQ(PngSize(Previews() / "06122026-CTY-01.png"), std::make_pair(300, 496));
  EXPECT_EQ(PngSize(Previews() / "06122026-CTY-01-thumb.png"), std::make_pair(60, 99));

  PreviewRun again = Run();
  EXPECT_EQ(again.made, 0);
  EXPECT_EQ(again.unchanged, 3);
  EXPECT_TRUE(log_.empty());

  // Page 2 saved again on the server with an ad; page 3's copy removed.
  const auto untouched = fs::last_write_time(Previews() / "06122026-CTY-01.png");
  SavePage(day_ / "06122026-CTY-02.lyd", 1, "Council passes budget");
  fs::remove_all(day_ / "06122026-CTY-03");
  PreviewRun changed = Run();
  EXPECT_EQ(changed.made, 1);
  EXPECT_EQ(changed.unchanged, 1);
  EXPECT_EQ(changed.removed, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"made: 2026-12-05/06122026-CTY-02.lyd",
                                            "removed: 2026-12-05/06122026-CTY-03.lyd"}));
  records = LoadPreviewRecords(Previews().string());
  EXPECT_EQ(records.size(), 2u);
  EXPECT_EQ(records["06122026-CTY-02.lyd"].ads, 1);
  EXPECT_EQ(fs::last_write_time(Previews() / "06122026-CTY-01.png"), untouched);
  EXPECT_FALSE(fs::exists(Previews() / "06122026-CTY-03.png"));
  EXPECT_FALSE(fs::exists(Previews() / "06122026-CTY-03-thumb.png"));
}

// Each page is recorded as soon as its previews are made, not at the end of its day: a pass stopped
// part way keeps what it made. The record is read at each page's log line.
TEST_F(MakePreviewsTest, EachPageIsRecordedAsItIsMade) {
  for (const char* name : {"06122026-CTY-01.lyd", "06122026-CTY-02.lyd", "06122026-CTY-03.lyd"})
    SavePage(day_ / name, 0);
  std::vector<std::string> unrecorded;
  int made = 0;
  MakePreviews(options_, [&](const std::string& line) {
    if (line.rfind("made: 2026-12-05/", 0) != 0) return;
    ++made;
    const std::string name = line.substr(std::string("made: 2026-12-05/").size());
    if (LoadPreviewRecords(Previews().string()).count(name) == 0) unrecorded.push_back(name);
  });
  EXPECT_EQ(made, 3);
  EXPECT_EQ(unrecorded, std::vector<std::string>{});
}

// A damaged page file is named in the log and gets no record (so it is tried again at the next pass);
// the other pages are made. A damaged record makes every preview again.
TEST_F(MakePreviewsTest, DamagedFilesAreNotRecorded) {
  SavePage(day_ / "06122026-CTY-01.lyd", 0);
  std::ofstream(day_ / "06122026-CTY-02.lyd") << "{\"not\": \"a page";
  PreviewRun run = Run();
  EXPECT_EQ(run.made, 1);
  EXPECT_EQ(run.failed, 1);
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[1].find("not made: 2026-12-05/06122026-CTY-02.lyd: "), std::string::npos) << log_[1];
  EXPECT_EQ(LoadPreviewRecords(Previews().string()).count("06122026-CTY-02.lyd"), 0u);
  EXPECT_EQ(Run().failed, 1);

  std::ofstream(Previews() / kPreviewRecordFile) << "[garbage";
  bool damaged = false;
  LoadPreviewRecords(Previews().string(), &damaged);
  EXPECT_TRUE(damaged);
  EXPECT_EQ(Run().made, 1);
  EXPECT_EQ(LoadPreviewRecords(Previews().string(), &damaged).size(), 1u);
  EXPECT_FALSE(damaged);
}

// Only the day's page files are drawn: the copies kept beside a page (a safety copy, an import's
// numbered one, in the date folder or in the page's own folder) and hidden files are not, and the
// entries and previews an earlier pass made of them go from the record. The page's own stay.
TEST_F(MakePreviewsTest, CopiesKeptBesidePagesAreNotDrawn) {
  SavePage(day_ / "06122026-CTY-01.lyd", 1);
  SavePage(day_ / "06122026-CTY-02" / "06122026-CTY-02.lyd", 0);
  const char* const copies[] = {
      "06122026-CTY-01.lyd-10010-00-05.lyd",
      "06122026-CTY-01.lyd-10010-00-05-2.lyd",
      "06122026-CTY-01.LYD-10011-30-00.LYD",
      "06122026-CTY-02/06122026-CTY-02.lyd-10009-15-00.lyd",
      "._06122026-CTY-01.lyd",
  };
  for (const char* copy : copies) SavePage(day_ / copy, 3);
  // A record from a pass that drew a safety copy, with its previews.
  fs::create_directories(Previews());
  PreviewRecord drawn;
  drawn.screen = ScreenPreviewName(copies[0]);
  drawn.thumb = ThumbPreviewName(copies[0]);
  drawn.ads = 3;
  ASSERT_TRUE(SavePreviewRecords(options_.previewFolder, "2026-12-05", {{copies[0], drawn}}));
  std::ofstream(Previews() / drawn.screen) << "png";
  std::ofstream(Previews() / drawn.thumb) << "png";

  PreviewRun run = Run();
  EXPECT_EQ(run.made, 2);
  EXPECT_EQ(run.failed, 0);
  const PreviewRecords records = LoadPreviewRecords(Previews().string());
  std::vector<std::string> names;
  for (const auto& [name, record] : records) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"06122026-CTY-01.lyd", "06122026-CTY-02.lyd"}));
  std::vector<std::string> pictures;
  for (const auto& entry : fs::directory_iterator(Previews()))
    if (entry.path().extension() == ".png") pictures.push_back(entry.path().filename().string());
  std::sort(pictures.begin(), pictures.end());
  EXPECT_EQ(pictures, (std::vector<std::string>{"06122026-CTY-01-thumb.png", "06122026-CTY-01.png",
                                                "06122026-CTY-02-thumb.png", "06122026-CTY-02.png"}));
  // The kept copies themselves stay on the server.
  for (const char* copy : copies) EXPECT_TRUE(fs::exists(day_ / copy)) << copy;
}

TEST(PageFileNames, OnlyTheNamesPagesAreGiven) {
  const struct {
    const char* name;
    bool page;
  } cases[] = {
      {"06122026-CTY-01.lyd", true},
      {"NorthRegion-01.LYD", true},  // an imported page's name
      {"City-pg3-0.lyd", true},
      {"06122026-CTY-01.lyd-10010-00-05.lyd", false},
      {"06122026-CTY-01.Lyd-10010-00-05-2.lyd", false},
      {".06122026-CTY-01.lyd", false},
      // What a copy or a save killed half way leaves beside a page: its scratch files.
      {".~06122026-CTY-01.lyd.newsroom-1.4242.Ab3dE9", false},
      {"06122026-CTY-01.lyd.saving.WEB-01.4242.Ab3dE9", false},
      {"06122026-CTY-01.png", false},
      {".lyd", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPageFileName(c.name), c.page) << c.name;
}

// Without the server nothing is made, and no previews folder appears where the server's should be.
TEST_F(MakePreviewsTest, NoServerNoPreviews) {
  fs::remove_all(base_ / "server");
  PreviewRun run = Run();
  EXPECT_EQ(run.failed, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"the server page location " + options_.serverFolder +
                                            " is not there"}));
  EXPECT_FALSE(fs::exists(base_ / "previews"));
}

// Days more than the kept days before today: their previews go and their server folders are not
// drawn. The day at the limit and a newer day are drawn and kept; folders that are not days (and a
// link to an old day's folder) are left alone.
TEST_F(MakePreviewsTest, OldDaysAreRemovedAndNotDrawn) {
  struct Day {
    const char* name;
    bool onServer;    // a page in the server's folder of that name
    bool hasPreview;  // a previews folder of that name before the pass
    bool kept;        // its previews folder after the pass
  };
  const Day days[] = {
      {"2026-11-20", true, false, false},  // old, never drawn
      {"2026-11-21", false, true, false},  // old: removed
      {"2026-11-22", true, false, true},   // the first day kept: drawn
      {"2026-12-20", true, false, true},   // newer than today
      {"archive", false, true, true},      // not a day
      {"2026-11-2", false, true, true},    // not a day either
  };
  options_.firstKeptDay = "2026-11-22";
  fs::remove_all(day_);
  for (const Day& d : days) {
    if (d.onServer) SavePage(base_ / "server" / d.name / "06122026-CTY-01.lyd", 0);
    if (d.hasPreview) {
      fs::create_directories(base_ / "previews" / d.name);
      std::ofstream(base_ / "previews" / d.name / "06122026-CTY-01.png") << "png";
    }
  }
  fs::create_directory_symlink(base_ / "server", base_ / "previews" / "2026-01-01");
  PreviewRun run = Run();
  EXPECT_EQ(run.made, 2);
  EXPECT_EQ(run.daysRemoved, 1);
  EXPECT_EQ(run.failed, 0);
  for (const Day& d : days) EXPECT_EQ(fs::exists(base_ / "previews" / d.name), d.kept) << d.name;
  EXPECT_TRUE(fs::exists(base_ / "server" / "2026-11-20" / "06122026-CTY-01.lyd"));  // the server's own
  EXPECT_TRUE(fs::is_symlink(base_ / "previews" / "2026-01-01"));
  EXPECT_TRUE(fs::exists(base_ / "server" / "2026-12-20"));
  EXPECT_EQ(log_.front(), "removed the previews of 2026-11-21 (kept from 2026-11-22)");
}

// Links planted where the previews, their record and the overview are written: at the names an
// earlier version gave its temporaries (the target's name + ".new" + the process id) and at the day's
// folder of the previews. None is written through: the file outside keeps its bytes, the folder
// outside stays empty, and the previews are written where they belong or refused with the reason.
TEST_F(MakePreviewsTest, PlantedLinksAreNeverWrittenThrough) {
  const std::string pid = std::to_string(::getpid());
  const fs::path outside = base_ / "outside", victim = outside / "victim.txt";
  const fs::path html = base_ / "overview.html";
  const struct {
    const char* what;
    fs::path link;  // planted before the pass
    bool folder;    // a link to the outside folder (else to the victim file)
    bool written;   // the file is still written where it belongs
  } rows[] = {
      {"the screen preview's temporary", Previews() / ("06122026-CTY-01.png.new" + pid), false, true},
      {"the thumbnail's temporary", Previews() / ("06122026-CTY-01-thumb.png.new" + pid), false, true},
      {"the record's temporary", Previews() / ("previews.json.new" + pid), false, true},
      {"the overview's temporary", base_ / ("overview.html.new" + pid), false, true},
      {"the day's folder of the previews", Previews(), true, false},
  };
  SavePage(day_ / "06122026-CTY-01.lyd", 1);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(base_ / "previews");
    fs::remove_all(outside);
    fs::remove(html);
    fs::create_directories(outside);
    std::ofstream(victim) << "password=secret";
    fs::create_directories(Previews().parent_path());
    if (!row.folder) fs::create_directories(Previews());
    if (row.folder)
      fs::create_directory_symlink(outside, row.link);
    else
      fs::create_symlink(victim, row.link);

    PreviewRun run = Run();
    std::string error;
    EditionOverview overview;
    overview.workDate = "2026-12-05";
    const bool htmlWritten = WriteOverviewHtml(overview, options_.previewFolder, html.string(), &error);

    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "password=secret");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(outside)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"victim.txt"});
    EXPECT_TRUE(htmlWritten) << error;
    EXPECT_FALSE(fs::is_symlink(html));
    if (row.written) {
      EXPECT_EQ(run.made, 1);
      EXPECT_EQ(run.failed, 0);
      EXPECT_EQ(PngSize(Previews() / "06122026-CTY-01.png"), std::make_pair(300, 496));
      EXPECT_EQ(LoadPreviewRecords(Previews().string()).size(), 1u);
    } else {
      EXPECT_EQ(run.made, 0);
      EXPECT_EQ(run.failed, 1);
      ASSERT_EQ(log_.size(), 1u);
      EXPECT_NE(log_[0].find("cannot make the previews folder of 2026-12-05: access denied"), std::string::npos)
          << log_[0];
    }
  }
}

// Pages reached through a link planted in the server folder (at a page's name, at a page's own
// folder, at a day's folder) are not read: the log names each link and no preview is made of it.
TEST_F(MakePreviewsTest, NoPageIsReadThroughALink) {
  const fs::path outside = base_ / "outside";
  SavePage(day_ / "06122026-CTY-01.lyd", 0);
  SavePage(outside / "06122026-CTY-02.lyd", 0, "Secret page");
  SavePage(outside / "06122026-CTY-03" / "06122026-CTY-03.lyd", 0, "Secret page");
  SavePage(outside / "day" / "06122026-CTY-04.lyd", 0, "Secret page");
  fs::create_symlink(outside / "06122026-CTY-02.lyd", day_ / "06122026-CTY-02.lyd");
  fs::create_directory_symlink(outside / "06122026-CTY-03", day_ / "06122026-CTY-03");
  fs::create_directory_symlink(outside / "day", base_ / "server" / "2026-12-06");
  fs::create_directories(day_ / "06122026-CTY-05");
  fs::create_symlink(outside / "06122026-CTY-02.lyd", day_ / "06122026-CTY-05" / "06122026-CTY-05.lyd");

  PreviewRun run = Run();
  EXPECT_EQ(run.made, 1);
  std::vector<std::string> logged = log_;
  std::sort(logged.begin(), logged.end());
  EXPECT_EQ(logged, (std::vector<std::string>{
                        "made: 2026-12-05/06122026-CTY-01.lyd",
                        "not read: 2026-12-05/06122026-CTY-02.lyd is a link, not a page file",
                        "not read: 2026-12-05/06122026-CTY-03 is a link, not a page file",
                        "not read: 2026-12-05/06122026-CTY-05/06122026-CTY-05.lyd is a link, not a page file",
                        "not read: 2026-12-06 is a link in the server folder, not a day's folder",
                    }));
  EXPECT_EQ(LoadPreviewRecords(Previews().string()).size(), 1u);
  EXPECT_FALSE(fs::exists(base_ / "previews" / "2026-12-06"));
}

// A link planted at a page's name (or at its own folder) after the server folder was listed and
// before the page is read is not followed: the page is not drawn, and the log says it was not read.
TEST_F(MakePreviewsTest, ALinkPlantedAfterTheListingIsNotReadThrough) {
  const fs::path outside = base_ / "outside";
  SavePage(outside / "secret.lyd", 0, "Secret page");
  SavePage(outside / "06122026-CTY-02" / "06122026-CTY-02.lyd", 0, "Secret page");
  SavePage(day_ / "06122026-CTY-01.lyd", 0);
  SavePage(day_ / "06122026-CTY-02" / "06122026-CTY-02.lyd", 0);
  options_.beforePageRead = [&](const std::string& relative) {
    if (relative == "2026-12-05/06122026-CTY-01.lyd") {
      fs::remove(day_ / "06122026-CTY-01.lyd");
      fs::create_symlink(outside / "secret.lyd", day_ / "06122026-CTY-01.lyd");
    } else {
      fs::rename(day_ / "06122026-CTY-02", base_ / "moved-away");
      fs::create_directory_symlink(outside / "06122026-CTY-02", day_ / "06122026-CTY-02");
    }
  };
  PreviewRun run = Run();
  EXPECT_EQ(run.made, 0);
  EXPECT_EQ(run.failed, 2);
  std::vector<std::string> logged = log_;
  std::sort(logged.begin(), logged.end());
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(
      logged[0].rfind("not made: 2026-12-05/06122026-CTY-01.lyd: not read: a link stands at the name", 0), 0u)
      << logged[0];
  EXPECT_EQ(logged[1].rfind("not made: 2026-12-05/06122026-CTY-02.lyd: not read: ", 0), 0u) << logged[1];
  EXPECT_TRUE(LoadPreviewRecords(Previews().string()).empty());
}

// An entry of a page that is gone whose previews cannot be removed (something else stands at their
// name) is logged as not removed, with the reason, and leaves the record: said once.
TEST_F(MakePreviewsTest, APreviewNotRemovedIsNotLoggedAsRemoved) {
  SavePage(day_ / "06122026-CTY-01.lyd", 0);
  SavePage(day_ / "06122026-CTY-02.lyd", 0);
  ASSERT_EQ(Run().made, 2);
  fs::remove(day_ / "06122026-CTY-02.lyd");
  fs::remove(Previews() / "06122026-CTY-02.png");
  fs::create_directories(Previews() / "06122026-CTY-02.png" / "inside");
  PreviewRun run = Run();
  EXPECT_EQ(run.removed, 0);
  EXPECT_EQ(run.failed, 1);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].rfind("not removed: the previews of 2026-12-05/06122026-CTY-02.lyd: ", 0), 0u) << log_[0];
  EXPECT_EQ(LoadPreviewRecords(Previews().string()).count("06122026-CTY-02.lyd"), 0u);
  Run();
  EXPECT_TRUE(log_.empty());
}

// The record lies on a shared drive: a damaged or hostile one is read without a fault, keeps what
// is sound, and never names a file outside the page's own previews.
TEST(PreviewRecordsText, DamageIsLeftOut) {
  const std::string good =
      R"("06122026-CTY-01.lyd": {"sourceSize": 10, "sourceMtimeNs": 5, "screen": "06122026-CTY-01.png",
          "thumb": "06122026-CTY-01-thumb.png", "ads": 2})";
  const struct {
    const char* name;
    std::string text;
    size_t kept;
    bool damaged;
  } cases[] = {
      {"sound", "{\"pages\": {" + good + "}}", 1, false},
      {"not json", "{\"pages\": {" + good, 0, true},
      {"no pages", "[1, 2]", 0, true},
      {"entry not an object", "{\"pages\": {" + good + R"(, "x.lyd": 7}})", 1, true},
      {"fields of other types", R"({"pages": {"a.lyd": {"sourceSize": "big", "ads": [1], "screen": "a.png",
          "thumb": "a-thumb.png", "screenWidth": -4}}})",
       1, false},
      {"a file elsewhere", "{\"pages\": {" + good + R"(, "b.lyd": {"screen": "../../etc/passwd",
          "thumb": "b-thumb.png"}}})",
       1, true},
  };
  for (const auto& c : cases) {
    bool damaged = false;
    PreviewRecords records = ParsePreviewRecords(c.text, &damaged);
    EXPECT_EQ(records.size(), c.kept) << c.name;
    EXPECT_EQ(damaged, c.damaged) << c.name;
    if (records.count("a.lyd")) {
      EXPECT_EQ(records["a.lyd"].sourceSize, 0) << c.name;
      EXPECT_EQ(records["a.lyd"].ads, 0) << c.name;
      EXPECT_EQ(records["a.lyd"].screenWidth, 0) << c.name;
    }
  }
  EXPECT_EQ(ParsePreviewRecords("{\"pages\": {" + good + "}}")["06122026-CTY-01.lyd"].ads, 2);
}

}  // namespace
}  // namespace folio::companions
