// Capture, death in battle and the fate of captives (see bushou_capture.h).
#include "rules/bushou_capture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "battle/battle_records.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "lists/info_horyo_list.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_death.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/butai_values.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/force_names.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Decides whether a beaten officer is taken prisoner or dies, and what then becomes of him. The
// battle entry points draw against a percentage chance seeded from the war clock; a capture first
// writes the officer into a free member slot of the captor unit and then, unless that step is held
// back, goes on to TakeCaptive. There an ordinary officer gets the captive post, while the
// player's officer or a ruler is taken out of the slot again and has his fate decided at once,
// ending in execution or release. The game options shift the chances along the way.
constexpr int kCaptivePost = 13;
constexpr int kCityCount = 60;
constexpr int kSeExecution = 260;
constexpr int kVoiceCaptive = 93;
constexpr int kMsgReleased = 12586;
constexpr int kHistTakenByUnit = 13325;
constexpr int kHistTakenByForce = 13328;
constexpr int kDeadPosition = 17;
// The window layers switched off while the captive-treatment window runs.
constexpr std::array<int, 8> kTreatmentLayers = {14, 13, 9, 7, 8, 3, 2, 1};

// Seeds the battle draws, so asking again for the same officer while the clock stands still gives
// the same answer.
int BattleKey() { return GetWarClock(); }

// Option 0 is told apart by the values 0, 1 and 2; option 2 is used as a factor of the death
// chance, where 1 brings the base chance to zero.
int Option(std::size_t n) { return GetGameData().state.option[n]; }

// One valid item of kind 0 is enough. It bars both capture and death in battle, but is not asked
// about when a captive is executed.
bool OwnsShieldItem(int officerId) {
    for (const CItem& item : GetGameData().items)
        if (item.IsValid() && item.itemKind == 0 && item.GetOwnerId() == officerId) return true;
    return false;
}

// A slot whose id reads as negative counts as free; the first such index is returned, or -1 when
// the unit is full, in which case nobody can be taken.
int FreeCaptiveSlot(const CButai& unit) {
    for (std::size_t n = 0; n < unit.memberId.size(); ++n)
        if (ReadBushouId(unit.memberId[n]) < 0) return static_cast<int>(n);
    return -1;
}

// Clears every slot naming the officer, so a duplicate entry goes too. A null unit is accepted
// because a captive need not be held by one.
void LeaveCaptiveSlots(CButai* unit, int officerId) {
    if (unit == nullptr) return;
    for (std::int16_t& slot : unit->memberId)
        if (ReadBushouId(slot) == officerId) slot = -1;
}

// Null when the force is not found or has no ruler, which TakeCaptive answers by doing nothing.
CBushou* RulerOfForce(int forceId) {
    const CForce* force = FindForce(forceId);
    return force != nullptr ? FindBushou(ReadBushouId(force->rulerId)) : nullptr;
}

bool IsPlayer(const CBushou* officer) { return officer != nullptr && officer->id == GetPlayerBushouId(); }

// Readings of the marked forces: the game's first and second marked force are the coalition's
// target and leader, a force's marker byte its `miscCodeD`.
bool ForcedExecution(const CBushou* c, const CBushou* r, int level) {
    const CGame& game = GetGameData();
    const int cf = GetBushouForceId(c);
    const int rf = GetBushouForceId(r);
    const int first = ReadForceId(game.state.coalitionTargetForce);
    const int second = ReadForceId(game.state.coalitionLeaderForce);
    const CForce* rForce = FindForce(rf);
    // Both men must be rulers: a force with a marker executes the ruler of the first marked force,
    // and the first marked force executes the ruler of the second.
    if (IsBushouRuler(r) && IsBushouRuler(c) && cf >= 0 && rf >= 0 &&
        ((rForce != nullptr && rForce->miscCodeD != 0 && cf == first) || (rf == first && cf == second)))
        return true;
    // Relation level 0 alone is enough, whatever the forces; this is why the later draws add their
    // surcharge only from level 1 up.
    if (level == 0) return true;
    return cf == 28 && (c->id == 388 || c->id == 420 || c->id == 425);
}

// The city of the army's force nearest to the army on the map.
int NearestForceCity(const CButai& unit) {
    const int army = ReadGunzeiId(unit.gunzeiId);
    const CGunzei* record = FindGunzei(army);
    const CGunzeiFunc* func = army >= 0 ? GetGunzeiFunc(static_cast<std::uint32_t>(army)) : nullptr;
    if (record == nullptr || func == nullptr) return -1;
    const int force = GetGunzeiForceId(record);
    std::int32_t x = 0;
    std::int32_t z = 0;
    func->GetPosition(&x, &z);
    // Stays -1 when the army's force is negative or holds no city.
    int best = -1;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (int city = 0; city < kCityCount && force >= 0; ++city) {
        if (GetCityForceIdById(city) != force) continue;
        int cx = 0;
        int cz = 0;
        GetCityMapPosition(city, &cx, &cz);
        const std::int64_t dx = cx - x;
        const std::int64_t dz = cz - z;
        // Squared distances are compared, in 64 bits so that the products fit. The strict
        // comparison keeps the lower city number on a tie.
        if (dx * dx + dz * dz < bestDistance) {
            bestDistance = dx * dx + dz * dz;
            best = city;
        }
    }
    return best;
}

}  // namespace

