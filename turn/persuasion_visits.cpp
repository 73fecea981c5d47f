/*
 * Settles a persuasion visit once the visitor is with his target. For touyou and chousa one shared
 * routine compares a draw with a chance, may give the player a duel or debate after a failed draw,
 * and then pays out renown, mission progress and experience. Kanyuu leaves its outcome to
 * SKanyuuOutcome. A settled visit ends its behavior record and then sends the visitor back, while
 * a contest that was left returns early and keeps the record.
 */
#include "turn/persuasion_visits.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "command/command_trace.h"
#include "command/kanyuu_outcome.h"
#include "command/mission_talk.h"
#include "command/visit_missions.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "events/match/match_entry.h"
#include "rules/address_forms.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_recruit.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/bushou_work.h"
#include "rules/city_arrival.h"
#include "rules/city_work_services.h"
#include "rules/ninmujou_targets.h"
#include "rules/player.h"
#include "rules/officer_meetings.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/bushou_behavior.h"
#include "turn/ninmujou_handlers.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kWorkTouyou = 20;
constexpr int kWorkChousa = 23;
constexpr int kPledgeMonths = 12;
constexpr int kLeaveAbility = 70;
constexpr int kDebateAbility = 80;
constexpr int kContestFloor = 5;
constexpr int kVoiceReady = 96;
constexpr int kVoiceAgrees = 127;
constexpr int kVoiceRefuses = 129;
constexpr int kVoiceFamiliarThanks = 44;
constexpr int kVoiceThanks = 45;

bool IsPlayer(int id) { return HasPlayerBushou() && id == GetPlayerBushouId(); }
std::uint32_t U(int id) { return static_cast<std::uint32_t>(id); }


constexpr auto& Say = MissionSay;
constexpr auto& Ask = MissionAsk;
constexpr auto& Close = MissionClose;
void Voice(int cue, int speaker, int listener) { (void)MissionVoice(cue, speaker, listener); }

bool Leaving() { return frame_services::IsQuitRequested() || StrategyLoopMode >= 3; }


const CNinmujou* LetterOf(const CBushou& o) { return FindBushouLetter(o.id); }

// The visitor's thanks after the target came round: familiar or formal by how the target
// addresses him, and by whether they stand in the visitor's home city.
void Thanks(int l, int t, int homeText, int awayText) {
    Voice(GetBushouAddressFormById(U(t), U(l)) == 0 ? kVoiceThanks : kVoiceFamiliarThanks, l, t);
    const CBushou* lo = FindBushou(l);
    const bool home = lo != nullptr && lo->GetPresentCityId() == lo->cityId;
    // A negative awayText means there is no separate away line: chousa passes -1, so 12027 is said
    // in either place.
    Say(l, {l, t}, home || awayText < 0 ? homeText : awayText);
}

// kNone means no contest was offered and the answer is still to be told. kDeclined and kLost are
// failures whose lines have already been spoken; kLeft settles nothing.
enum class EContest { kNone, kDeclined, kWon, kLost, kLeft };

