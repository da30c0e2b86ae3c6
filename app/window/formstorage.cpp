/*
 * Keeps a window's placement and a list of typed properties in one section of an INI file. A
 * restore checks the stored version, then hands the rectangle and the show state to the host, then
 * sets each property; a save collects the same values and commits them in one go.
 * SaveFormPlacement does nothing until a restore has been attempted, and SaveOnDestroy writes only
 * if no earlier save succeeded. Stored values pass through the quote helpers both ways, so what
 * Save writes is what Restore expects.
 */
#include "app/window/formstorage.h"

#include "app/window/windowgeometry.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/inifile.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Text of blanks only gives an empty string; without that early return, substr would be called
// with npos and throw.
std::string Trim(const std::string& s) {
    const char* blanks = " \t\r\n";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// from_chars takes neither leading blanks nor a plus sign, so both are removed first. The whole
// text must be used up: "12px" fails, as does a number too large for 32 bits. On failure value may
// still have changed ("12px" leaves 12 in it), so callers must go by the result.
bool ParseInt(const std::string& text, int32_t& value) {
    std::string s = Trim(text);
    if (s.empty()) return false;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end;
}

// The words of a stored position, split at blanks and commas; nullopt-like flags for words that
// are missing or unreadable.
std::vector<std::pair<bool, int32_t>> PositionWords(const std::string& text, size_t count) {
    // With count 4, "10,x,300" gives 10, an unreadable word, 300 and a missing word. A run of
    // separators counts as one, so "10, 20" is two words.
    std::vector<std::pair<bool, int32_t>> words;
    std::string word;
    auto flush = [&] {
        if (word.empty()) return;
        int32_t v = 0;
        bool ok = ParseInt(word, v);
        words.emplace_back(ok, v);
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == ',' || c == '\t')
            flush();
        else
            word += c;
    }
    // The last word has no separator after it, so it is still waiting here.
    flush();
    // Pads with missing words or cuts extra ones, so the caller can index count entries without
    // checking.
    words.resize(count, {false, 0});
    return words;
}

std::string Format4(int a, int b, int c, int d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", a, b, c, d);
    return buf;
}

} // namespace

// The length test keeps a lone quote mark from matching itself as both ends.
std::string UnquoteProfileValue(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The extra pair makes up for the one UnquoteProfileValue removes: 'a' is written as "'a'" and
// reads back as 'a'. Without it, the text would lose its own quotes.
std::string QuoteProfileValue(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return '"' + value + '"';
    return value;
}

// The host is kept by reference and must outlive the store.
TFormStorage::TFormStorage(std::string iniFileName, std::string section, TPlacementHost& host)
    : FIniFileName(std::move(iniFileName)), FSection(std::move(section)), FHost(host) {}

std::string TFormStorage::PropertyKey(const std::string& path) {
    std::string key = path;
    for (char& c : key)
        if (c == '.') c = '_';
    return key;
}

// On a 1920 by 1080 screen this gives "(1920x1080)", so that each screen size has position keys of
// its own.
std::string TFormStorage::ScreenSuffix() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%dx%d)", FHost.ScreenWidth(), FHost.ScreenHeight());
    return buf;
}

// FRestored is set before reading starts, so a failed read still lets SaveFormPlacement write
// later on. FSettingsRead stays false if opening the file throws.
void TFormStorage::RestoreFormPlacement() {
    FRestored = true;
    FSettingsRead = false;
    try {
        TIniFile ini(FIniFileName);
        Restore(ini);
    } catch (const std::exception& e) {
        Application().ShowException(e);
    }
}

