/*
 * Packs motion data into a G2A byte string. WriteG2a walks the channels once and fills three
 * buffers side by side: channel entries, curve headers with their key frames, and key blocks. The
 * header comes after that walk because it holds the curve buffer's size and the number of key
 * blocks, and the buffers are then appended in that order. Each coefficient goes through
 * QuantiseG2aCoefficient, and LinearG2aCurve prepares curves in the form WriteG2a takes.
 */
#include "tools/databuild/g2a_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace databuild {

namespace {

void MotionPut32(std::string& out, std::uint32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}
void MotionPut16(std::string& out, std::uint16_t v) {
    char b[2];
    std::memcpy(b, &v, 2);
    out.append(b, 2);
}

}  // namespace

// The word holds the exponent in bits 60-63 and the components in bits 40-59, 20-39 and 0-19, the
// first one highest. A component q stands for q x 2^(e-15): with a largest value of 20, e = 0
// reaches only just under 16, so e becomes 1 and 20 is stored as 20 x 2^14 = 327680.
std::uint64_t QuantiseG2aCoefficient(const std::array<float, 3>& value) {
    float largest = 0.0f;
    for (float v : value) largest = std::max(largest, std::fabs(v));
    // The smallest exponent under which every component fits 20 signed bits.
    int e = 0;
    while (e < 15 && std::ldexp(524287.0f, e - 15) < largest) ++e;
    std::uint64_t word = static_cast<std::uint64_t>(e) << 60;
    const int shifts[3] = {40, 20, 0};
    for (int c = 0; c < 3; ++c) {
        const float scaled = std::round(std::ldexp(value[c], 15 - e));
        // The clamp matters once e has stopped at 15, where larger values saturate instead of
        // spilling into the neighbouring field.
        const auto q = static_cast<std::int32_t>(std::clamp(scaled, -524288.0f, 524287.0f));
        // The mask keeps the low 20 bits of the two's complement, so a negative component leaves
        // the fields above it alone.
        word |= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(q) & 0xFFFFF)) << shifts[c];
    }
    return word;
}

G2aCurve LinearG2aCurve(std::uint16_t kind, const std::vector<std::uint16_t>& frames,
                        const std::vector<std::array<float, 3>>& values) {
    G2aCurve curve;
    curve.kind = kind;
    curve.keyFrames = frames;
    for (std::size_t i = 0; i < values.size(); ++i) {
        G2aSegment s{};
        s[0] = values[i];
        // The slope is the whole step to the next value, so t runs from 0 to 1 over a segment: 2
        // followed by 5 gives c0 = 2 and c1 = 3. The last segment keeps a zero slope.
        if (i + 1 < values.size()) {
            for (int c = 0; c < 3; ++c) s[1][static_cast<std::size_t>(c)] = values[i + 1][static_cast<std::size_t>(c)] - values[i][static_cast<std::size_t>(c)];
        }
        curve.segments.push_back(s);
    }
    if (curve.segments.empty()) curve.segments.push_back(G2aSegment{});
    return curve;
}

std::string WriteG2a(const G2aMotion& m) {
    const bool early = m.version == "0100" || m.version == "0200";
    std::string channels;
    std::string curves;
    std::string keys;
    std::uint32_t keyBlocks = 0;
    for (const G2aChannel& ch : m.channels) {
        const std::uint32_t offset = static_cast<std::uint32_t>(curves.size() / 4);
        // The offset counts 32-bit words from the start of the curve buffer, not bytes, and takes
        // the upper 16 bits above the node and the curve count.
        MotionPut32(channels, (offset << 16) | (std::uint32_t{ch.node & 0xFFFu} << 4) | static_cast<std::uint32_t>(ch.curves.size() & 0xF));
        for (const G2aCurve& c : ch.curves) {
            MotionPut16(curves, c.kind);
            MotionPut16(curves, static_cast<std::uint16_t>(c.keyFrames.size()));
            // The index of the curve's first key block, counted over all channels; a block is four
            // coefficient words, 32 bytes.
            MotionPut32(curves, keyBlocks);
            // Key frames take two bytes each and are padded to a word, which keeps the division by
            // 4 above exact: three frames make 8 + 6 = 14 bytes, padded to 16.
            for (std::uint16_t f : c.keyFrames) MotionPut16(curves, f);
            while (curves.size() % 4 != 0) curves.push_back('\0');
            for (const G2aSegment& s : c.segments) {
                for (const auto& coefficient : s) {
                    const std::uint64_t w = QuantiseG2aCoefficient(coefficient);
                    char b[8];
                    std::memcpy(b, &w, 8);
                    keys.append(b, 8);
                }
                ++keyBlocks;
            }
        }
    }
    std::string out = "_A2G";
    out += m.version.substr(0, 4);
    MotionPut32(out, 0);
    float fps = m.framesPerSecond;
    char b[4];
    std::memcpy(b, &fps, 4);
    out.append(b, 4);
    MotionPut16(out, m.frameCount);
    const auto count = static_cast<std::uint16_t>(m.channels.size());
    // From "0300" on the count shares its word with four flag bits: 3 channels with flags 1 give
    // 0x31.
    MotionPut16(out, early ? count : static_cast<std::uint16_t>((count << 4) | (m.channelFlags & 0xF)));
    MotionPut32(out, static_cast<std::uint32_t>(curves.size()));
    MotionPut32(out, keyBlocks);
    if (m.version == "0400") MotionPut32(out, m.headerFlag);
    return out + channels + curves + keys;
}

}  // namespace databuild
