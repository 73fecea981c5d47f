// Battle area data: the demo's entry as the game loads it, one made by the writer without lead
// bytes, one cut inside its last item and one whose cells item claims more than there is.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/war_area_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();
    const std::string demo = zorel::fuzz::DemoArchiveEntry(269);
    if (!demo.empty()) sink.Add("demo-269", demo.data(), demo.size());
    const std::vector<std::uint8_t> bare = databuild::WriteWarAreas(databuild::MakeDemoWarAreas(), 0);
    sink.Add("no-lead", bare.data(), bare.size());
    sink.Add("cut", bare.data(), bare.size() - 10);
    std::vector<std::uint8_t> claims = bare;
    claims[16] = 0xFF;
    claims[17] = 0xFF;
    sink.Add("oversized", claims.data(), claims.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(war_areas, Write)
