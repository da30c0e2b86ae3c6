// Fuzzes reading wren26.ini into the window's geometry: the input is the settings file, and the
// first bytes also choose the screens (one or two, of any size and place). Restoring never
// raises past the store and never overflows (the build traps undefined behaviour); a rectangle
// given to the window lies whole on one of the screens.

#include "../config/fuzz_folder.h"
#include "app/window/formstorage.h"
#include "platform/application.h"

#include <cstring>

namespace {

struct TFuzzWindow : TPlacementHost {
    std::vector<TRect> Screens;
    TRect Bounds{10, 20, 610, 420};

    TWindowPlacement GetPlacement() const override { return {}; }
    TRect BoundsRect() const override { return Bounds; }
    void SetNormalPosition(const TRect& r) override {
        for (const TRect& s : Screens)
            if (r.Left >= s.Left && r.Top >= s.Top && r.Right <= s.Right && r.Bottom <= s.Bottom &&
                r.Left < r.Right && r.Top < r.Bottom)
                return;
        std::abort(); // off every screen, or larger than the one it is on
    }
    void SetWindowState(TWindowState) override {}
    void MinimizeApplication() override {}
    int ScreenWidth() const override { return Screens.front().Width(); }
    int ScreenHeight() const override { return Screens.front().Height(); }
    int PixelsPerInch() const override { return 96; }
    std::vector<TRect> AvailableScreens() const override { return Screens; }
};

TRect ScreenFrom(const std::uint8_t* p) {
    std::int16_t v[4];
    std::memcpy(v, p, sizeof v);
    // A screen of 1 to 32768 pixels a side anywhere in the 16-bit plane.
    return TRect{v[0], v[1], v[0] + 1 + (v[2] & 0x7FFF), v[1] + 1 + (v[3] & 0x7FFF)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static THeadlessApplication app;
    static TApplicationScope scope(app);
    TFuzzWindow window;
    window.Screens.push_back({0, 0, 1024, 768});
    if (size >= 17 && data[0] == 'S') {
        window.Screens = {ScreenFrom(data + 1), ScreenFrom(data + 9)};
        data += 17;
        size -= 17;
    }
    const std::string path = FuzzFile("wren26.ini", data, size);
    TFormStorage store(path, "Tzmainform", window);
    store.RestoreFormPlacement();
    app.ClearLog();
    return 0;
}
