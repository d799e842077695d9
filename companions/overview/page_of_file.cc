#include "companions/overview/page_of_file.h"

#include <strings.h>

#include <vector>

namespace folio::companions {

namespace {

// Page files are matched as Windows matches names: without regard to case.
bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

bool TakePage(EditionOverview* overview, const std::string& file, PageOverview* page) {
  for (PageOverview& p : overview->pages) {
    if (SameName(p.pageFile, file)) {
      *page = std::move(p);
      overview->pages.clear();
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// Every edition of one work day (`workDate` empty: the database's own day).
PageLookup SearchDay(const companion::DatabaseLogin& login, const std::string& file,
                     const std::string& workDate, EditionOverview* edition, PageOverview* page,
                     std::string* error) {
  OverviewRequest request;
  request.workDate = workDate;
  EditionOverview first;
  if (!LoadEditionOverview(login, request, &first, error)) return PageLookup::kFailed;
  request.workDate = first.workDate;  // one day for every edition, even across midnight
  std::vector<int> codes;
  for (const auto& e : first.editions)
    if (e.code != first.edition) codes.push_back(e.code);
  if (TakePage(&first, file, page)) {
    *edition = std::move(first);
    return PageLookup::kFound;
  }
  for (int code : codes) {
    request.edition = code;
    EditionOverview other;
    if (!LoadEditionOverview(login, request, &other, error)) return PageLookup::kFailed;
    if (TakePage(&other, file, page)) {
      *edition = std::move(other);
      return PageLookup::kFound;
    }
  }
  *error = file + " is not a page of the editions of " + first.workDate;
  return PageLookup::kNotFound;
}

}  // namespace

PageLookup FindPageOfFile(const companion::DatabaseLogin& login, const std::string& file,
                          const std::string& workDate, EditionOverview* edition, PageOverview* page,
                          std::string* error) {
  if (!workDate.empty()) return SearchDay(login, file, workDate, edition, page, error);
  // A day's page file says its day: a page of another day than the server's is looked up on its own;
  // a name that says none (or a day whose pages it is not) on the server's day.
  const std::string named = WorkDateOfPageFile(file, EveningPaper());
  if (!named.empty()) {
    const PageLookup found = SearchDay(login, file, named, edition, page, error);
    if (found != PageLookup::kNotFound) return found;
  }
  return SearchDay(login, file, std::string(), edition, page, error);
}

}  // namespace folio::companions
