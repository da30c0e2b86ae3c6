/*
 * Builds the modeless spell check form and translates between its Qt controls and the
 * TDialogControl bridge. Clicks go out as bridge calls; the bridge comes back through callbacks
 * that address controls by their position in FIndexed, and through two adapters that present the
 * word field and the suggestion list as plain edit and list box controls. The constructor lays
 * everything out at fixed coordinates, DCResize then widens the columns for the captions set so
 * far, and once FLaidOut is set a later label caption fits itself. The remaining methods map the
 * form interface onto the QDialog's own window.
 */
#include "spell/widgets/spelldialog.h"

#include "platform/application.h"
#include "platform/qt/ansiconv.h"
#include "spell/widgets/configdialog.h"
#include "spell/widgets/contexthelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QWindow>
#include <algorithm>

namespace {

// Must equal the button width used in the constructor's geometry, because DCResize computes every
// shift as the difference from it.
constexpr int kButtonWidth = 75;
// Together with the padding this gives 71 + 4 = 75, exactly kButtonWidth, so captions of up to 71
// pixels leave the designed layout alone.
constexpr int kMinCaptionWidth = 71;
constexpr int kCaptionPadding = 4;
// Extra room for the icon on the Cancel button, which the width of its caption does not include.
constexpr int kCancelGlyphWidth = 22;
constexpr int kItemHeight = 13;

// The suggestion list. Qt moves its current entry without the user too: a list that takes the
// focus with no current entry makes its first entry current, and the focus passes into the list
// whenever the focused button is disabled (every Ignore or Change does that, while the list
// still holds the previous word's suggestions). Only a change made while the list handles the
// user's mouse or keys is a pick.
class TSuggestListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    // True only inside one of the four handlers below. The list emits currentRowChanged
    // synchronously from within them, so a slot can ask this to tell a user's pick from a change
    // of focus.
    bool HandlingUserInput() const { return FUserInput > 0; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        TUserInput input(FUserInput);
        QListWidget::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        TUserInput input(FUserInput);
        QListWidget::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        TUserInput input(FUserInput);
        QListWidget::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        TUserInput input(FUserInput);
        QListWidget::keyPressEvent(event);
    }

private:
    // Scope guard around a base class handler. It counts instead of setting a flag, so a handler
    // entered while another is still on the stack does not end the outer one's state when it
    // returns.
    struct TUserInput {
        explicit TUserInput(int& depth) : FDepth(depth) { ++FDepth; }
        ~TUserInput() { --FDepth; }
        int& FDepth;
    };
    int FUserInput = 0;
};

} // namespace

// The replacement field as the spell checker sees it: an edit control that reports changes.
class TSpellCheckDialog::TWordEditAdapter : public TCustomEdit {
public:
    explicit TWordEditAdapter(QLineEdit* edit) : FEdit(edit) {
        // textChanged also fires for changes made by the program, so SetText and ReplaceSel report
        // OnChange as typing does. The connection belongs to the edit and captures the adapter, so
        // the text must not change once the adapter is gone.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
            if (OnChange) OnChange(this);
        });
    }
    std::string Name() const override { return "WordEdit"; }
    std::string Text() const override { return QStringToAnsi(FEdit->text()); }
    int GetTextLen() const override { return static_cast<int>(FEdit->text().size()); }
    // selectionStart() is -1 when nothing is selected, so the cursor position stands in for an
    // empty selection.
    int SelStart() const override {
        return FEdit->hasSelectedText() ? FEdit->selectionStart() : FEdit->cursorPosition();
    }
    // Moving the cursor drops any selection, so callers set the start first and the length second:
    // start 1 and length 3 on "hello" select "ell".
    void SetSelStart(int start) override {
        FEdit->setCursorPosition(std::clamp(start, 0, GetTextLen()));
    }
    int SelLength() const override { return static_cast<int>(FEdit->selectedText().size()); }
    void SetSelLength(int length) override {
        int start = SelStart();
        // The length is cut at the end of the text: with "hello", start 3 and length 10, two
        // characters are selected. Zero or less only places the cursor, which also clears an
        // earlier selection.
        length = std::clamp(length, 0, GetTextLen() - start);
        if (length == 0)
            FEdit->setCursorPosition(start);
        else
            FEdit->setSelection(start, length);
    }
    std::string SelText() const override { return QStringToAnsi(FEdit->selectedText()); }
    // QLineEdit::insert removes the selected text first; with no selection the new text goes in at
    // the cursor.
    void ReplaceSel(const std::string& text, bool) override { FEdit->insert(AnsiToQString(text)); }
    void SetText(const std::string& text) override { FEdit->setText(AnsiToQString(text)); }
    // Measures the text in front of the index, so index 0 gives x = 0 and an index past the end
    // gives the full text width. With a single line, y stays 0.
    TPoint PosFromChar(int index) const override {
        QFontMetrics metrics(FEdit->font());
        return {metrics.horizontalAdvance(FEdit->text().left(index)), 0};
    }
    TPoint ClientToScreen(TPoint client) const override {
        QPoint p = FEdit->mapToGlobal(QPoint(client.X, client.Y));
        return {p.x(), p.y()};
    }
    int Width() const override { return FEdit->width(); }
    int Height() const override { return FEdit->height(); }
    int ClientHeight() const override { return FEdit->contentsRect().height(); }
    int SystemFontHeight() const override { return QFontMetrics(FEdit->font()).height(); }

