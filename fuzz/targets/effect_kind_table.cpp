// The render manager's effect-kind table read from memory: a table is taken only when its count's
// records fit, then every kind it reached holds its record and every other kind its defaults; a
// refused table changes no kind.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "render/effect_kind_table.h"

namespace {

void SetUp() {
    zorel::fuzz::FuzzProcessOptions options;
    options.dataArchiveFolder = false;
    zorel::fuzz::InitFuzzProcess(options);
}

int Run(const std::uint8_t* data, std::size_t size) {
    EffectKindTable kinds;
    ResetEffectKinds(kinds);
    const EffectKindTable before = kinds;
    const bool read = ReadEffectKindTable(data, size, kinds);
    if (!read) {
        ZOREL_FUZZ_CHECK(std::memcmp(&before, &kinds, sizeof kinds) == 0);
        return 0;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(data[0] | (data[1] << 8));
    ZOREL_FUZZ_CHECK(std::size_t{count} * 8 + 4 <= size);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kEffectKindCount); ++i) {
        const SEffectKind& k = kinds[i];
        if (i < count) {
            const std::uint8_t* r = data + 4 + std::size_t{i} * 8;
            ZOREL_FUZZ_CHECK(k.flags == r[0] && k.priority == static_cast<std::int8_t>(r[2]));
            ZOREL_FUZZ_CHECK(k.fileIndex == static_cast<std::uint16_t>(r[6] | (r[7] << 8)));
        } else {
            ZOREL_FUZZ_CHECK(std::memcmp(&k, &before[i], sizeof k) == 0);
        }
    }
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(effect_kind_table, SetUp, Run)
