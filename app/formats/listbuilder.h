#pragma once
// Lists as the DOCX and ODT readers meet their items: the items of one list and level share a
// QTextList (its indent() is the level + 1), and an item of a shallower level restarts the
// numbering of the deeper ones ("a)" again under "2.").

#include <QString>
#include <QTextListFormat>
#include <map>
#include <utility>

class QTextCursor;
class QTextList;

// What a level of a list shows before its items.
struct TListLabel {
    QTextListFormat::Style Style = QTextListFormat::ListDisc;
    QString Prefix, Suffix; // around the number of a numbered level
    bool operator==(const TListLabel&) const = default;
};

class TListBuilder {
public:
    // Makes the cursor's paragraph an item of level `level` (0 for the first) of list `list`.
    void Add(QTextCursor& cursor, const QString& list, int level, const TListLabel& label);

private:
    std::map<std::pair<QString, int>, std::pair<QTextList*, TListLabel>> FLists;
};

// The label of a bullet character ("•" a disc, "◦" and "o" a circle, "▪" and "■" a square).
QTextListFormat::Style BulletStyle(const QString& bullet);

// The bullet character of a bullet style, or 0 for a numbered one.
QChar BulletCharacter(QTextListFormat::Style style);

inline bool IsNumberedListStyle(QTextListFormat::Style style) {
    return BulletCharacter(style).isNull();
}
