// rtf_interop_write OUTDIR [FILE.rtf...]: writes Wren's RTF of a sample document with every
// attribute (OUTDIR/sample.rtf) and of each given file as Wren reads it (OUTDIR/<name>.rtf), each
// with the plain text Wren holds (OUTDIR/<name>.txt, one paragraph a line).

#include "app/richtext/documentformat.h"
#include "app/formats/documentio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <cstdio>

namespace {

// The base path comes without an extension, and both outputs hang on it. A picture stands in the
// plain text as an object replacement character, which is removed so that "Picture: " and " after"
// simply join. The added newline ends the last paragraph, so each paragraph is a whole line.
void Save(const QTextDocument& doc, const QString& base) {
    SaveDocumentFile(doc, base + ".rtf", TDocumentFormat::Rtf);
    QFile text(base + ".txt");
    text.open(QIODevice::WriteOnly);
    QString plain = doc.toPlainText();
    plain.remove(QChar::ObjectReplacementCharacter);
    text.write(plain.toUtf8() + "\n");
}

// Each run starts from this full format, so family, size, weight and slant are set on the text
// itself and do not rest on the defaults of the document. The callers change single attributes on
// a copy.
QTextCharFormat Font(bool bold = false, bool italic = false) {
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Liberation Serif")});
    f.setFontPointSize(12);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    return f;
}

// One cursor appends everything. insertBlock() starts the next paragraph with the alignment it is
// given, while every insertText() brings its own character format, so no attribute leaks from one
// run into the next.
void BuildSample(QTextDocument& doc) {
    QTextCursor c(&doc);
    c.insertText("Plain, ", Font());
    c.insertText("bold", Font(true));
    c.insertText(", ", Font());
    c.insertText("italic", Font(false, true));
    QTextCharFormat u = Font();
    u.setFontUnderline(true);
    c.insertText(", underlined", u);
    QTextCharFormat s = Font();
    s.setFontStrikeOut(true);
    c.insertText(", struck", s);
    QTextCharFormat red = Font();
    red.setForeground(QColor(255, 0, 0));
    red.setBackground(QColor(255, 255, 0));
    c.insertText(", red on yellow", red);
    QTextCharFormat mono = Font();
    mono.setFontFamilies({QStringLiteral("Liberation Mono")});
    mono.setFontPointSize(18);
    c.insertText(", mono 18", mono);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centre);
    c.insertText("Centred", Font());
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    c.insertText("Right", Font());
    QTextBlockFormat justify;
    justify.setAlignment(Qt::AlignJustify);
    c.insertBlock(justify);
    c.insertText(QString::fromUtf8("Unicode: é ü € — “q” Жук 日本語 😀"), Font());
    // A fresh block format ends the justified alignment, which a bare insertBlock() would carry
    // on.
    c.insertBlock(QTextBlockFormat());
    c.insertText("Bullet one", Font());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    // The current paragraph becomes the first item. The bare insertBlock() that follows copies the
    // block format with its list, so "Bullet two" joins the same list.
    c.createList(bullets);
    c.insertBlock();
    c.insertText("Bullet two", Font());
    // The empty block format belongs to no list, so the picture's paragraph stands outside the
    // bullets.
    c.insertBlock(QTextBlockFormat());
    c.insertText("Picture: ", Font());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    c.insertImage(MakeDocumentImageFormat(doc, picture));
    c.insertText(" after", Font());
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication, which reads it on construction. The application object in
    // turn must exist before the documents, as their text layout and fonts need it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: rtf_interop_write OUTDIR [FILE.rtf...]\n");
        return 2;
    }
    const QString out = args[0];
    QDir().mkpath(out);
    QTextDocument sample;
    BuildSample(sample);
    Save(sample, out + "/sample");
    for (const QString& path : args.mid(1)) {
        QTextDocument doc;
        LoadDocumentFile(path, doc);
        // completeBaseName() drops only the last extension: "a.b.rtf" gives a.b.rtf and a.b.txt.
        Save(doc, out + "/" + QFileInfo(path).completeBaseName());
    }
    return 0;
}
