/*
 * Drives a TDialogControl with no dialog behind it: lambdas take the place of the dialog's
 * handlers and record what reaches them. Each recorded list is then compared whole, so a missing,
 * repeated or misplaced event fails as surely as a wrong value.
 */
#include "spell/bridge/dialogcontrol.h"

#include <gtest/gtest.h>
#include <vector>

TEST(DialogControl, StartsEmptyAndUnassigned) {
    TDialogControl dc;
    EXPECT_EQ(dc.WordEdit(), nullptr);
    EXPECT_EQ(dc.Suggestions(), nullptr);
    // Every operation is safe without handlers.
    dc.Cancel();
    dc.ChangeEnabled(0, true);
    dc.Resize();
    EXPECT_EQ(dc.GetCaption(3, "keep"), "keep");
}

TEST(DialogControl, EachButtonOperationFiresItsActionCode) {
    TDialogControl dc;
    std::vector<int> codes;
    dc.OnAction = [&](TComponent* sender, int code) {
        EXPECT_EQ(sender, &dc);
        codes.push_back(code);
    };
    dc.Suggest();
    dc.Start();
    dc.UndoLast();
    dc.Options();
    dc.ChangeAll();
    dc.Change();
    dc.IgnoreAll();
    dc.Ignore();
    dc.Add();
    dc.AutoCorrect();
    dc.Help();
    dc.Cancel();
    // Position in the call sequence equals the action code, from 0 for Suggest to 11 for Cancel,
    // so reordering the calls above breaks this check.
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(DialogControl, ForwardsIndexEventsToTheDialog) {
    TDialogControl dc;
    std::vector<std::string> log;
    dc.OnChangeEnabled = [&](TComponent*, int i, bool v) {
        log.push_back("e" + std::to_string(i) + (v ? "+" : "-"));
    };
    dc.OnChangeVisible = [&](TComponent*, int i, bool v) {
        log.push_back("v" + std::to_string(i) + (v ? "+" : "-"));
    };
    dc.OnSetCaption = [&](TComponent*, int i, const std::string& s) {
        log.push_back("s" + std::to_string(i) + s);
    };
    dc.OnGetCaption = [&](TComponent*, int i, std::string& s) {
        // Other indices leave the string untouched, which is why the default "x" comes back for
        // ciSuggestBox.
        if (i == ciChange) s = "C&hange";
    };
    dc.ChangeEnabled(ciAdd, true);
    dc.ChangeVisible(ciHelp, false);
    dc.SetCaption(ciErrorLabel, "Not Found:");
    EXPECT_EQ(dc.GetCaption(ciChange), "C&hange");
    EXPECT_EQ(dc.GetCaption(ciSuggestBox, "x"), "x");
    // The strings pin index values too: ciAdd is 4, ciHelp 10, ciErrorLabel 15.
    EXPECT_EQ(log, (std::vector<std::string>{"e4+", "v10-", "s15Not Found:"}));
}
