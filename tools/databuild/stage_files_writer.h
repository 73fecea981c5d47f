// The stage's data files, written byte for byte as the stage reads them: the 8-byte header
// (magic and version, four ASCII characters each), the ground section (grid points, cells and the
// coarse water map), block.bin, the object file, the river file, the battle stage files and the
// effect file. Every value is little-endian, with no padding between fields or records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// The header that opens every stage file but block.bin: "CGTS" and "0010" give the bytes C, G, T,
// S, 0, 0, 1, 0. Both strings are cut or padded with '0' to four characters.
[[nodiscard]] std::string StageHeaderImage(const std::string& magic, const std::string& version);

// One grid point: a height byte, the normal and the second axis encoded as int((v + 1) x 127.5)
// a component, and the water opacity.
struct GroundPoint {
    std::uint8_t height = 0;
    std::array<std::uint8_t, 3> normal{127, 255, 127};
    std::array<std::uint8_t, 3> axis{127, 127, 0};
    std::uint8_t waterAlpha = 0;
};

// One cell: flags (low four bits), terrain kind (below 40), texture type (0-27), a fourth byte.
struct GroundCell {
    std::uint8_t flags = 0;
    std::uint8_t kind = 0;
    std::uint8_t textureType = 0;
    std::uint8_t extra = 0;
};

// The ground section of W x H cells: (W + 1) x (H + 1) points and W x H cells, both x-major
// (point (i, j) at i x (H + 1) + j, cell (x, z) at x x H + z), and (W / 4) x (H / 4) coarse water
// bytes, x-major. The image writes the arrays as they are: their sizes are the caller's.
struct GroundSection {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<GroundPoint> points;
    std::vector<GroundCell> cells;
    std::vector<std::uint8_t> coarseWater;
};

// A section of width x height with every array sized, flat points and empty cells.
[[nodiscard]] GroundSection BlankGround(std::uint32_t width, std::uint32_t height);
[[nodiscard]] std::string GroundSectionImage(const GroundSection& ground);
// The byte of a unit vector's component: int((v + 1) x 255 x 0.5), clamped to 0..255.
[[nodiscard]] std::uint8_t EncodeUnit(float v);

// ground.stgc: "CGTS" "0010" and the land map's ground section.
struct GroundFile {
    GroundSection ground;
};
[[nodiscard]] std::string GroundFileImage(const GroundFile& file);

// block.bin: no header, one 16-bit word a land block (45 x 35, block (bx, bz) at bx + bz x 45).
struct BlockFile {
    std::vector<std::uint16_t> words;
};
[[nodiscard]] std::string BlockFileImage(const BlockFile& file);

// An object record of an object section in the format of the manager's object class.
struct ObjectRecord {
    std::string bytes;
};
// A city object's 7 bytes: position x and z in position steps (32 to a terrain cell), heading in
// steps of 2 degrees, city id, state.
[[nodiscard]] ObjectRecord CityObjectRecord(std::uint16_t x, std::uint16_t z, std::uint8_t rotation, std::uint8_t city,
                                            std::uint8_t state);
// A building's (or a battle structure's) 15 bytes: position, heading, kind, state, height, scale.
[[nodiscard]] ObjectRecord BuildingObjectRecord(std::uint16_t x, std::uint16_t z, std::uint8_t rotation,
                                                std::uint8_t kind, std::uint8_t state, float height, float scale);
// An object section: a 32-bit count and the records.
[[nodiscard]] std::string ObjectSectionImage(const std::vector<ObjectRecord>& objects);

// object.stgs: "SGTS" "0010", the city objects' section, then the building objects' section.
struct ObjectFile {
    std::vector<ObjectRecord> cities;
    std::vector<ObjectRecord> buildings;
};
[[nodiscard]] std::string ObjectFileImage(const ObjectFile& file);

// A curve network: point groups (a 16-bit value and points of x, y, z and a fourth 32-bit value)
// and curves (three 32-bit values and 16-bit references: group index in bits 0-14, a flag in bit 15).
struct CurvePoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::uint32_t extra = 0;
};
struct CurveGroup {
    std::uint16_t value = 0;
    std::vector<CurvePoint> points;
};
struct Curve {
    std::array<std::uint32_t, 3> values{};
    std::vector<std::uint16_t> refs;
};
struct CurveNetwork {
    std::vector<CurveGroup> groups;
    std::vector<Curve> curves;
};
// u32 group count; per group u16 point count, u16 value, the points (16 bytes each); u32 curve
// count; per curve its three values, u32 reference count and the references.
[[nodiscard]] std::string CurveNetworkImage(const CurveNetwork& network);

// river.stgl: "LGTS" "0010" and one curve network.
struct RiverFile {
    CurveNetwork rivers;
};
[[nodiscard]] std::string RiverFileImage(const RiverFile& file);

// A tree of a battle stage: the tree model number (0-8), position, scale and angle (29 bytes).
struct NatureRecord {
    std::uint8_t model = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float sx = 1.0f;
    float sy = 1.0f;
    float sz = 1.0f;
    float angle = 0.0f;
};

// A battle stage file: "BGTS" and a version "3010" .. "9010"; the style bytes (from "7010" two
// bytes, A then B; before, one 32-bit value whose low byte is B); the 256 x 256 ground section; the
// battle objects' section; the trees (a 32-bit count and the records); from "5010" a river network.
struct BattleStageFile {
    std::string version = "7010";
    std::uint8_t styleA = 0;
    std::uint8_t styleB = 0;
    GroundSection ground;
    std::vector<ObjectRecord> objects;
    std::vector<NatureRecord> trees;
    CurveNetwork rivers;
};
// The version's digit: '3' .. '9' gives 3 .. 9, anything else 0.
[[nodiscard]] int BattleVersionDigit(const std::string& version);
[[nodiscard]] std::string BattleStageImage(const BattleStageFile& file);

// An effect placement: kind (0-4 start an effect), position and direction (28 bytes).
struct EffectPlacement {
    std::int32_t kind = 0;
    std::array<float, 3> position{};
    std::array<float, 3> direction{0.0f, 0.0f, 1.0f};
};
// effect.stge: "EGTS" "0001", a signed 32-bit count and the placements.
struct EffectFile {
    std::vector<EffectPlacement> placements;
};
[[nodiscard]] std::string EffectFileImage(const EffectFile& file);

}  // namespace databuild