// The ability lowers the chance and each point of w is worth half a percent. With ability 80,
// option 0 at 1 and no other adjustment this gives (0 - 80 + 120) * 50 / 100 = 20; with noFollowUp
// it becomes 25, and with profileCodeI 3 instead it drops to 5.
int GetCaptureChance(const CBushou* c, bool noFollowUp) {
    if (c == nullptr) return 0;
    const bool playerForce = GetBushouForceId(c) >= 0 && GetBushouForceId(c) == GetPlayerForceId();
    int w = c->condition != 0 ? 10 : 0;
    // Setting 0 favours the player's force by 10 each way and setting 2 turns the same shift
    // against it; setting 1 leaves w alone.
    if (Option(0) == 0) w += playerForce ? -10 : 10;
    if (Option(0) == 2) w += playerForce ? 10 : -10;
    if (noFollowUp) w += 10;
    if (c->profileCodeI == 3) w -= 30;
    if (c->profileCodeI == 2) w -= 20;
    if (c->profileCodeI == 1) w -= 10;
    return std::clamp((w - GetBushouAbilityValue(c, 1, false) + 120) * 50 / 100, 0, 100);
}

int GetBattleDeathChance(const CBushou* k, const CBushou* c, bool noDeath) {
    if (c == nullptr) return 0;
    const int playerForce = GetPlayerBushou() != nullptr ? GetPlayerForceId() : -1;
    // Either man belonging to the player's force makes it a player-side fight, so the option 0
    // factor works on the player's victims as well as his losses.
    const bool playerSide = playerForce >= 0 && (GetBushouForceId(c) == playerForce ||
                                                 (k != nullptr && GetBushouForceId(k) == playerForce));
    const int n = playerSide ? 0 : 1;
    const int cond = c->condition != 0 ? 100 : 0;
    const int profile = c->profileCodeI <= 3 ? c->profileCodeI : 0;
    // The integer division makes the option 0 factor 1 for settings 0 and 1 and 2 for setting 2,
    // on the player's side only. With profile 0, no condition and option 2 at 0, setting 2 gives 8
    // * 2 = 16, against 3 * 2 = 6 between other forces. A nonzero condition reaches the cap of
    // 100.
    int p = std::min(100, ((4 - profile - n) * 2 + cond) * (((1 - n) * Option(0)) / 2 + 1) * (1 - Option(2)));
    // Added after the cap and after the option 2 factor, so the result can reach 120, and is still
    // 20 when the base chance is zero.
    if (noDeath) p += 20;
    return p;
}

