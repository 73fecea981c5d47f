/*
 * Runs the list of mission lines and answers which units, camps and gate parts a shown mission
 * aims at. AddMission claims a free line and leaves it in the new state; Update then slides it in,
 * and later sends a stamped line out and frees a finished one. ShowMissionResult puts the stamp
 * on, and Rebuild fills the list again from the mission slots without the entrance. A line holds
 * only a slot number, its kind, an officer and its order in the stack; the mission itself is read
 * from the war's table whenever it is needed. One speech control serves all lines.
 */
#include "battle/screen/mission_info.h"

#include <algorithm>
#include <cstddef>

#include "app/app_main.h"
#include "battle/ai/war_missions.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "march/battle_record_fields.h"
#include "rules/player.h"
#include "sound/sound_entry.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kMissionInfoLayer = 7;
constexpr int kMissionInfoWidth = 257;
constexpr int kMissionInfoHeight = 164;
constexpr int kMissionLineLeft = 27;
constexpr int kMissionLineBottom = 120;
constexpr int kMissionLineWidth = 230;
constexpr int kMissionLineHeight = 44;
// Negative because the stack grows upwards from the bottom place: order 0 stands at y 120, order 1
// at 90 and order 2 at 60.
constexpr int kMissionLineStep = -30;
// A line slides |step| / 10 x 2 units a frame towards its place.
constexpr int kMissionLineSlide = 6;
constexpr int kMissionRoom = 3;
// The mission's kind is added to this and to the answer's base, so kind 2 is announced with 12602
// and answered with 12647.
constexpr int kMissionAnnounce = 12600;
constexpr int kMissionAnswer = 12645;
constexpr int kMissionOpenSound = 280;
constexpr int kMissionWonSound = 8;
constexpr int kMissionLostSound = 10;
constexpr int kMissionGiverVoice = 120;
constexpr int kMissionUnitIds = 1000;

// Told of every added mission with -1 and of every result with 1 or 0, before any check, so it
// also hears of missions that get no line.
CBattlePutSimplifiedNinmuInfoManager::Watcher g_missionInfoWatcher = nullptr;

bool MissionInfoOfficer(int officer) { return officer >= 0 && officer < kMissionLineOfficers; }

// The leader of the mission's target unit, -1 when it has none.
int MissionTargetLeader(const SWarMission& m) {
    if (m.targetUnit < 0 || m.targetUnit >= kWarUnitCount) return -1;
    const CBattleButai* record = GetBattleButaiRecord(m.targetUnit);
    if (record == nullptr) return -1;
    // The record leads to a unit id, and only an id below the limit is followed to the unit and
    // its first officer. Any break in this chain gives -1, which the line takes as no officer.
    const int unitId = battle_butai_field::GetButaiId(*record);
    if (unitId < 0 || unitId >= kMissionUnitIds) return -1;
    const CButai* unit = record->GetButai();
    const int leader = unit != nullptr ? unit->GetBushouId(0) : -1;
    return MissionInfoOfficer(leader) ? leader : -1;
}

// The missions a line shows.
template <class F>
bool AnyShownMission(F&& test) {
    const CBattlePutSimplifiedNinmuInfoManager* win = GetMissionInfoWindow();
    if (win == nullptr) return false;
    for (int i = 0; i < kMissionInfoLines; ++i) {
        const CBattlePutSimplifiedNinmuInfo& line = win->Line(i);
        // Free lines hold mission -1 and must be passed over before the table is read.
        if (line.mission < 0 || line.mission >= kWarMissionSlots || !line.HasShownKind()) continue;
        if (test(GetWarMission(line.mission))) return true;
    }
    return false;
}

}  // namespace

CBattlePutSimplifiedNinmuInfoManager::CBattlePutSimplifiedNinmuInfoManager() {
    layer = kMissionInfoLayer;
    visible = 0;
    for (CBattlePutSimplifiedNinmuInfo& line : lines_) line.visible = 0;
    speech_.visible = 0;
}

void CBattlePutSimplifiedNinmuInfoManager::SetWatcher(Watcher watcher) { g_missionInfoWatcher = watcher; }

// Clears only the bookkeeping: the -1 in mission makes the line free for FindFreeLine, and the -1
// in order makes Update pass it by. Visibility and place are left to the caller.
void CBattlePutSimplifiedNinmuInfoManager::FreeLine(CBattlePutSimplifiedNinmuInfo& line) {
    line.mission = -1;
    line.kind = kMissionLineNoKind;
    line.officer = -1;
    line.lineState = kMissionLineFree;
    line.order = -1;
}

