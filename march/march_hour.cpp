// The hour of the march, the daily sieges and the frame's siege effects.
#include "march/march_hour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "app/call_log.h"
#include "app/step_profile.h"
#include "app/main_frame.h"
#include "battle/battle_rewards.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "march/army_launch.h"
#include "march/army_sound_flag.h"
#include "march/army_tree.h"
#include "march/battlefield.h"
#include "march/gunzei_fields.h"
#include "march/figures/gunzei_manager.h"
#include "march/place_fall.h"
#include "march/target_func.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "rules/city_economy.h"
#include "rules/city_values.h"
#include "rules/force_names.h"
#include "rules/force_relations.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/bushou_figures.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "stage/overlay/balloon_manager.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

// Drives the march on three beats: the hourly passes that let places and armies find contacts,
// decide, move and finish; the daily siege step that gathers besiegers by force, damages walls and
// lets places fall; and the frame update that plays smoke over attacked places and fades the siege
// sound. The beats meet in the place flags: the daily step sets or clears kBesieged, and the city
// wear and the smoke read it. WearDownBesiegedCities therefore has to follow UpdateSiegesDaily.
// Smoke handles, the fade and the test trace are kept in one static HourState.
constexpr int kHourCityCount = 60;
constexpr int kGateCount = 20;
constexpr int kGateBase = 360;
// Smoke slots 0-59 are the cities and 60-79 the gates, whose places start at 360: slot 65 is place
// 365.
constexpr int kSlotCount = kHourCityCount + kGateCount;
constexpr int kSiegeHistoryMessage = 12576;
constexpr int kSiegeMessage = 12575;
constexpr std::size_t kHistoryText = 63;
constexpr int kSmokeEffect = 310;
constexpr int kArmySiegeEffect = 10;
constexpr std::uint32_t kNoOwner = CPlaceFunc::kOwnerless;

// What has to last between calls. The address of each siegeEffects element serves as the owner
// token of its effect slot, so the elements must not move while smoke plays; the fixed array in a
// static object ensures that.
struct HourState {
    // The smoke over each place under attack: the owner handles of its effect slots, played while
    // the render manager had released its slots `slotReleases` times.
    std::array<CEffectSlot*, kSlotCount> siegeEffects{};
    std::uint32_t slotReleases = 0;
    float fade = 1.0f;
    bool mapShown = true;
    bool tracing = false;
    std::vector<std::string> trace;
};

HourState& State() {
    static HourState state;
    return state;
}

void Pass(const char* name) {
    if (State().tracing) State().trace.emplace_back(name);
}

// Guards the hourly and the frame update, which do nothing until the strategy frame is ready.
bool SetUpPending() { return !IsStrategyFrameReady(); }

int HourForceIdOf(const CTargetFunc* target) {
    const CForce* force = target != nullptr ? target->GetForce() : nullptr;
    return force != nullptr ? force->id : -1;
}

// Both tests are needed: an army can be in the siege state at another place, or have this place as
// the target of a different state.
bool BesiegesPlace(const CGunzeiFunc* army, const CPlaceFunc* place) {
    return army->CurrentState() == kStateSiege && army->GetCurrentStateTarget().GetTargetFunc() == place;
}

// The armies of one force that count against the place today. A city asks more than a gate: the
// army must be active with a leader, and hostility is judged between the two force ids, while a
// gate leaves it to AreTargetsHostile. An ownerless place accepts besiegers whatever the hostility
// test says.
std::vector<CGunzeiFunc*> Besiegers(int force, CPlaceFunc* place, bool city) {
    std::vector<CGunzeiFunc*> out;
    for (CGunzeiFunc* army : ForceGunzeiList(force)) {
        if (army == nullptr || army->IsOutOfAction() || !BesiegesPlace(army, place)) continue;
        if (city && (!army->IsActive() || army->GetRecord()->GetLeaderId() < 0)) continue;
        const bool ownerless = place->GetForce() == nullptr;
        const bool hostile = city ? army->IsActive() && place->IsActive() && AreForcesHostile(HourForceIdOf(army), HourForceIdOf(place), false, false)
                                  : AreTargetsHostile(army, place);
        if (hostile || ownerless) out.push_back(army);
    }
    return out;
}

