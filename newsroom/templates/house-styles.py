#!/usr/bin/env python3
"""Adds the house style sheets of the demo paper to page templates (.lyd files, changed in place):
body text, headlines by width, byline, dateline, captions, crossers and crosser heads, as the story flow
applies them by the names in the workstation's settings.
  house-styles.py TEMPLATE.lyd ..."""
import json
import sys

SERIF, SANS = "Times New Roman", "Arial"
# name: (font, size, bold, italic, alignment 0 left 1 centre 2 right 3 justified, leading, space after, colour)
SHEETS = {
    "Story Style Sheet": (SERIF, 9.5, False, False, 3, 11.0, 0.0, 2),
    "Body Text": (SERIF, 9.5, False, False, 3, 11.0, 0.0, 2),
    "One Column Headline": (SERIF, 18.0, True, False, 0, 19.0, 2.0, 2),
    "Two Column Headline": (SERIF, 26.0, True, False, 0, 27.0, 2.0, 2),
    "Three Column Headline": (SERIF, 34.0, True, False, 0, 35.0, 3.0, 2),
    "Four Column Headline": (SERIF, 42.0, True, False, 0, 43.0, 4.0, 2),
    "Byline": (SANS, 8.0, True, False, 0, 10.0, 1.0, 2),
    "Dateline": (SANS, 8.0, True, False, 0, 10.0, 1.0, 2),
    "Photo Caption": (SANS, 8.0, False, True, 0, 9.5, 0.0, 2),
    "chead": (SANS, 10.0, True, False, 1, 12.0, 0.0, 1),
    "Crosser": (SANS, 10.0, True, False, 0, 12.0, 2.0, 1),
}

# Hyphenation where it is not the text engine's default (1: at the dictionary's points): headlines,
# crossers and crosser heads are never hyphenated (0), a caption never on the line before its last (2).
HYPHENATION = {
    "One Column Headline": 0, "Two Column Headline": 0, "Three Column Headline": 0,
    "Four Column Headline": 0, "chead": 0, "Crosser": 0, "Photo Caption": 2,
}


def main(paths):
    for path in paths:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        sheets = doc["styleSheets"]
        names = {s["name"].lower(): s for s in sheets}
        next_id = max(s["id"] for s in sheets) + 1
        for name, (font, size, bold, italic, align, leading, after, colour) in SHEETS.items():
            sheet = names.get(name.lower())
            if sheet is None:
                sheet = {"id": next_id, "name": name}
                next_id += 1
                sheets.append(sheet)
            sheet["chars"] = {"baselineShift": 0, "bold": bold, "colour": colour, "font": font,
                              "horizontalScale": 100.0, "italic": italic, "shade": 100, "size": size,
                              "tracking": 0.0, "underline": False}
            sheet["paragraph"] = {"alignment": align, "leading": leading, "spaceAfter": after,
                                  "spaceBefore": 0.0, "styleSheet": sheet["id"]}
            hyphenation = HYPHENATION.get(name)
            if hyphenation is not None:
                sheet["paragraph"]["hyphenation"] = hyphenation
        tmp = path + ".new"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=1, sort_keys=True)
        import os
        os.replace(tmp, path)


if __name__ == "__main__":
    main(sys.argv[1:])
