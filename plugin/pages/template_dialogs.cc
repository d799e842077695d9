// The page template dialogs: Save Dummy (resource 19000) saves the front document as a page's
// template with its geometry, title and release time; Modify Page (resource 18000) opens a page's
// template. Both choose the page the same way: an edition, a page set (its number of pages), a
// page number.
#include <string>
#include <vector>

#include "plugin/base/binding.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/db/login.h"
#include "plugin/db/statement.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/page_templates.h"
#include "plugin/pages/template_statements.h"
#include "plugin/settings/settings.h"

namespace folio {

namespace {

constexpr const char* kErrorTitle = "Error";
constexpr int32_t kTitleSize = 255;  // pagetitle holds 255 characters
// The buffer size for each geometry and release-time field.
constexpr int32_t kNumberSize = 50;

// The lists a template dialog chooses its page with.
struct ChoiceItems {
  // The dialog's item numbers: the visible edition and page-set lists, the hidden code list beside
  // each, and the page-number list.
  int32_t edition, editionCode, pageSet, pageCode, page;
};
constexpr ChoiceItems kSaveChoice = {
    dialogs::save_template::kEditionList, dialogs::save_template::kEditionCodeList,
    dialogs::save_template::kPageSetList, dialogs::save_template::kPageCodeList,
    dialogs::save_template::kPageList};
constexpr ChoiceItems kModifyChoice = {
    dialogs::modify_template::kEditionList, dialogs::modify_template::kEditionCodeList,
    dialogs::modify_template::kPageSetList, dialogs::modify_template::kPageCodeList,
    dialogs::modify_template::kPageList};

// The host writes at most 257 bytes into a zero-filled buffer; `c_str()` cuts the result at the
// first terminator, so the text is only what was written.
std::string RowText(int32_t dialog, int32_t item, int32_t row) {
  std::string buffer(257, '\0');
  Host().ListGetRow(dialog, item, row, buffer.data(), 257);
  return buffer.c_str();
}

std::string ItemText(int32_t dialog, int32_t item, int32_t size) {
  std::string buffer(static_cast<size_t>(size) + 1, '\0');
  // One more byte than the field holds, for the terminator.
  Host().GetItemText(dialog, item, buffer.data(), size + 1);
  return buffer.c_str();
}

// An empty string counts as blank, as does one made only of spaces and tabs.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The editions the user composes and the page sets, names in the visible lists and codes in the
// hidden ones beside them.
void FillChoices(int32_t dialog, const ChoiceItems& items) {
  // All five lists are cleared, the page list too, so that no page numbers are left over from an
  // earlier fill.
  for (int32_t item : {items.edition, items.editionCode, items.pageSet, items.pageCode, items.page})
    Host().ListClear(dialog, item);
  std::vector<EditionRow> editions;
  ReadEmployeeEditions(&editions);
  for (const EditionRow& edition : editions) {
    Host().ListAddRow(dialog, items.edition, edition.description.c_str());
    // Each name and its code go in at the same row of their two lists, and `ReadChoice` reads both
    // with one row index.
    Host().ListAddRow(dialog, items.editionCode, std::to_string(edition.code).c_str());
  }
  std::string code, pages;
  // Each row fills `code` and `pages`, up to 21 characters each, before the lambda appends them,
  // so the page-set list shows the number of pages and its hidden neighbour holds the set's code.
  db::ForEachRow(db::MainConnection(), "C1", template_sql::PageSets(State().dialect),
                 {{&code, 21}, {&pages, 21}}, [&] {
                   Host().ListAddRow(dialog, items.pageSet, pages.c_str());
                   Host().ListAddRow(dialog, items.pageCode, code.c_str());
                 });
}

// The page numbers of the chosen page set: 1 to its number of pages.
void FillPages(int32_t dialog, const ChoiceItems& items, int32_t row) {
  Host().ListClear(dialog, items.page);
  // With no page set selected (row below zero), the page list stays empty.
  if (row < 0) return;
  // The selected page set's text is read as a count: "12" gives page rows 1 to 12.
  const int pages = settings::ToInteger(RowText(dialog, items.pageSet, row));
  for (int page = 1; page <= pages; ++page)
    Host().ListAddRow(dialog, items.page, std::to_string(page).c_str());
}

// The dialog's choice, or the message that says what is not chosen yet.
std::string ReadChoice(int32_t dialog, const ChoiceItems& items, bool pageNeeded, TemplateChoice* choice) {
  const int32_t edition = Host().ListSelectedRow(dialog, items.edition);
  // The checks run in the order edition, page set, page, and the first one missing gives the
  // message.
  if (edition < 0) return "Select Edition Name";
  const int32_t pageSet = Host().ListSelectedRow(dialog, items.pageSet);
  if (pageSet < 0) return "Select Value for Number of Pages In Editioin";
  const int32_t page = Host().ListSelectedRow(dialog, items.page);
  // Save All passes `pageNeeded` as false, so a missing page is not an error there; `choice->page`
  // is then left empty.
  if (pageNeeded && page < 0) return "Select Value for Page Number";
  choice->editionName = RowText(dialog, items.edition, edition);
  choice->editionCode = RowText(dialog, items.editionCode, edition);
  choice->pagesInSet = RowText(dialog, items.pageSet, pageSet);
  // The page set's code comes from the hidden list at the same row as its visible page count.
  choice->pageSet = RowText(dialog, items.pageCode, pageSet);
  choice->page = page >= 0 ? RowText(dialog, items.page, page) : std::string();
  return std::string();
}

// ---- Save Dummy ----

namespace save = dialogs::save_template;

// A pointer to a `TemplateFields` member paired with its dialog item and buffer size, so one table
// drives the reading, showing and checking of every field.
struct FieldItem {
  std::string TemplateFields::*field;
  int32_t item;
  int32_t size;
};
// The page properties (the title first), then the release time.
constexpr FieldItem kPageFieldItems[] = {
    {&TemplateFields::title, save::kPageTitleItem, kTitleSize},
    {&TemplateFields::height, save::kPageHeightItem, kNumberSize},
    {&TemplateFields::width, save::kPageWidthItem, kNumberSize},
    {&TemplateFields::columns, save::kColumnsItem, kNumberSize},
    {&TemplateFields::gutter, save::kGutterItem, kNumberSize},
    {&TemplateFields::left, save::kLeftMarginItem, kNumberSize},
    {&TemplateFields::right, save::kRightMarginItem, kNumberSize},
    {&TemplateFields::top, save::kTopMarginItem, kNumberSize},
    {&TemplateFields::bottom, save::kBottomMarginItem, kNumberSize},
};
constexpr FieldItem kReleaseItems[] = {
    {&TemplateFields::hours, save::kReleaseHoursItem, kNumberSize},
    {&TemplateFields::minutes, save::kReleaseMinutesItem, kNumberSize},
};

TemplateFields ReadFields(int32_t dialog) {
  TemplateFields fields;
  for (const FieldItem& f : kPageFieldItems) fields.*f.field = ItemText(dialog, f.item, f.size);
  for (const FieldItem& f : kReleaseItems) fields.*f.field = ItemText(dialog, f.item, f.size);
  return fields;
}

void ShowFields(int32_t dialog, const TemplateFields& fields) {
  for (const FieldItem& f : kPageFieldItems) Host().SetItemText(dialog, f.item, (fields.*f.field).c_str());
  for (const FieldItem& f : kReleaseItems) Host().SetItemText(dialog, f.item, (fields.*f.field).c_str());
}

// A page chosen (or its edition changed): its template's fields. A page without a template keeps
// the geometry shown, a starting point for a new one, but not another page's title.
void OnSavePageChosen(int32_t dialog) {
  TemplateChoice choice;
  if (!ReadChoice(dialog, kSaveChoice, true, &choice).empty()) return;
  // The fields are read from the dialog first, so a page with no template keeps the geometry on
  // screen; only the title is cleared below.
  TemplateFields fields = ReadFields(dialog);
  if (!ReadTemplateFields(choice, &fields)) {
    Host().SetItemText(dialog, save::kPageTitleItem, "");
    return;
  }
  ShowFields(dialog, fields);
}

// The page properties typed: none blank (the title only when it is wanted), each a number it can be.
bool CheckPageProperties(const TemplateFields& fields, bool withTitle) {
  for (const FieldItem& f : kPageFieldItems) {
    if (!withTitle && f.item == save::kPageTitleItem) continue;
    if (IsBlank(fields.*f.field)) {
      ShowMessage("Enter value for page properties", kErrorTitle);
      return false;
    }
  }
  std::string problem = PagePropertiesProblem(fields);
  if (!problem.empty()) ShowMessage(problem, kErrorTitle);
  return problem.empty();
}

void OnSaveOk(int32_t dialog) {
  // The value stays at -1 when the host reports no front document.
  int16_t front = -1;
  Host().GetFrontDocument(&front);
  if (front < 0) return ShowMessage("No Document is Opened", kErrorTitle);
  // A template location that reads "?" stops the save with the not-found message.
  if (settings::Read(settings::kTemplateLocationPath) == "?")
    return ShowMessage("Template Location Not Found in INI File", kErrorTitle);
  TemplateChoice choice;
  std::string missing = ReadChoice(dialog, kSaveChoice, true, &choice);
  if (!missing.empty()) return ShowMessage(missing, kErrorTitle);
  const TemplateFields fields = ReadFields(dialog);
  // Hours and then minutes are checked for blanks before the page properties, and their numbers
  // are checked only after those properties pass.
  if (IsBlank(fields.hours)) return ShowMessage("Enter value for page release time", kErrorTitle);
  if (IsBlank(fields.minutes)) return ShowMessage("Enter value for date properties", kErrorTitle);
  if (!CheckPageProperties(fields, true)) return;
  std::string problem = ReleaseTimeProblem(fields);
  if (!problem.empty()) return ShowMessage(problem, kErrorTitle);
  // The dialog closes only when the template was saved, so the user can correct the entries and
  // try again.
  if (SavePageTemplate(choice, fields)) Host().CloseDialog(dialog, dialogs::kOkItem);
}

void OnSaveAll(int32_t dialog) {
  TemplateChoice choice;
  // Save All needs the edition and page set but no page, and skips the title, because it writes
  // the page properties for the whole set.
  std::string missing = ReadChoice(dialog, kSaveChoice, false, &choice);
  if (!missing.empty()) return ShowMessage(missing, kErrorTitle);
  const TemplateFields fields = ReadFields(dialog);
  if (!CheckPageProperties(fields, false)) return;
  // The dialog stays open after Save All.
  SavePagePropertiesForAll(choice, fields);
}

// ---- Modify Page ----

void OnModifyOk(int32_t dialog) {
  if (settings::Read(settings::kTemplateLocationPath) == "?")
    return ShowMessage("Template Location Not Fount in INI File", kErrorTitle);
  TemplateChoice choice;
  std::string missing = ReadChoice(dialog, kModifyChoice, true, &choice);
  if (!missing.empty()) return ShowMessage(missing, kErrorTitle);
  // The dialog stays open if the template could not be opened.
  if (OpenPageTemplate(choice)) Host().CloseDialog(dialog, dialogs::kOkItem);
}

}  // namespace

int32_t OnSaveTemplateDialogEvent(FolioEventRecord* record) {
  // Without a bound host, every event is ignored.
  if (record == nullptr || State().binding.host == nullptr) return 0;
  const int32_t dialog = record->dialog;
  switch (record->kind) {
    case kDialogOpened:
      FillChoices(dialog, kSaveChoice);
      break;
    case kDialogItemHit:
      // A page-set hit refills the page numbers from the row the event names. An edition or page
      // hit reloads the template's fields; a page-set hit does not, since it empties the page
      // list.
      if (record->item == save::kPageSetList) FillPages(dialog, kSaveChoice, record->row);
      if (record->item == save::kEditionList || record->item == save::kPageList) OnSavePageChosen(dialog);
      if (record->item == save::kOkButton) OnSaveOk(dialog);
      if (record->item == save::kSaveAllButton) OnSaveAll(dialog);
      if (record->item == save::kCancelButton) Host().CloseDialog(dialog, dialogs::kCancelItem);
      break;
    default:
      break;
  }
  // The handler returns 0 for every event.
  return 0;
}

int32_t OnModifyTemplateDialogEvent(FolioEventRecord* record) {
  if (record == nullptr || State().binding.host == nullptr) return 0;
  const int32_t dialog = record->dialog;
  switch (record->kind) {
    case kDialogOpened:
      FillChoices(dialog, kModifyChoice);
      break;
    case kDialogItemHit:
      // Modify Page uses the shared OK and Cancel items rather than buttons of its own, and it
      // does not reload fields when an edition or page is chosen.
      if (record->item == kModifyChoice.pageSet) FillPages(dialog, kModifyChoice, record->row);
      if (record->item == dialogs::kOkItem) OnModifyOk(dialog);
      if (record->item == dialogs::kCancelItem) Host().CloseDialog(dialog, dialogs::kCancelItem);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace folio
