#pragma once
// The File menu's list of recent documents: the last eight opened or saved, newest first, kept in
// a section of its own of the window's settings file ("Recent", keys File1 .. File8), and the
// folder last used by a file dialog beside it.

#include <QString>
#include <QStringList>

class TRecentFiles {
public:
    static constexpr int MaxCount = 8;

    // `iniFile` is the settings file; nothing is read until Load.
    explicit TRecentFiles(QString iniFile) : FIniFile(std::move(iniFile)) {}

    // Reads the list and the last folder; a missing file or section is an empty list.
    void Load();
    // Writes the section at once, so another window or a crash loses nothing. A file that cannot
    // be written raises EWriteError, the list in memory stays.
    void Save() const;

    const QStringList& Items() const { return FItems; }
    // Puts `path` first, dropping an older entry of it and entries beyond the eighth.
    void Add(const QString& path);
    void Remove(const QString& path);

    QString LastFolder() const { return FLastFolder; }
    void SetLastFolder(const QString& folder) { FLastFolder = folder; }

private:
    QString FIniFile;
    QStringList FItems;
    QString FLastFolder;
};