// The player's visitor who failed the draw may duel the target, or debate one who would not
// fight but is learned enough.
EContest OfferContest(int l, int t, int chance, int thanksHome, int thanksAway) {
    const CBushou* to = FindBushou(t);
    // The target fights only with ability 1 above 70. Failing that, he debates only with ability 2
    // above 80, so 81 is the lowest that leads to an offer.
    const bool noDuel = IsBushouDuelExempt(l) || IsBushouDuelExempt(t) || GetBushouEffectiveAbility(to, 1, true) <= kLeaveAbility;
    if (noDuel) {
        if (GetBushouEffectiveAbility(to, 2, true) <= kDebateAbility) return EContest::kNone;
        Say(t, {t, l}, 11991);
        Say(l, {l, t}, 11992);
        if (!Ask({t, l}, 11993)) {
            Say(l, {l, t}, 11995);
            return EContest::kDeclined;
        }
        Voice(kVoiceReady, l, t);
        Say(l, {l, t}, 11994);
        DebateRequest request;
        request.Init(l, t, 0, 1, 0);
        // The lower the chance, the larger the target's advantage: 8 gives (20 - 8) / 3 = 4, and
        // 18 or more gives 0. The caller comes here only with a chance above 5, so 4 is also the
        // most that occurs.
        request.advantage = std::min(std::max((20 - chance) / 3, 0), 5);
        request.advantaged = t;
        const MatchResult& r = *request.StartDebate();
        if (!r.valid) return EContest::kLeft;
        if (r.result != 0) {
            Voice(kVoiceRefuses, t, l);
            Say(t, {t, l}, 11998);
            Say(l, {l, t}, 12004);
            Close();
            return EContest::kLost;
        }
        Say(t, {t, l}, 11996);
        Voice(kVoiceAgrees, t, l);
        Say(t, {t, l}, 11997);
        Thanks(l, t, thanksHome, thanksAway);
        Close();
        return EContest::kWon;
    }
    Say(t, {t, l}, 11980);
    Say(l, {l, t}, 11981);
    if (!Ask({t, l}, 11982)) {
        Voice(kVoiceRefuses, l, t);
        Say(l, {l, t}, 11984);
        return EContest::kDeclined;
    }
    Voice(kVoiceReady, l, t);
    Say(l, {l, t}, 11983);
    DuelRequest request;
    request.Init(l, t, 0, 1, 0, 0, -1, nullptr);
    const MatchResult& r = *request.StartDuel();
    if (!r.valid) return EContest::kLeft;
    if (r.result == 0) {
        Say(t, {t, l}, 11985);
        Voice(kVoiceAgrees, t, l);
        Say(t, {t, l}, 11986);
        Thanks(l, t, thanksHome, thanksAway);
        return EContest::kWon;
    }
    // Result 2 has its own lines but still counts as lost; only result 0 wins the target over.
    if (r.result == 2) {
        Say(t, {t, l}, 11987);
        Say(l, {l, t}, 11988);
    } else {
        Voice(kVoiceRefuses, t, l);
        Say(t, {t, l}, 11989);
        Say(l, {l, t}, 11990);
    }
    return EContest::kLost;
}

// How the target answers the player's visitor without a contest.
void TellOutcome(int l, int t, bool success, bool chousa) {
    const CBushou* to = FindBushou(t);
    const int ruler = to != nullptr ? GetBushouRulerId(to) : -1;
    Say(t, {t, l}, chousa ? 12025 : 11999);
    if (success) {
        Voice(kVoiceAgrees, t, l);
        Say(t, {t, l}, chousa ? 12026 : 12000);
        if (chousa) Thanks(l, t, 12027, -1);
        else Thanks(l, t, 12001, 12002);
    } else {
        Voice(kVoiceRefuses, t, l);
        Say(t, {t, l}, chousa ? 12028 : 12003);
        Say(l, {l, t, ruler}, chousa ? 12029 : 12004);
        if (!chousa) {
            // The chance is worked out again only for its reason. The closing remark 12005 is
            // added when the target is among the officers in reach and the reason is neither 2 nor
            // 7.
            std::vector<CBushou*> reach;
            ListServingBushouInReach(reach, l, false);
            int reason = -1;
            (void)GetBushouPersuasionChance(&reason, l, t);
            const bool inReach = std::any_of(reach.begin(), reach.end(), [t](const CBushou* o) { return o != nullptr && o->id == t; });
            if (inReach && reason != 2 && reason != 7) Say(l, {l, t}, 12005);
        }
    }
    Close();
}

