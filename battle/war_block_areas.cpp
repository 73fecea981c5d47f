// The blocked areas of a kind-27 stage (see war_block_areas.h).
#include "battle/war_block_areas.h"

#include <algorithm>
#include <cstddef>

#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field_grid.h"
#include "battle/war_objects.h"
#include "data/battle_base.h"
#include "data/chikei.h"
#include "march/battle_record_fields.h"
#include "march/ground_height.h"
#include "rules/random.h"
#include "stage/terrain/stage_desc.h"

namespace {

// Each row's position must equal its kind, because IsInAreaOf uses the kind as the index. The half
// extents exclude the centre cell: kind 2, with 17 and 7, covers 35 by 15 cells.
constexpr std::array<SBlockAreaKind, 4> kBlockAreaKinds{{
    {0, 18, 30, 7, 7},
    {1, 19, 50, 4, 4},
    {2, 20, 30, 17, 7},
    {3, 21, 50, 8, 4},
}};
constexpr int kBlockAreaPeriod = 65000;
constexpr int kBlockAreaKeyMax = 65535;

}  // namespace

const std::array<SBlockAreaKind, 4>& GetBlockAreaKinds() { return kBlockAreaKinds; }

bool RollBlockAreaChance(int percent, int cx, int cz) {
    const CBattleBase* base = GetCurrentBattleBase();
    // The key is held within 0-65535; a missing battle base gives 0 and still a repeatable result.
    const int key = base != nullptr ? std::clamp(battle_base_field::GetAreaKey(*base), 0, kBlockAreaKeyMax) : 0;
    // Equal inputs give an equal draw, so nothing has to be saved. With 30 percent the draws 0-29
    // accept the marker.
    return SeededRandom(100, kBlockAreaPeriod, key, cx, cz, 0, 0) < percent;
}

namespace {

// Indexed by kind: 248 for kind 0, 247 for kind 1. The length of this table also decides which
// kinds show an effect.
constexpr std::array<int, 2> kBlockAreaEffects{248, 247};

// A small area shows its lasting ground effect at the cell's centre; the large ones are the
// stage's own objects.
void ShowBlockArea(const CWarBlockAreas::Area& area) {
    CWarEffectSlots* slots = GetWarEffectSlots();
    if (slots == nullptr || area.kind < 0 || area.kind >= static_cast<int>(kBlockAreaEffects.size())) return;
    const SWarVec4 c = CellToWorld(area.cx, area.cz);
    (void)slots->StartAreaEffect(kBlockAreaEffects[static_cast<std::size_t>(area.kind)], {c.x, GetGroundHeight(c.x, c.z), c.z, 1.0f});
}

}  // namespace

// A default Area has kind -1, which is what Populate takes for a free slot.
void CWarBlockAreas::Empty() { areas.fill(Area{}); }

// Adds to the free slots and does not clear the old ones, so Empty has to come first when a new
// set is wanted.
void CWarBlockAreas::Populate() {
    if (!IsBattleStageKind27()) return;
    const CStageDesc& desc = GetStageDesc();
    const int nx = static_cast<int>(desc.cellsX);
    const int nz = static_cast<int>(desc.cellsZ);
    // The scan order decides which markers get the 32 slots, so swapping the loops would change
    // the areas of a crowded stage.
    for (int x = 0; x < nx; ++x) {
        for (int z = 0; z < nz; ++z) {
            const CChikei* cell = GetStageCell(x, z);
            // A missing cell gets -1, which matches no marker kind.
            const int id = cell != nullptr ? chikei_field::GetTerrainId(*cell) : -1;
            const auto kind = std::find_if(kBlockAreaKinds.begin(), kBlockAreaKinds.end(),
                                           [id](const SBlockAreaKind& k) { return k.markerCell == id; });
            if (kind == kBlockAreaKinds.end() || !RollBlockAreaChance(kind->percent, x, z)) continue;
            const auto free = std::find_if(areas.begin(), areas.end(), [](const Area& a) { return a.kind < 0; });
            // With all slots taken the entire scan ends, not just this column.
            if (free == areas.end()) return;
            *free = {kind->kind, x, z};
            ShowBlockArea(*free);
        }
    }
}

// Tests the pair firstKind and firstKind + 1. Free slots have kind -1 and match neither pair, so
// the table is never indexed with it. An area of kind 1 at cell (10, 10) covers 6 to 14 on both
// axes.
bool CWarBlockAreas::IsInAreaOf(int cx, int cz, int firstKind) const {
    for (const Area& a : areas) {
        if (a.kind != firstKind && a.kind != firstKind + 1) continue;
        const SBlockAreaKind& k = kBlockAreaKinds[static_cast<std::size_t>(a.kind)];
        if (cx >= a.cx - k.halfX && cx <= a.cx + k.halfX && cz >= a.cz - k.halfZ && cz <= a.cz + k.halfZ) return true;
    }
    return false;
}

bool CWarBlockAreas::IsInSmallArea(int cx, int cz) const { return IsInAreaOf(cx, cz, 0); }
bool CWarBlockAreas::IsInLargeArea(int cx, int cz) const { return IsInAreaOf(cx, cz, 2); }
