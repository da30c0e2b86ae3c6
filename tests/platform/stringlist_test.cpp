#include "platform/ansitext.h"
#include "platform/stringlist.h"

#include <gtest/gtest.h>

TEST(StringList, SortedInsertIgnoresCaseAndKeepsAccentsBesideBase) {
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"zebra", "Apple", "\xE9t\xE9", "ete", "Banana", "apple"})
        list.Add(s);
    // Duplicates are ignored by default: "apple" equals "Apple" without regard to case.
    EXPECT_EQ(list.Text(), "Apple\r\nBanana\r\nete\r\n\xE9t\xE9\r\nzebra\r\n");
    EXPECT_EQ(list.IndexOf("APPLE"), 0);
    EXPECT_EQ(list.IndexOf("\xC9T\xC9"), 3);
    EXPECT_EQ(list.IndexOf("cherry"), -1);
}

TEST(StringList, TextSplitsAtEveryLineEnd) {
    TStringList list;
    list.SetText("one\r\ntwo\nthree\rfour");
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[3], "four");
}
