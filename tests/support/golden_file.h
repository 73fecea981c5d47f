// A text held against a golden file of the checkout (a path from the checkout's root); with
// ZOREL_WRITE_GOLDEN=1 in the environment the file is written anew from the text first. On a
// mismatch the text is written next to the test's output (the folder it runs in) and named.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/demo_folder.h"

namespace zorel::test {

inline void ExpectMatchesGolden(const std::string& text, const std::string& relativePath) {
    const std::string path = DemoFolder() + "/../" + relativePath;
    if (const char* write = std::getenv("ZOREL_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1")
        std::ofstream(path) << text;
    std::ifstream file(path);
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ(text, golden.str()) << relativePath;
    if (text != golden.str()) {
        const std::string actual =
            std::filesystem::absolute(std::filesystem::path(relativePath).stem().string() + ".actual.txt").string();
        std::ofstream(actual) << text;
        ADD_FAILURE() << "the text the test made: " << actual;
    }
}

}  // namespace zorel::test
