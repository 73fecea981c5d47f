// What the save benches compare a save or a load against: a plain read of the slot's bytes (from
// the page cache once the file was read), and the median of their repetitions' ratios.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"

namespace bench {

// Reads exactly bytes.size() bytes of the file into bytes.
inline bool PlainRead(const std::string& path, std::vector<char>& bytes) {
    platform::File file;
    if (!file.Open(path, platform::OpenMode::Read)) return false;
    const bool ok = file.Read(bytes.data(), static_cast<std::int64_t>(bytes.size())) ==
                    static_cast<std::int64_t>(bytes.size());
    file.Close();
    return ok;
}

// 0 for no values.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace bench
