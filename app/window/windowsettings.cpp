// FormStorage1: the window's placement and its seven stored settings in wren26.ini.

#include "app/window/windowsettings.h"

#include "app/window/panels.h"
#include "app/window/umain.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

// Right and bottom are exclusive here, whereas QRect::right() is left + width - 1: left 10 and
// width 100 give 110, not 109.
TRect ToRect(const QRect& r) {
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Null when the application has no screen, so the callers test it before use.
QScreen* Screen() {
    return QGuiApplication::primaryScreen();
}

} // namespace

TWindowPlacement TWindowPlacementHost::GetPlacement() const {
    TWindowPlacement placement;
    placement.MinPosition = {-1, -1};
    placement.MaxPosition = {-1, -1};
    // Minimised is tested first because a window can carry both states; one minimised from
    // maximised is reported as minimised.
    if (FWindow.isMinimized())
        placement.ShowCmd = swMinimized;
    else if (FWindow.isMaximized())
        placement.ShowCmd = swMaximized;
    else
        placement.ShowCmd = swNormal;
    const bool normal = !FWindow.isMinimized() && !FWindow.isMaximized();
    // A minimised or maximised window reports the rectangle it would return to. Where Qt has no
    // valid one, the current geometry stands in.
    const QRect rect = normal || !FWindow.normalGeometry().isValid() ? FWindow.geometry()
                                                                     : FWindow.normalGeometry();
    placement.NormalPosition = ToRect(rect);
    return placement;
}

// The current rectangle, even while maximised, unlike the normal position in GetPlacement.
TRect TWindowPlacementHost::BoundsRect() const {
    return ToRect(FWindow.geometry());
}

void TWindowPlacementHost::SetNormalPosition(const TRect& rect) {
    // Both geometry() and setGeometry() leave out the window frame, so saving and restoring does
    // not shift the window by the frame's size.
    FWindow.setGeometry(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));
}

void TWindowPlacementHost::SetWindowState(TWindowState state) {
    // Clears only these two flags, so others, such as full screen, survive. A normal state then
    // sets neither.
    Qt::WindowStates states = FWindow.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == wsMaximized) states |= Qt::WindowMaximized;
    if (state == wsMinimized) states |= Qt::WindowMinimized;
    FWindow.setWindowState(states);
}

void TWindowPlacementHost::MinimizeApplication() {
    // Adds the flag without clearing the maximised one, so a maximised window can come back
    // maximised.
    FWindow.setWindowState(FWindow.windowState() | Qt::WindowMinimized);
}

int TWindowPlacementHost::ScreenWidth() const {
    return Screen() ? Screen()->geometry().width() : 0;
}

int TWindowPlacementHost::ScreenHeight() const {
    return Screen() ? Screen()->geometry().height() : 0;
}

int TWindowPlacementHost::PixelsPerInch() const {
    // Rounds rather than truncates, as Qt gives a fractional value: 95.9 becomes 96. Without a
    // screen the answer is 96 too.
    return Screen() ? static_cast<int>(std::lround(Screen()->logicalDotsPerInch())) : 96;
}

std::vector<TRect> TWindowPlacementHost::AvailableScreens() const {
    std::vector<TRect> screens;
    // The primary screen goes first because FitToScreens falls back on the first usable entry of
    // its list; the loop then skips it to avoid a duplicate. The available geometry leaves out
    // areas such as the taskbar.
    if (QScreen* primary = Screen()) screens.push_back(ToRect(primary->availableGeometry()));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != Screen()) screens.push_back(ToRect(screen->availableGeometry()));
    return screens;
}

// Must run before FormStorageRestore and FormStorageSave, which use FormStorage1 unchecked. The
// placement host is made first because the storage is given a reference to it.
void Tzmainform::CreateFormStorage() {
    FPlacementHost = std::make_unique<TWindowPlacementHost>(*this);
    FormStorage1 = std::make_unique<TFormStorage>(SettingsFilePath("wren26.ini"), "Tzmainform",
                                                  *FPlacementHost);
    auto colorOf = [](auto get, auto set) { return TColorProperty{get, set}; };
    // Copies the action's pointer now, unlike the colour and caption accessors, which look up
    // their widgets through this when called. The three actions must therefore exist already.
    // Setting a changed value emits toggled(), but not triggered().
    auto checked = [](QAction* item) {
        return TBoolProperty{[item] { return item->isChecked(); },
                             [item](bool value) { item->setChecked(value); }};
    };
    auto& props = FormStorage1->StoredProps();
    props.push_back(
        {"RichEdit1.Color", colorOf([this] { return RichEdit1->BackgroundColor(); },
                                    [this](int32_t c) { RichEdit1->SetBackgroundColor(c); })});
    props.push_back({"Panel2.Color", colorOf([this] { return Panel2->Color(); },
                                             [this](int32_t c) { Panel2->SetColor(c); })});
    props.push_back(
        {"ScrollBox1.Color", colorOf([this] { return ScrollBox1Panel->Color(); },
                                     [this](int32_t c) { ScrollBox1Panel->SetColor(c); })});
    props.push_back({"ColorPanelVisible1.Checked", checked(ColorPanelVisible1)});
    props.push_back({"Wordwrap1.Checked", checked(Wordwrap1)});
    props.push_back(
        {"textcolor.Caption", TTextProperty{[this] { return textcolor->text().toStdString(); },
                                            [this](const std::string& text) {
                                                textcolor->setText(QString::fromStdString(text));
                                            }}});
    props.push_back({"ToolbarVisible1.Checked", checked(ToolbarVisible1)});
    // The spelling marks setting is not among the stored properties: it is written through this
    // hook and read back separately in FormStorageRestore.
    FormStorage1->OnSaveOthers = [this](TIniFile& ini) { SaveSpellMarksSetting(ini); };
}

void Tzmainform::FormStorageRestore() {
    FormStorage1->RestoreFormPlacement();
    // The designed state is maximised; every settings file replaces it (no file at all means the
    // normal state), except one of a version this program does not read.
    if (!FormStorage1->SettingsRead()) setWindowState(windowState() | Qt::WindowMaximized);
    // Runs whether or not the settings were read.
    RestoreSpellMarksSetting();
}

void Tzmainform::FormStorageSave() {
    FormStorage1->SaveFormPlacement();
}
