// Every test runs in a folder of its own: a fresh HOME and XDG folders, removed after the test,
// but for the cache folder (XDG_CACHE_HOME), which is the build's.
#pragma once

#include <string>

namespace zorel::test {

// The current test's own temporary folder (holds home/, config/, runtime/ and data/).
[[nodiscard]] const std::string& TestRoot();
// A path below the current test's folder.
[[nodiscard]] std::string TestPath(const std::string& relative);

// Writes bytes to a file below the test folder, creating its parents; returns the full path.
std::string WriteTestFile(const std::string& relative, const std::string& bytes);

}  // namespace zorel::test
