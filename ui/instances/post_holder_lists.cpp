// An officer with the holders of his key-retainer posts (see post_holder_lists.h).
#include "ui/instances/post_holder_lists.h"

#include <array>
#include <cstdint>

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/record_ids.h"
#include "screens/plate_support.h"

namespace {

// The three key-retainer posts of the record that the officer heads, or none.
bool HeldPosts(const CBushou* officer, std::array<int, 3>& holders) {
    // Generic over the id field, so one body serves force, corps and city. It returns true only so
    // that each branch can chain it behind its null check.
    const auto copy = [&holders](const auto& ids) {
        for (std::size_t n = 0; n < holders.size(); ++n) holders[n] = ReadBushouId(ids[n]);
        return true;
    };
    // The first rank that matches decides. A ruler whose force is not found ends with false here
    // and is not tried as corps leader or governor.
    if (IsBushouRuler(officer)) {
        const CForce* force = FindBushouForce(officer);
        return force != nullptr && copy(force->juushinId);
    }
    if (IsBushouGundanLeader(officer)) {
        const CGundan* corps = FindBushouGundan(officer);
        return corps != nullptr && copy(corps->juushinId);
    }
    if (IsBushouTaishu(officer)) {
        const CCity* city = FindCity(officer->GetCityId());
        return city != nullptr && copy(city->juushinId);
    }
    return false;
}

}  // namespace

void AppendBushouWithPostHolders(std::vector<CBushou*>& list, int officerId, bool withHolders, int postKind,
                                 int secondOfficerId) {
    CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return;
    list.push_back(officer);
    std::array<int, 3> holders{-1, -1, -1};
    if (!withHolders || !HeldPosts(officer, holders)) return;
    const auto append = [&](int holderId) {
        CBushou* holder = FindBushou(holderId);
        // There is no check for duplicates: an officer who holds two of the appended posts is
        // listed twice.
        if (holder != nullptr && HaveNonzeroHomeCities(officer->id, holder->id)) list.push_back(holder);
    };
    append(holders[0]);
    switch (postKind) {
        case 0: append(holders[1]); break;
        case 1: append(holders[2]); break;
        // The first key retainer goes in a second time: with retainers 10, 20 and 30, kind 2
        // leaves the officer, 10, 10.
        case 2:
        case 3: append(holders[0]); break;
        case 4: append(secondOfficerId); break;
        default: break;
    }
}