void TFormStorage::Restore(TIniFile& ini) {
    auto read = [&](const std::string& key) {
        return UnquoteProfileValue(ini.ReadString(FSection, key, ""));
    };
    FSettingsRead = ini.ReadInteger(FSection, "FormVersion", 0) >= FVersion;
    if (!FSettingsRead) return;

    // Placement: the keys of this screen size first, the plain ones otherwise.
    const std::string suffix = ScreenSuffix();
    auto readPosition = [&](const std::string& key, bool& found) {
        std::string value = read(key + suffix);
        if (value.empty()) value = read(key);
        found = !value.empty();
        return value;
    };
    bool minMaxFound = false, normFound = false;
    // Only minMaxFound is used. If MinMaxPos is stored without NormPos, the rectangle below is the
    // window's current one, and it is still fitted to the screens.
    readPosition("MinMaxPos", minMaxFound); // kept by the window manager, not applied here
    std::string norm = readPosition("NormPos", normFound);
    const TRect bounds = FHost.BoundsRect();
    const int current[4] = {bounds.Left, bounds.Top, bounds.Right, bounds.Bottom};
    auto words = PositionWords(norm, 4);
    // Each word is replaced on its own: "100,x,900,700" with a current top of 60 gives
    // 100,60,900,700.
    int rect[4];
    for (int i = 0; i < 4; ++i)
        rect[i] =
            words[static_cast<size_t>(i)].first ? words[static_cast<size_t>(i)].second : current[i];
    // A stored rectangle counts only at the resolution it was saved at; without the key, the
    // current resolution is assumed and the test passes. The left edge must also lie before the
    // right one.
    const int ppi = ini.ReadInteger(FSection, "PixelsPerInch", FHost.PixelsPerInch());
    // The stored numbers may be anything: the window comes back whole on a screen there is.
    if ((minMaxFound || normFound) && ppi == FHost.PixelsPerInch() && rect[0] < rect[2])
        if (const auto fitted =
                FitToScreens(TRect{rect[0], rect[1], rect[2], rect[3]}, FHost.AvailableScreens()))
            FHost.SetNormalPosition(*fitted);

    // For the minimised cases the window itself is set to normal and the application is minimised
    // instead. A missing or unlisted value gives a normal window.
    switch (ini.ReadInteger(FSection, "ShowCmd", 0)) {
    case 2:
    case 6:
    case 7:
        FHost.SetWindowState(wsNormal);
        FHost.MinimizeApplication();
        break;
    case 3:
        FHost.SetWindowState(wsMaximized);
        break;
    default:
        FHost.SetWindowState(wsNormal);
        break;
    }

    for (const TStoredProperty& prop : FStoredProps) {
        try {
            const std::string key = PropertyKey(prop.Path);
            if (const auto* color = std::get_if<TColorProperty>(&prop.Access)) {
                // The current value is the default, so a missing key sets the property to what it
                // already was.
                std::string text = Trim(UnquoteProfileValue(
                    ini.ReadString(FSection, key, std::to_string(color->Get()))));
                int32_t value = 0;
                // Clears any leading digits a failed parse left behind, so an unreadable colour is
                // 0.
                if (!ParseInt(text, value)) value = 0;
                color->Set(value);
            } else if (const auto* flag = std::get_if<TBoolProperty>(&prop.Access)) {
                std::string text = Trim(UnquoteProfileValue(
                    ini.ReadString(FSection, key, flag->Get() ? "True" : "False")));
                std::string lower;
                for (char c : text)
                    lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
                // Letter case is ignored; any other word leaves the flag as it was.
                if (lower == "true")
                    flag->Set(true);
                else if (lower == "false")
                    flag->Set(false);
            } else if (const auto* textProp = std::get_if<TTextProperty>(&prop.Access)) {
                textProp->Set(
                    Trim(UnquoteProfileValue(ini.ReadString(FSection, key, textProp->Get()))));
            }
        } catch (const std::exception&) {
            // One property that cannot be set does not stop the others.
        }
    }
}

void TFormStorage::SaveFormPlacement() {
    if (!FRestored) return;
    try {
        TIniFile ini(FIniFileName);
        Save(ini, false);
        // Reached only when Save did not throw, so after a failure SaveOnDestroy tries once more.
        FSaved = true;
    } catch (const std::exception& e) {
        Application().ShowException(e);
    }
}

// Unlike SaveFormPlacement, this does not ask for an earlier restore.
void TFormStorage::SaveOnDestroy() {
    if (FSaved) return;
    try {
        TIniFile ini(FIniFileName);
        Save(ini, true);
        FSaved = true;
    } catch (const std::exception& e) {
        Application().ShowException(e);
    }
}

void TFormStorage::Save(TIniFile& ini, bool destroying) {
    // One replacement of the file for the whole section: a failed write leaves the old one whole.
    TIniUpdate update(ini);
    const TWindowPlacement p = FHost.GetPlacement();
    const std::string suffix = ScreenSuffix();
    // Trims before quoting, so the quote test sees the same first and last characters as the
    // reader will.
    auto write = [&](const std::string& key, const std::string& value) {
        ini.WriteString(FSection, key, QuoteProfileValue(Trim(value)));
    };
    write("FormVersion", std::to_string(FVersion));
    write("Flags", std::to_string(p.Flags));
    write("ShowCmd", std::to_string(p.ShowCmd));
    write("PixelsPerInch", std::to_string(FHost.PixelsPerInch()));
    const std::string minMax =
        Format4(p.MinPosition.X, p.MinPosition.Y, p.MaxPosition.X, p.MaxPosition.Y);
    // Each position is written twice: under this screen size, and under the plain key that serves
    // a size with no entry yet.
    write("MinMaxPos" + suffix, minMax);
    write("MinMaxPos", minMax);
    const TRect& n = p.NormalPosition;
    const std::string norm = Format4(n.Left, n.Top, n.Right, n.Bottom);
    write("NormPos" + suffix, norm);
    write("NormPos", norm);
    write("Visible", destroying ? "1" : "0");
    for (const TStoredProperty& prop : FStoredProps) {
        const std::string key = PropertyKey(prop.Path);
        if (const auto* color = std::get_if<TColorProperty>(&prop.Access))
            write(key, std::to_string(color->Get()));
        else if (const auto* flag = std::get_if<TBoolProperty>(&prop.Access))
            write(key, flag->Get() ? "True" : "False");
        else if (const auto* text = std::get_if<TTextProperty>(&prop.Access))
            write(key, text->Get());
    }
    if (OnSaveOthers) OnSaveOthers(ini);
    // Must stay last: an exception above, including one from OnSaveOthers, skips the commit and
    // reaches the caller's error box.
    update.Commit();
}

std::string SettingsFilePath(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path folder;
    // An empty or relative XDG_CONFIG_HOME is passed over in favour of HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
        xdg && *xdg && fs::path(xdg).is_absolute())
        folder = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = fs::path(home) / ".config";
    else
        folder = fs::temp_directory_path();
    folder /= "wren";
    std::error_code ec;
    // With an error code, a folder that cannot be made does not throw; the path is returned either
    // way.
    fs::create_directories(folder, ec);
    return (folder / name).string();
}
