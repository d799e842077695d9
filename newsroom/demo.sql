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
-- Head Office's page of the day, its name carrying an apostrophe.
INSERT INTO centerlayoutpages (filepath1, pagename, curdate, centercode) VALUES
  ('c:\folioset\upload\head\O''Hara-Special.lyd', 'O''Hara-Special.lyd', @workday + INTERVAL 20 HOUR, 1);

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
         CHAR(13), 'Cyclists get a separate lane on the east side.'),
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

-- A story whose headline is in the script font's 8-bit encoding; its body is plain text.
CALL folio_demo_story('MET-2002', 1, 'Festival', 'RS0004', 2,
  CONCAT(UNHEX('E3F055C755'), ' ', UNHEX('DCE6A7D9'), ' ', UNHEX('D9E355E8B4')),
  NULL,
  'The riverside festival opens on Friday with live music and food from forty countries. \RAdmission is free.\S',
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

-- ------------------------------------------------------- the day's paper
-- Stories in the full story format for the demo pages: one to three
-- headlines, a slug with its crosser head, a byline and a dateline as the
-- first two short paragraphs, columns on the pages' 8-column grid (1.3766
-- inch columns, 0.141 inch gutters).  '|' in a body ends a paragraph (a CR
-- in the story file); matter sequences as in the story format.
DROP PROCEDURE IF EXISTS folio_demo_story_full;
DELIMITER //
CREATE PROCEDURE folio_demo_story_full(
  IN code VARCHAR(60), IN ncols INT, IN author VARCHAR(20),
  IN head1 VARCHAR(500), IN head2 VARCHAR(500), IN head3 VARCHAR(500),
  IN slug VARCHAR(1000), IN slughead VARCHAR(200), IN body TEXT, IN approved DATETIME, IN withinfo INT)