// True means the officer now occupies a slot. With noFollowUp nothing else about him changes;
// otherwise TakeCaptive follows on behalf of the ruler who holds the captor's home city.
bool TryCaptureBushou(CButai* captor, int officerId, bool noFollowUp, int arg) {
    CBushou* c = FindBushou(officerId);
    if (captor == nullptr || IsButaiFree(captor) || c == nullptr) return false;
    const int slot = FreeCaptiveSlot(*captor);
    if (slot < 0 || IsHeroStoryRangeScenario() || OwnsShieldItem(officerId)) return false;
    // Defending his own home city on side 0 he cannot be taken.
    if (c->GetLocationKind() == 4) {
        int side = -1;
        const int base = FindButaiBattle(ReadGunzeiId(c->gunzeiOrButaiId), &side);
        if (base >= 0 && side == 0) {
            const int place = battle_base_field::GetPlaceIndex(GetGameData().battleBases[static_cast<std::size_t>(base)]);
            if (place >= 0 && place < kCityCount && place == ReadCityId(c->cityId)) return false;
        }
    }
    const int p = GetCaptureChance(c, noFollowUp);
    const int key = BattleKey();
    // The 2 separates this draw from the death draw, which passes 1 in the same place, so one
    // officer gets two different draws at the same clock.
    if (SeededRandom(100, 1, key, 2, officerId, key, 0) >= p) return false;
    captor->memberId[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(officerId);
    if (!noFollowUp) {
        const int home = ReadCityId(captor->cityId);
        TakeCaptive(c, RulerOfForce(GetCityForceIdById(home)), captor, home, true, arg);
    }
    return true;
}

namespace {

// The victim may fall: he holds no shield, shares no bond with the killer, and the draw goes
// against him (the chance raised by 20 when asked).
bool FallsInBattle(const CBushou* k, const CBushou* c, bool raised) {
    if (c == nullptr || OwnsShieldItem(c->id)) return false;
    // The bond is looked up in both directions, as either one spares the victim.
    if (k != nullptr && (GetBushouKizunaId(k, c) >= 0 || GetBushouKizunaId(c, k) >= 0)) return false;
    const int p = GetBattleDeathChance(k, c, raised);
    const int key = BattleKey();
    return SeededRandom(100, 1, key, 1, c->id, key, 0) < p;
}

}  // namespace

// One draw serves two outcomes, chosen by the killer's profileCodeF: 1 kills, 0 takes the victim
// captive, and other values do nothing. noDeath raises the chance by 20 but closes the killing
// branch, leaving only capture. True covers both death and capture.
bool TryKillBushouInBattle(int killerId, int victimId, bool noDeath, bool flag, CButai* captor) {
    CBushou* c = FindBushou(victimId);
    CBushou* k = FindBushou(killerId);
    if (!FallsInBattle(k, c, noDeath)) return false;
    // Without a killer nobody is there to strike or to take him.
    if (k == nullptr) return false;
    if (k->profileCodeF == 1) {
        if (noDeath) return false;
        ProcessBushouDeath(c, killerId, ReadGundanId(k->gundanId), true, true, -1, kDeathInBattle, flag);
        return true;
    }
    if (k->profileCodeF != 0 || captor == nullptr || IsButaiFree(captor)) return false;
    const int slot = FreeCaptiveSlot(*captor);
    if (slot < 0) return false;
    captor->memberId[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(victimId);
    // The prisoner goes to the ruler of the killer's force, not to the holder of the captor's home
    // city as in TryCaptureBushou.
    TakeCaptive(c, RulerOfForce(GetBushouForceId(k)), captor, ReadCityId(captor->cityId), flag, 0);
    return true;
}

// Unlike TryKillBushouInBattle this has no capture branch and ignores profileCodeF: once the draw
// goes against the loser, he dies.
bool TryKillDefeatedOfficer(int winnerId, int loserId, bool raised) {
    CBushou* c = FindBushou(loserId);
    CBushou* k = FindBushou(winnerId);
    if (k == nullptr || !FallsInBattle(k, c, raised)) return false;
    ProcessBushouDeath(c, winnerId, ReadGundanId(k->gundanId), true, true, -1, kDeathInBattle, true);
    return true;
}

void TakeCaptive(CBushou* captive, CBushou* captorRuler, CButai* captor, int cityId, bool withHistory, int arg) {
    if (captive == nullptr || captorRuler == nullptr) return;
    // Read before the post is changed, because the history test below asks which force he served
    // when he was taken.
    const int formerForce = GetBushouForceId(captive);
    captive->SetKnowsBushou(captorRuler->id, true);
    captorRuler->SetKnowsBushou(captive->id, true);
    if (captor != nullptr) {
        for (unsigned n = 0; n < 3; ++n) {
            CBushou* officer = FindBushou(captor->GetBushouId(n));
            if (officer == nullptr) continue;
            captive->SetKnowsBushou(officer->id, true);
            officer->SetKnowsBushou(captive->id, true);
        }
    }
    const bool special = IsPlayer(captive) || IsBushouRuler(captive);
    if (special) {
        // He must leave the slot first, since his fate is settled now and he does not travel on as
        // a prisoner.
        LeaveCaptiveSlots(captor, captive->id);
        DecideCaptiveFate(captive, captorRuler, captor, arg);
        return;
    }
    const bool dead = GetBushouPositionIndex(captive) == kDeadPosition;
    if (!dead) {
        int city = cityId;
        // A number of 60 or more names no city, so the nearest city of the captor's force takes
        // its place.
        if (city >= kCityCount && captor != nullptr) city = NearestForceCity(*captor);
        SetBushouPost(captive, kCaptivePost, city, true, arg != 0);
        if (captor != nullptr) {
            // Set after the post so that these values stand: location kind 4 makes the shared id
            // field a unit id, and 0xFF leaves him in no city.
            captive->locationKind = 4;
            captive->presentCityId = 0xFF;
            captive->gunzeiOrButaiId = static_cast<std::int16_t>(captor->id);
        }
    }
    const int playerForce = GetPlayerForceId();
    // Only captures that touch the player's force, as loser or as captor, enter its history.
    if (withHistory && !dead && playerForce >= 0 &&
        (formerForce == playerForce || GetBushouForceId(captorRuler) == playerForce)) {
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(captive->id, 0);
        if (captor != nullptr) m.SetButaiArg(captor->id, 0);
        else m.SetForceArg(GetBushouForceId(captorRuler), 0);
        int x = 0;
        int z = 0;
        GetBushouCityMapPosition(captive, &x, &z);
        (void)AddForceJishouEntry(GetGameData().GetDayCount(), playerForce,
                                  GetMessage(captor != nullptr ? kHistTakenByUnit : kHistTakenByForce), x, z);
    }
}

void DecideCaptiveFate(CBushou* captive, CBushou* captorRuler, CButai* captor, int arg) {
    if (captive == nullptr || captorRuler == nullptr) return;
    const int level = GetBushouRelationLevel(captive, captorRuler);
    const bool forced = ForcedExecution(captive, captorRuler, level);
    const CGame& game = GetGameData();
    // The captive is not part of the seed, so one ruler draws the same number for every captive he
    // judges on the same day.
    const int r = SeededRandom(100, 1, game.GetDayCount(), game.state.randomKey, captorRuler->id, 0, 0);
    const int t2 = level >= 1 && level <= 3 ? 10 : 0;
    if (IsPlayer(captive)) {
        bool execute = forced;
        // With option 0 at 1 or 2 the limit is 30, or 40 at relation levels 1 to 3; at 0 it is 0
        // or 10. From level 7 up only a forced execution remains.
        if (!forced && level < 7) execute = r < (Option(0) == 1 || Option(0) == 2 ? 30 : 0) + t2;
        if (execute) ExecuteCaptive(captive, captorRuler, arg);
        else ReleaseCaptive(captive, captor, arg);
        return;
    }
    if (!IsBushouRuler(captive)) return;
    // The player chooses for himself here, so neither the forced execution nor the draw is
    // consulted.
    if (IsPlayer(captorRuler)) {
        int voiceMessage = -1;
        PlayOfficerVoice(kVoiceCaptive, captive->id, captorRuler->id, &voiceMessage);
        // The id stays at -1 when the voice brings no line, and then nothing is shown.
        if (voiceMessage >= 0) GetMessageWin().ShowSpeakerMessage(captive->id, GetMessage(static_cast<std::uint32_t>(voiceMessage)));
        std::array<SLayerSwitch, kTreatmentLayers.size()> off{};
        std::array<SLayerSwitch, kTreatmentLayers.size()> on{};
        for (std::size_t n = 0; n < kTreatmentLayers.size(); ++n) {
            off[n] = SLayerSwitch{kTreatmentLayers[n], false, false};
            on[n] = SLayerSwitch{kTreatmentLayers[n], true, false};
        }
        GetWindowLayers().SetLayersActive(off.data(), static_cast<int>(off.size()), false, false);
        const bool release = RunCaptiveTreatmentWindow(captive->id);
        // The same layers are switched back on before the result is acted on, so the release
        // message appears with them active.
        GetWindowLayers().SetLayersActive(on.data(), static_cast<int>(on.size()), false, false);
        if (release) {
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetBushouArg(captive->id, 0);
            GetMessageWin().ShowMessage(GetMessage(kMsgReleased));
            ReleaseCaptive(captive, captor, arg);
        } else {
            ExecuteCaptive(captive, captorRuler, arg);
        }
        return;
    }
    if (forced) {
        ExecuteCaptive(captive, captorRuler, arg);
        return;
    }
    const int playerForce = GetPlayerForceId();
    const int cf = GetBushouForceId(captive);
    // A captor from the player's force or a captive ruler of another force ends in release, which
    // leaves the draw below to a ruler of the player's own force or of none.
    if ((playerForce >= 0 && GetBushouForceId(captorRuler) == playerForce) || (cf >= 0 && cf != playerForce)) {
        ReleaseCaptive(captive, captor, arg);
        return;
    }
    const int t1 = Option(0) == 1 ? 10 : Option(0) == 2 ? 20 : 0;
    // With option 0 at 2 and relation level 2 the limit is 20 + 10 = 30, so a draw of 29 executes
    // and 30 releases.
    if (r < t1 + t2) ExecuteCaptive(captive, captorRuler, arg);
    else ReleaseCaptive(captive, captor, arg);
}

// Without an executioner the death is recorded with killer and corps -1. A nonzero arg is handed
// on as the final flag of the death.
void ExecuteCaptive(CBushou* captive, CBushou* executioner, int arg) {
    if (captive == nullptr) return;
    PlaySe(kSeExecution);
    const int killer = executioner != nullptr ? executioner->id : -1;
    const int corps = executioner != nullptr ? ReadGundanId(executioner->gundanId) : -1;
    ProcessBushouDeath(captive, killer, corps, true, true, -1, kDeathByExecution, arg != 0);
}

// The slot is cleared before he is removed from his unit, so the captor no longer lists him;
// captor may be null.
void ReleaseCaptive(CBushou* captive, CButai* captor, int arg) {
    if (captive == nullptr) return;
    LeaveCaptiveSlots(captor, captive->id);
    RemoveBushouFromButai(captive, arg != 0, true);
}
