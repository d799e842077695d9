#include "web/server/desk/copy_fit.h"

#include <memory>
#include <mutex>

#include "host/services/layout_host.h"
#include "host/text/tagged_import.h"
#include "host/ui/transcript.h"
#include "newsroom/lib/settings_file.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/element_text.h"
#include "plugin/stories/story_file.h"
#include "plugin/stories/tagged_text.h"
#include "sdk/fixed.h"

namespace folio::desk {

namespace {

// The host the copy fit sets text in, with the template last opened in front.
struct FitHost {
  host::Transcript transcript;
  host::LayoutHost host{transcript};
  std::string templatePath;
};

std::mutex& FitMutex() {
  static std::mutex mutex;
  return mutex;
}

FitHost& TheHost() {
  static FitHost* fitHost = new FitHost;  // lives as long as the program
  return *fitHost;
}

// The plug-in's steps reach the host and the settings through its state: this host and the
// workstation's settings file for the length of one fit.
class PluginSteps {
 public:
  explicit PluginSteps(HostServices* host) : host_(State().binding.host), settings_(State().settingsFile.path) {
    State().binding.host = host;
    State().settingsFile.path = newsroom::SettingsFilePath();
  }
  ~PluginSteps() {
    State().binding.host = host_;
    State().settingsFile.path = settings_;
  }

 private:
  HostServices* host_;
  std::string settings_;
};

}  // namespace

bool FitCopy(const std::string& storyFile, const std::string& templatePath, CopyFit* fit, std::string* error) {
  std::lock_guard lock(FitMutex());
  FitHost& fitHost = TheHost();
  host::LayoutHost& host = fitHost.host;
  PluginSteps steps(&host);
  if (fitHost.templatePath != templatePath) {
    if (!fitHost.templatePath.empty()) host.workspace().closeFront();
    fitHost.templatePath.clear();
    if (host.OpenDocument(templatePath.c_str()) == 0) {
      *error = "The page template " + templatePath + " cannot be opened.";
      return false;
    }
    fitHost.templatePath = templatePath;
  }
  StoryFormat format;
  story_text::ReadFormat(storyFile, &format);
  ElementStyle style;
  story_text::ReadStyle(storyFile, "%Bodytext", &style);
  if (format.columns < 1 || format.columnWidth <= 0) return *error = "The story has no format to set it in.", false;
  // One column as wide as the story's: a column's lines are the same in a box of several.
  const BoxHandle box = host.CreateTextBox(Fixed::fromInches(format.columnWidth), Fixed::fromInches(format.gutter), 1,
                                           Fixed::fromPoints(72), Fixed::fromPoints(36), Fixed::fromPoints(700));
  if (box == 0) return *error = "The copy fit could not make its text box.", false;
  // As the flow makes the body: no insets, the house's first baseline.
  if (FolioBoxRecord* r = host.GetBoxRecord(0, box, 0)) {
    r->firstBaseline = Fixed::fromInches(settings::ReadNumber(settings::kStorySettingsFirstBaseline));
    r->insetTop = r->insetLeft = r->insetBottom = r->insetRight = 0;
    host.ApplyBoxRecord(r, box, 0, 0);
    host.ReleaseBoxRecord(r, 0);
  }
  // The matter as the flow converts it, imported as the host imports the flow's working file.
  host::Document* document = host.workspace().front();
  host::Box* body = document != nullptr ? document->find(box) : nullptr;
  const bool ok = body != nullptr;
  if (ok) {
    host::text::ImportTaggedText(body->story, document->styles(), document->colours(),
                                 ConvertMatterText(storyFile, "%Bodytext", FlowFonts(style)));
    ApplyStyleSheetToBox(box, settings::Read(settings::kStorySettingsStoryStyleSheetV2));
    StyleBylineAndDateline(box);
    // The lines set, not those shown: the host counts what a box too short leaves over.
    fit->lines = host.LinesSet(box);
    fit->columns = format.columns;
    fit->linesPerColumn = (fit->lines + format.columns - 1) / format.columns;
  } else {
    *error = "The story's body could not be set.";
  }
  host.DeleteBox(box, 0);
  return ok;
}

}  // namespace folio::desk
