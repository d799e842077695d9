// The Copy Page and Import Page dialogs: each starts its companion program, which chooses the page
// and copies or imports it. The program learns who asked from the parameter file "kel1.txt" (the
// employee code) in its folder, written before it starts.
#include <string>

#include "plugin/base/binding.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/operations.h"
#include "plugin/settings/settings.h"

namespace folio {

namespace {

// What tells the two programs apart: the settings that name their folder and command line (the same
// keys, each with its own default).
struct CompanionProgram {
  const settings::SettingKey& folder;
  const settings::SettingKey& commandLine;
};

const CompanionProgram kCopyPageProgram = {settings::kExeQueryPathImport1, settings::kExeQueryPathImport};
const CompanionProgram kImportPageProgram = {settings::kExeQueryPathImport1V2,
                                             settings::kExeQueryPathImportV2};

// The program starts once, when its dialog opens (not at each event of the dialog); the dialog's
// Close button closes it.
int32_t OnCompanionDialogEvent(FolioEventRecord* record, const CompanionProgram& program) {
  if (record == nullptr || State().binding.host == nullptr) return 0;
  if (record->kind == kDialogOpened) StartCompanionProgram(program.folder, program.commandLine);
  if (record->kind == kDialogItemHit && record->item == dialogs::companion::kCloseButton)
    Host().CloseDialog(record->dialog, dialogs::kCancelItem);
  return 0;
}

}  // namespace

int32_t StartCompanionProgram(const settings::SettingKey& folderKey,
                              const settings::SettingKey& commandLineKey) {
  // The folder is kept quoted, with a trailing blank ("\"c:\Folioset\" "): the file goes inside it.
  std::string folder = FolderPath(settings::Read(folderKey));
  WriteTextFile(PathUnder(folder, {"kel1.txt"}), State().identity.employeeCode, "w");
  StartProgram(settings::Read(commandLineKey));
  return 0;
}

int32_t OnCopyPageDialogEvent(FolioEventRecord* record) {
  return OnCompanionDialogEvent(record, kCopyPageProgram);
}

int32_t OnImportPageDialogEvent(FolioEventRecord* record) {
  return OnCompanionDialogEvent(record, kImportPageProgram);
}

}  // namespace folio
