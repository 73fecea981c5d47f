// River files: the demo data's (archive entry 317) and a few from the writer: a river with a fork
// (flagged references), one with an empty group and a curve without references (both dropped by
// a write), a reference to a group beyond the network, and one cut short.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/stage_files_writer.h"

namespace {

databuild::CurveGroup Reach(int points, float x0, float z0, float dx, float dz, std::uint16_t value) {
    databuild::CurveGroup g;
    g.value = value;
    for (int i = 0; i < points; ++i) {
        const auto k = static_cast<float>(i);
        g.points.push_back({x0 + dx * k, 12.0f, z0 + dz * k, static_cast<std::uint32_t>(i)});
    }
    return g;
}

databuild::Curve CurveOf(std::uint32_t kind, std::vector<std::uint16_t> refs) {
    databuild::Curve c;
    c.values = {kind, 600, 2};
    c.refs = std::move(refs);
    return c;
}

void Add(zorel::fuzz::SeedSink& sink, const std::string& label, const databuild::CurveNetwork& rivers, std::size_t cut = 0) {
    const std::string bytes = databuild::RiverFileImage({rivers});
    sink.Add(label, bytes.data(), bytes.size() - cut);
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(317);
    if (!demo.empty()) sink.Add("demo", demo.data(), demo.size());

    databuild::CurveNetwork fork;
    fork.groups = {Reach(8, 1000.0f, 1000.0f, 4000.0f, 1500.0f, 1), Reach(5, 29000.0f, 11500.0f, 3000.0f, -2000.0f, 2),
                   Reach(5, 29000.0f, 11500.0f, 2000.0f, 3000.0f, 2)};
    fork.curves = {CurveOf(0, {0x0000, 0x0001}), CurveOf(1, {0x8000, 0x0002})};
    Add(sink, "fork", fork);

    databuild::CurveNetwork gaps = fork;
    gaps.groups.insert(gaps.groups.begin() + 1, databuild::CurveGroup{});
    gaps.curves.insert(gaps.curves.begin(), CurveOf(2, {}));
    gaps.curves.push_back(CurveOf(2, {0x8001, 0x7FFF, 0x0009}));
    Add(sink, "empty-parts", gaps);
    Add(sink, "cut", fork, 3);
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(river_file, Write)
