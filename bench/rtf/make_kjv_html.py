#!/usr/bin/env python3
"""Builds an HTML document of about WORDS words with mixed formatting from the King James Bible
(the text printed by Debian's `bible` program), for LibreOffice to turn into RTF.
   make_kjv_html.py KJV.txt WORDS OUT.html
Each chapter starts with a centred bold heading; each verse is a paragraph whose reference is bold;
words are now and then italic, underlined, struck out, coloured, highlighted or in another font
and size; every tenth chapter is a bulleted list of verses. The Bible repeats when WORDS is more."""
import html
import sys

src, words_wanted, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
# `bible` prints a "Book N" line before each chapter and "  V text" for each verse; a line
# "Book N:V text" is taken as well.
verses = []
chapter_name = ""
for line in open(src, encoding="utf-8", errors="replace"):
    line = line.rstrip()
    if not line.strip():
        continue
    number, _, text = line.strip().partition(" ")
    if line[0].isspace() and number.isdigit() and text:
        verses.append(("%s:%s" % (chapter_name, number), text))
    elif ":" in number and text:
        verses.append((number, text))
    else:
        chapter_name = line.strip()
if not verses:
    sys.exit("%s: no verses found" % src)

colours = ["#c00000", "#0070c0", "#00a050", "#7030a0"]
parts = ['<html><head><meta charset="utf-8"></head><body>']
count = 0
n = 0
chapter = None
in_list = False
while count < words_wanted:
    for ref, text in verses:
        if count >= words_wanted:
            break
        book_chapter = ref.split(":")[0]
        if book_chapter != chapter:
            if in_list:
                parts.append("</ul>")
                in_list = False
            chapter = book_chapter
            parts.append('<p align="center"><b><font size="5">%s</font></b></p>' % html.escape(chapter))
            n += 1
            if n % 10 == 0:
                parts.append("<ul>")
                in_list = True
        out_words = []
        for i, w in enumerate(text.split()):
            k = (count + i) % 97
            w = html.escape(w)
            if k == 3:
                w = "<i>%s</i>" % w
            elif k == 17:
                w = "<u>%s</u>" % w
            elif k == 29:
                w = '<font color="%s">%s</font>' % (colours[(count // 97) % 4], w)
            elif k == 41:
                w = '<span style="background:#ffff00">%s</span>' % w
            elif k == 53:
                w = '<font face="Liberation Mono">%s</font>' % w
            elif k == 67:
                w = '<span style="font-size:14pt">%s</span>' % w
            elif k == 79:
                w = "<s>%s</s>" % w
            elif k == 89:
                w = "<b><i>%s</i></b>" % w
            out_words.append(w)
        count += len(out_words) + 1
        body = "<b>%s</b> %s" % (html.escape(ref), " ".join(out_words))
        align = ' align="justify"' if count % 5 == 0 else ""
        parts.append("<li>%s</li>" % body if in_list else "<p%s>%s</p>" % (align, body))
if in_list:
    parts.append("</ul>")
parts.append("</body></html>")
open(out, "w", encoding="utf-8").write("\n".join(parts))
print("%s: %d words" % (out, count))
