/*
 * Exercises the platform layer without a screen: the headless application, which records message
 * boxes and help requests and answers them from a script, and the in-memory list box and edit.
 * Each test builds its own object, drives it as the program would and then looks at the recorded
 * messages, requests, indexes or change counts. One test covers the global application pointer,
 * which a scope object swaps and puts back.
 */
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/listbox.h"
#include "platform/memoryedit.h"

#include <gtest/gtest.h>

// The rule compares the last character with the full stop. By code, '!' (0x21) and ')' (0x29) lie
// before '.' (0x2E), so those texts stay as they are, while letters, digits and '?' (0x3F) lie
// after it, hence "Why?.". Empty text stays empty.
TEST(StandardErrorText, AddsFullStopOnlyAfterCharactersSortingAfterIt) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Disk full", "Disk full."}, {"Done.", "Done."},        {"Oops!", "Oops!"},
        {"(see log)", "(see log)"},  {"Error 42", "Error 42."}, {"", ""},
        {"Why?", "Why?."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StandardErrorText(c.in), c.out) << c.in;
}

// Two ways lead to the same box: ShowException() is handed the exception, while HandleException()
// takes no argument and must therefore be called inside a catch block, where the current exception
// can still be found.
TEST(HeadlessApplication, ErrorBoxUsesTitleErrorIconAndOk) {
    THeadlessApplication app;
    app.SetTitle("Wren");
    app.ShowException(EWriteError("/tmp/x.udt"));
    try {
        throw std::runtime_error("boom");
    } catch (...) {
        app.HandleException();
    }
    ASSERT_EQ(app.Messages().size(), 2u);
    EXPECT_EQ(app.Messages()[0].Text, "Unable to write to /tmp/x.udt.");
    EXPECT_EQ(app.Messages()[0].Caption, "Wren");
    EXPECT_EQ(app.Messages()[0].Type, mtError);
    EXPECT_EQ(app.Messages()[0].Buttons, mbOKOnly);
    EXPECT_EQ(app.Messages()[1].Text, "boom.");
}

// A queued answer serves one box only. After it the default picks No for Yes/No, and OK, Abort or
// Retry for the other sets. OnMessage overrides the default and may return a button the box does
// not offer, as mrIgnore for an OK box. All six boxes are recorded, however they were answered.
TEST(HeadlessApplication, AnswersScriptedThenByDefaultRule) {
    THeadlessApplication app;
    app.QueueAnswer(mrYes);
    EXPECT_EQ(app.MessageDlg("q", mtInformation, mbYesNo), mrYes);
    EXPECT_EQ(app.MessageDlg("q", mtInformation, mbYesNo), mrNo);
    EXPECT_EQ(app.MessageDlg("q", mtInformation, mbOKOnly), mrOk);
    EXPECT_EQ(app.MessageDlg("q", mtInformation, mbAbortOnly), mrAbort);
    EXPECT_EQ(app.MessageDlg("q", mtInformation, MsgButtons({mbRetry, mbIgnore})), mrRetry);
    app.OnMessage = [](const THeadlessApplication::TMessage&) { return mrIgnore; };
    EXPECT_EQ(app.MessageDlg("q", mtInformation, mbOKOnly), mrIgnore);
    EXPECT_EQ(app.Messages().size(), 6u);
}

// Task 3 is posted while the first call is running its tasks and has to wait for the second. So a
// task that posts itself again cannot keep ProcessMessages() from returning.
TEST(HeadlessApplication, PostedTasksRunInLaterCallsInOrder) {
    THeadlessApplication app;
    std::vector<int> order;
    app.Post([&] {
        order.push_back(1);
        app.Post([&] { order.push_back(3); });
    });
    app.Post([&] { order.push_back(2); });
    app.ProcessMessages();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    app.ProcessMessages();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(app.HasPosted());
}

// A context number is recorded as text and the contents command with an empty topic. Without a
// help file the call returns false, yet the request is still recorded as the third.
TEST(HeadlessApplication, HelpUsesCurrentHelpFile) {
    THeadlessApplication app;
    app.SetHelpFile("spellchecker.hlp");
    EXPECT_TRUE(app.HelpContext(100));
    EXPECT_TRUE(app.HelpCommand(hcContents));
    app.SetHelpFile("");
    EXPECT_FALSE(app.HelpJump("HID_N0001"));
    ASSERT_EQ(app.HelpRequests().size(), 3u);
    EXPECT_EQ(app.HelpRequests()[0].Topic, "100");
    EXPECT_EQ(app.HelpRequests()[1].Topic, "");
}

// The inner braces end the scope object before the last check; app is declared outside them, so it
// outlives the time it is installed.
TEST(Application, ScopeInstallsAndRestores) {
    TApplication* before = &Application();
    THeadlessApplication app;
    app.SetScreenSize(800, 600);
    {
        TApplicationScope scope(app);
        EXPECT_EQ(&Application(), &app);
        EXPECT_EQ(Application().ScreenWidth(), 800);
    }
    EXPECT_EQ(&Application(), before);
}

// The selection stays with its item: "b" moves from 1 to 2 when "z" goes in front, and deleting it
// leaves -1, as does an index past the end. The list is then z, a, c, so "C" is found at 2
// regardless of case. A double click selects the row and raises OnClick once.
TEST(MemoryListBox, SelectionFollowsInsertAndDelete) {
    TMemoryListBox list;
    list.SetItems(TStringList{"a", "b", "c"});
    list.SetItemIndex(1);
    list.Insert(0, "z");
    EXPECT_EQ(list.ItemIndex(), 2);
    list.Delete(2);
    EXPECT_EQ(list.ItemIndex(), -1);
    list.SetItemIndex(7);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.IndexOf("C"), 2);
    int clicks = 0;
    list.OnClick = [&](TComponent*) { ++clicks; };
    list.DblClick(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.ItemIndex(), 0);
}

// From position 1 of "teh" only two characters are left, so the length 5 is cut to "eh", and
// replacing it gives "the". SetText() and ReplaceSel() each count as a change; moving the
// selection does not.
TEST(MemoryEdit, ReportsEveryChange) {
    TMemoryEdit edit;
    int changes = 0;
    edit.OnChange = [&](TComponent*) { ++changes; };
    edit.SetText("teh");
    edit.SetSelStart(1);
    edit.SetSelLength(5);
    EXPECT_EQ(edit.SelText(), "eh");
    edit.ReplaceSel("he", false);
    EXPECT_EQ(edit.Text(), "the");
    EXPECT_EQ(changes, 2);
}