// The announcement of a siege of one of the player's cities, or by one of his armies.
void AnnounceSiege(CGunzeiFunc* army, CPlaceFunc* place, int cityId) {
    // Message arguments are shared state, so they are set before GetMessage builds the text and
    // cleared again before the second message, which also takes a force argument.
    CGame& game = GetGameData();
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetCityArg(cityId, 0);
    messages.SetGunzeiArg(army->GetIndex(), 0);
    char text[kHistoryText + 1] = {};
    const char* built = GetMessage(kSiegeHistoryMessage);
    // The entry is cut at a whole character.
    const std::size_t length = GetWholeCharacterBytes(built, kHistoryText - 1);
    std::memcpy(text, built, length);
    const CForce* force = army->GetForce();
    char name[32] = {};
    GetForceName(name, sizeof name, force);
    float wx = 0;
    float wy = 0;
    float wz = 0;
    place->GetWorldPosition(&wx, &wy, &wz);
    // Colour ids 0-69 are passed on; a larger id, or an army without a force, gives 255.
    const int color = force != nullptr && force->colorId < 70 ? force->colorId : 255;
    (void)AddJishouEntry(game.state.dayCount, color, name, text, static_cast<int>(wx), static_cast<int>(wz));
    messages.ClearArgs();
    messages.SetCityArg(cityId, 0);
    messages.SetGunzeiArg(army->GetIndex(), 0);
    messages.SetForceArg(force != nullptr ? force->id : -1, 0);
    GetMessageWin().ShowMessage(GetMessage(kSiegeMessage));
    GetMessageWin().CloseMessage(false);
    // UpdateSiegesDaily skips armies with this flag, so a siege lasting several days is announced
    // once per army.
    army->flags |= gunzei_flag::kSiegeTold;
}

bool IsPlayersCity(int cityId) {
    const int player = GetPlayerForceId();
    return player >= 0 && GetCityForceIdById(cityId) == player;
}

// Once the render manager has released its effect slots (a game ended and another began in the
// same process), the smoke's handles point at slots that are gone: they are dropped unread.
void ForgetReleasedSiegeEffects(HourState& state) {
    const std::uint32_t releases = GetEffectSlotReleases();
    if (state.slotReleases == releases) return;
    state.siegeEffects.fill(nullptr);
    state.slotReleases = releases;
}

// Takes the handle by reference because its address is the ownership token. A slot that has since
// passed to another owner is left playing, and the handle ends up null in either case.
void StopSlot(CEffectSlot*& slot) {
    if (slot != nullptr && slot->IsOwnedBy(&slot)) StopEffectSlot(slot, false, true);
    slot = nullptr;
}

}  // namespace

// Resets the fade alone; the smoke handles, the map switch and the trace keep their values.
void ResetMarchHourState() {
    State().fade = 1.0f;
}

float GetSiegeSoundFade() { return State().fade; }

void SetMarchMapShown(bool shown) { State().mapShown = shown; }

// Switching either way discards the passes collected so far.
void TraceMarchPasses(bool on) {
    State().tracing = on;
    State().trace.clear();
}

// Hands over the collected names and leaves an empty trace, so the next call returns only later
// passes.
std::vector<std::string> TakeMarchPassTrace() { return std::exchange(State().trace, {}); }

