// Battle field maps: the demo's three as the game loads them, one made by the writer without
// lead bytes, one cut inside its second item and one whose second item claims more than there is.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/war_map_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();
    for (const int entry : {296, 298, 299}) {
        const std::string bytes = zorel::fuzz::DemoArchiveEntry(entry);
        if (!bytes.empty()) sink.Add("demo-" + std::to_string(entry), bytes.data(), bytes.size());
    }
    std::vector<std::uint16_t> words(256 * 256);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint16_t>(i * 7);
    const std::vector<std::uint8_t> bare = databuild::WriteWarMap(words, {1, 2, 3}, 0);
    sink.Add("no-lead", bare.data(), bare.size());
    sink.Add("cut", bare.data(), bare.size() - 100);
    std::vector<std::uint8_t> claims = bare;
    claims[16] = 0xFF;
    claims[17] = 0xFF;
    claims[18] = 0x02;
    sink.Add("oversized", claims.data(), claims.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(war_map, Write)
