/*
 * Tells which state, post and offices an officer has, and whether he is the player's. An office is
 * proved from the other side: the force, corps or home city that his record leads to must name him
 * as its holder. The office tests therefore start from his own id, find that record and compare
 * the stored holder with him. GetBushouPositionIndex runs them in rank order, while ReadBushouPost
 * just returns the post stored with the officer, so the two answers come from different data.
 */
#include "rules/bushou_identity.h"

#include "data/game.h"
#include "rules/record_ids.h"

namespace {

// The officer's id when the record and the id are good, else -1.
int OwnId(const CBushou* officer) { return ReadOwnBushouId(officer); }

// True when the stored holder id names the officer.
bool Names(std::uint16_t stored, int id) { return id >= 0 && ReadBushouId(stored) == id; }
// Some records store holder ids signed and others unsigned, and each overload passes the stored
// type on unchanged. The test for an id of 0 or more keeps an officer without a valid id from
// matching a vacant office, as both would read -1.
bool Names(std::int16_t stored, int id) { return id >= 0 && ReadBushouId(stored) == id; }

// The slot must be 0-2 and isn't checked here. Only his own force is looked at, so being named by
// another force counts for nothing.
bool IsForceJuushin(const CBushou* officer, std::size_t slot) {
    const int id = OwnId(officer);
    const CForce* force = id < 0 ? nullptr : FindBushouForce(officer);
    return force != nullptr && Names(force->juushinId[slot], id);
}

bool IsGundanJuushin(const CBushou* officer, std::size_t slot) {
    const int id = OwnId(officer);
    const CGundan* corps = id < 0 ? nullptr : FindBushouGundan(officer);
    return corps != nullptr && Names(corps->juushinId[slot], id);
}

// Uses the home city, so he keeps the office while he is away from it.
bool IsCityJuushin(const CBushou* officer, std::size_t slot) {
    const int id = OwnId(officer);
    const CCity* city = id < 0 ? nullptr : FindBushouHomeCity(officer);
    return city != nullptr && Names(city->juushinId[slot], id);
}

}  // namespace

int ReadBushouPost(const CBushou* officer) {
    return officer == nullptr || officer->post >= kPostCount ? -1 : officer->post;
}

int ReadBushouState(const CBushou* officer) {
    return officer == nullptr || officer->state > kBushouState7 ? -1 : officer->state;
}

bool IsPlayerBushou(std::uint32_t id) {
    const int player = ReadBushouId(GetGameData().player.bushouId);
    // The player's id may be none, so it is tested before the cast, which would turn -1 into a
    // huge number.
    return id < CBushou::kCount && player >= 0 && static_cast<std::uint32_t>(player) == id;
}

// Takes the id from the record itself, so null or a record without a valid id is never the
// player's.
bool IsPlayerBushouRecord(const CBushou* officer) {
    const int id = OwnId(officer);
    return id >= 0 && IsPlayerBushou(static_cast<std::uint32_t>(id));
}

bool IsBushouRuler(const CBushou* officer) {
    const int id = OwnId(officer);
    const CForce* force = id < 0 ? nullptr : FindBushouForce(officer);
    return force != nullptr && Names(force->rulerId, id);
}

bool IsBushouForceJuushin0(const CBushou* officer) { return IsForceJuushin(officer, 0); }
bool IsBushouForceJuushin1(const CBushou* officer) { return IsForceJuushin(officer, 1); }
bool IsBushouForceJuushin2(const CBushou* officer) { return IsForceJuushin(officer, 2); }
bool IsBushouForceJuushin(const CBushou* officer) {
    return IsForceJuushin(officer, 0) || IsForceJuushin(officer, 1) || IsForceJuushin(officer, 2);
}

// Only the corps he belongs to is asked, and a ruler passes too if that corps names him as its
// leader.
bool IsBushouGundanLeader(const CBushou* officer) {
    const int id = OwnId(officer);
    const CGundan* corps = id < 0 ? nullptr : FindBushouGundan(officer);
    return corps != nullptr && Names(corps->leaderId, id);
}

