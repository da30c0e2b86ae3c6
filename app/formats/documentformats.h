#pragma once
// The document formats Wren reads and writes, in one table: how each is recognised, its reader
// and writer, its file-dialog entry, MIME type and what a file of it cannot hold. Open, Save,
// Save As, drag and drop, recent files, recovery and --convert-to all go through this table.
//
// A file's format is decided by its content first: an RTF signature, a zip container holding a
// document's main part, a known binary kind (refused), then text. Only among text formats does the
// name decide: HTML by its extension or its own opening tag, Markdown by its extension, anything
// else is plain text. So a file is never taken for what its name claims when its bytes say
// otherwise, and a text file of any name stays text.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QTextDocument;

enum class TDocumentFormat { Rtf, Docx, Odt, Html, Markdown, PlainText };

// What a document may hold beyond its words, as flags (documentlosses.h finds them).
enum TDocumentContent : unsigned {
    dcFonts = 1u << 0,        // a font name or size of its own
    dcColours = 1u << 1,      // text or highlight colour
    dcBoldItalic = 1u << 2,   // bold, italic, strikeout
    dcUnderline = 1u << 3,
    dcParagraphs = 1u << 4,   // alignment, indents, line spacing, shading
    dcHeadings = 1u << 5,
    dcLists = 1u << 6,
    dcTables = 1u << 7,
    dcLinks = 1u << 8,
    dcPictures = 1u << 9,     // pictures and objects kept inside the document
    dcFootnotes = 1u << 10,
    dcHeadersFooters = 1u << 11,
    dcPageSetup = 1u << 12,
    dcEverything = ~0u,
};

// What a reader may need besides the bytes.
struct TReadContext {
    // The folder of the document's file: the only place pictures of HTML and Markdown are read
    // from. Empty: none are read.
    QString Folder;
};

struct TFormatInfo {
    TDocumentFormat Format;
    QString Name;           // "Rich Text": file dialogs and questions
    QString ShortName;      // "RTF": the list of what Wren opens
    QString ConvertName;    // "rtf": --convert-to
    QStringList Extensions; // lower case without the dot; the first is given to new files
    QString MimeType;
    // What a file of this format cannot hold (TDocumentContent flags), for the question before
    // saving; 0 when it keeps everything.
    unsigned CannotHold = 0;
    // True when the bytes are a file of this format (binary formats only; text formats are
    // chosen by DetectDocumentFormat). Null: the format is not recognised by content.
    bool (*Recognise)(const QByteArray& data) = nullptr;
    // Replace the content of a document / give its file bytes. Null while Wren cannot read or
    // write the format. Readers throw EReadError on data they cannot read.
    void (*Read)(const QByteArray& data, QTextDocument& doc, const TReadContext& context) =
        nullptr;
    QByteArray (*Write)(const QTextDocument& doc) = nullptr;
};

// Every format, in the order the file dialogs list them.
const std::vector<TFormatInfo>& DocumentFormats();
const TFormatInfo& FormatInfo(TDocumentFormat format);

// The format a file's extension names (any case), if Wren knows it.
std::optional<TDocumentFormat> FormatOfExtension(const QString& fileName);
// The format --convert-to names ("docx", "md", "txt" ...; any case).
std::optional<TDocumentFormat> FormatOfConvertName(const QString& name);

// The result of looking at a file: its format, or what it is when Wren cannot read it.
struct TDetectedFormat {
    std::optional<TDocumentFormat> Format;
    QString What; // when refused: "a PDF document", "a ZIP archive", "a binary file"
};
TDetectedFormat DetectDocumentFormat(const QByteArray& data, const QString& fileName);

// "notes.pdf is a PDF document; Wren opens RTF, DOCX, ODT, HTML, Markdown and text files."
QString RefusalMessage(const QString& fileName, const QString& what);
// "RTF, DOCX, ODT, HTML, Markdown and text files": the formats Wren reads.
QString ReadableFormatsText();

// File-dialog filters in the window's "Name|*.a;*.b|..." form: Open lists every readable format
// in one entry, then each, then all files; Save As one entry per writable format, in the order
// of SaveFormats().
QString OpenDialogFilter();
QString SaveDialogFilter();
std::vector<TDocumentFormat> SaveFormats();
