#include "battle/war_rout_banners.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"

namespace {

constexpr int kRoutBannerOfficers = 1300;

// The noted units by their battle unit index, in the order they broke.
std::vector<int> gRoutBannerUnits;

}  // namespace

void NoteWarUnitRouted(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return;
    const int index = battle_butai_field::GetIndex(*unit->record);
    if (index < 0 || index >= kWarUnitCount) return;
    if (std::find(gRoutBannerUnits.begin(), gRoutBannerUnits.end(), index) != gRoutBannerUnits.end()) return;
    gRoutBannerUnits.push_back(index);
}

void PlayRoutedBanners() {
    if (gRoutBannerUnits.empty()) return;
    // The banners play at once, each in its own frames; a unit noted meanwhile waits for the next step.
    const std::vector<int> units = std::move(gRoutBannerUnits);
    gRoutBannerUnits.clear();
    for (const int index : units) {
        CBattleSceneWin* scene = GetBattleSceneWin();
        if (scene == nullptr) return;
        const CWarUnit* unit = FindWarUnitByIndex(index);
        if (unit == nullptr || unit->record == nullptr || unit->record->GetTroops() <= 0) continue;
        const int leader = GetBattleButaiLeader(unit->record);
        if (leader < 0 || leader >= kRoutBannerOfficers) continue;
        float p[3];
        GetWarUnitRecordPosition(unit, p);
        scene->worldPosition = {p[0], p[1], p[2], 0.0f};
        scene->commanderUnit = leader == GetBattleSideCommander(unit->side) ? 1 : 0;
        const auto side = static_cast<std::uint8_t>(IsPlayerSideUnit(unit) ? 1 : 0);
        (void)scene->RequestPresentation({leader, kSceneUnitRouted, side, -1});
    }
}

void ClearRoutedBanners() { gRoutBannerUnits.clear(); }

int CountRoutedBanners() { return static_cast<int>(gRoutBannerUnits.size()); }
