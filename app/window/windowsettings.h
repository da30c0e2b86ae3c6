#pragma once
// The main window as the settings store sees it: its placement on the screen.

#include "app/window/formstorage.h"

class QWidget;

class TWindowPlacementHost : public TPlacementHost {
public:
    explicit TWindowPlacementHost(QWidget& window) : FWindow(window) {}

    TWindowPlacement GetPlacement() const override;
    TRect BoundsRect() const override;
    void SetNormalPosition(const TRect& rect) override;
    void SetWindowState(TWindowState state) override;
    void MinimizeApplication() override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    int PixelsPerInch() const override;
    std::vector<TRect> AvailableScreens() const override;

private:
    QWidget& FWindow;
};
