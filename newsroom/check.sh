#!/usr/bin/env bash
# Checks the newsroom database through ODBC (unixODBC's isql, DSN made by
# db.sh newdb), on a database of its own with the demo newsroom and the
# server clock pinned to 2026-05-05 10:00:00 (work day 2026-05-05).
#
#   check.sh DIR      DIR = directory of a running server (db.sh start DIR)
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/help.sh" "$@"
set -uo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
DIR="${1:?usage: check.sh DIR}"
DB=t_newsroom_check
CLOCK='2026-05-05 10:00:00'

"$HERE/db.sh" newdb "$DIR" "$DB" --demo --clock "$CLOCK" >/dev/null || { echo "newdb failed"; exit 1; }
eval "$("$HERE/db.sh" env "$DIR")"
trap 'printf "drop database %s\n" "$DB" | isql -b "$DB" folio folio >/dev/null 2>&1' EXIT

failures=0
# Runs one statement through the DSN; prints the rows as a|b|c lines, or
# ERROR: ... when the driver reports a failure.
q() {
  local out
  out=$(printf '%s\n' "$1" | isql -v -b -d'|' "$DB" folio folio 2>&1)
  if grep -q '^\[[0-9A-Z]*\]' <<<"$out"; then
    echo "ERROR: $(grep -m1 -o '\[MariaDB\].*' <<<"$out" || grep -m1 . <<<"$out")"
  else
    printf '%s' "$out" | sed -e '/^SQLRowCount/d' -e '/rows fetched$/d' -e '/^$/d'
  fi
}
expect() {  # name, statement, expected output (rows joined by newlines)
  local got; got=$(q "$2")
  if [ "$got" != "$3" ]; then
    printf 'FAIL %s\n  statement: %s\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3" "$got"
    failures=$((failures + 1))
  fi
}
expect_error() {  # name, statement, text the error must contain
  local got; got=$(q "$2")
  if [[ "$got" != ERROR:*"$3"* ]]; then
    printf 'FAIL %s\n  statement: %s\n  expected an error with: %s\n  got: %s\n' "$1" "$2" "$3" "$got"
    failures=$((failures + 1))
  fi
}

# --- the clock pin of the data source
expect "pinned clock" "select now()" "2026-05-05 10:00:00"

# --- isdate: text -> 1/0
while IFS='|' read -r text want; do
  expect "isdate($text)" "select isdate('$text')" "$want"
done <<'CASES'
05-05-2026|1
5/5/2026|1
2026-05-05|1
2026-05-05 10:30|1
2026-05-05 10:30:59|1
02-29-2024|1
02-29-2026|0
04-31-2026|0
13-01-2026|0
2026-02-30|0
2026-05-05 25:00|0
tomorrow|0
|0
05-05-26|0
CASES
expect "isdate(NULL)" "select isdate(NULL)" "0"

# --- checkedday: edition, date, bound -> yyyy-mm-dd or NULL (empty)
while IFS='#' read -r args want; do
  expect "checkedday($args)" "select ifnull(checkedday($args),'NULL')" "$want"
done <<'CASES'
1,'2026-05-05',1#2026-05-05
2,'2026-05-06',2#2026-05-06
1,'2026-05-05 10:00:00',1#2026-05-05
1,'05-may-2026',2#2026-05-05
1,'05-05-2026',1#2026-05-05
9,'2026-05-05',1#NULL
1,'2026-05-05',3#NULL
1,'no date',1#NULL
CASES

# --- datediff1: unit, d1, d2 -> d1 - d2
while IFS='#' read -r args want; do
  expect "datediff1($args)" "select ifnull(datediff1($args),'NULL')" "$want"
done <<'CASES'
'','2026-05-05','2026-05-01'#4
'','2026-05-01','2026-05-05'#-4
'dd','2026-03-01','2026-02-28'#1
'hh','2026-05-05','2026-05-04'#24
'yy','2026-05-05','2026-05-04'#NULL
'',NULL,'2026-05-04'#NULL
CASES

# --- getpagename: page file path -> page name or False
while IFS='#' read -r path want; do
  expect "getpagename($path)" "select getpagename('$path')" "$want"
