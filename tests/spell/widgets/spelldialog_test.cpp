/*
 * Checks the Qt spell-check dialog without a spell checker behind it. Each test builds its own
 * TSpellCheckDialog, drives it through the bridge object that DC() returns or with simulated
 * clicks and keys, and reads the result from the widgets, the bridge or a log filled by handlers.
 * The layout tests set the font size and captions first, take a snapshot, run the resize and
 * compare positions with sums worked out from the designed sizes and the measured captions.
 */
#include "platform/application.h"
#include "spell/widgets/spelldialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

QRect Geo(QWidget* w) {
    return w->geometry();
}

// Every control's geometry, to compare layouts before and after DCResize.
std::map<QString, QRect> Layout(TSpellCheckDialog& d) {
    // Entries are keyed by object name, so direct children need distinct names to be told apart.
    // The form's entry holds its size at a fixed origin, so moving the window does not count as a
    // layout change.
    std::map<QString, QRect> out;
    for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        out[w->objectName()] = w->geometry();
    out["form"] = QRect(QPoint(), d.size());
    return out;
}

// Measures in the font the dialog has at this moment; a width taken before SetFontSize no longer
// holds after it.
int TextWidth(TSpellCheckDialog& d, const QString& s) {
    return QFontMetrics(d.font()).horizontalAdvance(s);
}

// A caption at least `pixels` wide in the dialog's font.
QString CaptionOfWidth(TSpellCheckDialog& d, int pixels) {
    // The result may overshoot the requested width, so tests compute their expected layout from
    // TextWidth of the caption and not from the pixels they asked for.
    QString s = "W";
    while (TextWidth(d, s) < pixels)
        s += "W";
    return s;
}

// Short captions everywhere, so only the caption under test can widen a column.
void ShortCaptions(TSpellCheckDialog& d) {
    // Indices 12 to 14 are left out because they are the two text fields and the list, which hold
    // content. SuggestLabel has no bridge index, so its text is set directly.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16})
        d.DC()->SetCaption(i, "A");
    d.SuggestLabel->setText("A");
}

} // namespace

TEST(SpellCheckDialog, DesignedFormAndControls) {
    TSpellCheckDialog d;
    EXPECT_EQ(d.windowTitle(), "Spell Check");
    EXPECT_EQ(d.size(), QSize(386, 157));
    EXPECT_EQ(d.pos(), QPoint(243, 171));
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(d.isModal());
    EXPECT_FALSE(d.windowFlags() & Qt::WindowContextHelpButtonHint);
    // The designed font is sized in pixels; SetFontSize works in points, which is why other tests
    // read pointSize after calling it.
    EXPECT_EQ(d.font().pixelSize(), 11);

    // An index of -1 marks a control the bridge cannot reach, and a help value of 0 means no help
    // context.
    struct Row {
        QWidget* control;
        QRect geometry;
        const char* caption; // null: not a captioned control
        bool enabled;
        int help;
        int index;
    } rows[] = {
        {d.ErrorLabel, {8, 8, 53, 13}, "Not Found:", true, 0, 15},
        {d.ActionLabel, {8, 32, 68, 13}, "&Replace With:", true, 0, 16},
        {d.SuggestLabel, {8, 57, 61, 13}, "&Suggestions:", true, 0, -1},
        {d.NotFound, {96, 8, 281, 21}, "", true, 912, 12},
        {d.WordEdit, {96, 32, 121, 21}, "", true, 913, 13},
        {d.SuggestBox, {96, 56, 121, 97}, nullptr, true, 914, 14},
        {d.ChangeAll, {224, 32, 75, 22}, "&Change All", false, 900, 0},
        {d.Change, {304, 32, 75, 22}, "C&hange", false, 901, 1},
        {d.IgnoreAll, {224, 56, 75, 22}, "&Ignore All", false, 902, 2},
        {d.Ignore, {304, 56, 75, 22}, "I&gnore", false, 903, 3},
        {d.Add, {224, 80, 75, 22}, "&Add", false, 904, 4},
        {d.AutoCorrect, {304, 80, 75, 22}, "Au&to-Correct", false, 905, 5},
        {d.Suggest, {8, 59, 75, 22}, "S&uggest", false, 906, 6},
        {d.Start, {8, 83, 75, 22}, "Start", false, 907, 7},
        {d.UndoLast, {8, 107, 75, 22}, "Undo &Last", false, 908, 8},
        {d.Options, {8, 131, 75, 22}, "&Options", true, 909, 9},
        {d.Help, {224, 131, 75, 22}, "Hel&p", true, 0, 10},
        {d.Cancel, {304, 131, 75, 22}, "Cancel", true, 911, 11},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control->objectName().toStdString());
        EXPECT_EQ(Geo(r.control), r.geometry);
        EXPECT_EQ(r.control->isEnabled(), r.enabled);
        EXPECT_EQ(d.HelpContextOf(r.control), r.help);
        EXPECT_TRUE(r.index < 0 || d.ControlOfIndex(r.index) == r.control);
        // GetCaption hands back its second argument for an index without a caption, so "unchanged"
        // makes a control that is not wired up fail the comparison.
        EXPECT_TRUE(!r.caption || r.index < 0 ||
                    d.DC()->GetCaption(r.index, "unchanged") == r.caption);
    }
    EXPECT_TRUE(d.NotFound->isReadOnly());
    EXPECT_FALSE(d.Cancel->icon().isNull());
    EXPECT_EQ(d.ErrorLabel->buddy(), d.NotFound);
    EXPECT_EQ(d.ActionLabel->buddy(), d.WordEdit);
    EXPECT_EQ(d.SuggestLabel->buddy(), d.SuggestBox);

    // The bridge: its references, and the form owns it.
    ASSERT_NE(d.DC(), nullptr);
    EXPECT_NE(d.DC()->WordEdit(), nullptr);
    EXPECT_NE(d.DC()->Suggestions(), nullptr);
    auto owned = d.OwnedComponents();
    EXPECT_EQ(owned.front(), d.DC());
    EXPECT_TRUE(d.DC()->OnChangeEnabled && d.DC()->OnChangeVisible && d.DC()->OnGetCaption &&
                d.DC()->OnSetCaption && d.DC()->OnResize);
    EXPECT_FALSE(d.DC()->OnBackgroundStart || d.DC()->OnBackgroundEnd || d.DC()->OnSuggestStart ||
                 d.DC()->OnSuggestEnd);
}

