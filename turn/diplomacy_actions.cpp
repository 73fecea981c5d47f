// The meeting day and the envoys' diplomatic actions on their due day.
#include "turn/diplomacy_actions.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "battle/war_mode.h"
#include "command/gaikou_outcomes.h"
#include "command/mission_talk.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/achievement.h"
#include "rules/address_forms.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_work.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/diplomacy_missions.h"
#include "rules/history.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "turn/bushou_behavior.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kWorkVisit = 33;
// Leaving without notices and without pausing or refreshing the strategy screen.
constexpr int kDiplomacyPlainLeave = 1;
constexpr int kUnlockGaikouVisit = 38;
constexpr int kLocationHouse = 2;

// The test for a negative id comes first, so an empty slot's -1 can never match the player.
bool IsDiplomacyPlayer(int id) { return id >= 0 && HasPlayerBushou() && id == GetPlayerBushouId(); }
int Slot(const SBushouBehaviorContext& context, int n) {
    return context.record != nullptr ? context.record->GetBushouId(n) : -1;
}
int RecordId(const SBushouBehaviorContext& context) { return context.record != nullptr ? context.record->id : -1; }

// Whether the player has a hand in the envoy's stay: he is the envoy, issued the letter or is
// the issuer's superior.
bool PlayerConcerned(int envoy, const CNinmujou& letter) {
    if (IsDiplomacyPlayer(envoy)) return true;
    const int issuer = ReadBushouId(letter.letterWordB);
    return issuer >= 0 && (IsDiplomacyPlayer(issuer) || IsDiplomacyPlayer(GetBushouSuperiorId(issuer, false)));
}

}  // namespace

void FinishMeetingDay(SBushouBehaviorContext& context) {
    // The id is taken before the behaviour ends, because it is read from the context's record.
    const int o = Slot(context, 0);
    EndCurrentBushouBehavior(context);
    CBushou* officer = FindBushou(o);
    if (officer == nullptr) return;
    // Out of the house he visited, the link to it goes with him.
    if (officer->GetLocationKind() == kLocationHouse) officer->gunzeiOrButaiId = -1;
    // Set after the house test above, which needs the old location; the other way round the link
    // would never be cleared.
    officer->SetLocationKind(0);
    if (IsDiplomacyPlayer(o)) RefreshCityInfoWinIfFlagged();
}

void FinishGaikouDemand(SBushouBehaviorContext& context) {
    const int e = Slot(context, 0);
    if (FindBushou(e) == nullptr) {
        EndCurrentBushouBehavior(context);
        return;
    }
    // Kept apart from the context because the behaviour is ended by id once the demand has run.
    const int recordId = RecordId(context);
    InitGaikouDemandArgs();
    SGaikouDemand& block = GetGaikouDemand();
    // The envoy goes in between the reset of the block and Setup, so that the reset cannot wipe
    // him and Setup finds him in place.
    block.envoy = e;
    block.Setup();
    RunGaikouDemand(block);
    const bool found = block.envoyRecord != nullptr;
    EndBushouBehavior(recordId);
    // The context must not go on pointing at a record whose behaviour has ended.
    context.record = nullptr;
    if (found && IsDiplomacyPlayer(e)) RefreshCityInfoWinIfFlagged();
}

void FinishGaikouStay(SBushouBehaviorContext& context) {
    const int e = Slot(context, 0);
    if (FindBushou(e) == nullptr) {
        EndCurrentBushouBehavior(context);
        return;
    }
    const int recordId = RecordId(context);
    SGaikouStay& block = GetGaikouStay();
    // When Setup fails the stay is not played out, but the behaviour below still ends.
    if (block.Setup(e)) {
        RunGaikouStay(block);
        // With a contest left, the behaviour is not ended and the context keeps its record;
        // everything below is skipped.
        if (block.contestLeft) return;
    }
    const bool found = block.envoyRecord != nullptr;
    EndBushouBehavior(recordId);
    context.record = nullptr;
    if (found && IsDiplomacyPlayer(e)) RefreshCityInfoWinIfFlagged();
}

