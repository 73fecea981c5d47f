/*
 * Picks the officer who advises on a command and forecasts how each envoy will fare.
 * GetCommandAdvisorId takes the ablest of a head and his retainers; the ability of the advisor
 * given to PredictKankokuEnvoys then sets the draw from which a forecast is turned into its
 * opposite.
 */
#include "rules/command_advisor.h"

#include <algorithm>
#include <cstdint>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/diplomacy_checks.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace {

constexpr int kThresholdFloor = 60;
constexpr int kDraws = 100;
constexpr int kDrawPeriod = 30;
constexpr int kAdviceCode = 35;
constexpr int kPostsPerBand = 4;

// The key retainers of the head's force, corps or city, by his post.
std::vector<int> HeadRetainers(const CBushou& head) {
    std::vector<int> ids;
    const int post = ReadBushouPost(&head);
    // Posts go in bands of four and only the first of a band has retainers here: 0 for a force, 4
    // for a corps, 8 for a city. Post 5 gives an empty list.
    if (post < 0 || post % kPostsPerBand != 0) return ids;
    const CGame& game = GetGameData();
    const auto add = [&ids](int id) {
        if (id >= 0 && id < CBushou::kCount) ids.push_back(id);
    };
    switch (post / kPostsPerBand) {
    case 0:
        if (const CForce* f = FindForce(GetBushouForceId(&head)))
            for (const std::uint16_t id : f->juushinId) add(id);
        break;
    case 1:
        if (head.gundanId < game.gundans.size())
            for (const std::uint16_t id : game.gundans[head.gundanId].juushinId) add(id);
        break;
    case 2:
        if (const CCity* c = FindCity(ReadCityId(head.cityId)))
            for (const std::int16_t id : c->juushinId) add(id);
        break;
    default: break;
    }
    return ids;
}

}  // namespace

int GetCommandAdvisorId(int actorId, int superiorId, int, int mode) {
    const int player = GetPlayerBushouId();
    if (mode == 0 || mode == 4 || mode == 7) return player;
    // Modes 3 and 6 search around the actor himself, the remaining ones around his superior.
    const int headId = mode == 3 || mode == 6 ? actorId : superiorId;
    const CBushou* head = FindBushou(headId);
    if (head == nullptr) return -1;
    // The head goes in first, so he is his own advisor when he has no retainers.
    std::vector<int> pool{headId};
    for (const int id : HeadRetainers(*head)) pool.push_back(id);
    int best = -1;
    int bestAbility = -1;
    for (const int id : pool) {
        const CBushou* o = FindBushou(id);
        if (o == nullptr) continue;
        const int ability = GetBushouEffectiveAbility2(o, true);
        // On equal ability the player wins, otherwise the lower id: at 80 each, 40 gives way to
        // 12, 12 to the player, and no equal displaces the player.
        const bool better = ability > bestAbility ||
                            (ability == bestAbility && best != player && (id == player || id < best));
        if (better) {
            best = id;
            bestAbility = ability;
        }
    }
    return best;
}

int GetPredictionThreshold(int advisorId) {
    const CBushou* advisor = FindBushou(advisorId);
    if (advisor == nullptr) return kThresholdFloor;
    // An ability of 45 gives 60, while 88 stays 88.
    return std::max(GetBushouEffectiveAbility2(advisor, true), kThresholdFloor);
}

void PredictKankokuEnvoys(const std::vector<CBushou*>& envoys, std::vector<bool>& predicted, std::vector<int>& draws,
                          int advisorId, int targetForce) {
    predicted.clear();
    draws.clear();
    const int threshold = GetPredictionThreshold(advisorId);
    for (const CBushou* e : envoys) {
        const int id = ReadBushouId(e->id);
        const int draw = SeededRandom(kDraws, kDrawPeriod, kAdviceCode, targetForce, id, 0, 0);
        const int chance = GetKankokuDebateChance(nullptr, id, targetForce);
        bool likely = chance > draw;
        // With threshold 70 and chance 50, a draw of 30 stays likely, while a draw of 80 starts as
        // unlikely and is flipped to likely. A chance of 0 is never flipped.
        if (draw >= threshold && chance != 0) likely = !likely;
        predicted.push_back(likely);
        draws.push_back(draw);
    }
}
