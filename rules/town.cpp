/*
 * Keeps the influence of the forces in each town and lets ownership follow it.
 * ChangeTownForceShare is the centre: it edits the share slots first, then calls ReleaseTown if
 * the owner's share has become too small, and last AttachTownToCity if the changed force holds the
 * whole town. Both write to the town and city records in the global game data and use one snapshot
 * of the player's side to decide which notices he gets. InitTownForceShares has to fill the slots
 * beforehand, because a change looks its force up by slot and adds none.
 */
#include "rules/town.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "app/run_frame.h"
#include "battle/war_mode.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/history.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage_position.h"
#include "stage/routes/map_routes.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/system/message_win.h"

namespace {

constexpr std::size_t kSlots = 4;
constexpr int kShareMax = CTown::kShareMax;
// An owner with exactly 50 keeps the town, since the test is for less than this.
constexpr int kOwnerHold = 50;
constexpr int kTownPlaceBase = 60;
constexpr int kPlaceCount = 2500;
constexpr int kKindValueMax = 300000;
constexpr int kTroopTypeCount = 40;
constexpr int kCityValueMax = 100000;
constexpr int kPerMille = 1000;
constexpr int kTextCopy = 256;

constexpr int kEffectKinds = 6;
constexpr int kEffectSoldiers = 2;
constexpr int kEffectTroopType = 3;
constexpr int kEffectBattle = 4;

constexpr int kLastForcePost = 3;
constexpr int kFirstCorpsPost = 4;
constexpr int kLastCorpsPost = 7;

constexpr int kSeLeave = 10;
constexpr int kSeLeaveInBattle = 9;
constexpr int kSeJoinOwn = 8;
constexpr int kSeJoinOther = 6;

constexpr std::uint32_t kMsgLeaveNone = 13124;
constexpr std::uint32_t kHistLeave = 13129;
constexpr std::uint32_t kMsgLeaveInBattle = 13131;
constexpr std::uint32_t kMsgJoinNone = 13138;
constexpr std::uint32_t kHistJoin = 13139;
// The join and leave messages by effect kind 0-5.
constexpr std::array<std::uint32_t, 6> kJoinMessage = {13132, 13133, 13134, 13135, 13136, 13137};
// Kinds 2 and 4 share the plain text of a town without an effect, which is why EffectMessage
// passes no number when kind 2 leaves.
constexpr std::array<std::uint32_t, 6> kLeaveMessage = {13125, 13126, 13124, 13127, 13124, 13128};

// A stored share above 100 counts as 100, so the sums and comparisons below work on values of
// 0-100.
int ShareOf(const CTown& town, std::size_t slot) { return std::min<int>(town.share[slot], kShareMax); }
int SlotForce(const CTown& town, std::size_t slot) { return ReadForceId(town.shareCityId[slot]); }

// The player's officer, his force, corps, home city and post code, read once per procedure.
struct PlayerSide {
    const CBushou* officer = nullptr;
    int id = -1;
    int force = -1;
    int corps = -1;
    int home = -1;
    int post = -1;
};

// Without a player officer all ids stay -1, and the callers' tests for 0 or more then leave out
// his notices.
PlayerSide ReadPlayerSide() {
    PlayerSide p;
    p.officer = GetPlayerBushou();
    if (p.officer == nullptr) return p;
    p.id = ReadOwnBushouId(p.officer);
    p.force = GetPlayerForceId();
    p.corps = ReadGundanId(p.officer->gundanId);
    p.home = ReadCityId(p.officer->cityId);
    p.post = GetBushouPositionIndex(p.officer);
    return p;
}

// A near city is his home city, a city of his corps (for a corps post) or of his force (for a
// force post).
bool NearCityConcerns(const CTown& town, const PlayerSide& p) {
    for (std::uint8_t stored : town.scenarioCityId) {
        const int city = ReadCityId(stored);
        // An empty slot must be skipped before the comparison, because a player without a home
        // city also has -1 there and the two would match.
        if (city < 0) continue;
        if (city == p.home) return true;
        if (p.post >= kFirstCorpsPost && p.post <= kLastCorpsPost && p.corps >= 0 &&
            ReadGundanId(GetGameData().cities[static_cast<std::size_t>(city)].gundanId) == p.corps)
            return true;
        if (p.post >= 0 && p.post <= kLastForcePost && p.force >= 0 && GetCityForceIdById(city) == p.force) return true;
    }
    return false;
}

// The letter of the change is the player's: he carries or leads it, or he is its leader's
// superior.
bool LetterConcerns(int letterId, const PlayerSide& p) {
    // p.id is tested first because a missing player and a letter that names nobody could otherwise
    // both read as -1 and agree.
    if (p.id < 0 || letterId < 0 || letterId >= CNinmujou::kCount) return false;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
    if (ReadBushouId(letter.bushouId[0]) == p.id) return true;
    const int lead = ReadBushouId(letter.letterWordB);
    return lead >= 0 && (lead == p.id || GetBushouSuperiorId(lead, false) == p.id);
}

// The player's officer marches in his unit with an army standing at this town.
bool OnOwnJourney(const CTown& town, int cityId, const PlayerSide& p) {
    if (p.officer == nullptr || p.force < 0 || GetCityForceIdById(cityId) != p.force) return false;
    // The field gunzeiOrButaiId is taken as a unit id just for location kind 4, so this test has
    // to come before FindButai.
    if (p.officer->GetLocationKind() != 4) return false;
    const CButai* unit = FindButai(p.officer->gunzeiOrButaiId);
    const int army = unit == nullptr ? -1 : ReadGunzeiId(unit->gunzeiId);
    const CGunzeiFunc* func = army < 0 ? nullptr : GetGunzeiFunc(static_cast<std::uint32_t>(army));
    // The unit leads to its army and the army to its function; a missing link at any step means
    // that he is not on such a journey.
    if (func == nullptr || !func->IsCurrentState10()) return false;
    const STargetRef target = func->GetCurrentStateTarget();
    return target.Kind() == TargetKind::Place && target.Object() != nullptr &&
           target.Object()->GetIndex() == GetTownPlace(&town);
}

void SetCityAndPlaceArgs(int cityId, int place) {
    // The arguments live in the shared message manager, so those of an earlier message are cleared
    // first. A caller adds its own number or string after this call and before GetMessage.
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetCityArg(cityId, 0);
    m.SetPlaceArg(place);
}

// The text of the join or leave message of the effect kind, with its value or troop type.
const char* EffectMessage(const TownKindEffect& effect, int cityId, int place, bool join) {
    SetCityAndPlaceArgs(cityId, place);
    CMessageManager& m = GetMessageManager();
    // The return comes before the kind is used as an index: -1 turned into a size_t would lie far
    // outside both message tables.
    if (effect.effectKind < 0) return GetMessage(join ? kMsgJoinNone : kMsgLeaveNone);
    const auto kind = static_cast<std::size_t>(effect.effectKind);
    // Kind 3 puts a troop name into argument 0, kinds 0 to 2 put a number there, and kinds 4 and 5
    // have just the city and the place.
    if (effect.effectKind == kEffectTroopType) {
        m.SetStringArg(GetHeikaName(effect.troopType), 0);
    } else if (effect.effectKind <= kEffectSoldiers && (join || effect.effectKind != kEffectSoldiers)) {
        m.SetNumberArg(effect.effectValue, 0);
    }
    return GetMessage(join ? kJoinMessage[kind] : kLeaveMessage[kind]);
}

int Clamped(long long v) { return static_cast<int>(std::clamp<long long>(v, 0, kCityValueMax)); }

// The soldiers the town gave: each of the city's soldier values loses its part of the whole.
void TakeTownSoldiers(CCity& city, int soldierValue) {
    const int cityId = city.id;
    // The whole is summed before any value is lowered, so that each part is measured against the
    // same total. Units that belong to the city count in it too.
    long long total = static_cast<long long>(city.GetHeiJinkou()) + Clamped(city.fushouhei);
    for (unsigned n = 0; n < CCity::kPoolCount; ++n) total += city.GetTroopPool(n) + city.GetTroopPool2(n);
    for (const CButai& unit : GetGameData().butais)
        if (unit.cityId == cityId)
            total += std::min<int>(unit.troops, CButai::kTroopMax) + std::min<int>(unit.wounded, CButai::kTroopMax);
    // This also keeps the division by the total below from dividing by zero.
    if (total <= 0) return;
    const auto lose = [&](int v) {
        // The part is in thousandths and both divisions round down. With a total of 20000 and 2000
        // soldiers to take, a value of 5000 has the part 250, loses 500 and becomes 4500. A value
        // under a thousandth of the total loses nothing.
        const unsigned long long part = static_cast<unsigned long long>(v) * kPerMille / static_cast<unsigned long long>(total);
        const unsigned long long loss = part * static_cast<unsigned long long>(soldierValue) / kPerMille;
        // If the town gave more soldiers than the city has now, the loss exceeds the value, and
        // the clamp leaves 0 instead of a negative number.
        return Clamped(static_cast<long long>(v) - static_cast<long long>(std::min<unsigned long long>(loss, kCityValueMax)));
    };
    // The Add methods take a difference, so the new value minus the old one is passed, which is
    // zero or negative.
    const int soldiers = city.GetHeiJinkou();
    (void)city.AddHeiJinkou(lose(soldiers) - soldiers);
    city.fushouhei = lose(Clamped(city.fushouhei));
    for (unsigned n = 0; n < CCity::kPoolCount; ++n) {
        const int a = city.GetTroopPool(n);
        (void)city.AddTroopPool(n, lose(a) - a);
        const int b = city.GetTroopPool2(n);
        (void)city.AddTroopPool2(n, lose(b) - b);
    }
}

void ShowAndClose(const char* text) {
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(text);
    win.CloseMessage(true);
}

}  // namespace