TEST(SpellCheckDialog, TabOrder) {
    TSpellCheckDialog d;
    std::vector<QWidget*> expected = {d.ChangeAll,  d.Change,      d.IgnoreAll, d.Ignore,
                                      d.Add,        d.AutoCorrect, d.NotFound,  d.WordEdit,
                                      d.SuggestBox, d.Suggest,     d.Start,     d.UndoLast,
                                      d.Options,    d.Help,        d.Cancel};
    QWidget* w = d.ChangeAll;
    for (size_t i = 1; i < expected.size(); ++i) {
        // The focus chain also holds labels, inner widgets of the list and the dialog itself;
        // these are skipped by focus policy and parent. Disabled buttons still count, since only
        // the policy is asked. The loop ends even if nothing else fits, because the chain is a
        // ring and ChangeAll itself meets the condition.
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->parentWidget() || w->parentWidget() != &d);
        EXPECT_EQ(w, expected[i]) << "after " << expected[i - 1]->objectName().toStdString();
    }
}

TEST(SpellCheckDialog, BridgeIndicesSetCaptionsEnableAndShow) {
    TSpellCheckDialog d;
    TDialogControl& dc = *d.DC();
    for (int i = 0; i <= 16; ++i) {
        dc.ChangeEnabled(i, true);
        EXPECT_TRUE(d.ControlOfIndex(i)->isEnabled()) << i;
        dc.ChangeEnabled(i, false);
        EXPECT_FALSE(d.ControlOfIndex(i)->isEnabled()) << i;
        dc.ChangeVisible(i, false);
        // The dialog is not shown in this test, so isVisible would be false for every control;
        // isHidden tells whether the control itself was hidden.
        EXPECT_TRUE(d.ControlOfIndex(i)->isHidden()) << i;
        dc.ChangeVisible(i, true);
        EXPECT_FALSE(d.ControlOfIndex(i)->isHidden()) << i;
    }
    // Index 14, the suggestion list, has no caption to read back. The accented letter is one byte
    // in the bridge's strings and must survive the way into Qt's Unicode text and back.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16}) {
        std::string text = "T\xe9xt " + std::to_string(i); // Windows-1252 e-acute
        dc.SetCaption(i, text);
        EXPECT_EQ(dc.GetCaption(i), text) << i;
    }
    EXPECT_EQ(d.NotFound->text(), QString::fromUtf8("T\u00e9xt 12"));
    // Unknown indices change nothing and leave the string alone.
    auto before = Layout(d);
    // Index 14 is known to ChangeEnabled and ChangeVisible, as the first loop shows, but has no
    // caption. Hiding the list goes unnoticed by the comparison below, because Layout records
    // geometry and not visibility.
    for (int i : {-1, 14, 17, 18, 99}) {
        dc.SetCaption(i, "x");
        dc.ChangeEnabled(i, false);
        dc.ChangeVisible(i, false);
        EXPECT_EQ(dc.GetCaption(i, "in"), "in") << i;
    }
    EXPECT_EQ(d.SuggestLabel->text(), "&Suggestions:");
    EXPECT_EQ(Layout(d), before);
}

