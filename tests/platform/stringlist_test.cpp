/*
 * Checks the string list's ordering, lookup, duplicate handling and line splitting. Sorting and
 * the duplicate mode are set before entries are added, since they decide where Add places an entry
 * and whether it is kept, dropped or refused.
 */
#include "platform/ansitext.h"
#include "platform/errors.h"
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
    // Case is ignored for accented letters as well, but the accent still counts: "ete" is a
    // separate entry at 2.
    EXPECT_EQ(list.IndexOf("\xC9T\xC9"), 3);
    EXPECT_EQ(list.IndexOf("cherry"), -1);
}

TEST(StringList, TextSplitsAtEveryLineEnd) {
    TStringList list;
    list.SetText("one\r\ntwo\nthree\rfour");
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[3], "four");
}

TEST(StringList, DuplicatesAndSorting) {
    TStringList accept;
    accept.SetSorted(true);
    accept.SetDuplicates(dupAccept);
    for (const char* s : {"word", "Word", "apple", "WORD"})
        accept.Add(s);
    EXPECT_EQ(accept.Count(), 4);
    int index = -1;
    EXPECT_TRUE(accept.Find("word", index));
    EXPECT_EQ(index, 1); // the first of the equal entries
    EXPECT_EQ(accept.IndexOf("wOrD"), 1);
    // Removes one of the three equal entries, leaving the other two and "apple".
    accept.Delete(accept.IndexOf("word"));
    EXPECT_EQ(accept.Count(), 3);

    TStringList error;
    error.SetSorted(true);
    error.SetDuplicates(dupError);
    error.Add("one");
    EXPECT_THROW(error.Add("ONE"), EWrenError);
    // A sorted list chooses positions itself, so inserting at a given index throws even for a new
    // string.
    EXPECT_THROW(error.Insert(0, "x"), EWrenError);

    // Switching sorting on sorts the list; unsorted lists search from the front.
    TStringList list{"pear", "Apple",
                     "\xE9"
                     "clair",
                     "eclair", "Banana"};
    EXPECT_EQ(list.IndexOf("APPLE"), 1);
    EXPECT_EQ(list.IndexOf("\xC9"
                           "CLAIR"),
              2);
    list.SetSorted(true);
    EXPECT_EQ(list.Text(), "Apple\r\nBanana\r\neclair\r\n\xE9"
                           "clair\r\npear\r\n");
    EXPECT_EQ(list.Add("cherry"), 2);

    TStringList copy;
    copy.SetSorted(true);
    // The target keeps its own sorting, so the unsorted source arrives as a, b.
    copy.Assign(TStringList{"b", "a"});
    EXPECT_EQ(copy.Text(), "a\r\nb\r\n");
    copy.AddStrings(copy);
    EXPECT_EQ(copy.Count(), 2); // duplicates ignored by default
    copy.SetDuplicates(dupAccept);
    // Source and target are the same list, so the entries to add must be fixed before it grows: 2
    // become 4.
    copy.AddStrings(copy);
    EXPECT_EQ(copy.Text(), "a\r\na\r\nb\r\nb\r\n");
}
