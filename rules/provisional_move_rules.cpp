/*
 * Sets the leader of a corps and the governor of a city. The two are linked: a replaced leader's
 * new post depends on who governs his home city at that moment, so a change of governor has to
 * come first if it should count.
 */
#include "rules/provisional_move_rules.h"

#include <cstddef>

#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_post.h"
#include "rules/bushou_state.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

bool GovernsHomeCity(const CBushou& officer) {
    const CCity* home = FindCity(ReadCityId(officer.cityId));
    return home != nullptr && ReadBushouId(home->taishuId) == ReadOwnBushouId(&officer);
}

}  // namespace

void SetGundanLeader(int corpsId, int leaderId) {
    CGundan* corps = FindGundan(corpsId);
    if (corps == nullptr) return;
    CBushou* old = FindBushou(ReadBushouId(corps->leaderId));
    CBushou* leader = FindBushou(leaderId);
    // The old leader is moved down only if he still holds the leader's post; setting the same
    // leader again leaves him alone.
    if (old != nullptr && old != leader && ReadBushouPost(old) == kPostGundanLeader)
        old->post = static_cast<std::uint8_t>(GovernsHomeCity(*old) ? kPostTaishu : kPostServing);
    // An unknown leader id leaves the corps without a leader, after the old one has lost his post.
    if (leader == nullptr) {
        corps->leaderId = kNoId16;
        return;
    }
    corps->leaderId = static_cast<std::uint16_t>(leaderId);
    // A post from 0 up to the corps leader's own is kept; only an unreadable or higher-numbered
    // one is replaced.
    if (ReadBushouPost(leader) < 0 || ReadBushouPost(leader) > kPostGundanLeader)
        leader->post = static_cast<std::uint8_t>(kPostGundanLeader);
}

// Only the city's field is written; the officers' posts stay as they are. An id that finds no
// officer is stored as -1.
void SetCityTaishu(int cityId, int governorId, bool /*notice*/) {
    CCity* city = FindCity(cityId);
    if (city == nullptr) return;
    city->taishuId = static_cast<std::int16_t>(FindBushou(governorId) != nullptr ? governorId : -1);
}

