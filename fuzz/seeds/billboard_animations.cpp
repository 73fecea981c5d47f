// Billboard animation packs: the demo's pack as the game loads it, a pack of one-frame cells made
// by the writer, and that pack cut inside its last record.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/billboard_animation_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();
    const std::string demo = zorel::fuzz::DemoArchiveEntry(234);
    if (!demo.empty()) sink.Add("demo-234", demo.data(), demo.size());
    databuild::BillboardAnimationSource source;
    source.actions = {{1, 5}};
    const std::vector<std::uint8_t> pack = databuild::WriteBillboardAnimationPack(source);
    sink.Add("one-frame-cells", pack.data(), pack.size());
    sink.Add("cut", pack.data(), pack.size() - 30);
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(billboard_animations, Write)
