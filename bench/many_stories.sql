-- @STORIES@ copies of the lead story in the day for the palette benchmark (stories_bench.sh puts the
-- counts in; a big day's wire copy reaches tens of thousands), the first @LISTED@ of them on City
-- page 5 and the others on pages 6 to 45, and for the flow benchmark
-- the lead story assigned to page 5 as well (not flown anywhere, so that its flow there lays it out)
-- with two pictures with captions.
INSERT INTO storyinfo2 (storycode, version, styfile)
SELECT CONCAT('BLK-', LPAD(s.seq, 5, '0')), 1, REPLACE(t.styfile, 'CTY-1004', CONCAT('BLK-', LPAD(s.seq, 5, '0')))
  FROM storyinfo2 t, seq_1_to_@STORIES@ s WHERE t.storycode = 'CTY-1004';
INSERT INTO storyinfo (storycode, version, cols, depth, status, tdate)
SELECT CONCAT('BLK-', LPAD(s.seq, 5, '0')), 1, 2, 20, 'Approved', t.tdate
  FROM storyinfo t, seq_1_to_@STORIES@ s WHERE t.storycode = 'CTY-1004';
INSERT INTO approvedstory (storycode, version, filename, TDate, author, assignedby, deskcode)
SELECT CONCAT('BLK-', LPAD(s.seq, 5, '0')), 1, 'c:\folioset\stories\bulk.sty', t.TDate, 'AB0011', 'E002', 'CITY'
  FROM approvedstory t, seq_1_to_@STORIES@ s WHERE t.storycode = 'CTY-1004';
INSERT INTO storypageassignmentdetails (storycode, versioncode, edsupcode, edorsup, pagecode, pageno, zone, flow)
SELECT CONCAT('BLK-', LPAD(s.seq, 5, '0')), 1, 1, 'E', 1, IF(s.seq <= @LISTED@, 5, 6 + s.seq % 40), 'A',
       IF(s.seq % 3 = 0, 'Y', 'N') FROM seq_1_to_@STORIES@ s;
INSERT INTO storypictures (storycode, path, processimagepath, image_height, image_width, col, position, scan)
SELECT CONCAT('BLK-', LPAD(s.seq, 5, '0')), 'c:\folioset\photos\stadium.png', 'c:\folioset\photos\processed\stadium.png',
       2.36, 3.7, 2, 'BOTTOM', '1'
  FROM seq_1_to_@STORIES@ s WHERE s.seq % 2 = 0;
INSERT INTO storypictures (storycode, path, processimagepath, image_height, image_width, col, position, scan) VALUES
  ('CTY-1004', 'c:\folioset\photos\bridge.jpg', 'c:\folioset\photos\processed\bridge.jpg', 2.78, 3.7, 2, 'BOTTOM', '1'),
  ('CTY-1004', 'c:\folioset\photos\market.jpg', 'c:\folioset\photos\processed\market.jpg', 1.53, 1.79, 1, 'RIGHT', '1');
INSERT INTO storypageassignmentdetails (storycode, versioncode, edsupcode, edorsup, pagecode, pageno, zone, flow)
VALUES ('CTY-1004', 1, 1, 'E', 1, 5, 'A', 'N');
