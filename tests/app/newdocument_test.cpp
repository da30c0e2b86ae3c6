// A new document after a saved one: empty, untitled and without unsaved changes.

#include "umain_fixture.h"

namespace {

TEST_F(MainWindowTest, NewAfterSaveIsUntitledAndUnchanged) {
    Show();
    Type("cat");
    Script->SaveAnswers.push_back(Chosen(PathOf("saved.rtf")));
    Form->Saveas1->trigger();
    ASSERT_FALSE(Form->isWindowModified());
    Form->New1->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Caption(), "Wren - untitled");
    EXPECT_FALSE(Form->RichEdit1->Modified());
    EXPECT_FALSE(Form->isWindowModified());
    EXPECT_TRUE(Script->Messages.empty());
}

} // namespace
