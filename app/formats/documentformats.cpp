/*
 * Keeps one table of formats and answers every question about them from it: which format some
 * bytes are, which one a name means, and what the file dialogs show. Detection tries the table's
 * content tests first, then refuses remaining zips and binary data with a description, and lets
 * the file name decide only among text formats. The table is built once on first use and is
 * constant afterwards. Its order matters, since detection, lookups and dialog filters all walk it
 * from the front.
 */
#include "app/formats/documentformats.h"

#include "app/formats/docx/docxreader.h"
#include "app/formats/docx/docxwriter.h"
#include "app/formats/htmlmarkdown.h"
#include "app/formats/odt/odtreader.h"
#include "app/formats/odt/odtwriter.h"
#include "app/formats/plaintext.h"
#include "app/formats/rtf/rtfreader.h"
#include "app/formats/rtf/rtfwriter.h"
#include "app/formats/zip/zipcontainer.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QTextDocument>
#include <algorithm>
#include <exception>

namespace {

// The second signature is the end record that an archive without entries starts with.
bool IsZip(const QByteArray& data) {
    return data.startsWith("PK\x03\x04") || data.startsWith("PK\x05\x06");
}

// Accepts a UTF-8 byte-order mark and leading blanks before the signature. The view is narrowed
// step by step, so the data is not copied.
bool IsRtfData(const QByteArray& data) {
    QByteArrayView bytes(data);
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    while (!bytes.isEmpty() && (bytes.front() == ' ' || bytes.front() == '\t' ||
                                bytes.front() == '\r' || bytes.front() == '\n'))
        bytes = bytes.sliced(1);
    return bytes.startsWith("{\\rtf");
}

// A Word document: a zip holding its main part.
bool IsDocxData(const QByteArray& data) {
    return IsZip(data) && ZipHasEntry(data, QStringLiteral("word/document.xml"));
}

// An OpenDocument text: a zip holding content.xml whose mimetype, when it has one, is a text's
// (a spreadsheet or presentation holds content.xml too).
bool IsOdtData(const QByteArray& data) {
    if (!IsZip(data)) return false;
    try {
        TZipReader zip(data);
        if (!zip.Has(QStringLiteral("content.xml"))) return false;
        // Without a mimetype entry, content.xml alone is enough to count as a text document.
        if (!zip.Has(QStringLiteral("mimetype"))) return true;
        // Trimmed because a line end after the type would otherwise defeat the exact comparison
        // below.
        const QByteArray type = zip.Read(QStringLiteral("mimetype")).trimmed();
        return type == "application/vnd.oasis.opendocument.text" ||
               type == "application/vnd.oasis.opendocument.text-template";
    } catch (const std::exception&) {
        // A damaged archive is simply not recognised, so detection goes on and can still describe
        // it instead of failing with an exception.
        return false;
    }
}

// This and the next three adapters give readers that need only bytes the signature the table's
// Read pointer requires; the context is dropped.
void ReadDocxFormat(const QByteArray& data, QTextDocument& doc, const TReadContext&) {
    ReadDocx(data, doc);
}

void ReadOdtFormat(const QByteArray& data, QTextDocument& doc, const TReadContext&) {
    ReadOdt(data, doc);
}

void ReadRtfFormat(const QByteArray& data, QTextDocument& doc, const TReadContext&) {
    ReadRtf(data, doc);
}

void ReadPlainTextFormat(const QByteArray& data, QTextDocument& doc, const TReadContext&) {
    ReadPlainText(data, doc);
}

// The values are positional and must follow the field order of TFormatInfo, ending with
// CannotHold, Recognise, Read and Write. RTF being first also makes it the entry FormatInfo falls
// back on. The first extension in each list is the one given to converted files.
std::vector<TFormatInfo> MakeFormats() {
    std::vector<TFormatInfo> formats;
    formats.push_back({TDocumentFormat::Rtf, QStringLiteral("Rich Text"), QStringLiteral("RTF"),
                       QStringLiteral("rtf"), {QStringLiteral("rtf")},
                       QStringLiteral("application/rtf"), 0, IsRtfData, ReadRtfFormat,
                       WriteRtf});
    formats.push_back({TDocumentFormat::Docx, QStringLiteral("Word Document"),
                       QStringLiteral("DOCX"), QStringLiteral("docx"), {QStringLiteral("docx")},
                       QStringLiteral("application/"
                                      "vnd.openxmlformats-officedocument.wordprocessingml.document"),
                       0, IsDocxData, ReadDocxFormat, WriteDocx});
    formats.push_back({TDocumentFormat::Odt, QStringLiteral("OpenDocument Text"),
                       QStringLiteral("ODT"), QStringLiteral("odt"), {QStringLiteral("odt")},
                       QStringLiteral("application/vnd.oasis.opendocument.text"), 0, IsOdtData,
                       ReadOdtFormat, WriteOdt});
    // A null Recognise keeps the text formats out of the content loop in DetectDocumentFormat;
    // they are chosen there by name or opening tag.
    formats.push_back({TDocumentFormat::Html, QStringLiteral("HTML"), QStringLiteral("HTML"),
                       QStringLiteral("html"),
                       {QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("xhtml")},
                       QStringLiteral("text/html"),
                       dcPictures | dcFootnotes | dcHeadersFooters | dcPageSetup,
                       nullptr, ReadHtml, WriteHtml});
    formats.push_back({TDocumentFormat::Markdown, QStringLiteral("Markdown"),
                       QStringLiteral("Markdown"), QStringLiteral("md"),
                       {QStringLiteral("md"), QStringLiteral("markdown"), QStringLiteral("mkd")},
                       QStringLiteral("text/markdown"),
                       dcFonts | dcColours | dcUnderline | dcParagraphs | dcPictures |
                           dcFootnotes | dcHeadersFooters | dcPageSetup,
                       nullptr, ReadMarkdown, WriteMarkdown});
    // With every flag set, anything beyond the words counts as something this format cannot hold.
    formats.push_back({TDocumentFormat::PlainText, QStringLiteral("Plain Text"),
                       QStringLiteral("text"), QStringLiteral("txt"),
                       {QStringLiteral("txt"), QStringLiteral("text")},
                       QStringLiteral("text/plain"), dcEverything, nullptr,
                       ReadPlainTextFormat, WritePlainText});
    return formats;
}

// Only the part after the last dot counts, in lower case to match the table: "Notes.Old.RTF" gives
// "rtf".
QString Suffix(const QString& fileName) {
    return QFileInfo(fileName).suffix().toLower();
}

// Bytes no text file holds (line ends, tabs, form feeds, DOS's end-of-file mark and the escape of
// terminal colours are text).
bool HasBinaryBytes(const QByteArray& data) {
    return std::any_of(data.begin(), data.end(), [](char c) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, fall
        // below 0x20 and make accented text look binary.
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\v' && b != '\f' && b != '\r' &&
               b != 0x1A && b != 0x1B;
    });
}

