// Command packs: the demo's four packs as the game loads them, and packs made by the writer
// (jumps forward, back and to their own block, every test of a block, a value that is no
// command, an end of block, an empty script, and a block table that leaves the script).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/command_pack_writer.h"

namespace {

void Add(zorel::fuzz::SeedSink& sink, const std::string& label, const std::vector<std::uint8_t>& bytes) {
    sink.Add(label, bytes.data(), bytes.size());
}

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();
    for (const int entry : {884, 886, 889, 890}) {
        const std::string bytes = zorel::fuzz::DemoArchiveEntry(entry);
        if (!bytes.empty()) sink.Add("demo-" + std::to_string(entry), bytes.data(), bytes.size());
    }
    using databuild::CommandScriptSource;
    CommandScriptSource jumps;
    jumps.blocks = {{{2290, 0, 2, 1}}, {{2270, 0, 1}, {10, 0}}, {{2260, 1, 5, 1}, {10, 7}}};
    CommandScriptSource tests;
    tests.blocks = {{{20, 3, 1, 1}, {30, 0, 2, 0, 1, 1}, {890, 0, 1, 1, 1}, {910, 3, 200, 5, 0, 1, 1},
                     {2280, 0, 3, 1, 1, 1}, {2300, 0, 1, 1, 1, 1}, {99999}, {0}},
                    {{40, 0, 5, 1}, {50, 1, 10, 1, 2, 3, 4, 5}, {60, 40, 1}, {2250, 2, 9}, {2310, 2, 0}, {0}}};
    CommandScriptSource unknown;
    unknown.blocks = {{{2270, 1, 1}, {1370}, {2270, 2, 1}}, {{2270, 3, 1}}};
    Add(sink, "jumps", databuild::WriteCommandPack({jumps}));
    Add(sink, "tests", databuild::WriteCommandPack({tests, CommandScriptSource{}}));
    Add(sink, "no-command", databuild::WriteCommandPack({unknown}));
    std::vector<std::uint8_t> broken = databuild::WriteCommandScript(jumps);
    broken[16] = 0xF0;  // the first block's offset
    Add(sink, "block-outside", databuild::WriteCommandPackItems({broken, databuild::WriteCommandScript(tests)}));
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(command_pack, Write)