private:
    QLineEdit* FEdit;
};

// The suggestion list as the spell checker sees it. OnClick fires when the user picks an entry
// (mouse or keyboard), never for changes the program makes; OnDblClick on a double click.
class TSpellCheckDialog::TSuggestionsAdapter : public QObject, public TCustomListBox {
public:
    explicit TSuggestionsAdapter(TSuggestListWidget* list) : FList(list) {
        // Mouse events of an item view arrive at its viewport, not at the list itself. The filter
        // sees them before the list does, so FMouseDown is already set when a press changes the
        // current row.
        list->viewport()->installEventFilter(this);
        connect(list, &QListWidget::currentRowChanged, this, [this](int) {
            if (FProgrammatic || !FList->HandlingUserInput()) return;
            // The release of this press will emit itemClicked as well. With row 0 current, a click
            // on row 2 reports here on the press, and the flag keeps the release from reporting
            // the same pick again. Keyboard moves leave the flag alone, since no itemClicked
            // follows them.
            if (FMouseDown) FChangedDuringPress = true;
            Click();
        });
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
            // A click on the entry that was already selected: no row change reported it.
            if (!FChangedDuringPress) Click();
            FChangedDuringPress = false;
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
            if (OnDblClick) OnDblClick(this);
        });
    }
    std::string Name() const override { return "SuggestBox"; }
    int Count() const override { return FList->count(); }
    // An index outside the list yields an empty string, as item() returns null for it.
    std::string Item(int index) const override {
        QListWidgetItem* item = FList->item(index);
        return item ? QStringToAnsi(item->text()) : std::string();
    }
    int Add(const std::string& text) override {
        Insert(FList->count(), text);
        return FList->count() - 1;
    }
    void Insert(int index, const std::string& text) override {
        // Inserting can move the current row, and the guard keeps such a move from being reported
        // as a pick.
        TGuard guard(FProgrammatic);
        auto* item = new QListWidgetItem(AnsiToQString(text));
        item->setSizeHint(QSize(0, kItemHeight));
        // The list takes ownership of the item here. An index out of range is clamped, so -1
        // inserts at the top and a too large one appends.
        FList->insertItem(std::clamp(index, 0, FList->count()), item);
    }
    void Delete(int index) override {
        TGuard guard(FProgrammatic);
        // takeItem hands ownership back, so the item has to be deleted here. For a row that does
        // not exist it returns null, and deleting null does nothing.
        delete FList->takeItem(index);
    }
    void Clear() override {
        TGuard guard(FProgrammatic);
        FList->clear();
    }
    int ItemIndex() const override { return FList->currentRow(); }
    // An index outside the list, -1 by convention, means no entry. Qt keeps the current row and
    // the selection as separate states, so that branch resets both.
    void SetItemIndex(int index) override {
        TGuard guard(FProgrammatic);
        if (index >= 0 && index < FList->count()) {
            FList->setCurrentRow(index);
            FList->scrollToItem(FList->item(index));
        } else {
            FList->setCurrentRow(-1);
            FList->clearSelection();
        }
    }
    bool Enabled() const override { return FList->isEnabled(); }
    void SetEnabled(bool enabled) override { FList->setEnabled(enabled); }
    // Suspends painting only; rows and signals work as usual. The calls do not nest: the first
    // EndUpdate turns painting back on.
    void BeginUpdate() override { FList->setUpdatesEnabled(false); }
    void EndUpdate() override { FList->setUpdatesEnabled(true); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            FMouseDown = true;
            // Cleared at each new press, because a press released away from the item never reaches
            // itemClicked, and its leftover flag would swallow the next real click.
            FChangedDuringPress = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            FMouseDown = false;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The second press of a double click: the first one already reported the pick.
            FChangedDuringPress = true;
        }
        // The filter only observes. Returning true would keep the event from the list, and nothing
        // could be selected with the mouse.
        return false;
    }

