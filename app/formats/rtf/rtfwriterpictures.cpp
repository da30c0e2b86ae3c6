// The RTF writer's pictures (their bytes as read, else PNG) and objects (OLE 1 data with the
// picture as the result).

#include "app/formats/rtf/rtfwriterole.h"
#include "app/formats/rtf/rtfwriterstate.h"
#include "app/richtext/documentformat.h"

#include <QBuffer>
#include <QImage>
#include <QTextFormat>
#include <algorithm>

namespace rtfwrite {

// The picture part of a picture or object: its bytes as read when it came from a file,
// else PNG, with its shown size in twips.
void TRtfWriter::WritePict(const QTextImageFormat& format, const QImage& image) {
    std::string& o = FBody;
    const double w = format.width() > 0 ? format.width() : image.width();
    const double h = format.height() > 0 ? format.height() : image.height();
    const QByteArray source = format.property(PictureDataProperty).toByteArray();
    const QString blip = format.stringProperty(PictureBlipProperty);
    const bool original = !source.isEmpty() && !blip.isEmpty() && blip.size() < 20 &&
                          std::all_of(blip.begin(), blip.end(), [](QChar c) {
                              return c.isLetterOrNumber() && c.unicode() < 0x80;
                          });
    o += "{\\pict\\picscalex100\\picscaley100";
    QSize picSize = image.size();
    if (original) {
        const QSize given = format.property(PictureSourceSizeProperty).toSize();
        if (given.width() > 0 && given.height() > 0) picSize = given;
    }
    AppendInt(o, "\\picw", picSize.width());
    AppendInt(o, "\\pich", picSize.height());
    AppendInt(o, "\\picwgoal", std::clamp(qRound(w * 15), 1, 31680));
    AppendInt(o, "\\pichgoal", std::clamp(qRound(h * 15), 1, 31680));
    if (original) {
        o += '\\';
        o += blip.toStdString();
        AppendHexData(o, source);
    } else {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        o += "\\pngblip";
        AppendHexData(o, png);
    }
    o += '}';
}

void TRtfWriter::WritePicture(const QTextImageFormat& format) {
    const QImage image = DocumentImage(FDoc, format);
    if (image.isNull()) return;
    if (!IsDocumentObject(format)) {
        WritePict(format, image);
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

} // namespace rtfwrite
