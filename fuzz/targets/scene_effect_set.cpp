// A scene's effect set read from memory: a set is taken only when every listed kind is a kind, is
// listed once and has a file inside the bytes; a refused set gives no effect.
#include <array>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "render/effect_kind_table.h"
#include "render/scene_effect_set.h"

namespace {

void SetUp() {
    zorel::fuzz::FuzzProcessOptions options;
    options.dataArchiveFolder = false;
    zorel::fuzz::InitFuzzProcess(options);
}

int Run(const std::uint8_t* data, std::size_t size) {
    std::vector<SSceneEffect> effects{SSceneEffect{}};
    if (!ReadSceneEffectSet(data, size, &effects)) {
        ZOREL_FUZZ_CHECK(effects.empty());
        return 0;
    }
    std::array<bool, kEffectKindCount> seen{};
    for (const SSceneEffect& e : effects) {
        ZOREL_FUZZ_CHECK(e.kind >= 0 && e.kind < kEffectKindCount);
        ZOREL_FUZZ_CHECK(!seen[static_cast<std::size_t>(e.kind)]);
        seen[static_cast<std::size_t>(e.kind)] = true;
        ZOREL_FUZZ_CHECK(e.size > 0 && e.file >= data && e.file + e.size <= data + size);
    }
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(scene_effect_set, SetUp, Run)
