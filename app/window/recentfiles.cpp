/*
 * Keeps a short list of paths and one folder in memory and moves them to and from one section of
 * an INI file. Add and Remove touch memory only, and Save rewrites the whole section from it.
 */
#include "app/window/recentfiles.h"

#include "platform/inifile.h"

namespace {

constexpr const char* Section = "Recent";

std::string KeyOf(int number) {
    return "File" + std::to_string(number);
}

} // namespace

void TRecentFiles::Load() {
    const TIniFile ini(FIniFile.toStdString());
    FItems.clear();
    for (int i = 1; i <= MaxCount; ++i) {
        const QString path =
            QString::fromStdString(ini.ReadString(Section, KeyOf(i), "")).trimmed();
        // Gaps and repeats are skipped: File1=a, File2 empty, File3=a, File4=b load as a, b, and
        // the next Save numbers them 1 and 2.
        if (!path.isEmpty() && !FItems.contains(path)) FItems << path;
    }
    FLastFolder = QString::fromStdString(ini.ReadString(Section, "LastFolder", "")).trimmed();
}

void TRecentFiles::Save() const {
    TIniFile ini(FIniFile.toStdString());
    const bool folderFits =
        !FLastFolder.contains(QLatin1Char('\n')) && !FLastFolder.contains(QLatin1Char('\r'));
    TIniUpdate update(ini);
    // Without erasing first, a list that shrank from eight to five would leave the old File6 to
    // File8 behind.
    ini.EraseSection(Section);
    for (int i = 0; i < FItems.size(); ++i)
        ini.WriteString(Section, KeyOf(i + 1), FItems[i].toStdString());
    if (!FLastFolder.isEmpty() && folderFits)
        ini.WriteString(Section, "LastFolder", FLastFolder.toStdString());
    update.Commit();
}

void TRecentFiles::Add(const QString& path) {
    // A name with a line break cannot be kept in an INI line.
    if (path.isEmpty() || path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')))
        return;
    // Removing before prepending moves a known path to the front: adding c to a, b, c gives c, a,
    // b.
    FItems.removeAll(path);
    FItems.prepend(path);
    while (FItems.size() > MaxCount)
        FItems.removeLast();
}

void TRecentFiles::Remove(const QString& path) {
    FItems.removeAll(path);
}
