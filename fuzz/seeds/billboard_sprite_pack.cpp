// Far figures' sprite packs: the demo's spearmen waiting and riders falling, and the first cut
// inside its last item.
#include <string>

#include "fuzz/seed_writer.h"
#include "tools/databuild/billboard_sprite_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string wait = databuild::WriteBillboardSpritePack(0);
    const std::string fall = databuild::WriteBillboardSpritePack(9);
    if (wait.empty() || fall.empty()) return false;
    sink.Add("sprites-wait", wait.data(), wait.size());
    sink.Add("sprites-fall", fall.data(), fall.size());
    sink.Add("sprites-cut", wait.data(), wait.size() - 9);
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(billboard_sprite_pack, Write)
