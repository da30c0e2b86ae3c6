#include "app/formats/rtf/rtfwriterlists.h"

#include "app/formats/rtf/rtfwritertext.h"

#include <QString>

namespace rtfwrite {

namespace {

int NfcOf(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

// A numbered list's text around the number; Qt's default is a full stop after it.
QString NumberSuffix(const QTextListFormat& format) {
    return format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                             : QStringLiteral(".");
}

// The \leveltext of a list: its length, then the label with \'NN for the level's number.
void AppendLevelText(std::string& out, const QTextListFormat& format, int level) {
    if (IsBulletStyle(format.style())) {
        out += "{\\leveltext\\'01";
        AppendText(out, QString(QChar(char16_t(BulletCharacter(format.style())))));
        out += ";}{\\levelnumbers;}";
        return;
    }
    const QString prefix = format.numberPrefix().left(16);
    const QString suffix = NumberSuffix(format).left(16);
    out += "{\\leveltext\\'";
    AppendHexByte(out, static_cast<unsigned char>(prefix.size() + 1 + suffix.size()));
    AppendText(out, prefix);
    out += "\\'";
    AppendHexByte(out, static_cast<unsigned char>(level));
    AppendText(out, suffix);
    out += ";}{\\levelnumbers\\'";
    AppendHexByte(out, static_cast<unsigned char>(prefix.size() + 1));
    out += ";}";
}

} // namespace

int BulletCharacter(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListCircle:
        return 0x25E6; // ◦
    case QTextListFormat::ListSquare:
        return 0x25AA; // ▪
    default:
        return 0x2022; // •
    }
}

bool IsBulletStyle(QTextListFormat::Style style) {
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// One list per QTextList, all nine levels alike (a QTextList holds one level), so other
// readers number each list on its own and show its labels as they are.
void AppendListTables(std::string& out, const std::vector<QTextListFormat>& lists) {
    if (lists.empty()) return;
    out += "{\\*\\listtable";
    for (size_t i = 0; i < lists.size(); ++i) {
        const QTextListFormat& format = lists[i];
        const int nfc = NfcOf(format.style());
        out += "\n{\\list\\listtemplateid";
        out += std::to_string(i + 1);
        out += "\\listhybrid";
        for (int level = 0; level < 9; ++level) {
            out += "{\\listlevel";
            AppendInt(out, "\\levelnfc", nfc);
            AppendInt(out, "\\levelnfcn", nfc);
            out += "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
            AppendLevelText(out, format, level);
            AppendInt(out, "\\fi", -360);
            AppendInt(out, "\\li", 720 * (level + 1));
            out += '}';
        }
        AppendInt(out, "\\listid", long(i + 1));
        out += '}';
    }
    out += "}\n{\\*\\listoverridetable";
    for (size_t i = 0; i < lists.size(); ++i) {
        AppendInt(out, "{\\listoverride\\listid", long(i + 1));
        AppendInt(out, "\\listoverridecount0\\ls", long(i + 1));
        out += '}';
    }
    out += "}\n";
}

} // namespace rtfwrite
