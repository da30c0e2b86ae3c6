#pragma once
// INI files as the platform's profile functions keep them: a text file of lines, "[name]" starts
// a section, "key=value" holds one value. Section and key names match without regard to letter
// case; the value read is the text after the first "=", without surrounding blanks, at most 2047
// characters. A missing file, section or key reads as the caller's default.
//
// Every write reaches the file before the call returns. The file is replaced through
// WriteFileAtomic (platform/files), so a failed write leaves the old file whole
// and raises EWriteError ("Unable to write to %s"). Between BeginUpdate and EndUpdate writes are
// gathered in memory and reach the file in one replacement at EndUpdate (TIniUpdate does this for
// a scope); that is how whole lists are written without rewriting the file once per key.
//
// Comment lines, other sections and keys, and lines that are neither stay as they were.

#include "platform/stringlist.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TIniFile {
public:
    // Reads the file at once, up to maxFileSize bytes (see MaxFileSize); a missing or unreadable
    // file is an empty one.
    explicit TIniFile(std::string fileName, size_t maxFileSize = MaxFileSize);
    virtual ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return FFileName; }

    std::string ReadString(std::string_view section, std::string_view ident,
                           std::string_view defaultValue) const;
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    // Decimal, or hexadecimal after "0x" / "0X"; anything else reads as the default.
    int32_t ReadInteger(std::string_view section, std::string_view ident,
                        int32_t defaultValue) const;
    void WriteInteger(std::string_view section, std::string_view ident, int32_t value);
    // Read as an integer, any value other than 0 being true; written "1" or "0".
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;
    void WriteBool(std::string_view section, std::string_view ident, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;
    // The key names of a section, in file order (first of duplicates only).
    void ReadSection(std::string_view section, TStringList& keys) const;
    // Every section name, in file order.
    void ReadSections(TStringList& sections) const;
    // "key=value" lines of a section, in file order.
    void ReadSectionValues(std::string_view section, TStringList& values) const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view ident);

    // Gathers writes until the matching EndUpdate, which writes the file once (and raises
    // EWriteError when that fails). Nested calls count.
    void BeginUpdate();
    void EndUpdate();
    // Ends an update without writing: the pending changes reach the file with the next write or
    // UpdateFile.
    void CancelUpdate();
    // Writes pending changes now (raises EWriteError on failure).
    void UpdateFile();

    // The most characters a value is read with.
    static constexpr size_t MaxValueLength = 2047;
    // Files larger than the bound they are read with (by default this, some 300,000 dictionary
    // words) are read only this far, and then refuse to be written, since their tail would be
    // lost: every write raises EWriteError.
    static constexpr size_t MaxFileSize = 4u << 20;
    bool Truncated() const { return FTruncated; }

    // The keys and values of a section in file order, the first of duplicate keys only.
    // Costs one pass over the section, however many keys it holds.
    void ReadSectionPairs(std::string_view section,
                          std::vector<std::pair<std::string, std::string>>& pairs) const;

protected:
    struct TLine {
        std::string Text;  // the line as it stands in the file
        std::string Key;   // key name (trimmed), for a key line
        std::string Value; // value (trimmed), for a key line
        bool IsKey = false;
    };
    struct TSection {
        std::string Name;   // empty for the lines before the first section
        std::string Header; // the header line as it stands; empty for the leading lines
        std::vector<TLine> Lines;
        std::unordered_map<std::string, size_t> Keys; // lower-case key -> first line with it
        void IndexKeys();
    };
    void Parse(std::string_view text);
    void IndexSections();
    const TSection* FindSection(std::string_view section) const;
    TSection* FindSection(std::string_view section);
    const TLine* FindKey(std::string_view section, std::string_view ident) const;
    void Changed();
    void Flush();

    std::string FFileName;
    std::vector<TSection> FSections; // FSections[0]: the lines before the first header
    std::unordered_map<std::string, size_t> FSectionIndex; // lower-case name -> first section
    bool FTruncated = false;                               // the file was larger than MaxFileSize
    bool FDirty = false;
    int FUpdateCount = 0;
};

// Gathers the writes of a scope into one replacement of the file. The file is written when the
// scope ends normally (errors raise from Commit); on an exception the pending writes are dropped.
class TIniUpdate {
public:
    explicit TIniUpdate(TIniFile& ini) : FIni(ini) { FIni.BeginUpdate(); }
    ~TIniUpdate();
    TIniUpdate(const TIniUpdate&) = delete;
    TIniUpdate& operator=(const TIniUpdate&) = delete;
    // Ends the update and writes the file; raises EWriteError on failure.
    void Commit();

private:
    TIniFile& FIni;
    bool FDone = false;
};
