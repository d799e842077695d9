// Box news on a story group and cabinet pictures with and without a head.

#include "host/render/box_layout.h"
#include "plugin/tools/handlers.h"
#include "plugin/tools/operations.h"
#include "tests/plugin/tools/tools_fixture.h"

namespace folio::testing {
namespace {

class BoxNewsTest : public ToolsTest {
 protected:
  // The cabinet's caption style sheet ("Caption", the setting's default): a font size and a leading
  // (0: the font's own depth).
  void DefineCaptionStyle(double size, double leading) {
    host::text::CharAttrs chars;
    chars.size = size;
    host::text::ParagraphAttrs paragraph;
    paragraph.leading = leading;
    document_->styles().define("Caption", chars, paragraph);
  }
};

TEST_F(BoxNewsTest, AStoryGroupIsFramedAndItsHeadsPulledIn) {
  WriteSettings("[BOX NEWS SETTINGS]\nTextInset=5\nFrame Width=0.5\nRule Width=2\n");
  BoxHandle shoulder = Text(80, 72, 100, 150, "ShoulderHead");
  BoxHandle headline = Text(100, 72, 140, 300, "Headline1");
  BoxHandle subhead = Text(140, 72, 160, 300, "Headline2");
  BoxHandle body = Text(160, 72, 400, 300, "BODYTEXT");
  BoxHandle group = Group({shoulder, headline, subhead, body});
  ASSERT_EQ(CreateBoxNews(group), 1);
  for (BoxHandle h : {headline, subhead}) {
    EXPECT_EQ(RecordOf(h).left, Pt(77));
    EXPECT_EQ(RecordOf(h).right, Pt(295));
  }
  EXPECT_EQ(RecordOf(shoulder).left, Pt(77));
  EXPECT_EQ(RecordOf(shoulder).right, Pt(155));
  EXPECT_EQ(RecordOf(headline).runaroundBottom, Pt(6));
  const FolioBoxRecord& b = RecordOf(body);
  EXPECT_EQ(b.top, Pt(155));
  EXPECT_EQ(b.frameWidth, Pt(0.5));
  EXPECT_EQ(b.insetTop, Pt(5));
  EXPECT_EQ(b.insetRight, Pt(5));
  BoxHandle rule = OneTagged("TopLine");
  EXPECT_EQ(RecordOf(rule).frameWidth, Pt(2));
  EXPECT_EQ(RecordOf(rule).top, Pt(80)) << "distance 0: on the panel's top";
  EXPECT_EQ(GroupCount(), 1u);
}

TEST_F(BoxNewsTest, CabinetWithoutHeadFramesThePictureAndAddsTheCaptionFrame) {
  DefineCaptionStyle(8, 9.5);  // two lines need less than the house's 25 points
  BoxHandle picture = Make(kContentPicture, 100, 100, 200, 250);
  ASSERT_EQ(CreateCabinet(0), 1);
  const int32_t d = Fixed::fromInches(0.2);
  BoxHandle caption = OneTagged("Cabinet Picture Caption");
  EXPECT_EQ(OneTagged("Cabinet Picture"), picture);
  const FolioBoxRecord& c = RecordOf(caption);
  EXPECT_EQ(c.top, Pt(100));
  EXPECT_EQ(c.bottom, Pt(225) + d);
  EXPECT_NEAR(Fixed::toPoints(c.bottom), 239.4, 1e-4);
  EXPECT_EQ(c.left, Pt(100) - d);
  EXPECT_EQ(c.right, Pt(250) + d);
  EXPECT_EQ(c.frameWidth, 0);
  EXPECT_EQ(c.insetLeft, d);
  EXPECT_EQ(c.runaroundBottom, Pt(4));
  EXPECT_EQ(RecordOf(picture).frameWidth, Pt(0.5));
  EXPECT_EQ(RecordOf(picture).runaroundBottom, Pt(4));
  // One group: picture, caption frame, and the outer frame at "CABINET PHOTO" distance.
  EXPECT_EQ(GroupCount(), 1u);
  const host::Box* group = document_->find(document_->find(picture)->group);
  ASSERT_EQ(group->members.size(), 3u);
  const FolioBoxRecord& outer = RecordOf(group->members[2]);
  EXPECT_EQ(outer.top, c.top - d);
  EXPECT_EQ(outer.bottom, c.bottom + d);
  EXPECT_EQ(outer.frameWidth, Pt(0.5));
  EXPECT_TRUE(Tagged("TopLine").empty());
}

TEST_F(BoxNewsTest, CabinetWithHeadNarrowsThePictureAndPutsAHeadAndARuleOnTop) {
  WriteSettings("[CABINET BOX]\nCabinet Head Height=0.5\nRule Width=3\nCabinet Distance=abc\n");
  BoxHandle picture = Make(kContentPicture, 200, 100, 300, 250);
  ASSERT_EQ(CreateCabinet(1), 1);
  const int32_t d = Fixed::fromInches(0.2);  // "abc" reads as the default
  EXPECT_EQ(RecordOf(picture).right, Pt(250) - 2 * d);
  EXPECT_EQ(RecordOf(picture).frameWidth, 0);
  BoxHandle head = OneTagged("Cabinet Picture Head");
  EXPECT_EQ(RecordOf(head).top, Pt(164));
  EXPECT_EQ(RecordOf(head).bottom, Pt(200));
  EXPECT_EQ(RecordOf(head).right, RecordOf(picture).right);
  BoxHandle caption = OneTagged("Cabinet Picture Caption");
  EXPECT_EQ(RecordOf(caption).top, Pt(164) - d);
  EXPECT_EQ(RecordOf(caption).frameWidth, Pt(0.5));
  EXPECT_EQ(RecordOf(OneTagged("TopLine")).frameWidth, Pt(3));
  EXPECT_EQ(GroupCount(), 1u);
}

// What the page shows: the caption's text stands under the picture, never over it, and a caption
// of two lines in the caption style sheet has its room there without overflowing, in both forms of
// the cabinet; a style whose two lines need more than the house's 25 points makes the frame deeper,
// by no more than they need.
TEST_F(BoxNewsTest, CabinetTextIsLaidOutBesideThePictureNotOverIt) {
  struct Case {
    double size, leading;  // of the caption style sheet
    const char* caption;   // two lines in the frame's width, with a head (narrower) or without
    bool houseRoom;        // the 25 points hold it
  } cases[] = {
      {8, 9.5, "The harbour at dawn, seen from the old quay wall.", true},
      {12, 0, "The harbour at dawn from the quay.", false},
      {10, 16, "The harbour at dawn, from the old quay.", false},
  };
  const int32_t d = Fixed::fromInches(0.2);  // "CABINET BOX" and "CABINET PHOTO" distances
  for (const Case& c : cases) {
    for (int32_t withHead : {0, 1}) {
      SCOPED_TRACE(::testing::Message()
                   << c.size << "/" << c.leading << (withHead ? " with head" : " without head"));
      document_ = &NewDocument(2);
      DefineCaptionStyle(c.size, c.leading);
      BoxHandle picture = Make(kContentPicture, 300, 100, 400, 250);
      host_.SelectBox(picture);
      ASSERT_EQ(CreateCabinet(withHead), 1);
      BoxHandle caption = OneTagged("Cabinet Picture Caption");
      ASSERT_NE(caption, 0);
      host_.SetTextSelection(caption, 0, 0);
      host_.InsertText(caption, c.caption);
      double size = 0;
      ASSERT_TRUE(host_.GetTextAttribute(caption, 0, kAttrSize, &size));
      ASSERT_EQ(size, c.size) << "the caption is set in the caption style sheet";
      auto captionLines = host::LayoutOfBox(host_.caches(), *document_, *document_->find(caption));
      ASSERT_EQ(captionLines->lines.size(), 2u);
      EXPECT_FALSE(captionLines->overflow);
      for (const auto& line : captionLines->lines)
        EXPECT_GE(line.top, 400.0) << "a caption line over the picture";
      const FolioBoxRecord& frame = RecordOf(caption);
      if (c.houseRoom) {
        EXPECT_EQ(frame.bottom, Pt(425) + d);
      } else {
        const auto& last = captionLines->lines.back();
        EXPECT_GT(frame.bottom, Pt(425) + d);
        EXPECT_LT(Fixed::toPoints(frame.bottom - frame.insetBottom) - (last.top + last.height), 1.0)
            << "room beyond the caption's two lines";
      }
      // The outer frame goes round the deeper caption frame.
      const host::Box* group = document_->find(document_->find(picture)->group);
      ASSERT_NE(group, nullptr);
      EXPECT_EQ(group->record.bottom, frame.bottom + d);
      if (withHead) {
        BoxHandle head = OneTagged("Cabinet Picture Head");
        ASSERT_NE(head, 0);
        SetText(head, "HARBOUR");
        auto headLines = host::LayoutOfBox(host_.caches(), *document_, *document_->find(head));
        EXPECT_FALSE(headLines->overflow);
        ASSERT_EQ(headLines->lines.size(), 1u);
        EXPECT_LT(headLines->lines[0].baseline, 300.0);
      }
    }
  }
}

TEST_F(BoxNewsTest, CabinetRefusesATextBoxAndAnotherPage) {
  BoxHandle text = Text(100, 100, 200, 250);
  EXPECT_EQ(CreateCabinet(0), 0);
  EXPECT_EQ(messages_.back(), "Message|Selected Box is not Picture Box");
  BoxHandle picture = Make(kContentPicture, 100, 100, 200, 250);
  document_->find(picture)->page = 2;
  EXPECT_EQ(CreateCabinet(0), 0);
  EXPECT_EQ(messages_.back().substr(0, 14), "FitBoxtoimage|");
  EXPECT_TRUE(Tagged("Cabinet Picture Caption").empty());
  EXPECT_EQ(RecordOf(text).frameWidth, 0);
}

TEST_F(BoxNewsTest, DialogOkFramesTheSelectedBoxAndCancelDoesNot) {
  BoxHandle box = Text(100, 72, 200, 300);
  FolioEventRecord record{};
  record.kind = kDialogItemHit;
  record.item = 2;  // Cancel
  OnBoxNewsDialogEvent(&record);
  EXPECT_TRUE(Tagged("TopLine").empty());
  record.item = 1;  // OK
  host_.SelectBox(box);
  OnBoxNewsDialogEvent(&record);
  EXPECT_EQ(RecordOf(OneTagged("TopLine")).frameWidth, Pt(2));
  EXPECT_EQ(RecordOf(box).frameWidth, Pt(0.5));
}

}  // namespace
}  // namespace folio::testing
