// dctbuild: compiles a word list (one word a line, UTF-8 or Windows-1252) into a .dct main
// dictionary.
//
//   dctbuild [--title TITLE] WORDLIST OUTPUT.dct
//
// Words that a dictionary file cannot hold are skipped and counted on stderr. The output is
// written to a temporary file beside OUTPUT and renamed over it, so a failed run leaves an
// older dictionary whole.

#include "platform/errors.h"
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
    std::cerr << "usage: dctbuild [--title TITLE] WORDLIST OUTPUT.dct\n";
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

} // namespace

int main(int argc, char** argv) {
    std::string title, input, output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--title" || arg == "-t") && i + 1 < argc)
            title = argv[++i];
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
        const std::size_t skipped = list.Skipped;
        std::string titleBytes;
        if (!Utf8ToWindows1252(title, titleBytes)) titleBytes = title;
        TDctBuildInfo info;
        // The words are handed over, not copied: the largest lists hold a million of them.
        const std::string bytes = BuildDctFile(std::move(list.Words), titleBytes, &info);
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
