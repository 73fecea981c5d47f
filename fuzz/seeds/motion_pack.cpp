// Motion packs from the writer: tracks of every kind with one- and two-segment curves, a
// quaternion pack and a pack of two motions.
#include <string>

#include "fuzz/seed_writer.h"
#include "tools/databuild/motion_pack_writer.h"

namespace {

using namespace databuild;

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::uint32_t curves[9] = {0, 3, 4, 6, 7, 9, 10, 6, 7};
    MotionPack every;
    every.duration = 2.0f;
    std::vector<PackTrack> tracks;
    for (std::uint32_t kind = 0; kind < 9; ++kind) {
        PackTrack t;
        t.node = kind % 6;
        t.kind = kind;
        for (std::uint32_t k = 0; k < curves[kind]; ++k) {
            t.curves.push_back(k % 2 == 0 ? ConstantPackCurve(0.5f, 2.0f) : PackCurve{{{0, 0, 1, 0}, {1, 0, 0, 1}}, {0.5f, 2.0f}});
        }
        tracks.push_back(t);
    }
    every.motions = {tracks, {tracks[2], tracks[4]}};
    std::string bytes = WriteMotionPack(every);
    sink.Add("every-kind", bytes.data(), bytes.size());
    MotionPack quaternions = every;
    quaternions.flags = 0x30;
    quaternions.motions = {{tracks[2], tracks[6], tracks[8]}};
    bytes = WriteMotionPack(quaternions);
    sink.Add("quaternions", bytes.data(), bytes.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(motion_pack, Write)