private:
    // Sets the flag for one scope and then restores the previous value, not false, so a guarded
    // call made within another guarded scope does not end the outer one early.
    struct TGuard {
        explicit TGuard(bool& flag) : FFlag(flag), FOld(flag) { flag = true; }
        ~TGuard() { FFlag = FOld; }
        bool& FFlag;
        bool FOld;
    };

    void Click() {
        if (OnClick) OnClick(this);
    }

    TSuggestListWidget* FList;
    bool FProgrammatic = false;
    bool FMouseDown = false;
    bool FChangedDuringPress = false;
};

// Order matters here: FHelp and the controls come first, then the tables that list the controls,
// and the bridge last, since its adapters and callbacks work on finished controls.
TSpellCheckDialog::TSpellCheckDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName("SpellCheckDialog");
    setWindowTitle("Spell Check");
    FHelp = new TContextHelp(this);
    setModal(false);
    QFont font("MS Sans Serif");
    // A size in pixels, like the fixed coordinates below, so that captions and geometry keep their
    // proportion whatever the screen's resolution.
    font.setPixelSize(11);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    setPalette(pal);

    auto label = [this](const char* name, const char* caption, QRect r) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(name);
        l->setGeometry(r);
        return l;
    };
    auto edit = [this](const char* name, QRect r) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setGeometry(r);
        return e;
    };
    auto button = [this](const char* name, const char* caption, QRect r, bool enabled,
                         void (TSpellCheckDialog::*handler)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(name);
        b->setGeometry(r);
        b->setEnabled(enabled);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
        // then press one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };

    ErrorLabel = label("ErrorLabel", "Not Found:", {8, 8, 53, 13});
    ActionLabel = label("ActionLabel", "&Replace With:", {8, 32, 68, 13});
    SuggestLabel = label("SuggestLabel", "&Suggestions:", {8, 57, 61, 13});
    NotFound = edit("NotFound", {96, 8, 281, 21});
    NotFound->setReadOnly(true);
    WordEdit = edit("WordEdit", {96, 32, 121, 21});
    auto* suggestList = new TSuggestListWidget(this);
    SuggestBox = suggestList;
    SuggestBox->setObjectName("SuggestBox");
    SuggestBox->setGeometry(96, 56, 121, 97);
    // Lets the view take one row's size for all, which holds because Insert gives every item the
    // height kItemHeight.
    SuggestBox->setUniformItemSizes(true);
    SuggestBox->setSelectionMode(QAbstractItemView::SingleSelection);
    // The buddy receives the focus when the label's mnemonic is pressed: Alt+R goes to WordEdit
    // and Alt+S to SuggestBox.
    ErrorLabel->setBuddy(NotFound);
    ActionLabel->setBuddy(WordEdit);
    SuggestLabel->setBuddy(SuggestBox);

    // The buttons that act on a word or a run start disabled and wait for the bridge to enable
    // them through DC1ChangeEnabled. Options, Help and Cancel can be pressed from the start.
    ChangeAll = button("ChangeAll", "&Change All", {224, 32, 75, 22}, false,
                       &TSpellCheckDialog::ChangeAllClick);
    Change = button("Change", "C&hange", {304, 32, 75, 22}, false, &TSpellCheckDialog::ChangeClick);
    IgnoreAll = button("IgnoreAll", "&Ignore All", {224, 56, 75, 22}, false,
                       &TSpellCheckDialog::IgnoreAllClick);
    Ignore = button("Ignore", "I&gnore", {304, 56, 75, 22}, false, &TSpellCheckDialog::IgnoreClick);
    Add = button("Add", "&Add", {224, 80, 75, 22}, false, &TSpellCheckDialog::AddClick);
    AutoCorrect = button("AutoCorrect", "Au&to-Correct", {304, 80, 75, 22}, false,
                         &TSpellCheckDialog::AutoCorrectClick);
    Suggest =
        button("Suggest", "S&uggest", {8, 59, 75, 22}, false, &TSpellCheckDialog::SuggestClick);
    Start = button("Start", "Start", {8, 83, 75, 22}, false, &TSpellCheckDialog::StartClick);
    UndoLast = button("UndoLast", "Undo &Last", {8, 107, 75, 22}, false,
                      &TSpellCheckDialog::UndoLastClick);
    Options =
        button("Options", "&Options", {8, 131, 75, 22}, true, &TSpellCheckDialog::OptionsClick);
    Help = button("Help", "Hel&p", {224, 131, 75, 22}, true, &TSpellCheckDialog::HelpClick);
    Cancel = button("Cancel", "Cancel", {304, 131, 75, 22}, true, &TSpellCheckDialog::CancelClick);
    Cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // The Suggest button lies over the lower part of the suggestion list's label.
    Suggest->raise();

    // Tab order: the word buttons, the fields, then the left column and Help, Cancel.
    QWidget* order[] = {ChangeAll,   Change,   IgnoreAll, Ignore,     Add,
                        AutoCorrect, NotFound, WordEdit,  SuggestBox, Suggest,
                        Start,       UndoLast, Options,   Help,       Cancel};
    // Each call places the second widget right after the first, so the chain has to be built from
    // front to back. The bound i + 1 makes Help and Cancel the last pair.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // The position in this table is the index the bridge uses: 0 is ChangeAll, 11 is Cancel, 14 is
    // SuggestBox and 16 is ActionLabel. Reordering it would send captions and states to the wrong
    // controls. SuggestLabel has no index, so the bridge cannot address it.
    FIndexed = {ChangeAll, Change,   IgnoreAll,  Ignore,     Add,        AutoCorrect,
                Suggest,   Start,    UndoLast,   Options,    Help,       Cancel,
                NotFound,  WordEdit, SuggestBox, ErrorLabel, ActionLabel};

    // Each context is 900 plus the control's position in FIndexed, as in 900 + 13 = 913 for
    // WordEdit. Help, which would be 910, and the labels get none.
    const std::pair<QWidget*, int> contexts[] = {
        {ChangeAll, 900},   {Change, 901},   {IgnoreAll, 902}, {Ignore, 903},    {Add, 904},
        {AutoCorrect, 905}, {Suggest, 906},  {Start, 907},     {UndoLast, 908},  {Options, 909},
        {Cancel, 911},      {NotFound, 912}, {WordEdit, 913},  {SuggestBox, 914}};
    for (const auto& [control, context] : contexts)
        SetHelpContext(control, context);

    FDC = std::make_unique<TDialogControl>("DC");
    FWordEditAdapter = std::make_unique<TWordEditAdapter>(WordEdit);
    FSuggestionsAdapter = std::make_unique<TSuggestionsAdapter>(suggestList);
    // The bridge receives plain pointers. The dialog keeps ownership of both adapters.
    FDC->SetWordEdit(FWordEditAdapter.get());
    FDC->SetSuggestions(FSuggestionsAdapter.get());
    // The callbacks capture this, which is sound because the dialog owns the bridge that stores
    // them.
    FDC->OnChangeEnabled = [this](TComponent* s, int i, bool v) { DC1ChangeEnabled(s, i, v); };
    FDC->OnChangeVisible = [this](TComponent* s, int i, bool v) { DC1ChangeVisible(s, i, v); };
    FDC->OnGetCaption = [this](TComponent* s, int i, std::string& str) {
        DC1GetCaption(s, i, str);
    };
    FDC->OnSetCaption = [this](TComponent* s, int i, const std::string& str) {
        DC1SetCaption(s, i, str);
    };
    FDC->OnResize = [this](TComponent* s) { DCResize(s); };

    // The size for captions that fit the design. DCResize and WidenLeftColumn add to it.
    setFixedSize(386, 157);
    move(243, 171);
}

