-- FolioSet newsroom database: stored functions called by the layout's
-- statements.  Loaded after schema.sql; every function is dropped and
-- created again, so the file can be loaded more than once.

DELIMITER //

-- isdate(text): 1 when the text is a calendar date, else 0.
-- Accepted forms: mm-dd-yyyy and mm/dd/yyyy (what the page dialog asks
-- for), yyyy-mm-dd and yyyy/mm/dd, each optionally followed by a time
-- hh:mm or hh:mm:ss.  Day and month may have one or two digits; the day
-- must exist in that month (02-29 only in leap years); years 1753-9999.
-- NULL, empty text and anything else give 0, never an error.
DROP FUNCTION IF EXISTS isdate//
CREATE FUNCTION isdate(t VARCHAR(100)) RETURNS INT
  DETERMINISTIC NO SQL
BEGIN
  DECLARE d VARCHAR(100);
  DECLARE tm VARCHAR(100) DEFAULT '';
  DECLARE y INT; DECLARE m INT; DECLARE dd INT;
  IF t IS NULL THEN RETURN 0; END IF;
  SET d = TRIM(t);
  IF LOCATE(' ', d) > 0 THEN
    SET tm = TRIM(SUBSTRING(d, LOCATE(' ', d) + 1));
    SET d = SUBSTRING(d, 1, LOCATE(' ', d) - 1);
    IF tm NOT REGEXP '^([01]?[0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9])?$' THEN
      RETURN 0;
    END IF;
  END IF;
  SET d = REPLACE(d, '/', '-');
  IF d REGEXP '^[0-9]{1,2}-[0-9]{1,2}-[0-9]{4}$' THEN
    SET m = CAST(SUBSTRING_INDEX(d, '-', 1) AS UNSIGNED);
    SET dd = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(d, '-', 2), '-', -1) AS UNSIGNED);
    SET y = CAST(SUBSTRING_INDEX(d, '-', -1) AS UNSIGNED);
  ELSEIF d REGEXP '^[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}$' THEN
    SET y = CAST(SUBSTRING_INDEX(d, '-', 1) AS UNSIGNED);
    SET m = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(d, '-', 2), '-', -1) AS UNSIGNED);
    SET dd = CAST(SUBSTRING_INDEX(d, '-', -1) AS UNSIGNED);
  ELSE
    RETURN 0;
  END IF;
  IF y < 1753 OR m < 1 OR m > 12 OR dd < 1 THEN RETURN 0; END IF;
  IF dd > DAY(LAST_DAY(MAKEDATE(y, 1) + INTERVAL (m - 1) MONTH)) THEN
    RETURN 0;
  END IF;
  RETURN 1;
END//

-- Normalises a date given as text to yyyy-mm-dd: yyyy-mm-dd (with or
-- without a time), dd-mon-yyyy (05-dec-2026) or a value isdate accepts
-- in month-first order.  NULL when the text is no date.
DROP FUNCTION IF EXISTS folio_datetext//
CREATE FUNCTION folio_datetext(t VARCHAR(100)) RETURNS VARCHAR(10)
  DETERMINISTIC NO SQL
BEGIN
  DECLARE d VARCHAR(100);
  DECLARE r DATE DEFAULT NULL;
  IF t IS NULL THEN RETURN NULL; END IF;
  SET d = TRIM(t);
  IF LOCATE(' ', d) > 0 THEN SET d = SUBSTRING(d, 1, LOCATE(' ', d) - 1); END IF;
  IF d REGEXP '^[0-9]{1,2}-[A-Za-z]{3}-[0-9]{4}$' THEN
    SET r = STR_TO_DATE(d, '%d-%b-%Y');
  ELSEIF isdate(t) = 1 THEN
    SET d = REPLACE(d, '/', '-');
    IF d REGEXP '^[0-9]{4}-' THEN
      SET r = STR_TO_DATE(d, '%Y-%m-%d');
    ELSE
      SET r = STR_TO_DATE(d, '%m-%d-%Y');
    END IF;
  END IF;
  IF r IS NULL THEN RETURN NULL; END IF;
  RETURN DATE_FORMAT(r, '%Y-%m-%d');
