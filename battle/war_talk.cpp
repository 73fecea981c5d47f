// The battle talk: the player's officer and the leading officer of his side exchange two lines
// in the message window, after which the battle goes on.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_missions.h"
#include "battle/siege_queries.h"
#include "battle/war_effect_chains.h"
#include "battle/war_field.h"
#include "battle/tactic_use.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/story_fields.h"
#include "march/battle_record_fields.h"
#include "rules/army_command.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

// Stages one short exchange between the top officer of the player's force and the player's own
// officer. Run takes a pending request, has the speakers chosen, shows both lines and clears the
// choice again. The choice gathers the candidate units into a shared list, then tries the chain
// talk and, failing that, the neighbour talk, both of which read that list. Talk marks left on
// unit records keep a later neighbour talk from starting while a candidate still carries one.
constexpr int kTalkOfficerLimit = 1300;
constexpr int kTalkMarked = 2;
constexpr int kTalkVoiceFirst = 47;
constexpr int kTalkVoiceReply = 40;
constexpr int kTalkReply = 12626;
constexpr int kTalkPostCodes = 20;
// Indexed by the talk's kind, 0 to 2, so the order of the entries matters.
constexpr std::array<int, 3> kTalkFirstLines = {12625, 12598, 12599};

// The candidates of the last choice: the units of the player's force on his side with troops.
std::array<CWarUnit*, kWarUnitCount> g_talkUnits{};
// Only the first g_talkCount entries count; those behind them may be left from an earlier choice.
int g_talkCount = 0;

int TalkPost(int officer) {
    const CBushou* b = FindBushou(officer);
    return b != nullptr ? b->GetPost() : -1;
}

bool TalkListsOfficer(const CWarUnit* unit, int officer) {
    const CButai* butai = unit->GetButai();
    if (butai == nullptr) return false;
    for (unsigned n = 0; n < 3; ++n) {
        if (butai->GetBushouId(n) == officer) return true;
    }
    return false;
}

// An id of 1300 or more counts as no leader and gives -1, as does a unit without a butai.
int TalkLeader(const CWarUnit* unit) {
    const CButai* butai = unit->GetButai();
    const int id = butai != nullptr ? butai->GetBushouId(0) : -1;
    return id >= 0 && id < kTalkOfficerLimit ? id : -1;
}

// The order of the two posts matters: 3 with 4 fits, but 4 with 3 does not. A missing post of -1
// never fits.
bool TalkPostsFit(int a, int b) {
    auto in = [](int p, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), p) != set.end(); };
    return (in(a, {0, 1, 3}) && in(b, {1, 3, 4})) || (in(a, {4, 5, 7}) && in(b, {5, 7})) || (in(a, {8, 9, 11}) && in(b, {9, 11}));
}

}  // namespace

// Everything is reset first, so an early return leaves kind at -1 and Run shows nothing.
void CWarTalk::ChooseSpeakers() {
    kind = -1;
    officers = {-1, -1};
    officerC = -1;
    g_talkCount = 0;
    const int own = GetPlayerBushouId();
    if (own < 0 || own >= kTalkOfficerLimit) return;
    officers[1] = own;
    const CWarUnit* player = FindPlayerWarUnit();
    std::vector<CBushou*> all;
    if (player != nullptr && player->record != nullptr) {
        if (const WarUnitList* table = GetWarUnitTable()) {
            for (CWarUnit* unit : *table) {
                if (unit == nullptr) break;
                if (unit->side != player->side || IsWarUnitWithoutTroops(unit) || !IsPlayerForceUnit(unit)) continue;
                g_talkUnits[static_cast<std::size_t>(g_talkCount++)] = unit;
                const CButai* butai = unit->GetButai();
                for (unsigned n = 0; n < 3; ++n) {
                    if (CBushou* b = FindBushou(butai->GetBushouId(n))) all.push_back(b);
                }
            }
        }
    }
    // This may turn out to be the player's own officer. Both attempts below then refuse, since
    // nobody talks to himself.
    officers[0] = all.empty() ? -1 : SelectTopBushou(all);
    if (!TryChainTalk()) (void)TryNeighbourTalk();
}

// Needs two different officers whose posts fit, then marks all candidate units, not only those of
// the speakers.
bool CWarTalk::TryChainTalk() {
    if (officers[0] == officers[1] || !TalkPostsFit(TalkPost(officers[0]), TalkPost(officers[1]))) return false;
    for (int i = 0; i < g_talkCount; ++i) {
        if (CBattleButai* r = g_talkUnits[static_cast<std::size_t>(i)]->record) battle_butai_field::SetTalkMark(*r, kTalkMarked);
    }
    kind = 0;
    return true;
}

