/*
 * Answers short questions about officers by id from the global game records: where they stand, how
 * far they have to go, whom they may visit and how they compare. The lookups check the ids before
 * they use the records and then branch on the location kind or on other records. The route
 * functions share one pattern, with the army as the starting point in the field and the present
 * city otherwise. A few functions also change state: the sort reorders the caller's list, the
 * player note sets a notice flag and the focus cycling writes the focused panel of the strategy
 * screen.
 */
#include "rules/bushou_lookups.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "data/game.h"
#include "march/target_func.h"
#include "rules/address_forms.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/shared_helpers.h"
#include "screens/strategy_screen.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr int kInUnit = 4;
constexpr int kNowhere = 5;
constexpr int kPostFreeSeat = 13;
constexpr int kVisitSkill = 8;
constexpr int kTownCounted = 0;

// Kinds 3, 4 and 6 make the route functions start from the officer's army; of these only kind 4
// also keeps him from counting as idle.
bool InField(int kind) { return kind == 3 || kind == kInUnit || kind == 6; }

void SetReason(int* reason, int code) {
    if (reason != nullptr) *reason = code;
}

// The second target value of the officer's letter names the other officer (the letter exists
// and is not a kind 22 or 23 letter).
bool LetterNames(const CBushou* officer, int other) {
    // Read as unsigned, a negative id becomes a large number (-1 gives 65535), so the one
    // comparison with kCount covers both ends of the range.
    const int letter = static_cast<std::uint16_t>(officer->ninmujouId);
    if (letter >= CNinmujou::kCount) return false;
    const CNinmujou& n = GetGameData().ninmujous[static_cast<std::size_t>(letter)];
    if (n.letterKind == 22 || n.letterKind == 23) return false;
    return n.GetTargetWord(1) == other;
}

// A negative force id never counts, whatever state the call returns for it.
bool StandsAgainstPlayer(int forceId) {
    const int state = GetPlayerForceState(forceId);
    return forceId >= 0 && (state == 2 || state == 3);
}

// A negative id matches nothing, so a slot that reads as -1 cannot pass for a grudge against an
// unknown officer.
bool OnGrudgeList(const CBushou* holder, int other) {
    for (const std::int16_t id : holder->memberId)
        if (ReadBushouId(id) == other && other >= 0) return true;
    return false;
}

// Where an army stands as a city of the map (its place's city); -1 when none.
int ArmyCity(int armyId) { return GetCityOfPlace(GetGunzeiCurrentPlace(armyId)); }

}  // namespace

// Idle means that behaviorId names no scheduled record and that he is not in location kind 4. The
// unsigned cast lets a negative id count as no record.
bool IsBushouIdle(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return false;
    return static_cast<std::uint16_t>(officer->behaviorId) >= CBushouBehavior::kCount &&
           officer->GetLocationKind() != kInUnit;
}

int AllocBushouBehavior() { return FindFreeBehavior(); }

int GetBushouRouteLengthToCity(int officerId, int cityId) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr || !IsValidCityId(static_cast<std::uint32_t>(cityId))) return 0;
    const int kind = officer->GetLocationKind();
    if (InField(kind)) {
        const int army = GetBushouGunzeiIdById(static_cast<std::uint32_t>(officerId));
        // A missing army gives -1, which keeps it apart from the 0 that a bad id returns.
        return army < 0 ? -1 : GetRouteLengthFromArmyToCity(army, cityId);
    }
    if (kind == kNowhere) return -1;
    return GetRouteLengthBetweenCities(officer->GetPresentCityId(), cityId);
}

int GetBushouRouteLengthToGunzei(int officerId, int armyId) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr || !IsValidGunzeiId(static_cast<std::uint32_t>(armyId))) return 0;
    const int kind = officer->GetLocationKind();
    if (InField(kind)) {
        const int army = GetBushouGunzeiIdById(static_cast<std::uint32_t>(officerId));
        if (army < 0) return -1;
        // From the field the route ends at the city of the target army's place, and no such city
        // gives 0. From a city, the last line of the function measures to the exact place instead.
        const int city = ArmyCity(armyId);
        return city < 0 ? 0 : GetRouteLengthFromArmyToCity(army, city);
    }
    if (kind == kNowhere) return -1;
    return GetRouteLengthFromCityToPlace(officer->GetPresentCityId(), GetGunzeiCurrentPlace(armyId));
}

