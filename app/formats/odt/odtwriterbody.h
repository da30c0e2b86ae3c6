#pragma once
// Writes the content of a QTextDocument as ODT text: paragraphs, headings, spans, links, lists
// (nested as the levels say, continued where a list resumes), tables, notes and pictures. The
// automatic styles the content needs gather in TOdtAutoStyles, one set per part.

#include <QHash>
#include <QString>
#include <QTextListFormat>
#include <QXmlStreamWriter>
#include <map>
#include <vector>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFrame;
class QTextImageFormat;
class QTextList;
class QTextTable;
class TZipWriter;

// A length in pixels as ODF writes it ("0.5in").
QString OdtInches(double pixels);

class TOdtAutoStyles {
public:
    // The name of the automatic style of `family` whose properties are `properties` (the XML
    // inside style:style), made with prefix `prefix` the first time; `parent` names its parent.
    QString Style(const QString& family, const QString& prefix, const QString& properties,
                  const QString& parent = {});
    // A list style of its own, whose level `level` (1-10) shows `format` once set.
    QString NewListStyle();
    void SetListLevel(const QString& name, int level, const QTextListFormat& format,
                      double indentWidth);
    // The office:automatic-styles element's content.
    QString Xml() const;

private:
    struct TStyle {
        QString Name, Family, Parent, Properties;
    };
    std::vector<TStyle> FStyles;
    QHash<QString, QString> FByKey;
    std::map<QString, std::map<int, std::pair<QTextListFormat, double>>> FListStyles;
    int FLists = 0;
};

// What the parts of one package share: pictures and their files.
struct TOdtWriteState {
    TZipWriter& Zip;
    QHash<QString, QString> Pictures;             // picture resource to its file
    std::vector<std::pair<QString, QString>> Files; // file, media type (for the manifest)
    int Notes = 0, Frames = 0, Tables = 0;
};

class TOdtPartWriter {
public:
    TOdtPartWriter(const QTextDocument& doc, TOdtAutoStyles& styles, TOdtWriteState& state);
    // The content of the document's frame as ODT block elements.
    QString Write();

private:
    struct TOpenList {
        const QTextList* List;
        bool ItemOpen;
    };
    void WriteFrame(QTextFrame* frame);
    void WriteTable(QTextTable* table);
    void WriteBlock(const QTextBlock& block);
    void WriteParagraph(const QTextBlock& block);
    void WriteText(const QString& text);
    void WritePicture(const QTextImageFormat& format);
    void CloseLists(size_t depth);
    QString ParagraphStyle(const QTextBlock& block);
    QString TextStyle(const QTextCharFormat& format);

    const QTextDocument& FDoc;
    TOdtAutoStyles& FStyles;
    TOdtWriteState& FState;
    QString FOut;
    QXmlStreamWriter FXml;
    std::vector<TOpenList> FOpenLists;
    QString FTopListStyle;                      // of the open outermost list
    QHash<const QTextList*, QString> FListXmlIds; // where each list was last written
    QHash<const QTextList*, QString> FListStyleOf;
    bool FLastWasSpace = true;
    int FListCount = 0;
};
