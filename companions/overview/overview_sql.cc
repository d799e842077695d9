#include "companions/overview/overview_sql.h"

namespace folio::companions::sql {

const char* const kWorkDate =
    "select date_format(if(hour(now()) < 4, curdate() - interval 1 day, curdate()), '%Y-%m-%d')";

// A composing right names its user by employee code or by log-in, as on the pages below.
const char* const kEditions =
    "select e.EditionCode, e.Description, coalesce(e.edshortname, ''),"
    " (select count(*) from layoutcomposingright k, employee who"
    "   where k.EdorsupCode = e.EditionCode and k.Cperson = who.EmployeeCode"
    "     and (who.EmployeeCode = ? or substring_index(who.UserCode, '@', 1) = ?))"
    " from editions e order by e.EditionCode";

// The page lock row is keyed by the logical page and the issue date; stories by the edition and
// page; the duplicate check's stored matter by the edition and page from the work day's start at
// 04:00 (an earlier day's rows stay until the checks' purge reaches them); an imported page's file
// name and the duplicate check's result by the work date.
// A page may be composed by a user with a composing right for it, named by log-in (the user part of
// the employee's user code) or employee code.
const char* const kPages =
    "select d.pageno, coalesce(d.logicalpageno, d.pageno), coalesce(d.pagetitle, ''),"
    " coalesce(r.userid, ''), coalesce(r.status1, ''),"
    " coalesce(concat(emp.Firstname, ' ', emp.Lastname), ''),"
    " coalesce(date_format(r.HeldSince, '%Y-%m-%d %H:%i'), ''),"
    " coalesce(r.release_page, ''), coalesce(date_format(r.Rdate, '%Y-%m-%d %H:%i'), ''),"
    " (select count(*) from storypageassignmentdetails s"
    "   where s.edsupcode = d.editioncode and s.pageno = d.pageno and s.flow = 'Y'),"
    " (select count(*) from storypageassignmentdetails s"
    "   where s.edsupcode = d.editioncode and s.pageno = d.pageno and s.flow in ('Y', 'N')),"
    " (select count(*) from duplicacycheck c where c.editioncode = d.editioncode and c.pageno = d.pageno"
    "   and c.storydate >= concat(?, ' 04:00:00')),"
    " coalesce((select date_format(max(c.storydate), '%Y-%m-%d %H:%i') from duplicacycheck c"
    "   where c.editioncode = d.editioncode and c.pageno = d.pageno"
    "   and c.storydate >= concat(?, ' 04:00:00')), ''),"
    " coalesce((select min(i.pagename) from pageimporttable i"
    "   where i.editioncode = d.editioncode and i.pageno = d.pageno and i.sdate = ?), ''),"
    " (select count(*) from layoutcomposingright k, employee who"
    "   where k.EdorsupCode = d.editioncode and k.PageNo = d.pageno and k.Cperson = who.EmployeeCode"
    "     and (who.EmployeeCode = ? or substring_index(who.UserCode, '@', 1) = ?)),"
    " coalesce(dr.hits, -1), coalesce(dr.outcome, ''), if(r.PageNo is null, 0, 1),"
    " coalesce(date_format(r.FlowAdDummyTime, '%Y-%m-%d %H:%i'), '')"
    " from layoutpagedummy d"
    " left join pagerelease r on r.EduOrSupCode = d.editioncode"
    "   and r.PageNo = coalesce(d.logicalpageno, d.pageno) and r.pagedate = ?"
    " left join employee emp on emp.EmployeeCode = r.userid and r.userid <> ''"
    " left join duplicacyresult dr on dr.editioncode = d.editioncode and dr.pageno = d.pageno"
    "   and dr.workdate = ?"
    " where d.editioncode = ? and d.pagecode ="
    "   (select p.Pagecode from editionpages p where p.EditionCode = ? and p.Isdefault = 'y')"
    " order by d.pageno";

}  // namespace folio::companions::sql
