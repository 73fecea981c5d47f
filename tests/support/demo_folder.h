// Where the checkout's demo data set lives, for the tests and benchmarks that build their data
// archive from it.
#pragma once

#include <string>

namespace zorel::test {

// The checkout's demo/ folder, as an absolute path.
[[nodiscard]] const std::string& DemoFolder();

}  // namespace zorel::test
