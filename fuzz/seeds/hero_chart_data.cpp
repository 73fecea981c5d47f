// The hero-story chart's layout: the demo data's entry 847, a chart the writer makes of a card in
// every cell, and the demo chart with its second item's offset moved past the end.
#include <cstring>
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/hero_chart_entries.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(847);
    if (!demo.empty()) sink.Add("demo-847", demo.data(), demo.size());
    std::vector<databuild::HeroChartCard> full;
    for (int c = 0; c < 34; ++c)
        for (int r = 0; r < 3 && full.size() < 127; ++r) full.push_back({r, c, 50 + (c * 3 + r) % 46, 51, 99});
    std::string image;
    if (databuild::HeroChartImage(full, &image, nullptr)) sink.Add("full", image.data(), image.size());
    if (demo.size() >= 20) {
        std::string past = demo;
        const auto beyond = static_cast<std::uint32_t>(past.size());
        std::memcpy(past.data() + 12, &beyond, 4);
        sink.Add("offset-past-end", past.data(), past.size());
    }
    return !demo.empty();
}

}  // namespace

ZOREL_FUZZ_SEEDS(hero_chart_data, Write)
