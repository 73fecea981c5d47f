/*
 * Serializes the stage structs into in-memory byte strings, field by field through the small Put
 * helpers, so struct padding and host byte order never reach the output. The file-level functions
 * start with the header, where the format has one, and append section images; the ground, object
 * and curve images are shared between the land files and the battle stage. Counts come from the
 * vectors' sizes, but a ground section's width and height are written as given, so they must match
 * its arrays.
 */
#include "tools/databuild/stage_files_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace databuild {

namespace {

void Put8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }

void Put16(std::string& out, std::uint16_t v) {
    Put8(out, static_cast<std::uint8_t>(v & 0xFF));
    Put8(out, static_cast<std::uint8_t>(v >> 8));
}

// Low half first, on top of Put16's low byte first: 0x01020304 becomes 04 03 02 01.
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Writes the float's bit pattern, not its rounded value: 1.0f is 0x3F800000, so the bytes are 00
// 00 80 3F.
void PutFloat(std::string& out, float v) { Put32(out, std::bit_cast<std::uint32_t>(v)); }

std::string FourChars(const std::string& text) {
    std::string four = text.substr(0, 4);
    four.resize(4, '0');
    return four;
}

}  // namespace

std::string StageHeaderImage(const std::string& magic, const std::string& version) {
    return FourChars(magic) + FourChars(version);
}

// The cast truncates: 0 scales to 127.5 and gives 127, the value in GroundPoint's default normal
// and axis; -1 gives 0 and 1 gives 255.
std::uint8_t EncodeUnit(float v) {
    const float scaled = (v + 1.0f) * 255.0f * 0.5f;
    // The negated test also sends NaN to 0. Both bounds must be handled before the cast, since
    // converting an out-of-range float to a byte is undefined.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<std::uint8_t>(scaled);
}

// An 8 x 4 section gets 9 x 5 = 45 points, 32 cells and 2 coarse bytes. The divisions drop
// remainders, so sides should be multiples of four for the coarse map to cover the whole grid.
GroundSection BlankGround(std::uint32_t width, std::uint32_t height) {
    GroundSection g;
    g.width = width;
    g.height = height;
    g.points.resize(static_cast<std::size_t>(width + 1) * (height + 1));
    g.cells.resize(static_cast<std::size_t>(width) * height);
    g.coarseWater.resize(static_cast<std::size_t>(width / 4) * (height / 4));
    return g;
}

std::string GroundSectionImage(const GroundSection& ground) {
    std::string out;
    // Two 4-byte sizes, then 8 bytes a point, 4 a cell and 1 a coarse entry. This only sets
    // capacity, so a wrong sum would cost reallocations, not change the output.
    out.reserve(8 + ground.points.size() * 8 + ground.cells.size() * 4 + ground.coarseWater.size());
    Put32(out, ground.width);
    Put32(out, ground.height);
    for (const GroundPoint& p : ground.points) {
        Put8(out, p.height);
        for (std::uint8_t b : p.normal) Put8(out, b);
        for (std::uint8_t b : p.axis) Put8(out, b);
        Put8(out, p.waterAlpha);
    }
    for (const GroundCell& c : ground.cells) {
        Put8(out, c.flags);
        Put8(out, c.kind);
        Put8(out, c.textureType);
        Put8(out, c.extra);
    }
    out.append(ground.coarseWater.begin(), ground.coarseWater.end());
    return out;
}

std::string GroundFileImage(const GroundFile& file) {
    return StageHeaderImage("CGTS", "0010") + GroundSectionImage(file.ground);
}

std::string BlockFileImage(const BlockFile& file) {
    std::string out;
    for (std::uint16_t w : file.words) Put16(out, w);
    return out;
}

ObjectRecord CityObjectRecord(std::uint16_t x, std::uint16_t z, std::uint8_t rotation, std::uint8_t city,
                              std::uint8_t state) {
    ObjectRecord r;
    Put16(r.bytes, x);
    Put16(r.bytes, z);
    r.bytes.push_back(static_cast<char>(rotation));
    r.bytes.push_back(static_cast<char>(city));
    r.bytes.push_back(static_cast<char>(state));
    return r;
}

