#pragma once
// TSpellMarker: misspelt words marked with a red wavy underline as the user types. Every word a
// check run over the document would stop on is marked, judged by the same spell checker (its
// dictionaries, lists, options and word rules). The marks are kept with the paragraphs and
// painted over the text: never in the document, its layout formats, its undo history or its files,
// so marking a paragraph costs no layout at all.
//
// A paragraph Qt highlights is judged at once while the event loop's turn has time left (a
// keystroke's paragraph always); the rest waits for background slices of a few milliseconds,
// the visible paragraphs first, so a huge document opens and scrolls at once. The word at the
// caret is not marked while it is being typed: once the caret leaves it, it is judged.

#include "spell/engine/spellchecker.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QObject>
#include <QTextBlock>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

class TRxRichEdit;

class TSpellMarker : public QObject {
public:
    // A word a check run would stop on, in document positions.
    struct TMarkedWord {
        int Position = 0;
        int Length = 0;
        TWordStop::TKind Kind = TWordStop::TKind::Unknown;
        QString Text;
    };

    TSpellMarker(TRxRichEdit& edit, TSpellChecker& speller);
    ~TSpellMarker() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // The spell checker's lists, options or dictionaries changed: every paragraph is judged
    // again (in the background, the visible ones first).
    void Remark();
    // The word a run would stop on at a document position, judged now.
    std::optional<TMarkedWord> WordAt(int position);
    // Judges every paragraph still waiting, now (tests; a save's last look).
    void FinishNow();
    bool Pending() const;
    // The marks a paragraph shows, in the paragraph's text: what is painted.
    std::vector<TWordStop> MarksIn(const QTextBlock& block) const;

    // Background slices hold the event loop at most this long.
    static constexpr int SliceMilliseconds = 8;
    // How often a document Qt is still laying out is looked at again.
    static constexpr int LayoutWaitMilliseconds = 50;

private:
    void BlockHighlighted(const QTextBlock& block, const QString& text, int& state);
    void Judge(const QTextBlock& block, const std::string& text, bool afterEdit);
    void JudgeAsItStands(const QTextBlock& block);
    void SetMarks(const QTextBlock& block, std::vector<TWordStop> marks);
    void Paint(QPainter& painter, const QRect& exposed);
    std::string WordBefore(const QTextBlock& block);
    void CaretMoved();
    void RunSlice();
    void ScheduleSlice();
    bool NeedsWork(const QTextBlock& block) const;
    bool TimeLeftInTurn();

    TRxRichEdit& FEdit;
    TSpellChecker& FSpeller;
    // The key of the marker's listener on the spell checker: its dictionaries, options and
    // lists change in the configuration dialog and at a run's Add, Ignore All and Change All,
    // while a run's dialog may stay open.
    TComponent FListenerKey;
    bool FEnabled = true;
    int FGeneration = 1;    // bumped by Remark: a block judged under an older one waits again
    QElapsedTimer FTurn;    // the time spent judging in this turn of the event loop
    bool FTurnOpen = false;
    QTimer FSliceTimer;
    int FScanFrom = 0;      // where the background pass goes on from
    // The word held back at the caret: its paragraph and span.
    int FHeldBlock = -1;
    int FHeldStart = 0;
    int FHeldEnd = 0;
};
