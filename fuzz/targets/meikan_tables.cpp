// The officer encyclopaedia's gallery tables (entries 985, 1042 and 1044) as its pages read them:
// every row of every officer and portrait, and the values past a short table's end read as none.
#include <cstdint>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "library/officer_meikan.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess({.dataArchiveFolder = false}); }

int Run(const std::uint8_t* data, std::size_t size) {
    const auto bytes = static_cast<std::uint32_t>(size > 0xFFFFFFu ? 0xFFFFFFu : size);
    for (long index = 0; index < 1300L * 13; ++index) {
        const int value = ReadMeikanTableValue(data, bytes, index);
        ZOREL_FUZZ_CHECK(value >= -32768 && value <= 32767);
        if (static_cast<unsigned long>(index) * 2 + 2 > bytes) ZOREL_FUZZ_CHECK(value == -1);
    }
    ZOREL_FUZZ_CHECK(ReadMeikanTableValue(data, bytes, -1) == -1);
    ZOREL_FUZZ_CHECK(ReadMeikanTableValue(nullptr, bytes, 0) == -1);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(meikan_tables, SetUp, Run)
