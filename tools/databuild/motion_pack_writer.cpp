/*
 * Serialises a pack into one byte string that grows as it is written. Each block is appended first
 * and its position is then stored in the slot its parent reserved, so the data runs motion list,
 * track, curve, depth first. Offsets are kept in units of 16 bytes, which works because blocks
 * start on such boundaries.
 */
#include "tools/databuild/motion_pack_writer.h"

#include <cstring>

namespace databuild {

namespace {

void Put32(std::string& out, std::size_t at, std::uint32_t v) { std::memcpy(out.data() + at, &v, 4); }
void PutF(std::string& out, std::size_t at, float v) { std::memcpy(out.data() + at, &v, 4); }
// Appends a zeroed block at the next multiple of 16: a size of 36 puts it at 48. It returns an
// offset, not a pointer, because a later resize may move the buffer.
std::size_t Grow(std::string& out, std::size_t bytes) {
    const std::size_t at = (out.size() + 15) & ~std::size_t{15};
    out.resize(at + bytes, '\0');
    return at;
}

}  // namespace

// With a, b and c zero the cubic reduces to d, the value.
PackCurve ConstantPackCurve(float value, float duration) { return PackCurve{{{0.0f, 0.0f, 0.0f, value}}, {duration}}; }

std::string WriteMotionPack(const MotionPack& pack) {
    std::string out(32 + 4 * pack.motions.size(), '\0');
    PutF(out, 16, pack.duration);
    out[13] = static_cast<char>(pack.flags);
    for (std::size_t m = 0; m < pack.motions.size(); ++m) {
        const std::vector<PackTrack>& tracks = pack.motions[m];
        const std::size_t list = Grow(out, 4 + 8 * tracks.size());
        // Counted from the end of the 32-byte header: with one motion the list lands at byte 48
        // and 48 / 16 - 2 = 1 is stored.
        Put32(out, 32 + 4 * m, static_cast<std::uint32_t>(list / 16 - 2));
        const auto count = static_cast<std::uint16_t>(tracks.size());
        std::memcpy(out.data() + list, &count, 2);
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            const PackTrack& track = tracks[t];
            const std::size_t at = Grow(out, 4 + 8 * track.curves.size());
            Put32(out, list + 4 + 8 * t, track.node);
            // Relative to the motion's list, while the curve offsets below are relative to the
            // track.
            Put32(out, list + 8 + 8 * t, static_cast<std::uint32_t>((at - list) / 16));
            Put32(out, at, track.kind);
            for (std::size_t k = 0; k < track.curves.size(); ++k) {
                const PackCurve& curve = track.curves[k];
                const std::size_t data = Grow(out, 20 * curve.segments.size());
                Put32(out, at + 4 + 8 * k, static_cast<std::uint32_t>(curve.segments.size()));
                Put32(out, at + 8 + 8 * k, static_cast<std::uint32_t>((data - at) / 16));
                for (std::size_t s = 0; s < curve.segments.size(); ++s) {
                    for (int c = 0; c < 4; ++c) PutF(out, data + 16 * s + 4 * static_cast<std::size_t>(c), curve.segments[s][static_cast<std::size_t>(c)]);
                    // End times follow the last coefficient block; a segment without one ends with
                    // the pack.
                    PutF(out, data + 16 * curve.segments.size() + 4 * s, s < curve.ends.size() ? curve.ends[s] : pack.duration);
                }
            }
        }
    }
    return out;
}

}  // namespace databuild
