/*
 * Owns the ten texture packs from start-up to shutdown and resolves global sprite numbers to them.
 * CreateRscStations publishes the table and then loads slot after slot; FindRscStation turns a
 * global number into a station and the local index that GetSpriteRect and GetSpriteTexture expect.
 * The constant rows of kStations drive both steps, and ReleaseRscStations must run before the
 * stations can be created again.
 */
#include "ui/sprites/rsc_station.h"

#include <new>

#include "app/game_heap.h"
#include "engine/device/texture_context.h"
#include "ui/texture_pack.h"
#include "ui/sprites/rsc_rects.h"

RscStationTable* g_RscStationTable = nullptr;

namespace {

// Rows must stay in id order without gaps, each first id being the previous first id plus its
// count (628 + 48 = 676). The row index is also the slot and the CRscStation template argument.
constexpr SRscStationInfo kStations[kRscStationCount] = {
    {1053, 0, 628, kRscRects00, "data_tc/ui/station_00_common_tc.g1t.zp"},
    {1054, 628, 48, kRscRects15, "data_tc/ui/station_15_jisetsu_tc.g1t.zp"},
    {1055, 676, 29, kRscRects20, "data_tc/ui/station_20_seiryoku_tc.g1t.zp"},
    {1056, 705, 11, kRscRects25, "data_tc/ui/station_25_bushou_tc.g1t.zp"},
    {1057, 716, 2, kRscRects27, "data_tc/ui/station_27_bushou_shinkou_tc.g1t.zp"},
    {1058, 718, 29, kRscRects37, "data_tc/ui/station_37_battle_shinkou_tc.g1t.zp"},
    {1059, 747, 9, kRscRects45, "data_tc/ui/station_45_hanyou_tc.g1t.zp"},
    {1060, 756, 1050, kRscRects50, "data_tc/ui/station_50_main_tc.g1t.zp"},
    {1061, 1806, 109, kRscRects51, "data_tc/ui/station_51_duel_tc.g1t.zp"},
    {1062, 1915, 136, kRscRects55, "data_tc/ui/station_55_info_tc.g1t.zp"},
};

// Checks the end of the last row (1915 + 136 = 2051); a gap between earlier rows would pass
// unnoticed.
static_assert(kStations[kRscStationCount - 1].firstId + kStations[kRscStationCount - 1].spriteCount == kRscSpriteCount);

template <int Slot>
bool MakeStation(RscStationTable& table) {
    auto* station = GameNew<RscStationStuff::CRscStation<Slot>>();
    if (station == nullptr) return false;
    // Stored before loading, so that ReleaseRscStations also finds and frees a station whose load
    // failed.
    table.stations[Slot] = station;
    return station->Load();
}

template <int... Slots>
bool MakeStations(RscStationTable& table, std::integer_sequence<int, Slots...>) {
    // The fold stops at the first failure, which leaves the later slots null.
    return (MakeStation<Slots>(table) && ...);
}

}  // namespace

const SRscStationInfo& GetRscStationInfo(int slot) { return kStations[slot]; }

namespace RscStationStuff {

CRscStationBase::~CRscStationBase() { ReleasePack(); }

const vhgl::S_DX9_GD_TEX_CTX* CRscStationBase::GetSpriteTexture(int local) const {
    if (pack_ == nullptr) return nullptr;
    return pack_->GetEntry(GetSpriteRect(local).textureIndex);
}

void CRscStationBase::ReleasePack() {
    if (pack_ != nullptr) pack_->Release();
    // Clearing the pointer makes a repeated call harmless: ReleaseRscStations releases the pack
    // and the destructor then comes here again.
    pack_ = nullptr;
}

bool CRscStationBase::LoadFromEntry(int entry) {
    ReleasePack();
    pack_ = LoadTexturePackFromArchive(entry);
    return pack_ != nullptr;
}

}  // namespace RscStationStuff

bool CreateRscStations() {
    if (g_RscStationTable != nullptr) return false;
    RscStationTable* table = GameNew<RscStationTable>();
    if (table == nullptr) return false;
    // The table stays published even if a station fails below, so a retry returns false until
    // ReleaseRscStations has run.
    g_RscStationTable = table;
    return MakeStations(*table, std::make_integer_sequence<int, kRscStationCount>{});
}

void ReleaseRscStations() {
    RscStationTable* table = g_RscStationTable;
    if (table == nullptr) return;
    for (RscStationStuff::CRscStationBase*& station : table->stations) {
        if (station == nullptr) continue;
        station->ReleasePack();
        GameDelete(station);
        station = nullptr;
    }
    GameDelete(table);
    g_RscStationTable = nullptr;
}

RscStationStuff::CRscStationBase* FindRscStation(RscStationTable* table, RSC_SPRITE_ID& id) {
    if (table == nullptr || id < 0 || id >= kRscSpriteCount) return nullptr;
    for (int slot = 0; slot < kRscStationCount; ++slot) {
        const SRscStationInfo& info = kStations[slot];
        // Testing the upper end is enough because the rows ascend: id 650 is not below 628 but is
        // below 676, so it becomes local index 22 of slot 1.
        if (id < info.firstId + info.spriteCount) {
            id -= info.firstId;
            return table->stations[slot];
        }
    }
    return nullptr;
}