TEST(SpellCheckDialog, WordFieldAndSuggestionListThroughTheBridge) {
    TSpellCheckDialog d;
    TDialogControl& dc = *d.DC();
    int changes = 0;
    dc.WordEdit()->OnChange = [&](TComponent*) { ++changes; };
    // Unlike the list's OnClick further down, the word field's OnChange does fire when the program
    // sets the text.
    dc.SetCaption(ciWordEdit, "the");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dc.WordEdit()->Text(), "the");
    dc.WordEdit()->SetSelStart(0);
    dc.WordEdit()->SetSelLength(2);
    EXPECT_EQ(dc.WordEdit()->SelText(), "th");
    EXPECT_EQ(d.WordEdit->selectedText(), "th");
    dc.WordEdit()->SetText("");
    EXPECT_EQ(changes, 2);

    TCustomListBox& list = *dc.Suggestions();
    int clicks = 0;
    list.OnClick = [&](TComponent*) { ++clicks; };
    list.SetItems(TStringList{"the", "ten", "tea"});
    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(list.Item(1), "ten");
    // -1 clears the current entry, so the Delete that follows removes an entry that is not
    // selected.
    list.SetItemIndex(-1);
    EXPECT_EQ(list.ItemIndex(), -1);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(clicks, 0) << "changes made by the program are not clicks";
}

