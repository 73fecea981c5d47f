// The editor's random-name table (archive entry 1065) as the random officer reads it. The input
// is the table's image. A refused image leaves no names to draw; an attached one gives, for either
// sex and kind, a name and a second text that end inside their buffers, and a fill of the same
// image again draws the same names.
#include <cstdint>
#include <cstring>
#include <string>

#include "editor/editor_random.h"
#include "editor/entry_random.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess({0, 0, false}); }

constexpr std::size_t kRandomNameFuzzDraws = 8;

// The names drawn for each sex and kind from one seed, one after another.
std::string DrawRandomNames() {
    std::string drawn;
    CEditorRandom random;
    random.Seed(7);
    for (int sex = 0; sex < 2; ++sex) {
        for (const bool family : {true, false}) {
            for (std::size_t n = 0; n < kRandomNameFuzzDraws; ++n) {
                char name[5];
                char second[5];
                std::memset(name, 'x', sizeof name);
                std::memset(second, 'x', sizeof second);
                if (!PickRandomName(sex, family, name, sizeof name, second, sizeof second, random)) {
                    ZOREL_FUZZ_CHECK(name[0] == 'x' && second[0] == 'x');
                    break;
                }
                ZOREL_FUZZ_CHECK(std::memchr(name, '\0', sizeof name) != nullptr);
                ZOREL_FUZZ_CHECK(std::memchr(second, '\0', sizeof second) != nullptr);
                drawn += name;
                drawn += '|';
                drawn += second;
                drawn += ';';
            }
        }
    }
    return drawn;
}

int Run(const std::uint8_t* data, std::size_t size) {
    const bool filled = FillRandomNameTable(data, size);
    ZOREL_FUZZ_CHECK(IsRandomNameTableReady() == filled);
    const std::string first = DrawRandomNames();
    if (!filled) ZOREL_FUZZ_CHECK(first.empty());
    ZOREL_FUZZ_CHECK(FillRandomNameTable(data, size) == filled);
    ZOREL_FUZZ_CHECK(DrawRandomNames() == first);
    ClearRandomNameTable();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(random_names, SetUp, Run)
