// Battle stage files: the demo data's three (archive entries 319, 335 and 346: versions "7010",
// "6010" and "4010"), a "5010" file from the writer with a tree and a river, and the demo's first
// cut in its ground.
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/stage_files_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    for (const auto& [entry, label] : {std::pair{319, "demo-castle-7010"}, std::pair{335, "demo-field-6010"},
                                       std::pair{346, "demo-river-4010"}}) {
        const std::string demo = zorel::fuzz::DemoArchiveEntry(entry);
        if (demo.empty()) return false;
        sink.Add(label, demo.data(), demo.size());
        if (entry == 319) sink.Add("demo-castle-cut", demo.data(), demo.size() / 3);
    }
    databuild::BattleStageFile file;
    file.version = "5010";
    file.styleA = 2;
    file.styleB = 1;
    file.ground = databuild::BlankGround(256, 256);
    file.objects.resize(1);
    file.trees.resize(1);
    databuild::CurveGroup group;
    group.points.resize(2);
    file.rivers.groups.push_back(group);
    databuild::Curve curve;
    curve.refs = {0};
    file.rivers.curves.push_back(curve);
    const std::string bytes = databuild::BattleStageImage(file);
    sink.Add("writer-5010", bytes.data(), bytes.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(stage_battle, Write)
