/*
 * Builds the line account file for the front document. GroupsOfBoxes first maps each group member
 * to its group; WriteLineAccount then walks the document's boxes, skips groups, boxes on no page
 * and anything but text and picture boxes, and writes for each its group id, page-relative bounds
 * and its group's bounds. A picture box then gets its file path; a text box gets its style, a
 * section keyword from LineAccountSection and its text up to its last shown line.
 * ExportLineAccount joins the settings root with the page's date folder before writing.
 */
#include "plugin/tools/line_account.h"

#include <cstdio>
#include <map>
#include <vector>

#include "plugin/base/binding.h"
#include "plugin/base/box_tags.h"
#include "plugin/base/message_box.h"
#include "plugin/base/page_area.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "sdk/fixed.h"
#include "win32/windows.h"

namespace folio {

namespace {

// Headings longer than this are body text to the line account.
constexpr size_t kLongestHeading = 300;

// heading marks the elements whose text falls back to the body section when longer than
// kLongestHeading characters.
struct ElementSection {
  const char* element;
  const char* section;
  bool heading;  // "\nBody{" when the text is longer than a heading
};
// Searched in order with SameName; the first match wins, and the style sheet table is then not
// consulted.
constexpr ElementSection kElementSections[] = {
    {"Headline1", "\nHeadline{", true},
    {"Headline2", "\nSubHead{", true},
    {"Headline3", "\nShoulder{", true},
    {"Slug1", "\nCrosser{", true},
    {"BODYTEXT", "\nBody{", false},
    {"ValueBox1", "ValueBox{", false},
    {"ValueBox1Head", "\nValueBox1Head{", false},
    {"ExpertBox1", "\nExpertBox{", false},
    {"QuatasBox1", "\nQuatasBox{", false},
    {"BlurbBox1", "\nBlurbBox{", false},
    {"PredicBox1", "\nPredicBox{", false},
    {"PredicBox1Head", "\nPredicBox1Head{", false},
    {"DifferBox1", "\nDifferBox{", false},
    {"DifferBox1Head", "\nDifferBox1Head{", false},
    {"AnalysisBox1", "\nAnalysisBox{", false},
    {"AnalysisBox1Head", "\nAnalysisBox1Head{", false},
};

// Style sheet names are compared as written (the house writes each in the cases listed).
struct StyleSection {
  const char* styleSheet;
  const char* section;
};
// Consulted only when the element table had no match; a sheet not listed here gives the body
// section.
constexpr StyleSection kStyleSections[] = {
    {"Subhead", "\nSubHead{"},  {"subhead", "\nSubHead{"},  {"Sub Head", "\nSubHead{"},
    {"sub head", "\nSubHead{"}, {"Heading", "\nHeadline{"}, {"Headline", "\nHeadline{"},
    {"HEADING", "\nHeadline{"}, {"Body", "\nBody{"},        {"body", "\nBody{"},
    {"Box Text", "\nBody{"},    {"Box text", "\nBody{"},    {"Strap", "\nShoulder{"},
    {"strap", "\nShoulder{"},   {"Intro", "\nCrosser{"},    {"intro", "\nCrosser{"},
    {"Blurb", "\nCrosser{"},    {"Normal", "\nBody{"},      {"normal", "\nBody{"},
};

// Formats one double into a 64-byte buffer; snprintf cuts longer output short instead of writing
// past it.
std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Fixed values are written as inches with %f, six decimals: 72 points become 1.000000.
std::string Inches(int32_t fixed) { return Number("%f", Fixed::toInches(fixed)); }

std::string Record(const char* keyword, const std::string& value) {
  return std::string(keyword) + value + "}";
}

// Only text up to the end of the last laid-out line is taken, so text that overflows the box is
// left out; no lines or a failed line query gives an empty string.
std::string TextToLastLine(BoxHandle box) {
  int32_t lines = Host().GetLineCount(box);
  int32_t start = 0, end = 0;
  if (lines <= 0 || !Host().GetLine(box, lines - 1, &start, &end) || end <= 0) return std::string();
  std::vector<char> text(static_cast<size_t>(end) + 1, '\0');
  Host().GetText(box, 0, end, text.data(), static_cast<int32_t>(text.size()));
  return std::string(text.data(), static_cast<size_t>(end));
}

// The group each box is a member of, by walking the groups.
std::map<BoxHandle, BoxHandle> GroupsOfBoxes() {
  std::map<BoxHandle, BoxHandle> groups;
  // Two host calls per group: the first, with no buffer, answers the count and the second fills
  // the vector. A box found in two groups keeps the group walked last.
  for (BoxHandle box = Host().FirstBox(0, 0); box != 0; box = Host().NextBox(box, 0)) {
    if (!Host().IsBoxGrouped(box)) continue;
    int32_t count = Host().GetGroupMembers(box, nullptr, 0);
    std::vector<BoxHandle> members(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0) Host().GetGroupMembers(box, members.data(), count);
    for (BoxHandle member : members) groups[member] = box;
  }
  return groups;
}

}  // namespace

std::string LineAccountSection(const std::string& element, const std::string& styleSheet, size_t textLength) {
  for (const ElementSection& e : kElementSections) {
    if (!SameName(element, e.element)) continue;
    // E.g. a Headline1 tag with 350 characters gives "\nBody{"; with 120 characters it gives
    // "\nHeadline{".
    return e.heading && textLength > kLongestHeading ? "\nBody{" : e.section;
  }
  for (const StyleSection& s : kStyleSections) {
    if (styleSheet == s.styleSheet) return s.section;
  }
  return "\nBody{";
}

bool WriteLineAccount(const std::string& folder) {
  std::string name, path;
  GetDocumentPath(&name, &path);
  // The last four characters are dropped as the document's extension; a name of four characters or
  // fewer gives just ".txt". An empty result from PathUnder stops before anything is written.
  const std::string file =
      PathUnder(folder, {(name.size() > 4 ? name.substr(0, name.size() - 4) : "") + ".txt"});
  if (file.empty()) {
    ShowMessage(UnsafePathMessage("The page's line account", name), "Message");
    return false;
  }
  CreateFolders(folder);
  const std::map<BoxHandle, BoxHandle> groups = GroupsOfBoxes();
  std::string out;
  for (BoxHandle box = Host().FirstBox(0, 0); box != 0; box = Host().NextBox(box, 0)) {
    if (Host().IsBoxGrouped(box)) continue;
    const int16_t page = PageOfBox(box);
    if (page == 0) continue;
    FolioBoxRecord* record = Host().GetBoxRecord(0, box, 0);
    if (record == nullptr) continue;
    // The record is copied and released at once, so nothing below holds the host's record.
    const FolioBoxRecord r = *record;
    Host().ReleaseBoxRecord(record, 0);
    const bool text = r.content == kContentText && r.shape != kShapeLine;
    const bool picture = r.content == kContentPicture;
    if (!text && !picture) continue;
    int32_t originX = 0, originY = 0;
    // Positions are made relative to the origin of the page the box lies on.
    Host().GetPageOrigin(page, &originX, &originY);
    auto group = groups.find(box);
    const BoxHandle groupBox = group == groups.end() ? 0 : group->second;
    // A group is written by its stored id, not by its handle.
    out += Record("\nGbox{", groupBox == 0 ? "0" : std::to_string(Host().StoredIdOfBox(groupBox)));
    out += Record("\nLeft{", Inches(r.left - originX));
    out += Record("\nTop{", Inches(r.top - originY));
    out += Record("\nBottom{", Inches(r.bottom - originY));
    out += Record("\nRight{", Inches(r.right - originX));
    if (groupBox != 0) {
      if (FolioBoxRecord* g = Host().GetBoxRecord(0, groupBox, 0)) {
        out += Record("\nTopG{", Inches(g->top - originY));
        out += Record("\nBottomG{", Inches(g->bottom - originY));
        out += Record("\nLeftG{", Inches(g->left - originX));
        out += Record("\nRightG{", Inches(g->right - originX));
        Host().ReleaseBoxRecord(g, 0);
      }
    }
    if (picture) {
      char picturePath[MAX_PATH] = {};
      Host().GetPicturePath(box, picturePath, sizeof picturePath);
      out += Record("\nImagePath{", picturePath);
      // A picture box ends at its path; the style and text records are for text boxes only.
      continue;
    }
    char style[256] = {};
    if (!Host().GetStyleSheetName(box, 0, style, sizeof style) || style[0] == '\0')
      std::snprintf(style, sizeof style, "Normal");
    out += Record("\nStyle{", style);
    BoxTag tag;
    ReadAnyBoxTag(box, &tag);
    // A heading too long for a heading is body text however little of it the box shows.
    const int32_t length = Host().GetTextLength(box);
    const std::string matter = TextToLastLine(box);
    // Each text record ends with two spaces and EOF inside its braces.
    out += LineAccountSection(tag.element, style, length > 0 ? static_cast<size_t>(length) : 0) + matter +
           "  EOF" + "}";
  }
  // All records are built in memory first and written in one call.
  return WriteTextFile(file, out, "w");
}

bool ExportLineAccount() {
  // Quotes around the root setting are removed before the date folder is joined to it.
  std::string root = UnquotePath(settings::Read(settings::kTimerSettingsLineaccountpath));
  // The date folder comes from the page's own record: it must stay a folder inside the root.
  const std::string folder = PathUnder(root, {State().page.dateFolder});
  if (folder.empty()) {
    ShowMessage(UnsafePathMessage("The page's line account", State().page.dateFolder), "Message");
    return false;
  }
  return WriteLineAccount(folder);
}

}  // namespace folio
