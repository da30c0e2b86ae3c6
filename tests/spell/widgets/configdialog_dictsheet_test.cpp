// The configuration dialog's Dictionaries page: adding, removing and ordering dictionaries, the
// Add Words To box and the check boxes of the entries.
#include "tests/spell/widgets/configdialog_fixture.h"

TEST_F(ConfigDialogTest, AddingMainDictionariesEnablesOnlyTheFirst) {
    Store({}, {"Tdefault.udt"}, 0);
    Open();
    FAnswers = {FDir + "english.dct", FDir + "british.dct"};
    Dict().MainAdd->click();
    Dict().MainAdd->click();

    ASSERT_EQ(Working().Mains.size(), 2u);
    EXPECT_TRUE(Working().Mains[0]->Enabled);
    EXPECT_FALSE(Working().Mains[1]->Enabled);
    EXPECT_EQ(Dict().MainList->item(0)->text().trimmed(), "American English");
    EXPECT_EQ(Dict().MainList->item(1)->text().trimmed(), "British English");
    EXPECT_EQ(Dict().MainList->currentRow(), 1);
    EXPECT_TRUE(Working().Modified);
    EXPECT_FALSE(FConfig->Mains.size()) << "the spell checker's configuration waits for OK";

    ASSERT_EQ(FRequests.size(), 2u);
    EXPECT_FALSE(FRequests[0].Save);
    EXPECT_EQ(FRequests[0].Title, "Open Main Dictionary");
    EXPECT_EQ(FRequests[0].Filter, "Dictionary Files|*.dct");
    EXPECT_EQ(FRequests[0].DefaultExt, "dct");
}

TEST_F(ConfigDialogTest, UserDictionaryButtonsAndAddWordsTo) {
    Store({"Tenglish.dct"}, {}, -1);
    Open();
    EXPECT_EQ(Working().UserIndex, -1);
    EXPECT_EQ(Dict().AddWordsBox->count(), 0);

    // A .dic dictionary is enabled as the first one, but never receives added words.
    FAnswers = {FDir + "Legacy.DIC"};
    Dict().UserAdd->click();
    ASSERT_EQ(Working().Users.size(), 1u);
    EXPECT_TRUE(Working().Users[0]->Enabled);
    EXPECT_EQ(Dict().UserList->item(0)->text(), "legacy.dic");
    EXPECT_EQ(Dict().AddWordsBox->count(), 0);
    EXPECT_EQ(Working().UserIndex, -1);

    // New: a disabled entry, no file made, not listed until enabled by a click on its box.
    FAnswers = {FDir + "Work.udt"};
    Dict().UserNew->click();
    ASSERT_EQ(Working().Users.size(), 2u);
    EXPECT_FALSE(Working().Users[1]->Enabled);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(FDir + "Work.udt")));
    EXPECT_EQ(Dict().AddWordsBox->count(), 0);
    ClickRow(Dict().UserList, 1, 5);
    EXPECT_TRUE(Working().Users[1]->Enabled);
    EXPECT_EQ(BoxItems(Dict().AddWordsBox), std::vector<std::string>{"Work.udt"});
    EXPECT_EQ(Working().UserIndex, 1);

    ASSERT_EQ(FRequests.size(), 2u);
    EXPECT_EQ(FRequests[0].Title, "Open User Dictionary");
    EXPECT_EQ(FRequests[0].Filter, "User Dictionaries|*.udt;*.dic");
    EXPECT_EQ(FRequests[0].DefaultExt, "udt");
    EXPECT_TRUE(FRequests[1].Save);
    EXPECT_EQ(FRequests[1].Title, "New User Dictionary");
    EXPECT_EQ(FRequests[1].Filter, "User Dictionary File|*.udt");
    EXPECT_EQ(FRequests[1].InitialDir + "/", FDir);
}