int GetBushouRouteLengthToNode(int officerId, int node) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr || !IsValidPlaceId(static_cast<std::uint32_t>(node))) return 0;
    const int kind = officer->GetLocationKind();
    if (InField(kind)) {
        const int army = GetBushouGunzeiIdById(static_cast<std::uint32_t>(officerId));
        if (army < 0) return -1;
        // Here the officer's own army is reduced to its city as the starting point, while the
        // destination stays the exact node.
        const int city = ArmyCity(army);
        return city < 0 ? 0 : GetRouteLengthFromCityToPlace(city, node);
    }
    if (kind == kNowhere) return -1;
    return GetRouteLengthFromCityToPlace(officer->GetPresentCityId(), node);
}

int GetBushouOverallAbility(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return 0;
    int sum = 0;
    int best = 0;
    for (int n = 0; n < 4; ++n) {
        const int a = GetBushouEffectiveAbility(officer, n, true);
        sum += a;
        best = std::max(best, a);
    }
    // The second term lets one outstanding ability outweigh a weak average. Abilities 90, 40, 40
    // and 30 give 200 / 4 = 50 against 8100 / 100 = 81, so the result is 81; four times 60 gives
    // 60 against 36, so 60.
    return std::max(sum / 4, best * best / 100);
}

// The tests run in a fixed order and the first that fails sets the reason, so moving one changes
// what the caller is told. Bad ids, a visit to himself and the post 13 case refuse with the reason
// left at -1.
bool CanVisitBushou(int* reason, int visitor, int visited) {
    SetReason(reason, -1);
    const CBushou* from = FindBushou(visitor);
    const CBushou* to = FindBushou(visited);
    if (from == nullptr || to == nullptr || visitor == visited) return false;
    // An officer with this post is judged only by place: his present city must belong to the
    // visitor's force. None of the later tests apply to him.
    if (ReadBushouPost(to) == kPostFreeSeat) {
        const int city = to->GetPresentCityId();
        const int force = GetBushouForceId(from);
        return city >= 0 && city < CCity::kCount && force >= 0 && GetCityForceIdById(city) == force;
    }
    if (ReadBushouId(to->linkedId4) == visitor) {
        SetReason(reason, kVisitReasonLinked);
        return false;
    }
    if (GetBushouRelationLevel(to, from) == 1) {
        SetReason(reason, kVisitReasonHostile);
        return false;
    }
    const int player = GetPlayerBushouId();
    if (visitor == player && StandsAgainstPlayer(GetBushouForceId(to)) && !LetterNames(from, visited)) {
        SetReason(reason, kVisitReasonVisitedForce);
        return false;
    }
    // The letter looked up is again the visitor's, so a letter of his that names the visited
    // officer lifts the force ban in both directions.
    if (visited == player && StandsAgainstPlayer(GetBushouForceId(from)) && !LetterNames(from, visited)) {
        SetReason(reason, kVisitReasonVisitorForce);
        return false;
    }
    if (OnGrudgeList(from, visited) || OnGrudgeList(to, visitor)) {
        SetReason(reason, kVisitReasonGrudge);
        return false;
    }
    // From here on only a visit by the player's officer can still be refused; one of the ties
    // below is enough to let him in.
    if (visitor != player) return true;
    const int force = GetBushouForceId(from);
    if (to->KnowsBushou(visitor) || GetBushouSkillValue(from, kVisitSkill) != 0 ||
        (force >= 0 && force == GetBushouForceId(to)) || IsBushouKin(from, to) || IsPlayerTimerActiveC(to) ||
        IsPlayerTimerActiveD(to))
        return true;
    // Level 1 has already been refused above, so levels 2 to 4 are turned away here and other
    // levels pass.
    const int level = GetBushouRelationLevel(to, from);
    if (level >= 2 && level <= 4) {
        SetReason(reason, kVisitReasonNotReceived);
        return false;
    }
    return true;
}

