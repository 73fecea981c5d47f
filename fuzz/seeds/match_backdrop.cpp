// Backdrop packs: the demo's arena and its textures as the duel reads them, and a pack of one
// small item.
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/figure_set.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    for (const int entry : {866, 867}) {
        const std::string demo = zorel::fuzz::DemoArchiveEntry(entry);
        if (!demo.empty()) sink.Add("demo-" + std::to_string(entry), demo.data(), demo.size());
    }
    const std::string one = databuild::MatchBackdropPack({std::string(24, 'x')});
    sink.Add("one-item", one.data(), one.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(match_backdrop, Write)
