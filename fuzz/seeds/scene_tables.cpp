// Two-dimensional scene packs: the demo's common scenes as the game loads them, one scene of a
// single page made by the writer, a scene of 257 pages (left unloaded) and a pack cut inside its
// table.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/scene_table_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();
    const std::string demo = zorel::fuzz::DemoArchiveEntry(888);
    if (!demo.empty()) sink.Add("demo-888", demo.data(), demo.size());
    databuild::ScenePageSource page;
    page.cols[8] = 0;
    page.cols[9] = 19;
    page.cols[14] = 0;
    std::vector<std::uint8_t> one;
    std::vector<std::uint8_t> long_scene;
    if (!databuild::WriteSceneTable({page}, &one) ||
        !databuild::WriteSceneTable(std::vector<databuild::ScenePageSource>(257, page), &long_scene)) {
        return false;
    }
    const std::vector<std::uint8_t> pack = databuild::WriteScenePack({one, long_scene});
    sink.Add("one-and-too-long", pack.data(), pack.size());
    sink.Add("cut", pack.data(), pack.size() - 40);
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(scene_tables, Write)