TEST_F(ConfigDialogTest, UserIndexFollowsTheChosenDictionary) {
    Store({"Tenglish.dct"}, {"Ta.udt", "Tb.udt", "Tc.udt", "Fd.udt"}, 1);
    Open();
    EXPECT_EQ(BoxItems(Dict().AddWordsBox), (std::vector<std::string>{"a.udt", "b.udt", "c.udt"}));
    EXPECT_EQ(Dict().AddWordsBox->currentText(), "b.udt");
    EXPECT_EQ(Working().UserIndex, 1);

    // Moving the chosen dictionary down keeps it chosen.
    ClickRow(Dict().UserList, 1, 40);
    Dict().UserDown->click();
    EXPECT_EQ(Dict().UserList->currentRow(), 2);
    EXPECT_EQ(Dict().UserList->item(2)->text(), "b.udt");
    EXPECT_EQ(Dict().AddWordsBox->currentText(), "b.udt");
    EXPECT_EQ(Working().UserIndex, 2);
    Dict().UserDown->click(); // past the disabled last entry: now at the bottom
    Dict().UserDown->click(); // nothing below
    EXPECT_EQ(Working().Users[3]->FileName, FDir + "b.udt");
    EXPECT_EQ(Working().UserIndex, 3);

    // Removing it chooses the first listed one; removing every listed one leaves -1.
    Dict().UserRemove->click();
    EXPECT_EQ(Dict().UserList->currentRow(), 2) << "the last entry takes the selection";
    EXPECT_EQ(Dict().AddWordsBox->currentText(), "a.udt");
    EXPECT_EQ(Working().UserIndex, 0);
    for (int row : {0, 0}) {
        Dict().UserList->setCurrentRow(row);
        Dict().UserRemove->click();
    }
    ASSERT_EQ(Working().Users.size(), 1u);
    EXPECT_EQ(Working().Users[0]->FileName, FDir + "d.udt");
    EXPECT_EQ(Dict().AddWordsBox->count(), 0);
    EXPECT_EQ(Working().UserIndex, -1);

    // Enabling the one left lists it and names it.
    ClickRow(Dict().UserList, 0, 5);
    EXPECT_EQ(Working().UserIndex, 0);
}

// The box of a dictionary entry is the style's own check box, checked when the entry is
// enabled: the entry's picture matches the style's check box in that state, and the two states
// look different.
TEST_F(ConfigDialogTest, DictionaryEntriesShowTheStylesCheckBoxes) {
    Store({}, {"Ta.udt", "Fb.udt"}, 0);
    Open();
    QListWidget* list = Dict().UserList;
    auto entryPicture = [&](int row) {
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.widget = list;
        option.rect = QRect(0, 0, 120, 14);
        option.state &= ~QStyle::State_Selected;
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        list->itemDelegate()->paint(&painter, option, list->model()->index(row, 0));
        return image;
    };
    auto stylesBox = [&](bool on, QRect box) {
        QImage image(120, 14, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem item;
        item.initFrom(list->viewport());
        painter.fillRect(image.rect(), item.palette.base());
        QStyleOptionButton check;
        check.rect = box;
        check.palette = item.palette;
        check.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        list->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, &painter, list);
        return image.copy(box);
    };
    const QRect box(2, 1, 11, 11);
    const QImage enabled = entryPicture(0).copy(box);
    const QImage disabled = entryPicture(1).copy(box);
    EXPECT_EQ(enabled, stylesBox(true, box));
    EXPECT_EQ(disabled, stylesBox(false, box));
    EXPECT_NE(enabled, disabled);
}

TEST_F(ConfigDialogTest, StoredUserIndexMinusOneChoosesTheFirstEligible) {
    Store({"Tenglish.dct"}, {"Fz.udt", "Tx.dic", "Ta.udt", "Tb.udt"}, -1);
    Open();
    EXPECT_EQ(BoxItems(Dict().AddWordsBox), (std::vector<std::string>{"a.udt", "b.udt"}));
    EXPECT_EQ(Dict().AddWordsBox->currentText(), "a.udt");
    EXPECT_EQ(Working().UserIndex, 2);

    Dict().AddWordsBox->setFocus();
    QTest::keyClick(Dict().AddWordsBox, Qt::Key_Down);
    EXPECT_EQ(Dict().AddWordsBox->currentText(), "b.udt");
    EXPECT_EQ(Working().UserIndex, 3);
    EXPECT_TRUE(Working().Modified);
}

TEST_F(ConfigDialogTest, ClickingTheBoxTogglesClickingTheTextSelects) {
    Store({"Tenglish.dct", "Fbritish.dct", "Fmissing.dct"}, {"Tdefault.udt"}, 0);
    Open();
    QListWidget* list = Dict().MainList;

    ClickRow(list, 1, 40);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_FALSE(Working().Mains[1]->Enabled);
    EXPECT_FALSE(Working().Modified);

    ClickRow(list, 1, 13);
    EXPECT_TRUE(Working().Mains[1]->Enabled);
    EXPECT_TRUE(Working().Modified);
    ClickRow(list, 0, 2);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_FALSE(Working().Mains[0]->Enabled);

    // Space toggles the selected entry from the keyboard.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(Working().Mains[0]->Enabled);

    // A main dictionary whose file is missing cannot be enabled.
    ClickRow(list, 2, 5);
    EXPECT_FALSE(Working().Mains[2]->Enabled);
    ASSERT_EQ(FApp.Messages().size(), 1u);
    const auto& message = FApp.Messages()[0];
    EXPECT_EQ(message.Type, mtInformation);
    EXPECT_EQ(message.Buttons, mbOKOnly);
    EXPECT_EQ(message.Text, FDir + "missing.dct\r\n\r\nThis dictionary file could not be\r\n"
                                   "located.  It needs to be moved\r\nto the specified directory "
                                   "or\r\nthis entry should be removed.");
}