TownKindEffect GetTownKindEffect(int kindId) {
    TownKindEffect effect;
    // A bad kind gets the default record: no effect, no soldiers, no troop type. Callers can use
    // the result without a test of their own.
    if (kindId < 0 || kindId >= CTownKind::kCount) return effect;
    const CTownKind& kind = GetGameData().townKinds[static_cast<std::size_t>(kindId)];
    effect.effectKind = kind.codeA < kEffectKinds ? kind.codeA : -1;
    // The stored number is read as signed before the clamp, so a negative one becomes 0 and not
    // the maximum.
    effect.effectValue = std::clamp<int>(static_cast<std::int32_t>(kind.valueA), 0, kKindValueMax);
    effect.soldierValue = std::clamp<int>(static_cast<std::int32_t>(kind.valueB), 0, kKindValueMax);
    effect.troopType = kind.codeC < kTroopTypeCount ? kind.codeC : -1;
    return effect;
}

int GetTownPlace(const CTown* town) {
    if (town == nullptr || town->id >= CTown::kCount) return -1;
    // A negative word or one of 2500 or more counts as no place. Town 5 then stands at place 65.
    const auto stored = static_cast<std::int16_t>(town->scenarioWord);
    return stored >= 0 && stored < kPlaceCount ? stored : town->id + kTownPlaceBase;
}

