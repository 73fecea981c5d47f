// G2A motions from the writer: one of each version, with rotation, translation and scale curves,
// single keys, many keys and a channel for a node the skeleton lacks; and the demo archive's idle
// and walk motions of the figure.
#include <string>
#include <utility>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/figure_source.h"
#include "tools/databuild/g2a_writer.h"

namespace {

using namespace databuild;

bool Write(zorel::fuzz::SeedSink& sink) {
    for (std::string_view version : kG2aVersions) {
        G2aMotion m;
        m.version = std::string(version);
        m.frameCount = 40;
        G2aChannel a;
        a.node = 1;
        a.curves = {LinearG2aCurve(0, {0, 10, 30}, {{0, 0, 0}, {0, 1.5f, 0}, {0.2f, 0, 0}}),
                    LinearG2aCurve(1, {0}, {{0, 1, 0}}), LinearG2aCurve(2, {}, {{1, 1, 1}})};
        G2aChannel b;
        b.node = 5;
        b.curves = {LinearG2aCurve(1, {0, 20}, {{1, 0, 0}, {-1, 0, 0}})};
        m.channels = {a, b};
        const std::string bytes = WriteG2a(m);
        sink.Add("motion-" + std::string(version), bytes.data(), bytes.size());
    }
    for (const auto& [label, entry] : {std::pair{"demo-idle", kDemoIdleEntry}, std::pair{"demo-walk", kDemoWalkEntry}}) {
        const std::string bytes = zorel::fuzz::DemoArchiveEntry(entry);
        if (bytes.empty()) return false;
        sink.Add(label, bytes.data(), bytes.size());
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(g2a_motion, Write)
