#pragma once
// The sizes pictures are shown and printed at: the text width of the document's page (the most
// an inserted picture takes), a picture resized by the user, and the pictures of a copy about to
// be printed, each made to fit the printable area (a picture is never split across pages nor cut
// at the paper's edge) and SVG drawings drawn anew at the printer's resolution.

#include <QSizeF>

class QTextDocument;
class QTextCursor;
class QTextImageFormat;

// The width text takes on the document's page, in pixels at 96 per inch: its paper width less
// its margins, or A4 with 20 mm margins when it has no page of its own.
double PageTextWidth(const QTextDocument& doc);

// The picture (not an object) at `position` of `doc`, if there is one: its format.
bool PictureAt(const QTextDocument& doc, int position, QTextImageFormat& format);

// The natural size of a picture: what its own bytes say (pixels at 96 per inch), else its image's
// size.
QSizeF NaturalPictureSize(const QTextDocument& doc, const QTextImageFormat& format);

// Shows the picture at `position` at `size` (pixels at 96 per inch), as one undo step; an SVG
// drawing is drawn anew at that size. False when there is no picture there.
bool ResizePicture(QTextDocument& doc, int position, QSizeF size);

// Prepares a copy for printing: every picture larger than `area` (pixels at 96 per inch) is
// scaled down to fit it, keeping its proportions, and every SVG drawing is drawn anew at `dpi`.
void FitPicturesForPrinting(QTextDocument& copy, QSizeF area, double dpi);