TSpellCheckDialog::~TSpellCheckDialog() {
    // The adapters hold signal connections to child widgets: drop them first.
    FSuggestionsAdapter.reset();
    FWordEditAdapter.reset();
}

// Returns null for an index outside the table, and the bridge handlers then do nothing.
QWidget* TSpellCheckDialog::ControlOfIndex(int index) const {
    return index >= 0 && index < static_cast<int>(FIndexed.size()) ? FIndexed[index] : nullptr;
}

void TSpellCheckDialog::DC1ChangeEnabled(TComponent*, int index, bool value) {
    if (QWidget* control = ControlOfIndex(index)) control->setEnabled(value);
}

void TSpellCheckDialog::DC1ChangeVisible(TComponent*, int index, bool value) {
    if (QWidget* control = ControlOfIndex(index)) control->setVisible(value);
}

void TSpellCheckDialog::DC1GetCaption(TComponent*, int index, std::string& str) {
    // The list has no caption. A null control fails all three casts below, so str keeps the value
    // the caller passed in; an unknown index ends the same way.
    QWidget* control = index == ciSuggestBox ? nullptr : ControlOfIndex(index);
    if (auto* b = qobject_cast<QPushButton*>(control))
        str = QStringToAnsi(b->text());
    else if (auto* l = qobject_cast<QLabel*>(control))
        str = QStringToAnsi(l->text());
    else if (auto* e = qobject_cast<QLineEdit*>(control))
        str = QStringToAnsi(e->text());
}

