/*
 * Checks how a window's placement and a few named settings are written to an INI section and read
 * back. Each test works on the fixture's own file, with a fake window that hands out fixed
 * geometry and records what the restore asks of it, so no real window is needed. A store from
 * MakeStore reads and writes the fixture's settings through callbacks; a second store on the same
 * file stands for the next run of the program. Tests that need particular input write the file by
 * hand before restoring.
 */
#include "app/window/formstorage.h"
#include "platform/application.h"
#include "platform/inifile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A window on a 1024x768 screen at 96 dots per inch.
struct FakeWindow : TPlacementHost {
    // These numbers reappear as literal text in the first save test: ShowCmd=1,
    // MinMaxPos=-1,-1,-1,-1 and NormPos=100,50,900,650.
    TWindowPlacement placement{0, swNormal, {-1, -1}, {-1, -1}, {100, 50, 900, 650}};
    // Differs from the placement's normal rectangle, so a test can tell which of the two supplied
    // a missing coordinate.
    TRect bounds{10, 20, 610, 420};
    // Stays empty until a restore sets a position, which lets tests tell "not moved" from "moved
    // to the same place".
    std::optional<TRect> restoredRect;
    // Not normal on purpose: a restore that sets the normal state shows up as a change, and one
    // that reads nothing leaves this value.
    TWindowState state = wsMaximized; // the designed state
    bool appMinimized = false;
    int ppi = 96;

    TWindowPlacement GetPlacement() const override { return placement; }
    TRect BoundsRect() const override { return bounds; }
    void SetNormalPosition(const TRect& r) override { restoredRect = r; }
    void SetWindowState(TWindowState s) override { state = s; }
    void MinimizeApplication() override { appMinimized = true; }
    int ScreenWidth() const override { return 1024; }
    int ScreenHeight() const override { return 768; }
    int PixelsPerInch() const override { return ppi; }
};

// The defaults play the part of the designed values. Assigning {} brings them back between
// simulated runs.
struct Settings {
    int32_t background = 12639424;
    bool panelVisible = true;
    std::string textColor = "0";
};

class FormStorageTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("wren-formstorage-" + std::to_string(::getpid()));
    std::string file = (dir / "wren26.ini").string();
    FakeWindow window;
    Settings settings;
    THeadlessApplication app;
    // Declared after app, so it is destroyed before the application object it refers to.
    std::unique_ptr<TApplicationScope> scope;

    void SetUp() override {
        // A folder left by an earlier process with the same id would otherwise supply a file where
        // a test expects none.
        fs::remove_all(dir);
        fs::create_directories(dir);
        scope = std::make_unique<TApplicationScope>(app);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Builds a store as a program start would. The order of the properties is the order of their
    // keys in the file, and the dot in a name becomes an underscore: RichEdit1.Color is saved as
    // RichEdit1_Color. The callbacks capture the fixture, so the store must not outlive it.
    std::unique_ptr<TFormStorage> MakeStore() {
        auto store = std::make_unique<TFormStorage>(file, "Tzmainform", window);
        store->StoredProps().push_back(
            {"RichEdit1.Color", TColorProperty{[this] { return settings.background; },
                                               [this](int32_t v) { settings.background = v; }}});
        store->StoredProps().push_back(
            {"ColorPanelVisible1.Checked",
             TBoolProperty{[this] { return settings.panelVisible; },
                           [this](bool v) { settings.panelVisible = v; }}});
        store->StoredProps().push_back(
            {"textcolor.Caption",
             TTextProperty{[this] { return settings.textColor; },
                           [this](const std::string& v) { settings.textColor = v; }}});
        return store;
    }

    void WriteFile(const std::string& text) { std::ofstream(file) << text; }
    std::string ReadFile() {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(FormStorageTest, FirstSaveWritesEveryKeyInOrder) {
    auto store = MakeStore();
    store->RestoreFormPlacement(); // no file: designed values stay, state becomes normal
    EXPECT_EQ(window.state, wsNormal);
    EXPECT_FALSE(window.restoredRect);
    store->SaveFormPlacement();
    // The whole text is compared, so key order, the CRLF line ends and the spelling True are all
    // fixed here. Both rectangles are written twice, once under a key that names the screen size.
    EXPECT_EQ(ReadFile(), "[Tzmainform]\r\n"
                          "FormVersion=0\r\nFlags=0\r\nShowCmd=1\r\nPixelsPerInch=96\r\n"
                          "MinMaxPos(1024x768)=-1,-1,-1,-1\r\nMinMaxPos=-1,-1,-1,-1\r\n"
                          "NormPos(1024x768)=100,50,900,650\r\nNormPos=100,50,900,650\r\n"
                          "Visible=0\r\nRichEdit1_Color=12639424\r\n"
                          "ColorPanelVisible1_Checked=True\r\ntextcolor_Caption=0\r\n");
}

TEST_F(FormStorageTest, SavedSettingsComeBackInTheNextRun) {
    window.placement.ShowCmd = swMaximized;
    settings = {255, false, "16711680"};
    MakeStore()->RestoreFormPlacement();
    {
        // The block ends the first run: its store is gone before the next is made, and only the
        // file carries the values over.
        auto store = MakeStore();
        store->RestoreFormPlacement();
        settings = {255, false, "16711680"};
        store->SaveFormPlacement();
    }
    settings = {};
    // Assigns into the same object, since the stores are given the window itself.
    window = FakeWindow{};
    MakeStore()->RestoreFormPlacement();
    EXPECT_EQ(window.state, wsMaximized);
    EXPECT_EQ(window.restoredRect, (TRect{100, 50, 900, 650}));
    EXPECT_EQ(settings.background, 255);
    EXPECT_FALSE(settings.panelVisible);
    EXPECT_EQ(settings.textColor, "16711680");
}

TEST_F(FormStorageTest, RestoreRulesForStatesNumbersAndBooleans) {
    struct Case {
        const char* showCmd;
        TWindowState state;
        // Commands 2 and 7 minimize the application and leave the window state normal; 3
        // maximizes; the others, even the unknown 42, give a normal window.
        bool minimized;
    } cases[] = {{"1", wsNormal, false}, {"2", wsNormal, true}, {"3", wsMaximized, false},
                 {"5", wsNormal, false}, {"7", wsNormal, true}, {"42", wsNormal, false}};
    for (const Case& c : cases) {
        window = FakeWindow{};
        settings = {};
        // Only the outer double quotes of the text value are taken off; the single quotes inside
        // belong to it.
        WriteFile(std::string("[Tzmainform]\nShowCmd=") + c.showCmd +
                  "\nRichEdit1_Color= not a number \nColorPanelVisible1_Checked=false\n"
                  "textcolor_Caption=\"'quoted'\"\n");
        MakeStore()->RestoreFormPlacement();
        EXPECT_EQ(window.state, c.state) << c.showCmd;
        EXPECT_EQ(window.appMinimized, c.minimized) << c.showCmd;
        EXPECT_EQ(settings.background, 0) << "a colour that is not a number reads as black";
        EXPECT_FALSE(settings.panelVisible) << "booleans compare without regard to case";
        EXPECT_EQ(settings.textColor, "'quoted'");
    }
}

TEST_F(FormStorageTest, PositionNeedsTheSameDotsPerInchAndAValidRectangle) {
    // The file's 120 dots per inch do not match the window's 96, so the otherwise valid rectangle
    // is ignored.
    WriteFile("[Tzmainform]\nPixelsPerInch=120\nNormPos=1,2,300,400\n");
    MakeStore()->RestoreFormPlacement();
    EXPECT_FALSE(window.restoredRect);

    WriteFile("[Tzmainform]\nNormPos=500,2,300,400\n"); // left not less than right
    MakeStore()->RestoreFormPlacement();
    EXPECT_FALSE(window.restoredRect);

    // This screen's key wins; unreadable words take the window's current bounds.
    WriteFile("[Tzmainform]\nNormPos=1,2,3,4\nNormPos(1024x768)=5, x ,700\n");
    MakeStore()->RestoreFormPlacement();
    // 5 and 700 are read from the file; the top " x " and the absent bottom come from the bounds,
    // 20 and 420.
    EXPECT_EQ(window.restoredRect, (TRect{5, 20, 700, 420}));
}

// The file is outside input: rectangles at the integer extremes (which once overflowed in the
// size arithmetic), sizes far beyond the screen and positions off every screen all come back
// as a window whole on a screen, never larger than it.
TEST_F(FormStorageTest, StoredGeometryIsFittedToTheScreen) {
    struct TCase {
        const char* NormPos;
        TRect Expected;
    };
    // The size is settled first, then the position. 900,700,1500,1100 is 600x400, so it moves to
    // 1024-600=424 and 768-400=368. The third row is 647 each way and lands at 377,121. The last
    // is 10x10 and grows to 200x200.
    const TCase cases[] = {
        {"-2147483648,-2147483648,2147483647,2147483647", {0, 0, 1024, 768}},
        {"0,0,2147483647,2147483647", {0, 0, 1024, 768}},
        {"2147483000,2147483000,2147483647,2147483647", {377, 121, 1024, 768}},
        {"-5000,-5000,-4400,-4600", {0, 0, 600, 400}},
        {"900,700,1500,1100", {424, 368, 1024, 768}},
        {"100,50,900,650", {100, 50, 900, 650}},
        {"10,10,20,20", {10, 10, 210, 210}},
    };
    for (const TCase& c : cases) {
        // Without this, a restore that set nothing could pass on the rectangle of the row before.
        window.restoredRect.reset();
        WriteFile(std::string("[Tzmainform]\nNormPos=") + c.NormPos + "\n");
        MakeStore()->RestoreFormPlacement();
        EXPECT_EQ(window.restoredRect, c.Expected) << c.NormPos;
    }
}

TEST_F(FormStorageTest, OlderVersionReadsNothingButIsStillWritten) {
    // Version -1 is below the store's 0, so neither the state nor the colour 5 is taken over. The
    // other section is there to show that a save leaves foreign keys alone.
    WriteFile("[Other]\nkeep=me\n[Tzmainform]\nFormVersion=-1\nShowCmd=1\nRichEdit1_Color=5\n");
    auto store = MakeStore();
    store->RestoreFormPlacement();
    EXPECT_EQ(window.state, wsMaximized);
    EXPECT_EQ(settings.background, 12639424);
    store->SaveFormPlacement();
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("Tzmainform", "FormVersion", ""), "0");
    EXPECT_EQ(ini.ReadString("Other", "keep", ""), "me");
}

TEST_F(FormStorageTest, UnwritableFileShowsOneErrorAndKeepsTheOldFile) {
    WriteFile("[Tzmainform]\nRichEdit1_Color=7\n");
    auto store = MakeStore();
    store->RestoreFormPlacement();
    // A folder where the temporary file would go makes the replacement fail (even as root).
    fs::path blocker = dir / "blocked";
    fs::create_directories(blocker / "wren26.ini");
    TFormStorage blocked((blocker / "wren26.ini").string(), "Tzmainform", window);
    blocked.RestoreFormPlacement();
    blocked.SaveFormPlacement();
    // The headless application records the message boxes, so the count shows that the failure is
    // reported once and not per key.
    ASSERT_EQ(app.Messages().size(), 1u);
    EXPECT_NE(app.Messages()[0].Text.find("Unable to write to"), std::string::npos);
    EXPECT_EQ(ReadFile(), "[Tzmainform]\nRichEdit1_Color=7\n");
}

TEST_F(FormStorageTest, DestroyWithoutSaveWritesVisibleOne) {
    auto store = MakeStore();
    store->RestoreFormPlacement();
    // With no save in this run, destroying the form writes Visible=1; a regular save writes 0, and
    // that must then stand.
    store->SaveOnDestroy();
    EXPECT_EQ(TIniFile(file).ReadString("Tzmainform", "Visible", ""), "1");
    store->SaveFormPlacement();
    store->SaveOnDestroy(); // already saved in this run: not written again
    EXPECT_EQ(TIniFile(file).ReadString("Tzmainform", "Visible", ""), "0");
}

} // namespace
