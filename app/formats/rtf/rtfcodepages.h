#pragma once
// Code pages of RTF text: the document's (\ansicpg, \mac, \pc), and those of fonts with a
// character set (\fcharset) or code page (\cpg). Windows-1252 is decoded here; others, the
// double-byte Asian ones and the Mac ones among them, through iconv, opened once per code page.

#include <QString>
#include <map>
#include <memory>
#include <string_view>

// The Symbol font's character set: bytes map to the private use area (U+F0xx), as Windows does.
constexpr int SymbolCodePage = 42;

// The code page of a \fcharset, or 0 for the document's own.
int CodePageOfCharset(int charset);

class TCodePages {
public:
    TCodePages();
    ~TCodePages();
    // Appends `bytes` decoded from `codePage` (0 and 1252: Windows-1252) to `out`. Bytes the
    // code page does not define, and a lead byte without its second byte, become U+FFFD.
    void Decode(int codePage, std::string_view bytes, QString& out);

private:
    struct TConverter;
    TConverter* Converter(int codePage);

    std::map<int, std::unique_ptr<TConverter>> FConverters;
};