// Looks for the nearest units whose leader's post code is not below the player's, and names the
// top officer among their leaders as the third person of the talk.
bool CWarTalk::TryNeighbourTalk() {
    const CWarUnit* player = FindPlayerWarUnit();
    if (officers[0] == officers[1] || player == nullptr) return false;
    int ownCode = TalkPost(officers[1]);
    // Codes of 20 and above count as -1, the same as no post. If the player's own code is -1, no
    // unit is turned away by its code.
    if (ownCode >= kTalkPostCodes) ownCode = -1;
    std::array<CWarUnit*, kWarUnitCount> near{};
    int n = 0;
    for (int i = 0; i < g_talkCount; ++i) {
        CWarUnit* unit = g_talkUnits[static_cast<std::size_t>(i)];
        const int mark = unit->record != nullptr ? battle_butai_field::GetTalkMark(*unit->record) : 0;
        // One marked candidate is enough to call the talk off, and this is checked before any new
        // mark is set.
        if (mark == 1 || mark == 2) return false;
    }
    for (int i = 0; i < g_talkCount; ++i) {
        CWarUnit* unit = g_talkUnits[static_cast<std::size_t>(i)];
        if (unit == player || TalkListsOfficer(unit, officers[0])) continue;
        if (HasProvokeStatus(unit) || IsUnderMovingTactic(unit)) continue;
        int code = TalkPost(TalkLeader(unit));
        if (code >= kTalkPostCodes) code = -1;
        if (code < ownCode) continue;
        // Ascending by distance; an equal distance goes after those already placed.
        const float d = GetWarUnitDistance(player, unit);
        // Insertion from the back: with distances 5 and 9 placed, a new 5 moves the 9 up and lands
        // between them.
        int at = n;
        while (at > 0 && GetWarUnitDistance(player, near[static_cast<std::size_t>(at - 1)]) > d) {
            near[static_cast<std::size_t>(at)] = near[static_cast<std::size_t>(at - 1)];
            --at;
        }
        near[static_cast<std::size_t>(at)] = unit;
        ++n;
    }
    if (n < 2) return false;
    // Half of the units found, rounded down, and at most three: 2 or 3 give 1, 4 or 5 give 2, 6 or
    // more give 3.
    const int taken = n < 6 ? n / 2 : 3;
    std::vector<CBushou*> leaders;
    for (int i = 0; i < taken; ++i) {
        CWarUnit* unit = near[static_cast<std::size_t>(i)];
        if (unit->record != nullptr) battle_butai_field::SetTalkMark(*unit->record, kTalkMarked);
        if (CBushou* b = FindBushou(TalkLeader(unit))) leaders.push_back(b);
    }
    officerC = leaders.empty() ? -1 : SelectTopBushou(leaders);
    // A single unit taken selects the first line at index 2, several the one at index 1.
    kind = taken == 1 ? 2 : 1;
    return true;
}

void CWarTalk::Run() {
    if (pending == 0) return;
    // Cleared before anything else, so a request is used up even when no speakers are found.
    pending = 0;
    ChooseSpeakers();
    CWarField* root = GetWarField();
    if (root != nullptr) ResetWarFieldWindows(root);
    if (kind >= 0 && kind <= 2) {
        const int a = officers[0];
        const int b = officers[1];
        CMessageManager& m = GetMessageManager();
        CMessageWin& win = GetMessageWin();
        (void)PlayOfficerVoice(kTalkVoiceFirst, a, b, nullptr);
        m.ClearArgs();
        m.SetBushouArg(a, 0);
        m.SetBushouArg(b, 1);
        // Only the neighbour talk has a third officer to name.
        if (kind != 0) m.SetBushouArg(officerC, 2);
        win.SetSpeakerFace(b, 2, 0);
        win.ShowSpeakerMessage(a, GetMessage(static_cast<std::uint32_t>(kTalkFirstLines[static_cast<std::size_t>(kind)])), 0);
        win.CloseMessage(true);
        (void)PlayOfficerVoice(kTalkVoiceReply, b, a, nullptr);
        // The speakers swap roles for the reply, so the arguments are cleared and set again the
        // other way round.
        m.ClearArgs();
        m.SetBushouArg(b, 0);
        m.SetBushouArg(a, 1);
        win.SetSpeakerFace(a, 0, 0);
        win.ShowSpeakerMessage(b, GetMessage(kTalkReply), 2, 0, 2);
        win.CloseMessage(true);
        // Only the chain talk is recorded as seen in the game state.
        if (kind == 0) SetChainTalkSeen(GetGameData().state, true);
    }
    kind = -1;
    // The player's id in officers[1] stays until the next choice sets it anew.
    officers[0] = -1;
    officerC = -1;
}
