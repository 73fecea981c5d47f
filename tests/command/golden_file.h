// The golden files of the scripted runs: a run's text is held against a file of the checkout
// (a path below it), and ZOREL_WRITE_GOLDEN=1 writes the file anew first.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/demo_folder.h"

namespace zorel::test {

inline void ExpectMatchesGolden(const std::string& text, const std::string& checkoutPath) {
    const std::string path = DemoFolder() + "/../" + checkoutPath;
    if (const char* write = std::getenv("ZOREL_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1") {
        std::ofstream(path) << text;
    }
    std::ifstream file(path);
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ(text, golden.str()) << checkoutPath;
}

}  // namespace zorel::test
