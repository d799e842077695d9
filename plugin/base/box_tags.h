// The plug-in's record on a box (BoxTag): which story a box belongs to and which part of it the box
// holds, and the lookups that find boxes by that record.
//
// The record is host plug-in data under FOLIO_DATA_KEY. Story elements keep it on the box's content
// (kScopeContent); rules, end bars and cabinet boxes on the box itself (kScopeBox). Every host block
// obtained here is released before the function returns (EndPluginDataAccess, then DisposeHandle),
// except the handle ReadBoxTag hands to its caller.
#ifndef FOLIOSET_PLUGIN_BASE_BOX_TAGS_H_
#define FOLIOSET_PLUGIN_BASE_BOX_TAGS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdk/host_services.h"

namespace folio {

// Fields of the plug-in's fixed-layout records (BoxTag, PageTag). Reading, a text cut by the end of
// the block reads up to that end and a word not wholly inside reads 0; writing, a field not wholly
// inside the block is not written.
namespace record {
// A zero-terminated text of at most fieldSize bytes (without a zero: all of them).
std::string Text(const char* bytes, size_t size, size_t offset, size_t fieldSize);
int32_t Word(const char* bytes, size_t size, size_t offset);
// Writes a text cut to fieldSize - 1 characters and its terminating zero.
void PutText(char* bytes, size_t size, size_t offset, size_t fieldSize, const std::string& text);
void PutWord(char* bytes, size_t size, size_t offset, int32_t value);
// Reads the host's copy of the record kept on owner at scope (owner 0: the selected box, or the
// front document at kScopeDocument), hands its bytes to decode and releases the copy. False when
// none is stored there.
bool ReadFromHost(BoxHandle owner, int32_t scope, const std::function<void(const char*, size_t)>& decode);
// Makes a zero-filled block of size bytes, lets encode fill it, stores it on owner at scope and
// releases it. False when the host has no memory for it or does not store it.
bool WriteToHost(BoxHandle owner, int32_t scope, int32_t size,
                 const std::function<void(char*, size_t)>& encode);
}  // namespace record

// Byte layout of the record (texts zero-terminated).
namespace box_tag {
inline constexpr int32_t kSize = 5226;
inline constexpr size_t kVersionOffset = 4;  // 32-bit story version code
inline constexpr size_t kElementOffset = 8;
inline constexpr size_t kElementSize = 32;
inline constexpr size_t kStoryCodeOffset = 40;
inline constexpr size_t kStoryCodeSize = 32;
inline constexpr size_t kStoryLabelOffset = 72;
inline constexpr size_t kStoryLabelSize = 150;
inline constexpr size_t kShoulderDownOffset = 222;  // 32-bit flag
inline constexpr size_t kNoteOffset = 226;
inline constexpr size_t kNoteSize = 5000;
}  // namespace box_tag

// Element names. Compared without regard to case everywhere.
namespace element {
inline constexpr const char* kBodyText = "BODYTEXT";
inline constexpr const char* kHeadlinePrefix = "Headline";  // + 1, 2, 3 in flow order
inline constexpr const char* kHeadline1 = "Headline1";
inline constexpr const char* kHeadline2 = "Headline2";
inline constexpr const char* kHeadline3 = "Headline3";
inline constexpr const char* kSlug1 = "Slug1";
inline constexpr const char* kSlug2 = "Slug2";
inline constexpr const char* kShoulderHead = "ShoulderHead";
inline constexpr const char* kCaption = "CAPTION";
inline constexpr const char* kStoryPicture = "Story Picture";  // a picture the story flow placed
inline constexpr const char* kCabinetPicture = "Cabinet Picture";
inline constexpr const char* kCabinetPictureCaption = "Cabinet Picture Caption";
inline constexpr const char* kCabinetPictureHead = "Cabinet Picture Head";
inline constexpr const char* kTopLine = "TopLine";
inline constexpr const char* kBottomLine = "BottomLine";
inline constexpr const char* kLeftLine = "LeftLine";
inline constexpr const char* kRightLine = "RightLine";
inline constexpr const char* kCrosserLeftRule = "CrosserLeftRule";
inline constexpr const char* kCrosserRightRule = "CrosserRightRule";
inline constexpr const char* kSubHeadLeftRule = "SubHeadLeftRule";
inline constexpr const char* kSubHeadRightRule = "SubHeadRightRule";
inline constexpr const char* kPageNumberBox = "PAGENUMBOX";
inline constexpr const char* kAnalysisBox1 = "AnalysisBox1";
inline constexpr const char* kBlurbBox1 = "BlurbBox1";
inline constexpr const char* kDifferBox1 = "DifferBox1";
inline constexpr const char* kExpertBox1 = "ExpertBox1";
inline constexpr const char* kPredicBox1 = "PredicBox1";
inline constexpr const char* kQuatasBox1 = "QuatasBox1";
inline constexpr const char* kValueBox1 = "ValueBox1";
inline constexpr const char* kHeadSuffix = "Head";  // element + "Head": a crosser's head box
}  // namespace element

// A record read into plain values (texts cut at their field sizes).
struct BoxTag {
  int32_t version = 0;
  std::string element;
  std::string storyCode;
  std::string storyLabel;
  int32_t shoulderDown = 0;
  std::string note;
};

// Decodes / encodes the record's bytes. Decoding a block shorter than the record reads the fields
// that lie wholly inside it and leaves the rest empty; encoding clears every field it does not fill.
BoxTag DecodeBoxTag(const char* bytes, size_t size);
void EncodeBoxTag(const BoxTag& tag, char* bytes, size_t size);

// Case-insensitive comparison of element names and story codes.
bool SameName(const std::string& a, const std::string& b);

// The host's copy of a box's record at a scope, or null. Box 0 means the selected box. The caller
// releases the handle (EndPluginDataAccess, then DisposeHandle).
FolioHandle ReadBoxTag(BoxHandle box, int32_t scope);
// The record at a scope decoded, released at once. False when the box carries none there.
bool ReadBoxTagValues(BoxHandle box, int32_t scope, BoxTag* tag);
// Scope 1 first, then scope 0 (readers that accept any tagged box).
bool ReadAnyBoxTag(BoxHandle box, BoxTag* tag);

// Writes a fresh record (element, story code and version; every other field cleared). False when the
// host has no memory for the block or does not store it: the box then stays as it was.
bool WriteBoxTag(BoxHandle box, int32_t scope, const std::string& element, const std::string& storyCode,
                 int32_t version);
// Writes a full record (the story flow's body box, Continue Story's note, Shoulder Down's flag).
bool WriteBoxTagValues(BoxHandle box, int32_t scope, const BoxTag& tag);

// The first "BODYTEXT" box (scope 1) of the story in the front document, in host order; 0 when none.
BoxHandle StoryBodyBox(const std::string& storyCode);
// Selects the first "BODYTEXT" box (scope 1) of the story, in host order, and sets tool mode 0.
// Returns 1, or 0 with the selection left as it was.
int32_t FindStoryBody(const std::string& storyCode);
// 1 when a "BODYTEXT" box of the story and version stands on another page than `box`.
int32_t StoryOnOtherPage(const std::string& storyCode, int32_t version, BoxHandle box);
// Sets tool mode 0; true when the selected box is a single, unchained story body box.
bool IsMatterBoxSelected();
// Appends the leaf boxes of `box` to `boxes`, dissolving every group on the way down. At most
// `capacity` leaves are kept; the rest are still ungrouped but left out.
void CollectBoxes(BoxHandle box, std::vector<BoxHandle>* boxes, size_t capacity);
inline constexpr size_t kRegroupCapacity = 256;
// Flattens the group of `box` into one group of all its leaf boxes (one leaf: selected). Box 0: nothing.
void RegroupFlat(BoxHandle box);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_BASE_BOX_TAGS_H_