// Button and label texts keep their & mnemonic in both directions, so a caption that was read can
// be set again unchanged.
void TSpellCheckDialog::DC1SetCaption(TComponent*, int index, const std::string& str) {
    QWidget* control = index == ciSuggestBox ? nullptr : ControlOfIndex(index);
    QString text = AnsiToQString(str);
    if (auto* b = qobject_cast<QPushButton*>(control))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(control)) {
        l->setText(text);
        if (FLaidOut) FitLeftLabel(l); // before the layout, DCResize measures it
    } else if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(text);
}

// Measures the captions and widens the columns to fit. The growth is taken from kButtonWidth, not
// from the current widths, so this expects the geometry the constructor made. A left caption of 90
// pixels gives w = 94 and moves everything to its right by 19, making the form 405 wide instead of
// 386.
void TSpellCheckDialog::DCResize(TComponent*) {
    QFontMetrics metrics(font());
    auto textWidth = [&](QWidget* control) {
        if (auto* b = qobject_cast<QPushButton*>(control))
            return metrics.horizontalAdvance(b->text());
        if (auto* l = qobject_cast<QLabel*>(control)) return metrics.horizontalAdvance(l->text());
        return 0;
    };
    auto setWidth = [](QWidget* c, int w) { c->resize(w, c->height()); };
    auto moveBy = [](QWidget* c, int dx) { c->move(c->x() + dx, c->y()); };
    auto takeLeft = [](QWidget* c, int left) { c->move(left, c->y()); };

    // The left column: labels and the buttons under them.
    QWidget* left[] = {ErrorLabel, ActionLabel, SuggestLabel, Suggest, Start, UndoLast, Options};
    int w = kMinCaptionWidth;
    for (QWidget* c : left)
        w = std::max(w, textWidth(c));
    w += kCaptionPadding;
    if (w > kButtonWidth) WidenLeftColumn(w, w - kButtonWidth);

    // The two button columns.
    QWidget* buttons[] = {ChangeAll, Change, IgnoreAll, Ignore, Add, AutoCorrect, Help, Cancel};
    int b = kMinCaptionWidth;
    for (QWidget* c : buttons)
        b = std::max(b, textWidth(c));
    // Cancel needs room for its icon too: a caption of 60 pixels counts as 82 and so exceeds the
    // minimum of 71.
    b = std::max(b, textWidth(Cancel) + kCancelGlyphWidth);
    b += kCaptionPadding;
    // Set before the early return below, so later label captions are fitted even when the buttons
    // keep their width.
    FLaidOut = true;
    FitLeftLabel(ErrorLabel); // a label narrower than its column shows all of its caption
    FitLeftLabel(ActionLabel);
    if (b <= kButtonWidth) return;
    // The growth of one button. A widest caption of 86 pixels gives b = 90 and e = 15. The first
    // column grows in place from 224 to 314, the second moves from 304 to 319, and the gap of 5
    // between them stays.
    int e = b - kButtonWidth;
    for (QWidget* c : buttons)
        setWidth(c, b);
    moveBy(Change, e);
    for (QWidget* c : {Ignore, AutoCorrect, Cancel})
        takeLeft(c, Change->x());
    // NotFound spans both button columns, so it grows by the gain of each: 30 pixels when e is 15.
    // The form does the same.
    setWidth(NotFound, NotFound->width() + 2 * e);
    setFixedSize(width() + 2 * e, height());
}

