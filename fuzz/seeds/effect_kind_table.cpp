// Kind tables: the demo's own, the same cut inside its last record, one of more records than
// there are kinds, and an empty one.
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "tools/databuild/effect_kind_table.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    std::vector<databuild::EffectKindRecord> records;
    std::string error;
    if (!databuild::ParseEffectKinds("1 2 3\n5 9 0\n16 16 0\n232 2 -1 none\n", &records, &error)) return false;
    const std::string table = databuild::WriteEffectKindTable(records);
    sink.Add("kinds-demo", table.data(), table.size());
    sink.Add("kinds-cut", table.data(), table.size() - 3);
    std::vector<databuild::EffectKindRecord> many(430);
    const std::string big = databuild::WriteEffectKindTable(many);
    sink.Add("kinds-430", big.data(), big.size());
    const std::string empty = databuild::WriteEffectKindTable({});
    sink.Add("kinds-empty", empty.data(), empty.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(effect_kind_table, Write)
