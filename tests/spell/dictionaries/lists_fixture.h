/*
 * Gives each test its own folder, whose path SetUp stores in Folder, and deletes the whole tree in
 * TearDown. The helpers take bare names and resolve them against Folder. Contents pass in binary
 * mode both ways, so tests can compare exact line endings.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards, with helpers to write and read files.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wren-lists-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
    std::string PathOf(const std::string& name) const { return (Folder / name).string(); }
    void WriteFile(const std::string& name, const std::string& contents) const {
        std::ofstream out(PathOf(name), std::ios::binary);
        out << contents;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Folder / name); }

    std::filesystem::path Folder;
};
