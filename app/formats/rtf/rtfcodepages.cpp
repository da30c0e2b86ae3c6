/*
 * Finds the code page for an RTF font character set and decodes bytes of that code page into
 * UTF-16. Decode takes one of three paths: the Symbol mapping, an iconv converter, or the
 * Windows-1252 table, which also serves code pages iconv cannot open. Converters are kept in a map
 * for later calls, and each use begins by resetting the converter, so no state passes from one
 * piece of text to the next.
 */
#include "app/formats/rtf/rtfcodepages.h"

#include "platform/codepage1252.h"

#include <cerrno>
#include <iconv.h>

// An unlisted charset, 0 among them, gives 0 as well; 204 gives 1251.
int CodePageOfCharset(int charset) {
    static const std::map<int, int> table = {
        {2, SymbolCodePage}, {77, 10000}, {78, 10001},  {79, 10003},  {80, 10008},
        {81, 10002},         {83, 10005}, {84, 10004},  {85, 10006},  {86, 10081},
        {87, 10021},         {88, 10029}, {89, 10007},  {128, 932},   {129, 949},
        {130, 1361},         {134, 936},  {136, 950},   {161, 1253},  {162, 1254},
        {163, 1258},         {177, 1255}, {178, 1256},  {186, 1257},  {204, 1251},
        {222, 874},          {238, 1250}, {255, 437},
    };
    const auto it = table.find(charset);
    return it == table.end() ? 0 : it->second;
}

namespace {

// iconv's name of a Windows or Mac code page, or null when it has none.
const char* IconvName(int codePage) {
    // Mac code pages 10004, 10005, 10006, 10021 and 10081 have no entry, so Decode reads them as
    // Windows-1252.
    static const std::map<int, const char*> names = {
        {437, "CP437"},          {850, "CP850"},          {852, "CP852"},
        {866, "CP866"},          {874, "CP874"},          {932, "CP932"},
        {936, "CP936"},          {949, "CP949"},          {950, "CP950"},
        {1200, "UTF-16LE"},      {1201, "UTF-16BE"},      {1204, "UTF-16BE"},
        {1250, "CP1250"},        {1251, "CP1251"},        {1253, "CP1253"},
        {1254, "CP1254"},        {1255, "CP1255"},        {1256, "CP1256"},
        {1257, "CP1257"},        {1258, "CP1258"},        {1361, "JOHAB"},
        {10000, "MACINTOSH"},    {10001, "SHIFT_JIS"},    {10002, "BIG5"},
        {10003, "EUC-KR"},       {10007, "MAC-CYRILLIC"}, {10008, "GB2312"},
        {10029, "MAC-CENTRALEUROPE"}, {10079, "MAC-IS"},  {20127, "ASCII"},
        {20866, "KOI8-R"},
        {21866, "KOI8-U"},       {28591, "ISO-8859-1"},   {28592, "ISO-8859-2"},
        {28595, "ISO-8859-5"},   {28597, "ISO-8859-7"},   {65001, "UTF-8"},
    };
    const auto it = names.find(codePage);
    return it == names.end() ? nullptr : it->second;
}

} // namespace

// Owns one iconv descriptor; iconv_t(-1) is what iconv_open returns on failure and must not be
// closed.
struct TCodePages::TConverter {
    iconv_t Cd = iconv_t(-1);
    ~TConverter() {
        if (Cd != iconv_t(-1)) iconv_close(Cd);
    }
};

// Defined here, where TConverter is complete, because the map's unique_ptr has to be able to
// delete it.
TCodePages::TCodePages() = default;
TCodePages::~TCodePages() = default;

// The map keeps ownership of the result. A failed open is stored as null too, so it is tried once
// per code page.
TCodePages::TConverter* TCodePages::Converter(int codePage) {
    auto it = FConverters.find(codePage);
    if (it == FConverters.end()) {
        std::unique_ptr<TConverter> converter;
        if (const char* name = IconvName(codePage)) {
            // iconv_open takes the target first. Naming the byte order keeps a byte-order mark out
            // of the output, and little-endian matches QChar in memory on such processors.
            const iconv_t cd = iconv_open("UTF-16LE", name);
            if (cd != iconv_t(-1)) {
                converter = std::make_unique<TConverter>();
                converter->Cd = cd;
            }
        }
        it = FConverters.emplace(codePage, std::move(converter)).first;
    }
    return it->second.get();
}

void TCodePages::Decode(int codePage, std::string_view bytes, QString& out) {
    if (codePage == SymbolCodePage) {
        for (char c : bytes) {
            const unsigned char b = static_cast<unsigned char>(c);
            // Bytes below 0x80 stay as they are, and 0xB7 becomes a real bullet; 0xA7 becomes
            // U+F0A7.
            out += b == 0xB7 ? QChar(0x2022) : b < 0x80 ? QChar(b) : QChar(0xF000 + b);
        }
        return;
    }
    if (codePage != 1252 && codePage != 0) {
        if (TConverter* converter = Converter(codePage)) {
            // Clears what an earlier call may have left, such as a shift state.
            iconv(converter->Cd, nullptr, nullptr, nullptr, nullptr);
            char* in = const_cast<char*>(bytes.data());
            size_t inLeft = bytes.size();
            char16_t buffer[512];
            while (inLeft > 0) {
                char* outPtr = reinterpret_cast<char*>(buffer);
                size_t outLeft = sizeof buffer;
                const size_t r = iconv(converter->Cd, &in, &inLeft, &outPtr, &outLeft);
                // errno is saved at once, before append can change it.
                const int error = r == size_t(-1) ? errno : 0;
                out.append(reinterpret_cast<const QChar*>(buffer),
                           qsizetype((sizeof buffer - outLeft) / sizeof(char16_t)));
                // The buffer was full; iconv has moved in and inLeft on, so the next pass
                // continues from there.
                if (error == E2BIG) continue;
                if (error == EILSEQ || error == EINVAL) {
                    // A byte the code page does not define, or a lead byte at the end.
                    out += QChar(QChar::ReplacementCharacter);
                    // Skips one byte, so the byte after a bad lead byte is still decoded by
                    // itself.
                    ++in;
                    --inLeft;
                    iconv(converter->Cd, nullptr, nullptr, nullptr, nullptr);
                    continue;
                }
                // Without this, an error that consumes nothing would repeat forever.
                if (error != 0) break;
            }
            return;
        }
    }
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        // A byte the code page leaves undefined is no character of the document.
        out += Cp1252IsDefined(b) ? QChar(Cp1252ToUnicode(b)) : QChar(QChar::ReplacementCharacter);
    }
}
