/*
 * Finds the picture characters of a document and changes the size held in their formats, for a
 * resize or ahead of printing. Lookups give a copy of the format; edits to it reach the document
 * only when SetFormatAt writes it back. SVG drawings carry their source bytes in the format, so
 * they are rendered again for a new size, while other pictures change only width and height.
 */
#include "app/richtext/picturesizes.h"

#include "app/formats/pictures.h"
#include "app/richtext/documentformat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double TwipsPerPixel = 15;

bool IsDrawing(const QTextImageFormat& format) {
    return format.stringProperty(PictureBlipProperty) == QLatin1String(SvgPictureBlip) &&
           !format.property(PictureDataProperty).toByteArray().isEmpty();
}

// Draws the SVG drawing of `format` at `size` pixels into `doc` and points `format` at it.
void RedrawDrawing(QTextDocument& doc, QTextImageFormat& format, QSizeF size) {
    // Each side is at least one pixel, so a height of 0.3 becomes 1 rather than 0.
    const QSize pixels = BoundPictureSize(QSize(std::max(1, qRound(size.width())),
                                                std::max(1, qRound(size.height()))));
    const QImage image = DecodePicture(format.property(PictureDataProperty).toByteArray(),
                                       TPictureFormat::Svg, pixels);
    // When decoding fails, the format goes on naming its previous image.
    if (!image.isNull()) format.setName(AddDocumentImage(doc, image));
}

struct TPlaced {
    int Position;
    QTextImageFormat Format;
};

// Collects positions and formats before anything is changed, so callers don't edit the fragments
// being walked. The positions stay valid while formats are replaced, since no characters come or
// go. Three equal pictures in a fragment at 10 give 10, 11 and 12.
std::vector<TPlaced> Pictures(const QTextDocument& doc) {
    std::vector<TPlaced> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            if (!f.isImageFormat()) continue;
            // One character per picture; a fragment may hold several alike.
            for (int i = 0; i < fragment.length(); ++i)
                found.push_back({fragment.position() + i, f.toImageFormat()});
        }
    return found;
}

// Replaces the character's whole format instead of merging, so `format` must be complete, picture
// data included.
void SetFormatAt(QTextDocument& doc, int position, const QTextImageFormat& format) {
    QTextCursor c(&doc);
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    c.setCharFormat(format);
}

} // namespace

double PageTextWidth(const QTextDocument& doc) {
    const TPageSetup page = DocumentPageSetup(doc);
    const double width = page.PaperWidth - page.MarginLeft - page.MarginRight;
    // Margins that leave a pixel or less fall back to A4. Paper of 12240 twips with side margins
    // of 1440 leaves 9360, which is 624 pixels.
    if (page.PaperWidth > 0 && width > TwipsPerPixel) return width / TwipsPerPixel;
    return (210 - 2 * 20) / 25.4 * 96; // A4 with 20 mm margins
}

bool PictureAt(const QTextDocument& doc, int position, QTextImageFormat& format) {
    const QTextBlock block = doc.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position < fragment.position() || position >= fragment.position() + fragment.length())
            continue;
        const QTextCharFormat f = fragment.charFormat();
        // `format` is written only on success.
        if (!f.isImageFormat() || IsDocumentObject(f)) return false;
        format = f.toImageFormat();
        return true;
    }
    return false;
}

QSizeF NaturalPictureSize(const QTextDocument& doc, const QTextImageFormat& format) {
    const QByteArray data = format.property(PictureDataProperty).toByteArray();
    if (!data.isEmpty()) {
        const TPictureFile file =
            DecodePictureFile(data,
                              IsDrawing(format) ? TPictureFormat::Svg : TPictureFormat::Unknown,
                              QString());
        if (!file.NaturalSize.isEmpty()) return file.NaturalSize;
    }
    return QSizeF(DocumentImage(doc, format).size());
}

bool ResizePicture(QTextDocument& doc, int position, QSizeF size) {
    QTextImageFormat format;
    if (size.isEmpty() || !PictureAt(doc, position, format)) return false;
    // Image name, width and height are all set in the local copy, so a single format change
    // applies them together.
    if (IsDrawing(format)) RedrawDrawing(doc, format, size);
    format.setWidth(size.width());
    format.setHeight(size.height());
    SetFormatAt(doc, position, format);
    return true;
}

void FitPicturesForPrinting(QTextDocument& copy, QSizeF area, double dpi) {
    if (area.isEmpty()) return;
    for (TPlaced& picture : Pictures(copy)) {
        QTextImageFormat& format = picture.Format;
        QSizeF size(format.width(), format.height());
        // A format lacking either dimension is measured by its image instead.
        if (size.isEmpty()) size = QSizeF(DocumentImage(copy, format).size());
        if (size.isEmpty()) continue;
        bool changed = false;
        if (size.width() > area.width() || size.height() > area.height()) {
            // In an area of 600 by 800, a picture of 1200 by 400 becomes 600 by 200.
            size.scale(area, Qt::KeepAspectRatio);
            format.setWidth(size.width());
            format.setHeight(size.height());
            changed = true;
        }
        // Objects are scaled to fit but not redrawn. At 600 dpi the factor is 6.25, so a drawing
        // of 600 by 200 is requested at 3750 by 1250 pixels, before BoundPictureSize.
        if (IsDrawing(format) && !IsDocumentObject(format) && dpi > 0) {
            RedrawDrawing(copy, format, size * (dpi / 96));
            changed = true;
        }
        if (changed) SetFormatAt(copy, picture.Position, format);
    }
}