END//

-- checkedday(edition, date, bound): the date to which the story list
-- appends ' 04:00:00' for its lower (bound 1) and upper (bound 2) limit.
-- Every edition works the same 04:00-to-04:00 day, so the date itself is
-- returned, written as yyyy-mm-dd whatever form it came in (see
-- folio_datetext).  An unknown edition, a text that is no date or a bound
-- other than 1 or 2 give NULL: the comparison with NULL then selects no
-- story, rather than every story of every day.
-- DETERMINISTIC: called with constants, as the story list calls it, the
-- server works it out once per statement and finds the day's stories by
-- their approval time; without it the function (and its look-up of the
-- edition) runs twice for every assigned row of the page.
DROP FUNCTION IF EXISTS checkedday//
CREATE FUNCTION checkedday(edition INT, d VARCHAR(100), bound INT) RETURNS VARCHAR(10)
  DETERMINISTIC READS SQL DATA
BEGIN
  IF bound IS NULL OR bound NOT IN (1, 2) THEN RETURN NULL; END IF;
  IF NOT EXISTS (SELECT 1 FROM editions WHERE EditionCode = edition) THEN
    RETURN NULL;
  END IF;
  RETURN folio_datetext(d);
END//

-- datediff1(unit, d1, d2): d1 - d2.  Unit '' , 'd', 'dd' or 'day' (any
-- capitals) gives whole days, 'hh' or 'hour' whole hours, 'mi' or
-- 'minute' whole minutes; another unit or a NULL date gives NULL.  Called
-- as datediff1('', work date, page date): positive when the page date
-- lies before the work date, as datediff() is used elsewhere.
DROP FUNCTION IF EXISTS datediff1//
CREATE FUNCTION datediff1(unit VARCHAR(10), d1 DATETIME, d2 DATETIME) RETURNS INT
  DETERMINISTIC NO SQL
BEGIN
  DECLARE u VARCHAR(10) DEFAULT LOWER(TRIM(IFNULL(unit, '')));
  IF d1 IS NULL OR d2 IS NULL THEN RETURN NULL; END IF;
  IF u IN ('', 'd', 'dd', 'day') THEN RETURN DATEDIFF(d1, d2); END IF;
  IF u IN ('hh', 'hour') THEN RETURN TIMESTAMPDIFF(HOUR, d2, d1); END IF;
  IF u IN ('mi', 'minute') THEN RETURN TIMESTAMPDIFF(MINUTE, d2, d1); END IF;
  RETURN NULL;
END//

-- getpagename(path): the page name of a page file path, or 'False'.
-- The path may come with its backslashes doubled (the sender doubles them
-- for the statement text); doubled separators are read as one.  The name
-- is the last path component.  It is a page of this system when it is
--   <issue day><month><year>-<edition short name>-<page no>.lyd
-- for an edition of the editions table (e.g. 05122026-CTY-03.lyd), or when
-- it is the name of an imported page (pageimporttable.pagename); the
-- answer is then the file name as found in the path.  Anything else,
-- including an empty path, is 'False'.
DROP FUNCTION IF EXISTS getpagename//
CREATE FUNCTION getpagename(p VARCHAR(1000)) RETURNS VARCHAR(255)
  READS SQL DATA
BEGIN
  -- CHAR(92) is the backslash; written this way the function means the
  -- same whether or not the session treats backslashes in literals as
  -- escapes.
  DECLARE bs CHAR(1) DEFAULT CHAR(92);
  DECLARE s VARCHAR(1000);
  DECLARE n VARCHAR(1000);
  DECLARE shortname VARCHAR(1000);
  IF p IS NULL THEN RETURN 'False'; END IF;
  SET s = REPLACE(TRIM(p), '/', bs);
  WHILE LOCATE(CONCAT(bs, bs), s) > 0 DO
    SET s = REPLACE(s, CONCAT(bs, bs), bs);
  END WHILE;
  SET n = SUBSTRING_INDEX(s, bs, -1);
  IF n = '' OR CHAR_LENGTH(n) > 255 THEN RETURN 'False'; END IF;
  IF EXISTS (SELECT 1 FROM pageimporttable WHERE pagename = n) THEN
    RETURN n;
  END IF;
  IF n REGEXP '^[0-9]{6,8}-[^-]+-[0-9]{2,}[.]lyd$' THEN
    SET shortname = SUBSTRING_INDEX(SUBSTRING_INDEX(n, '-', 2), '-', -1);
    IF EXISTS (SELECT 1 FROM editions WHERE edshortname = shortname) THEN
      RETURN n;
    END IF;
  END IF;
  RETURN 'False';