void FinishPersuasionVisit(SBushouBehaviorContext& context, bool chousa) {
    CBushouBehavior* record = context.record;
    CBushou* leader = record != nullptr ? FindBushou(record->GetBushouId(0)) : nullptr;
    CBushou* target = record != nullptr ? FindBushou(record->GetBushouId(1)) : nullptr;
    if (leader == nullptr || target == nullptr) {
        EndCurrentBushouBehavior(context);
        return;
    }
    // The ids are copied now because the steps after EndBushouBehavior still need them.
    const int l = leader->id;
    const int t = target->id;
    const int recordId = record->id;
    const bool player = IsPlayer(l);
    // The letter's handler runs before the draw and may use the letter up. In that case the visit
    // ends here, without a draw, a reward or the return below.
    if (LetterOf(*leader) != nullptr) {
        RunBushouNinmujouHandler(l);
        if (LetterOf(*leader) == nullptr) {
            if (leader->behaviorId >= 0) EndBushouBehavior(leader->behaviorId);
            return;
        }
    }
    const CNinmujou* letter = LetterOf(*leader);
    // A letter with a non-negative letterByte brings its own draw; otherwise it is seeded with the
    // target's id. With a chance of 40, a draw of 39 succeeds and 40 fails.
    const int draw = letter != nullptr && letter->letterByte >= 0 ? letter->letterByte : SeededRandom(100, 10, t, 0, 0, 0, 0);
    int reason = -1;
    const int chance = GetTouyouChance(&reason, l, t);
    bool success = draw < chance;
    EContest contest = EContest::kNone;
    // Only the player's visitor gets this second try, and only with a chance of at least 6.
    if (!success && player && chance > kContestFloor) {
        contest = OfferContest(l, t, chance, chousa ? 12027 : 12001, chousa ? -1 : 12002);
        // Must come before anything is ended or paid out: the visit is left unsettled, with its
        // record in place.
        if (contest == EContest::kLeft || Leaving()) return;
        success = contest == EContest::kWon;
    }
    // After an offered contest the outcome has already been spoken, so telling it here would
    // repeat it.
    if (player && contest == EContest::kNone) TellOutcome(l, t, success, chousa);
    EndBushouBehavior(recordId);

    const int work = chousa ? kWorkChousa : kWorkTouyou;
    ReturnBushouToCity(l, t, true);
    if (success) {
        SetBushouVisitMissionStage(l, 1);
        // Chousa wins a promise, not a move: ResolveBushouPledges counts the 12 down and acts when
        // it reads 1, on its twelfth pass over a serving officer. Touyou holds the meeting at
        // once.
        if (chousa) SetBushouPledge(t, GetBushouForceId(leader), kPledgeMonths);
        else RunBushouMeeting(t, l, 0, 0);
        MarkVisitLetterAchieved(l);
        const int worth = GetBushouVisitWorth(t);
        ChangeBushouRenownById(U(l), work, worth, 0, 1, kNoWorkRenown, -1);
        SetBushouVisitMissionProgress(l, worth);
        // Read after the visitor's return, so a target won by touyou is brought to the city where
        // the visitor now is. The player's own officer is never moved this way.
        const int here = leader->GetPresentCityId();
        if (!chousa && !IsPlayer(t) && here >= 0 && here < 60 && target->GetPresentCityId() != here)
            (void)SetBushouLocationCity(target, here, false, false, false);
        GainBushouWorkExperienceById(U(l), work, false, 0, 1, -1);
    } else {
        SetBushouVisitMissionStage(l, 0);
        // A failed visit still counts, with a worth of 1 in place of the target's.
        ChangeBushouRenownById(U(l), work, 1, 0, 0, kNoWorkRenown, -1);
        SetBushouVisitMissionProgress(l, 1);
        GainBushouWorkExperienceById(U(l), work, false, 0, 0, -1);
    }
    // For a computer-run visitor the letter is checked last, once the stage and progress above are
    // set.
    if (!player) (void)CompleteNinmujouIfAchieved(leader);
}

}  // namespace

void FinishTouyouVisit(SBushouBehaviorContext& context) { FinishPersuasionVisit(context, false); }
void FinishChousaVisit(SBushouBehaviorContext& context) { FinishPersuasionVisit(context, true); }

void FinishKanyuuVisit(SBushouBehaviorContext& context) {
    CBushouBehavior* record = context.record;
    const int v = record != nullptr ? record->GetBushouId(0) : -1;
    const int t = record != nullptr ? record->GetBushouId(1) : -1;
    if (FindBushou(v) == nullptr || FindBushou(t) == nullptr) {
        EndCurrentBushouBehavior(context);
        return;
    }
    const int recordId = record->id;
    SKanyuuOutcome block;
    block.Setup(v, t);
    (void)RunKanyuuOutcome(block);
    // As in the other visits, a contest that was left keeps the record and skips the return.
    if (block.contestLeft) return;
    EndBushouBehavior(recordId);
    ReturnBushouToCity(v, t, true);
}
