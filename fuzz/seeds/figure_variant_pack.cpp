// Figure colour-variant packs: the demo's horse variants and one soldier model's, and the first
// cut inside its last item.
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/figure_set.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string horses = zorel::fuzz::DemoArchiveEntry(databuild::kFigureSetHorseVariantEntry);
    const std::string soldiers = zorel::fuzz::DemoArchiveEntry(databuild::kFigureSetVariantEntry + 18);
    if (horses.empty() || soldiers.empty()) return false;
    sink.Add("variants-horse", horses.data(), horses.size());
    sink.Add("variants-soldier", soldiers.data(), soldiers.size());
    sink.Add("variants-cut", horses.data(), horses.size() - 7);
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(figure_variant_pack, Write)
