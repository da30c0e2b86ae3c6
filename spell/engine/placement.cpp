// TDialogPresenter: where the spell dialog goes. Once when a run first shows it (InitialPosition),
// then at every stop away from the selected word (SelectionBehavior). Screen pixels throughout.

#include "platform/application.h"
#include "platform/geometry.h"
#include "spell/engine/dialogpresenter.h"
#include "spell/parsers/parser.h"

// Keeps the dialog on the screen. On a screen 1920 wide, a dialog of width 400 asked to stand at x
// 1900 would end at 2300, so it is put at 1920 - 400 = 1520. The height is treated in the same
// way.
void TDialogPresenter::PlaceDialogAt(int x, int y) {
    if (!FDialog) return;
    const int sw = Application().ScreenWidth();
    const int sh = Application().ScreenHeight();
    const int width = FDialog->Width();
    const int height = FDialog->Height();
    if (x < 0) x = 0;
    if (x + width > sw) x = sw - width;
    if (y < 0) y = 0;
    if (y + height > sh) y = sh - height;
    FDialog->SetPosition(x, y);
}

// The word counts as covered when at least one corner of its rectangle lies inside the dialog's.
// Without a dialog or a parser the answer is false.
bool TDialogPresenter::DialogCoversWord() const {
    if (!FDialog || !Run().Parser()) return false;
    TRect r;
    Run().Parser()->GetWordRect(r);
    TRect d{FDialog->Left(), FDialog->Top(), FDialog->Left() + FDialog->Width(),
            FDialog->Top() + FDialog->Height()};
    return d.Contains({r.Left, r.Top}) || d.Contains({r.Right, r.Top}) ||
           d.Contains({r.Left, r.Bottom}) || d.Contains({r.Right, r.Bottom});
}

namespace {
// Below the reference rectangle when the screen has room for the dialog there, else above it.
void AboveOrBelow(TDialogPresenter& self, const TRect& reference, int x, int dialogHeight) {
    // With a screen height of 1080, a word from 880 to 900 and a dialog 300 high, 900 + 300 is too
    // much, so the dialog goes above, to 880 - 300 - 2 = 578. The 2 pixels keep it from touching
    // the word.
    if (Application().ScreenHeight() > reference.Bottom + dialogHeight)
        self.PlaceDialogAt(x, reference.Bottom + 2);
    else
        self.PlaceDialogAt(x, reference.Top - dialogHeight - 2);
}
} // namespace

void TDialogPresenter::AvoidSelection() {
    if (!FDialog || !Run().Parser()) return;
    TRect r;
    Run().Parser()->GetWordRect(r);
    // A rectangle that starts at or beyond the left edge of the screen is not used as a reference,
    // and the dialog stays where it is.
    if (r.Left <= 0) return;
    const int height = FDialog->Height();
    // The two avoiding modes move the dialog only when it covers the word, the two moving modes at
    // every stop. The UpDown variants pass the dialog's own left edge, so it shifts only
    // vertically, while the others line it up with the word.
    switch (FOwner.SelectionBehavior) {
    case sbNone:
        break;
    case sbAvoid:
        if (DialogCoversWord()) AboveOrBelow(*this, r, r.Left, height);
        break;
    case sbAvoidUpDown:
        if (DialogCoversWord()) AboveOrBelow(*this, r, FDialog->Left(), height);
        break;
    case sbMove:
        AboveOrBelow(*this, r, r.Left, height);
        break;
    case sbMoveUpDown:
        AboveOrBelow(*this, r, FDialog->Left(), height);
        break;
    }
}

void TDialogPresenter::PlaceDialogInitially() {
    if (!FDialog || !Run().Parser()) return;
    const TInitialPos position = FOwner.InitialPosition;
    const TSelBehavior behavior = FOwner.SelectionBehavior;
    const int sw = Application().ScreenWidth();
    const int sh = Application().ScreenHeight();
    const int width = FDialog->Width();
    const int height = FDialog->Height();

    // Sets the position directly, without the limits of PlaceDialogAt. A dialog 400 wide on a
    // screen of 1920 starts at 960 - 200 = 760.
    auto center = [&] { FDialog->SetPosition(sw / 2 - width / 2, sh / 2 - height / 2); };
    // Borrows AvoidSelection with the behavior set to sbMove, which places the dialog by the word
    // whether or not it is covered. The host's own setting is put back straight afterwards, since
    // later stops follow it.
    auto underSelection = [&] {
        FOwner.SelectionBehavior = sbMove;
        AvoidSelection();
        FOwner.SelectionBehavior = behavior;
    };

    TRect c;
    Run().Parser()->GetControlRect(c);
    // A control whose left edge is negative gives no usable reference, so the centre of the screen
    // replaces the chosen position.
    TInitialPos effective = c.Left < 0 ? ipScreenCenter : position;
    switch (effective) {
    case ipScreenCenter:
        center();
        break;
    case ipUnderSelection:
        underSelection();
        break;
    case ipAvoidControl:
        // The sides are tried in a fixed order: below the control, right of it, above it, left of
        // it. With a screen height of 1080, a control ending at 700 and a dialog 300 high, 1000
        // fits and the dialog goes to 702.
        if (sh > c.Bottom + height) {
            PlaceDialogAt(c.Left, c.Bottom + 2);
        } else if (sw > c.Right + width) {
            PlaceDialogAt(c.Right + 2, c.Top);
        } else if (c.Top - height > 0) {
            PlaceDialogAt(c.Left, c.Top - height - 2);
        } else if (c.Left - width > 0) {
            PlaceDialogAt(c.Left - width - 2, c.Top);
        } else {
            // No side of the control has room for the dialog, so covering part of the control is
            // accepted and only the word is kept free.
            TRect r;
            Run().Parser()->GetWordRect(r);
            if (r.Left < 0)
                center();
            else
                underSelection();
        }
        break;
    case ipUserDefined:
        // The handler moves the form itself, and its position is taken as it is. Without a handler
        // the dialog is centred.
        if (FOwner.OnPositionDialog) {
            TSpellDialogForm* form = FDialog;
            FOwner.OnPositionDialog(&FOwner, form);
        } else {
            center();
        }
        break;
    case ipIgnore:
        break;
    }
    FOwner.InitialPosition = position;
}

void TSpellChecker::PlaceDialogAt(int x, int y) {
    FPresenter->PlaceDialogAt(x, y);
}
bool TSpellChecker::DialogCoversWord() const {
    return FPresenter->DialogCoversWord();
}
void TSpellChecker::AvoidSelection() {
    FPresenter->AvoidSelection();
}
void TSpellChecker::PlaceDialogInitially() {
    FPresenter->PlaceDialogInitially();
}