int GetTownHomeCityIdById(int townId) {
    if (townId < 0 || townId >= CTown::kCount) return -1;
    return ReadCityId(GetGameData().towns[static_cast<std::size_t>(townId)].scenarioCityId[0]);
}

// A town's force is not stored: it is the force of its owning city, so it changes by itself when
// that city changes hands.
int GetTownForceId(const CTown* town) { return town == nullptr ? -1 : GetCityForceIdById(ReadCityId(town->cityId)); }

int GetTownForceIdById(int townId) {
    if (townId < 0 || townId >= CTown::kCount) return -1;
    return GetTownForceId(&GetGameData().towns[static_cast<std::size_t>(townId)]);
}

int GetTownForceColor(const CTown* town) {
    const CForce* force = FindForce(GetTownForceId(town));
    return force == nullptr || force->colorId >= CForceColor::kCount ? -1 : force->colorId;
}

int GetTownForceColorById(int townId) {
    if (townId < 0 || townId >= CTown::kCount) return -1;
    return GetTownForceColor(&GetGameData().towns[static_cast<std::size_t>(townId)]);
}

// Slots are summed and not just looked up, because two slots can name the same force until
// ChangeTownForceShare has merged them.
int GetTownForceShare(const CTown* town, int forceId) {
    if (town == nullptr || forceId < 0 || forceId >= CForce::kCount) return 0;
    int sum = 0;
    for (std::size_t slot = 0; slot < kSlots; ++slot)
        if (SlotForce(*town, slot) == forceId) sum += ShareOf(*town, slot);
    return sum;
}