void UpdateMapArmiesHourly() {
    RecordCall("UpdateMapArmiesHourly");
    if (SetUpPending()) return;
    // The places are listed once for the whole hour, but the armies are listed again after the
    // contact search, since later passes can change which armies are in play.
    const std::vector<CPlaceFunc*> places = ActivePlaces();
    std::vector<CGunzeiFunc*> armies = GunzeiInPlay();
    Pass("UpdateArmyCells");
    // Runs ahead of every pass that searches for contacts, so the searches start from the cells of
    // the armies' current positions.
    if (GetGunzeiTreeManager().IsSetUp()) GetGunzeiTreeManager().UpdateArmyCells();
    Pass("BeginHour");
    for (CPlaceFunc* p : places) p->BeginHour();
    for (CGunzeiFunc* a : armies) a->BeginHour();
    // The contact searches of these two passes look at the armies near each one through the
    // tree's position grid; nothing in between the opening and the closing moves an army other
    // than through SetPosition, which keeps the grid up.
    CGunzeiTreeManager& tree = GetGunzeiTreeManager();
    Pass("FindContacts");
    for (CPlaceFunc* p : places) p->FindContacts();
    (void)tree.OpenPositionGrid();
    for (CGunzeiFunc* a : armies) a->FindContacts();
    tree.ClosePositionGrid();
    Pass("DecideHour");
    for (CGunzeiFunc* a : GunzeiInPlay()) a->DecideHour();
    Pass("MoveHour");
    (void)tree.OpenPositionGrid();
    for (CGunzeiFunc* a : GunzeiInPlay()) a->MoveHour();
    tree.ClosePositionGrid();
    Pass("UpdateHourly");
    {
        StepScope battles(ProfileStep::kBattles);
        GetBattlefieldManager().UpdateHourly();
    }
    Pass("EndHourPlaces");
    for (CPlaceFunc* p : places) p->EndHour();
    Pass("EndHourArmies");
    armies = GunzeiInPlay();
    for (CGunzeiFunc* a : armies) {
        // Tested at each army's turn rather than when the list was made, because an army ended
        // earlier in this loop may have affected a later one.
        if (a != nullptr && a->IsActive()) a->EndHour();
    }
    Pass("SwapWithBlocker");
    armies = GunzeiInPlay();
    for (CGunzeiFunc* a : armies) a->SwapWithBlocker();
    Pass("ClearBlocked");
    // Cleared after the swap pass, so a block noted during the hour is still there for
    // SwapWithBlocker but does not carry over into the next hour.
    for (CGunzeiFunc* a : GunzeiInPlay()) a->flags &= ~gunzei_flag::kBlocked;
    Pass("RefreshFigures");
    GetGunzeiManager().OnMarchTick();
    // The armies have moved: the hover and selection markers follow them.
    GetBalloonManager().RefreshMarkers();
}

void UpdateSiegesDaily() {
    RecordCall("UpdateSiegesDaily");
    for (int city = 0; city < kHourCityCount; ++city) {
        CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(city));
        place->flags &= ~CPlaceFunc::kBesieged;
        for (int force = 0; force < 60; ++force) {
            // Gathered afresh for each force, so the hostility test uses the place's owner at that
            // moment, even if a force earlier in the loop has just brought the place down.
            const std::vector<CGunzeiFunc*> besiegers = Besiegers(force, place, true);
            if (besiegers.empty()) continue;
            // Must be set before ApplySiegeToPlace, which lets a place fall only while kFighting
            // or kBesieged is on.
            place->flags |= CPlaceFunc::kBesieged;
            if (ApplySiegeToPlace(besiegers, place)) {
                place->flags &= ~CPlaceFunc::kBesieged;
                // After a fall the besiegers' target is classed anew: classes 0-4 are stored and
                // anything else becomes 0xFF. Dropping kSiegeTold lets the army's next siege be
                // announced.
                for (CGunzeiFunc* army : besiegers) {
                    CGunzei& record = *army->GetRecord();
                    int marker = -1;
                    int cls = -1;
                    GetPlaceMarkerById(record.GetLeaderId(), GunzeiTargetPlace(record), &marker, &cls);
                    GunzeiTargetClass(record) = cls >= 0 && cls <= 4 ? static_cast<std::uint8_t>(cls) : 0xFF;
                    army->flags &= ~gunzei_flag::kSiegeTold;
                }
                continue;
            }
            for (CGunzeiFunc* army : besiegers) {
                if ((army->flags & gunzei_flag::kSiegeTold) != 0) continue;
                if (IsPlayersCity(city) || army->IsPlayerForceArmy()) AnnounceSiege(army, place, city);
            }
        }
    }
    // Gates go through the same steps as cities, but without announcements and without reclassing
    // the besiegers' target.
    for (int gate = 0; gate < kGateCount; ++gate) {
        CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(kGateBase + gate));
        place->flags &= ~CPlaceFunc::kBesieged;
        for (int force = 0; force < 60; ++force) {
            const std::vector<CGunzeiFunc*> besiegers = Besiegers(force, place, false);
            if (besiegers.empty()) continue;
            place->flags |= CPlaceFunc::kBesieged;
            if (ApplySiegeToPlace(besiegers, place)) place->flags &= ~CPlaceFunc::kBesieged;
        }
    }
}