void CBattlePutSimplifiedNinmuInfoManager::Open() {
    const SAnchor at = GetBattleMissionInfoAnchor();
    layer = kMissionInfoLayer;
    x = at.x;
    y = at.y;
    width = kMissionInfoWidth;
    height = kMissionInfoHeight;
    CCmnWindow::Open();
    SetActive(false);
    // All lines are emptied here, so missions already running appear only after Rebuild or
    // AddMission.
    ResetLines();
    for (CBattlePutSimplifiedNinmuInfo& line : lines_) AddChild(&line, layer);
    AddChild(&speech_, layer);
}

void CBattlePutSimplifiedNinmuInfoManager::ResetLines() {
    for (CBattlePutSimplifiedNinmuInfo& line : lines_) {
        FreeLine(line);
        line.x = kMissionLineLeft;
        line.y = kMissionLineBottom;
        line.width = kMissionLineWidth;
        line.height = kMissionLineHeight;
        line.SetVisible(false);
    }
    speech_.x = 15;
    speech_.y = 0;
    speech_.width = 286;
    speech_.height = 52;
    speech_.Clear();
}

void CBattlePutSimplifiedNinmuInfoManager::Close() {
    // The lines and the speech are taken out as children before the base window closes, the
    // reverse of Open.
    for (CBattlePutSimplifiedNinmuInfo& line : lines_) {
        FreeLine(line);
        line.SetVisible(false);
        RemoveChild(&line);
    }
    speech_.Hide();
    RemoveChild(&speech_);
    CCmnWindow::Close();
}

bool CBattlePutSimplifiedNinmuInfoManager::HasRoom() const {
    int n = 0;
    for (const CBattlePutSimplifiedNinmuInfo& line : lines_) {
        if (line.mission < 0 || !line.HasShownKind()) continue;
        // Only lines sliding in or standing count. A stamped or leaving line already makes room
        // for the next mission, and a new one counts once Update has started it.
        n += line.lineState == kMissionLineSlidingIn || line.lineState == kMissionLineShown ? 1 : 0;
    }
    return n < kMissionRoom;
}

CBattlePutSimplifiedNinmuInfo* CBattlePutSimplifiedNinmuInfoManager::FindFreeLine() {
    for (CBattlePutSimplifiedNinmuInfo& line : lines_) {
        // A line whose kind cannot be shown is as good as free and may be overwritten.
        if (line.mission == -1 || !line.HasShownKind()) return &line;
    }
    return nullptr;
}

// Takes the highest order plus one and fills no gaps: orders 0 and 2 give 3. An empty list gives
// 0.
int CBattlePutSimplifiedNinmuInfoManager::NextOrder() const {
    int top = -1;
    for (const CBattlePutSimplifiedNinmuInfo& line : lines_) top = std::max(top, line.order);
    return top + 1;
}

SViewPoint CBattlePutSimplifiedNinmuInfoManager::StartPosition(int order) const {
    if (order <= 0) return {kMissionLineLeft, kMissionLineBottom};
    for (const CBattlePutSimplifiedNinmuInfo& line : lines_) {
        // The place is taken from where the line below stands now, which may still be sliding: if
        // it is at y 96, the new one starts at 66 and both go on down together.
        if (line.order == order - 1) return {kMissionLineLeft, line.y + kMissionLineStep};
    }
    return {kMissionLineLeft, kMissionLineBottom + order * kMissionLineStep};
}

// Closes the gaps but keeps the sequence: orders 0, 2 and 3 become 0, 1 and 2. The lines are
// collected first and renumbered afterwards, so a changed order cannot be met again in the search.
void CBattlePutSimplifiedNinmuInfoManager::CompactOrders() {
    std::array<CBattlePutSimplifiedNinmuInfo*, kMissionInfoLines> sorted{};
    int n = 0;
    for (int order = 0; order < kMissionInfoLines; ++order) {
        for (CBattlePutSimplifiedNinmuInfo& line : lines_) {
            if (line.order == order) sorted[static_cast<std::size_t>(n++)] = &line;
        }
    }
    for (int i = 0; i < n; ++i) sorted[static_cast<std::size_t>(i)]->order = i;
}