BEGIN
  DECLARE nl CHAR(1) DEFAULT CHAR(10);
  DECLARE matter TEXT DEFAULT REPLACE(body, '|', CHAR(13));
  DECLARE words INT DEFAULT CHAR_LENGTH(body) - CHAR_LENGTH(REPLACE(body, ' ', '')) + 1;
  DECLARE nlines INT DEFAULT CEIL(CHAR_LENGTH(body) * 1.2 / 24 / ncols);
  DECLARE nheads INT DEFAULT 1 + (head2 IS NOT NULL) + (head3 IS NOT NULL);
  DECLARE f LONGTEXT;
  SET f = CONCAT(
    '%StoryInfo', nl, '\Storyhead{', code, '}', nl, '\Version{1}', nl, '\Storytitle{}', nl,
    '\Source{Staff}', nl, '\Author{', author, '}', nl, '\StoryCode{', code, '}', nl,
    '\Categories{news}', nl, '\Priority{High}', nl,
    '%Storyformat', nl, '\ColumnTemplate{Normal}', nl, '\ColumnWidth{1.3766"}', nl,
    '\Gutter{0.141"}', nl, '\Columns{', ncols, '}', nl, '\ColumnGrid{0.0}', nl,
    '\BoxThickness{0.0}', nl, '\Textinset{0.0}', nl, '\Headlines{', nheads, '}', nl,
    '\Slugs{', IF(slug IS NULL, 0, 1), '}', nl, '\LinesPerColumn{', nlines, '}', nl,
    '\Words{', words, '}', nl, '\Chars{', CHAR_LENGTH(body), '}', nl,
    '%Headline1', nl, '\Template{Head}', nl, '\ScriptFont{Times New Roman}', nl, '\ScriptSize{30.0}', nl,
    '\RomanFont{Arial}', nl, '\RomanSize{24.0}', nl, '\Hscale{1}', nl, '\Leading{32.0}', nl,
    '\Allignment{left}', nl, '\FirstLineIndent{0.0"}', nl, '\Frame Thickness{0.0"}', nl,
    '\StartColumn{1}', nl, '\NColumn{', ncols, '}', nl, '\Lines{1}', nl,
    '\Matter{\S\B', head1, '}EndOfMatter', nl,
    IF(head2 IS NULL, '', CONCAT('%Headline2', nl, '\ScriptFont{Times New Roman}', nl, '\ScriptSize{14.0}', nl,
       '\Hscale{1}', nl, '\Leading{16.0}', nl, '\NColumn{', ncols, '}', nl,
       '\Matter{\S\I', head2, '}EndOfMatter', nl)),
    IF(head3 IS NULL, '', CONCAT('%Headline3', nl, '\ScriptFont{Times New Roman}', nl, '\ScriptSize{11.0}', nl,
       '\Hscale{0.9}', nl, '\Leading{13.0}', nl, '\NColumn{', ncols, '}', nl,
       '\Matter{\S', head3, '}EndOfMatter', nl)),
    IF(slug IS NULL, '', CONCAT('%Slug1', nl, '\ScriptFont{Times New Roman}', nl, '\ScriptSize{10.0}', nl,
       '\Leading{12.0}', nl, '\NColumn{1}', nl, '\Matter{\S', slug, '}EndOfMatter', nl)),
    IF(slughead IS NULL, '', CONCAT('%Slug1Head', nl, '\Matter{\R\B', slughead, '}EndOfMatter', nl)),
    '%Bodytext', nl, '\Template{Body}', nl, '\ScriptFont{Times New Roman}', nl, '\ScriptSize{9.5}', nl,
    '\RomanFont{Arial}', nl, '\RomanSize{8.5}', nl, '\Hscale{1}', nl, '\Leading{11.0}', nl,
    '\Allignment{justified}', nl, '\FirstLineIndent{0.1"}', nl, '\Frame Thickness{0.0"}', nl,
    '\StartColumn{1}', nl, '\NColumn{', ncols, '}', nl, '\Lines{', nlines, '}', nl,
    '\Matter{\S', matter, '}EndOfMatter', nl);
  IF withinfo THEN
    INSERT INTO storyinfo (storycode, version, cols, depth, styfile, status, storydate, tdate, source,
                           author, owner, priority, languagecode, assigned, deskcode, slug)
    VALUES (code, 1, ncols, nlines, f, 'Approved', approved - INTERVAL 2 HOUR, approved, 'Staff', author,
            author, 'High', 'EN', 'E002', 'CITY', IFNULL(slug, ''));
  END IF;
  INSERT INTO storyinfo2 (storycode, version, styfile) VALUES (code, 1, f);
  INSERT INTO approvedstory (storycode, version, filename, TDate, author, assignedby, deskcode)
  VALUES (code, 1, CONCAT('c:\folioset\stories\', code, '.sty'), approved, author, 'E002', 'CITY');
END//
DELIMITER ;

CALL folio_demo_story_full('CTY-1004', 5, 'AB0011',
  'Port expansion cleared as container trade doubles',
  'Harbour board wins approval for two new berths and a rail link to the freight yard',
  NULL,
  'Construction begins in spring; the first ships are due to berth in 2029.',
  'PORT PLAN',
  CONCAT('By Anna Berg|PORTSIDE|The harbour board won approval yesterday for the largest expansion of the ',
    'port in half a century, after container traffic through the city doubled in five years. The state planning ',
    'commission voted 7 to 2 for two deep-water berths on the east quay, a 2.4-kilometre rail spur to the freight ',
    'yard at Millbrook and the dredging of the outer channel to 16 metres.|',
    '"This is the day the port stops turning ships away," said the board''s chairman, Tomas Ekdahl. Last year ',
    '31 vessels were sent to other harbours because no berth was free, costing the city an estimated 40 million ',
    'in lost fees and handling work.|',
    'The plan will cost 610 million, two thirds of it borrowed against future berth charges. The rest comes from ',
    'the state''s infrastructure fund and from the shipping lines, which have signed fifteen-year agreements to ',
    'use the new quay.|',
    'Residents of the Eastbank district, who opposed the scheme at every hearing, said they would consider an ',
    'appeal. Their association fears heavier lorry traffic on Harbour Road and noise from night working. The ',
    'commission attached 24 conditions to its approval, among them a ban on piling between 10 pm and 6 am and ',
    'a noise wall along the rail spur.|',
    'Work on the rail link begins in March. The dredging follows in the autumn, when the herring spawn is over, ',
    'and the first berth is due to open in the spring of 2029. The board expects 1,200 jobs during ',
    'construction and 350 permanent posts once both berths are working.'),
  @workday + INTERVAL 9 HOUR, 1);

CALL folio_demo_story_full('CTY-1005', 2, 'LN0003',
  'Rovers clinch title with late winner',
  'Okafor header in 89th minute settles derby',
  NULL, NULL, NULL,
  CONCAT('By Lars Nyberg|RIVERSIDE PARK|Portside Rovers are champions for the first time in eleven years ',
    'after Samuel Okafor rose above two defenders to head home a corner in the 89th minute of a tense derby ',
    'against Harbour Athletic.|',
    'A crowd of 18,400, the largest of the season, had watched the home side waste chance after chance. ',
    'Athletic''s goalkeeper, Per Lindqvist, saved twice from Okafor and once from the captain, Mikael Strand, ',
    'before the winner finally came.|',
    '"We made it hard for ourselves," the Rovers coach, Elena Marsh, said. "But this group never stops. They ',
    'deserve every bit of tonight."|',
    'Rovers finish the season with 71 points, six clear of Athletic, with two matches left to play.'),
  @workday + INTERVAL 20 HOUR, 1);

CALL folio_demo_story_full('CTY-1006', 1, 'KH0009',
  'Market hall reopens',
  NULL, NULL, NULL, NULL,
  CONCAT('By Kim Holm|The old market hall on Fish Street reopens on Saturday after a year of repairs to its ',
    'iron roof. Forty stalls have signed up, twelve of them new, and the city has cut the rent for the first ',
    'six months. Opening hours are 7 am to 2 pm, Tuesday to Saturday.'),
  @workday + INTERVAL 11 HOUR, 1);

CALL folio_demo_story_full('CTY-1007', 1, 'KH0009',
  'Library extends hours',
  NULL, NULL, NULL, NULL,
  CONCAT('The central library will stay open until 9 pm on weekdays from next month, the culture committee ',
    'decided. The change costs 180,000 a year and is paid for by closing the reading room on Sunday mornings, ',
    'when fewer than twenty people use it.'),
  @workday + INTERVAL 13 HOUR, 1);

CALL folio_demo_story_full('CTY-1008', 2, 'AB0011',
  'Water rates to rise by 4.5 per cent',
  'Utility blames cost of new treatment works',
  NULL, NULL, NULL,
  CONCAT('By Anna Berg|Households will pay 4.5 per cent more for water from January, the city utility said, ',
    'the third rise in three years. A typical family of four will pay about 38 more a year.|',
    'The utility said the increase covers the loan for the new treatment works at Stonebridge, which removes ',
    'nitrate to below 10 mg/l, well inside the limit of 50 mg/l. Chemists write the reaction as ',
    'NO\*3\*\= -\= to N\*2\*, the kind of detail the utility''s annual report now explains on page 12.|',
    'Consumer groups said the rise was steep but expected. Pensioners on the lowest tariff are exempt.'),
  @workday + INTERVAL 14 HOUR, 1);

CALL folio_demo_story_full('CTY-1009', 1, 'WX0002',
  'Weather: cold and bright',
  NULL, NULL, NULL, NULL,
  CONCAT('Tomorrow: sunny spells, 2\=o\=C to 7\=o\=C, light north wind. Sunrise 07:48, sunset 16:02. Tides: high ',
    'water 05:12 and 17:40. Path names on the forecast map are written C:\\maps\\coast, and temperatures below ',
    '\<0 are shown in blue.'),
  @workday + INTERVAL 18 HOUR, 1);

CALL folio_demo_story_full('CTY-1010', 3, 'MK0007',
  'Hospital wing opens a year early',
  'Eighty beds for children and mothers',
  'Staff move in over the weekend; the old ward closes in March',
  'Built for 92 million, under budget.',
  'HEALTH',
  CONCAT('By Maria Kovacs|ST ANNE''S|The new east wing of St Anne''s Hospital opened yesterday, a year ahead ',
    'of schedule and 6 million under budget, with 80 beds for children, mothers and newborn babies.|',
    'The wing replaces the 1960s maternity block, whose wards the health inspectorate criticised two years ',
    'ago for cramped rooms and poor ventilation. Every room in the new building has daylight and a bed for a ',
    'parent.|',
    '"Families told us what they needed and the architects listened," the hospital director, Dr Ruth Adler, ',
    'said at the opening. Staff move in over the weekend and the first patients arrive on Monday.'),
  @workday + INTERVAL 12 HOUR, 1);

CALL folio_demo_story_full('CTY-1011', 2, 'LN0003',
  'Marathon closes city centre roads on Sunday',
  NULL, NULL, NULL, NULL,
  CONCAT('By Lars Nyberg|Roads in the city centre will close from 6 am to 3 pm on Sunday for the city ',
    'marathon, which expects 9,000 runners. Buses on lines 4, 7 and 12 take diversions, and the metro runs ',
    'extra trains from 7 am.'),
  @workday + INTERVAL 15 HOUR, 1);

-- A story the editorial system approved without its storyinfo row: the flow
-- lays it out in 2 columns.
CALL folio_demo_story_full('CTY-1012', 2, 'KH0009',
  'Ferry timetable changes next week',
  NULL, NULL, NULL, NULL,
  'The island ferry moves to its winter timetable on Monday, with the last boat leaving at 21:30.',
  @workday + INTERVAL 16 HOUR, 0);

CALL folio_demo_story_full('MET-2003', 3, 'RS0004',
  'Tram line extension reaches the airport',
  'Services every ten minutes from the summer',
  NULL, NULL, NULL,
  CONCAT('By Rita Santos|AIRPORT|The tram extension to the airport was completed yesterday when the last ',
    'section of track was welded in place at the terminal stop. Test runs start next month and passenger ',
    'services in June, every ten minutes from 5 am to midnight.'),
  @workday + INTERVAL 10 HOUR, 1);

CALL folio_demo_story_full('MET-2004', 2, 'RS0004',
  'Suburbs vote on new recycling scheme',
  NULL, NULL, NULL, NULL,
  'Three suburbs vote next week on collecting food waste separately from April.',
  @workday + INTERVAL 11 HOUR, 1);

CALL folio_demo_story_full('CTY-1014', 3, 'KH0009',
  'Night ferry back on the island run',
  'Two sailings a night from Monday after a winter without a late boat',
  NULL, NULL, NULL,
  CONCAT('By Kim Holm|PORTSIDE|The night ferry to the islands returns on Monday, ending a winter in which ',
    'the last boat left the city at half past six and island workers on late shifts slept on friends'' sofas ',
    'or paid for rooms in town.|',
    'The ferry company will run two late sailings, at 22:15 and 23:40, on weekdays and Saturdays. The ',
    'crossing takes forty minutes. Tickets cost the same as in the daytime, and monthly cards are valid on ',
    'every sailing.|',
    '"People on the islands have waited a long time for this," said Ingrid Sand, who chairs the islanders'' ',
    'association. "Nurses, bakers, the people who clean the offices at night: they all need a way home."|',
    'The late boats were cut last spring when the company lost two crews to the new wind farm service. It ',
    'has since trained eleven deckhands and hired a second captain, and the city has agreed to pay for ',
    'the evening shift for two years.|',
    'The harbour master said the ferry berth at the fish market will stay lit until the last boat has ',
    'left, and the bus from the station will wait for the 23:40 arrival on the island side.|',
    'The company will count passengers through the winter. If more than sixty people use the late boats ',
    'on an average night, it says, a third sailing at one in the morning could follow in the spring.'),
  @workday + INTERVAL 19 HOUR, 1);

DROP PROCEDURE folio_demo_story_full;

-- A story whose file is damaged: no sections, a tag without its brace, a
-- value far longer than any field, binary bytes, and a matter without its end.
INSERT INTO storyinfo (storycode, version, cols, depth, status, tdate) VALUES
  ('CTY-1013', 1, 2, 10, 'Approved', @workday + INTERVAL 17 HOUR);
INSERT INTO storyinfo2 (storycode, version, styfile) VALUES
  ('CTY-1013', 1, CONCAT('%Storyformat\Columns{2\ColumnWidth{', REPEAT('9', 10000), '"}', CHAR(10),
                         '%Headline1', CHAR(10), '\Matter{', UNHEX('00FF0D0A1B'), 'Damaged file without an end'));
INSERT INTO approvedstory (storycode, version, filename, TDate, author, assignedby, deskcode) VALUES
  ('CTY-1013', 1, 'c:\folioset\stories\CTY-1013.sty', @workday + INTERVAL 17 HOUR, 'KH0009', 'E002', 'CITY');

INSERT INTO storypageassignmentdetails
       (storycode, versioncode, edsupcode, edorsup, pagecode, pageno, zone, flow, noofcols, depthofstory, priority)
VALUES ('CTY-1004', 1, 1, 'E', 1, 1, 'A', 'N', 5, 20, 'High'),
       ('CTY-1005', 1, 1, 'E', 1, 1, 'A', 'N', 2, 20, 'High'),
       ('CTY-1006', 1, 1, 'E', 1, 1, 'A', 'N', 1, 10, 'Low'),
       ('CTY-1007', 1, 1, 'E', 1, 2, 'A', 'N', 1, 10, 'Low'),
       ('CTY-1008', 1, 1, 'E', 1, 2, 'A', 'N', 2, 20, 'High'),
       ('CTY-1009', 1, 1, 'E', 1, 8, 'A', 'N', 1, 10, 'Low'),
       ('CTY-1010', 1, 1, 'E', 1, 3, 'A', 'N', 3, 20, 'High'),
       ('CTY-1011', 1, 1, 'E', 1, 2, 'A', 'N', 2, 10, 'Low'),
       ('CTY-1012', 1, 1, 'E', 1, 2, 'A', 'N', 2, 10, 'Low'),
       ('CTY-1013', 1, 1, 'E', 1, 2, 'A', 'N', 2, 10, 'Low'),
       ('MET-2003', 1, 2, 'E', 1, 1, 'A', 'N', 3, 20, 'High'),
       ('MET-2004', 1, 2, 'E', 1, 2, 'A', 'N', 2, 10, 'Low');

-- Pictures of the day in TIFF, JPEG and PNG (drawn by build/demo_photos into
-- c:\folioset\photos\processed), with captions placed at every position.
INSERT INTO storypictures (storycode, path, processimagepath, image_height, image_width, col, position, scan) VALUES
  ('CTY-1002', 'c:\folioset\photos\chamber.tif', 'c:\folioset\photos\processed\chamber.tif', 2.5, 3.7, 2, 'BOTTOM', '1'),
  ('CTY-1005', 'c:\folioset\photos\stadium.png', 'c:\folioset\photos\processed\stadium.png', 2.36, 3.7, 2, 'BOTTOM', '1'),
  ('CTY-1006', 'c:\folioset\photos\market.jpg', 'c:\folioset\photos\processed\market.jpg', 1.53, 1.79, 1, 'TOP', '1'),
  ('CTY-1010', 'c:\folioset\photos\hospital.tif', 'c:\folioset\photos\processed\hospital.tif', 2.36, 2.89, 2, 'LEFT', '1'),
  ('CTY-1011', 'c:\folioset\photos\market.jpg', 'c:\folioset\photos\processed\market.jpg', 1.53, 1.79, 1, 'CAPTION', '1'),
  ('CTY-1008', 'c:\folioset\photos\missing.jpg', 'c:\folioset\photos\processed\missing.jpg', 2.0, 2.0, 1, 'RIGHT', '1');
INSERT INTO photoinfo2 (FILEPATH, caption) VALUES
  ('c:\folioset\photos\chamber.tif', 'Councillors vote on the budget in the city hall chamber last night.'),
  ('c:\folioset\photos\stadium.png', 'Riverside Park before the derby: a record crowd of 18,400 saw Rovers win.'),
  ('c:\folioset\photos\market.jpg', 'Stallholders under the new roof.');

-- The front page's third story, with its ferry photo over three columns under the text.
INSERT INTO storypageassignmentdetails
       (storycode, versioncode, edsupcode, edorsup, pagecode, pageno, zone, flow, noofcols, depthofstory, priority)
VALUES ('CTY-1014', 1, 1, 'E', 1, 1, 'A', 'N', 3, 20, 'Low');
INSERT INTO storypictures (storycode, path, processimagepath, image_height, image_width, col, position, scan) VALUES
  ('CTY-1014', 'c:\folioset\photos\ferry.png', 'c:\folioset\photos\processed\ferry.png', 2.5, 4.4, 3, 'BOTTOM', '1');
INSERT INTO photoinfo2 (FILEPATH, caption) VALUES
  ('c:\folioset\photos\ferry.png', 'The night ferry leaves the fish market berth on a trial run last week.'),
  ('c:\folioset\photos\hospital.tif', 'The east wing of St Anne''s from the park side.');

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