int GetTownCityForceShare(const CTown* town, int cityId) { return GetTownForceShare(town, GetCityForceIdById(cityId)); }

void InitTownForceShares() {
    for (CTown& town : GetGameData().towns) {
        // The new slots are built in local arrays because town.share is both the source and the
        // target; writing in place would overwrite shares still to be read.
        std::array<std::uint8_t, kSlots> forces{};
        std::array<int, kSlots> sums{};
        forces.fill(kNoId8);
        for (std::size_t i = 0; i < kSlots; ++i) {
            const int force = GetCityForceIdById(ReadCityId(town.scenarioCityId[i]));
            // The share of a near city that no force holds is dropped, so the shares of a town may
            // add up to less than 100.
            if (force < 0) continue;
            std::size_t slot = 0;
            while (slot < kSlots && forces[slot] != force && forces[slot] != kNoId8) ++slot;
            if (slot == kSlots) continue;
            // With near cities of forces 3, 7, 3 and none and shares of 20, 30, 40 and 10, slot 0
            // becomes force 3 with 60, slot 1 force 7 with 30, and the other two stay empty.
            forces[slot] = static_cast<std::uint8_t>(force);
            sums[slot] += ShareOf(town, i);
        }
        for (std::size_t k = 0; k < kSlots; ++k) {
            town.shareCityId[k] = forces[k];
            town.share[k] = static_cast<std::uint8_t>(std::min(sums[k], kShareMax));
        }
    }
}

void ChangeTownForceShare(CTown* town, int forceId, int delta, bool showMessages, int letterId) {
    if (town == nullptr || forceId < 0 || forceId >= CForce::kCount) return;
    // One slot per force: a later slot of the same force gives its share to the first.
    for (std::size_t i = 0; i + 1 < kSlots; ++i) {
        // Empty slots all read as the same negative force, so they must not be taken for
        // duplicates of each other.
        if (SlotForce(*town, i) < 0) continue;
        for (std::size_t j = i + 1; j < kSlots; ++j) {
            if (SlotForce(*town, j) != SlotForce(*town, i)) continue;
            const int merged = ShareOf(*town, i) + ShareOf(*town, j);
            if (merged <= kShareMax) town->share[i] = static_cast<std::uint8_t>(merged);
            town->share[j] = 0;
        }
    }
    std::size_t a = 0;
    while (a < kSlots && SlotForce(*town, a) != forceId) ++a;
    // A force without a slot cannot gain a share here; the call ends with no change to the others.
    if (a == kSlots) return;
    // A further gain at 100 stops here, as going on would attach the town again and add its
    // soldiers and notices a second time.
    if (ShareOf(*town, a) == kShareMax && delta > 0) return;
    town->share[a] = static_cast<std::uint8_t>(std::clamp(ShareOf(*town, a) + delta, 0, kShareMax));

    // An excess above 100 comes from the other slots, the smallest share first, each step at
    // most the smallest share left, so that no share falls below 0 while the excess remains.
    int total = 0;
    std::array<std::size_t, kSlots> others{};
    std::size_t n = 0;
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        if (SlotForce(*town, slot) < 0 || ShareOf(*town, slot) == 0) continue;
        total += ShareOf(*town, slot);
        if (slot != a) others[n++] = slot;
    }
    // The other slots together hold at least this excess, because the changed share itself is at
    // most 100. The loop below can therefore bring the total down to 100.
    int excess = total - kShareMax;
    std::stable_sort(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(n),
                     [&](std::size_t p, std::size_t q) { return ShareOf(*town, p) < ShareOf(*town, q); });
    std::size_t first = 0;
    while (excess > 0 && first < n) {
        const int remaining = static_cast<int>(n - first);
        // The step is the excess spread over the slots left, at least 1. Others of 10, 20 and 30
        // with an excess of 30 each lose 10. With an excess of 7 they lose 2 each, and the last
        // point comes from the smallest. The step times the slots never passes the excess, so the
        // total does not drop below 100.
        const int step = std::min(excess > remaining ? excess / remaining : 1, ShareOf(*town, others[first]));
        for (std::size_t k = first; k < n && excess > 0; ++k) {
            town->share[others[k]] = static_cast<std::uint8_t>(ShareOf(*town, others[k]) - step);
            excess -= step;
        }
        while (first < n && ShareOf(*town, others[first]) == 0) ++first;
    }

    const int owner = GetTownForceId(town);
    // Release comes before attach, so a city that loses the town gives up its effect before
    // another city receives it. A force at 100 has pushed the other shares to 0, so a different
    // owner has left by then.
    if (owner >= 0 && GetTownForceShare(town, owner) < kOwnerHold) ReleaseTown(town, showMessages);

    if (ShareOf(*town, a) != kShareMax) return;
    const int place = GetTownPlace(town);
    int nearest = -1;
    int nearestLength = 0;
    for (std::uint8_t stored : town->scenarioCityId) {
        const int city = ReadCityId(stored);
        // Only near cities of the winning force count. If it holds none of them, the town joins no
        // city even at 100.
        if (city < 0 || GetCityForceIdById(city) != forceId) continue;
        const int length = GetRouteLengthFromCityToPlace(city, place);
        // With equal lengths the city that comes first in the near list stays, because a later one
        // must be strictly shorter.
        if (nearest < 0 || length < nearestLength) {
            nearest = city;
            nearestLength = length;
        }
    }
    if (nearest >= 0) AttachTownToCity(town, nearest, showMessages, letterId);
}