CBattlePutSimplifiedNinmuInfo* CBattlePutSimplifiedNinmuInfoManager::AddMission(int mission) {
    if (g_missionInfoWatcher != nullptr) g_missionInfoWatcher(mission, -1);
    for (CBattlePutSimplifiedNinmuInfo& line : lines_) {
        // Adding a mission twice gives back its present line and does not announce it again.
        if (line.mission == mission && line.HasShownKind()) return &line;
    }
    if (!HasRoom()) return nullptr;
    speech_.Clear();
    const SWarMission m = GetWarMission(mission);
    const int kind = mission >= 0 && mission < kWarMissionSlots ? m.kind : kMissionLineNoKind;
    const int player = GetPlayerBushouId();
    if (!MissionInfoOfficer(player)) return nullptr;
    // The announcement is only prepared here; Update starts it in the step that slides the line
    // in.
    if (kind >= 0 && kind < kMissionLineShownKinds && MissionInfoOfficer(m.giver))
        speech_.SetMissionLine(m.giver, m.giver, player, kMissionAnnounce + kind);
    CBattlePutSimplifiedNinmuInfo* line = FindFreeLine();
    if (line == nullptr) return nullptr;
    const int order = NextOrder();
    line->mission = mission;
    line->kind = kind;
    line->officer = MissionTargetLeader(m);
    // Place, sound and voice all wait for the next Update, which acts on this state.
    line->lineState = kMissionLineNew;
    line->order = order;
    return line;
}

void CBattlePutSimplifiedNinmuInfoManager::ShowMissionResult(int mission, bool achieved) {
    if (g_missionInfoWatcher != nullptr) g_missionInfoWatcher(mission, achieved ? 1 : 0);
    for (CBattlePutSimplifiedNinmuInfo& line : lines_) {
        // The second test matters because free lines hold -1, and a call with mission -1 would
        // otherwise stamp them.
        if (line.mission != mission || line.mission < 0) continue;
        // A line already stamped keeps its look; the sound and the answer still come.
        if (!achieved) {
            line.StartFailureStamp();
            if (!IsQuitRequested()) (void)PlaySe(kMissionLostSound);
            // A failure gets its stamp and sound but no spoken answer.
            continue;
        }
        line.StartSuccessStamp();
        if (!IsQuitRequested()) (void)PlaySe(kMissionWonSound);
        const SWarMission m = GetWarMission(mission);
        const int player = GetPlayerBushouId();
        if (mission >= 0 && mission < kWarMissionSlots && MissionInfoOfficer(m.giver) && MissionInfoOfficer(player) &&
            line.HasShownKind()) {
            speech_.Clear();
            // The roles turn round against the announcement: now the player speaks and the giver
            // is addressed.
            speech_.SetResultLine(player, player, m.giver, line.officer, kMissionAnswer + line.kind);
            speech_.ShowResultLine();
        }
    }
}

void CBattlePutSimplifiedNinmuInfoManager::Rebuild() {
    for (CBattlePutSimplifiedNinmuInfo& line : lines_) FreeLine(line);
    std::array<int, kWarMissionSlots> listed{};
    int n = 0;
    for (int slot = 0; slot < kWarMissionSlots; ++slot) {
        const SWarMission m = GetWarMission(slot);
        if (m.state == MISSION_EMPTY) continue;
        // Descending keys; an equal key goes after the one listed before it.
        int at = n;
        while (at > 0 && GetWarMission(listed[static_cast<std::size_t>(at - 1)]).elapsedFrames < m.elapsedFrames) --at;
        // Shifts the shorter-running missions up by one to open the place. With 50, 90 and 90
        // elapsed frames in slots 0, 1 and 2, the list becomes 1, 2, 0, so the longest-running
        // mission gets the bottom line.
        for (int k = n; k > at; --k) listed[static_cast<std::size_t>(k)] = listed[static_cast<std::size_t>(k - 1)];
        listed[static_cast<std::size_t>(at)] = slot;
        ++n;
    }
    for (int i = 0; i < n; ++i) {
        const int slot = listed[static_cast<std::size_t>(i)];
        const SWarMission m = GetWarMission(slot);
        CBattlePutSimplifiedNinmuInfo* line = FindFreeLine();
        // When the lines run out, the missions left over are those that have run the shortest.
        if (line == nullptr) break;
        const int order = NextOrder();
        line->mission = slot;
        line->kind = m.kind;
        line->officer = MissionTargetLeader(m);
        line->lineState = kMissionLineNew;
        line->order = order;
    }
    for (CBattlePutSimplifiedNinmuInfo& line : lines_) {
        if (line.mission < 0 || !line.HasShownKind()) continue;
        // Puts the line up without sound, speech or entrance. One that cannot be shown this way is
        // freed again.
        if (!line.ShowAtOnce()) {
            FreeLine(line);
            continue;
        }
        line.x = kMissionLineLeft;
        line.y = kMissionLineBottom + line.order * kMissionLineStep;
        line.width = kMissionLineWidth;
        line.height = kMissionLineHeight;
    }
}

