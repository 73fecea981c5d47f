// What a computer force does with the officers it holds in its cities: a few are put to death,
// others are let go out of every force; the rest stay held until the next visit.
#include <algorithm>
#include <vector>

#include "command/force_ai_personnel.h"
#include "command/force_ai_scripted.h"
#include "command/shobatsu_command.h"
#include "data/game.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_recruit.h"
#include "rules/command_state.h"
#include "rules/force_judgements.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace {

constexpr int kPunishDeath = 0;
constexpr int kPunishRelease = 1;
constexpr int kCaptiveList = 0;
constexpr int kDisposalDrawPeriod = 180;
constexpr int kEnemySlot = 4;
constexpr int kReleaseStanding = 2;

// Posts 2 and 6 fail, as does any number outside 0 to 7.
bool IsPatronPost(int post) { return post == 0 || post == 1 || post == 3 || post == 4 || post == 5 || post == 7; }

void RunShobatsu(int rulerId, const std::vector<CBushou*>& list, int kind) {
    if (list.empty()) return;
    CCmdShobatsuParam c;
    c.actorId = rulerId;
    c.chosenList.AssignFrom(list);
    // Both lists get the same officers, so one order with one punishment covers everyone in the
    // list.
    c.captiveList.AssignFrom(list);
    c.punishKind = kind;
    c.listKind = kCaptiveList;
    c.chosenGiven = 0;
    c.Refresh();
    CCmdShobatsuExec exec;
    exec.CopyFrom(c);
    (void)exec.Run();
}

}  // namespace

void PlanForceShobatsu(const SForceAiTurn& turn) {
    if (!turn.direct && !IsForcePersonnelDay(turn.forceId)) return;
    const CForce* force = FindForce(turn.forceId);
    CBushou* ruler = force != nullptr ? FindBushou(force->GetRulerId()) : nullptr;
    if (ruler == nullptr || IsPlayerBushou(ruler->id)) return;

    std::vector<CBushou*> held;
    (void)ListHoryoBushou(&held, turn.forceId, -1);
    // A bond with the ruler is weighed before anything else: it spares even his linked enemy or an
    // officer marked for a scripted execution, and it also rules out release.
    std::erase_if(held, [ruler](const CBushou* o) { return HasBushouKizuna(ruler, o); });
    if (held.empty()) return;

    const CBushou* player = GetPlayerBushou();
    const bool patron = player != nullptr && IsPatronPost(player->GetPost());
    const int playerForce = player != nullptr ? GetBushouForceId(player) : -1;
    const int enemy = ruler->GetLinkedBushouId(kEnemySlot);

    std::vector<CBushou*> death;
    std::vector<CBushou*> release;
    for (CBushou* o : held) {
        const int theirs = GetBushouForceId(o);
        if (o->id == enemy || IsScriptedExecution(o->id, turn.forceId, ruler->id)) {
            death.push_back(o);
        } else if (patron && theirs >= 0 && theirs == playerForce && HasBushouKizuna(o, player)) {
            const int m = GetBushouMaxAbility(o);
            // The bound is half the product of game level and best ability, rounded down: level 1
            // and ability 81 give 40, so a draw of 39 means death and 40 does not. An officer who
            // survives the draw stays held, since the release tests below belong to other
            // branches.
            if (SeededRandom(100, kDisposalDrawPeriod, o->id, 0, 0, 0, 0) < GetGameLevel() * m / 2) death.push_back(o);
        } else if (theirs >= 0) {
            // Between the player's force and another, in either direction, nobody is released
            // here.
            if (theirs == playerForce || turn.forceId == playerForce) continue;
            if (GetForceThreatClass(FindForce(theirs)) >= kReleaseStanding) release.push_back(o);
        } else {
            // An officer without a force is let go only when the ruler has no chance at all of
            // persuading him; with any other result he stays held. The reason is filled in but not
            // read.
            int reason = -1;
            if (GetBushouPersuasionChance(&reason, ruler->id, o->id) == 0) release.push_back(o);
        }
    }
    RunShobatsu(ruler->id, death, kPunishDeath);
    RunShobatsu(ruler->id, release, kPunishRelease);
}
