/*
 * Keeps an INI file in memory as sections of lines, with lower-cased indexes for lookup, and
 * rewrites the whole file when something changes. The constructor reads and parses it, and lookups
 * go through FindSection and FindKey. Writers edit the lines, keep the indexes in step and call
 * Changed, which writes at once unless an update is open. Lines that no write touches keep their
 * original text, so comments and spacing survive a rewrite. Section 0 holds whatever precedes the
 * first header and is not indexed, so lookups by name cannot reach it.
 */
#include "platform/inifile.h"

#include "platform/ansitext.h"
#include "platform/errors.h"
#include "platform/files.h"

#include <charconv>
#include <climits>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Names compare as the profile functions do: without regard to letter case.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AnsiLowerChar(static_cast<unsigned char>(a[i])) !=
            AnsiLowerChar(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A value or name written into the file must stay on its line.
std::string OneLine(std::string_view s) {
    // Each break character becomes one space, so "a\r\nb" gives "a  b". Left in, a value such as
    // "x\n[y]" would be read back as a new section.
    std::string out(s);
    for (auto& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

} // namespace

TIniFile::TIniFile(std::string fileName, size_t maxFileSize) : FFileName(std::move(fileName)) {
    std::string text;
    // A file that cannot be opened leaves the text empty, so reads give their defaults. Reaching
    // the size limit sets FTruncated, which makes Flush refuse to write.
    ReadFileBounded(FFileName, maxFileSize, text, &FTruncated);
    Parse(text);
}

TIniFile::~TIniFile() = default;

// The index holds positions in Lines, so it must be rebuilt whenever a key line shifts. emplace
// keeps the first entry, so of duplicate keys the first one is found.
void TIniFile::TSection::IndexKeys() {
    Keys.clear();
    for (size_t i = 0; i < Lines.size(); ++i)
        if (Lines[i].IsKey) Keys.emplace(AnsiLowerCase(Lines[i].Key), i);
}

void TIniFile::Parse(std::string_view text) {
    FSections.clear();
    // Section 0 is present even for an empty text, so FSections.back() below is valid before any
    // header has been seen.
    FSections.emplace_back();
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(i, end - i);
        i = end;
        if (i < text.size()) {
            ++i;
            // CR, LF and CR LF each count as one line break, so a CR LF pair does not produce an
            // extra blank line.
            if (text[i - 1] == '\r' && i < text.size() && text[i] == '\n') ++i;
        }
        std::string_view t = Trim(raw);
        if (!t.empty() && t.front() == '[') {
            size_t close = t.find(']');
            TSection section;
            // For "[Main]" the bracket is at 5 and the four characters from 1 are the name.
            // Without a closing bracket the rest of the line is the name.
            section.Name = std::string(Trim(
                t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            section.Header = std::string(raw);
            FSections.push_back(std::move(section));
            continue;
        }
        TLine line;
        line.Text = std::string(raw);
        if (!t.empty() && t.front() != ';') {
            // The first equals sign splits the line, so "path=a=b" has the key "path" and the
            // value "a=b". A line without one is kept as plain text.
            size_t eq = t.find('=');
            if (eq != std::string_view::npos) {
                line.IsKey = true;
                line.Key = std::string(Trim(t.substr(0, eq)));
                line.Value = std::string(Trim(t.substr(eq + 1)));
            }
        }
        FSections.back().Lines.push_back(std::move(line));
    }
    for (auto& section : FSections)
        section.IndexKeys();
    IndexSections();
}

// Starts at 1 to leave out the headerless section. Positions are stored, so removing a section
// calls for a rebuild; of sections with the same name the first is found.
void TIniFile::IndexSections() {
    FSectionIndex.clear();
    for (size_t s = 1; s < FSections.size(); ++s)
        FSectionIndex.emplace(AnsiLowerCase(FSections[s].Name), s);
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view section) const {
    auto it = FSectionIndex.find(AnsiLowerCase(section));
    return it == FSectionIndex.end() ? nullptr : &FSections[it->second];
}

TIniFile::TSection* TIniFile::FindSection(std::string_view section) {
    auto it = FSectionIndex.find(AnsiLowerCase(section));
    return it == FSectionIndex.end() ? nullptr : &FSections[it->second];
}

const TIniFile::TLine* TIniFile::FindKey(std::string_view section, std::string_view ident) const {
    const TSection* s = FindSection(section);
    if (!s) return nullptr;
    auto it = s->Keys.find(AnsiLowerCase(ident));
    return it == s->Keys.end() ? nullptr : &s->Lines[it->second];
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultValue) const {
    const TLine* line = FindKey(section, ident);
    if (!line) return std::string(defaultValue);
    const std::string& v = line->Value;
    return v.size() > MaxValueLength ? v.substr(0, MaxValueLength) : v;
}

void TIniFile::WriteString(std::string_view section, std::string_view ident,
                           std::string_view value) {
    TLine line;
    line.IsKey = true;
    line.Key = std::string(Trim(OneLine(ident)));
    line.Value = std::string(Trim(OneLine(value)));
    // The text is rebuilt from key and value, so a replaced line loses any spacing it had around
    // the equals sign.
    line.Text = line.Key + "=" + line.Value;
    TSection* s = FindSection(section);
    if (!s) {
        TSection added;
        added.Name = std::string(Trim(OneLine(section)));
        added.Header = "[" + added.Name + "]";
        FSections.push_back(std::move(added));
        FSectionIndex.emplace(AnsiLowerCase(FSections.back().Name), FSections.size() - 1);
        // Taken after the push_back, which may move the sections and invalidate earlier pointers.
        s = &FSections.back();
    }
    const std::string lower = AnsiLowerCase(line.Key);
    auto it = s->Keys.find(lower);
    if (it != s->Keys.end()) {
        s->Lines[it->second] = std::move(line);
    } else {
        // At the end of the section, before the blank lines that part it from the next one.
        // Only blank lines move, so the key index stays valid.
        size_t at = s->Lines.size();
        while (at > 0 && Trim(s->Lines[at - 1].Text).empty())
            --at;
        s->Lines.insert(s->Lines.begin() + static_cast<long>(at), std::move(line));
        s->Keys.emplace(lower, at);
    }
    Changed();
}

// Accepts an optionally signed decimal number or an unsigned 0x hex number that fills the whole
// value. Anything else, such as "12abc" or "-0x10", gives the default, as does a number out of
// range.
int32_t TIniFile::ReadInteger(std::string_view section, std::string_view ident,
                              int32_t defaultValue) const {
    const TLine* line = FindKey(section, ident);
    if (!line) return defaultValue;
    std::string_view v = line->Value;
    if (v.size() > MaxValueLength) v = v.substr(0, MaxValueLength);
    if (v.empty()) return defaultValue;
    int base = 10;
    bool negative = false;
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        base = 16;
        v.remove_prefix(2);
    } else if (v[0] == '-' || v[0] == '+') {
        negative = v[0] == '-';
        v.remove_prefix(1);
    }
    if (v.empty()) return defaultValue;
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n, base);
    if (ec != std::errc() || end != v.data() + v.size()) return defaultValue;
    if (base == 16) {
        // Eight hex digits give the whole 32-bit pattern.
        if (n > 0xFFFFFFFFull) return defaultValue;
        // The pattern is reinterpreted as signed: "0xFFFFFFFF" gives -1.
        return static_cast<int32_t>(static_cast<uint32_t>(n));
    }
    if (negative) {
        // The negative side reaches one further than the positive, so "-2147483648" is accepted.
        // Negating in 64 bits keeps that value from overflowing.
        if (n > 2147483648ull) return defaultValue;
        return static_cast<int32_t>(-static_cast<int64_t>(n));
    }
    if (n > 2147483647ull) return defaultValue;
    return static_cast<int32_t>(n);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
    WriteString(section, ident, std::to_string(value));
}

// Any nonzero integer is true; text that is not a number, such as "yes", gives the default.
bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
    return FindKey(section, ident) != nullptr;
}

