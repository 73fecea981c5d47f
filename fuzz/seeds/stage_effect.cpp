// Effect files: the demo data's (archive entry 348) and, from the writer, no placement, the five
// kinds with two that start nothing, a count past its records and a record cut short.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/stage_files_writer.h"

namespace {

std::string Effects(std::initializer_list<std::int32_t> kinds) {
    databuild::EffectFile file;
    float at = 0.0f;
    for (std::int32_t kind : kinds) {
        at += 1000.0f;
        databuild::EffectPlacement placement;
        placement.kind = kind;
        placement.position = {at, 50.0f, at};
        file.placements.push_back(placement);
    }
    return databuild::EffectFileImage(file);
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(348);
    if (demo.empty()) return false;
    sink.Add("demo", demo.data(), demo.size());
    const std::string none = Effects({});
    const std::string seven = Effects({0, 1, 2, 3, 4, 5, -1});
    // The count of three over two records.
    std::string past = Effects({0, 1});
    past[8] = 3;
    const std::string cut = seven.substr(0, seven.size() - 5);
    sink.Add("none", none.data(), none.size());
    sink.Add("five-kinds-and-two-others", seven.data(), seven.size());
    sink.Add("count-past-records", past.data(), past.size());
    sink.Add("record-cut", cut.data(), cut.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(stage_effect, Write)
