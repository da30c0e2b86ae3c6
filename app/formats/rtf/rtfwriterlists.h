#pragma once
// The RTF writer's list table: one list per QTextList, and the bullet or number style of each.

#include <QTextListFormat>
#include <string>
#include <vector>

namespace rtfwrite {

bool IsBulletStyle(QTextListFormat::Style style);
// The label of a bullet list's level as \leveltext writes it.
int BulletCharacter(QTextListFormat::Style style);
// \listtable and \listoverridetable for these lists (nothing when there are none); list i is
// \ls(i + 1).
void AppendListTables(std::string& out, const std::vector<QTextListFormat>& lists);

} // namespace rtfwrite
