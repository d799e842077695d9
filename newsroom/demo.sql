-- FolioSet newsroom database: demo data for a small newsroom.
--
-- Two editions (City, Metro) with a page set of 8 pages each and a supplement
-- numbered on from the main book (at the end of this file), their page
-- templates, three employees, and one paper day of approved stories with
-- their story files, pictures and page assignments.  Story and page dates
-- follow the server clock at load time: the work day is today, or
-- yesterday before 04:00, and the issue date is the day after it.
--
-- Log-ins (server name "newsroom"):
--   demo  / demo   -> E001, group 1, composes every edition
--   chief / chief  -> E002, group 3 (template saving), permission Ci
--   maya  / maya   -> E003, group 1, composes Metro pages 1-4

SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_BACKSLASH_ESCAPES');

SET @workday = IF(HOUR(NOW()) < 4, CURDATE() - INTERVAL 1 DAY, CURDATE());
SET @issueday = @workday + INTERVAL 1 DAY;

INSERT INTO versiondetails (id, layoutversion) VALUES (1, '2.0');

INSERT INTO employee (EmployeeCode, UserCode, Password, Groupcode, Firstname, Lastname) VALUES
  ('E001', 'demo@newsroom',  'demo',  '1', 'Dana',  'Demo'),
  ('E002', 'chief@newsroom', 'chief', '3', 'Carl',  'Chief'),
  ('E003', 'maya@newsroom',  'maya',  '1', 'Maya',  'Stone');

INSERT INTO userpermissions (employeecode, permissioncode) VALUES ('E002', 'Ci');

INSERT INTO editions (EditionCode, Description, edshortname, defaultpagecode, censhname) VALUES
  (1, 'City Edition',  'CTY', 1, 'HQ'),
  (2, 'Metro Edition', 'MET', 1, 'HQ');

INSERT INTO pagecodes (pagecode, noofpages) VALUES (1, 8), (2, 12);

INSERT INTO editionpages (EditionCode, Pagecode, Isdefault) VALUES
  (1, 1, 'y'), (1, 2, 'n'), (2, 1, 'y');

-- Templates: <template folder>\City-01.lyd ... \Metro-08.lyd; the folder
-- itself is a workstation setting (for example c:\folioset\templates).
-- Broadsheet in inches: 13 x 21.5, 8 columns.
INSERT INTO layoutpagedummy (editioncode, pagecode, pageno, logicalpageno, dummypath, pagetitle,
       leftmargin, rightmargin, topmargin, bottommargin, pageheight, pagewidth, numcols, gutterwidth,
       pagereleasetime, colorpage, continuepage, libraryname, ININAME)
SELECT e.EditionCode, 1, s.seq, s.seq,
       CONCAT(IF(e.EditionCode = 1, 'City', 'Metro'), '-', LPAD(s.seq, 2, '0')),
       ELT(s.seq, 'Front Page', 'City', 'Nation', 'World', 'Business', 'Editorial', 'Sports', 'Back Page'),
       0.5, 0.5, 0.75, 0.5, 21.5, 13.0, 8, 0.141,
       IF(s.seq = 1, '22:30', '21:00'),
       IF(s.seq IN (1, 8), 'y', 'n'),
       IF(s.seq = 7, 'y', 'n'),
       'news',
       CONCAT(IF(e.EditionCode = 1, 'City', 'Metro'), '.ini')
  FROM editions e, seq_1_to_8 s;

-- Daily pages for every weekday (pageday 0 = Sunday ... 6 = Saturday).
INSERT INTO layoutdailypagedummy (editioncode, pagecode, pageno, pageday, dummypath, pagename, colorpage)
SELECT a.editioncode, a.pagecode, a.pageno, d.seq, a.dummypath, NULL, a.colorpage
  FROM layoutpagedummy a, seq_0_to_6 d;

-- Composing rights.
INSERT INTO layoutcomposingright (Cperson, EdorsupCode, Pagecode, PageNo)
SELECT p.code, e.EditionCode, 1, s.seq
  FROM (SELECT 'E001' AS code UNION ALL SELECT 'E002') p, editions e, seq_1_to_8 s;
INSERT INTO layoutcomposingright (Cperson, EdorsupCode, Pagecode, PageNo)
SELECT 'E003', 2, 1, s.seq FROM seq_1_to_4 s;

