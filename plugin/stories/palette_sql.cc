/*
 * Builds the SQL text the story palette runs, as strings with values filled into named slots or
 * appended. Statements that have a text per database dialect are picked by the dialect and filled
 * through db::Fill, with numbers passed through SqlNumber and text through SqlLiteralFor. The rest
 * are written in MySQL's words only. Several builders take a list of codes already quoted and
 * joined, as InList returns it, and paste it unchanged inside "in (...)". The change-log
 * statements let a caller read only the stories changed since a revision and time it saw, and trim
 * that log.
 */
#include "plugin/stories/palette_sql.h"

#include "plugin/db/sql_text.h"

namespace folio::palette_sql {

namespace {

using db::DialectTexts;

// Slots: {E} edition, {P} page, {L} and {U} the lower and upper day of the window, {C} a story
// code, {T} the page a story is transferred to. The day boundary is appended to checkedday's date
// by each dialect's own concatenation; Oracle lists the version from approvedstory, MySQL orders by
// the flag.
constexpr DialectTexts kStoryList = {
    "select c.filename,b.StoryCode,b.VersionCode,b.flow from approvedstory c,storypageassignmentdetails b "
    "where "
    "b.PageNo={P} and c.TDate >=checkedday({E},'{L}',1)+ ' 04:00:00' and c.TDate<checkedday({E},'{U}',2)+ ' "
    "04:00:00' and c.storycode=b.storycode and b.edsupcode={E} and b.versioncode=c.version order by c.TDate "
    "desc",
    "select c.filename,b.StoryCode,c.Version,b.flow from approvedstory c,storypageassignmentdetails b where "
    "b.PageNo={P} and c.TDate >=to_date(checkedday({E},'{L}',1)||' 04:00:00','dd-mon-yyyy hh24:mi:ss') and "
    "c.TDate<to_date(checkedday({E},'{U}',2)||' 04:00:00','dd-mon-yyyy hh24:mi:ss') and "
    "c.storycode=b.storycode "
    "and b.edsupcode={E} and c.Version=b.versioncode order by c.TDate desc",
    "select c.filename,b.StoryCode,b.VersionCode,b.flow from approvedstory c,storypageassignmentdetails b "
    "where "
    "b.PageNo={P} and c.TDate >=concat(checkedday({E},'{L}',1),' 04:00:00') and "
    "c.TDate<concat(checkedday({E},'{U}',2),' 04:00:00') and c.storycode=b.storycode and b.edsupcode={E} and "
    "b.versioncode=c.version order by b.flow"};

// Lists every story of page 1 in the window, comparing TDate with the lower and upper dates
// themselves at 04:00:00 and with no checkedday call; distinct drops duplicate joined rows.
constexpr DialectTexts kPageOneList = {
    "select distinct c.filename,b.StoryCode,c.Version,b.flow from approvedstory c,storypageassignmentdetails "
    "b "
    "where b.PageNo=1 and c.TDate >='{L} 04:00:00' and c.TDate<'{U} 04:00:00'  and c.storycode=b.storycode "
    "and "
    "b.edsupcode={E} and c.Version=b.versioncode",
    "select distinct c.filename,b.StoryCode,c.Version,b.flow from approvedstory c,storypageassignmentdetails "
    "b "
    "where b.PageNo =1 and c.TDate >=to_date('{L} 04:00:00','dd-mon-yyyy hh24:mi:ss') and "
    "c.TDate<to_date('{U} "
    "04:00:00','dd-mon-yyyy hh24:mi:ss') and c.storycode=b.storycode and b.edsupcode={E} and "
    "c.Version=b.versioncode",
    "select distinct c.filename,b.StoryCode,c.Version,b.flow from approvedstory c,storypageassignmentdetails "
    "b "
    "where b.PageNo=1 and c.TDate >='{L} 04:00:00' and c.TDate<'{U} 04:00:00'  and c.storycode=b.storycode "
    "and "
    "b.edsupcode={E} and c.Version=b.versioncode"};

// Reads one story's picture paths and scan column, with its code quoted by the dialect's rules.
constexpr const char* kFirstPicture = "select processimagepath,scan from storypictures where storycode='{C}'";
// The select only calls the server function Transfer_page with edition, page, target page and
// code; what it changes is decided by that function.
constexpr const char* kTransfer = "select Transfer_page({E},{P},{T},'{C}')";

}  // namespace

std::string StoryList(const DbDialect& d, const std::string& edition, const std::string& page,
                      const std::string& lowerDate, const std::string& upperDate) {
  std::string_view text = db::Pick(kStoryList, d);
  // A dialect with no text gives an empty statement rather than a filled one.
  if (text.empty()) return std::string();
  return db::Fill(text, {{"E", db::SqlNumber(edition)},
                         {"P", db::SqlNumber(page)},
                         {"L", db::SqlLiteralFor(d, lowerDate)},
                         {"U", db::SqlLiteralFor(d, upperDate)}});
}

std::string PageOneList(const DbDialect& d, const std::string& edition, const std::string& lowerDate,
                        const std::string& upperDate) {
  std::string_view text = db::Pick(kPageOneList, d);
  if (text.empty()) return std::string();
  return db::Fill(text, {{"E", db::SqlNumber(edition)},
                         {"L", db::SqlLiteralFor(d, lowerDate)},
                         {"U", db::SqlLiteralFor(d, upperDate)}});
}

std::string FirstPicture(const DbDialect& d, const std::string& code) {
  return db::Fill(kFirstPicture, {{"C", db::SqlLiteralFor(d, code)}});
}

std::string Transfer(const DbDialect& d, const std::string& edition, const std::string& page,
                     const std::string& toPage, const std::string& code) {
  return db::Fill(kTransfer, {{"E", db::SqlNumber(edition)},
                              {"P", db::SqlNumber(page)},
                              {"T", db::SqlNumber(toPage)},
                              {"C", db::SqlLiteralFor(d, code)}});
}

std::string InList(const DbDialect& d, const std::vector<std::string>& codes) {
  std::string out;
  // Each code is escaped and wrapped in single quotes, and the codes are joined by commas:
  // {"A1","B2"} gives 'A1','B2', and an empty vector gives an empty string.
  for (const std::string& c : codes) out += (out.empty() ? "'" : ",'") + db::SqlLiteralFor(d, c) + "'";
  return out;
}

// The codes string is pasted as given, so it must come quoted as InList builds it; ordering by id
// gives a story's pictures in id order.
std::string FirstPictures(const std::string& codes) {
  return "select storycode,processimagepath,scan from storypictures where storycode in (" + codes +
         ") order by id";
}

std::string StoryFiles(const std::string& codes) {
  return "select storycode,version,styfile from storyinfo2 where storycode in (" + codes + ")";
}

// Example of the first dialect's cut: with the first "}E" after "%Headline1" starting at position
// 120, the substring runs from 1 to 121 and so ends with both characters. The fourth column is the
// whole file's length, beside that head.
std::string StoryFileHeads(const DbDialect& d, const std::string& codes) {
  // NOTE: the same cut in each server's words: the first "}E" after "%Headline1" (the end of its
  // matter), kept; a file without them gives its first "}E" or a character. Oracle's text from a
  // CLOB holds 4000 characters at most: a longer beginning is cut there (and the file read whole).
  static constexpr DialectTexts kTexts = {
      "select storycode,version,substring(styfile,1,charindex('}E',styfile,charindex('%Headline1',styfile)+1)"
      "+1),datalength(styfile) from storyinfo2 where storycode in ({C})",
      "select storycode,version,dbms_lob.substr(styfile,least(instr(styfile,'}E',instr(styfile,'%Headline1')+1)"
      "+1,4000),1),dbms_lob.getlength(styfile) from storyinfo2 where storycode in ({C})",
      "select storycode,version,left(styfile,locate('}E',styfile,locate('%Headline1',styfile)+1)+1),"
      "length(styfile) from storyinfo2 where storycode in ({C})"};
  return db::Fill(db::Pick(kTexts, d), {{"C", codes}});
}

// Only rows flagged Y, D or T for the edition are read, in id order; rows flagged N are left out.
std::string PlacedRows(const std::string& codes, const std::string& edition) {
  return "select storycode,VersionCode,FLOW,pageno from storypageassignmentdetails where storycode in (" +
         codes + ") and Edsupcode=" + db::SqlNumber(edition) +
         " and (flow='Y' or flow='D' or flow='T') order by id";
}

// Always uses MySQL's concat and quoting, whatever the dialect in use. It answers one row with
// both day bounds as text: the lower from checkedday(...,1) and the upper from checkedday(...,2),
// each at 04:00:00.
std::string DayBounds(const std::string& edition, const std::string& lowerDate,
                      const std::string& upperDate) {
  const std::string e = db::SqlNumber(edition);
  return "select concat(checkedday(" + e + ",'" + db::SqlLiteralFor(DbDialect::kMySql, lowerDate) +
         "',1),' 04:00:00'),concat(checkedday(" + e + ",'" + db::SqlLiteralFor(DbDialect::kMySql, upperDate) +
         "',2),' 04:00:00')";
}

// Answers the highest rev, 0 on an empty log, with the server's current time as text, as a
// starting point for ChangesSince.
std::string LatestChange() {
  return "select coalesce(max(rev),0),date_format(now(),'%Y-%m-%d %H:%i:%s') from storychanges";
}

// Rows whose first column is 1 name a changed story, found by a rev above the given one or a
// changedat no earlier than one minute before seenAt; union drops a story found by both. The
// single row with 0 carries the new highest rev and the server's current time for the next call.
std::string ChangesSince(const std::string& rev, const std::string& seenAt) {
  // NOTE: two selects, each read by its own key (an "or" would read the whole log).
  return "select 1,storycode,0,'' from storychanges where rev>" + db::SqlNumber(rev) +
         " union select 1,storycode,0,'' from storychanges where changedat>='" +
         db::SqlLiteralFor(DbDialect::kMySql, seenAt) +
         "' - interval 1 minute union select 0,'',coalesce(max(rev),0),"
         "date_format(now(),'%Y-%m-%d %H:%i:%s') from storychanges";
}

// Unlike StoryList, TDate is compared with the given bounds as literals, with no checkedday call,
// and only the listed codes are read.
std::string StoryListOf(const std::string& edition, const std::string& page, const std::string& lowerBound,
                        const std::string& upperBound, const std::string& codes) {
  return "select c.filename,b.StoryCode,b.VersionCode,b.flow from approvedstory c,"
         "storypageassignmentdetails b where b.PageNo=" +
         db::SqlNumber(page) + " and c.TDate>='" + db::SqlLiteralFor(DbDialect::kMySql, lowerBound) +
         "' and c.TDate<'" + db::SqlLiteralFor(DbDialect::kMySql, upperBound) +
         "' and c.storycode=b.storycode and b.edsupcode=" + db::SqlNumber(edition) +
         " and b.versioncode=c.version and b.StoryCode in (" + codes + ")";
}

// At most limit rows older than a day are deleted per call, so a large log is trimmed over several
// calls.
std::string PurgeChanges(size_t limit) {
  return "delete from storychanges where changedat<now() - interval 1 day limit " + std::to_string(limit);
}

}  // namespace folio::palette_sql
