// The shader pack: the demo archive's entry 1, the builder's pack, and packs cut short or with a
// program offset past their end.
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/shader_pack_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(1);
    if (!demo.empty()) sink.Add("demo-entry-1", demo.data(), demo.size());
    std::string pack;
    if (!databuild::WriteShaderPack(databuild::DemoShaderPrograms(), &pack)) return false;
    sink.Add("built", pack.data(), pack.size());
    sink.Add("table-only", pack.data(), 88);
    sink.Add("cut-short", pack.data(), pack.size() / 2);
    std::string past = pack;
    past[8 * 3 + 4] = '\xFF';
    past[8 * 3 + 5] = '\xFF';
    sink.Add("offset-past-the-end", past.data(), past.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(shader_pack, Write)