void ReleaseTown(CTown* town, bool showMessages) {
    if (town == nullptr) return;
    const int cityId = ReadCityId(town->cityId);
    // A town without an owner has nothing to give up, so a second release does nothing.
    if (cityId < 0) return;
    CCity& city = GetGameData().cities[static_cast<std::size_t>(cityId)];
    const TownKindEffect effect = GetTownKindEffect(town->scenarioCode);
    const PlayerSide p = ReadPlayerSide();
    const int place = GetTownPlace(town);
    // The old city is kept in cityId and city, since the notices and the soldier loss still need
    // it. The record is cleared before FocusMapOnPlace runs a frame, so the town has already left
    // by then.
    town->cityId = kNoId8;

    if (p.force >= 0 && GetCityForceIdById(cityId) == p.force && NearCityConcerns(*town, p)) {
        int x = 0;
        int z = 0;
        GetPlaceMapPosition(place, &x, &z);
        SetCityAndPlaceArgs(cityId, place);
        (void)AddJishouEntry(GetGameData().GetDayCount(), kNoId8, "", GetMessage(kHistLeave), x, z);
    }

    MapCameraSave save;
    // cityId is 0 or more here, so a player without a home city (-1) does not match.
    const bool atHome = showMessages && cityId == p.home;
    if (p.force >= 0 && GetWarMode() != nullptr && !IsWarRunning() && atHome) {
        FocusMapOnPlace(place, &save);
        PlaySe(kSeLeave);
        ShowAndClose(EffectMessage(effect, cityId, place, false));
    }
    // The loss does not depend on showMessages or on the player; those decide just the notices.
    if (effect.effectKind == kEffectSoldiers) TakeTownSoldiers(city, effect.soldierValue);
    if (effect.effectKind == kEffectBattle && atHome && GetWarMode() != nullptr && IsCityInRunningBattle(cityId)) {
        PlaySe(kSeLeaveInBattle);
        SetCityAndPlaceArgs(cityId, place);
        ShowAndClose(GetMessage(kMsgLeaveInBattle));
    }
    // If the camera was not moved, save.moved is still false and this does nothing.
    RestoreMapFocus(save);
}