// Whether text starts like an HTML page: an HTML doctype or the <html> element, after a
// byte-order mark, white space and an XML declaration.
bool StartsLikeHtml(const QByteArray& data) {
    // Only the first 1024 bytes are examined, lowered so that "<!DOCTYPE HTML" matches as well. An
    // XML declaration not closed within them means the text is not taken for HTML.
    QByteArray head = data.left(1024).toLower();
    if (head.startsWith("\xEF\xBB\xBF")) head = head.mid(3);
    head = head.trimmed();
    if (head.startsWith("<?xml")) {
        const qsizetype end = head.indexOf("?>");
        if (end < 0) return false;
        head = head.mid(end + 2).trimmed();
    }
    return head.startsWith("<!doctype html") || head.startsWith("<html");
}

// Chooses the article by the first letter, not by sound: "PDF document" gives "a PDF document",
// "image" gives "an image".
QString WithArticle(QString noun) {
    if (noun.isEmpty()) return QStringLiteral("a binary file");
    static const QString vowels = QStringLiteral("aeiouAEIOU");
    return (vowels.contains(noun.front()) ? QStringLiteral("an ") : QStringLiteral("a ")) + noun;
}

// What a file Wren cannot read is, in words.
QString DescribeUnreadable(const QByteArray& data, const QString& fileName) {
    const QMimeDatabase mimes;
    if (IsZip(data)) {
        // A zip is only named after what its name says when that is a kind of zip (a
        // spreadsheet, an e-book); otherwise it is a ZIP archive whatever it is called.
        const QMimeType byName = mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        // The name's type must descend from application/zip without being it, so a zip called
        // "photo.png" is not described as a picture.
        if (byName.isValid() && byName.inherits(QStringLiteral("application/zip")) &&
            byName.name() != QLatin1String("application/zip")) {
            // A zip named .docx or .odt that reaches this point failed its content test. Calling
            // it by that type would make the refusal name a format Wren says it opens, so it is
            // called a ZIP archive.
            const bool ours = std::any_of(
                DocumentFormats().begin(), DocumentFormats().end(),
                [&](const TFormatInfo& f) { return f.MimeType == byName.name(); });
            if (!ours) return WithArticle(byName.comment());
        }
        return QStringLiteral("a ZIP archive");
    }
    // The first 64 KiB are enough for type signatures and keep the look at a large file short.
    const QMimeType byContent = mimes.mimeTypeForData(data.left(1 << 16));
    // An unknown type or a kind of text says nothing useful about data already found to hold
    // binary bytes.
    if (!byContent.isValid() || byContent.isDefault() ||
        byContent.inherits(QStringLiteral("text/plain")))
        return QStringLiteral("a binary file");
    // The name may say more than the content (an OLE container named .doc is a Word
    // document), but never something else.
    const QMimeType byName = mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // The name's type is used only when it refines the content's type, that is, inherits from it
    // and differs.
    if (byName.isValid() && byName.inherits(byContent.name()) && byName != byContent)
        return WithArticle(byName.comment());
    return WithArticle(byContent.comment());
}

} // namespace

