// G1EM effect-mesh files: the demo data's three meshes, one mesh of each index format alone, a
// mesh with every element slot used, and a file of meshes without records.
#include <string>

#include "fuzz/seed_writer.h"
#include "tools/databuild/effect_meshes.h"
#include "tools/databuild/g1em_writer.h"

namespace {

void AddFile(zorel::fuzz::SeedSink& sink, const std::string& label, const databuild::G1emFile& file) {
    std::string bytes;
    if (databuild::WriteG1em(file, &bytes)) sink.Add(label, bytes.data(), bytes.size());
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const databuild::G1emFile demo = databuild::DemoEffectMeshes();
    AddFile(sink, "demo-meshes", demo);
    for (std::uint32_t i = 0; i < demo.meshes.size(); ++i) {
        databuild::G1emFile one;
        one.meshes = {demo.meshes[i]};
        databuild::G1emRecord r = demo.records[i];
        r.mesh = 0;
        one.records = {r, {0, 0, 1, 2, 3, 3}};
        AddFile(sink, "mesh-" + std::to_string(i), one);
    }
    databuild::G1emFile full;
    full.meshes = {databuild::EffectShardMesh()};
    for (std::uint8_t k = 1; k < 10; ++k) full.meshes[0].elements.push_back({0, 0, 0, 0, 5, static_cast<std::uint8_t>(k + 3)});
    full.records = demo.records;
    full.records.resize(1);
    AddFile(sink, "eleven-elements", full);
    databuild::G1emFile bare = demo;
    bare.records.clear();
    AddFile(sink, "no-records", bare);
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(effect_mesh_file, Write)
