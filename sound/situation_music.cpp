/*
 * Chooses the background track that fits the player's situation and requests it when it differs
 * from the music under way. PlaySituationBgm gets a number from GetSituationTrackNow, which
 * applies the battle rules or the map rules by scene, then maps it through the settings' track
 * list and hands it to PlayBgm. Helpers answer -1 when their rule does not apply, and the map
 * rules then keep the track found so far. The choice is worked out afresh from the game data on
 * each call; the hold count is the one state kept here.
 */
#include "sound/situation_music.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "battle/war_mode.h"
#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/environment.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "data/gunzei.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/butai_values.h"
#include "rules/candidate_lists.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/sound_entry.h"

namespace {

// Any value other than 0 blocks PlaySituationBgm. The setter overwrites it, so nested holders must
// read the count and write back one more or one less.
int g_holdCount = 0;

constexpr int kLastTrack = 199;
constexpr int kLastSituation = 99;
constexpr int kBattleCount = 500;
constexpr int kNoBattle = 0xFFFF;
constexpr int kCity55 = 55;
constexpr int kMapFocus = 1;

// The player officer's location kind stands for his status: 0 in a city, 1 the one that always
// hears track 33, 2 with another officer, 3 in an army.
constexpr int kStatusInCity = 0;
constexpr int kStatusFixed = 1;
constexpr int kStatusWithOfficer = 2;
constexpr int kStatusInArmy = 3;
// In this state GetMapSituationTrack skips the danger and own-troops tests.
constexpr int kStateFree = 2;

// These are situation numbers as well as tracks: being below 100, they still pass through the
// settings' list before playing.
constexpr int kTrackRank0 = 17;
constexpr int kTrackCity55 = 18;
constexpr int kTrackOwnTroops = 19;
constexpr int kTrackDanger = 20;
constexpr int kTrackStatus1 = 33;

// Checks the range alone, 0-199. Whether the track has a file is a separate question for
// HasBgmTrack.
bool IsSituationTrack(int t) { return t >= 0 && t <= kLastTrack; }

int CurrentTrack() {
    const CBgmManager* bgm = GetActiveBgmManager();
    return bgm != nullptr ? bgm->Current().track : -1;
}

int PendingTrack() {
    const CBgmManager* bgm = GetActiveBgmManager();
    return bgm != nullptr ? bgm->Pending().track : -1;
}

int StatusOf(const CBushou* officer) { return officer->locationKind; }

// The cities in the officer's charge: his force's for posts 0-3, his corps' for 4-7, else his
// home city.
std::vector<CCity*> ChargeCities(const CBushou* officer) {
    std::vector<CCity*> cities;
    const int post = officer->post;
    // A post above 7 falls through to the home city. If that city is not found the list stays
    // empty, and neither danger nor own troops can then be reported.
    if (post <= 3) {
        ListForceCitiesOfBushou(cities, officer->GetId());
    } else if (post <= 7) {
        ListGundanCitiesOfBushou(cities, officer->GetId());
    } else if (CCity* home = FindCity(officer->GetCityId())) {
        cities.push_back(home);
    }
    return cities;
}

bool InList(const std::vector<CCity*>& cities, int cityId) {
    return std::any_of(cities.begin(), cities.end(), [cityId](const CCity* c) { return c->GetId() == cityId; });
}

// Two things count as danger: a listed city that is fighting or besieged, or a hostile army placed
// at one of the listed cities. The flag test comes first because it can answer without walking the
// army table.
bool IsInDanger(const CBushou* player, const std::vector<CCity*>& cities) {
    for (const CCity* city : cities) {
        const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(city->GetId()));
        if (place != nullptr && (place->flags & (CPlaceFunc::kFighting | CPlaceFunc::kBesieged)) != 0) return true;
    }
    const int playerForce = GetBushouForceId(player);
    const CGame& game = GetGameData();
    for (int id = 0; id < CGunzei::kCount; ++id) {
        const CGunzei& army = game.gunzeis[static_cast<std::size_t>(id)];
        // Asked every frame: the army's own place comes first, as it passes by almost every army.
        if (army.mode != 0 || army.placeIndex >= CCity::kCount || !InList(cities, army.placeIndex)) continue;
        // The loop covers the whole table, so unused records are dropped before their leader is
        // looked up.
        if (IsGunzeiUnused(&army)) continue;
        const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(id));
        if (func != nullptr && (func->flags & CTargetFunc::kFlag80) != 0) continue;
        // An army's side is the force of its leader.
        if (AreForcesHostile(GetBushouForceId(FindBushou(army.leaderId)), playerForce, false, true)) return true;
    }
    return false;
}