done <<'CASES'
c:\\Layoutpages\\2026-05-05\\05052026-CTY-01.lyd#05052026-CTY-01.lyd
c:\Layoutpages\2026-05-05\06052026-MET-12.LYD#06052026-MET-12.LYD
05052026-CTY-03.lyd#05052026-CTY-03.lyd
c:\Layoutpages\05052026-XYZ-01.lyd#False
c:\Layoutpages\notes.txt#False
c:\Layoutpages\#False
#False
CASES

# --- login and rights of the demo newsroom
login="select EmployeeCode, Groupcode,(select layoutversion from versiondetails) from employee where UserCode="
expect "login demo" "${login}'demo@newsroom' and Password='demo'" "E001|1|2.0"
expect "login chief" "${login}'chief@newsroom' and Password='chief'" "E002|3|2.0"
expect "password compared exactly" "${login}'demo@newsroom' and Password='DEMO'" ""
expect "user of another server" "${login}'demo@otherhost' and Password='demo'" ""
expect "permission of chief" "select permissioncode from userpermissions where employeecode='E002' and permissioncode='Ci'" "Ci"
expect "permission of demo" "select permissioncode from userpermissions where employeecode='E001' and permissioncode='Ci'" ""
expect "editions of demo" "select editioncode,description from editions where editioncode in(select distinct(EdorsupCode)from layoutcomposingright where Cperson='E001') order by description" "1|City Edition
2|Metro Edition
3|Weekend Supplement"
expect "page count" "select noofpages from editionpages a, pagecodes b where a.pagecode=b.pagecode  and a.editioncode=1 and a.pagecode=(select pagecode from editionpages where editioncode=1 and isdefault='y')" "8"
expect_error "one default page set per edition" "update editionpages set Isdefault='y' where EditionCode=1 and Pagecode=2" "Duplicate entry"

# --- the page statement of the page opening, Tuesday 2026-05-05 = pageday 2
expect "page statement" "select c.dummypath, a.pageheight, a.numcols, a.pagereleasetime,a.colorpage,a.pageno,d.edshortname,ifnull((select pagename from pageimporttable where pageimporttable.editioncode=a.editioncode and pageimporttable.pageno=c.pageno and sdate='2026-05-05'),'kel') from layoutpagedummy a, editionpages b,layoutdailypagedummy c,editions d where a.editioncode=1 and b.editioncode=a.editioncode and a.editioncode=c.editioncode and b.editioncode=c.editioncode and a.editioncode=d.editioncode and b.editioncode=d.editioncode and c.editioncode=d.editioncode and b.isdefault='y' and a.pagecode=b.pagecode and a.pagecode=c.pagecode and b.pagecode=c.pagecode and a.pageno=1 and c.pageno=1 and c.pageday=2" "City-01|21.5|8|22:30:00|y|1|CTY|kel"

# --- stories of the paper day (window 2026-05-05 04:00 to 2026-05-06 04:00)
expect "story list edition 1 page 1" "select b.StoryCode,b.VersionCode,b.flow from approvedstory c,storypageassignmentdetails b where b.PageNo=1 and c.TDate >=concat(checkedday(1,'2026-05-05',1),' 04:00:00') and c.TDate<concat(checkedday(1,'2026-05-06',2),' 04:00:00') and c.storycode=b.storycode and b.edsupcode=1 and b.versioncode=c.version order by b.StoryCode" "CTY-1001|1|N
CTY-1002|2|N
CTY-1004|1|N
CTY-1005|1|N
CTY-1006|1|N
CTY-1014|1|N"
expect "story list of the day before is empty" "select b.StoryCode from approvedstory c,storypageassignmentdetails b where b.PageNo=1 and c.TDate >=concat(checkedday(1,'2026-05-04',1),' 04:00:00') and c.TDate<concat(checkedday(1,'2026-05-05',2),' 04:00:00') and c.storycode=b.storycode and b.edsupcode=1 and b.versioncode=c.version" ""
expect "story file format section" "select instr(styfile,'%Storyformat')>0, instr(styfile,'\\Columns{3}')>0, instr(styfile,'\\Matter{\\S\\BHarbour bridge reopens')>0, styfile like '%}EndOfMatter' from storyinfo2 where storycode='CTY-1001' and version='1'" "1|1|1|0"
expect "script bytes in a story file" "select instr(styfile, unhex('E3F055C755'))>0 from storyinfo2 where storycode='MET-2002' and version='1'" "1"
expect "picture with caption" "select processimagepath, col, (select photoinfo2.caption from photoinfo2 where photoinfo2.FILEPATH=storypictures.path) as caption, position, scan from storypictures where storycode='CTY-1001'" 'c:\folioset\photos\processed\bridge.jpg|2|The harbour bridge with its new deck, seen from the fish market.|RIGHT|1'