END//

-- Transfer_page(edition, from page, to page, story code): moves the
-- story's assignment in that edition from one page to another and
-- answers with a text for the user.  The moved rows (every version of the
-- story on the from page) get flow 'T' (transferred; counts as placed
-- until it is flown on the new page, which sets 'Y') and the time of the
-- transfer.  Refused, with nothing changed, when:
--   * the to page is not a page of the edition's default page set, or is
--     the from page;
--   * the story has no assignment on the from page;
--   * the story is flown ('Y') on the from page: its boxes stand there and
--     must be taken off first;
--   * the story already has an assignment of the same version on the to
--     page.
-- The change is recorded in backuptable like the layout's own changes.
DROP FUNCTION IF EXISTS Transfer_page//
CREATE FUNCTION Transfer_page(edition INT, frompage INT, topage INT, code VARCHAR(60))
  RETURNS VARCHAR(1999)
  MODIFIES SQL DATA
BEGIN
  DECLARE n INT DEFAULT 0;
  IF edition IS NULL OR frompage IS NULL OR topage IS NULL OR code IS NULL OR code = '' THEN
    RETURN 'Transfer refused: edition, pages and story must be given.';
  END IF;
  IF topage = frompage THEN
    RETURN CONCAT('Transfer refused: story ', code, ' is already on page ', frompage, '.');
  END IF;
  IF NOT EXISTS (SELECT 1 FROM layoutpagedummy a JOIN editionpages b
                   ON b.EditionCode = a.editioncode AND b.Pagecode = a.pagecode
                  WHERE a.editioncode = edition AND b.Isdefault = 'y' AND a.pageno = topage) THEN
    RETURN CONCAT('Transfer refused: page ', topage, ' does not exist in this edition.');
  END IF;
  SELECT COUNT(*) INTO n FROM storypageassignmentdetails
   WHERE storycode = code AND edsupcode = edition AND pageno = frompage;
  IF n = 0 THEN
    RETURN CONCAT('Transfer refused: story ', code, ' is not assigned to page ', frompage, '.');
  END IF;
  IF EXISTS (SELECT 1 FROM storypageassignmentdetails
              WHERE storycode = code AND edsupcode = edition AND pageno = frompage
                AND flow = 'Y') THEN
    RETURN CONCAT('Transfer refused: story ', code, ' is laid out on page ', frompage,
                  '. Take it off the page first.');
  END IF;
  IF EXISTS (SELECT 1 FROM storypageassignmentdetails a JOIN storypageassignmentdetails b
                ON b.storycode = a.storycode AND b.versioncode = a.versioncode
               AND b.edsupcode = a.edsupcode
              WHERE a.storycode = code AND a.edsupcode = edition
                AND a.pageno = frompage AND b.pageno = topage) THEN
    RETURN CONCAT('Transfer refused: story ', code, ' is already assigned to page ', topage, '.');
  END IF;
  UPDATE storypageassignmentdetails
     SET pageno = topage, flow = 'T', StoryFlowTime = NOW()
   WHERE storycode = code AND edsupcode = edition AND pageno = frompage;
  INSERT INTO backuptable(sqlstatement)
  VALUES (CONCAT('Transfer_page(', edition, ',', frompage, ',', topage, ',''',
                 REPLACE(code, '''', ''''''), ''')'));
  RETURN CONCAT('Story ', code, ' transferred from page ', frompage, ' to page ', topage, '.');
END//

DELIMITER ;