bool CompareBushouByValue(const CBushou* a, const CBushou* b, const std::vector<int>& valueById, bool tieByReading) {
    const auto value = [&valueById](const CBushou* o) {
        // An officer whose id is outside the table counts as value 0, as does a null pointer if it
        // reads as a negative id.
        const int id = ReadOwnBushouId(o);
        return id >= 0 && static_cast<std::size_t>(id) < valueById.size() ? valueById[static_cast<std::size_t>(id)] : 0;
    };
    const int va = value(a);
    const int vb = value(b);
    if (va != vb) return va > vb;
    // Equal elements must compare as false both ways, or the sort that uses this function would
    // have no valid ordering.
    if (!tieByReading || a == nullptr || b == nullptr) return false;
    // The readings are compared as unsigned bytes, so bytes of 128 and above sort after the ASCII
    // ones whatever the sign of char.
    const auto* ra = reinterpret_cast<const unsigned char*>(a->GetFullReading());
    const auto* rb = reinterpret_cast<const unsigned char*>(b->GetFullReading());
    return std::lexicographical_compare(ra, ra + std::strlen(a->GetFullReading()), rb,
                                        rb + std::strlen(b->GetFullReading()));
}

void SortBushouListByValue(std::vector<CBushou*>& officers, const std::vector<int>& values, bool tieByReading) {
    // The values are filed by officer id first, because the sort moves the officers while the
    // parallel list stays as it is. Officers beyond the end of the values keep 0, and for one
    // listed twice the later value counts.
    std::vector<int> valueById(CBushou::kCount, 0);
    for (std::size_t i = 0; i < officers.size() && i < values.size(); ++i) {
        const int id = ReadOwnBushouId(officers[i]);
        if (id >= 0) valueById[static_cast<std::size_t>(id)] = values[i];
    }
    std::stable_sort(officers.begin(), officers.end(), [&](const CBushou* a, const CBushou* b) {
        return CompareBushouByValue(a, b, valueById, tieByReading);
    });
}

// True tells the caller that the target is the player's officer, even when no letter is found and
// no flag is set.
bool NotePlayerBushouTarget(int officerId, int targetId, bool flag) {
    if (!flag || officerId == targetId || targetId < 0 || targetId != GetPlayerBushouId()) return false;
    const int letter = FindBushouNinmujou(officerId);
    // Letters share nine flags by remainder: letter 23 uses flag 5, the same as letter 14.
    if (letter >= 0 && !IsPlayerNoticeFlagSet(letter % 9)) SetPlayerNoticeFlag(letter % 9, true);
    return true;
}

int GetChousaTownValue(int officerId, int cityId) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr || !IsValidCityId(static_cast<std::uint32_t>(cityId))) return 0;
    int n = 0;
    for (const CTown& town : GetGameData().towns)
        if (town.townCode == kTownCounted && ReadCityId(town.cityId) == cityId) ++n;
    if (n == 0) return 0;
    const int d = GetBushouEffectiveAbility(officer, 2, true);
    // The town count works through its square root and the ability through its square. Four towns
    // and an ability of 90 give 2 * 8100 / 300 = 54; the cast drops the fraction.
    return static_cast<int>(SqrtF(static_cast<float>(n)) * static_cast<float>(d * d) / 300.0F);
}

int GetChousaBushouValue(int officerId, int cityId) {
    const CBushou* officer = FindBushou(officerId);
    const CCity* city = FindCity(cityId);
    if (officer == nullptr || city == nullptr) return 0;
    const int n = static_cast<int>(city->officerLists[CCity::kWaitingOfficers].Size());
    if (n == 0) return 0;
    const int d = GetBushouEffectiveAbility(officer, 2, true);
    // The divisor is half that of the towns, so the same numbers give twice as much: four waiting
    // officers and an ability of 90 give 108.
    return static_cast<int>(SqrtF(static_cast<float>(n)) * static_cast<float>(d * d) / 150.0F);
}

int CycleStrategyPanelFocus(bool moveGuide) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // The clamp is what ends the loop below: it stops on coming back to start, which a value
    // outside the panel range would never allow when no panel is visible.
    const int start = std::clamp(screen.focusedPanel, 0, CStrategyWinMgr::kPanelCount - 1);
    int panel = start;
    for (;;) {
        panel = panel >= CStrategyWinMgr::kPanelCount - 1 ? 0 : panel + 1;
        // After a full round without another visible panel the focus stays unchanged.
        if (panel == start) break;
        if (screen.IsPanelVisible(panel)) {
            screen.focusedPanel = panel;
            break;
        }
    }
    // The panels have no controls of their own yet: the guide has nowhere to fly and stops.
    if (moveGuide) screen.m_CursorGuide.SetTargets(nullptr, nullptr);
    return screen.focusedPanel;
}
