#pragma once
// The right-click menu of a marked word: up to five suggestions in the spell dialog's order, then
// Ignore All and Add to dictionary, or Delete Repeated Word for a repeated word. Each change of
// the text is one undo step of the document; every change re-marks the document.

#include <QPoint>
#include <QString>

class QMenu;
class TRxRichEdit;
class TSpellChecker;
class TSpellMarker;

// Shows the menu for the word a run would stop on at a document position, at globalPos; false
// (nothing shown) when there is no such word there.
bool ShowSpellMenu(TRxRichEdit& edit, TSpellMarker& marker, TSpellChecker& speller, int position,
                   const QPoint& globalPos);

// The captions of the menu's own items.
inline const QString IgnoreAllCaption = QStringLiteral("Ignore All");
inline const QString AddCaption = QStringLiteral("Add to dictionary");
inline const QString DeleteRepeatedCaption = QStringLiteral("Delete Repeated Word");

// Builds the menu without showing it (the menu and the tests).
void FillSpellMenu(QMenu& menu, TRxRichEdit& edit, TSpellMarker& marker, TSpellChecker& speller,
                   int position);
