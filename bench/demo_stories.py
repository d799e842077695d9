#!/usr/bin/env python3
"""Prints the body text of the demo newsroom's stories (newsroom/demo.sql) for the typography bench:
one story per block, one paragraph a line, a blank line between stories; the story format's matter
sequences (\\B, \\I, \\U, \\S, \\R, \\=, \\*) are left out and a weekday stands for the day of the paper.
  demo_stories.py newsroom/demo.sql [stories.txt]   (standard output when no file is given)"""
import re
import sys


def tokens(text, i):
    """The arguments of a call starting after its '(' at i, each a string or None."""
    args, parts, depth = [], [], 0
    while i < len(text):
        c = text[i]
        if c == "'":
            j, s = i + 1, []
            while True:
                if text[j] == "'" and text[j + 1:j + 2] == "'":
                    s.append("'")
                    j += 2
                elif text[j] == "'":
                    break
                else:
                    s.append(text[j])
                    j += 1
            parts.append("".join(s))
            i = j + 1
            continue
        if text.startswith("CHAR(13)", i):
            parts.append("\r")
            i += 8
            continue
        if text.startswith("DAYNAME(@workday)", i):
            parts.append("Sunday")
            i += 17
            continue
        if c == "(":
            depth += 1
        elif c == ")":
            if depth == 0:
                args.append("".join(parts) if parts else None)
                return args
            depth -= 1
        elif c == "," and depth == 0:
            args.append("".join(parts) if parts else None)
            parts = []
        i += 1
    return args


def main(path, out):
    sql = open(path, encoding="utf-8").read()
    for m in re.finditer(r"^CALL (folio_demo_story(?:_full)?)\(", sql, re.M):
        args = tokens(sql, m.end())
        body = args[7] if m.group(1) == "folio_demo_story" else args[8]
        if not body:
            continue
        body = re.sub(r"\\[BIUSR=*]", "", body).replace("|", "\r")
        out.write("\n".join(p.strip() for p in body.split("\r") if p.strip()) + "\n\n")


if __name__ == "__main__":
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w", encoding="utf-8") as f:
            main(sys.argv[1], f)
    else:
        main(sys.argv[1], sys.stdout)