// A unit counts when it belongs to an army and its own city is listed; where that army now stands
// is not looked at.
bool HasOwnTroopsOut(const std::vector<CCity*>& cities) {
    const CGame& game = GetGameData();
    return std::any_of(game.butais.begin(), game.butais.end(), [&cities](const CButai& unit) {
        return unit.gunzeiId >= 0 && unit.gunzeiId < CGunzei::kCount && InList(cities, unit.cityId);
    });
}

int Clamped(int value, int low, int high) { return std::clamp(value, low, high); }

// max(0, total(x) - tally(y)) x 100 / total(x).
int Margin(const CBattleBase& b, int x, int y) {
    // Raised to at least 1 so the division below cannot be by zero. An amount of 0 thus gives 100
    // with no tally and 0 with any tally.
    const std::int64_t total = std::max(Clamped(b.GetSideAmount(x), 0, CBattleBase::kSideAmountMax), 1);
    std::int64_t tally = 0;
    // The sum is 64-bit because each slot may add up to INT_MAX. With total 8000 and tally 6000
    // the result is 2000 x 100 / 8000 = 25; a tally above the total gives 0.
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) tally += Clamped(b.GetTallyTotal(y, n), 0, INT_MAX);
    return static_cast<int>(std::max<std::int64_t>(0, total - tally) * 100 / total);
}

int PlayerSide(const CBattleBase& b) {
    for (int side = 0; side < 2; ++side) {
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            const int unit = b.GetSideButaiId(side, n);
            if (unit >= 0 && unit < CButai::kCount && IsPlayerBushouInButai(FindButai(unit))) return side;
        }
    }
    // A battle without the player's officer in either side's units is judged from side 1.
    return 1;
}

// The battle-mode battle: the battle base of the battlefield the battle mode fights, as the
// battlefield manager keeps it for the battle (65535 when none).
int BattleModeBattle() {
    const CBattlefield* war = GetBattlefieldManager().GetWarBattlefield();
    return war != nullptr && war->battleBaseId >= 0 ? war->battleBaseId : kNoBattle;
}

}  // namespace

int GetSituationMusicHoldCount() { return g_holdCount; }
void SetSituationMusicHoldCount(int count) { g_holdCount = count; }

// A number outside 0-99 has no entry in the settings and comes back unchanged.
int GetSituationTrack(int s) {
    if (s < 0 || s > kLastSituation) return s;
    const auto& config = GetEnvironment().playConfig;
    const std::size_t at = CEnvironment::kTrackList + 2 * static_cast<std::size_t>(s);
    // Two bytes per situation, low byte first: situation 20 is read at offsets 40 and 41, and
    // bytes 33 and 0 give track 33. The signed type turns 0xFFFF into -1, which the range test
    // below rejects.
    const auto word = static_cast<std::int16_t>(config[at] | (config[at + 1] << 8));
    return IsSituationTrack(word) && HasBgmTrack(word) ? word : s;
}

int GetOfficerThemeTrack(int officerId) {
    switch (officerId) {
        case 333: return 2;
        case 610: return 3;
        case 355:
        case 356:
        case 359:
        case 665: return 4;
        case 283: return 5;
        case 380: return 6;
        case 94: return 7;
        case 241: return 8;
        case 635: return 9;
        default: break;
    }
    // The table above goes first, so an officer listed there keeps that theme whatever the sex
    // field says. An id out of range is not looked up and gives -1.
    const CBushou* officer = officerId >= 0 && officerId < CBushou::kCount ? FindBushou(officerId) : nullptr;
    return officer != nullptr && officer->sex == 1 ? 10 : -1;
}