// Appends to pairs without clearing it, in file order, and lists only the line that a lookup of
// the key would find.
void TIniFile::ReadSectionPairs(std::string_view section,
                                std::vector<std::pair<std::string, std::string>>& pairs) const {
    const TSection* s = FindSection(section);
    if (!s) return;
    for (size_t i = 0; i < s->Lines.size(); ++i) {
        const TLine& line = s->Lines[i];
        if (!line.IsKey) continue;
        auto it = s->Keys.find(AnsiLowerCase(line.Key));
        if (it == s->Keys.end() || it->second != i) continue; // a later duplicate
        pairs.emplace_back(line.Key, line.Value.size() > MaxValueLength
                                         ? line.Value.substr(0, MaxValueLength)
                                         : line.Value);
    }
}

void TIniFile::ReadSection(std::string_view section, TStringList& keys) const {
    std::vector<std::pair<std::string, std::string>> pairs;
    ReadSectionPairs(section, pairs);
    for (auto& [key, value] : pairs)
        keys.Add(std::move(key));
}

void TIniFile::ReadSections(TStringList& sections) const {
    for (size_t s = 1; s < FSections.size(); ++s)
        sections.Add(FSections[s].Name);
}

// Unlike ReadSectionPairs, this lists duplicate keys too and does not cut long values.
void TIniFile::ReadSectionValues(std::string_view section, TStringList& values) const {
    const TSection* s = FindSection(section);
    if (!s) return;
    for (const auto& line : s->Lines)
        if (line.IsKey) values.Add(line.Key + "=" + line.Value);
}