void TSpellCheckDialog::WidenLeftColumn(int width, int shift) {
    auto moveBy = [](QWidget* c, int dx) { c->move(c->x() + dx, c->y()); };
    auto takeLeft = [](QWidget* c, int left) { c->move(left, c->y()); };
    for (QWidget* c : {static_cast<QWidget*>(ErrorLabel), static_cast<QWidget*>(ActionLabel),
                       static_cast<QWidget*>(SuggestLabel), static_cast<QWidget*>(Suggest),
                       static_cast<QWidget*>(Start), static_cast<QWidget*>(UndoLast),
                       static_cast<QWidget*>(Options)})
        c->resize(width, c->height());
    // NotFound, ChangeAll and Change each lead a column: they move by shift, and the controls
    // below them then copy their x. A leader must therefore move before its followers are placed.
    moveBy(NotFound, shift);
    takeLeft(WordEdit, NotFound->x());
    takeLeft(SuggestBox, NotFound->x());
    moveBy(ChangeAll, shift);
    for (QWidget* c : {IgnoreAll, Add, Help})
        takeLeft(c, ChangeAll->x());
    moveBy(Change, shift);
    for (QWidget* c : {Ignore, AutoCorrect, Cancel})
        takeLeft(c, Change->x());
    // The parameter hides QWidget::width(), hence the explicit this.
    setFixedSize(this->width() + shift, height());
}

// The layout is made for the captions set before it ("Not Found:"); a label caption set later
// ("Repeated Word:") takes the room of its column, and widens the column when even that is too
// narrow, so it is never cut off.
void TSpellCheckDialog::FitLeftLabel(QLabel* label) {
    const int needed = QFontMetrics(font()).horizontalAdvance(label->text()) + kCaptionPadding;
    if (needed <= label->width()) return;
    // Options always has the full width of the column, while a label may still be narrower. With a
    // column of 75, a caption needing 70 only stretches its label to 75; one needing 88 widens the
    // whole column and shifts the rest by 13.
    const int column = Options->width();
    if (needed > column)
        WidenLeftColumn(needed, needed - column);
    else
        label->resize(column, label->height());
}

// This and the handlers after it share one signature, so the constructor's button helper can
// connect any of them through a member pointer.
void TSpellCheckDialog::SuggestClick() {
    FDC->Suggest();
}
void TSpellCheckDialog::StartClick() {
    FDC->Start();
}
void TSpellCheckDialog::UndoLastClick() {
    FDC->UndoLast();
}
void TSpellCheckDialog::OptionsClick() {
    FDC->Options();
}
void TSpellCheckDialog::ChangeAllClick() {
    FDC->ChangeAll();
}
void TSpellCheckDialog::ChangeClick() {
    FDC->Change();
}
void TSpellCheckDialog::IgnoreAllClick() {
    FDC->IgnoreAll();
}
void TSpellCheckDialog::IgnoreClick() {
    FDC->Ignore();
}
void TSpellCheckDialog::AddClick() {
    FDC->Add();
}
void TSpellCheckDialog::AutoCorrectClick() {
    FDC->AutoCorrect();
}
void TSpellCheckDialog::HelpClick() {
    FDC->Help();
}
// Leaves the form open: what cancelling means is up to the bridge.
void TSpellCheckDialog::CancelClick() {
    FDC->Cancel();
}

// The pointers are borrowed and stay valid only as long as the dialog does.
std::vector<TComponent*> TSpellCheckDialog::OwnedComponents() const {
    return {FDC.get(), FWordEditAdapter.get(), FSuggestionsAdapter.get()};
}

// Position and size include the window frame. move() places the frame's corner too, so Left and
// Top can be handed back to SetPosition without drift.
int TSpellCheckDialog::Left() const {
    return frameGeometry().left();
}
int TSpellCheckDialog::Top() const {
    return frameGeometry().top();
}
int TSpellCheckDialog::Width() const {
    return frameGeometry().width();
}
int TSpellCheckDialog::Height() const {
    return frameGeometry().height();
}
void TSpellCheckDialog::SetPosition(int left, int top) {
    move(left, top);
}