TEST(SpellCheckDialog, ButtonsFireTheirActionCodes) {
    TSpellCheckDialog d;
    std::vector<int> codes;
    d.DC()->OnAction = [&](TComponent*, int code) { codes.push_back(code); };
    // QPushButton::click does nothing on a disabled button, and most of these start disabled.
    for (int i = 0; i <= 11; ++i)
        d.DC()->ChangeEnabled(i, true);
    // The buttons stand in the order of their action codes, which differ from the bridge indices:
    // Suggest has index 6 but code 0, and ChangeAll has index 0 but code 4.
    QPushButton* inOrder[] = {d.Suggest,   d.Start,       d.UndoLast,  d.Options,
                              d.ChangeAll, d.Change,      d.IgnoreAll, d.Ignore,
                              d.Add,       d.AutoCorrect, d.Help,      d.Cancel};
    for (QPushButton* b : inOrder)
        b->click();
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(SpellCheckDialog, EscapeAndCloseBoxActAsCancel) {
    TSpellCheckDialog d;
    std::vector<int> codes;
    d.DC()->OnAction = [&](TComponent*, int code) { codes.push_back(code); };
    int queries = 0;
    d.OnCloseQuery = [&](TSpellDialogForm*) {
        ++queries;
        d.DC()->DoAction(acCancel); // what the spell checker does
        return false;
    };
    d.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.WordEdit->setFocus();
    // Escape reaches the Cancel action without asking OnCloseQuery: the query count is only 1
    // after the close() below.
    QTest::keyClick(d.WordEdit, Qt::Key_Escape);
    EXPECT_EQ(codes, std::vector<int>{acCancel});
    EXPECT_TRUE(d.isVisible());

    EXPECT_FALSE(d.close()) << "the close query keeps the form open";
    EXPECT_EQ(queries, 1);
    // The second code comes from the close query's own DoAction call, so one close gives exactly
    // one more cancel.
    EXPECT_EQ(codes, (std::vector<int>{acCancel, acCancel}));
    EXPECT_TRUE(d.isVisible());

    // A disabled Cancel button does not answer Escape.
    d.DC()->ChangeEnabled(ciCancel, false);
    QTest::keyClick(d.WordEdit, Qt::Key_Escape);
    EXPECT_EQ(codes.size(), 2u);
    d.Hide();
}

TEST(SpellCheckDialog, ClicksInTheSuggestionList) {
    TSpellCheckDialog d;
    TCustomListBox& list = *d.DC()->Suggestions();
    std::vector<std::string> log;
    list.OnClick = [&](TComponent*) { log.push_back("click " + list.Item(list.ItemIndex())); };
    list.OnDblClick = [&](TComponent*) { log.push_back("dbl " + list.Item(list.ItemIndex())); };
    list.SetItems(TStringList{"the", "ten", "tea"});
    d.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // visualItemRect gives viewport coordinates, so the clicks must be sent to the list's viewport
    // and not to the list.
    auto center = [&](int row) {
        return d.SuggestBox->visualItemRect(d.SuggestBox->item(row)).center();
    };
    QTest::mouseClick(d.SuggestBox->viewport(), Qt::LeftButton, {}, center(1));
    QTest::mouseClick(d.SuggestBox->viewport(), Qt::LeftButton, {}, center(1));
    // A double click: the first press picks the entry, the second one reports the double click.
    QTest::mouseClick(d.SuggestBox->viewport(), Qt::LeftButton, {}, center(2));
    QTest::mouseDClick(d.SuggestBox->viewport(), Qt::LeftButton, {}, center(2));
    d.SuggestBox->setFocus();
    QTest::keyClick(d.SuggestBox, Qt::Key_Up);
    // Clicking the entry that is already current reports again, so "click ten" comes twice. Key_Up
    // moves from "tea" to "ten" and counts as a click as well.
    EXPECT_EQ(log, (std::vector<std::string>{"click ten", "click ten", "click tea", "dbl tea",
                                             "click ten"}));
    d.Hide();
}

// Qt makes the first entry of a list current when the list takes the focus, and the focus
// passes into the list when the focused control is disabled (as Ignore is, the moment it is
// pressed). That is no pick: the word field must not take the entry.
TEST(SpellCheckDialog, FocusPassingIntoTheListPicksNothing) {
    TSpellCheckDialog d;
    TCustomListBox& list = *d.DC()->Suggestions();
    int clicks = 0;
    list.OnClick = [&](TComponent*) { ++clicks; };
    list.SetItems(TStringList{"Eh", "Tea", "The"});
    d.Show();
    // Keyboard focus needs an active window; being exposed is not enough for the hasFocus check
    // below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (int i : {ciIgnore, ciNotFound, ciWordEdit, ciSuggestBox})
        d.DC()->ChangeEnabled(i, true);
    d.Ignore->setFocus();
    ASSERT_TRUE(d.Ignore->hasFocus());
    // Disabling goes in tab order. Add and Auto-Correct are still disabled, so the focus goes from
    // Ignore to NotFound, then to WordEdit, and reaches the list when WordEdit is disabled.
    for (int i : {ciIgnore, ciNotFound, ciWordEdit})
        d.DC()->ChangeEnabled(i, false); // the focus moves on, into the list
    EXPECT_EQ(QApplication::focusWidget(), d.SuggestBox);
    EXPECT_EQ(clicks, 0);
    // Keys of the user in the list still pick.
    QTest::keyClick(d.SuggestBox, Qt::Key_Down);
    EXPECT_EQ(clicks, 1);
    d.Hide();
}

// "Repeated Word:" comes after the layout was made for "Not Found:": it is not cut off, and a
// caption wider than the column widens it.
TEST(SpellCheckDialog, LabelCaptionsSetLaterAreNotCutOff) {
    TSpellCheckDialog d;
    d.DCResize(d.DC());
    d.DC()->SetCaption(ciErrorLabel, "Repeated Word:");
    EXPECT_GE(d.ErrorLabel->width(), TextWidth(d, "Repeated Word:"));
    EXPECT_LE(d.ErrorLabel->geometry().right(), d.NotFound->x());
    const QString wide = CaptionOfWidth(d, 150);
    // Read after the first caption, which may already have widened the column, so only the growth
    // from the wide caption is compared.
    const int formWidth = d.width();
    const int notFoundLeft = d.NotFound->x();
    d.DC()->SetCaption(ciErrorLabel, wide.toStdString());
    EXPECT_GE(d.ErrorLabel->width(), TextWidth(d, wide));
    EXPECT_LE(d.ErrorLabel->geometry().right(), d.NotFound->x());
    // The left column has one shared width, so the Options button grows with the label. The form
    // then grows by as much as NotFound moves.
    EXPECT_EQ(d.Options->width(), d.ErrorLabel->width());
    EXPECT_GT(d.NotFound->x(), notFoundLeft);
    EXPECT_EQ(d.width() - formWidth, d.NotFound->x() - notFoundLeft);
}

TEST(SpellCheckDialog, HelpContextsAndHelpIcon) {
    // The application must be in place before the dialog and outlive it; it records help requests
    // so the test can count them.
    THeadlessApplication app;
    TApplicationScope scope(app);
    TSpellCheckDialog d;
    d.SetHelpIcon(true);
    EXPECT_TRUE(d.windowFlags() & Qt::WindowContextHelpButtonHint);
    d.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.WordEdit->setFocus();
    QTest::keyClick(d.WordEdit, Qt::Key_F1);
    ASSERT_EQ(app.HelpRequests().size(), 1u);
    EXPECT_EQ(app.HelpRequests()[0].Topic, "913");
    d.ClearHelpContexts();
    for (int i = 0; i <= 16; ++i)
        EXPECT_EQ(d.HelpContextOf(d.ControlOfIndex(i)), 0) << i;
    // With its context cleared to 0, the same key asks for no help, so the count stays at 1.
    QTest::keyClick(d.WordEdit, Qt::Key_F1);
    EXPECT_EQ(app.HelpRequests().size(), 1u);
    d.SetHelpIcon(false);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowContextHelpButtonHint);
    d.Hide();
}

