// Where the spell dialog goes: first by InitialPosition, then away from each word.

#include "enginetestsupport.h"
#include "spell/parsers/textparsers.h"

using namespace enginetest;

namespace {

// A string parser that reports rectangles set by the test.
class TRectParser : public TStringParser {
public:
    TRectParser(std::string& text, TRect* control, TRect* word)
        : TStringParser(text), FControl(control), FWord(word) {}
    void GetControlRect(TRect& rect) override { rect = *FControl; }
    void GetWordRect(TRect& rect) override { rect = *FWord; }

private:
    TRect* FControl;
    TRect* FWord;
};

class PlacementTest : public TEngineTest {
protected:
    // Starts a run over "qzx qzy" and returns the dialog's position at the first stop.
    TPoint FirstStop() {
        Text = "qzx qzy";
        Speller->CheckRunControlWithParser(std::make_unique<TRectParser>(Text, &Control, &Word),
                                           nullptr);
        EXPECT_TRUE(Speller->Running());
        return {Dialog->Left(), Dialog->Top()};
    }
    void SetUp() override {
        TEngineTest::SetUp();
        App.SetScreenSize(1024, 768);
        Form.SetBounds(0, 0, 392, 184);
        Speller->OnCreateDialog = [this](TComponent*, TSpellDialogForm*& form) {
            form = &Form;
            Dialog = &Form;
        };
        Speller->OnFreeDialog = [](TComponent*, TSpellDialogForm*&) {};
    }

    std::string Text;
    TRect Control{100, 100, 500, 300};
    TRect Word{-1, 0, 0, 0};
    TScriptedDialog Form;
};

TEST_F(PlacementTest, AvoidControlTriesBelowRightAboveLeft) {
    struct TCase {
        TRect Control;
        TRect Word;
        TPoint Expected;
    };
    const TCase cases[] = {
        {{100, 100, 500, 300}, {-1, 0, 0, 0}, {100, 302}},     // below
        {{100, 500, 500, 700}, {-1, 0, 0, 0}, {502, 500}},     // right, level with its top
        {{100, 300, 900, 700}, {-1, 0, 0, 0}, {100, 114}},     // above
        {{500, 50, 1000, 700}, {-1, 0, 0, 0}, {106, 50}},      // left
        {{0, 0, 1024, 768}, {-1, 0, 0, 0}, {316, 292}},        // nowhere, no word: centre
        {{0, 0, 1024, 768}, {200, 300, 240, 316}, {200, 318}}, // under the word
        {{-1, 0, 0, 0}, {200, 300, 240, 316}, {316, 292}},     // no control rectangle: centre
    };
    for (const TCase& c : cases) {
        Control = c.Control;
        Word = c.Word;
        EXPECT_EQ(FirstStop(), c.Expected) << c.Control.Left << "," << c.Control.Top;
        Form.Press(acCancel);
    }
}

TEST_F(PlacementTest, OtherInitialPositions) {
    Speller->InitialPosition = ipScreenCenter;
    EXPECT_EQ(FirstStop(), (TPoint{316, 292}));
    Form.Press(acCancel);

    Speller->InitialPosition = ipUserDefined; // no handler: centre
    Form.SetBounds(5, 5, 392, 184);
    EXPECT_EQ(FirstStop(), (TPoint{316, 292}));
    Form.Press(acCancel);

    int calls = 0;
    Speller->OnPositionDialog = [&](TComponent*, TSpellDialogForm*& form) {
        ++calls;
        form->SetPosition(7, 9);
    };
    EXPECT_EQ(FirstStop(), (TPoint{7, 9}));
    EXPECT_EQ(calls, 1);
    Form.Press(acCancel);

    Speller->InitialPosition = ipIgnore;
    Form.SetBounds(33, 44, 392, 184);
    Form.Moves = 0;
    EXPECT_EQ(FirstStop(), (TPoint{33, 44}));
    EXPECT_EQ(Form.Moves, 0);
    EXPECT_EQ(Speller->InitialPosition, ipIgnore);
    Form.Press(acCancel);

    Speller->InitialPosition = ipUnderSelection;
    Word = {200, 700, 240, 716}; // no room below: above
    EXPECT_EQ(FirstStop(), (TPoint{200, 700 - 184 - 2}));
    EXPECT_EQ(Speller->SelectionBehavior, sbAvoid);
    Form.Press(acCancel);
}

TEST_F(PlacementTest, LaterStopsFollowSelectionBehavior) {
    struct TCase {
        TSelBehavior Behavior;
        TRect Word;
        TPoint Expected;
    };
    // The dialog starts below the control at (100, 302), 392 x 184.
    const TCase cases[] = {
        {sbAvoid, {150, 350, 190, 366}, {150, 368}}, // covered: under the word
        {sbAvoid, {600, 350, 640, 366}, {100, 302}}, // not covered: stays
        {sbAvoid, {492, 350, 520, 366}, {100, 302}}, // right edge is outside
        {sbAvoid, {0, 350, 40, 366}, {100, 302}},    // left edge 0: never moves
        {sbAvoidUpDown, {150, 350, 190, 366}, {100, 368}},
        {sbMove, {600, 350, 640, 366}, {600, 368}},
        {sbMoveUpDown, {600, 350, 640, 366}, {100, 368}},
        {sbNone, {150, 350, 190, 366}, {100, 302}},
        {sbMove, {900, 584, 940, 584}, {632, 398}}, // exact fit below: above; kept on screen
        {sbMove, {-50, 10, 40, 20}, {100, 302}},
    };
    for (const TCase& c : cases) {
        Speller->SelectionBehavior = c.Behavior;
        Word = {-1, 0, 0, 0};
        FirstStop();
        ASSERT_EQ((TPoint{Form.Left(), Form.Top()}), (TPoint{100, 302}));
        Word = c.Word;
        Form.Press(acIgnore);
        ASSERT_EQ(Speller->CurrentWord(), "qzy");
        EXPECT_EQ((TPoint{Form.Left(), Form.Top()}), c.Expected)
            << c.Behavior << " " << c.Word.Left;
        Form.Press(acCancel);
    }
}

TEST_F(PlacementTest, PlaceDialogAtKeepsTheDialogOnScreen) {
    FirstStop();
    Speller->PlaceDialogAt(-10, -10);
    EXPECT_EQ((TPoint{Form.Left(), Form.Top()}), (TPoint{0, 0}));
    Speller->PlaceDialogAt(1000, 700);
    EXPECT_EQ((TPoint{Form.Left(), Form.Top()}), (TPoint{1024 - 392, 768 - 184}));
    Form.SetBounds(0, 0, 2000, 1000); // larger than the screen: negative
    Speller->PlaceDialogAt(10, 10);
    EXPECT_EQ((TPoint{Form.Left(), Form.Top()}), (TPoint{1024 - 2000, 768 - 1000}));
    Form.Press(acCancel);
}

} // namespace
