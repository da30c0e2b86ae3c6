#include "tools/wrenspell/textfile.h"

#include "platform/codepage1252.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kNonWordByte = 0x7F;

char ToAnsi(char32_t cp) {
    unsigned char byte;
    return UnicodeToCp1252(cp, byte) ? static_cast<char>(byte) : kNonWordByte;
}

// Decodes one UTF-8 sequence at i; false when the bytes are not valid UTF-8.
bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& cp) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra;
    if (b < 0x80) {
        cp = b;
        ++i;
        return true;
    } else if (b >= 0xC2 && b < 0xE0) {
        cp = b & 0x1F;
        extra = 1;
    } else if (b >= 0xE0 && b < 0xF0) {
        cp = b & 0x0F;
        extra = 2;
    } else if (b >= 0xF0 && b < 0xF5) {
        cp = b & 0x07;
        extra = 3;
    } else {
        return false;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    i += static_cast<std::size_t>(extra) + 1;
    return true;
}

} // namespace

void DecodeTextFileInPlace(std::string& bytes) {
    std::size_t from = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // Plain ASCII, by far the most common text, stays as it is: find the first byte above 127
    // a block at a time.
    {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        std::size_t i = from;
        constexpr std::size_t block = 64;
        for (; i + block <= bytes.size(); i += block) {
            unsigned char any = 0;
            for (std::size_t k = 0; k < block; ++k)
                any |= p[i + k];
            if (any & 0x80) break;
        }
        while (i < bytes.size() && p[i] < 0x80)
            ++i;
        if (i == bytes.size()) {
            if (from) bytes.erase(0, from);
            return;
        }
    }
    // Validate first: text that is not UTF-8 stays as it is.
    std::string_view view(bytes);
    for (std::size_t i = from; i < view.size();) {
        if (static_cast<unsigned char>(view[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        if (!NextCodePoint(view, i, cp)) return;
    }
    // Every character takes at most as many bytes as it had: write behind the reading point.
    std::size_t to = 0;
    for (std::size_t i = from; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            bytes[to++] = bytes[i++];
            continue;
        }
        char32_t cp;
        NextCodePoint(std::string_view(bytes), i, cp);
        bytes[to++] = ToAnsi(cp);
    }
    bytes.resize(to);
}

std::string DecodeTextFile(std::string_view bytes) {
    std::string text(bytes);
    DecodeTextFileInPlace(text);
    return text;
}

std::string AnsiToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendAnsiAsUtf8(out, text);
    return out;
}

void AppendAnsiAsUtf8(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A run of ASCII goes over as it is.
        const std::size_t from = i;
        while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
            ++i;
        out.append(text.data() + from, i - from);
        if (i == text.size()) break;
        const auto b = static_cast<unsigned char>(text[i]);
        const char32_t cp = Cp1252ToUnicode(b);
        if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

TLineIndex::TLineIndex(std::string_view text) {
    if (text.size() > UINT32_MAX) throw std::length_error("text too long to index its lines");
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // Calls each line's start after the first with its offset.
    auto forEachLineStart = [&](auto&& add) {
        if (text.empty()) return;
        if (!std::memchr(begin, '\r', text.size())) {
            // Only LF ends lines: jump from one to the next.
            for (const char* p = begin;
                 (p = static_cast<const char*>(std::memchr(p, '\n', end - p)));)
                add(++p - begin);
            return;
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                add(i + 1);
            } else if (text[i] == '\r') {
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                add(i + 1);
            }
        }
    };
    std::size_t lines = 1;
    forEachLineStart([&lines](std::size_t) { ++lines; });
    FStarts.reserve(lines);
    FStarts.push_back(0);
    forEachLineStart([this](std::size_t at) { FStarts.push_back(static_cast<std::uint32_t>(at)); });
}

void TLineIndex::Locate(std::size_t offset, int& line, int& column) const {
    std::size_t index = FLast;
    if (offset >= FStarts[index]) {
        // Words are found in the order of the text: step on from the line of the last one.
        while (index + 1 < FStarts.size() && FStarts[index + 1] <= offset)
            ++index;
    } else {
        auto it = std::upper_bound(FStarts.begin(), FStarts.end(), offset);
        index = static_cast<std::size_t>(it - FStarts.begin()) - 1;
    }
    FLast = index;
    line = static_cast<int>(index) + 1;
    column = static_cast<int>(offset - FStarts[index]) + 1;
}

namespace {

// Reads the whole file into bytes; the errno of the failure, or 0. Room is reserved once from
// the file's length, and the chunks are read through a small buffer that stays in the cache:
// measured, that is faster than reading straight into a string sized first, whose pages the
// sizing touches once and the read again.
int ReadWholeFile(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    bytes.clear();
    int error = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        if (static_cast<std::uintmax_t>(st.st_size) > MaxTextFileSize) {
            ::close(fd);
            return EFBIG;
        }
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) error = errno;
            break;
        }
        // A file that grows while it is read, or a device that never ends, stops here.
        if (bytes.size() + static_cast<std::size_t>(n) > MaxTextFileSize) {
            error = EFBIG;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (error) bytes.clear();
    return error;
}

} // namespace

TTextFile LoadTextFile(const std::string& path, bool indexLines) {
    TTextFile file;
    file.Error = ReadWholeFile(path, file.Text);
    if (file.Error) return file;
    DecodeTextFileInPlace(file.Text);
    if (indexLines) file.Lines = TLineIndex(file.Text);
    return file;
}
