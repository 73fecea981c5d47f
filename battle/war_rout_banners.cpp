#include "battle/war_rout_banners.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"

namespace {

constexpr int kDefeatNoticeOfficers = 1300;

// What a notice shows, taken when the unit is beaten: the unit itself leaves the table at the end
// of the frame.
struct SDefeatNotice {
    int index = -1;
    int leader = -1;
    std::uint8_t side = 0;
    std::uint8_t commander = 0;
    std::array<float, 3> at{};
};

// The noted units, in the order they were beaten.
std::vector<SDefeatNotice> gDefeatNotices;

}  // namespace

void NoteWarUnitDefeated(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr || GetBattleSceneWin() == nullptr) return;
    const int index = battle_butai_field::GetIndex(*unit->record);
    if (index < 0 || index >= kWarUnitCount) return;
    if (std::any_of(gDefeatNotices.begin(), gDefeatNotices.end(), [&](const SDefeatNotice& n) { return n.index == index; })) return;
    const int leader = GetBattleButaiLeader(unit->record);
    if (leader < 0 || leader >= kDefeatNoticeOfficers) return;
    // The notice's side: the player's side or the other; in a watched battle side 0 of the battle
    // base or side 1, and none for a unit standing in neither.
    bool left = IsPlayerSideUnit(unit);
    if (const CWarField* root = GetWarField(); root != nullptr && root->watchingMode != 0) {
        const CBattleBase* base = GetCurrentBattleBase();
        const int side = base != nullptr ? base->FindButaiSide(battle_butai_field::GetButaiId(*unit->record)) : 2;
        if (side != 0 && side != 1) return;
        left = side == 0;
    }
    SDefeatNotice notice;
    notice.index = index;
    notice.leader = leader;
    notice.side = static_cast<std::uint8_t>(left ? 1 : 0);
    notice.commander = static_cast<std::uint8_t>(leader == GetBattleSideCommander(unit->side) ? 1 : 0);
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    notice.at = {p[0], p[1], p[2]};
    gDefeatNotices.push_back(notice);
}

void PlayDefeatNotices() {
    if (gDefeatNotices.empty()) return;
    // The notices play at once, each in its own frames; a unit beaten meanwhile waits for the next step.
    const std::vector<SDefeatNotice> notices = std::move(gDefeatNotices);
    gDefeatNotices.clear();
    CBattleSceneWin* scene = GetBattleSceneWin();
    if (scene == nullptr) return;
    // The notices tell of what came before the presentation the same step asked for (the end of the
    // battle that the last beaten unit decided): it waits for them.
    const SPresentationRequest waiting = scene->request;
    for (const SDefeatNotice& notice : notices) {
        scene->worldPosition = {notice.at[0], notice.at[1], notice.at[2], 0.0f};
        scene->commanderUnit = notice.commander;
        (void)scene->RequestPresentation({notice.leader, kSceneUnitRouted, notice.side, -1});
    }
    if (waiting.kind != -1) scene->request = waiting;
}

void ClearDefeatNotices() { gDefeatNotices.clear(); }

int CountDefeatNotices() { return static_cast<int>(gDefeatNotices.size()); }
