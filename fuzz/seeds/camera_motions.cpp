// Camera-motion packs: the demo's duel motions as the game loads them, a pack of one motion of a
// single key and one of a motion whose keys share a time, and a lone motion image.
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/camera_motion_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(865);
    if (!demo.empty()) sink.Add("demo-865", demo.data(), demo.size());
    const vhgl::S_CAMERA_MOTION_KEY a{0.0f, {0, 200, 900, 1}, {0, 150, 0, 1}, 0.7f, 0.0f};
    const vhgl::S_CAMERA_MOTION_KEY b{1.0f, {300, 200, 600, 1}, {0, 150, 0, 1}, 0.6f, 0.1f};
    const std::string one = databuild::WriteCameraMotion({a});
    const std::string shared = databuild::WriteCameraMotion({a, b, b});
    const std::string pack = databuild::PackImage({one, shared});
    sink.Add("one-and-shared", pack.data(), pack.size());
    sink.Add("lone-motion", shared.data(), shared.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(camera_motions, Write)
