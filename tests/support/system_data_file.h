// The system data file of the test's user folders: taken away, and looked for after a save.
#pragma once

#include <filesystem>
#include <string>

#include "data/system_data.h"

namespace zorel::test {

inline void RemoveSystemDataFile() {
    std::string path;
    if (SystemDataPath(path)) std::filesystem::remove(path);
}

[[nodiscard]] inline bool SystemDataFileWritten() {
    std::string path;
    return SystemDataPath(path) && std::filesystem::exists(path);
}

}  // namespace zorel::test
