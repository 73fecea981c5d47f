// Two-dimensional scene packs, as the event manager holds them: the pack adopted as the common
// scene pack, then every scene's page table read as a scene's run reads it.
//
// Checks, beyond the sanitizers: a scene gives at most 256 pages; a pack the manager refuses
// gives no scene; the game heap ends as it began.
#include <cstdint>
#include <span>
#include <vector>

#include "events/story/event_manager.h"
#include "events/story/two_d_scene.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

constexpr int kSceneTablesRead = 64;

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark heap;
    ResetEventManager();
    const bool adopted = AdoptCommandPack(EventManager::kCommonScenes, std::vector<std::uint8_t>(data, data + size));
    const int scenes = CountCommonScenes();
    if (!adopted) ZOREL_FUZZ_CHECK(scenes == 0);
    for (int n = 0; n < scenes && n < kSceneTablesRead; ++n) {
        const std::span<const std::uint8_t> table = GetSceneTableItem(n);
        const std::vector<S2DScenePage> pages = Load2DScenePages(table);
        ZOREL_FUZZ_CHECK(pages.size() <= static_cast<std::size_t>(k2DScenePages));
    }
    ResetEventManager();
    heap.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(scene_tables, SetUp, Run)