void AttachTownToCity(CTown* town, int cityId, bool showMessages, int letterId) {
    if (town == nullptr || cityId < 0 || cityId >= CCity::kCount) return;
    CCity& city = GetGameData().cities[static_cast<std::size_t>(cityId)];
    const TownKindEffect effect = GetTownKindEffect(town->scenarioCode);
    const PlayerSide p = ReadPlayerSide();
    const int place = GetTownPlace(town);
    // His army must stand at the town and the joined city must be of his force for this to hold.
    const bool journey = OnOwnJourney(*town, cityId, p);
    town->cityId = static_cast<std::uint8_t>(cityId);
    if (effect.effectKind == kEffectSoldiers) (void)city.AddHeiJinkou(effect.soldierValue);

    const int cityForce = GetCityForceIdById(cityId);
    const bool ownForce = p.force >= 0 && cityForce == p.force;
    const bool letter = LetterConcerns(letterId, p);
    // The history entry reaches further than the window below: a corps or force post brings it for
    // near cities other than his home, and it is written even when showMessages is false.
    if (ownForce && (journey || NearCityConcerns(*town, p) || letter)) {
        int x = 0;
        int z = 0;
        GetPlaceMapPosition(place, &x, &z);
        SetCityAndPlaceArgs(cityId, place);
        (void)AddForceJishouEntry(GetGameData().GetDayCount(), cityForce, GetMessage(kHistJoin), x, z);
    }

    // The window asks for his home among the near cities, his journey or his letter. The force of
    // the joined city is not tested, so he also hears of a town near his home that goes to another
    // force.
    const bool concerns = journey || (p.home >= 0 && std::find_if(town->scenarioCityId.begin(), town->scenarioCityId.end(),
                                                                  [&](std::uint8_t c) { return ReadCityId(c) == p.home; }) !=
                                                         town->scenarioCityId.end()) ||
                          letter;
    if (!showMessages || GetWarMode() == nullptr || IsWarRunning() || p.force < 0 || !concerns) return;
    PlaySe(ownForce ? kSeJoinOwn : kSeJoinOther);
    const char* text = EffectMessage(effect, cityId, place, true);
    // A town without an effect is shown with the camera moved to it; the others leave the camera
    // where it is.
    if (effect.effectKind < 0) {
        ShowMessageAtPlace(place, text);
        GetMessageWin().CloseMessage(true);
    } else {
        ShowAndClose(text);
    }
}

void FocusMapOnPlace(int place, MapCameraSave* save) {
    if (save == nullptr) return;
    // The flag is cleared before the early returns, so RestoreMapFocus can be called whether or
    // not the move took place.
    save->moved = false;
    if (IsWarRunning() || place < 0 || place >= kPlaceCount) return;
    // The view must be stored before the focus changes, or the restore would return to the town
    // itself.
    SaveCameraForWindow(&save->state, &save->city, &save->flag);
    save->moved = true;
    // If the place has no node, the camera goes to the origin; the move still counts and is undone
    // later.
    vhgl::S_VECTOR4 at{0.0f, 0.0f, 0.0f, 1.0f};
    if (const CNode* node = GetNode(static_cast<std::uint32_t>(place))) {
        GridToWorldPosition(&at, SGridPoint{node->x, node->z});
    }
    CMapFocus& focus = GetMapFocus();
    focus.FocusPosition(at, 0);
    focus.WaitCameraMove();
    (void)RunFrame();
}

void RestoreMapFocus(const MapCameraSave& save) {
    // A battle that has started since the save also stops the restore.
    if (!save.moved || IsWarRunning()) return;
    (void)RestoreCameraForWindow(save.state, save.city, save.flag);
    (void)RunFrame();
}

void ShowMessageAtPlace(int place, const char* text) {
    CMessageWin& win = GetMessageWin();
    if (IsWarRunning()) {
        win.ShowMessageWait(text);
        return;
    }
    // The text is copied, up to 255 bytes, before the camera move runs a frame, so a change to the
    // caller's buffer during it cannot alter what is shown.
    char copy[kTextCopy] = {};
    (void)CopyBig5Text(copy, sizeof copy, text, sizeof copy - 1);
    MapCameraSave save;
    FocusMapOnPlace(place, &save);
    win.ShowMessageWait(copy);
    RestoreMapFocus(save);
}
