// Flowing ads onto a page and saving them again, on the real layout host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/ads/ad_dummy_file.h"
#include "plugin/ads/ad_groups.h"
#include "plugin/ads/ad_placeholder.h"
#include "plugin/ads/ad_tag.h"
#include "plugin/ads/operations.h"
#include "plugin/ads/page_ads.h"
#include "plugin/base/box_tags.h"
#include "plugin/pages/page_tag.h"
#include "tests/plugin/support/bound_host_fixture.h"
#include "win32/crt.h"

namespace folio::testing {
namespace {

constexpr const char* kPlan = "c:\\addummy\\page.txt";

std::string Marks(std::string text) {
  for (char& c : text) {
    if (c == '#') c = '\xB6';
    if (c == '@') c = '\xF9';
  }
  return text;
}

// An ad as the page shows it.
struct PlacedAd {
  std::string adName;
  std::string bounds;   // top,left,bottom,right in points
  std::string picture;  // file name of the picture, "" when empty
  bool operator==(const PlacedAd&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PlacedAd& ad) {
  return out << ad.adName << " [" << ad.bounds << "] " << ad.picture;
}

class AdFlowTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    WriteSettings(
        "[AD DUMMY SETTINGS]\nImage Path=c:\\ads\nReference File Location=c:\\addummy\n"
        "[PAGE SETTINGS]\nTop Margin=54\nLeft Margin=36\nRight Margin=36\nBottom Margin=36\n");
    std::filesystem::create_directories(platform::MapPath("c:\\folioset\\foliosetR2"));
    std::filesystem::path ads = platform::MapPath("c:\\ads");
    std::filesystem::create_directories(ads);
    for (const char* picture : {"Cafe-Display.png", "Bank-Display.jpg", "Strip-Furniture.tif"}) {
      std::filesystem::copy_file(std::filesystem::path(FOLIO_AD_PICTURES) / picture, ads / picture);
    }
    NewDocument();
    PageTag page;
    page.editionCode = "1";
    page.pageNo = "1";
    ASSERT_TRUE(WritePageTag(page));
    State().page.editionCode = 1;
    State().page.pageId = 1;
  }

  std::vector<PlacedAd> Ads() {
    std::vector<PlacedAd> ads;
    for (BoxHandle b = host_.FirstBox(1, 1); b != 0; b = host_.NextBox(b, 1)) {
      FolioBoxRecord* r = host_.GetBoxRecord(0, b, 0);
      bool picture = r->content == kContentPicture && r->shape != kShapeLine && !host_.IsBoxGrouped(b);
      std::ostringstream bounds;
      bounds << Fixed::toPoints(r->top) << "," << Fixed::toPoints(r->left) << ","
             << Fixed::toPoints(r->bottom) << "," << Fixed::toPoints(r->right);
      host_.ReleaseBoxRecord(r, 0);
      AdTag tag;
      if (!picture || !ReadAdTag(b, &tag) || tag.element != "AD-DUMMY") continue;
      char path[300] = {};
      host_.GetPicturePath(b, path, sizeof path);
      std::string file = path;
      file = file.substr(file.find_last_of('\\') + 1);
      ads.push_back({tag.adName, bounds.str(), file});
    }
    return ads;
  }

