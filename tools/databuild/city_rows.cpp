/*
 * Packs each row structure into bytes by naming its fields one at a time, so neither structure
 * padding nor the host's byte order reaches the output. Every Append function wraps the caller's
 * string in a CityRowWriter and calls the method of each field's width in row order. The writer
 * keeps only a pointer to the string, so rows collect one after another behind what it already
 * holds. The order and width of the calls are the layout: changing one shifts all fields after it.
 */
#include "tools/databuild/city_rows.h"

namespace databuild {
namespace {

class CityRowWriter {
public:
    explicit CityRowWriter(std::string* out) : out_(out) {}
    void U8(std::uint8_t v) { out_->push_back(static_cast<char>(v)); }
    void U16(std::uint16_t v) { Le(v, 2); }
    // The cast to the unsigned type of the same width keeps the bit pattern, so -1 becomes FF FF.
    void I16(std::int16_t v) { Le(static_cast<std::uint16_t>(v), 2); }
    void I32(std::int32_t v) { Le(static_cast<std::uint32_t>(v), 4); }
    template <std::size_t N>
    void U8s(const std::array<std::uint8_t, N>& values) {
        for (std::uint8_t v : values) U8(v);
    }
    template <std::size_t N>
    void Pairs(const std::array<SlotPair, N>& slots) {
        for (const SlotPair& slot : slots) {
            U8(slot.id);
            U8(slot.value);
        }
    }

private:
    // Low byte first: 0x1234 with width 2 gives 34 12.
    void Le(std::uint32_t v, int width) {
        for (int i = 0; i < width; ++i) out_->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::string* out_;
};

}  // namespace

// The calls add up to 114 bytes: 20 up to the officers, 16 for the four 32-bit values, 17 up to
// extraWord, 32 for the houses, 5 kinds and 24 for the technologies.
void AppendCityRow(const CityRow& row, std::string* out) {
    CityRowWriter b(out);
    b.U8(row.region);
    b.U8(row.province);
    b.U8(row.specialFlag);
    b.U8s(row.neighbourCityId);
    b.U8(row.battleStageId);
    b.U8(row.gundanId);
    b.I16(row.taishuId);
    for (std::int16_t officer : row.juushinId) b.I16(officer);
    b.I32(row.kin);
    b.I32(row.hyourou);
    b.I32(row.tamiJinkou);
    b.I32(row.heiJinkou);
    b.U16(row.minshin);
    b.U8(row.hanei);
    b.U16(row.shougyou);
    b.U16(row.nougyou);
    b.U16(row.bunka);
    b.U16(row.yariJukuren);
    b.U16(row.kibaJukuren);
    b.U16(row.yumiJukuren);
    b.U16(row.extraWord);
    b.Pairs(row.shougyouHouse);
    b.Pairs(row.nougyouHouse);
    b.Pairs(row.bunkaHouse);
    b.Pairs(row.extraHouse);
    b.U8s(row.kindId);
    b.Pairs(row.tech);
}

void AppendCityTechRow(const CityTechRow& row, std::string* out) {
    CityRowWriter b(out);
    b.U8(row.effectKind);
    b.U16(row.effectValue);
}

void AppendChikeiRow(const ChikeiRow& row, std::string* out) { CityRowWriter(out).U8s(row.terrainValue); }

void AppendBattleHouseKindRow(const BattleHouseKindRow& row, std::string* out) {
    CityRowWriter b(out);
    b.U16(row.value);
    b.U8(row.level);
}

// 12 + 5 * 4 + 3 + 2 * 2 = 39 bytes.
void AppendBattleStageRow(const BattleStageRow& row, std::string* out) {
    CityRowWriter b(out);
    b.U8s(row.stageByte);
    for (std::int32_t v : row.stageValue) b.I32(v);
    b.U8s(row.stageFlag);
    for (std::uint16_t v : row.stageWord) b.U16(v);
}

void AppendIdPairRow(const IdPairRow& row, std::string* out) {
    CityRowWriter b(out);
    b.U8(row.first);
    b.U8(row.second);
}

}  // namespace databuild
