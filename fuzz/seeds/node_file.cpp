// Node files: the demo data's (archive entry 316) and a few from the writer: a dead end, a
// four-way node, a chain of road points, one cut short, and two roads with their curves and
// route ranges (one range running past its group's end).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/node_file_writer.h"
#include "tools/databuild/stage_files_writer.h"

namespace {

struct RouteRange {
    std::uint16_t group;
    std::uint16_t first;
    std::uint16_t last;
};

bool Add(zorel::fuzz::SeedSink& sink, const std::string& label, const std::string& source,
         const databuild::CurveNetwork* curves = nullptr, const std::vector<RouteRange>& ranges = {}) {
    databuild::NodeFile file;
    std::string error;
    if (!databuild::ParseNodeSource(source, &file, &error)) return false;
    // In place of the curves the writer lays along the roads.
    if (curves != nullptr) {
        file.curves = *curves;
        file.routeRanges.clear();
        for (const RouteRange& r : ranges) file.routeRanges.push_back({r.group, r.first, r.last});
    }
    const std::string bytes = databuild::NodeFileImage(file);
    sink.Add(label, bytes.data(), bytes.size());
    return true;
}

databuild::CurveNetwork TwoRoadCurves() {
    databuild::CurveNetwork n;
    databuild::CurveGroup a;
    databuild::CurveGroup b;
    for (int i = 0; i < 5; ++i) a.points.push_back({1000.0f + 2000.0f * static_cast<float>(i), 10.0f, 1000.0f, 0});
    for (int i = 0; i < 5; ++i) b.points.push_back({9000.0f, 10.0f, 1000.0f + 2000.0f * static_cast<float>(i), 0});
    b.value = 3;
    n.groups = {a, b};
    databuild::Curve curve;
    curve.values = {1, 2, 3};
    curve.refs = {0x0000, 0x8001};
    n.curves = {curve};
    return n;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const databuild::CurveNetwork curves = TwoRoadCurves();
    const std::string demo = zorel::fuzz::DemoArchiveEntry(316);
    if (demo.empty()) return false;
    sink.Add("demo", demo.data(), demo.size());
    sink.Add("demo-cut", demo.data(), demo.size() / 2);
    return Add(sink, "dead-end", "target 0 0 0\ntarget 1 900 0\npoint a 300 0\npoint b 0 400\nroad 0 a 1\nroad 0 b\ncity 0 0\n") &&
           Add(sink, "four-way",
               "target 0 500 500\ntarget 1 0 500\ntarget 2 1000 500\ntarget 3 500 0\ntarget 4 500 1000\n"
               "road 0 1 flags=2\nroad 0 2 flags=16\nroad 0 3\nroad 0 4\n") &&
           Add(sink, "chain", "target 0 0 0\ntarget 470 5000 0\npoint a 1000 0\npoint b 2000 0\npoint c 3000 0\n"
                              "road 0 a b c 470\ncity 470 0\n") &&
           Add(sink, "road-curves",
               "target 0 1000 1000\ntarget 1 9000 1000\ntarget 2 9000 9000\npoint a 5000 1000\npoint b 9000 5000\n"
               "road 0 a 1\nroad 1 b 2\ncity 0 0\n",
               &curves, {{0, 0, 4}, {1, 2, 9}});
}

}  // namespace

ZOREL_FUZZ_SEEDS(node_file, Write)
