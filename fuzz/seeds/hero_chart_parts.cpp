// The hero-story chart's parts: the demo data's entry 1063 and the writer's pack cut short.
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/hero_chart_entries.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(1063);
    if (!demo.empty()) sink.Add("demo-1063", demo.data(), demo.size());
    const std::string parts = databuild::HeroChartPartsImage();
    sink.Add("cut", parts.data(), parts.size() / 3);
    return !demo.empty();
}

}  // namespace

ZOREL_FUZZ_SEEDS(hero_chart_parts, Write)
