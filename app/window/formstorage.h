#pragma once
// The main window's stored settings: its placement on the screen and a list of published
// properties, kept in one section of an INI file. Restored each time the window is shown and
// saved each time it is asked to close.

#include "platform/geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

class TIniFile;

// Show states as the window placement stores them.
enum TShowCmd { swNormal = 1, swMinimized = 2, swMaximized = 3 };

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

struct TWindowPlacement {
    int Flags = 0;
    int ShowCmd = swNormal;
    TPoint MinPosition;
    TPoint MaxPosition;
    TRect NormalPosition; // left, top, right, bottom of the normal (restored) window
};

// What the store needs from the window it serves.
class TPlacementHost {
public:
    virtual ~TPlacementHost() = default;
    virtual TWindowPlacement GetPlacement() const = 0;
    // The current bounds of the window (for words of a stored rectangle that cannot be read).
    virtual TRect BoundsRect() const = 0;
    // Gives the window its stored normal rectangle and stops centring it on the screen.
    virtual void SetNormalPosition(const TRect& rect) = 0;
    virtual void SetWindowState(TWindowState state) = 0;
    virtual void MinimizeApplication() = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual int PixelsPerInch() const = 0;
    // The parts of the screens a window may take, the primary first; a restored rectangle is
    // fitted to them. By default the one screen of ScreenWidth by ScreenHeight.
    virtual std::vector<TRect> AvailableScreens() const {
        return {TRect{0, 0, ScreenWidth(), ScreenHeight()}};
    }
};

// One stored property: "Component.Property" with typed access to its value.
struct TColorProperty {
    std::function<int32_t()> Get;
    std::function<void(int32_t)> Set;
};
struct TBoolProperty {
    std::function<bool()> Get;
    std::function<void(bool)> Set;
};
struct TTextProperty {
    std::function<std::string()> Get;
    std::function<void(const std::string&)> Set;
};
struct TStoredProperty {
    std::string Path; // "RichEdit1.Color"
    std::variant<TColorProperty, TBoolProperty, TTextProperty> Access;
};

class TFormStorage {
public:
    TFormStorage(std::string iniFileName, std::string section, TPlacementHost& host);

    const std::string& IniFileName() const { return FIniFileName; }
    const std::string& IniSection() const { return FSection; }
    int Version() const { return FVersion; }
    std::vector<TStoredProperty>& StoredProps() { return FStoredProps; }
    // The window's other settings in the same file (sections of their own), written in the same
    // replacement as the placement: a kill while saving leaves all the old settings or all the
    // new ones.
    std::function<void(TIniFile&)> OnSaveOthers;

    // Reads the placement and the properties. Errors other than those of one property are shown
    // in the standard error box; the window is shown all the same.
    void RestoreFormPlacement();
    // Writes the whole section. A file that cannot be written gives one error box ("Unable to
    // write to %s") and the previous file stays whole; the caller goes on closing.
    void SaveFormPlacement();
    // For the window's destruction: saves when nothing was saved in this run yet.
    void SaveOnDestroy();

    bool Restored() const { return FRestored; }
    // False when the last restore read nothing: the file is of an older version.
    bool SettingsRead() const { return FSettingsRead; }

    // The key of a property: "RichEdit1.Color" -> "RichEdit1_Color".
    static std::string PropertyKey(const std::string& path);

private:
    void Restore(TIniFile& ini);
    void Save(TIniFile& ini, bool destroying);
    std::string ScreenSuffix() const;

    std::string FIniFileName;
    std::string FSection;
    TPlacementHost& FHost;
    int FVersion = 0;
    std::vector<TStoredProperty> FStoredProps;
    bool FRestored = false;
    bool FSettingsRead = false;
    bool FSaved = false;
};

// Converts a stored value as the profile functions do: one pair of matching quotes is removed
// on reading, and a value that begins and ends with the same quote mark is written inside one
// more pair of double quotes.
std::string UnquoteProfileValue(const std::string& value);
std::string QuoteProfileValue(const std::string& value);

// Where the window's settings file lives: $XDG_CONFIG_HOME/wren/<name>, by default
// ~/.config/wren/<name>. The folder is made when missing.
std::string SettingsFilePath(const std::string& name);
