// dctbuild: compiles a word list (one word a line, UTF-8 or Windows-1252) into a .dct main
// dictionary.
//
//   dctbuild [--title TITLE] [--skip CHARS] [--case-pairs] WORDLIST OUTPUT.dct
//
// --skip leaves out the words that hold any of CHARS (a list's abbreviations, say: a period in
// the letter set would make it part of every word it ends). --case-pairs puts the other case of
// every letter into the letter set, so that a capital starting a sentence is a word character
// even when no word of the list starts with it; the near-word search tries those letters last.
//
// Words that a dictionary file cannot hold are skipped and counted on stderr. The output is
// written to a temporary file beside OUTPUT and renamed over it, so a failed run leaves an
// older dictionary whole.

#include "platform/ansitext.h"
#include "platform/errors.h"
#include "spell/dictionaries/dctformat.h"
#include "spell/dictionaries/dctwriter.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>

namespace {

int Usage() {
    std::cerr << "usage: dctbuild [--title TITLE] [--skip CHARS] [--case-pairs] WORDLIST "
                 "OUTPUT.dct\n";
    return 2;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EReadError("Cannot open file " + path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EReadError("Cannot read file " + path);
    return text;
}

void WriteAtomically(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw ECreateError(temp);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            throw EWriteError(temp);
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw EWriteError(path);
    }
}

// Appends to the file's letter set the other case of each of its letters. Node entries hold
// their letters as bytes, not as places in the set, so the rest of the file stays as it is.
void AddCasePairs(std::string& bytes) {
    const std::size_t count = static_cast<unsigned char>(bytes[dct::HeaderOffset + 1]);
    const std::size_t at = dct::HeaderOffset + 2;
    std::string letters = bytes.substr(at, count), added;
    for (const char ch : letters) {
        const auto c = static_cast<unsigned char>(ch);
        const unsigned char other = AnsiIsUpper(c) ? AnsiLowerChar(c) : AnsiUpperChar(c);
        if (other != c && letters.find(static_cast<char>(other)) == std::string::npos &&
            added.find(static_cast<char>(other)) == std::string::npos)
            added += static_cast<char>(other);
    }
    if (count + added.size() > 255) return;
    bytes.insert(at + count, added);
    bytes[dct::HeaderOffset + 1] = static_cast<char>(count + added.size());
}

} // namespace

int main(int argc, char** argv) {
    std::string title, input, output, skip;
    bool casePairs = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--title" || arg == "-t") && i + 1 < argc)
            title = argv[++i];
        else if (arg == "--skip" && i + 1 < argc)
            skip = argv[++i];
        else if (arg == "--case-pairs")
            casePairs = true;
        else if (!arg.empty() && arg[0] == '-' && arg != "-")
            return Usage();
        else if (input.empty())
            input = arg;
        else if (output.empty())
            output = arg;
        else
            return Usage();
    }
    if (input.empty() || output.empty()) return Usage();
    try {
        TDctWordList list = ReadDctWordList(ReadAll(input));
        std::size_t skipped = list.Skipped;
        if (!skip.empty()) {
            const std::size_t before = list.Words.size();
            std::erase_if(list.Words, [&](const std::string& w) {
                return w.find_first_of(skip) != std::string::npos;
            });
            skipped += before - list.Words.size();
        }
        std::string titleBytes;
        if (!Utf8ToWindows1252(title, titleBytes)) titleBytes = title;
        TDctBuildInfo info;
        // The words are handed over, not copied: the largest lists hold a million of them.
        std::string bytes = BuildDctFile(std::move(list.Words), titleBytes, &info);
        if (casePairs) AddCasePairs(bytes);
        WriteAtomically(output, bytes);
        std::cerr << "dctbuild: " << output << ": " << info.Words << " words, "
                  << info.SubDictionaries << " sub-dictionaries, " << info.Nodes << " nodes, "
                  << info.ChildListBytes << " child-list bytes, " << bytes.size() << " bytes";
        if (skipped) std::cerr << "; skipped " << skipped << " words";
        std::cerr << "\n";
    } catch (const std::exception& e) {
        std::cerr << "dctbuild: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
