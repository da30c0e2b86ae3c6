#include "app/formats/svgsanitizer.h"

#include "app/formats/pictures.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <vector>
#include <zlib.h>

namespace {

// Largest drawing we rebuild, inflated.
constexpr qsizetype MaxSvgBytes = 64 * 1024 * 1024;
// Deepest nesting of elements: the renderer draws a group by drawing its children, in turn.
constexpr int MaxDepth = 256;
// Elements that <use> may draw again, over the whole drawing.
constexpr qint64 MaxReusedElements = 100000;
// Largest picture inside a drawing, in bytes.
constexpr qsizetype MaxDataPictureBytes = 32 * 1024 * 1024;

bool IsGzip(const QByteArray& data) {
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
           static_cast<unsigned char>(data[1]) == 0x8b;
}

std::optional<QByteArray> Inflate(const QByteArray& gz) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.constData()));
    stream.avail_in = static_cast<uInt>(gz.size());
    QByteArray out;
    char chunk[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        if (out.size() > MaxSvgBytes) status = Z_MEM_ERROR;
        else if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_BUF_ERROR;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

bool IsFragment(QStringView value) {
    return value.trimmed().startsWith(u'#');
}

// A data: picture as the renderer would decode it (it takes what follows the last "base64,"
// and lets Qt guess the kind from the bytes), rewritten from the bytes checked here; nothing
// when it is not a PNG, JPEG or GIF within the bounds.
std::optional<QString> SafeDataPicture(QStringView value) {
    const QStringView v = value.trimmed();
    if (!v.startsWith(u"data:", Qt::CaseInsensitive)) return std::nullopt;
    const qsizetype at = v.lastIndexOf(u"base64,");
    if (at < 0 || v.size() - at > MaxDataPictureBytes * 2) return std::nullopt;
    const QByteArray bytes = QByteArray::fromBase64(v.mid(at + 7).toLatin1());
    const char* kind = nullptr;
    switch (SniffPicture(bytes)) {
    case TPictureFormat::Png:
        kind = "png";
        break;
    case TPictureFormat::Jpeg:
        kind = "jpeg";
        break;
    case TPictureFormat::Gif:
        kind = "gif";
        break;
    default:
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, kind);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > MaxPictureSide ||
        size.height() > MaxPictureSide)
        return std::nullopt;
    return QStringLiteral("data:image/%1;base64,").arg(QLatin1String(kind)) +
           QString::fromLatin1(bytes.toBase64());
}

// Whether a value or a style sheet points outside the drawing: url() of anything but a
// fragment, @import, or CSS escapes (which could spell either).
bool PointsOutside(QStringView text) {
    if (text.contains(u"@import", Qt::CaseInsensitive)) return true;
    if (text.contains(u'\\')) return true;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(u"url(", from, Qt::CaseInsensitive);
        if (at < 0) return false;
        qsizetype i = at + 4;
        while (i < text.size() && (text[i].isSpace() || text[i] == u'"' || text[i] == u'\''))
            ++i;
        if (i >= text.size() || text[i] != u'#') return true;
        from = i;
    }
}

bool IsReferenceAttribute(const QXmlStreamAttribute& a) {
    const QStringView name = a.name();
    return name.compare(u"href", Qt::CaseInsensitive) == 0 ||
           name.compare(u"src", Qt::CaseInsensitive) == 0 ||
           a.qualifiedName().compare(u"xml:base", Qt::CaseInsensitive) == 0;
}

QString HrefOf(const QXmlStreamAttributes& attributes) {
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == u"href") return a.value().trimmed().toString();
    return {};
}

// What the first pass learns of an element with an id.
struct TPart {
    qint64 Elements = 0; // itself and all below it
    bool HasUse = false; // a <use> at or below it
};

// First pass: the parts that <use> may name, and whether the drawing is well-formed and nested
// within the bound.
bool SurveyParts(const QByteArray& svg, QHash<QString, TPart>& parts) {
    struct TOpen {
        QString Id;
        qint64 Start = 0;
        bool HasUse = false;
    };
    std::vector<TOpen> open;
    qint64 count = 0;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (open.size() >= MaxDepth) return false;
            TOpen element;
            element.Id = reader.attributes().value(QStringLiteral("id")).toString();
            element.Start = count++;
            element.HasUse = reader.name() == u"use";
            open.push_back(std::move(element));
            break;
        }
        case QXmlStreamReader::EndElement: {
            if (open.empty()) return false;
            const TOpen element = std::move(open.back());
            open.pop_back();
            if (!element.Id.isEmpty() && !parts.contains(element.Id))
                parts.insert(element.Id, TPart{count - element.Start, element.HasUse});
            if (!open.empty() && element.HasUse) open.back().HasUse = true;
            break;
        }
        default:
            break;
        }
    }
    return !reader.hasError();
}

