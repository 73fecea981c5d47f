// Figure motion packs: the demo's own, the same cut inside its last item, and a pack of one
// motion.
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/figure_set.h"
#include "tools/databuild/stage_models.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(databuild::kFigureSetMotionPackEntry);
    if (demo.empty()) return false;
    sink.Add("motions-demo", demo.data(), demo.size());
    sink.Add("motions-cut", demo.data(), demo.size() - 5);
    std::string one;
    if (!databuild::ZpItemPack({std::string(16, '\0')}, &one)) return false;
    sink.Add("motions-one-bad-item", one.data(), one.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(figure_motion_pack, Write)
