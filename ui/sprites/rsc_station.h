// The sprite stations: every image of the interface is a sprite, a rectangle of an atlas texture,
// named everywhere by its global number (`RSC_SPRITE_ID`, 0-2050). The atlases are grouped in ten
// stations, each one texture pack loaded from one archive entry at start-up with a constant table
// of rectangles that is part of the program (made at build time from the atlas manifest,
// demo/atlas/stations.txt, from which the data builder also draws the atlases).
#pragma once

#include <cstdint>

namespace vhgl {
class CDX9TexContext;
struct S_DX9_GD_TEX_CTX;
}  // namespace vhgl

using RSC_SPRITE_ID = std::int32_t;

inline constexpr int kRscStationCount = 10;
inline constexpr RSC_SPRITE_ID kRscSpriteCount = 2051;
inline constexpr int kFirstRscStationEntry = 1053;

// One row of a station's rectangle table. Rows are numbered from 0 without gaps and sorted by
// texture index; x + width never exceeds the atlas width, y + height the atlas height; rows of
// one texture carry the same atlas size.
struct SRscSpriteRect {
    std::uint16_t textureIndex;
    std::uint16_t localIndex;
    std::uint16_t x;
    std::uint16_t y;
    std::uint16_t width;  // also the sprite's default size on screen
    std::uint16_t height;
    std::uint16_t atlasWidth;
    std::uint16_t atlasHeight;
};
static_assert(sizeof(SRscSpriteRect) == 16);

// What the ten stations are: archive entry, first id, sprite count, rectangle table.
struct SRscStationInfo {
    int entry;
    RSC_SPRITE_ID firstId;
    int spriteCount;
    const SRscSpriteRect* rects;
    const char* name;  // the entry's name in the data-file table
};
[[nodiscard]] const SRscStationInfo& GetRscStationInfo(int slot);

namespace RscStationStuff {

class CRscStationBase {
public:
    CRscStationBase() = default;
    CRscStationBase(const CRscStationBase&) = delete;
    CRscStationBase& operator=(const CRscStationBase&) = delete;
    virtual ~CRscStationBase();

    // The row at a local index (no range check: callers pass what FindRscStation produced).
    [[nodiscard]] virtual const SRscSpriteRect& GetSpriteRect(int local) const = 0;
    // The pack's texture of that row; none when its texture index is not below the pack's count.
    [[nodiscard]] virtual const vhgl::S_DX9_GD_TEX_CTX* GetSpriteTexture(int local) const;

    [[nodiscard]] vhgl::CDX9TexContext* Pack() const { return pack_; }
    // Drops the station's reference to its pack.
    void ReleasePack();

protected:
    // Fills the pack from the archive entry; false for a missing or empty entry or a pack that
    // cannot be made.
    [[nodiscard]] bool LoadFromEntry(int entry);

private:
    vhgl::CDX9TexContext* pack_ = nullptr;
};

// A station class: its slot's rectangle table and archive entry (GetRscStationInfo).
template <int Slot>
class CRscStation final : public CRscStationBase {
public:
    [[nodiscard]] const SRscSpriteRect& GetSpriteRect(int local) const override {
        return GetRscStationInfo(Slot).rects[local];
    }
    [[nodiscard]] bool Load() { return LoadFromEntry(GetRscStationInfo(Slot).entry); }
};

// The ten station classes, in table order.
using CRscStation_00_common = CRscStation<0>;
using CRscStation_15_jisetsu = CRscStation<1>;
using CRscStation_20_seiryoku = CRscStation<2>;
using CRscStation_25_bushou = CRscStation<3>;
using CRscStation_27_bushou_shinkou = CRscStation<4>;
using CRscStation_37_battle_shinkou = CRscStation<5>;
using CRscStation_45_hanyou = CRscStation<6>;
using CRscStation_50_main = CRscStation<7>;
using CRscStation_51_duel = CRscStation<8>;
using CRscStation_55_info = CRscStation<9>;

}  // namespace RscStationStuff

// The ten stations in table order (slot 0 = 00_common ... slot 9 = 55_info), none when made.
struct RscStationTable {
    RscStationStuff::CRscStationBase* stations[kRscStationCount] = {};
};

// None before CreateRscStations and after ReleaseRscStations.
extern RscStationTable* g_RscStationTable;
// True while there is no table: the painters then draw nothing.
[[nodiscard]] inline bool NoStationTable() { return g_RscStationTable == nullptr; }

// Start-up's step: the table from the game heap and the ten stations, each loaded from its entry.
// False when the table exists already (nothing changes) or a station cannot be made or loaded
// (the stations made so far stay).
bool CreateRscStations();
// Shutdown's step: every station's pack dropped and the station destroyed, then the table freed
// and the pointer none. Nothing without a table.
void ReleaseRscStations();

// The station that holds the sprite, with id rewritten to its local index; none (id unchanged)
// for a null table or an id outside 0-2050.
[[nodiscard]] RscStationStuff::CRscStationBase* FindRscStation(RscStationTable* table, RSC_SPRITE_ID& id);