bool IsBushouGundanJuushin0(const CBushou* officer) { return IsGundanJuushin(officer, 0); }
bool IsBushouGundanJuushin1(const CBushou* officer) { return IsGundanJuushin(officer, 1); }
bool IsBushouGundanJuushin2(const CBushou* officer) { return IsGundanJuushin(officer, 2); }
bool IsBushouGundanJuushin(const CBushou* officer) {
    return IsGundanJuushin(officer, 0) || IsGundanJuushin(officer, 1) || IsGundanJuushin(officer, 2);
}

bool IsBushouTaishu(const CBushou* officer) {
    const int id = OwnId(officer);
    const CCity* city = id < 0 ? nullptr : FindBushouHomeCity(officer);
    return city != nullptr && Names(city->taishuId, id);
}

bool IsBushouCityJuushin0(const CBushou* officer) { return IsCityJuushin(officer, 0); }
bool IsBushouCityJuushin1(const CBushou* officer) { return IsCityJuushin(officer, 1); }
bool IsBushouCityJuushin2(const CBushou* officer) { return IsCityJuushin(officer, 2); }
bool IsBushouCityJuushin(const CBushou* officer) {
    return IsCityJuushin(officer, 0) || IsCityJuushin(officer, 1) || IsCityJuushin(officer, 2);
}

// True for a man who heads something at any of the three levels; one office is enough.
bool IsBushouHead(const CBushou* officer) {
    return IsBushouRuler(officer) || IsBushouGundanLeader(officer) || IsBushouTaishu(officer);
}

// The same slot at force, corps or city level counts alike, so this does not tell which level it
// was.
bool IsBushouJuushin0(const CBushou* officer) {
    return IsForceJuushin(officer, 0) || IsGundanJuushin(officer, 0) || IsCityJuushin(officer, 0);
}
bool IsBushouJuushin1(const CBushou* officer) {
    return IsForceJuushin(officer, 1) || IsGundanJuushin(officer, 1) || IsCityJuushin(officer, 1);
}
bool IsBushouJuushin2(const CBushou* officer) {
    return IsForceJuushin(officer, 2) || IsGundanJuushin(officer, 2) || IsCityJuushin(officer, 2);
}

// Unlike the office tests above, this reads the stored post. It does not look at whether a force,
// corps or city names him.
bool IsBushouPost12(const CBushou* officer) { return OwnId(officer) >= 0 && ReadBushouPost(officer) == kPostServing; }

int GetBushouPositionIndex(const CBushou* officer) {
    if (officer == nullptr) return -1;
    // Outside service the state alone decides, so an office that still names a captive or dead
    // officer has no effect on the result.
    switch (officer->state) {
        case kBushouNotAppeared:
            return kPostNotAppeared;
        case kBushouWaiting:
            return kPostWaiting;
        case kBushouFree:
            return kPostFree;
        case kBushouCaptive:
            return kPostCaptive;
        case kBushouDead:
            return kPostDead;
        case kBushouState6:
        case kBushouState7:
            // States 6 and 7 share one result here, while NewPost gives each its own post.
            return kPostState7;
        case kBushouServing:
            break;
        default:
            return -1;
    }
    // Serving: the first post held, in rank order.
    using Test = bool (*)(const CBushou*);
    // The place in this table is the post code returned, so the order must follow the post
    // constants, and the table must have an entry for every code below kPostServing, the bound of
    // the loop.
    static constexpr Test kPostTests[] = {
        IsBushouRuler,        IsBushouForceJuushin0,  IsBushouForceJuushin1,  IsBushouForceJuushin2,
        IsBushouGundanLeader, IsBushouGundanJuushin0, IsBushouGundanJuushin1, IsBushouGundanJuushin2,
        IsBushouTaishu,       IsBushouCityJuushin0,   IsBushouCityJuushin1,   IsBushouCityJuushin2,
    };
    // The highest office wins. A ruler who also governs his city stops at test 0, and a governor
    // who holds corps slot 1 gives 6, not 8.
    for (int post = 0; post < kPostServing; ++post)
        if (kPostTests[post](officer)) return post;
    // He serves, but no force, corps or city names him for an office.
    return kPostServing;
}

int GetBushouPositionIndexById(std::uint32_t id) {
    return id < CBushou::kCount ? GetBushouPositionIndex(FindBushou(static_cast<int>(id))) : -1;
}
