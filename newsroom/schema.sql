-- FolioSet newsroom database: tables of the editorial and layout side.
--
-- The plug-in builds its statements as literal text and spells table and
-- column names with changing capitals (EdorsupCode / edorsupcode), so the
-- server runs with lower_case_table_names=1; column names are
-- case-insensitive in MariaDB anyway.  All text is 8-bit (latin1, used as
-- Windows-1252): story files carry script-font bytes 0x80-0xFF.
--
-- Conventions:
--   * codes that statements compare unquoted (editioncode=3, pageno=5) are
--     INT; quoted comparisons ('3') convert as well;
--   * date-time columns compared with 'yyyy-mm-dd 04:00:00' windows are
--     DATETIME, issue dates compared with 'yyyy-mm-dd' are DATE;
--   * story files are LONGTEXT (not BLOB) so that the driver hands them out
--     as character data in pieces;
--   * where a statement uses a scalar sub-query that must return one row
--     (default page set, version, caption, import name) a unique key keeps
--     a second row out, so the sub-query cannot fail at run time.

-- ---------------------------------------------------------------- audit
CREATE TABLE IF NOT EXISTS backuptable (
  id            BIGINT      NOT NULL AUTO_INCREMENT,
  sqlstatement  LONGTEXT    NULL,
  loggedat      DATETIME    NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- -------------------------------------------------------- users, rights
-- One row only: the login reads it with a scalar sub-query.
CREATE TABLE IF NOT EXISTS versiondetails (
  id             TINYINT     NOT NULL DEFAULT 1,
  layoutversion  VARCHAR(50) NULL,
  PRIMARY KEY (id),
  CONSTRAINT versiondetails_one_row CHECK (id = 1)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- UserCode is user name + '@' + server name; the password is compared as
-- stored, byte for byte (latin1_bin), so 'Demo' is not 'demo'.
CREATE TABLE IF NOT EXISTS employee (
  EmployeeCode  VARCHAR(49)  NOT NULL,
  UserCode      VARCHAR(100) NOT NULL,
  Password      VARCHAR(50)  CHARACTER SET latin1 COLLATE latin1_bin NULL,
  Groupcode     VARCHAR(49)  NULL,
  Firstname     VARCHAR(50)  NULL,
  Lastname      VARCHAR(50)  NULL,
  PRIMARY KEY (EmployeeCode),
  UNIQUE KEY employee_usercode (UserCode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE IF NOT EXISTS userpermissions (
  employeecode    VARCHAR(49) NOT NULL,
  permissioncode  VARCHAR(9)  NOT NULL,
  PRIMARY KEY (employeecode, permissioncode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Pages an employee (Cperson) may compose: edition, page set, page.
CREATE TABLE IF NOT EXISTS layoutcomposingright (
  Cperson     VARCHAR(49) NOT NULL,
  EdorsupCode INT         NOT NULL,
  Pagecode    INT         NOT NULL,
  PageNo      INT         NOT NULL,
  PRIMARY KEY (Cperson, EdorsupCode, Pagecode, PageNo),
  KEY layoutcomposingright_edition (EdorsupCode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- ------------------------------------------------------ editions, pages
CREATE TABLE IF NOT EXISTS editions (
  EditionCode     INT         NOT NULL,
  Description     VARCHAR(99) NOT NULL,
  edshortname     VARCHAR(10) NULL,
  defaultpagecode INT         NULL,
  censhname       VARCHAR(20) NULL,
  PRIMARY KEY (EditionCode),
  UNIQUE KEY editions_description (Description)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Page sets: a page set is a number of pages in an edition.
CREATE TABLE IF NOT EXISTS pagecodes (
  pagecode  INT NOT NULL,
  noofpages INT NOT NULL,
  PRIMARY KEY (pagecode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Page sets of an edition; Isdefault 'y' marks the one in use.  Statements
-- read the default with "(select pagecode ... and isdefault='y')", so at
-- most one default per edition is allowed (default_edition is unique).
CREATE TABLE IF NOT EXISTS editionpages (
  EditionCode     INT     NOT NULL,
  Pagecode        INT     NOT NULL,
  Isdefault       CHAR(1) NOT NULL DEFAULT 'n',
  default_edition INT AS (IF(Isdefault = 'y', EditionCode, NULL)) PERSISTENT,
  PRIMARY KEY (EditionCode, Pagecode),
  UNIQUE KEY editionpages_one_default (default_edition)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Page templates and geometry (lengths in inches).  The template file is
-- the template folder of the settings + '\' + dummypath + '.lyd'.
CREATE TABLE IF NOT EXISTS layoutpagedummy (
  editioncode      INT          NOT NULL,
  pagecode         INT          NOT NULL,
  pageno           INT          NOT NULL,
  logicalpageno    INT          NULL,
  dummypath        VARCHAR(255) NULL,
  pagetitle        VARCHAR(255) NULL,
  leftmargin       DOUBLE       NULL,
  rightmargin      DOUBLE       NULL,
  topmargin        DOUBLE       NULL,
  bottommargin     DOUBLE       NULL,
  pageheight       DOUBLE       NULL,
  pagewidth        DOUBLE       NULL,
  numcols          INT          NULL,
  gutterwidth      DOUBLE       NULL,
  pagereleasetime  TIME         NULL,
  colorpage        VARCHAR(5)   NULL,
  continuepage     VARCHAR(5)   NULL,
  libraryname      VARCHAR(100) NULL,
  ININAME          VARCHAR(255) NULL,
  PRIMARY KEY (editioncode, pagecode, pageno)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- The day's page of a template by weekday (pageday 0 = Sunday ... 6 =
-- Saturday) and the name of the day's page file once it exists.
CREATE TABLE IF NOT EXISTS layoutdailypagedummy (
  editioncode INT          NOT NULL,
  pagecode    INT          NOT NULL,
  pageno      INT          NOT NULL,
  pageday     TINYINT      NOT NULL,
  dummypath   VARCHAR(255) NULL,
  pagename    VARCHAR(50)  NULL,
  colorpage   VARCHAR(5)   NULL,
  PRIMARY KEY (editioncode, pagecode, pageno, pageday),
  KEY layoutdailypagedummy_page (editioncode, pageno)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- ------------------------------------------------------------ page lock
-- One row per page and issue date.  The unique key makes the row the
-- lock: when two workstations open a fresh page at once, the second
-- insert is refused (duplicate key) instead of creating a second holder.
-- The trigger below refuses handing a held page to another holder.
CREATE TABLE IF NOT EXISTS pagerelease (
  id                BIGINT      NOT NULL AUTO_INCREMENT,
  EduOrSupCode      INT         NOT NULL,
  PageNo            INT         NOT NULL,
  pagedate          DATE        NOT NULL,
  PageStartTime     DATETIME    NULL,
  EmployeeCode      VARCHAR(49) NULL,
  -- The holder: empty (or NULL, as other newsroom programs leave it) when the page is free.
  userid            VARCHAR(49) NULL DEFAULT '',
  status1           VARCHAR(50) NULL DEFAULT '',
  status            VARCHAR(50) NULL,
  ad_flow_status    VARCHAR(5)  NULL,
  pagename          VARCHAR(100) NULL,
  Rdate             DATETIME    NULL,
  release_page      CHAR(1)     NULL,
  user_name         VARCHAR(49) NULL,
  machine           VARCHAR(50) NULL,
  NewsDummyFlowTime DATETIME    NULL,
  FlowAdDummyTime   DATETIME    NULL,
  flag              CHAR(1)     NULL,
  Enddate           DATETIME    NULL,
  -- When the current holder took the page (shown before a page left held is taken over).
  HeldSince         DATETIME    NULL,
  -- The holder's last sign of life: its workstation stamps every page it holds while it runs; a
  -- page is taken over only from a holder silent for long (or without one: ended or crashed).
  HolderAlive       DATETIME    NULL,
  PRIMARY KEY (id),
  UNIQUE KEY pagerelease_page_day (EduOrSupCode, PageNo, pagedate),
  KEY pagerelease_start (EduOrSupCode, PageNo, PageStartTime),
  -- The sign of life is stamped by holder: only the holder's rows are touched (and locked).
  KEY pagerelease_holder (userid, status1)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- A database made before the holder's time was kept gets its column; one made before the sign of
-- life was kept gets that column and its key.
ALTER TABLE pagerelease ADD COLUMN IF NOT EXISTS HeldSince DATETIME NULL;
ALTER TABLE pagerelease ADD COLUMN IF NOT EXISTS HolderAlive DATETIME NULL;
ALTER TABLE pagerelease ADD KEY IF NOT EXISTS pagerelease_holder (userid, status1);

CREATE TABLE IF NOT EXISTS pagepreview (
  Editioncode      INT          NOT NULL,
  PageNo           INT          NOT NULL,
  previewdate      DATE         NOT NULL,
  previewimagepath VARCHAR(500) NULL,
  PRIMARY KEY (Editioncode, PageNo, previewdate)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Imported pages: the name of the day's page file per page and work date.
CREATE TABLE IF NOT EXISTS pageimporttable (
  editioncode INT          NOT NULL,
  pageno      INT          NOT NULL,
  sdate       DATE         NOT NULL,
  empcpde     VARCHAR(49)  NULL,
  pagename    VARCHAR(200) NULL,
  PRIMARY KEY (editioncode, pageno, sdate)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE IF NOT EXISTS ppi_details (
  id          BIGINT      NOT NULL AUTO_INCREMENT,
  editioncode INT         NOT NULL,
  edshortname VARCHAR(10) NULL,
  centername  VARCHAR(50) NULL,
  pagedate    DATE        NULL,
  flag        CHAR(1)     NULL,
  pageno      INT         NULL,
  pagecode    INT         NULL,
  PRIMARY KEY (id),
  KEY ppi_details_page (editioncode, pageno, pagedate)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- ---------------------------------------------------------------- stories
-- Story record of the editorial system (metadata; the file of a
-- continuation part is written here as well).
CREATE TABLE IF NOT EXISTS storyinfo (
  storycode    VARCHAR(60)   NOT NULL,
  version      INT           NOT NULL,
  cols         INT           NULL,
  depth        INT           NULL,
  styfile      LONGTEXT      NULL,
  status       VARCHAR(20)   NULL,
  storydate    DATETIME      NULL,
  tdate        DATETIME      NULL,
  comments     TEXT          NULL,
  keywords     TEXT          NULL,
  source       VARCHAR(200)  NULL,
  author       VARCHAR(200)  NULL,
  owner        VARCHAR(200)  NULL,
  priority     VARCHAR(20)   NULL,
  languagecode VARCHAR(10)   NULL,
  assigned     VARCHAR(20)   NULL,
  deskcode     VARCHAR(10)   NULL,
  slug         VARCHAR(1000) NULL,
  PRIMARY KEY (storycode, version)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- The story file the layout flows (read in pieces).
CREATE TABLE IF NOT EXISTS storyinfo2 (
  storycode VARCHAR(60) NOT NULL,
  version   INT         NOT NULL,
  styfile   LONGTEXT    NULL,
  PRIMARY KEY (storycode, version)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Approved stories; TDate is the approval time that places a story in a
-- paper day.
CREATE TABLE IF NOT EXISTS approvedstory (
  storycode  VARCHAR(60)  NOT NULL,
  version    INT          NOT NULL,
  filename   VARCHAR(255) NULL,
  TDate      DATETIME     NULL,
  author     VARCHAR(200) NULL,
  assignedby VARCHAR(20)  NULL,
  deskcode   VARCHAR(10)  NULL,
  PRIMARY KEY (storycode, version),
  KEY approvedstory_tdate (TDate)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- One row per story, version, edition and page; flow is the layout state:
-- 'N' assigned, 'Y' flown, 'D' taken off, 'T' transferred, ' ' a
-- continuation part not yet released for flowing.
CREATE TABLE IF NOT EXISTS storypageassignmentdetails (
  id            BIGINT      NOT NULL AUTO_INCREMENT,
  storycode     VARCHAR(60) NOT NULL,
  versioncode   INT         NOT NULL,
  edsupcode     INT         NULL,
  edorsup       VARCHAR(10) NULL,
  pagecode      INT         NULL,
  pageno        INT         NULL,
  zone          VARCHAR(5)  NULL,
  flow          VARCHAR(1)  NOT NULL DEFAULT 'N',
  StoryFlowTime DATETIME    NULL,
  FlowTime      DATETIME    NULL,
  noofcols      INT         NULL,
  depthofstory  INT         NULL,
  priority      VARCHAR(20) NULL,
  PRIMARY KEY (id),
  UNIQUE KEY storypage_assignment (storycode, versioncode, edsupcode, pageno),
  KEY storypage_page (edsupcode, pageno)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Groups of similar stories: a new code and the old code it replaces.
CREATE TABLE IF NOT EXISTS LocalStoryCheck (
  OldStoryCode VARCHAR(60) NOT NULL,
  StoryCode    VARCHAR(60) NOT NULL,
  PRIMARY KEY (OldStoryCode, StoryCode),
  KEY localstorycheck_new (StoryCode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE IF NOT EXISTS storycontinuationtable (
  storycode             VARCHAR(60) NOT NULL,
  continuationstorycode VARCHAR(60) NOT NULL,
  pageno                INT         NULL,
  PRIMARY KEY (continuationstorycode),
  KEY storycontinuation_story (storycode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- A continuation in progress: written in the unit that stores the part's rows, deleted once the
-- continued body's page is saved with its cut and copied to the server (or when the part goes). A
-- row still here after its workstation went means the cut may never have reached the page file:
-- whichever of the two pages is opened next settles it (pageno: the continued body's page;
-- continuationpageno: the part's).
CREATE TABLE IF NOT EXISTS continuationstep (
  continuationstorycode VARCHAR(60) NOT NULL,
  storycode             VARCHAR(60) NOT NULL,
  edsupcode             INT         NOT NULL,
  pageno                INT         NOT NULL,
  continuationpageno    INT         NOT NULL,
  PRIMARY KEY (continuationstorycode),
  KEY continuationstep_page (edsupcode, pageno),
  KEY continuationstep_part_page (edsupcode, continuationpageno)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Pictures of a story: path is the original (the caption is looked up by
-- it), processimagepath the image the layout imports; image sizes in
-- inches, col the width in columns; scan '2' = not yet scanned.
CREATE TABLE IF NOT EXISTS storypictures (
  id               BIGINT       NOT NULL AUTO_INCREMENT,
  storycode        VARCHAR(60)  NOT NULL,
  path             VARCHAR(255) NULL,
  processimagepath VARCHAR(255) NULL,
  image_height     DOUBLE       NULL,
  image_width      DOUBLE       NULL,
  col              DOUBLE       NULL,
  position         VARCHAR(20)  NULL,
  scan             VARCHAR(5)   NULL,
  PRIMARY KEY (id),
  KEY storypictures_story (storycode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Captions by picture file; one caption per file (scalar sub-query).
CREATE TABLE IF NOT EXISTS photoinfo2 (
  FILEPATH VARCHAR(255) NOT NULL,
  caption  TEXT         NULL,
  PRIMARY KEY (FILEPATH)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- The story desk (folio-web): a story held by the editor who has it open, and a revision counted
-- up by every save, so that a save made on an older revision (another editor saved meanwhile) is
-- refused. A hold older than 15 minutes is taken over by the next editor.
CREATE TABLE IF NOT EXISTS storydesk (
  storycode VARCHAR(60) NOT NULL,
  revision  INT         NOT NULL DEFAULT 0,
  heldby    VARCHAR(49) NULL,
  heldsince DATETIME    NULL,
  changedby VARCHAR(49) NULL,
  changedat DATETIME    NULL,
  PRIMARY KEY (storycode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Every change the desk makes: who, on which workstation, when, what (written in the change's unit).
CREATE TABLE IF NOT EXISTS desklog (
  id           BIGINT       NOT NULL AUTO_INCREMENT,
  storycode    VARCHAR(60)  NOT NULL,
  employeecode VARCHAR(49)  NOT NULL,
  machine      VARCHAR(60)  NULL,
  action       VARCHAR(20)  NOT NULL,
  detail       VARCHAR(500) NULL,
  loggedat     DATETIME     NOT NULL,
  PRIMARY KEY (id),
  KEY desklog_story (storycode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Photo desk requests (scanner flag).
CREATE TABLE IF NOT EXISTS photoinfo (
  id        BIGINT       NOT NULL AUTO_INCREMENT,
  storycode VARCHAR(60)  NULL,
  FILEPATH  VARCHAR(255) NULL,
  toscanner CHAR(1)      NOT NULL DEFAULT '0',
  PRIMARY KEY (id),
  KEY photoinfo_story (storycode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- ------------------------------------------------------------ ad dummies
CREATE TABLE IF NOT EXISTS AdDummyInfo (
  id              BIGINT      NOT NULL AUTO_INCREMENT,
  EditionCode     INT         NOT NULL,
  PageNo          INT         NOT NULL,
  AdDummySaveTime DATETIME    NULL,
  AdUser          VARCHAR(49) NULL,
  PRIMARY KEY (id),
  KEY addummyinfo_page (EditionCode, PageNo)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- ------------------------------------------------- duplicate matter check
CREATE TABLE IF NOT EXISTS duplicacycheck (
  id          BIGINT   NOT NULL AUTO_INCREMENT,
  editioncode INT      NOT NULL,
  pageno      INT      NOT NULL,
  BoxUniqueID BIGINT   NOT NULL,
  -- Compared byte for byte: story text is 8-bit glyph codes, and a case- or accent-blind
  -- collation would call different glyphs the same.
  Matter      LONGTEXT CHARACTER SET latin1 COLLATE latin1_bin NULL,
  matter1     TEXT     NULL,
  matter2     TEXT     NULL,
  matter3     TEXT     NULL,
  storydate   DATETIME NULL,
  printwindow SMALLINT NULL,
  PRIMARY KEY (id),
  KEY duplicacycheck_page (editioncode, pageno),
  KEY duplicacycheck_order (editioncode, pageno, BoxUniqueID),
  KEY duplicacycheck_window (editioncode, printwindow),
  KEY duplicacycheck_box (BoxUniqueID, pageno, editioncode),
  KEY duplicacycheck_date (storydate)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- printwindow: the window of the fingerprints a row was stored with (fingerprints.h); NULL for a
-- row stored before the rows had fingerprints, which the check reads whole until the page is
-- passed again or the day's purge takes it. The check reads the edition's windows by their key,
-- and looks for a piece too short for the fingerprints in the order of page and box, stopping at
-- the first row that holds it. Added to a database made with an older schema when this file is
-- loaded again.
ALTER TABLE duplicacycheck ADD COLUMN IF NOT EXISTS printwindow SMALLINT NULL,
  ADD KEY IF NOT EXISTS duplicacycheck_order (editioncode, pageno, BoxUniqueID),
  ADD KEY IF NOT EXISTS duplicacycheck_window (editioncode, printwindow);

-- The fingerprints of the stored matter that the duplicate check looks pieces up by instead of
-- scanning every row: of every window of printwindow hashes of 4 characters the smallest, with its
-- position in Matter and the hashes of the 8 characters before and after it (32 bits of each; 0
-- where Matter has none): a lookup finds a fingerprint with the context before it by the key's
-- first part, and with the context after it as well where the piece holds it.
-- Written with its row in one transaction, kept in the order of the page, and found by
-- duplicacyprint_find. No foreign key: a page passed again deletes only its rows, and its old
-- fingerprints (checkid below the page's first row) go at the following checks as one range of the
-- key, some thousands at a time; those of the rows that the day's purge deleted go those of fifty
-- rows at a time (by checkid below the oldest row kept), so that neither a pass nor the first check
-- of a day waits for thousands or millions of deletions.
-- A fingerprint without its row is never a hit: the check reads the rows first. A table of an
-- older schema (without pageno, at most a day's index) is made again, and the rows it indexed are
-- marked as rows without fingerprints, which the check reads whole until they are stored again.
SET @old_prints = (SELECT COUNT(*) > 0 FROM information_schema.tables WHERE table_schema = DATABASE()
                   AND table_name = 'duplicacyprint')
              AND (SELECT COUNT(*) = 0 FROM information_schema.columns WHERE table_schema = DATABASE()
                   AND table_name = 'duplicacyprint' AND column_name = 'pageno');
SET @unprint_rows = IF(@old_prints, 'UPDATE duplicacycheck SET printwindow = NULL', 'DO 0');
PREPARE unprint_rows FROM @unprint_rows;
EXECUTE unprint_rows;
DEALLOCATE PREPARE unprint_rows;
SET @drop_prints = IF(@old_prints, 'DROP TABLE duplicacyprint', 'DO 0');
PREPARE drop_prints FROM @drop_prints;
EXECUTE drop_prints;
DEALLOCATE PREPARE drop_prints;
CREATE TABLE IF NOT EXISTS duplicacyprint (
  editioncode INT    NOT NULL,
  pageno      INT    NOT NULL,
  printhash   INT    NOT NULL,
  checkid     BIGINT NOT NULL,
  pos         INT    NOT NULL,
  hashbefore  INT    NOT NULL,
  hashafter   INT    NOT NULL,
  PRIMARY KEY (editioncode, pageno, checkid, pos),
  KEY duplicacyprint_find (editioncode, printhash, hashbefore, hashafter),
  KEY duplicacyprint_row (checkid)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- The gram filter of a page's rows for the pieces too short for the fingerprints (a box's last
-- piece): every run of gramlength characters of the page's Matter hashed twice into the bit array
-- grams (gramsize bytes, a power of two). Written with the page's rows in one transaction; firstid
-- is the id of the page's first row then, so that the check trusts a filter only for the rows it
-- was made with (a page without a filter for its rows has all of them read). The filters of
-- earlier days go fifty at each check after the day's purge.
CREATE TABLE IF NOT EXISTS duplicacygrams (
  editioncode INT      NOT NULL,
  pageno      INT      NOT NULL,
  firstid     BIGINT   NOT NULL,
  gramlength  SMALLINT NOT NULL,
  gramsize    INT      NOT NULL,
  grams       LONGBLOB NOT NULL,
  storydate   DATETIME NULL,
  PRIMARY KEY (editioncode, pageno),
  KEY duplicacygrams_date (storydate)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- What each page's duplicate check came to on a work day: how many pieces stood elsewhere already
-- (0: none) and whether the user passed the page anyway or cancelled (also when the pass stopped
-- after the check). The latest check of the day counts; rows of earlier days stay as the day's record
-- for "PAGE IMAGES"/"KeepDays" days, then the checks delete them a few at a time, by the day's key.
CREATE TABLE IF NOT EXISTS duplicacyresult (
  editioncode INT         NOT NULL,
  pageno      INT         NOT NULL,
  workdate    DATE        NOT NULL,
  hits        INT         NOT NULL,
  outcome     VARCHAR(10) NOT NULL,
  checkedat   DATETIME    NULL,
  PRIMARY KEY (editioncode, pageno, workdate),
  KEY duplicacyresult_day (workdate)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;
ALTER TABLE duplicacyresult ADD KEY IF NOT EXISTS duplicacyresult_day (workdate);

-- The index of an older schema: every fourth position of every row.
DROP TABLE IF EXISTS duplicacygram;

-- -------------------------------------------- centres and page transfer
CREATE TABLE IF NOT EXISTS centers (
  centercode  INT         NOT NULL,
  description VARCHAR(99) NULL,
  PRIMARY KEY (centercode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE IF NOT EXISTS centerlayoutpages (
  sno        INT          NOT NULL AUTO_INCREMENT,
  filepath1  VARCHAR(500) NULL,
  pagename   VARCHAR(200) NULL,
  curdate    DATETIME     NULL,
  centercode INT          NULL,
  PRIMARY KEY (sno),
  KEY centerlayoutpages_day (curdate, centercode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE IF NOT EXISTS ftpcenters (
  centercode  INT         NOT NULL,
  description VARCHAR(99) NULL,
  PRIMARY KEY (centercode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- Transfer queue; sno is taken as max(sno)+1 by the sender, the primary
-- key refuses a second sender that raced for the same number.
CREATE TABLE IF NOT EXISTS cfoautosent (
  sno         INT          NOT NULL,
  editioncode INT          NULL,
  pagecode    INT          NULL,
  cfodate     DATE         NULL,
  flag        CHAR(1)      NULL,
  centername  VARCHAR(50)  NULL,
  pagename    VARCHAR(255) NULL,
  cfoflag     VARCHAR(5)   NULL,
  empcode     VARCHAR(49)  NULL,
  PRIMARY KEY (sno)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- ------------------------------------------------------------- story changes
-- Every change to a row that the story palette lists or reads for a story (its approval, its page
-- assignments and flow marks, its pictures, its story file) leaves the story's code here, by the
-- triggers below. A palette that keeps its rows reads only the codes changed since its last look
-- (rev above the last it saw, or changedat in the minute before that look: a change committed late
-- carries a lower rev), and lists those stories again. Rows older than a day are deleted by the
-- palettes a step at a time.
CREATE TABLE IF NOT EXISTS storychanges (
  rev       BIGINT      NOT NULL AUTO_INCREMENT,
  storycode VARCHAR(60) NOT NULL,
  changedat DATETIME    NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (rev),
  KEY storychanges_at (changedat)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- ------------------------------------------------------------- triggers
-- A held page (userid not empty) is not handed to another holder: the
-- lock statements overwrite userid/status1 without looking, and two
-- workstations that both passed the holder check would otherwise take
-- turns owning the page.  Giving the page back (empty holder) is always
-- allowed; the holder may re-take it.  The same applies to the holder
-- stamp (user_name, machine) written at open.
DROP TRIGGER IF EXISTS pagerelease_keep_holder;
DELIMITER //
CREATE TRIGGER pagerelease_keep_holder BEFORE UPDATE ON pagerelease
FOR EACH ROW
BEGIN
  IF OLD.userid <> '' AND NEW.userid <> ''
     AND (NEW.userid <> OLD.userid OR NEW.status1 <> OLD.status1) THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Page is held by another workstation';
  END IF;
  IF NEW.userid <> ''
     AND (NOT (NEW.user_name <=> OLD.user_name) OR NOT (NEW.machine <=> OLD.machine))
     AND (NOT (NEW.user_name <=> NEW.userid) OR NOT (NEW.machine <=> NEW.status1)) THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Page is held by another workstation';
  END IF;
END//
DELIMITER ;

-- The story palette's change log (storychanges above): a row for each story whose rows changed.
CREATE OR REPLACE TRIGGER storychanges_approved_insert AFTER INSERT ON approvedstory
  FOR EACH ROW INSERT INTO storychanges (storycode) VALUES (NEW.storycode);
CREATE OR REPLACE TRIGGER storychanges_approved_update AFTER UPDATE ON approvedstory
  FOR EACH ROW INSERT INTO storychanges (storycode) SELECT NEW.storycode UNION SELECT OLD.storycode;
CREATE OR REPLACE TRIGGER storychanges_approved_delete AFTER DELETE ON approvedstory
  FOR EACH ROW INSERT INTO storychanges (storycode) VALUES (OLD.storycode);
CREATE OR REPLACE TRIGGER storychanges_assigned_insert AFTER INSERT ON storypageassignmentdetails
  FOR EACH ROW INSERT INTO storychanges (storycode) VALUES (NEW.storycode);
CREATE OR REPLACE TRIGGER storychanges_assigned_update AFTER UPDATE ON storypageassignmentdetails
  FOR EACH ROW INSERT INTO storychanges (storycode) SELECT NEW.storycode UNION SELECT OLD.storycode;
CREATE OR REPLACE TRIGGER storychanges_assigned_delete AFTER DELETE ON storypageassignmentdetails
  FOR EACH ROW INSERT INTO storychanges (storycode) VALUES (OLD.storycode);
CREATE OR REPLACE TRIGGER storychanges_pictures_insert AFTER INSERT ON storypictures
  FOR EACH ROW INSERT INTO storychanges (storycode) VALUES (NEW.storycode);
CREATE OR REPLACE TRIGGER storychanges_pictures_update AFTER UPDATE ON storypictures
  FOR EACH ROW INSERT INTO storychanges (storycode) SELECT NEW.storycode UNION SELECT OLD.storycode;
CREATE OR REPLACE TRIGGER storychanges_pictures_delete AFTER DELETE ON storypictures
  FOR EACH ROW INSERT INTO storychanges (storycode) VALUES (OLD.storycode);
CREATE OR REPLACE TRIGGER storychanges_file_insert AFTER INSERT ON storyinfo2
  FOR EACH ROW INSERT INTO storychanges (storycode) VALUES (NEW.storycode);
CREATE OR REPLACE TRIGGER storychanges_file_update AFTER UPDATE ON storyinfo2
  FOR EACH ROW INSERT INTO storychanges (storycode) SELECT NEW.storycode UNION SELECT OLD.storycode;
CREATE OR REPLACE TRIGGER storychanges_file_delete AFTER DELETE ON storyinfo2
  FOR EACH ROW INSERT INTO storychanges (storycode) VALUES (OLD.storycode);