TEST(SpellCheckDialog, FontSizeCaptionAndRelease) {
    // Created on the heap because Release ends in the dialog being deleted. The QPointer turns
    // null at that moment, which makes the deletion visible to the test.
    QPointer<TSpellCheckDialog> d = new TSpellCheckDialog;
    d->SetFontSize(8);
    EXPECT_EQ(d->font().pointSize(), 8);
    d->SetCaption("Spell Check ...");
    EXPECT_EQ(d->Caption(), "Spell Check ...");
    d->SetPosition(10, 20);
    EXPECT_EQ(d->Left(), 10);
    EXPECT_EQ(d->Top(), 20);
    d->Show();
    d->Release();
    EXPECT_FALSE(d->isVisible());
    ASSERT_FALSE(d.isNull()) << "freed only once back in the event loop";
    // No event loop runs here, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
}

// Layout: DCResize widens the columns to fit the captions as measured in the dialog's font.
TEST(SpellCheckDialog, ResizeChangesNothingForShortCaptions) {
    TSpellCheckDialog d;
    // With captions this short no column needs more than its designed width. The resize then
    // leaves even the labels at their own widths, which are narrower than the buttons, and shrinks
    // nothing.
    ShortCaptions(d);
    auto before = Layout(d);
    d.DCResize(d.DC());
    EXPECT_EQ(Layout(d), before);
}

TEST(SpellCheckDialog, ResizeWidensTheLeftColumn) {
    for (int target : {0, 1, 2, 3, 4, 5, 6}) { // each caption of the left column in turn
        TSpellCheckDialog d;
        d.SetFontSize(8);
        ShortCaptions(d);
        QString caption = CaptionOfWidth(d, 90);
        // The designed column is 75 wide, 71 for text plus 4 spare. A caption measuring 92 gives w
        // = 96 and dx = 21, so the word field moves from 96 to 117 and the form grows from 386 to
        // 407.
        int w = std::max(71, TextWidth(d, caption)) + 4;
        int dx = w - 75;
        QWidget* left[] = {d.ErrorLabel, d.ActionLabel, d.SuggestLabel, d.Suggest,
                           d.Start,      d.UndoLast,    d.Options};
        // Targets 0 to 2 are labels and the rest are buttons, which have no common setText in Qt.
        if (auto* l = qobject_cast<QLabel*>(left[target]))
            l->setText(caption);
        else
            qobject_cast<QPushButton*>(left[target])->setText(caption);
        auto before = Layout(d);
        d.DC()->Resize();
        SCOPED_TRACE(left[target]->objectName().toStdString());
        for (QWidget* c : left) {
            EXPECT_EQ(c->width(), w);
            EXPECT_EQ(c->x(), 8);
        }
        // The fields to the right only move by dx; their width does not depend on the left column.
        EXPECT_EQ(d.NotFound->geometry(), before["NotFound"].translated(dx, 0));
        EXPECT_EQ(d.NotFound->width(), 281);
        for (QWidget* c : {(QWidget*)d.WordEdit, (QWidget*)d.SuggestBox})
            EXPECT_EQ(c->x(), 96 + dx);
        for (QWidget* c : {d.ChangeAll, d.IgnoreAll, d.Add, d.Help})
            EXPECT_EQ(c->geometry(), before[c->objectName()].translated(dx, 0));
        for (QWidget* c : {d.Change, d.Ignore, d.AutoCorrect, d.Cancel})
            EXPECT_EQ(c->geometry(), before[c->objectName()].translated(dx, 0));
        EXPECT_EQ(d.width(), 386 + dx);
        EXPECT_EQ(d.height(), 157);
    }
}