void TIniFile::EraseSection(std::string_view section) {
    bool erased = false;
    // Every section of that name goes.
    for (size_t s = FSections.size(); s-- > 1;)
        if (SameName(FSections[s].Name, section)) {
            FSections.erase(FSections.begin() + static_cast<long>(s));
            erased = true;
        }
    if (!erased) return;
    // Erasing shifted the later sections, so their stored positions no longer hold.
    IndexSections();
    Changed();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view ident) {
    TSection* s = FindSection(section);
    if (!s) return;
    auto it = s->Keys.find(AnsiLowerCase(ident));
    if (it == s->Keys.end()) return;
    s->Lines.erase(s->Lines.begin() + static_cast<long>(it->second));
    // Later lines moved up by one. A later duplicate of the deleted key, if there is one, is now
    // the one found.
    s->IndexKeys();
    Changed();
}

void TIniFile::BeginUpdate() {
    ++FUpdateCount;
}

// Updates nest: after two BeginUpdate calls only the second EndUpdate writes, and only if
// something changed.
void TIniFile::EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0 && FDirty) Flush();
}

// Never calls Flush, so it cannot raise a write error while ~TIniUpdate runs during another
// exception.
void TIniFile::CancelUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
}

void TIniFile::UpdateFile() {
    if (FDirty) Flush();
}

// Outside an update every change rewrites the file, so a single WriteString can raise EWriteError;
// the change in memory stays.
void TIniFile::Changed() {
    FDirty = true;
    if (FUpdateCount == 0) Flush();
}

void TIniFile::Flush() {
    // A file read only in part would lose its tail: it is never written.
    if (FTruncated) throw EWriteError(FFileName);
    std::string text;
    size_t size = 0;
    for (const auto& section : FSections) {
        // The extra 2 is for the CR LF after each line.
        size += section.Header.size() + 2;
        for (const auto& line : section.Lines)
            size += line.Text.size() + 2;
    }
    text.reserve(size);
    for (size_t s = 0; s < FSections.size(); ++s) {
        if (s > 0) {
            text += FSections[s].Header;
            text += "\r\n";
        }
        for (const auto& line : FSections[s].Lines) {
            text += line.Text;
            // Every line is written with CR LF, whichever break it was read with.
            text += "\r\n";
        }
    }
    WriteFileAtomic(FFileName, text);
    // Cleared only once the write has succeeded; after an error the changes still count as pending
    // and UpdateFile can try again.
    FDirty = false;
}

TIniUpdate::~TIniUpdate() {
    // Not committed (an error is on its way): the pending writes stay unwritten.
    if (!FDone) FIni.CancelUpdate();
}

void TIniUpdate::Commit() {
    if (FDone) return;
    // Set before EndUpdate, which lowers the count and may then throw from Flush. Otherwise the
    // destructor would call CancelUpdate and lower the count a second time, ending an enclosing
    // update early.
    FDone = true;
    FIni.EndUpdate();
}