  std::string FileText(const std::string& windowsPath) {
    std::ifstream in(platform::MapPath(windowsPath), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(AdFlowTest, FlowPlacesEachAdOfThePageWithItsPictureAndRemembersThem) {
  WriteFile(kPlan, Marks("#2#\n@Other.tif|0|10|10|10|10|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"
                         "#1#\n"
                         "@Strip-Furniture.tif|0|120|540|636|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"
                         "@Cafe-Display|7|120|120|500|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"
                         "@Cinema.png|0|3O0|251|300|300|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"
                         "@Missed.tif|0|100|200|300|376|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"
                         "#3#\n@Next.tif|0|10|10|10|10|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"));
  ASSERT_EQ(FlowAds(kPlan, 1), 1);

  // The damaged record is refused by name; the others stand where the plan puts them.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            std::string(kPlan) + "|Ad 3 of page 1 is not flown: field 3 (height) \"3O0\" is not a number.");
  std::vector<PlacedAd> expected = {{"Strip-Furniture.tif", "636,36,756,576", "Strip-Furniture.tif"},
                                    {"Cafe-Display", "500,36,620,156", "Cafe-Display.png"},
                                    {"Missed.tif", "300,376,400,576", ""}};
  EXPECT_EQ(Ads(), expected);

  PageTag page;
  ASSERT_TRUE(ReadPageTag(&page));
  EXPECT_EQ(page.adDummyPath, kPlan);
  ASSERT_EQ(page.adBoxCount, 3);
  EXPECT_NE(page.adDummyTimeLow | page.adDummyTimeHigh, 0u);
  for (int i = 0; i < 3; ++i) EXPECT_NE(host_.BoxFromStoredId(page.adBoxes[i]), 0u);

  // The fifth picture value and the sizes travel in the ad's own record, as the file wrote them.
  AdTag tag;
  ASSERT_TRUE(ReadAdTag(host_.BoxFromStoredId(page.adBoxes[1]), &tag));
  EXPECT_EQ(tag.field2, "7");
  EXPECT_EQ(tag.field3, "120");
  EXPECT_EQ(tag.field4, "120");
}

TEST_F(AdFlowTest, MissingFileSectionOrClosingMarkAreReported) {
  EXPECT_EQ(FlowAds("c:\\addummy\\none.txt", 1), 0);
  EXPECT_EQ(messages_, std::vector<std::string>{"c:\\addummy\\none.txt|No Ads To Flow."});
  messages_.clear();
  EXPECT_EQ(FlowAdsQuiet("c:\\addummy\\none.txt", 1), 0);
  EXPECT_TRUE(messages_.empty());

  // No section for the page: nothing flows, but the page records the plan with no boxes.
  WriteFile(kPlan, Marks("#2#\n@A.tif|0|10|10|10|10|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"));
  EXPECT_EQ(FlowAds(kPlan, 1), 1);
  PageTag page;
  ASSERT_TRUE(ReadPageTag(&page));
  EXPECT_EQ(page.adDummyPath, kPlan);
  EXPECT_EQ(page.adBoxCount, 0);
  EXPECT_TRUE(Ads().empty());

  // A record without its closing mark stops the flow after the earlier ones; the page keeps the
  // record of the previous flow.
  WriteFile("c:\\addummy\\open.txt", Marks("#1#\n@A.tif|0|10|10|100|100|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"
                                           "@B.tif|0|10|10|200|100|1|1|0|0|0|0|0|0|0|0|0|0|0|0|"));
  EXPECT_EQ(FlowAds("c:\\addummy\\open.txt", 1), 0);
  EXPECT_EQ(messages_.back(),
            "c:\\addummy\\open.txt|Error in Ad Dummy File Format. Ads Can Not Be Flown. "
            "Contact The System Administrator.");
  EXPECT_EQ(Ads().size(), 1u);
  ASSERT_TRUE(ReadPageTag(&page));
  EXPECT_EQ(page.adDummyPath, kPlan);
}

TEST_F(AdFlowTest, MarginFlagsSayWhichEdgesAnAdStandsAt) {
  // Page 612 x 792; margins top 54, left 36, right 36, bottom 36; 4 points of slack.
  struct Case {
    double top, left, height, width;
    bool nearTop, nearLeft, nearRight, nearBottom;
  };
  const Case cases[] = {
      {57, 100, 50, 50, true, false, false, false},   // 3 points below the top margin
      {58, 100, 50, 50, false, false, false, false},  // 4 points below: no longer
      {300, 39.9, 50, 50, false, true, false, false},
      {300, 500, 50, 72.5, false, false, true, false},  // right at 572.5 > 612 - 40
      {700, 100, 52.5, 50, false, false, false, true},  // bottom at 752.5 > 792 - 40
  };
  for (const Case& c : cases) {
    ASSERT_NE(CreateAdBox(Fixed::fromPoints(c.top), Fixed::fromPoints(c.left), Fixed::fromPoints(c.height),
                          Fixed::fromPoints(c.width), {}),
              0u);
    const AdMarginFlags& f = State().adMargins;
    EXPECT_EQ(f.nearTop, c.nearTop) << c.top;
    EXPECT_EQ(f.nearLeft, c.nearLeft) << c.left;
    EXPECT_EQ(f.nearRight, c.nearRight) << c.width;
    EXPECT_EQ(f.nearBottom, c.nearBottom) << c.height;
  }
}

TEST_F(AdFlowTest, DeletedAdIsFlowedAgainWithoutDoublingTheOthers) {
  WriteFile(kPlan, Marks("#1#\n@Bank-Display.jpg|0|180|251|100|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"
                         "@Cafe-Display.png|0|120|120|400|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"));
  ASSERT_EQ(FlowAds(kPlan, 1), 1);
  std::vector<PlacedAd> planned = Ads();
  ASSERT_EQ(planned.size(), 2u);
  RefreshAds();
  EXPECT_EQ(Ads(), planned) << "nothing missing: nothing flowed";

  PageTag page;
  ASSERT_TRUE(ReadPageTag(&page));
  host_.DeleteBox(host_.BoxFromStoredId(page.adBoxes[0]), 1);
  ASSERT_EQ(Ads().size(), 1u);
  RefreshAds();
  EXPECT_EQ(Ads(), planned);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(AdFlowTest, PlaceholderSizesInColumnsAndMillimetres) {
  EXPECT_EQ(ad_placeholder::ColumnsWidth(3, 1.673, 0.141), 25678577);  // 391.824 points
  EXPECT_EQ(ad_placeholder::Extent(50, true), 9288613);                // 141.733 points
  EXPECT_EQ(ad_placeholder::Extent(25678577, false), 25678577);

  ASSERT_EQ(CreateAdPlaceholder(50, 25678577, false, "Harbour Bank", false, false, false), 1);
  ASSERT_EQ(CreateAdPlaceholder(40, 60, true, "Corner Cafe", false, false, false), 1);
  std::vector<PlacedAd> expected = {{"1", "100,100,241.733,491.824", ""},
                                    {"1", "100,100,213.386,270.08", ""}};
  EXPECT_EQ(Ads(), expected);
  // The information box shows the size (width in points when given in columns) and the client.
  std::string info;
  for (BoxHandle b = host_.FirstBox(1, 1); b != 0; b = host_.NextBox(b, 1)) {
    char text[200] = {};
    if (host_.GetTextLength(b) > 0) host_.GetText(b, 0, host_.GetTextLength(b), text, sizeof text);
    info += std::string(text) + "/";
  }
  EXPECT_NE(info.find("50X391.824\rHarbour Bank/"), std::string::npos) << info;
  EXPECT_NE(info.find("40X60\rCorner Cafe/"), std::string::npos) << info;
}

TEST_F(AdFlowTest, SavedDummyFlowsBackIntoTheSameBoxes) {
  ASSERT_EQ(CreateAdPlaceholder(50, 25678577, false, "Harbour Bank", false, false, false), 1);
  ASSERT_EQ(CreateAdPlaceholder(40, 60, true, "Corner Cafe", false, false, false), 1);
  // The first placeholder gets its ad from a folder outside the image folder: the save copies it in.
  std::filesystem::create_directories(platform::MapPath("c:\\material"));
  std::filesystem::copy_file(std::filesystem::path(FOLIO_AD_PICTURES) / "Jobs-Classified.jpg",
                             platform::MapPath("c:\\material") + "/Jobs-Classified.jpg");
  for (BoxHandle b = host_.FirstBox(1, 1); b != 0; b = host_.NextBox(b, 1)) {
    FolioBoxRecord* r = host_.GetBoxRecord(0, b, 0);
    bool picture = r->content == kContentPicture && !host_.IsBoxGrouped(b);
    host_.ReleaseBoxRecord(r, 0);
    if (picture) {
      ASSERT_EQ(host_.ImportPicture(b, "c:\\material\\Jobs-Classified.jpg"), 1);
      break;
    }
  }
  std::vector<PlacedAd> made = Ads();

  WriteFile("c:\\addummy\\saved.txt", "the previous plan");
  ASSERT_EQ(SaveAdDummy("c:\\addummy\\saved.txt", "4"), 1);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(std::filesystem::exists(platform::MapPath("c:\\ads") + "/Jobs-Classified.jpg"));
  EXPECT_EQ(FileText("c:\\addummy\\saved.txt"),
            Marks("#4#\n@Jobs-Classified.jpg|1|141.733|391.824|100|100|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"
                  "@Missed.tif|1|113.386|170.08|100|100|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"));

  // On a fresh page the saved plan gives the same boxes (the picture now from the image folder).
  NewDocument();
  PageTag page;
  page.editionCode = "1";
  page.pageNo = "4";
  ASSERT_TRUE(WritePageTag(page));
  ASSERT_EQ(FlowAds("c:\\addummy\\saved.txt", 4), 1);
  std::vector<PlacedAd> flowed = Ads();
  ASSERT_EQ(flowed.size(), made.size());
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(flowed[i].bounds, made[i].bounds);
    EXPECT_EQ(flowed[i].picture, made[i].picture);
  }
  EXPECT_EQ(flowed[0].adName, "Jobs-Classified.jpg");
  EXPECT_EQ(flowed[1].adName, "Missed.tif");
}

TEST_F(AdFlowTest, FailedSaveLeavesThePreviousPlanWhole) {
  ASSERT_EQ(CreateAdPlaceholder(50, 60, true, "Gone", false, false, false), 1);
  for (BoxHandle b = host_.FirstBox(1, 1); b != 0; b = host_.NextBox(b, 1)) {
    if (host_.ImportPicture(b, (std::string("c:\\ads\\Cafe-Display.png")).c_str())) break;
  }
  // The picture's file disappears before the save: it cannot be copied.
  WriteSettings("[AD DUMMY SETTINGS]\nImage Path=c:\\other\n");
  std::filesystem::remove(platform::MapPath("c:\\ads\\Cafe-Display.png"));
  WriteFile("c:\\addummy\\kept.txt", "the previous plan");
  EXPECT_EQ(SaveAdDummy("c:\\addummy\\kept.txt", "1"), 0);
  EXPECT_EQ(
      messages_.back(),
      "Copy Message|Error in Copying the Ads. Update The Images As Few Ads May Be Missing & Save Again.");
  EXPECT_EQ(FileText("c:\\addummy\\kept.txt"), "the previous plan");
  EXPECT_FALSE(std::filesystem::exists(platform::MapPath("c:\\addummy\\kept.txt") + ".folio-new"));
}

// Two workstations save one plan at once. The other's whole save is forced in while this save is held
// before its rename, or after it: the one whose rename came last holds the file, and only that one
// is told it saved.
TEST_F(AdFlowTest, PlanSavedAtOnceTellsWhichSaveWasKept) {
  ASSERT_EQ(CreateAdPlaceholder(50, 60, true, "Corner Cafe", false, false, false), 1);
  const std::string otherPlan = Marks("#4#\n@Other.tif|0|1|1|1|1|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n");
  struct Case {
    platform::ReplaceStep otherLandsAt;
    int32_t result;
    bool thisPlanKept;
  } cases[] = {{platform::ReplaceStep::kWritten, 1, true}, {platform::ReplaceStep::kRenamed, 0, false}};
  for (const Case& c : cases) {
    messages_.clear();
    WriteFile(kPlan, "the previous plan");
    bool otherSaved = false;
    platform::SetReplaceStepHook([&](const std::string& path, platform::ReplaceStep step) {
      if (step != c.otherLandsAt || otherSaved || path != platform::MapPath(kPlan)) return;
      otherSaved = true;
      ASSERT_TRUE(ReplaceWindowsFile(kPlan, otherPlan.data(), otherPlan.size()));
    });
    EXPECT_EQ(SaveAdDummy(kPlan, "4"), c.result);
    platform::SetReplaceStepHook(nullptr);
    EXPECT_TRUE(otherSaved);
    const std::string kept = FileText(kPlan);
    EXPECT_EQ(kept == otherPlan, !c.thisPlanKept);
    EXPECT_EQ(kept.find("Missed.tif") != std::string::npos, c.thisPlanKept);  // this page's placeholder
    if (c.thisPlanKept) {
      EXPECT_TRUE(messages_.empty());
    } else {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0],
                "Message|The ad dummy was saved from another workstation at the same time: the file now "
                "holds that plan, not this one. Save Again to keep this plan.");
    }
  }
}

// A save that starts while another workstation is saving the same plan (it holds the lock beside
// the plan) writes nothing and says so; once that save has ended, the plan is saved.
TEST_F(AdFlowTest, PlanBeingSavedElsewhereIsNotOverwritten) {
  ASSERT_EQ(CreateAdPlaceholder(50, 60, true, "Corner Cafe", false, false, false), 1);
  WriteFile(kPlan, "the other workstation's plan");
  const int other = LockWindowsFile((std::string(kPlan) + ".lock").c_str());
  ASSERT_GE(other, 0);
  EXPECT_EQ(SaveAdDummy(kPlan, "4"), 0);
  EXPECT_EQ(FileText(kPlan), "the other workstation's plan");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            "Message|The ad dummy is being saved from another workstation at this moment: this plan was not "
            "saved. Save Again to keep it.");
  UnlockWindowsFile(other);
  messages_.clear();
  EXPECT_EQ(SaveAdDummy(kPlan, "4"), 1);
  EXPECT_NE(FileText(kPlan).find("Missed.tif"), std::string::npos);
  EXPECT_TRUE(messages_.empty());
}

// The rules are drawn by the rule tools; until those are built no line comes and this is skipped.
TEST_F(AdFlowTest, RulesStandWhereThePlanPutsThemAndAreSavedBack) {
  const std::string plan = Marks(
      "#1#\n@Bank-Display.jpg|0|180|251.064|400|300|1|1|0|0|0|294|394|551.064|394|0.5|294|394|294|580| @\n"
      "@Cafe-Display.png|0|120|120|100|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n");
  WriteFile(kPlan, plan);
  ASSERT_EQ(FlowAds(kPlan, 1), 1);
  std::map<std::string, std::string> lines;  // element -> bounds
  for (BoxHandle b = host_.FirstBox(1, 1); b != 0; b = host_.NextBox(b, 1)) {
    BoxTag tag;
    FolioBoxRecord* r = host_.GetBoxRecord(0, b, 0);
    std::ostringstream bounds;
    bounds << Fixed::toPoints(r->top) << "," << Fixed::toPoints(r->left) << "," << Fixed::toPoints(r->bottom)
           << "," << Fixed::toPoints(r->right) << " w" << r->frameWidth;
    bool line = r->shape == kShapeLine;
    host_.ReleaseBoxRecord(r, 0);
    if (line && ReadBoxTagValues(b, kScopeBox, &tag)) lines[tag.element] = bounds.str();
  }
  if (lines.empty()) GTEST_SKIP() << "the rule tools draw no lines yet";
  std::map<std::string, std::string> expected = {{"TopLine", "394,294,394,551.064 w19660"},
                                                 {"LeftLine", "394,294,580,294 w19660"}};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Ads().size(), 2u);