TEST(SpellCheckDialog, ResizeWidensTheButtonColumnsForTheCancelGlyph) {
    TSpellCheckDialog d;
    d.SetFontSize(8);
    ShortCaptions(d);
    QString cancel = CaptionOfWidth(d, 60);
    d.DC()->SetCaption(ciCancel, cancel.toStdString());
    // Cancel needs 22 more for its icon besides the 4 spare. A caption measuring 62 gives b = 88
    // and e = 13: the second button column moves from 304 to 317, NotFound grows from 281 to 307
    // and the form from 386 to 412.
    int b = TextWidth(d, cancel) + 22 + 4;
    int e = b - 75;
    ASSERT_GT(e, 0);
    auto before = Layout(d);
    d.DCResize(d.DC());
    for (QPushButton* c :
         {d.ChangeAll, d.Change, d.IgnoreAll, d.Ignore, d.Add, d.AutoCorrect, d.Help, d.Cancel})
        EXPECT_EQ(c->width(), b) << c->objectName().toStdString();
    for (QPushButton* c : {d.ChangeAll, d.IgnoreAll, d.Add, d.Help})
        EXPECT_EQ(c->x(), 224);
    for (QPushButton* c : {d.Change, d.Ignore, d.AutoCorrect, d.Cancel})
        EXPECT_EQ(c->x(), 304 + e);
    EXPECT_EQ(d.NotFound->width(), 281 + 2 * e);
    EXPECT_EQ(d.width(), 386 + 2 * e);
    EXPECT_EQ(d.Suggest->geometry(), before["Suggest"]);
    EXPECT_EQ(d.WordEdit->geometry(), before["WordEdit"]);
}

TEST(SpellCheckDialog, ResizeWithBothColumnsAndTwiceWidensTwice) {
    TSpellCheckDialog d;
    d.SetFontSize(8);
    ShortCaptions(d);
    QString left = CaptionOfWidth(d, 100);
    QString right = CaptionOfWidth(d, 110);
    d.DC()->SetCaption(ciActionLabel, left.toStdString());
    d.DC()->SetCaption(ciAutoCorrect, right.toStdString());
    // Example: captions measuring 104 and 112 give dx = 33, b = 116 and e = 41. The second button
    // column moves by both dx and e, and the form becomes 386 + 33 + 82 = 501 wide.
    int dx = TextWidth(d, left) + 4 - 75;
    int b = TextWidth(d, right) + 4;
    int e = b - 75;
    d.DCResize(d.DC());
    EXPECT_EQ(d.ChangeAll->x(), 224 + dx);
    EXPECT_EQ(d.Change->x(), 304 + dx + e);
    EXPECT_EQ(d.Cancel->geometry(), QRect(304 + dx + e, 131, b, 22));
    EXPECT_EQ(d.NotFound->geometry(), QRect(96 + dx, 8, 281 + 2 * e, 21));
    EXPECT_EQ(d.width(), 386 + dx + 2 * e);
    // The layout only grows: a second run widens again.
    d.DCResize(d.DC());
    // The second run adds the same dx and 2 * e again, although the captions already fit: 501
    // becomes 616 in the example above. Calling DCResize is therefore not repeatable without
    // effect.
    EXPECT_EQ(d.width(), 386 + 2 * dx + 4 * e);
    // The default captions in the real font fit the designed columns or widen them; either
    // way every caption fits its control afterwards.
    TSpellCheckDialog fresh;
    fresh.SetFontSize(8);
    fresh.DCResize(fresh.DC());
    for (int i = 0; i <= 11; ++i) {
        auto* button = qobject_cast<QPushButton*>(fresh.ControlOfIndex(i));
        // text() still contains the ampersand of the shortcut, so the width asked for here is a
        // little more than what is drawn.
        EXPECT_GE(button->width(), TextWidth(fresh, button->text())) << i;
    }
}
