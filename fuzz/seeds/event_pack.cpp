// Event-script packs: the demo's packs as the game loads them, and packs made by the writer
// (groups nested and negated, subject lists sorted and picked, entry actions of several families,
// and a set whose entry offset leaves it).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/command_pack_writer.h"
#include "tools/databuild/event_pack_writer.h"

namespace {

void Add(zorel::fuzz::SeedSink& sink, const std::string& label, const std::vector<std::uint8_t>& bytes) {
    sink.Add(label, bytes.data(), bytes.size());
}

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();
    for (const int entry : {887, 896, 897, 916}) {
        const std::string bytes = zorel::fuzz::DemoArchiveEntry(entry);
        if (!bytes.empty()) sink.Add("demo-" + std::to_string(entry), bytes.data(), bytes.size());
    }
    const char* const kSource = R"(set 1
entry a priority 5
if 1 99997 0 {
  1580 1 60
  99998 1 {
    1510 0 0 3 10
  }
  1690 0 2 1
  1693 0
}
if 2 99999 0 {
  1457 0 0
  1457 0 19
}
do 0 3 2 40
do 10 4 9 1
do 30 @a
do 1710 110
do 1720 114
do 1295 0 1 -20
instead 1610 1003 0
entry b priority 5
if 1 40 0 @a 1
if 2 1692 0 1 2 3 4
)";
    std::vector<databuild::EventSetSource> sets;
    std::string error;
    if (databuild::CompileEventPackSource(kSource, &sets, &error)) {
        Add(sink, "groups", databuild::WriteEventScriptPack(sets));
        std::vector<std::uint8_t> broken = databuild::WriteEventScriptSet(sets.front());
        broken[20] = 0xF0;  // the first entry's offset
        Add(sink, "entry-outside", databuild::WriteCommandPackItems({broken}));
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(event_pack, Write)