int GetRegionTrack(int cityId) {
    const CCity* city = cityId >= 0 && cityId < CCity::kCount ? FindCity(cityId) : nullptr;
    // An unknown city becomes 0xFF and takes the default, so this function gives a track for any
    // input, and callers can use it as their last resort.
    switch (city != nullptr ? city->region : 0xFF) {
        case 0: return 11;
        case 1: return 12;
        case 2: return 13;
        case 5: return 14;
        case 4: return 15;
        default: return 16;
    }
}

// The first rule that matches wins: a rank 0 officer serving here, city 55, the player's theme in
// his own city, the taishu's theme, then the region. A rank 0 officer in city 55 therefore gives
// 17, not 18.
int GetCityTrack(int c) {
    if (c < 0 || c >= CCity::kCount) return -1;
    const CCity* city = FindCity(c);
    if (city == nullptr) return -1;
    for (const std::uint16_t id : city->officerLists[CCity::kServingOfficers]) {
        const CBushou* o = FindBushou(id);
        if (o != nullptr && o->rankId == 0) return kTrackRank0;
    }
    if (c == kCity55) return kTrackCity55;
    const CBushou* player = GetPlayerBushou();
    if (player != nullptr && player->GetCityId() == c) {
        // A player without a theme does not end the search; the taishu's theme is tried next.
        if (const int theme = GetOfficerThemeTrack(player->GetId()); theme >= 0) return theme;
    }
    if (const int theme = GetOfficerThemeTrack(city->GetTaishuId()); theme >= 0) return theme;
    return GetRegionTrack(c);
}

// Gives -1 unless the player is in an army, so GetMapSituationTrack can call it for the other
// statuses without losing the city's track.
int GetServingOfficerTrack() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || StatusOf(player) != kStatusInArmy) return -1;
    int city = player->GetCityId();
    if (const int army = FindPlayerGunzei(1); army >= 0) {
        const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(army));
        const CCity* at = func != nullptr ? GetNodeCity(func->GetCurrentNode()) : nullptr;
        // The army's position replaces the officer's city. Away from a city this is -1, and with
        // no rank or theme match GetRegionTrack then gives 16.
        city = at != nullptr && at->GetId() >= 0 ? at->GetId() : -1;
    }
    if (player->rankId == 0) return kTrackRank0;
    if (city == kCity55) return kTrackCity55;
    if (const int theme = GetOfficerThemeTrack(player->GetId()); theme >= 0) return theme;
    return GetRegionTrack(city);
}

int GetLinkedOfficerTrack() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return -1;
    // The field is read as an officer's id here, which fits the with-officer status alone. That
    // status is not checked in this function, so the caller must do it.
    const int linked = player->gunzeiOrButaiId;
    const CBushou* officer = linked >= 0 && linked < CBushou::kCount ? FindBushou(linked) : nullptr;
    if (officer == nullptr) return -1;
    if (officer->rankId == 0) return kTrackRank0;
    return GetOfficerThemeTrack(linked);
}