INSERT INTO centers (centercode, description) VALUES (1, 'Head Office'), (2, 'North Bureau');
INSERT INTO ftpcenters (centercode, description) VALUES (2, 'North Bureau'), (3, 'Print Centre South');
INSERT INTO centerlayoutpages (filepath1, pagename, curdate, centercode) VALUES
  ('c:\folioset\upload\north\NorthRegion-01.lyd', 'NorthRegion-01.lyd', @workday + INTERVAL 18 HOUR, 2);

-- ----------------------------------------------------------------- stories
-- Builds a story file: format, one headline, an optional slug, the body.
-- Matter uses the in-line sequences of the story format (\S script font,
-- \B bold, \R roman ...).
DROP PROCEDURE IF EXISTS folio_demo_story;
DELIMITER //
CREATE PROCEDURE folio_demo_story(
  IN code VARCHAR(60), IN ver INT, IN title VARCHAR(200), IN author VARCHAR(20),
  IN ncols INT, IN headline VARCHAR(500), IN slug VARCHAR(1000), IN body TEXT,
  IN approved DATETIME)
BEGIN
  DECLARE nl CHAR(1) DEFAULT CHAR(10);
  DECLARE words INT DEFAULT CHAR_LENGTH(body) - CHAR_LENGTH(REPLACE(body, ' ', '')) + 1;
  DECLARE nchars INT DEFAULT CHAR_LENGTH(body);
  DECLARE nlines INT DEFAULT CEIL(CHAR_LENGTH(body) / 32 / ncols);
  DECLARE style TEXT;
  DECLARE f LONGTEXT;
  SET style = CONCAT(
    '\ScriptFont{Times New Roman}', nl, '\ScriptSize{%SIZE%}', nl, '\ScriptWeight{%WEIGHT%}', nl,
    '\RomanFont{Courier}', nl, '\RomanSize{9.0}', nl, '\RomanWeight{Normal}', nl,
    '\Track{0.0}', nl, '\Descent{0.0}', nl, '\Hscale{1}', nl, '\Leading{%LEAD%}', nl,
    '\Underline{0}', nl, '\Italic{0}', nl, '\Allignment{%ALIGN%}', nl, '\ColSpread{All Columns}', nl,
    '\FirstLineIndent{0.0"}', nl, '\Frame Thickness{0.0"}', nl, '\FrameColour{0,0,64}', nl,
    '\Textinset{0.0}', nl, '\BoxColour{255,255,255}', nl, '\TextColour{0,0,0}', nl,
    '\RuleAboveThickness{0}', nl, '\RuleAboveOffset{0}', nl, '\RuleBelowThickness{0}', nl,
    '\RuleBelowOffset{0}', nl, '\DropCapSize{0}', nl, '\DropCapCharacters{0}', nl,
    '\DropCapLines{0}', nl, '\DropCapDescender{0}', nl, '\StartColumn{1}', nl,
    '\NColumn{', ncols, '}', nl);
  SET f = CONCAT(
    '%StoryInfo', nl, '\Storyhead{', code, '}', nl, '\Version{', ver, '}', nl,
    '\Storytitle{', title, '}', nl, '\Source{Staff}', nl,
    '\PubDate{', DATE_FORMAT(approved + INTERVAL 1 DAY, '%m/%d/%Y'), '}', nl,
    '\DueDate{}', nl, '\DueTime{}', nl, '\Author{', author, '}', nl, '\Revision{1}', nl,
    '\Owner{', author, '}', nl, '\DateOfArrival{', DATE_FORMAT(approved, '%m/%d/%Y'), '}', nl,
    '\StoryCode{', code, '}', nl, '\Center{58}', nl, '\Categories{city}', nl,
    '\SubCategories{}', nl, '\KeyWords{}', nl, '\Refrences{}', nl, '\Priority{Low}', nl,
    '%Publication{}', nl, '\Publication{Daily}', nl, '\Editionlist{}', nl,
    '%defaults{}', nl, '\continue{0}', nl, '\continued{0}', nl,
    '%Storyformat', nl, '\ColumnTemplate{Normal}', nl, '\ColumnWidth{1.799213"}', nl,
    '\Gutter{0.133858"}', nl, '\Columns{', ncols, '}', nl, '\ColumnGrid{0.0}', nl,
    '\BoxThickness{0.0}', nl, '\Textinset{0.0}', nl, '\Headlines{1}', nl,
    '\Slugs{', IF(slug IS NULL, 0, 1), '}', nl, '\LinesPerColumn{', nlines, '}', nl,
    '\Words{', words, '}', nl, '\Chars{', nchars, '}', nl,
    '%Headline1', nl, '\Template{24Bold}', nl,
    REPLACE(REPLACE(REPLACE(REPLACE(style, '%SIZE%', '24.0'), '%WEIGHT%', 'Bold'),
            '%LEAD%', '26.0'), '%ALIGN%', 'left'),
    '\Lines{1}', nl, '\Matter{\S\B', headline, '}EndOfMatter', nl,
    IF(slug IS NULL, '', CONCAT(
      '%Slug1', nl, '\Template{12Italic}', nl,
      REPLACE(REPLACE(REPLACE(REPLACE(style, '%SIZE%', '12.0'), '%WEIGHT%', 'Normal'),
              '%LEAD%', '13.0'), '%ALIGN%', 'left'),
      '\Lines{1}', nl, '\Matter{\S', slug, '}EndOfMatter', nl)),
    '%Bodytext', nl, '\Template{Body}', nl,
    REPLACE(REPLACE(REPLACE(REPLACE(style, '%SIZE%', '9.5'), '%WEIGHT%', 'Normal'),
            '%LEAD%', '10.5'), '%ALIGN%', 'justified'),
    '\Lines{', nlines, '}', nl, '\Matter{\S', body, '}EndOfMatter', nl);

  INSERT INTO storyinfo (storycode, version, cols, depth, styfile, status, storydate, tdate,
                         comments, keywords, source, author, owner, priority, languagecode,
                         assigned, deskcode, slug)
  VALUES (code, ver, ncols, nlines, f, 'Approved', approved - INTERVAL 2 HOUR, approved,
          '', '', 'Staff', author, author, 'Low', 'EN', 'E002', 'CITY', IFNULL(slug, ''));
  INSERT INTO storyinfo2 (storycode, version, styfile) VALUES (code, ver, f);
  INSERT INTO approvedstory (storycode, version, filename, TDate, author, assignedby, deskcode)
  VALUES (code, ver, CONCAT('c:\folioset\stories\', code, '.sty'), approved, author, 'E002', 'CITY');
END//
DELIMITER ;

CALL folio_demo_story('CTY-1001', 1, 'Harbour bridge', 'JD0001', 3,
  'Harbour bridge reopens after two-year refit',
  'Traffic returns to the old crossing on Monday',
  CONCAT('\BPORTSIDE, ', DAYNAME(@workday), ':\B The harbour bridge will reopen to traffic on Monday ',
         'after a refit that took two years and cost the city 48 million. Engineers replaced ',
         'the deck, the cables and the lifting gear of the 1911 crossing. "It is good for ',
         'another hundred years," the city engineer said. Buses return to the bridge a week later.',
         CHAR(10), 'Cyclists get a separate lane on the east side.'),
  @workday + INTERVAL 10 HOUR);

CALL folio_demo_story('CTY-1002', 2, 'Council budget', 'MK0007', 2,
  'Council passes budget with more money for schools',
  NULL,
  CONCAT('\BPORTSIDE, ', DAYNAME(@workday), ':\B The city council passed next year''s budget ',
         'by 31 votes to 12 late last night. Schools receive 6 per cent more, roads 2 per cent ',
         'less. The opposition called the plan \Ia wish list\I and voted against it.'),
  @workday + INTERVAL 12 HOUR);

CALL folio_demo_story('CTY-1003', 1, 'Weather', 'WX0002', 1,
  'Storm warning for the coast',
  NULL,
  'Gale-force winds of up to 90 km/h are expected along the coast from this evening. The weather service advises boat owners to secure their moorings.',
  @workday + INTERVAL 15 HOUR);

CALL folio_demo_story('MET-2001', 1, 'Metro line', 'RS0004', 4,
  'Night trains on the metro from next month',
  'Trial runs on the two busiest lines',
  CONCAT('\BPORTSIDE, ', DAYNAME(@workday), ':\B Metro trains will run through the night on ',
         'Fridays and Saturdays from next month on lines 1 and 3, the transport authority ',
         'announced. Trains will run every 20 minutes between 1 am and 5 am.'),
  @workday + INTERVAL 16 HOUR);

-- A story whose headline is in the script font's 8-bit encoding.
CALL folio_demo_story('MET-2002', 1, 'Festival', 'RS0004', 2,
  CONCAT(UNHEX('E3F055C755'), ' ', UNHEX('DCE6A7D9'), ' ', UNHEX('D9E355E8B4')),
  NULL,
  CONCAT('The riverside festival opens on Friday with ', UNHEX('B7F0A4B7EAA4'),
         ' music and food from forty countries. \RAdmission is free.\S'),
  @workday + INTERVAL 17 HOUR);

-- An older version of the harbour story, replaced by CTY-1001 (similar
-- stories: the new code and the old code it replaces).
CALL folio_demo_story('CTY-0990', 1, 'Harbour bridge (earlier)', 'JD0001', 2,
  'Harbour bridge to reopen soon',
  NULL,
  'The harbour bridge is expected to reopen next week, the city said.',
  @workday + INTERVAL 8 HOUR);
INSERT INTO LocalStoryCheck (OldStoryCode, StoryCode) VALUES ('CTY-0990', 'CTY-1001');

DROP PROCEDURE folio_demo_story;

-- Page assignments of the day.
INSERT INTO storypageassignmentdetails
       (storycode, versioncode, edsupcode, edorsup, pagecode, pageno, zone, flow, noofcols, depthofstory, priority)
SELECT s.storycode, s.version, x.ed, 'E', 1, x.pg, 'A', 'N', s.cols, s.depth, s.priority
  FROM storyinfo s
  JOIN (SELECT 'CTY-1001' AS code, 1 AS ed, 1 AS pg
        UNION ALL SELECT 'CTY-1002', 1, 1
        UNION ALL SELECT 'CTY-1003', 1, 2
        UNION ALL SELECT 'CTY-0990', 1, 2
        UNION ALL SELECT 'CTY-1001', 2, 3
        UNION ALL SELECT 'MET-2001', 2, 1
        UNION ALL SELECT 'MET-2002', 2, 1) x ON x.code = s.storycode;

-- Pictures: the bridge story has a scanned photo with a caption, the
-- festival story a photo not yet scanned.
INSERT INTO storypictures (storycode, path, processimagepath, image_height, image_width, col, position, scan) VALUES
  ('CTY-1001', 'c:\folioset\photos\bridge.jpg', 'c:\folioset\photos\processed\bridge.jpg', 3.0, 3.7, 2, 'RIGHT', '1'),
  ('MET-2002', 'c:\folioset\photos\festival.jpg', 'c:\folioset\photos\processed\festival.jpg', 2.5, 3.7, 2, 'TOP', '2');
INSERT INTO photoinfo2 (FILEPATH, caption) VALUES
  ('c:\folioset\photos\bridge.jpg', 'The harbour bridge with its new deck, seen from the fish market.'),
  ('c:\folioset\photos\festival.jpg', 'Stalls go up on the river bank.');
INSERT INTO photoinfo (storycode, FILEPATH, toscanner) VALUES
  ('MET-2002', 'c:\folioset\photos\festival.jpg', '0');

-- ------------------------------------------------------------ supplement
-- A weekend supplement numbered on from the main book: its pages 1-4 (the page keys of the
-- templates, composing rights and daily dummies) print as pages 33-36 (logicalpageno), the number
-- its lock and release rows in pagerelease are kept under.
INSERT INTO editions (EditionCode, Description, edshortname, defaultpagecode, censhname) VALUES
  (3, 'Weekend Supplement', 'SUP', 3, 'HQ');
INSERT INTO pagecodes (pagecode, noofpages) VALUES (3, 4);
INSERT INTO editionpages (EditionCode, Pagecode, Isdefault) VALUES (3, 3, 'y');
INSERT INTO layoutpagedummy (editioncode, pagecode, pageno, logicalpageno, dummypath, pagetitle,
       leftmargin, rightmargin, topmargin, bottommargin, pageheight, pagewidth, numcols, gutterwidth,
       pagereleasetime, colorpage, continuepage, libraryname, ININAME)
SELECT 3, 3, s.seq, s.seq + 32, CONCAT('Supplement-', LPAD(s.seq, 2, '0')),
       ELT(s.seq, 'Cover', 'Travel', 'Food', 'Puzzles'),
       0.5, 0.5, 0.75, 0.5, 21.5, 13.0, 8, 0.141, '20:00', 'y', 'n', 'weekend', 'Supplement.ini'
  FROM seq_1_to_4 s;
INSERT INTO layoutdailypagedummy (editioncode, pagecode, pageno, pageday, dummypath, pagename, colorpage)
SELECT a.editioncode, a.pagecode, a.pageno, d.seq, a.dummypath, NULL, a.colorpage
  FROM layoutpagedummy a, seq_0_to_6 d WHERE a.editioncode = 3;
INSERT INTO layoutcomposingright (Cperson, EdorsupCode, Pagecode, PageNo)
SELECT p.code, 3, 3, s.seq
  FROM (SELECT 'E001' AS code UNION ALL SELECT 'E002') p, seq_1_to_4 s;