  ASSERT_EQ(SaveAdDummy("c:\\addummy\\again.txt", "1"), 1);
  std::string saved = FileText("c:\\addummy\\again.txt");
  EXPECT_NE(saved.find("|0|294|394|551.064|394|0.5|294|394|294|580| "), std::string::npos) << saved;
  EXPECT_NE(saved.find("Cafe-Display.png|0|120|120|100|36|"), std::string::npos) << saved;
}

// Ads are found by their records however many a page holds: with 55 ads, deleting one beyond the
// fiftieth brings it back, and neither the idle check nor flowing the plan again doubles any.
TEST_F(AdFlowTest, EveryAdIsKeptOnceHoweverManyThePageHolds) {
  std::string plan = "#1#\n";
  for (int i = 0; i < 55; ++i) {
    const int top = 40 + (i / 5) * 60, left = 40 + (i % 5) * 100;
    plan += "@Ad" + std::to_string(i + 1) + ".tif|0|50|90|" + std::to_string(top) + "|" +
            std::to_string(left) + "|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n";
  }
  WriteFile(kPlan, Marks(plan));
  ASSERT_EQ(FlowAds(kPlan, 1), 1);
  const std::vector<PlacedAd> planned = Ads();
  ASSERT_EQ(planned.size(), 55u);
  PageTag page;
  ASSERT_TRUE(ReadPageTag(&page));
  EXPECT_EQ(page.adBoxCount, 55);

  auto deleteAd = [&](const std::string& name) {
    for (BoxHandle b = host_.FirstBox(1, 1); b != 0; b = host_.NextBox(b, 1)) {
      AdTag tag;
      if (!host_.IsBoxGrouped(b) && ReadAdTag(b, &tag) && tag.adName == name) {
        host_.DeleteBox(b, 1);
        return;
      }
    }
    FAIL() << "no ad " << name;
  };
  deleteAd("Ad53.tif");
  RefreshAds();
  EXPECT_EQ(Ads(), planned) << "an ad beyond the fiftieth comes back";
  deleteAd("Ad1.tif");
  RefreshAds();
  EXPECT_EQ(Ads(), planned);
  for (int again = 0; again < 2; ++again) {
    ASSERT_EQ(FlowAds(kPlan, 1), 1);
    EXPECT_EQ(Ads(), planned) << "flow " << again + 2;
  }
  EXPECT_TRUE(messages_.empty());

  ASSERT_EQ(SaveAdDummy("c:\\addummy\\many.txt", "1"), 1);
  EXPECT_EQ(ad_dummy::ReadPageSection(FileText("c:\\addummy\\many.txt"), 1).bodies.size(), 55u);
}

