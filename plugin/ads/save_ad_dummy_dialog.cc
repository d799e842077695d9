// The Save Ad Dummy dialog (resource 31300): which edition and page the plan on the front document
// is for. Saves the plan, records the save and saves the document.
#include <string>
#include <vector>

#include "plugin/ads/handlers.h"
#include "plugin/ads/operations.h"
#include "plugin/base/binding.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/db/login.h"
#include "plugin/db/lookups.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "plugin/pages/page_paths.h"
#include "plugin/settings/settings.h"

namespace folio {

namespace {

using dialogs::kCancelItem;
using dialogs::kOkItem;
using dialogs::save_ad_dummy::kEditionList;
using dialogs::save_ad_dummy::kPageList;

std::string RowText(int32_t dialog, int32_t item, int32_t row) {
  std::string buffer(257, '\0');
  Host().ListGetRow(dialog, item, row, buffer.data(), 257);
  return buffer.c_str();
}

std::vector<EditionRow> Editions() {
  std::vector<EditionRow> editions;
  ReadEmployeeEditionsByCode(&editions);
  return editions;
}

void OnStart(int32_t dialog) {
  Host().ListClear(dialog, kEditionList);
  Host().ListClear(dialog, kPageList);
  for (const EditionRow& edition : Editions())
    Host().ListAddRow(dialog, kEditionList, edition.description.c_str());
}

// The pages of the chosen edition the user may compose, by the number the page carries: the plan
// is kept under that number.
void OnEditionChosen(int32_t dialog, int32_t row) {
  Host().ListClear(dialog, kPageList);
  std::vector<EditionRow> editions = Editions();
  if (row < 0 || static_cast<size_t>(row) >= editions.size()) return;
  uint32_t code = editions[static_cast<size_t>(row)].code;
  uint32_t pageCode = 0;
  std::vector<uint32_t> pages;
  if (!ReadDefaultPageCode(code, &pageCode) || !ReadEmployeePages(code, pageCode, &pages)) return;
  for (uint32_t page : pages) {
    uint32_t logical = db::LogicalPageNumber(code, std::to_string(page));
    Host().ListAddRow(dialog, kPageList, std::to_string(logical).c_str());
  }
}

void SaveDocument() {
  std::string name, path;
  GetDocumentPath(&name, &path);
  if (path.empty()) return;  // a plan never saved as a document has no file to save to
  // The host's save command (105).
  if (!Host().SaveFrontDocument()) ShowMessage("Error in saving The Page. TryAgain", "save add summy");
}

void OnOk(int32_t dialog) {
  int32_t editionRow = Host().ListSelectedRow(dialog, kEditionList);
  int32_t pageRow = Host().ListSelectedRow(dialog, kPageList);
  if (editionRow < 0 || pageRow < 0) {
    ShowMessage("Please Select an Edition and a Page No.", "Save Ad Dummy");
    return;
  }
  std::string edition = RowText(dialog, kEditionList, editionRow);
  std::string page = RowText(dialog, kPageList, pageRow);
  // The plan is kept under the name the page dialog looks for when the page is picked that day.
  LoadPaperDate();
  std::string name = State().paperDate.workDate + edition + "-" + page + ".txt";
  std::string path = AdDummyReferenceFile(settings::Read(settings::kAdDummySettingsReferenceFileLocation),
                                          State().paperDate.workDate, edition, page);
  if (path.empty()) {
    ShowMessage("The name \"" + name + "\" is not a file name. The ad dummy is not saved.", "Save Ad Dummy");
    return;
  }
  if (SaveAdDummy(path, page)) RecordAdDummySave(edition, page);
  SaveDocument();
  Host().CloseDialog(dialog, kOkItem);
}

}  // namespace

int32_t OnSaveAdDummyDialogEvent(FolioEventRecord* record) {
  if (record == nullptr || State().binding.host == nullptr) return 0;
  switch (record->kind) {
    case kDialogOpened:
      OnStart(record->dialog);
      break;
    case kDialogItemHit:
      if (record->item == kEditionList) OnEditionChosen(record->dialog, record->row);
      if (record->item == kOkItem) OnOk(record->dialog);
      if (record->item == kCancelItem) Host().CloseDialog(record->dialog, kCancelItem);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace folio