// One day's attack by one force: sums up the besiegers, turns them into wall damage, rewards their
// units, applies the damage and then tests for the fall. Returns false for an empty list, a null
// place, or an index of 60-359, which is neither city nor gate.
bool ApplySiegeToPlace(const std::vector<CGunzeiFunc*>& besiegers, CPlaceFunc* place) {
    if (besiegers.empty() || place == nullptr) return false;
    const std::uint32_t index = place->GetIndex();
    if (index >= 60 && index < 360) return false;
    const auto falls = [&]() {
        // Broken walls or the ownerless flag are not enough alone; the place must also be marked
        // as fighting or besieged.
        if ((IsWallBroken(place) || (place->flags & kNoOwner) != 0) && (place->flags & (CPlaceFunc::kFighting | CPlaceFunc::kBesieged)) != 0) {
            FallOfPlace(place, true);
            return true;
        }
        return false;
    };
    if (place->GetForce() == nullptr) {
        // An ownerless place puts up no defence: with this flag set it falls at once if marked
        // besieged, with no damage worked out and no rewards given.
        place->flags |= kNoOwner;
        place->wallDamage = 0;
        return falls();
    }
    std::int64_t soldiers = 0;
    int ability = 0;
    int rams = 0;
    for (CGunzeiFunc* army : besiegers) {
        soldiers += army->GetSoldiers();
        // The best leader counts, not the sum. If no army has a leader the ability stays 0, and
        // the floor of 225000 below decides the base.
        if (const CBushou* leader = army->GetLeader()) ability = std::max(ability, std::clamp<int>(leader->ability[0], 1, 100));
        rams += army->CountUnitsOfKind(19) + army->CountUnitsOfKind(21);
        PlaySiegeEffects(army, place);
    }
    const auto s = static_cast<std::uint32_t>(std::sqrt(static_cast<float>(soldiers)));
    // 10000 soldiers under ability 80 give 100 * 80 * 75 = 600000, then 600000 / 15000 - 15 = 25
    // before the random part. The floor of 225000 gives 15 - 15 = 0, so a small force never starts
    // below zero; one ram on top of the floor gives 325000 / 15000 = 21, less 15, so 6.
    const std::uint32_t base = std::max<std::uint32_t>(s * static_cast<std::uint32_t>(ability) * 75u, 225000u);
    const std::int32_t damage =
        static_cast<std::int32_t>((base + static_cast<std::uint32_t>(rams) * 100000u) / 15000u) - 15 + SeededRandom(31, 1, 0, 0, 0, 0, 0);
    place->wallDamage += damage;
    std::vector<int> units;
    for (CGunzeiFunc* army : besiegers) {
        for (unsigned slot = 0; slot < 10; ++slot) {
            const int unit = army->GetRecord()->GetButaiId(slot);
            if (unit >= 0) units.push_back(unit);
        }
    }
    if (damage > 0 && !units.empty()) {
        // Damage 25 spread over 10 units gives 2 + 10 = 12 for each. The 10 is added per unit, so
        // a large army still earns something from light damage.
        const int share = std::max(0, damage / static_cast<int>(units.size()) + 10);
        for (int unit : units) RewardArmyUnitBattle(FindButai(unit), share);
    }
    if (place->wallDamage > 0) ApplyWallDamage(place, place->wallDamage);
    // The pending damage has just been applied; clearing it keeps it from counting again on the
    // next siege day. The fall is tested last so that it sees today's damage.
    place->wallDamage = 0;
    return falls();
}

void PlaySiegeEffects(CGunzeiFunc* army, CPlaceFunc* place) {
    if (army == nullptr || place == nullptr || !army->IsActive() || !place->IsActive()) return;
    if (army->IsOnMap() && !army->PlayArmyEffect(kArmySiegeEffect, 0)) return;
}

void WearDownBesiegedCities() {
    RecordCall("WearDownBesiegedCities");
    CGame& game = GetGameData();
    for (int id = 0; id < kHourCityCount; ++id) {
        const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(id));
        if ((place->flags & (CPlaceFunc::kFighting | CPlaceFunc::kBesieged)) == 0) continue;
        CCity& city = game.cities[static_cast<std::size_t>(id)];
        const int commerce = std::clamp<int>(city.shougyou, 0, 9999);
        const int farming = std::clamp<int>(city.nougyou, 0, 9999);
        const int culture = std::clamp<int>(city.bunka, 0, 9999);
        const int support = std::clamp<int>(city.minshin, 0, 5000);
        // Used only as an argument of the culture draw below. Both parts are capped first, so the
        // sum stays within 1100000.
        const int population = std::min(std::min(city.tamiJinkou, 1000000) + std::clamp(city.heiJinkou, 0, 100000), 1100000);
        // All four new values are worked out before any is stored, so the income and score
        // functions called for the draws still see the city as it was before today's losses.
        const int c = commerce - (5 + SeededRandom(5, 1, id, commerce, GetCityKinIncome(&city) - GetCityBushouScoreSum(&city), 0, 0));
        const int a = farming - (5 + SeededRandom(5, 1, id, farming, GetCityHyourouIncome(&city), 0, 0));
        const int u = culture - (5 + SeededRandom(5, 1, id, culture, population, 0, 0));
        const int m = support - (2 + SeededRandom(4, 1, id, GetCityMinshinById(id), 0, 0, 0));
        // The lower clamp matters because the field is unsigned 16-bit: commerce 3 less 5 is -2,
        // which would be stored as 65534.
        city.shougyou = static_cast<std::uint16_t>(std::clamp(c, 0, 9999));
        city.nougyou = static_cast<std::uint16_t>(std::clamp(a, 0, 9999));
        city.bunka = static_cast<std::uint16_t>(std::clamp(u, 0, 9999));
        city.minshin = static_cast<std::uint16_t>(std::clamp(m, 0, 5000));
    }
}