void TSpellCheckDialog::Show() {
    // Keep the dialog above the window the user works in, without tying its lifetime to it.
    if (QWidget* active = QApplication::activeWindow(); active && active != this) {
        // Forces the native window into existence. Before the first show, windowHandle() would
        // otherwise be null and the transient parent could not be set.
        winId();
        if (QWindow* handle = windowHandle(); handle && active->windowHandle())
            handle->setTransientParent(active->windowHandle());
    }
    show();
    // show() does nothing for a form that is already visible, so raising and activating are what
    // bring it back to the front.
    raise();
    activateWindow();
}

void TSpellCheckDialog::Hide() {
    hide();
}

void TSpellCheckDialog::SetStayOnTop(bool onTop) {
    // Changing a window flag makes Qt hide the window, so an unchanged state returns early and a
    // form that was visible is shown again below.
    if (onTop == bool(windowFlags() & Qt::WindowStaysOnTopHint)) return;
    bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) show();
}

std::string TSpellCheckDialog::Caption() const {
    return QStringToAnsi(windowTitle());
}
void TSpellCheckDialog::SetCaption(const std::string& caption) {
    setWindowTitle(AnsiToQString(caption));
}

// The point size replaces the constructor's pixel size. Nothing is laid out here: the new font
// counts when DCResize or FitLeftLabel measures next.
void TSpellCheckDialog::SetFontSize(int points) {
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

void TSpellCheckDialog::SetHelpIcon(bool shown) {
    if (shown == bool(windowFlags() & Qt::WindowContextHelpButtonHint)) return;
    // Read before the flag changes, because setWindowFlag hides the form.
    bool visible = isVisible();
    setWindowFlag(Qt::WindowContextHelpButtonHint, shown);
    if (visible) show();
}

void TSpellCheckDialog::SetHelpContext(QWidget* control, int context) {
    FHelp->SetContext(control, context);
}

int TSpellCheckDialog::HelpContextOf(const QWidget* control) const {
    return TContextHelp::ContextOf(control);
}

void TSpellCheckDialog::ClearHelpContexts() {
    FHelp->ClearAll();
}

// Affects this form only and keeps no count, so a single call with false ends the wait cursor
// however often it was set.
void TSpellCheckDialog::SetHourGlass(bool on) {
    if (on)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void TSpellCheckDialog::Release() {
    // A repeated call does nothing. Deletion is deferred because the call may come from a handler
    // of one of this form's own buttons, which still has to return.
    if (FReleased) return;
    FReleased = true;
    hide();
    deleteLater();
}

// Does not call QDialog::reject, so Escape never hides the form by itself. click() takes the same
// path as the mouse and ends in CancelClick.
void TSpellCheckDialog::reject() {
    if (Cancel->isEnabled() && Cancel->isVisible()) Cancel->click();
}

// QDialog's own closeEvent is left out on purpose, since it would call reject() and so press
// Cancel. Without an OnCloseQuery handler the close is accepted.
void TSpellCheckDialog::closeEvent(QCloseEvent* event) {
    if (OnCloseQuery && !OnCloseQuery(this)) {
        event->ignore();
        return;
    }
    event->accept();
}

bool TSpellCheckDialog::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (OnActivate) OnActivate(this);
        break;
    // activeWindow() is null when the focus went to another program, so the check for null
    // separates the two cases.
    case QEvent::WindowDeactivate:
        // Only another window of this application taking over counts; switching to another
        // program leaves the check where it is.
        if (OnDeactivate && QApplication::activeWindow() && QApplication::activeWindow() != this)
            OnDeactivate(this);
        break;
    default:
        break;
    }
    // The callbacks only observe: QDialog still handles every event, after they have run.
    return QDialog::event(event);
}

void RegisterQtSpellDialogs() {
    // The form is created without a parent, so the returned pointer is its sole owner. The checker
    // argument is not needed, as the form talks only to its bridge.
    RegisterSpellDialogFactory([](TSpellChecker*) -> std::unique_ptr<TSpellDialogForm> {
        return std::make_unique<TSpellCheckDialog>();
    });
    RegisterQtConfigDialog();
}
