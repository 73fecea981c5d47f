// One table-driven test over the save bodies of the record kinds. Each file of record tests
// gives its rows with
//   INSTANTIATE_TEST_SUITE_P(<prefix unique to the file>, RecordBodyTest, ::testing::ValuesIn(rows),
//                            RecordBodyCaseName);
// inside namespace zorel::test; the test writes a filled record, reads the bytes
// into a fresh one and writes that again, and compares sizes and bytes, for the current stream
// version and for every older version the record's layout names.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/data_object.h"

namespace zorel::test {

struct RecordBodyCase {
    const char* name;
    // A record with its id, filled with values that show the fields (not all defaults).
    std::function<std::unique_ptr<CDataObject>()> makeFilled;
    // A cleared record of the same kind with the same id, to read into.
    std::function<std::unique_ptr<CDataObject>()> makeEmpty;
    // Stream version and the body size at that version; the first entry is version 14.
    std::vector<std::pair<std::int32_t, std::uint32_t>> sizes;
};

inline std::ostream& operator<<(std::ostream& out, const RecordBodyCase& c) { return out << c.name; }

// The printable name of a row, for the test's name.
inline std::string RecordBodyCaseName(const ::testing::TestParamInfo<RecordBodyCase>& info) {
    return info.param.name;
}

class RecordBodyTest : public ::testing::TestWithParam<RecordBodyCase> {};

}  // namespace zorel::test
