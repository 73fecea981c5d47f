// A text held against a golden file of the checkout (a path from the checkout's root); with
// ZOREL_WRITE_GOLDEN=1 in the environment the file is written anew from the text first.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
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
}

}  // namespace zorel::test