// What the page maker groups with an ad stays when the ads are flowed again: a rule drawn with the
// rule tools and a text box. Each new ad takes its forerunner's place in the page maker's group, and
// the save writes each ad's own rule, not the page maker's.
TEST_F(AdFlowTest, FlowingAgainKeepsThePageMakersGroupsAndRules) {
  WriteFile(kPlan, Marks("#1#\n@Bank-Display.jpg|0|180|251.064|400|300|1|1|0|0|0|294|394|551.064|394|0.5|294|"
                         "394|294|580| @\n"
                         "@Cafe-Display.png|0|120|120|100|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n"));
  ASSERT_EQ(FlowAds(kPlan, 1), 1);
  auto adNamed = [&](const std::string& name) -> BoxHandle {
    for (BoxHandle b : AdBoxesOnPage()) {
      AdTag tag;
      if (ReadAdTag(b, &tag) && tag.adName == name) return b;
    }
    return 0;
  };
  auto makeBox = [&](int32_t shape, int32_t content, double top, double left, double bottom, double right) {
    FolioBoxRecord* r = host_.NewBoxRecord(shape, content, 0);
    r->top = Fixed::fromPoints(top), r->left = Fixed::fromPoints(left);
    r->bottom = Fixed::fromPoints(bottom), r->right = Fixed::fromPoints(right);
    BoxHandle box = host_.CreateBox(r, 0, 0, 1);
    host_.ReleaseBoxRecord(r, 1);
    return box;
  };
  // An editorial top rule above the bank's ad, grouped with the ad's own group (and first in it);
  // a text box grouped with the cafe's ad.
  BoxHandle bank = adNamed("Bank-Display.jpg");
  ASSERT_NE(OutermostGroupOf(bank), 0u) << "the bank's rules are grouped with it";
  BoxHandle editorial = makeBox(kShapeLine, kContentNone, 380, 290, 380, 560);
  ASSERT_TRUE(WriteBoxTag(editorial, kScopeBox, element::kTopLine, "", 0));
  BoxHandle pair[] = {editorial, OutermostGroupOf(bank)};
  const int32_t bankGroup = host_.StoredIdOfBox(host_.GroupBoxes(pair, 2));
  BoxHandle note = makeBox(kShapeRectangle, kContentText, 100, 160, 220, 260);
  BoxHandle cafePair[] = {adNamed("Cafe-Display.png"), note};
  const int32_t cafeGroup = host_.StoredIdOfBox(host_.GroupBoxes(cafePair, 2));

  for (int flow = 0; flow < 2; ++flow) {
    ASSERT_EQ(FlowAds(kPlan, 1), 1);
    ASSERT_EQ(Ads().size(), 2u);
    EXPECT_NE(host_.BoxFromStoredId(host_.StoredIdOfBox(editorial)), 0u) << "the editorial rule stays";
    EXPECT_NE(host_.BoxFromStoredId(host_.StoredIdOfBox(note)), 0u) << "the text box stays";
    EXPECT_EQ(OutermostGroupOf(adNamed("Bank-Display.jpg")), host_.BoxFromStoredId(bankGroup)) << flow;
    EXPECT_EQ(OutermostGroupOf(adNamed("Cafe-Display.png")), host_.BoxFromStoredId(cafeGroup)) << flow;
    EXPECT_EQ(OwnRules(adNamed("Bank-Display.jpg")).size(), 2u);
    // The page maker's group holds the ad, its two rules and the editorial rule: nothing is left
    // behind in a group of its own.
    EXPECT_EQ(AdCompanions(adNamed("Bank-Display.jpg")).size(), 4u);
    int groups = 0;
    for (BoxHandle b = host_.FirstBox(1, 1); b != 0; b = host_.NextBox(b, 1)) {
      if (host_.IsBoxGrouped(b) && OutermostGroupOf(b) == 0) ++groups;
    }
    EXPECT_EQ(groups, 2) << "only the page maker's two groups stand outermost";
  }
  int topLines = 0;
  for (BoxHandle b = host_.FirstBox(1, 1); b != 0; b = host_.NextBox(b, 1)) {
    if (IsRuleLine(b, element::kTopLine)) ++topLines;
  }
  EXPECT_EQ(topLines, 2) << "the ad's own rule and the editorial one, no more";

  ASSERT_EQ(SaveAdDummy("c:\\addummy\\again.txt", "1"), 1);
  std::string saved = FileText("c:\\addummy\\again.txt");
  std::vector<std::string> records = ad_dummy::ReadPageSection(saved, 1).bodies;
  ASSERT_EQ(records.size(), 2u) << saved;
  EXPECT_EQ(records[0].rfind("Bank-Display.jpg|0|180|251.064|400|300|", 0), 0u) << saved;
  EXPECT_NE(records[0].find("|0|294|394|551.064|394|0.5|294|394|294|580| "), std::string::npos) << saved;
  EXPECT_NE(records[1].find("|0|0|0|0|0|0|0|0|0|0| "), std::string::npos) << saved;
}