void CBattlePutSimplifiedNinmuInfoManager::Update() {
    for (CBattlePutSimplifiedNinmuInfo& line : lines_) {
        if (line.order < 0) continue;
        switch (line.lineState) {
        case kMissionLineNew: {
            // A kind the line cannot show lets the line go at once: the opening sound still plays,
            // while the speech (never set for such a kind) and the giver's voice (the freed line has
            // no mission) stay silent.
            if (!line.SlideIn()) FreeLine(line);
            // A line freed just above has order -1, for which StartPosition gives the bottom
            // place.
            const SViewPoint at = StartPosition(line.order);
            line.x = at.x;
            line.y = at.y;
            line.width = kMissionLineWidth;
            line.height = kMissionLineHeight;
            speech_.Start();
            if (!IsQuitRequested()) (void)PlaySe(kMissionOpenSound);
            const int player = GetPlayerBushouId();
            const SWarMission m = GetWarMission(line.mission);
            if (MissionInfoOfficer(player) && MissionInfoOfficer(m.giver)) (void)PlayOfficerVoice(kMissionGiverVoice, m.giver, player, nullptr);
            break;
        }
        case kMissionLineStamped:
            // The values of the slide are reset here so that the way out starts from a fully
            // opaque line at its own place.
            line.lineState = kMissionLineSlidingOut;
            line.step = 0.0f;
            line.alpha = 255;
            line.slideX = line.slideY = 0.0f;
            break;
        case kMissionLineFinished:
            line.Finish();
            FreeLine(line);
            // Renumbering is what makes the others move: orders 1 and 2 become 0 and 1, their
            // targets become 120 and 90, and the loop below brings them there.
            CompactOrders();
            break;
        default:
            break;
        }
    }
    for (CBattlePutSimplifiedNinmuInfo& line : lines_) {
        if (line.mission < 0 || !line.HasShownKind() || line.order < 0) continue;
        const int target = kMissionLineBottom + line.order * kMissionLineStep;
        // Lines only move down, 6 a frame, so a step of 30 takes five frames. The minimum stops
        // the last one on its target: 117 + 6 gives 120, not 123.
        if (line.y < target) line.y = std::min(line.y + kMissionLineSlide, target);
    }
}

CBattlePutSimplifiedNinmuInfoManager* GetMissionInfoWindow() {
    CWarField* root = GetWarField();
    return root != nullptr ? &root->ninmuInfo : nullptr;
}

// Only kinds 0, 2 and 5 are matched against a unit. The comparison uses the index of the unit's
// record, and a unit without a record is no target.
bool IsMissionTargetUnit(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    const int index = battle_butai_field::GetIndex(*unit->record);
    return AnyShownMission([index](const SWarMission& m) {
        return (m.kind == 0 || m.kind == 2 || m.kind == 5) && m.targetUnit < kWarUnitCount && m.targetUnit == index;
    });
}

bool IsMissionTargetCamp(int camp) {
    if (camp < 0 || camp >= kWarCamps) return false;
    const CWarUnit* player = FindPlayerWarUnit();
    // The camp state that kind 9 looks for depends on the player's side: 1 for side 0, and 2 for
    // side 1 or when there is no player unit. Any other side gives -1 and matches nothing.
    const int held = player != nullptr && player->side == 0 ? 1 : player == nullptr || player->side == 1 ? 2 : -1;
    return AnyShownMission([camp, held](const SWarMission& m) {
        if ((m.kind == 1 || m.kind == 3 || m.kind == 4) && m.camp < kWarCamps && m.camp == camp) return true;
        // Kind 9 names no single camp, so every camp in the wanted state counts as a target.
        return m.kind == 9 && held >= 0 && GetCampState(camp) == held;
    });
}

// For kinds 6 and 8 the mission's camp field holds a place number past the camps. Numbers below
// kWarCamps are refused here and belong to IsMissionTargetCamp.
bool IsMissionTargetPlace(int place) {
    if (place < kWarCamps || place >= kWarCamps + kWarGateParts) return false;
    return AnyShownMission([place](const SWarMission& m) { return (m.kind == 6 || m.kind == 8) && m.camp == place; });
}