ObjectRecord BuildingObjectRecord(std::uint16_t x, std::uint16_t z, std::uint8_t rotation, std::uint8_t kind,
                                  std::uint8_t state, float height, float scale) {
    ObjectRecord r;
    Put16(r.bytes, x);
    Put16(r.bytes, z);
    r.bytes.push_back(static_cast<char>(rotation));
    r.bytes.push_back(static_cast<char>(kind));
    r.bytes.push_back(static_cast<char>(state));
    Put32(r.bytes, std::bit_cast<std::uint32_t>(height));
    Put32(r.bytes, std::bit_cast<std::uint32_t>(scale));
    return r;
}

// Records carry no length or type of their own, so a section must not mix 7-byte city and 15-byte
// building records.
std::string ObjectSectionImage(const std::vector<ObjectRecord>& objects) {
    std::string out;
    Put32(out, static_cast<std::uint32_t>(objects.size()));
    for (const ObjectRecord& r : objects) out += r.bytes;
    return out;
}

std::string ObjectFileImage(const ObjectFile& file) {
    return StageHeaderImage("SGTS", "0010") + ObjectSectionImage(file.cities) + ObjectSectionImage(file.buildings);
}

std::string CurveNetworkImage(const CurveNetwork& network) {
    std::string out;
    Put32(out, static_cast<std::uint32_t>(network.groups.size()));
    for (const CurveGroup& g : network.groups) {
        // The count is 16 bits wide, so a group must hold at most 65535 points.
        Put16(out, static_cast<std::uint16_t>(g.points.size()));
        Put16(out, g.value);
        for (const CurvePoint& p : g.points) {
            PutFloat(out, p.x);
            PutFloat(out, p.y);
            PutFloat(out, p.z);
            // Written as raw bits; a caller storing a float here, such as a river's width, must
            // pass its bit pattern.
            Put32(out, p.extra);
        }
    }
    Put32(out, static_cast<std::uint32_t>(network.curves.size()));
    for (const Curve& c : network.curves) {
        for (std::uint32_t v : c.values) Put32(out, v);
        Put32(out, static_cast<std::uint32_t>(c.refs.size()));
        for (std::uint16_t r : c.refs) Put16(out, r);
    }
    return out;
}

std::string RiverFileImage(const RiverFile& file) {
    return StageHeaderImage("LGTS", "0010") + CurveNetworkImage(file.rivers);
}

// Only the first character counts. A result of 0 makes BattleStageImage use the oldest layout,
// with a 32-bit style and no rivers.
int BattleVersionDigit(const std::string& version) {
    if (version.empty() || version[0] < '3' || version[0] > '9') return 0;
    return version[0] - '0';
}

std::string BattleStageImage(const BattleStageFile& file) {
    const int digit = BattleVersionDigit(file.version);
    std::string out = StageHeaderImage("BGTS", file.version);
    // The ground section therefore starts at byte 10 from digit 7 on, and at byte 12 before it,
    // where styleA is not written.
    if (digit >= 7) {
        Put8(out, file.styleA);
        Put8(out, file.styleB);
    } else {
        Put32(out, file.styleB);
    }
    out += GroundSectionImage(file.ground);
    out += ObjectSectionImage(file.objects);
    Put32(out, static_cast<std::uint32_t>(file.trees.size()));
    for (const NatureRecord& t : file.trees) {
        Put8(out, t.model);
        for (float v : {t.x, t.y, t.z, t.sx, t.sy, t.sz, t.angle}) PutFloat(out, v);
    }
    // Below digit 5 any rivers in the struct are left out; from 5 on, an empty network still adds
    // 8 bytes, its two zero counts.
    if (digit >= 5) out += CurveNetworkImage(file.rivers);
    return out;
}

std::string EffectFileImage(const EffectFile& file) {
    std::string out = StageHeaderImage("EGTS", "0001");
    Put32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(file.placements.size())));
    for (const EffectPlacement& p : file.placements) {
        Put32(out, static_cast<std::uint32_t>(p.kind));
        for (float v : p.position) PutFloat(out, v);
        for (float v : p.direction) PutFloat(out, v);
    }
    return out;
}

}  // namespace databuild
