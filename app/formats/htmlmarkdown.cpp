/*
 * Converts HTML and Markdown bytes into a QTextDocument and back. Reading decodes the bytes to
 * text and parses them into a temporary document whose resource hook answers picture requests
 * through ConfinedPicture. The pictures are then copied into the target, and after them the parsed
 * content goes in as one fragment, so each picture name is already answered when the fragment
 * arrives. Writing leaves the export to Qt and encodes the result as UTF-8.
 */
#include "app/formats/htmlmarkdown.h"

#include "app/formats/documentread.h"
#include "app/formats/pictures.h"
#include "app/formats/plaintext.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextFrame>
#include <exception>

namespace {

// A document whose resources come only through ConfinedPicture: QTextDocument would otherwise
// read any local path a page names (a device, a FIFO, a file anywhere) while parsing style
// sheets or laying out pictures.
class TConfinedDocument : public QTextDocument {
public:
    explicit TConfinedDocument(QString folder) : FFolder(std::move(folder)) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::ImageResource) return ConfinedPicture(name, FFolder);
        return QString(); // style sheets and anything else: never read
    }

private:
    QString FFolder;
};

// The header starts at 5, after "data:". In "data:image/png;base64,AAAA" the comma is at 21, so
// the header is the 16 characters "image/png;base64". Percent escapes are undone before the base64
// decoding, since characters of the base64 text may themselves be escaped.
QImage DataUrlPicture(const QUrl& url) {
    const QString text = url.toString(QUrl::FullyEncoded);
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0) return {};
    const QString header = text.mid(5, comma - 5);
    const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1).toLatin1());
    if (!header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
        return DecodePicture(payload);
    return DecodePicture(QByteArray::fromBase64(payload));
}

// Every picture `source` names, read once, into `doc` under the same names; a refused one as a
// null image, so `doc` never tries to fetch it itself.
void CopyPictures(TConfinedDocument& source, QTextDocument& doc) {
    QSet<QString> done;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            if (done.contains(name)) continue;
            done.insert(name);
            // The lookup reaches the confined document's loadResource when the picture is not
            // already held there, so the folder rule applies here too.
            const QVariant picture = source.resource(QTextDocument::ImageResource, QUrl(name));
            doc.addResource(QTextDocument::ImageResource, QUrl(name),
                            picture.canConvert<QImage>() ? picture.value<QImage>() : QImage());
        }
    }
}

template <typename Parse>
void ReadConfined(QTextDocument& doc, const TReadContext& context, Parse parse) {
    TConfinedDocument source(context.Folder);
    source.setDefaultFont(doc.defaultFont());
    parse(source);
    CopyPictures(source, doc);
    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // A document keeps one paragraph even when emptied, so its old formats are reset or they could
    // carry over to the inserted content.
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.insertFragment(QTextDocumentFragment(&source));
}

} // namespace

QImage ConfinedPicture(const QUrl& url, const QString& folder) {
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
        return DataUrlPicture(url);
    if (folder.isEmpty()) return {};
    // A relative name has no scheme and goes on to the folder check.
    if (!url.scheme().isEmpty() && !url.isLocalFile()) return {}; // never the network
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty()) return {};
    const QString named = url.isLocalFile() ? url.toLocalFile() : url.path();
    if (named.isEmpty()) return {};
    // The canonical path has its ".." steps and symbolic links resolved, so the prefix test sees
    // where the file really is. The added slash matters: with the root "/a/doc", "/a/docs/x.png"
    // would pass a bare prefix test.
    const QString path = QFileInfo(QDir(root), named).canonicalFilePath();
    if (path.isEmpty() || !path.startsWith(root + QLatin1Char('/'))) return {};
    try {
        const QByteArray bytes = ReadDocumentFile(path); // regular files only, bounded
        QImage image = DecodePicture(bytes);
        // The suffix is used only when the bytes alone gave no picture.
        if (image.isNull()) image = DecodePictureOfExtension(bytes, QFileInfo(path).suffix());
        return image;
    } catch (const std::exception&) {
        // A file that cannot be read costs just its picture; the rest of the document still loads.
        return {};
    }
}

void ReadHtml(const QByteArray& data, QTextDocument& doc, const TReadContext& context) {
    const QString text = DecodePlainText(data);
    ReadConfined(doc, context, [&](QTextDocument& source) { source.setHtml(text); });
}

void ReadMarkdown(const QByteArray& data, QTextDocument& doc, const TReadContext& context) {
    const QString text = DecodePlainText(data);
    ReadConfined(doc, context, [&](QTextDocument& source) {
        source.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    });
}

QByteArray WriteHtml(const QTextDocument& doc) {
    return doc.toHtml().toUtf8();
}

QByteArray WriteMarkdown(const QTextDocument& doc) {
    return doc.toMarkdown(QTextDocument::MarkdownDialectGitHub).toUtf8();
}