void UpdateMarchFrame() {
    if (SetUpPending()) return;
    HourState& state = State();
    GetGunzeiManager().PruneFormations();
    // A map-target selection clears the armies' sound flag: the looping sounds fade while it runs.
    if (state.mapShown && IsMapFrameFree() && ArmySoundFlag() != 0) {
        // A step of 0.1 per frame takes about ten frames between silent and full; the clamps hold
        // the fade within 0 to 1.
        state.fade = std::min(1.0f, state.fade + 0.1f);
    } else {
        state.fade = std::max(0.0f, state.fade - 0.1f);
    }
    ForgetReleasedSiegeEffects(state);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int index = slot < kHourCityCount ? slot : kGateBase + (slot - kHourCityCount);
        const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(index));
        const bool shown = place->mapObjectIndex != -1 && IsMapObjectShown(place);
        if (shown && (place->flags & (CPlaceFunc::kFighting | CPlaceFunc::kBesieged)) != 0) {
            CEffectSlot*& smoke = state.siegeEffects[static_cast<std::size_t>(slot)];
            // The handle is checked each frame, since the effect may have ended or its slot been
            // given to another owner. Clearing it here lets the smoke start again below while the
            // attack lasts.
            if (smoke != nullptr && (!smoke->IsOwnedBy(&smoke) || smoke->IsFree())) smoke = nullptr;
            CRenderManager* effects = GetRenderManager();
            if (smoke == nullptr && effects != nullptr) {
                float x = 0;
                float y = 0;
                float z = 0;
                place->GetWorldPosition(&x, &y, &z);
                // The handle's own address is passed as the owner, which is what IsOwnedBy
                // compares later. If no slot is returned the handle stays null and the next frame
                // tries again.
                smoke = effects->PlayEffectAtPositionScaled(kSmokeEffect, {x, y, z, 1.0f}, &smoke, 0, 0.5f);
            }
        } else {
            // Reached when the attack is over and also when the place's map object is not shown,
            // so smoke stops with either and restarts if both conditions hold again.
            StopSlot(state.siegeEffects[static_cast<std::size_t>(slot)]);
        }
    }
    CGunzeiManager& figures = GetGunzeiManager();
    figures.StepFrame();
    figures.UpdateVisibility(&GetMainView());
}

void DrawMarchFigures() { GetGunzeiManager().UpdateCamera(&GetMainView()); }

// Stale handles are dropped first, so only slots from the current release generation are stopped.
// Afterwards every handle is null and a repeated call does nothing.
void ReleaseSiegeEffects() {
    ForgetReleasedSiegeEffects(State());
    for (CEffectSlot*& slot : State().siegeEffects) StopSlot(slot);
}

void CollectFightingArmies(const CTargetFunc* target, std::vector<CGunzeiFunc*>* list) {
    GetBattlefieldManager().CollectPlaceBattleArmies(target, list);
    if (!list->empty() || target == nullptr || !target->IsPlace()) return;
    for (CGunzeiFunc* army : GunzeiInPlay()) {
        const std::int8_t s = army->CurrentState();
        if (s == kStateSiege || s == kStateInBattle) list->push_back(army);
    }
}

void RefreshAllEngagements() {
    for (CGunzeiFunc* army : GunzeiInPlay()) {
        if (army->IsActive()) army->RefreshEngagement();
    }
}

bool IsMapFrameFree() { return true; }