// A placeholder's rules come from the rule tools, nested in groups with it and its information box:
// the save finds both as the placeholder's own.
TEST_F(AdFlowTest, PlaceholderRulesAreSavedWithIt) {
  ASSERT_EQ(CreateAdPlaceholder(50, 60, true, "Harbour Bank", true, true, false), 1);
  std::filesystem::create_directories(platform::MapPath("c:\\addummy"));
  ASSERT_EQ(SaveAdDummy("c:\\addummy\\ruled.txt", "3"), 1);
  std::vector<std::string> bodies = ad_dummy::ReadPageSection(FileText("c:\\addummy\\ruled.txt"), 3).bodies;
  ASSERT_EQ(bodies.size(), 1u);
  ad_dummy::AdRecord record;
  std::string problem;
  ASSERT_TRUE(ad_dummy::ParseAdRecord(bodies[0], &record, &problem)) << problem;
  EXPECT_TRUE(record.topRule.present) << bodies[0];
  EXPECT_TRUE(record.leftRule.present) << bodies[0];
}

// Picture names go into the plan as they are and come back the same, 8-bit characters included;
// a name holding one of the plan's own marks (legal in a file name) is refused by name, and the
// previous plan and the image folder stay as they were.
TEST_F(AdFlowTest, PictureNamesComeBackAsWrittenOrAreRefused) {
  struct Case {
    std::string name;
    bool saved;
  };
  const Case cases[] = {
      {"Caf\xE9 Cr\xE8me.png", true},
      {"50% off (2).png", true},
      {"Men\xF9.png", false},
      {"Page \xB6 3.png", false},
  };
  std::filesystem::create_directories(platform::MapPath("c:\\material"));
  for (const Case& c : cases) {
    NewDocument();
    messages_.clear();
    std::filesystem::copy_file(std::filesystem::path(FOLIO_AD_PICTURES) / "Cafe-Display.png",
                               platform::MapPath("c:\\material\\" + c.name),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(CreateAdPlaceholder(40, 60, true, "Client", false, false, false), 1);
    BoxHandle ad = AdBoxesOnPage().at(0);
    ASSERT_EQ(host_.ImportPicture(ad, ("c:\\material\\" + c.name).c_str()), 1) << c.name;
    WriteFile("c:\\addummy\\names.txt", "the previous plan");

    EXPECT_EQ(SaveAdDummy("c:\\addummy\\names.txt", "2"), c.saved ? 1 : 0) << c.name;
    EXPECT_EQ(std::filesystem::exists(platform::MapPath("c:\\ads\\" + c.name)), c.saved) << c.name;
    if (!c.saved) {
      ASSERT_EQ(messages_.size(), 1u) << c.name;
      EXPECT_NE(messages_[0].find("\"" + c.name + "\""), std::string::npos) << messages_[0];
      EXPECT_EQ(FileText("c:\\addummy\\names.txt"), "the previous plan");
      continue;
    }
    EXPECT_TRUE(messages_.empty()) << c.name;
    ad_dummy::PageSection section = ad_dummy::ReadPageSection(FileText("c:\\addummy\\names.txt"), 2);
    ASSERT_EQ(section.bodies.size(), 1u) << c.name;
    ad_dummy::AdRecord record;
    std::string problem;
    ASSERT_TRUE(ad_dummy::ParseAdRecord(section.bodies[0], &record, &problem)) << problem;
    EXPECT_EQ(record.adName, c.name);
  }
}

// A damaged record the flow refuses stands on no page; saving the page's plan again keeps it as it
// was, so that it is not lost before the advertisement department mends it.
TEST_F(AdFlowTest, SavingAgainKeepsADamagedRecordAsItWas) {
  const std::string damaged = "Cinema.png|0|3O0|251|300|300|1|1|0|0|0|0|0|0|0|0|0|0|0|0| ";
  WriteFile(kPlan, Marks("#5#\n@Cafe-Display.png|0|120|120|100|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0| @\n@") +
                       damaged + Marks("@\n"));
  for (int round = 0; round < 2; ++round) {
    NewDocument();
    messages_.clear();
    ASSERT_EQ(FlowAds(kPlan, 5), 1);
    EXPECT_EQ(Ads().size(), 1u);
    EXPECT_EQ(messages_.size(), 1u) << "the damaged record is refused again, round " << round;
    ASSERT_EQ(SaveAdDummy(kPlan, "5"), 1);
    std::vector<std::string> bodies = ad_dummy::ReadPageSection(FileText(kPlan), 5).bodies;
    ASSERT_EQ(bodies.size(), 2u) << FileText(kPlan);
    EXPECT_EQ(bodies[0].rfind("Cafe-Display.png|0|120|120|100|36|", 0), 0u);
    EXPECT_EQ(bodies[1], damaged);
  }
}

}  // namespace
}  // namespace folio::testing