# --- Transfer_page: refusals change nothing, a transfer moves the row and marks it 'T'
expect "transfer to a page that does not exist" "select Transfer_page(1,2,9,'CTY-1003')" "Transfer refused: page 9 does not exist in this edition."
expect "transfer to the same page" "select Transfer_page(1,2,2,'CTY-1003')" "Transfer refused: story CTY-1003 is already on page 2."
expect "transfer of a story not on the page" "select Transfer_page(1,5,3,'CTY-1003')" "Transfer refused: story CTY-1003 is not assigned to page 5."
q "Update storypageassignmentdetails set Flow='Y',StoryFlowTime='2026-05-05 10:00:00' where storycode='CTY-1001'and VersionCode=1 and edsupcode=1 and pageno=1" >/dev/null
expect "transfer of a flown story" "select Transfer_page(1,1,4,'CTY-1001')" "Transfer refused: story CTY-1001 is laid out on page 1. Take it off the page first."
expect "transfer" "select Transfer_page(1,2,3,'CTY-1003')" "Story CTY-1003 transferred from page 2 to page 3."
expect "transferred row" "select pageno, flow from storypageassignmentdetails where storycode='CTY-1003' and edsupcode=1" "3|T"
expect "transfer recorded" "select count(*) from backuptable where sqlstatement like 'Transfer_page(1,2,3,%'" "1"

# --- page lock: one row per page and issue date, one holder at a time
lock="Insert into pagerelease(EduOrSupCode,PageNo,PageStartTime,EmployeeCode,userid,status1,ad_flow_status,pagedate) Values(1,3,'2026-05-05 10:00:00',"
expect "first lock of the day" "${lock}'E001','E001','WS1','Y','2026-05-06')" ""
expect_error "second lock row for the same page and day" "${lock}'E003','E003','WS2','Y','2026-05-06')" "Duplicate entry"
expect "same page another day" "${lock}'E003','E003','WS2','Y','2026-05-07')" ""
expect_error "taking a held page" "Update pagerelease Set userid='E003',status1='WS2' Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-05-06'" "held by another workstation"
expect_error "same user, other workstation" "Update pagerelease Set userid='E001',status1='WS2' Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-05-06'" "held by another workstation"
expect_error "stamping a held page for another user" "update pagerelease set user_name='E003',machine='WS2' Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-05-06'" "held by another workstation"
expect "holder re-takes and stamps" "Update pagerelease Set userid='E001',status1='WS1' Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-05-06'" ""
expect "holder stamp" "update pagerelease set user_name='E001',machine='WS1' Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-05-06'" ""
expect "holder seen by others" "select status1,concat(employee.Firstname, '  ', employee.Lastname),userid from pagerelease,employee where Userid=employee.employeecode and  EduOrSupCode='1' and PageNo='3' and pagedate = '2026-05-06'" "WS1|Dana  Demo|E001"
expect "release by the holder" "Update pagerelease Set userid='',status1='',flowaddummytime=now() Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-05-06'" ""
expect "free page taken by another" "Update pagerelease Set userid='E003',status1='WS2' Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-05-06'" ""
expect "new holder" "select userid, status1 from pagerelease where EduOrSupCode=1 and PageNo=3 and pagedate='2026-05-06'" "E003|WS2"

# --- statements of the layout that must run against the schema as written
# (continuation of a story, templates, page import, preview, transfer queue,
# duplicate check, ad dummy, paper date); each line is one statement.
while IFS= read -r stmt; do
  got=$(q "$stmt")
  if [[ "$got" == ERROR:* ]]; then
    printf 'FAIL statement refused\n  statement: %s\n  %s\n' "$stmt" "$got"
    failures=$((failures + 1))
  fi
