// The RTF writer's pictures (their bytes as read, else PNG) and objects (OLE 1 data with the
// picture as the result). An SVG drawing is written as Wren's own destination {\*\wrensvg ...}
// that other readers skip, beside a PNG of it at print resolution that they show.

#include "app/formats/pictures.h"
#include "app/formats/rtf/rtfwriterole.h"
#include "app/formats/rtf/rtfwriterstate.h"
#include "app/richtext/documentformat.h"

#include <QBuffer>
#include <QImage>
#include <QTextFormat>
#include <QTextFrame>
#include <algorithm>

namespace rtfwrite {

namespace {

// The PNG that stands for a drawing: three times its shown size (some 300 per inch), bounded.
QImage DrawingForOtherReaders(const QByteArray& svg, double w, double h, const QImage& shown) {
    const QSize size = BoundPictureSize(QSize(qRound(w * 3), qRound(h * 3)), 3000);
    const QImage image = size.isEmpty() ? QImage() : DecodePicture(svg, TPictureFormat::Svg, size);
    return image.isNull() ? shown : image;
}

} // namespace

// The picture part of a picture or object: its bytes as read when it came from a file,
// else PNG, with its shown size in twips.
void TRtfWriter::WritePict(const QTextImageFormat& format, const QImage& image) {
    std::string& o = FBody;
    const double w = format.width() > 0 ? format.width() : image.width();
    const double h = format.height() > 0 ? format.height() : image.height();
    const QByteArray source = format.property(PictureDataProperty).toByteArray();
    const QString blip = format.stringProperty(PictureBlipProperty);
    const bool drawing = !source.isEmpty() && blip == QLatin1String(SvgPictureBlip);
    const bool original = !drawing && !source.isEmpty() && !blip.isEmpty() && blip.size() < 20 &&
                          std::all_of(blip.begin(), blip.end(), [](QChar c) {
                              return c.isLetterOrNumber() && c.unicode() < 0x80;
                          });
    o += "{\\pict\\picscalex100\\picscaley100";
    const QImage png = drawing ? DrawingForOtherReaders(source, w, h, image) : image;
    QSize picSize = png.size();
    if (original) {
        const QSize given = format.property(PictureSourceSizeProperty).toSize();
        if (given.width() > 0 && given.height() > 0) picSize = given;
    }
    AppendInt(o, "\\picw", picSize.width());
    AppendInt(o, "\\pich", picSize.height());
    AppendInt(o, "\\picwgoal", std::clamp(qRound(w * 15), 1, 31680));
    AppendInt(o, "\\pichgoal", std::clamp(qRound(h * 15), 1, 31680));
    if (drawing) {
        o += "{\\*\\";
        o += SvgPictureBlip;
        AppendHexData(o, source);
        o += '}';
    }
    if (original) {
        o += '\\';
        o += blip.toStdString();
        AppendHexData(o, source);
    } else {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        png.save(&buffer, "PNG");
        o += "\\pngblip";
        AppendHexData(o, bytes);
    }
    o += '}';
}

void TRtfWriter::WritePicture(const QTextImageFormat& format) {
    const QImage image = DocumentImage(*FCurrent, format);
    if (image.isNull()) return;
    if (!IsDocumentObject(format)) {
        const QList<int> frame = format.property(FloatingPositionProperty).value<QList<int>>();
        if (frame.size() != 4) {
            WritePict(format, image);
            return;
        }
        // A floating picture, as a shape whose picture property holds it.
        std::string& o = FBody;
        o += "{\\shp{\\*\\shpinst";
        WriteShapeFrame(frame);
        o += "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv ";
        WritePict(format, image);
        o += "}}}}";
        return;
    }
    std::string& o = FBody;
    o += IsLinkedObject(format) ? "{\\object\\objlink" : "{\\object\\objemb";
    o += "{\\*\\objclass ";
    AppendText(o, format.stringProperty(ObjectClassProperty));
    o += '}';
    const double w = format.width() > 0 ? format.width() : image.width();
    const double h = format.height() > 0 ? format.height() : image.height();
    AppendInt(o, "\\objw", std::clamp(qRound(w * 15), 1, 31680));
    AppendInt(o, "\\objh", std::clamp(qRound(h * 15), 1, 31680));
    o += "{\\*\\objdata";
    AppendHexData(o, OleObjectData(format));
    o += "}{\\result ";
    WritePict(format, image);
    o += "}}";
}

// A shape's place: its frame from its anchor, floating in front of the text it is wrapped by.
void TRtfWriter::WriteShapeFrame(const QList<int>& frame) {
    std::string& o = FBody;
    static const char* const words[] = {"\\shpleft", "\\shptop", "\\shpright", "\\shpbottom"};
    for (int i = 0; i < 4; ++i)
        AppendInt(o, words[i], std::clamp(frame[i], -31680, 31680));
    o += "\\shpfhdr0\\shpbxcolumn\\shpbxignore\\shpbypara\\shpbyignore\\shpwr3\\shpwrk0"
         "\\shpfblwtxt0\\shpz0";
}

// A text box: a shape whose text is the frame's paragraphs.
void TRtfWriter::WriteTextBox(QTextFrame* frame, int depth) {
    std::string& o = FBody;
    QList<int> edges = frame->frameFormat().property(FloatingPositionProperty).value<QList<int>>();
    if (edges.size() != 4) {
        const QTextLength width = frame->frameFormat().width();
        const int twips = width.type() == QTextLength::FixedLength ? Twips(width.rawValue()) : 2880;
        edges = {0, 0, twips, 1440};
    }
    const TCharState outer = FState;
    o += "{\\shp{\\*\\shpinst";
    WriteShapeFrame(edges);
    o += "{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn fTextbox}{\\sv 1}}{\\shptxt \\pard\\plain ";
    FState = TCharState();
    WriteFrame(frame, depth);
    o += "}}}\n";
    FState = outer;
}

} // namespace rtfwrite