void CheckGaikouStay(SBushouBehaviorContext& context) {
    const int e = Slot(context, 0);
    CBushou* envoy = FindBushou(e);
    const CNinmujou* letter = envoy != nullptr ? FindBushouLetter(e) : nullptr;
    const int force = letter != nullptr ? letter->GetTargetWord(0) : -1;
    const int city = envoy != nullptr ? envoy->GetPresentCityId() : -1;
    // A missing envoy or letter, or a force or city out of range, ends the behaviour without a
    // notice, since the test below needs valid values.
    if (letter == nullptr || force < 0 || force >= CForce::kCount || city < 0 || city >= CCity::kCount) {
        EndCurrentBushouBehavior(context);
        return;
    }
    // While the city still belongs to the letter's target force the stay goes on untouched. This
    // is the usual way out of the daily pass.
    if (GetCityForceIdById(city) == force) return;
    // The city was read beforehand, so the notices below name the place where the envoy stayed
    // whatever leaving does to his location.
    LeaveBushouBehavior(envoy, false, kDiplomacyPlainLeave);
    if (!PlayerConcerned(e, *letter)) return;
    CMessageManager& m = GetMessageManager();
    MissionArgs({e});
    m.SetCityArg(city, 0);
    // Held as a string of its own, so that message text built by the calls before the entry is
    // added cannot replace it.
    const std::string entry = GetMessage(13219);
    int x = 0;
    int z = 0;
    GetCityMapPosition(city, &x, &z);
    (void)AddForceJishouEntry(GetGameData().GetDayCount(), GetBushouForceId(envoy), entry.c_str(), x, z);
    // During a war only the history entry is made; the message window stays closed.
    if (IsWarRunning()) return;
    MissionArgs({e});
    m.SetCityArg(city, 0);
    GetMessageWin().ShowMessage(GetMessage(13220));
    MissionClose();
}

void FinishGaikouVisit(SBushouBehaviorContext& context) {
    const int e = Slot(context, 0);
    const int t = Slot(context, 1);
    CBushou* envoy = FindBushou(e);
    CBushou* target = FindBushou(t);
    if (envoy == nullptr || target == nullptr) {
        EndCurrentBushouBehavior(context);
        return;
    }
    // Only a target who belongs to a force has a ruler to name; otherwise -1 goes into the
    // messages.
    const int r = GetBushouForceId(target) >= 0 ? GetBushouRulerId(target) : -1;
    const bool player = IsDiplomacyPlayer(e);
    if (player) {
        (void)MissionVoice(128, t, e);
        MissionSay(t, {t, e, r}, 12214);
        const int form = GetBushouAddressFormById(static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(e));
        (void)MissionVoice(form == 0 ? 45 : 44, e, t);
        MissionSay(e, {e, t}, 12215);
        MissionClose();
    }
    EndCurrentBushouBehavior(context);
    // Taken before the supporter, intimacy and experience changes, so that the comparison at the
    // end shows which threshold this visit crossed.
    const int before = GetBushouGaikouMissionValue(e);
    // The target goes into the first empty supporter slot. When all of them are taken he is not
    // added, and the rest of the visit still counts.
    for (int s = 0; s < kSupporterSlots; ++s) {
        if (GetBushouSupporterId(*envoy, s) >= 0) continue;
        SetBushouSupporterId(*envoy, s, t);
        break;
    }
    ChangeBushouIntimacy(envoy, target, kIntimacyRise5, true, true, 0, 0, false);
    GainBushouWorkExperience(envoy, kWorkVisit, false, 0, 1, -1);
    // The envoy is put back by hand after the behaviour has ended: location kind 0 and no link to
    // a house, unit or behaviour.
    envoy->SetLocationKind(0);
    envoy->gunzeiOrButaiId = -1;
    envoy->behaviorId = -1;
    if (!player) return;
    (void)SetPlayRecordUnlock(kUnlockGaikouVisit);
    const int after = GetBushouGaikouMissionValue(e);
    int message = -1;
    int third = t;
    // Both values decide. From 28 to 33 gives 12216, while from 45 to 72 skips the middle band and
    // gives 12218. From 55 to 60 crosses nothing and shows no message. A value of 100 or more
    // gives 12219 on every visit, whatever it was before. The two upper messages name the ruler
    // instead of the target.
    if (before <= 29 && after >= 30 && after <= 49) message = 12216;
    else if (before <= 49 && after >= 50 && after <= 69) message = 12217;
    else if (before <= 69 && after >= 70 && after <= 99) message = 12218, third = r;
    else if (after >= 100) message = 12219, third = r;
    if (message >= 0) {
        MissionArgs({e, -1, third});
        GetMessageManager().SetForceArg(GetBushouForceId(target), 0);
        MissionSpeak(e, message);
    }
    MissionClose();
    RefreshCityInfoWinIfFlagged();
}