done <<'STATEMENTS'
Insert into storyinfo (storycode, version, cols, depth, styfile, status, storydate, tdate) values ('CTY-1002-1', 1,2,14, '%StoryInfo\n\Storyhead{CTY-1002-1}', 'Paginator',now(),now())
Insert into approvedstory (storycode, version) values ('CTY-1002-1', 1)
Insert into storypageassignmentdetails (storycode, versioncode, noofcols, depthofstory) values ('CTY-1002-1', 1,2,14)
select a.comments, a.keywords, a.source, a.author, a.owner, a.priority, a.storydate, a.languagecode, a.assigned, a.tdate, a.author, a.deskcode, c.zone, c.edorsup, c.edsupcode, c.pagecode, c.pageno, c.flow, a.slug from storyinfo a, storypageassignmentdetails c where c.storycode=a.storycode and c.versioncode=a.version and a.storycode='CTY-1002' and a.version=2 and c.edsupcode=1 and c.pageno=1
update storyinfo set keywords='', comments='', source='Staff', owner='MK0007', author='MK0007', priority='Low', languagecode='EN', assigned='E002', tdate='2026-05-05 12:00:00', storydate='2026-05-05 10:00:00', deskcode='CITY', slug='' where storycode='CTY-1002-1' and version=1
update approvedstory set author='MK0007', tdate='2026-05-05 10:00:00', assignedby='MK0007', deskcode='CITY' where storycode='CTY-1002-1' and version=1
update storypageassignmentdetails set zone='A', noofcols='2', depthofstory='14', priority='Low', edsupcode='1', pageno='7', edorsup='E', flow=' ' where storycode='CTY-1002-1' and versioncode=1
Insert into storycontinuationtable (storycode, continuationstorycode, pageno) values ('CTY-1002', 'CTY-1002-1',  7)
select flow from storypageassignmentdetails  where storycode in (select storycode from  LocalStoryCheck where oldstorycode=(select oldstorycode from LocalStoryCheck where StoryCode='CTY-1001')) and (flow='Y' or flow='D' or flow='T')
Update storypageassignmentdetails set Flow='N' where edsupcode=1 and pageno=1 and flow='N' and StoryFlowTime>='2026-05-05 04:00:00' and StoryFlowTime<'2026-05-06 04:00:00'
select a.pageno from layoutpagedummy a,editionpages b where a.editioncode=b.editioncode and a.pagecode=b.pagecode and a.editioncode=1 and b.isdefault='y' and continuepage='y'
select ININAME from layoutpagedummy a, editionpages b where a.editioncode=1 and b.editioncode=a.editioncode and b.isdefault='y' and a.pagecode=b.pagecode and a.pageno=3
select edshortname,defaultpagecode,censhname from editions where editioncode='1'
Insert into pageimporttable(editioncode,pageno,sdate,empcpde,pagename) Values('1','3','2026-05-05','E001','05052026-CTY-03.lyd')
Insert into ppi_details(editioncode,edshortname,centername,pagedate,flag,pageno,pagecode) Values('1','CTY','HQ','2026-05-06','Y','3','1')
Update layoutdailypagedummy set pagename='05052026-CTY-03.lyd' where editioncode='1' and pageno='3'
Select EditionCode From pagepreview Where EditionCode=1 and PageNo=3 and previewdate = '2026-05-05'
Insert into pagepreview(Editioncode,PageNo,previewimagepath,previewdate) Values(1,3,'c:\pageimages\05052026-CTY-03.bmp','2026-05-05')
select leftmargin, rightmargin, topmargin, bottommargin, pageheight, pagewidth, numcols, gutterwidth, pagetitle, hour(pagereleasetime), minute(pagereleasetime) from layoutpagedummy where editioncode=1 and pagecode=1 and pageno=3
update layoutpagedummy set pagereleasetime='21:5'  where editioncode=2  and pageno=3
insert into layoutpagedummy (editioncode, pagecode, pageno, dummypath, pagetitle, leftmargin, rightmargin, topmargin, bottommargin, pageheight, pagewidth, numcols, gutterwidth) VALUES (1 , 2 , 9 , 'City-09' , 'Extra' , 0.5 , 0.5 , 0.75 , 0.5 , 21.5 , 13 , 8 , 0.141)
select pagecode, noofpages from pagecodes order by noofpages
select sno,filepath1,Replace(Upper(pagename),'.LYD','') as pagename from centerlayoutpages where curdate >='2026-05-05 04:00:00' and curdate<='2026-05-06 04:00:00'and centercode =2 order by pagename
select centercode,description from ftpcenters where centercode not in(0)
Insert into cfoautosent (sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode) values(1,1,3,'2026-05-05','N','North','05052026-CTY-03.lyd','N','E001')
insert into duplicacycheck(editioncode, pageno, BoxUniqueID,Matter,storydate) values (1 , 3 , 4711 , 'The harbour bridge will reopen to traffic on Monday after a refit', now())
Select description,pageno,BoxUniqueID from duplicacycheck a,editions b where a.editioncode=b.editioncode and instr(matter,'harbour bridge will reopen')<>0 and concat(ltrim(rtrim(cast(pageno as char))), ltrim(rtrim(cast(boxuniqueid as char))))<>'14711' and a.EditionCode=1
delete from duplicacycheck where storydate <'2026-05-05 04:00:00'
Insert into AdDummyInfo (EditionCode,PageNo,AdDummySaveTime,AdUser) Values(1,3,'2026-05-05 10:00:00','E001')
Update pagerelease Set NewsDummyFlowTime='2026-05-05 10:00:00' where EduOrSupCode=1 and PageNo=3
Update pagerelease Set release_page='Y',Rdate='2026-05-05 11:00:00' Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-05-06'
update photoinfo set toscanner='1' where storycode='MET-2002'
select datediff('2026-05-06','2026-05-04')
select date_sub(now(),interval 1 day), now(), DATE_FORMAT(date_sub(now(),interval 1 day),'%d'),DATE_FORMAT(now(),'%d'), now(), DATE_FORMAT(now(),'%d'), DATE_FORMAT(now(),'%m'), DATE_FORMAT(now(),'%Y'), DATE_FORMAT(now(),'%w'),DATE_FORMAT(date_sub(now(),interval 1 day),'%b'),DATE_FORMAT(now(),'%H:%i:%s'),DATE_FORMAT(date_sub(now(),interval 1 day),'%Y')
Insert into backuptable(sqlstatement)Values('Update pagerelease Set userid='''' Where EduOrSupCode=1')
STATEMENTS
expect "continuation part waits with a blank flag" "select concat('[',flow,']'), pageno from storypageassignmentdetails where storycode='CTY-1002-1'" "[ ]|7"
expect "story file text kept as written" "select hex(substring(styfile,11,2)) from storyinfo where storycode='CTY-1002-1'" "5C6E"
expect "release time from hours and minutes" "select pagereleasetime from layoutpagedummy where editioncode=2 and pageno=3" "21:05:00"
expect "audit copy keeps the quotes" "select sqlstatement from backuptable where sqlstatement like 'Update pagerelease Set userid=%'" "Update pagerelease Set userid='' Where EduOrSupCode=1"

# --- 8-bit text: bytes 0x80-0xFF through the driver and back
bytes=$(printf "$(printf '\\%03o' $(seq 128 255))")
hex=$(printf '%s' "$bytes" | od -An -tx1 -v | tr -d ' \n' | tr a-f A-F)
q "insert into backuptable(sqlstatement) values('latin1:$bytes')" >/dev/null
expect "stored bytes" "select hex(substring(sqlstatement,8)) from backuptable where sqlstatement like 'latin1:%'" "$hex"
got=$(q "select substring(sqlstatement,8) from backuptable where sqlstatement like 'latin1:%'")
if [ "$got" != "$bytes" ]; then
  echo "FAIL bytes read back through the driver differ"
  failures=$((failures + 1))
fi

# --- the demo's story bodies are what a reporter writes: text of the body font, no byte of a script
# font's encoding (such as a dummy story's placeholder word) among the words
expect "demo story bodies in plain text" \
  "select storycode from storyinfo where hex(substring_index(styfile, '%Bodytext', -1)) regexp '^(..)*[89A-F]'" ""

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "newsroom database checks passed"
