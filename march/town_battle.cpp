// The daily step of a town battlefield: the holding armies' strength becomes their force's share
// of the town; a force that holds all of it lets its armies go.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "battle/battle_rewards.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/town.h"
#include "march/army_states.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "rules/city_values.h"
#include "rules/force_names.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/gunzei_rules.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kTakeHour = 7;
constexpr int kMsgTownBattle = 12579;
constexpr int kMsgTownBattleHistory = 12580;

// Besides being active and in the holding state, the army must be neither a travelling party nor
// out of action.
bool IsHolder(const CGunzeiFunc* army) {
    return army != nullptr && army->IsActive() && !army->IsTravellingParty() && !army->IsOutOfAction() &&
           army->CurrentState() == kStateHoldTown;
}

CPlaceFunc* AimedTown(const CGunzeiFunc& army) {
    const STargetRef target = army.GetCurrentStateTarget();
    CPlaceFunc* place = target.Kind() == TargetKind::Place ? target.GetPlace() : nullptr;
    // Place indexes 60 to 359 are accepted as towns; cities lie below and gates start at 360.
    return place != nullptr && place->GetIndex() >= 60 && place->GetIndex() < 360 ? place : nullptr;
}

int LeaderAbility(const CGunzeiFunc& army) {
    const CBushou* leader = army.GetLeader();
    // A leader counts for at least 1, while an army without one adds 0 and lowers the average of
    // its group.
    return leader != nullptr ? std::clamp(leader->GetAbility(0), 1, 100) : 0;
}

// The first character of the text: one byte, or two for a double-byte character.
void FirstCharacter(const char* text, char* out, std::size_t size) {
    (void)CopyBig5Text(out, size, text, IsBig5LeadByte(static_cast<unsigned char>(text[0])) ? 2 : 1);
}

// The two messages take their arguments in opposite order, army then town and town then army, so
// the arguments are cleared and set again between them.
void TellThePlayer(int forceId, const CGunzeiFunc& army, const CPlaceFunc& town) {
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetGunzeiArg(army.GetIndex(), 0);
    messages.SetPlaceArgAt(town.GetIndex(), 1);
    GetMessageWin().ShowMessage(GetMessage(kMsgTownBattle));
    messages.ClearArgs();
    messages.SetPlaceArgAt(town.GetIndex(), 0);
    messages.SetGunzeiArg(army.GetIndex(), 1);
    const std::string text = GetMessage(kMsgTownBattleHistory);
    char name[64] = {};
    // Room for one double-byte character and the terminator.
    char title[3] = {};
    const CForce& force = GetGameData().forces[static_cast<std::size_t>(forceId)];
    GetForceName(name, sizeof name, &force);
    FirstCharacter(name, title, sizeof title);
    float x = 0;
    float y = 0;
    float z = 0;
    // The history entry uses x and z, cut to whole numbers, and drops y. A colour id of 70 or more
    // is passed as -1.
    town.GetWorldPosition(&x, &y, &z);
    (void)AddJishouEntry(GetGameData().GetDayCount(), force.colorId < 70 ? force.colorId : -1, title, text.c_str(),
                         static_cast<int>(x), static_cast<int>(z));
}

}  // namespace