// Built on the first call and never changed, so references to its entries stay valid for the life
// of the program.
const std::vector<TFormatInfo>& DocumentFormats() {
    static const std::vector<TFormatInfo> formats = MakeFormats();
    return formats;
}

const TFormatInfo& FormatInfo(TDocumentFormat format) {
    for (const TFormatInfo& info : DocumentFormats())
        if (info.Format == format) return info;
    // Reached only for a value without a table entry; every current TDocumentFormat value has one.
    return DocumentFormats().front();
}

std::optional<TDocumentFormat> FormatOfExtension(const QString& fileName) {
    const QString suffix = Suffix(fileName);
    if (suffix.isEmpty()) return std::nullopt;
    for (const TFormatInfo& info : DocumentFormats())
        if (info.Extensions.contains(suffix)) return info.Format;
    return std::nullopt;
}

// Matches the convert name, an extension or the short name, so "md", "markdown" and "MKD" all give
// Markdown, and "text" and "txt" both give plain text.
std::optional<TDocumentFormat> FormatOfConvertName(const QString& name) {
    const QString wanted = name.toLower();
    for (const TFormatInfo& info : DocumentFormats())
        if (info.ConvertName == wanted || info.Extensions.contains(wanted) ||
            info.ShortName.toLower() == wanted)
            return info.Format;
    return std::nullopt;
}

TDetectedFormat DetectDocumentFormat(const QByteArray& data, const QString& fileName) {
    // Content wins over the name: RTF bytes in a file called "letter.txt" are detected as RTF. A
    // format without a reader is passed over.
    for (const TFormatInfo& info : DocumentFormats())
        if (info.Recognise && info.Read && info.Recognise(data)) return {info.Format, {}};
    if (IsZip(data) || HasBinaryBytes(data))
        return {std::nullopt, DescribeUnreadable(data, fileName)};
    // Text: the name decides among the text formats; a page that says it is HTML is HTML
    // unless its name says plain text.
    const std::optional<TDocumentFormat> named = FormatOfExtension(fileName);
    // A name claiming a binary format is ignored here, because the content tests have already
    // failed. Plain words saved as "notes.rtf" fall through to plain text, as does an empty file
    // of that name.
    if (named == TDocumentFormat::Html || named == TDocumentFormat::Markdown ||
        named == TDocumentFormat::PlainText)
        return {named, {}};
    if (StartsLikeHtml(data)) return {TDocumentFormat::Html, {}};
    return {TDocumentFormat::PlainText, {}};
}

QString ReadableFormatsText() {
    QStringList names;
    for (const TFormatInfo& info : DocumentFormats())
        if (info.Read) names << info.ShortName;
    // With fewer than two names there is nothing to join with "and", and takeLast must not run on
    // an empty list.
    if (names.size() < 2) return names.join(QString()) + QStringLiteral(" files");
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last +
           QStringLiteral(" files");
}

QString RefusalMessage(const QString& fileName, const QString& what) {
    // All three values go to a single arg call, which replaces the markers in one pass; a file
    // name that itself contains "%2" stays as it is.
    return QStringLiteral("%1 is %2; Wren opens %3.")
        .arg(QFileInfo(fileName).fileName(), what, ReadableFormatsText());
}

namespace {

// Gives the extensions as one dialog pattern; HTML becomes "*.html;*.htm;*.xhtml".
QString Patterns(const TFormatInfo& info) {
    QStringList patterns;
    for (const QString& ext : info.Extensions)
        patterns << QStringLiteral("*.") + ext;
    return patterns.join(QLatin1Char(';'));
}

} // namespace

// Builds name and pattern pairs separated by "|". The combined entry comes first, so each single
// format sits one place later than its rank among the readable formats.
QString OpenDialogFilter() {
    QStringList all;
    QStringList entries;
    for (const TFormatInfo& info : DocumentFormats()) {
        if (!info.Read) continue;
        all << Patterns(info);
        entries << info.Name + QLatin1Char('|') + Patterns(info);
    }
    return QStringLiteral("Wren files|") + all.join(QLatin1Char(';')) + QLatin1Char('|') +
           entries.join(QLatin1Char('|')) + QStringLiteral("|All files|*");
}

std::vector<TDocumentFormat> SaveFormats() {
    std::vector<TDocumentFormat> formats;
    for (const TFormatInfo& info : DocumentFormats())
        if (info.Write) formats.push_back(info.Format);
    return formats;
}

// Walks SaveFormats so that entry n of the filter is element n of that list; a chosen entry can be
// turned back into its format only while both keep the same order.
QString SaveDialogFilter() {
    QStringList entries;
    for (const TDocumentFormat format : SaveFormats()) {
        const TFormatInfo& info = FormatInfo(format);
        entries << info.Name + QLatin1Char('|') + Patterns(info);
    }
    return entries.join(QLatin1Char('|'));
}
