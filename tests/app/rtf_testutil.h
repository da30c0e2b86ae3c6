#pragma once
// Helpers of the RTF codec tests: a Qt application for fonts and images, and a readable dump of
// a document's text and formatting that corpus files and round trips compare.

#include "app/richtext/documentformat.h"

#include <QApplication>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <string>

inline void EnsureQtApplication() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives for the whole test run
    }
}

inline QByteArray ReadTestFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline QString DumpColor(const QBrush& brush) {
    return brush.color().name();
}

// One line per paragraph ("P" + its format), one indented line per run ("text" + its format).
inline QString DumpCharFormat(const QTextCharFormat& f) {
    QStringList parts;
    if (f.fontWeight() >= QFont::DemiBold) parts << "b";
    if (f.fontItalic()) parts << "i";
    if (f.fontUnderline()) parts << "u";
    if (f.fontStrikeOut()) parts << "s";
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) parts << "font=" + families.front();
    if (f.hasProperty(QTextFormat::FontPointSize))
        parts << "size=" + QString::number(f.fontPointSize());
    if (f.hasProperty(QTextFormat::ForegroundBrush)) parts << "color=" + DumpColor(f.foreground());
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << "highlight=" + DumpColor(f.background());
    return parts.join(' ');
}

inline QString DumpDocument(const QTextDocument& doc) {
    QString out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        QStringList parts{"P"};
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignRight)
            parts << "right";
        else if (a & Qt::AlignHCenter)
            parts << "center";
        else if ((a & Qt::AlignJustify) == Qt::AlignJustify)
            parts << "justify";
        if (bf.leftMargin() != 0) parts << "left=" + QString::number(bf.leftMargin(), 'g', 5);
        if (bf.textIndent() != 0) parts << "first=" + QString::number(bf.textIndent(), 'g', 5);
        if (bf.rightMargin() != 0) parts << "right=" + QString::number(bf.rightMargin(), 'g', 5);
        if (QTextList* list = block.textList()) {
            const int style = int(list->format().style());
            parts << "list=" + QString::number(style) + ":" +
                         QString::number(list->format().indent());
            if (style < QTextListFormat::ListSquare) parts.back() += ":" + list->itemText(block);
        }
        out += parts.join(' ') + "\n";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                QString line = QString("  [picture %1x%2 image %3x%4")
                                   .arg(image.width())
                                   .arg(image.height())
                                   .arg(DocumentImage(doc, image).width())
                                   .arg(DocumentImage(doc, image).height());
                if (IsDocumentObject(image)) {
                    line += " object=" + image.stringProperty(ObjectClassProperty);
                    if (image.hasProperty(ObjectFileNameProperty))
                        line += " file=" + image.stringProperty(ObjectFileNameProperty);
                    if (image.hasProperty(ObjectDataProperty))
                        line +=
                            " data=" + QString::number(
                                           image.property(ObjectDataProperty).toByteArray().size());
                    if (image.hasProperty(ObjectLinkProperty))
                        line += " link=" + image.stringProperty(ObjectLinkProperty);
                }
                out += line + "] " + DumpCharFormat(f) + "\n";
                continue;
            }
            QString text = fragment.text();
            text.replace('\t', "\\t").replace(QChar::LineSeparator, "\\n");
            out += "  \"" + text + "\" " + DumpCharFormat(f) + "\n";
        }
    }
    return out;
}