// Sorts the holding armies by force, then lets each force with holders raise its share of the
// town. The battle can end in the middle of the loop, in which case later forces get no step that
// day.
void CBattlefield::StepTownBattle() {
    CGame& game = GetGameData();
    if (game.state.hour != kTakeHour) return;
    std::array<std::vector<CGunzeiFunc*>, 60> groups;
    for (const SBattlefieldMember* m = GetFirstMember(); m != nullptr; m = m->next) {
        if (!IsHolder(m->army)) continue;
        const CForce* force = m->army->GetForce();
        // The id is an index into groups, so armies with no force or with an id of 60 or more are
        // left out.
        if (force != nullptr && force->id < 60) groups[force->id].push_back(m->army);
    }
    const int playerForce = GetPlayerForceId();
    for (int f = 0; f < 60; ++f) {
        if (groups[static_cast<std::size_t>(f)].empty() || game.forces[static_cast<std::size_t>(f)].rulerId >= 1300) continue;
        CPlaceFunc* place = nullptr;
        for (const CGunzeiFunc* army : groups[static_cast<std::size_t>(f)]) {
            // The first army that aims at a town settles it for the whole group; if none does, the
            // force is skipped.
            if ((place = AimedTown(*army)) != nullptr) break;
        }
        CTown* town = place != nullptr ? GetPlaceTown(place) : nullptr;
        if (town == nullptr) continue;
        // The player has a stake when the force is his own or when the town's city belongs to him.
        const bool playerInvolved = (playerForce >= 0 && playerForce == f) ||
                                    (playerForce >= 0 && GetCityForceIdById(town->cityId < 60 ? town->cityId : -1) == playerForce);
        long long troops = 0;
        long long abilities = 0;
        int count = 0;
        const CGunzeiFunc* noted = nullptr;
        for (const CGunzeiFunc* army : groups[static_cast<std::size_t>(f)]) {
            troops += GetGunzeiTroops(army->GetRecord());
            abilities += LeaderAbility(*army);
            ++count;
            // Stays null unless the player is involved, so the message and the merit below are
            // limited to such groups. It is the first army of the group.
            if (noted == nullptr && playerInvolved) noted = army;
            // Troops and abilities are running totals, so a later army counts together with those
            // before it. One army of 10000 troops and ability 80 gives 80 * 100 * 10 / 20000 = 4.
            // With a second of 10000 and ability 60, the average is 70 and the root 141, which
            // gives 98700 / 20000 = 4 again. The lower bound of 20000 makes the gain at least 1.
            const long long gain = std::max(20000LL, abilities / count * static_cast<long long>(std::sqrt(static_cast<double>(troops))) * 10) / 20000;
            // A gain of 4 adds 3 to the random number, and a gain of 1 adds nothing. The sum is
            // capped at 100.
            const int share = static_cast<int>(std::min<long long>(SeededRandom(3, 1, game.GetDayCount(), 0, 0, 0, 0) + gain - 1, 100));
            // Read before the change, so a share that first reaches 100 through this army does not
            // release the holders in the same pass.
            const int present = std::min(GetTownForceShare(town, f), 100);
            ChangeTownForceShare(town, f, share, true, -1);
            if ((flags & kFlagTownStarted) == 0) {
                // The flag is set whether or not the player is told, so the message can come only
                // with the first share change of the battle.
                flags |= kFlagTownStarted;
                if (playerInvolved && noted != nullptr) TellThePlayer(f, *noted, *place);
            }
            if (noted != nullptr) {
                if (const CGunzei* record = noted->GetRecord()) {
                    for (unsigned n = 0; n < 10; ++n) {
                        // A negative unit id is an empty slot.
                        if (record->GetButaiId(n) >= 0) RewardArmyUnitMerit(FindButai(record->GetButaiId(n)), share);
                    }
                }
            }
            if (present == 100) {
                // The town is held: its holders go.
                std::vector<CGunzeiFunc*> holders;
                // The holders are gathered first so that RemoveMember is not called while the
                // member links are being walked.
                for (const SBattlefieldMember* m = GetFirstMember(); m != nullptr; m = m->next) {
                    if (m->army != nullptr && m->army->IsActive() && m->army->CurrentState() == kStateHoldTown) holders.push_back(m->army);
                }
                for (CGunzeiFunc* holder : holders) {
                    // The army's target becomes the node it stands on, and its target class is
                    // updated to match before it leaves the battlefield.
                    holder->SetTarget(STargetRef::Node(holder->GetCurrentNode()));
                    UpdateGunzeiTargetClass(holder->GetIndex());
                    RemoveMember(holder);
                    // Tested after each removal, so the remaining holders stay members once a side
                    // is empty.
                    if (IsOneSideEmpty()) {
                        flags |= kFlagEnded;
                        return;
                    }
                }
            }
        }
    }
}