// Skips the element the reader stands on, with all below it.
void SkipElement(QXmlStreamReader& reader) {
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) ++depth;
        else if (token == QXmlStreamReader::EndElement) --depth;
    }
}

} // namespace

bool MayBeSvg(const QByteArray& data) {
    if (IsGzip(data)) return true;
    // Text in UTF-8 or UTF-16, either order, with or without a byte-order mark.
    QByteArray head = data.left(256);
    if (head.startsWith("\xEF\xBB\xBF")) head.remove(0, 3);
    QByteArray narrow;
    for (const char c : head)
        if (c != '\0') narrow += c;
    if (narrow.startsWith("\xFF\xFE") || narrow.startsWith("\xFE\xFF")) narrow.remove(0, 2);
    return narrow.trimmed().startsWith('<');
}

namespace {

// Metafile converters (libwmf among them) write xlink:href without declaring the prefix; the
// XML reader refuses such a drawing, so the declaration is added to the root, where the prefix
// then means what those writers meant, and the references are judged like any other.
void DeclareXlink(QByteArray& svg) {
    if (!svg.contains("xlink:") || svg.contains("xmlns:xlink")) return;
    const qsizetype root = svg.indexOf("<svg");
    if (root < 0) return;
    svg.insert(root + 4, " xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
}

} // namespace

std::optional<QByteArray> SanitizeSvg(const QByteArray& input) {
    if (input.size() > MaxSvgBytes) return std::nullopt;
    QByteArray svg = input;
    if (IsGzip(svg)) {
        auto inflated = Inflate(svg);
        if (!inflated) return std::nullopt;
        svg = std::move(*inflated);
    }
    DeclareXlink(svg);
    QHash<QString, TPart> parts;
    if (!SurveyParts(svg, parts)) return std::nullopt;

    QByteArray out;
    QXmlStreamWriter writer(&out);
    QXmlStreamReader reader(svg);
    qint64 reused = 0;
    bool wroteRoot = false;
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = reader.name();
            if (name == u"script" || name == u"foreignObject" || (depth == 0 && wroteRoot)) {
                SkipElement(reader);
                break;
            }
            if (name == u"use") {
                const QString href = HrefOf(reader.attributes());
                const auto part = href.startsWith(u'#') ? parts.constFind(href.mid(1))
                                                        : parts.constEnd();
                if (part == parts.constEnd() || part->HasUse ||
                    (reused += part->Elements) > MaxReusedElements) {
                    SkipElement(reader);
                    break;
                }
            }
            QXmlStreamAttributes kept;
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                if (IsReferenceAttribute(a)) {
                    if (a.qualifiedName().compare(u"xml:base", Qt::CaseInsensitive) != 0 &&
                        IsFragment(a.value()))
                        kept.append(a.qualifiedName().toString(), a.value().trimmed().toString());
                    else if (auto picture = SafeDataPicture(a.value()))
                        kept.append(a.qualifiedName().toString(), *picture);
                    continue;
                }
                if (PointsOutside(a.value())) continue;
                kept.append(a.qualifiedName().toString(), a.value().toString());
            }
            if (name == u"style") {
                const QString sheet = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                if (reader.hasError()) return std::nullopt;
                if (PointsOutside(sheet)) break;
                writer.writeStartElement(reader.qualifiedName().toString());
                writer.writeAttributes(kept);
                writer.writeCharacters(sheet);
                writer.writeEndElement();
                break;
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration& ns : reader.namespaceDeclarations())
                writer.writeAttribute(ns.prefix().isEmpty()
                                          ? QStringLiteral("xmlns")
                                          : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                      ns.namespaceUri().toString());
            writer.writeAttributes(kept);
            wroteRoot = true;
            ++depth;
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth > 0) writer.writeCharacters(reader.text().toString());
            break;
        default:
            // The document type, processing instructions (a style sheet named by file),
            // comments and entities the reader could not resolve all stay behind.
            break;
        }
    }
    if (reader.hasError() || !wroteRoot) return std::nullopt;
    return out;
}