int GetMapSituationTrack() {
    // Starts from the track now playing, or the pending one, so that when no rule applies the
    // music stays as it is.
    int r = CurrentTrack();
    if (!IsSituationTrack(r)) r = PendingTrack() >= 0 ? PendingTrack() : -1;
    const CBushou* p = GetPlayerBushou();
    const CGame& game = GetGameData();
    const int clock = game.state.sceneMode;
    const int status = p != nullptr ? StatusOf(p) : -1;
    // Battle, danger and own troops return at once, in that order. Other results are stored in r,
    // and later rules may replace them.
    if (p != nullptr && clock == 0 && status != kStatusWithOfficer && status != kStatusFixed) {
        if (const int army = FindPlayerGunzei(0); army >= 0) {
            const int battle = GetGunzeiBattleBaseById(army, nullptr);
            if (battle >= 0 && battle < kBattleCount) {
                if (const int t = GetBattleTrack(battle); IsSituationTrack(t)) return t;
            }
        }
        if (p->GetState() != kStateFree) {
            const std::vector<CCity*> cities = ChargeCities(p);
            if (IsInDanger(p, cities)) return kTrackDanger;
            if (HasOwnTroopsOut(cities)) return kTrackOwnTroops;
        }
        if (status == kStatusInCity) {
            if (const int t = GetCityTrack(p->GetPresentCityId()); IsSituationTrack(t)) r = t;
        }
        if (const int t = GetServingOfficerTrack(); IsSituationTrack(t)) r = t;
    }
    if (clock == kMapFocus) {
        // With no focused city the argument is -1, GetCityTrack answers -1 and r is kept. The
        // early returns above need scene mode 0, so they cannot hide this rule.
        if (const int t = GetCityTrack(GetStrategyWinMgr().m_CityFocusOn ? GetStrategyWinMgr().m_FocusCity : -1); IsSituationTrack(t)) r = t;
    }
    if (status == kStatusWithOfficer) {
        if (const int t = GetLinkedOfficerTrack(); IsSituationTrack(t)) r = t;
    }
    if (status == kStatusFixed) r = kTrackStatus1;
    return r;
}

int GetBattleTrack(int b) {
    const int battleMode = BattleModeBattle();
    const bool outside = b < 0 || b >= kBattleCount;
    const CWarField* root = GetWarField();
    // While the battle mode's battle is in progress it gives no track here, and PlaySituationBgm
    // leaves the music alone. Other battles are still judged.
    if (root != nullptr && root->IsBattleInProgress() && (outside || b == battleMode)) return -1;
    if (outside) {
        if (battleMode < 0 || battleMode >= kBattleCount) return -1;
        b = battleMode;
    }
    const CBattleBase& battle = GetGameData().battleBases[static_cast<std::size_t>(b)];
    const int stage = battle_base_field::GetStageId(battle);
    // Stage ids fall into four groups; one outside 0-89 has no battle music and gives -1.
    int kind = -1;
    if (stage >= 0 && stage <= 59) kind = 0;
    else if (stage >= 60 && stage <= 77) kind = 2;
    else if (stage >= 78 && stage <= 85) kind = 1;
    else if (stage >= 86 && stage <= 89) kind = 3;
    if (kind < 0) return -1;
    const int s = PlayerSide(battle);
    const int o = 1 - s;
    const int own = Margin(battle, s, o);
    const int theirs = Margin(battle, o, s);
    const bool flagged = battle.GetSideFlag(0) != 0 || battle.GetSideFlag(1) != 0;
    const bool open = kind == 2 || kind == 3;
    // The two results exclude each other, since own cannot be both below 30 and at least 30. Kinds
    // 0 and 1 also need a side flag, and there side 1 can reach only the first and side 0 only the
    // second.
    const bool trouble = own >= 30 && theirs < 30 && (open || (s == 1 && flagged));
    const bool advantage = own < 30 && theirs >= 30 && (open || (s == 0 && flagged));
    // Kinds 0 and 1 share base 24, so the results span 21-29. Stage 65 is kind 2; margins of 40
    // and 25 give 21 + 1 = 22.
    const int base = kind == 2 ? 21 : kind == 3 ? 27 : 24;
    return base + (trouble ? 1 : advantage ? 2 : 0);
}

int GetSituationTrackNow() {
    // The -1 asks for the battle mode's own battle.
    return GetGameData().state.sceneMode == kSceneFieldBattle ? GetBattleTrack(-1) : GetMapSituationTrack();
}

void PlaySituationBgm() {
    int t = GetSituationTrackNow();
    // Numbers 100-199 skip the settings and are played as they are.
    if (t >= 0 && t <= kLastSituation) t = GetSituationTrack(t);
    if (!IsSituationTrack(t) || !HasBgmTrack(t) || g_holdCount != 0) return;
    const int current = CurrentTrack();
    const int pending = PendingTrack();
    // Keeps repeated calls from restarting a track. With 11 playing and 20 pending, neither 11 nor
    // 20 is requested, but 19 is.
    if (t == current || t == (pending >= 0 ? pending : current)) return;
    PlayBgm(t, 0.5f);
}
