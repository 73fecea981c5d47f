// Officers of a threatened city are called back from missions whose work lies elsewhere.
#include <vector>

#include "command/force_ai_personnel.h"
#include "command/ninmu_kaijo.h"
#include "data/game.h"
#include "rules/city_lists.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kLastHolderLetter = 2159;

// Yields -1 when the officer has no record. That never equals a real city id, so in the
// comparisons below such a target counts as being elsewhere.
int HomeCityOf(int officerId) {
    const CBushou* o = FindBushou(officerId);
    return o != nullptr ? o->GetCityId() : -1;
}

// Whether the letter keeps the officer of city x away from it.
bool LetterTakesAway(const CNinmujou& letter, const CBushou& officer, int x) {
    switch (letter.letterKind) {
        // Here the letter's first word is itself a city id, so it is compared with x directly.
        case 20: return letter.targetWord[0] != x;
        case 21:
        case 22:
        case 23: {
            // For these kinds the word holds an officer id, and the city that matters is the one
            // he belongs to at this moment. An id that reads as negative keeps the mission going.
            const int target = ReadBushouId(letter.targetWord[0]);
            return target >= 0 && HomeCityOf(target) != x;
        }
        case 25:
        case 30:
        case 31:
        case 32:
        case 35: return true;
        // A valid city id in the fourth word keeps him on the mission, whichever city it is; a
        // value outside 0 to kCount - 1 releases him.
        case 33: return letter.targetWord[3] < 0 || letter.targetWord[3] >= CCity::kCount;
        case 40:
        case 41: {
            // Without a ruler to refer to, he stays on his mission.
            const CForce* force = FindBushouForce(&officer);
            const int ruler = force != nullptr ? force->GetRulerId() : -1;
            return ruler >= 0 && HomeCityOf(ruler) != x;
        }
        case 42: {
            const CGundan* corps = FindBushouGundan(&officer);
            const int leader = corps != nullptr ? corps->GetLeaderId() : -1;
            return leader >= 0 && HomeCityOf(leader) != x;
        }
        default: return false;
    }
}

const CNinmujou* HolderLetterOf(const CBushou& officer) {
    const int id = officer.GetNinmujouId();
    // The bound is inclusive: 2159 is still looked up, while 2160 or a negative id means no
    // letter.
    if (id < 0 || id > kLastHolderLetter) return nullptr;
    return &GetGameData().ninmujous[static_cast<std::size_t>(id)];
}

}  // namespace

void PlanForceNinmuKaijo(const SForceAiTurn& turn) {
    const int player = GetPlayerBushouId();
    for (CCity* x : turn.cities) {
        if (x == nullptr || turn.ThreatOf(x->GetId()) <= 0) continue;
        const CityIdList* serving = GetCityBushouList(x);
        if (serving == nullptr) continue;
        // Officers are picked first and released afterwards, so the walk over the city's own list
        // is finished before any command runs.
        std::vector<CBushou*> release;
        for (const auto id : *serving) {
            CBushou* o = FindBushou(id);
            const CNinmujou* letter = o != nullptr ? HolderLetterOf(*o) : nullptr;
            if (letter == nullptr) continue;
            const int issuer = ReadBushouId(letter->letterWordB);
            // Letters issued by someone directly under the player are left alone. The test for
            // player >= 0 keeps a missing player from matching a missing superior.
            if (player >= 0 && GetBushouSuperiorId(issuer, false) == player) continue;
            if (LetterTakesAway(*letter, *o, x->GetId())) release.push_back(o);
        }
        for (CBushou* o : release) {
            // Looked up again because commands for earlier officers have run since the selection;
            // an officer without a letter by now is skipped.
            const CNinmujou* letter = HolderLetterOf(*o);
            if (letter == nullptr) continue;
            CCmdNinmuKaijoParam c;
            c.Reset();
            // The command is given in the name of the issuer's superior, not the officer's own.
            c.actorId = GetBushouSuperiorId(ReadBushouId(letter->letterWordB), false);
            c.superiorId = -1;
            c.targetBushouId = o->id;
            c.mode = -1;
            c.Refresh();
            CCmdNinmuKaijoExec exec(c);
            (void)exec.Run();
        }
    }
}
