/*
 * Groups paragraphs into QTextLists by list name and level, and maps bullet characters to Qt's
 * list styles and back. Add first forgets the deeper levels of the same list, then joins the
 * paragraph to the remembered QTextList or starts a new one.
 */
#include "app/formats/listbuilder.h"

#include <QTextCursor>
#include <QTextList>
#include <algorithm>

namespace {

// Levels a list may have; deeper items join the deepest.
constexpr int MaxListLevel = 8;

} // namespace

void TListBuilder::Add(QTextCursor& cursor, const QString& list, int level,
                       const TListLabel& label) {
    level = std::clamp(level, 0, MaxListLevel);
    // After items at levels 0, 1 and 2, an item at level 0 drops the entries for 1 and 2, so the
    // next level 1 item starts a new QTextList and counts afresh.
    for (auto it = FLists.begin(); it != FLists.end();)
        it = it->first.first == list && it->first.second > level ? FLists.erase(it)
                                                                 : std::next(it);
    const auto key = std::make_pair(list, level);
    const auto it = FLists.find(key);
    // A changed label also starts a new QTextList, which replaces the remembered one.
    if (it != FLists.end() && it->second.second == label) {
        it->second.first->add(cursor.block());
        return;
    }
    QTextListFormat format;
    format.setStyle(label.Style);
    format.setIndent(level + 1);
    if (IsNumberedListStyle(label.Style)) {
        format.setNumberPrefix(label.Prefix.left(16));
        format.setNumberSuffix(label.Suffix.left(16));
    }
    FLists[key] = {cursor.createList(format), label};
}

QTextListFormat::Style BulletStyle(const QString& bullet) {
    const QString b = bullet.trimmed();
    if (b == u"◦" || b == u"o" || b == u"○" || b == u"")
        return QTextListFormat::ListCircle;
    if (b == u"▪" || b == u"■" || b == u"" || b == u"" || b == u"")
        return QTextListFormat::ListSquare;
    return QTextListFormat::ListDisc;
}

QChar BulletCharacter(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListDisc:
        return QChar(0x2022);
    case QTextListFormat::ListCircle:
        return QChar(0x25E6);
    case QTextListFormat::ListSquare:
        return QChar(0x25AA);
    default:
        return {};
    }
}
