/*
 * Decides, plays and books the visit actions that count as missions: recruitment, investigation,
 * persuasion for a diplomatic letter and the invitation. For each, CanExecute gives the button's
 * reason, and Run confirms with a player visitor, settles an outcome code, plays the talk when the
 * player is one of the two officers, and then books the result. Recruitment and investigation go
 * through the same functions, steered by an SWorkTexts table. A result that is not settled on the
 * spot becomes a dated action through StartVisitBehavior; the others write the visitor's stage,
 * intimacy, renown or contacts directly. A Run that returns false has booked nothing, though it
 * may have set the done byte that blocks the action for the rest of the visit.
 */
#include "command/visit_missions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "command/command_frame.h"
#include "command/command_trace.h"
#include "command/mission_talk.h"
#include "command/visit_actions.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/achievement.h"
#include "rules/address_forms.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_recruit.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/bushou_work.h"
#include "rules/city_arrival.h"
#include "rules/command_state.h"
#include "rules/daily_processing.h"
#include "rules/diplomacy_missions.h"
#include "rules/ninmujou_goal.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/officer_meetings.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/bushou_behavior.h"
#include "turn/persuasion_figures.h"
#include "ui/system/message_win.h"

namespace {

using namespace houmon_outcome;

constexpr int kLockGaikou = 7 * 8 + 3;   // lock byte 7, bit 0x08
constexpr int kLockTouyou = 7 * 8 + 6;   // lock byte 7, bit 0x40
constexpr int kLockChousa = 7 * 8 + 7;   // lock byte 7, bit 0x80
constexpr int kLockKanyuu = 5 * 8 + 5;   // lock byte 5, bit 0x20
constexpr int kMsgMissionLocked = 12528;
constexpr int kWorkTouyou = 20;
constexpr int kWorkChousa = 23;
constexpr int kKindTouyou = 20;
constexpr int kKindChousa = 23;
constexpr int kKindKanyuu = 24;
constexpr int kKindGaikouVisit = 33;
constexpr int kPlayerOutcome = 3;        // the code that goes on as a scheduled action (290)
constexpr int kGoesOn = 4;               // the same for 293 and 294
// The number 3 is a refusal for recruitment and investigation, while in the diplomatic action the
// same number means that the matter goes on as a scheduled action. Codes must not be carried from
// one action to the other.
constexpr int kRefused = 3;
constexpr int kPledgeMonths = 12;
constexpr int kUnlockPersuasion = 38;
// Highest value of the 16-bit mission fields.
constexpr int kCap = 32767;
constexpr int kSeGood = 8;
constexpr int kSeBad = 9;
constexpr int kSeRefused = 10;
constexpr int kVoiceAsks = 120;
constexpr int kVoiceAgrees = 127;
constexpr int kVoiceAgreesToHelp = 128;
constexpr int kMissionVoiceRefuses = 129;
constexpr int kVoiceTakesLeave = 34;
constexpr int kVoiceFamiliarThanks = 44;
constexpr int kVoiceThanks = 45;
constexpr int kVoiceBusy = 95;
constexpr int kIntimacyUpFive = 3;
constexpr int kIntimacyDownOne = 5;
constexpr int kIntimacyDownFive = 7;

bool IsMissionPlayer(int id) { return HasPlayerBushou() && id == GetPlayerBushouId(); }
int MissionToday() { return GetGameData().GetDayCount(); }
std::uint32_t U(int id) { return static_cast<std::uint32_t>(id); }
CNinmujou* MissionLetterOf(int officerId) { return FindBushouLetter(officerId); }

// The stage is below 0 until a visit has brought a result, then 0 after a failure and 1 after an
// agreement.
int StageOf(const CBushou& o) { return o.missionValue[0]; }
// Clamped before the cast so a large value cannot wrap to a negative one: 40000 is stored as
// 32767.
void SetStage(CBushou& o, int stage) { o.missionValue[0] = static_cast<std::int16_t>(std::clamp(stage, -1, kCap)); }
void SetProgress(CBushou& o, int value) { o.missionValue[1] = static_cast<std::int16_t>(std::clamp(value, -1, kCap)); }

// The stored chance when the visitor's letter is about this target and he has not yet been to
// see him, else -2.
int StoredChance(int visitor, int target) {
    const CBushou* v = FindBushou(visitor);
    const CNinmujou* letter = MissionLetterOf(visitor);
    // A letter about someone else, or a stage of 0 or more, makes the stored number void.
    if (v == nullptr || letter == nullptr || letter->GetTargetWord(0) != target || StageOf(*v) >= 0) return -2;
    // Absence is reported as -2 because -1 can be a stored value, one that Below never lets
    // succeed.
    return letter->letterByte;
}

// Compared as the unsigned bytes they are stored in: a stored -1 never lies below a chance.
bool Below(int draw, int chance) { return static_cast<unsigned>(draw) < static_cast<unsigned>(chance); }

void Se(int se) { (void)PlaySe(se, 1.0f); }
void Args(std::initializer_list<int> officers) { MissionArgs(officers); }
constexpr auto& Say = MissionSay;
constexpr auto& Close = MissionClose;
void MissionVoiceOf(int cue, int speaker, int listener) { (void)MissionVoice(cue, speaker, listener); }
void Narrate(int messageId) {
    TraceMessageSlots(messageId);
    GetMessageWin().ShowMessage(GetMessage(static_cast<std::uint32_t>(messageId)));
}
bool Ask(int messageId) {
    TraceMessageSlots(messageId);
    return GetMessageWin().AskYesNo(GetMessage(static_cast<std::uint32_t>(messageId)));
}

// A yes/no confirmation about the target and the days the work takes.
bool Confirm(int messageId, int target, int days, int city = -1) {
    // The arguments are filled here and read when Ask fetches the text, so no other message may
    // come between.
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(target, 0);
    m.SetNumberArg(days, 0);
    if (city >= 0) m.SetCityArg(city, 0);
    return Ask(messageId);
}

// True means blocked, the reverse of the CanExecute functions that call it.
bool Locked(int lock, int* reason) {
    if (!IsCommandLockSet(lock)) return false;
    if (reason != nullptr) *reason = kMsgMissionLocked;
    return true;
}
// Returns false in every case, so a test can set its message and fail in one statement.
bool Refuse(int* reason, int messageId) {
    if (reason != nullptr) *reason = messageId;
    return false;
}

// In this file the flag is false after an agreement and true after a failed visit.
void Meeting(int v, int t, bool flag) { StartBushouWait(v, t, flag); }

// Does nothing for the player's officer, whose letter is not completed from here.
void CompleteIfComputer(int v) {
    if (!IsMissionPlayer(v)) (void)CompleteNinmujouIfAchieved(FindBushou(v));
}

// Recruitment and investigation share their decision, messages and bookkeeping.
struct SWorkTexts {
    // The command lock, the question put to a player visitor, the reason shown once the target has
    // refused, the kind of renown and experience, and the kind of scheduled action. The recruit
    // flag selects the lines and the effects that differ.
    int lock, confirm, done, work, kind;
    bool recruit;
};
constexpr SWorkTexts kTouyouTexts{kLockTouyou, 12013, 12009, kWorkTouyou, kKindTouyou, true};
constexpr SWorkTexts kChousaTexts{kLockChousa, 12031, 12030, kWorkChousa, kKindChousa, false};

// Settles the outcome in order of who is involved. A player target decides for himself, a player
// visitor is judged by the draw against the chance, and a computer-run visitor to another
// computer-run officer keeps the preset unless the target is busy.
int DecideWork(const SWorkTexts& w, const SHoumonActionArgs& args, int preset) {
    int outcome = preset;
    const int v = args.visitor;
    const int t = args.target;
    bool decided = false;
    if (IsMissionPlayer(t)) {
        outcome = kPlayerAnswers;
        decided = true;
    } else if (IsMissionPlayer(v)) {
        const int stored = StoredChance(v, t);
        // Keep these arguments the same as in ApplyWork, which draws again to store the number in
        // the letter. Different ones could book another number than the one judged here.
        const int f = stored != -2 ? stored : SeededRandom(100, 10, t, 0, 0, 0, 0);
        int reason = -1;
        const int s = GetTouyouChance(&reason, v, t);
        // The draw must be strictly lower: 30 against a chance of 45 succeeds, 45 against 45 does
        // not.
        if (Below(f, s)) {
            // For a target that IsPersuasionKeptOut reports, a successful investigation is not
            // settled at once but goes on as a scheduled action.
            outcome = !w.recruit && IsPersuasionKeptOut(t) ? kGoesOn : kAgreed;
            decided = true;
        } else if (reason == 0 || reason == 1 || reason == 2 || reason == 5) {
            // These reasons are a flat refusal. With any other reason a failed draw leaves the
            // preset, so the matter goes on over several days.
            outcome = kRefused;
            decided = true;
        }
    }
    // A player visitor is not stopped by a busy target; this test is for computer-run visitors.
    if (!decided && !IsMissionPlayer(v) && !IsBushouIdle(t)) outcome = kBusyOrRefused;
    return outcome;
}

// The messages of recruitment and investigation; false when the target turned the visitor away
// (nothing is booked).
bool PlayWork(const SWorkTexts& w, SHoumonActionArgs& args, CHoumonAction& a) {
    const int v = args.visitor;
    const int t = args.target;
    if (w.recruit) MissionVoiceOf(kVoiceAsks, v, t);
    Say(v, {v, t, args.visitorRuler}, w.recruit ? 12014 : 12032);
    // The two replies are kept as functions because they serve both a computed outcome and the
    // player's own answer.
    auto yes = [&] {
        if (w.recruit) MissionVoiceOf(kVoiceAgrees, t, v);
        else Se(kSeGood);
        Say(t, {t, v}, w.recruit ? 12015 : 12033);
    };
    auto no = [&] {
        if (w.recruit) MissionVoiceOf(kMissionVoiceRefuses, t, v);
        else Se(kSeRefused);
        Say(t, {t, v}, w.recruit ? 12018 : 12036);
    };
    switch (a.outcome) {
    case kAgreed: yes(); break;
    case kRefused: no(); break;
    case kBusyOrRefused:
        if (w.recruit) MissionVoiceOf(kMissionVoiceRefuses, t, v);
        else Se(kSeBad);
        Say(t, {t, v}, w.recruit ? 12016 : 12034);
        // CanWork refuses the action from now on in this visit, and the false below keeps RunWork
        // from booking anything.
        args.done = 1;
        Close();
        return false;
    case kPlayerAnswers:
        Close();
        // Ask and Narrate take no officer list, so the arguments are set separately before them.
        Args({v, t});
        a.answer = Ask(w.recruit ? 12017 : 12035);
        if (!w.recruit && !a.answer) {
            // Same line as in no(), but with sound 9 instead of 10 when it is the player who
            // declines an investigation.
            Se(kSeBad);
            Say(t, {t, v}, 12036);
        } else if (a.answer) {
            yes();
        } else {
            no();
        }
        break;
    // Reached with kGoesOn: the target neither agrees nor refuses yet.
    default: Say(t, {t, v}, w.recruit ? 12019 : 12037); break;
    }
    const bool agreed = a.outcome == kAgreed || (a.outcome == kPlayerAnswers && a.answer);
    if (agreed) {
        const CBushou* vo = FindBushou(v);
        const CBushou* to = FindBushou(t);
        const bool sameHome = w.recruit && vo != nullptr && to != nullptr && vo->cityId == to->cityId;
        Say(v, {v, t}, w.recruit ? (sameHome ? 12021 : 12020) : 12038);
    } else if (a.outcome == kGoesOn) {
        if (w.recruit) MissionVoiceOf(kVoiceTakesLeave, v, t);
        Say(v, {v, t}, w.recruit ? 12023 : 12040);
        Close();
        Args({v, t});
        Narrate(w.recruit ? 12024 : 12041);
    } else {
        Say(v, {v, t}, w.recruit ? 12022 : 12039);
    }
    Close();
    return true;
}

// Books one of three endings: agreed, scheduled, or failed. A busy target ends in the failed part
// when neither officer is the player, because PlayWork, which would have stopped the action, is
// not run for them.
void ApplyWork(const SWorkTexts& w, const SHoumonActionArgs& args, const CHoumonAction& a) {
    const int v = args.visitor;
    const int t = args.target;
    CBushou* vo = FindBushou(v);
    CBushou* to = FindBushou(t);
    if (vo == nullptr || to == nullptr) return;
    if (a.outcome == kAgreed || (a.outcome == kPlayerAnswers && a.answer)) {
        SetStage(*vo, 1);
        Meeting(v, t, false);
        if (w.recruit) {
            // The target comes first here, the visitor second.
            RunBushouMeeting(t, v, 0, 0);
        } else {
            const int force = GetBushouForceId(vo);
            // A successful investigation binds the target by a promise to the visitor's force for
            // 12 months. A visitor without a valid force gets none.
            if (force >= 0 && force < 60) SetBushouPledge(t, force, kPledgeMonths);
        }
        MarkVisitLetterAchieved(v);
        const int worth = GetBushouVisitWorth(t);
        ChangeBushouRenownById(U(v), w.work, worth, 0, 1, kNoWorkRenown, -1);
        // The same worth that earned the renown is kept as the mission's progress.
        SetProgress(*vo, std::min(worth, kCap));
        GainBushouWorkExperienceById(U(v), w.work, false, 0, 1, -1);
        // A recruited officer is moved to the city where the visitor is now, if he is elsewhere.
        // The player's officer is not moved.
        const int here = vo->GetPresentCityId();
        if (w.recruit && !IsMissionPlayer(t) && here >= 0 && here < 60 && to->GetPresentCityId() != here)
            (void)SetBushouLocationCity(to, here, false, false, false);
        CompleteIfComputer(v);
        return;
    }
    if (a.outcome == kGoesOn) {
        const int stored = StoredChance(v, t);
        CNinmujou* letter = MissionLetterOf(v);
        int chance = stored;
        // On the first such visit the draw is made and written to the letter, where StoredChance
        // can find it as long as the stage stays below 0. A visitor without a letter uses the draw
        // this once.
        if (stored == -2) {
            chance = SeededRandom(100, 10, t, 0, 0, 0, 0);
            if (letter != nullptr) letter->SetLetterByte(chance);
        }
        int reason = -1;
        const int s = GetTouyouChance(&reason, v, t);
        // The length depends both on whether the draw lies below the chance and on the chance
        // itself.
        const int days = GetTouyouDays(Below(chance, s), s);
        // Recruitment ends the action the target is engaged in. For an investigation
        // StartVisitBehavior merely has him leave it.
        if (w.recruit && to->behaviorId >= 0) EndBushouBehavior(to->behaviorId);
        (void)StartVisitBehavior(w.kind, v, t, days);
        return;
    }
    SetStage(*vo, 0);
    Meeting(v, t, true);
    // A failed visit still earns renown and experience, with a worth of 1 instead of the target's
    // own.
    ChangeBushouRenownById(U(v), w.work, 1, 0, 0, kNoWorkRenown, -1);
    SetProgress(*vo, 1);
    GainBushouWorkExperienceById(U(v), w.work, false, 0, 0, -1);
    CompleteIfComputer(v);
    // With the player as target this point is reached only after he has said no, and the visitor's
    // force is the one marked.
    if (IsMissionPlayer(t)) SetPlayerForceState(GetBushouForceId(vo), 4);
}

bool CanWork(const SWorkTexts& w, const SHoumonActionArgs& args, int* reason) {
    // Set to -1 first, so a result of true never comes with an old message id.
    if (reason != nullptr) *reason = -1;
    if (Locked(w.lock, reason)) return false;
    if (args.done != 0) return Refuse(reason, w.done);
    return true;
}

bool RunWork(const SWorkTexts& w, SHoumonActionArgs& args, CHoumonAction& a) {
    if (FindBushou(args.visitor) == nullptr || FindBushou(args.target) == nullptr) return false;
    // The question names 10 days whatever GetTouyouDays gives later, and a no ends the action
    // before anything is decided.
    if (IsMissionPlayer(args.visitor) && !Confirm(w.confirm, args.target, 10)) return false;
    a.outcome = DecideWork(w, args, kGoesOn);
    // The talk is played only when the player is one of the two. Between computer-run officers the
    // decision goes straight to the booking.
    if ((IsMissionPlayer(args.visitor) || IsMissionPlayer(args.target)) && !PlayWork(w, args, a)) return false;
    ApplyWork(w, args, a);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared pieces

int GetBushouVisitMissionStage(int officerId) {
    // An unknown officer reads as -1, the same as one whose visit has had no result.
    const CBushou* o = FindBushou(officerId);
    return o != nullptr ? StageOf(*o) : -1;
}
int GetBushouVisitMissionProgress(int officerId) {
    const CBushou* o = FindBushou(officerId);
    return o != nullptr ? o->missionValue[1] : -1;
}

void SetBushouVisitMissionStage(int officerId, int stage) {
    if (CBushou* o = FindBushou(officerId)) SetStage(*o, stage);
}
void SetBushouVisitMissionProgress(int officerId, int value) {
    if (CBushou* o = FindBushou(officerId)) SetProgress(*o, value);
}

void MarkVisitLetterAchieved(int officerId) {
    const CNinmujou* letter = MissionLetterOf(officerId);
    // The letter's value is the last day that counts: with 119, day 119 still passes and day 120
    // does not.
    if (letter == nullptr || MissionToday() > std::clamp(letter->letterValue, 0, 65535) || !IsNinmujouAchieved(letter)) return;
    // The flag goes to every officer named on the letter, not just to the visitor.
    for (int n = 0; n < CNinmujou::kSlotCount; ++n)
        if (CBushou* o = FindBushou(letter->GetBushouId(n))) SetBushouAchievedFlag(*o, 1);
}

// The promise shares its two bytes with the force that will not take the officer and his
// month counter.
int GetBushouPledgeForce(int officerId) {
    const CBushou* o = FindBushou(officerId);
    return o != nullptr ? ReadRecordId(o->auxCityId, CForce::kCount) : -1;
}
int GetBushouPledgeMonths(int officerId) {
    const CBushou* o = FindBushou(officerId);
    return o != nullptr ? o->auxByte : 0;
}
void SetBushouPledge(int officerId, int forceId, int months) {
    CBushou* o = FindBushou(officerId);
    if (o == nullptr) return;
    // One byte holds the force, with 255 for none; an id outside the force range is stored as 255
    // too.
    o->auxCityId = static_cast<std::uint8_t>(ReadRecordId(forceId, CForce::kCount) >= 0 ? forceId : 255);
    o->auxByte = static_cast<std::uint8_t>(std::clamp(months, 0, 255));
}

// The larger of the mean of the four abilities and the square of the best divided by 100.
// Abilities 90, 50, 40, 60 give a mean of 60 and 90 * 90 / 100 = 81, so 81; four times 80 gives 80
// against 64, so 80. One outstanding ability can thus outweigh a modest average.
int GetBushouVisitWorth(int officerId) {
    const std::array<int, 4> a = GetBushouEffectiveAbilities(FindBushou(officerId), true);
    const int best = *std::max_element(a.begin(), a.end());
    return std::max((a[0] + a[1] + a[2] + a[3]) / 4, best * best / 100);
}

// Puts visitor and target together into one scheduled action and returns its record number, or -1
// when an officer is unknown or no record is free.
int StartVisitBehavior(int kind, int visitor, int target, int days) {
    CBushou* v = FindBushou(visitor);
    CBushou* t = FindBushou(target);
    if (v == nullptr || t == nullptr) return -1;
    // Tested before the officers are taken out of their present actions, so a full table leaves
    // them as they were.
    if (FindFreeBehavior() < 0) return -1;
    if (v->behaviorId >= 0) LeaveBushouBehavior(v, false, 1);
    if (t->behaviorId >= 0) LeaveBushouBehavior(t, false, 1);
    // Looked up again because leaving an action may have changed which records are free.
    const int record = FindFreeBehavior();
    if (record < 0) return -1;
    CGame& game = GetGameData();
    CBushouBehavior& action = game.bushouBehaviors[static_cast<std::size_t>(record)];
    action.id = static_cast<std::uint16_t>(record);
    action.Clear();
    const int today = game.GetDayCount();
    action.kind = static_cast<std::uint8_t>(kind);
    action.startDay = static_cast<std::uint16_t>(std::clamp(today, 0, 65535));
    // Day 100 with 10 days is due on day 110. Negative days count as 0, and the sum is capped to
    // fit 16 bits.
    action.dueDay = static_cast<std::uint16_t>(std::clamp(today + std::max(days, 0), 0, 65535));
    action.bushouId[0] = static_cast<std::int16_t>(visitor);
    action.bushouId[1] = static_cast<std::int16_t>(target);
    // Both officers carry the same record number, so the action can be found from either of them.
    v->behaviorId = static_cast<std::int16_t>(record);
    t->behaviorId = static_cast<std::int16_t>(record);
    if (IsMissionPlayer(visitor)) RefreshMapAfterCommand();
    return record;
}

// ---------------------------------------------------------------------------------------------
// Recruitment and investigation

bool HoumonTouyouAction::CanExecute(const SHoumonActionArgs& args, int* reason) { return CanWork(kTouyouTexts, args, reason); }
// The action object itself is handed on, so the outcome and the player's answer stay in it after
// the run.
bool HoumonTouyouAction::Run(SHoumonActionArgs& args) { return RunWork(kTouyouTexts, args, *this); }
bool HoumonChousaAction::CanExecute(const SHoumonActionArgs& args, int* reason) { return CanWork(kChousaTexts, args, reason); }
bool HoumonChousaAction::Run(SHoumonActionArgs& args) { return RunWork(kChousaTexts, args, *this); }

// ---------------------------------------------------------------------------------------------
// Persuasion for a diplomatic letter

namespace {

constexpr int kLetterDemand = 31;
constexpr int kLetterAlliance = 32;
constexpr int kLetterCity = 33;
constexpr int kLetterTruce = 34;

// A slot is free when its supporter id is below 0; -1 means that all are taken.
int FreeContactSlot(const CBushou& v) {
    for (int n = 0; n < kSupporterSlots; ++n)
        if (GetBushouSupporterId(v, n) < 0) return n;
    return -1;
}
// The id must be a valid one, since a negative id could match an empty slot.
bool IsContact(const CBushou& v, int t) {
    for (int n = 0; n < kSupporterSlots; ++n)
        if (GetBushouSupporterId(v, n) == t) return true;
    return false;
}

// The request's text by the letter's kind and values, in the visitor's words or (asked of the
// player) in the target's; -1 for a letter that asks nothing. The city or officer the text names
// goes into its argument.
int RequestText(const CNinmujou* letter, bool targetWords) {
    // Adds its argument to those already set, so Args has to be called before this and the text
    // fetched after it.
    if (letter == nullptr) return -1;
    const int value1 = letter->GetTargetWord(1);
    const int value2 = letter->GetTargetWord(2);
    CMessageManager& m = GetMessageManager();
    switch (letter->letterKind) {
    case kLetterDemand:
        // Slot 3 is used because the callers fill slots 0 to 2 with the two officers and the
        // visitor's ruler.
        if (value1 == 2) m.SetBushouArg(value2, 3);
        if (value1 == 1) return targetWords ? 12199 : 12192;
        if (value1 == 0) return targetWords ? 12200 : 12193;
        if (value1 == 2) return targetWords ? 12201 : 12194;
        return -1;
    case kLetterCity:
        // The first value decides when it names a city; the second is looked at only when the
        // first is negative.
        if (value1 >= 0) {
            m.SetCityArg(value1, 0);
            return targetWords ? 12202 : 12195;
        }
        if (value2 >= 0) {
            m.SetCityArg(value2, 0);
            return targetWords ? 12203 : 12196;
        }
        return -1;
    case kLetterTruce: return targetWords ? 12204 : 12197;
    case kLetterAlliance: return targetWords ? 12205 : 12198;
    default: return -1;
    }
}

bool PlayGaikou(SHoumonActionArgs& args, CHoumonAction& a) {
    const int v = args.visitor;
    const int t = args.target;
    const CNinmujou* letter = MissionLetterOf(v);
    Args({v, t, args.visitorRuler});
    // Spoken through MissionSpeak and not Say, which takes an officer list of its own, so that the
    // city or officer set by RequestText is kept.
    if (const int request = RequestText(letter, false); request >= 0) MissionSpeak(v, request);
    switch (a.outcome) {
    case kAgreed:
        MissionVoiceOf(kVoiceAgreesToHelp, t, v);
        Say(t, {t, v}, 12206);
        break;
    case kBusyOrRefused:
        MissionVoiceOf(kMissionVoiceRefuses, t, v);
        Say(t, {t, v}, 12208);
        // The target will not hear the request again in this visit: CanExecute answers with 12188
        // from now on.
        args.done = 1;
        Close();
        return false;
    case kPlayerOutcome: Say(t, {t, v}, 12209); break;
    default: {
        Args({t, v, args.visitorRuler});
        const int question = RequestText(letter, true);
        // A letter that yields no question counts as a no, without asking the player.
        a.answer = question >= 0 && Ask(question);
        MissionVoiceOf(a.answer ? kVoiceAgreesToHelp : kMissionVoiceRefuses, t, v);
        Say(t, {t, v}, a.answer ? 12206 : 12207);
        break;
    }
    }
    if (a.outcome == kAgreed || (a.outcome == kPlayerAnswers && a.answer)) {
        // The address form the target uses towards the visitor selects the thanks: any form but 0
        // gives the familiar voice.
        MissionVoiceOf(GetBushouAddressFormById(U(t), U(v)) != 0 ? kVoiceFamiliarThanks : kVoiceThanks, v, t);
        Say(v, {v, t}, 12210);
    } else if (a.outcome == kPlayerAnswers) {
        Say(v, {v, t}, 12211);
    } else {
        // What remains is the scheduled outcome: the visitor takes his leave and a narration
        // closes the scene.
        MissionVoiceOf(kVoiceTakesLeave, v, t);
        Say(v, {v, t}, 12212);
        Close();
        Args({v, t});
        Narrate(12213);
    }
    Close();
    return true;
}

void ApplyGaikou(const SHoumonActionArgs& args, const CHoumonAction& a) {
    const int v = args.visitor;
    const int t = args.target;
    CBushou* vo = FindBushou(v);
    CBushou* to = FindBushou(t);
    if (vo == nullptr || to == nullptr) return;
    if (a.outcome == kPlayerOutcome) {
        // The target leaves his present action here already, before StartVisitBehavior looks for a
        // free record.
        if (to->behaviorId >= 0) LeaveBushouBehavior(to, false, 1);
        (void)StartVisitBehavior(kKindGaikouVisit, v, t, 5 - SeededRandom(5, 1, v, t, 0, 0, 0));
        return;
    }
    if (a.outcome == kAgreed || (a.outcome == kPlayerAnswers && a.answer)) {
        // An agreement makes the target one of the visitor's contacts, which is what CanExecute
        // later checks before allowing another try. Without a free slot the intimacy still rises.
        const int slot = FreeContactSlot(*vo);
        if (slot >= 0) SetBushouSupporterId(*vo, slot, t);
        ChangeBushouIntimacy(vo, to, kIntimacyUpFive, true, true, 0, 0, false);
        Meeting(v, t, false);
        if (IsMissionPlayer(v)) (void)SetPlayRecordUnlock(kUnlockPersuasion);
        return;
    }
    // Reached after the player's no, and also for a busy target when both officers are
    // computer-run.
    ChangeBushouIntimacy(vo, to, kIntimacyDownFive, false, true, 0, 0, false);
    Meeting(v, t, true);
}

}  // namespace

// The tests run from the lasting obstacles to the passing one, so the done byte of this visit is
// reported last. Unknown officers fail with the reason left at -1.
bool HoumonGaikouAction::CanExecute(const SHoumonActionArgs& args, int* reason) {
    if (reason != nullptr) *reason = -1;
    if (Locked(kLockGaikou, reason)) return false;
    const CBushou* v = FindBushou(args.visitor);
    const CBushou* t = FindBushou(args.target);
    if (v == nullptr || t == nullptr) return false;
    CMessageManager& m = GetMessageManager();
    if (t->GetPost() == 0) {
        m.ClearArgs();
        m.SetForceArg(GetBushouForceId(t), 0);
        return Refuse(reason, 12184);
    }
    const CNinmujou* letter = MissionLetterOf(args.visitor);
    // For a diplomatic letter this word is a force. StoredChance compares the same word with an
    // officer id, so its meaning depends on the letter.
    const int targetForce = letter != nullptr ? letter->GetTargetWord(0) : -1;
    // The second test matters for a visitor without a letter: his -1 would otherwise match a
    // target who has no force.
    if (GetBushouForceId(t) != targetForce || targetForce < 0) {
        m.ClearArgs();
        m.SetForceArg(targetForce, 0);
        return Refuse(reason, 12185);
    }
    if (IsContact(*v, args.target)) return Refuse(reason, 12186);
    if (FreeContactSlot(*v) < 0) return Refuse(reason, 12187);
    if (args.done != 0) return Refuse(reason, 12188);
    return true;
}

bool HoumonGaikouAction::Run(SHoumonActionArgs& args) {
    const int v = args.visitor;
    const int t = args.target;
    if (FindBushou(v) == nullptr || FindBushou(t) == nullptr) return false;
    const bool shown = IsMissionPlayer(v) || IsMissionPlayer(t);
    int reason = -1;
    // Reasons 1 and 4 stop the visitor before the question. Any other failure is passed over and
    // the action carries on.
    if (!CanLobbyBushou(&reason, v, t) && (reason == 1 || reason == 4)) {
        if (shown) Say(v, {v, -1, t, reason == 1 ? args.visitorRuler : -1}, reason == 1 ? 12189 : 12190);
        if (shown) Close();
        return false;
    }
    if (IsMissionPlayer(v)) {
        Args({t});
        GetMessageManager().SetNumberArg(5, 0);
        if (!Ask(12191)) return false;
    }
    // Scheduling is the default, and the cases below replace it. A player visitor is never met
    // with a busy target here.
    outcome = kPlayerOutcome;
    if (IsMissionPlayer(t)) {
        outcome = kPlayerAnswers;
    } else if (IsMissionPlayer(v) && (IsPlayerTimerActiveBById(U(t)) || IsPlayerTimerActiveAById(U(t)) ||
                               IsPlayerTimerActiveDById(U(t)) || IsPlayerTimerActiveCById(U(t)))) {
        // Any one of the four timers running for the target makes him agree to the player at once.
        outcome = kAgreed;
    } else if (!IsMissionPlayer(v) && !IsBushouIdle(t)) {
        outcome = kBusyOrRefused;
    }
    if (shown && !PlayGaikou(args, *this)) return false;
    ApplyGaikou(args, *this);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The invitation to the visitor's side

bool HoumonKanyuuAction::CanExecute(const SHoumonActionArgs& args, int* reason) {
    if (reason != nullptr) *reason = -1;
    if (Locked(kLockKanyuu, reason)) return false;
    const CBushou* v = FindBushou(args.visitor);
    const CBushou* t = FindBushou(args.target);
    if (v == nullptr || t == nullptr) return false;
    // The refusal of this visit is reported first here, before the tests on rulers.
    if (args.done != 0) return Refuse(reason, 12042);
    if (IsBushouRuler(t)) return Refuse(reason, 12043);
    // A ruler cannot invite an officer who already belongs to his own force.
    if (IsBushouRuler(v) && GetBushouForceId(t) == GetBushouForceId(v)) {
        Args({args.visitor});
        return Refuse(reason, 12044);
    }
    return true;
}

bool HoumonKanyuuAction::Run(SHoumonActionArgs& args) {
    const int v = args.visitor;
    const int t = args.target;
    CBushou* vo = FindBushou(v);
    CBushou* to = FindBushou(t);
    if (vo == nullptr || to == nullptr) return false;
    if (IsMissionPlayer(v) && !Confirm(12045, t, 10, vo->GetPresentCityId())) return false;
    // Agreement here means that the 10-day action starts, not that the target has come over.
    outcome = kAgreed;
    // The chance itself is dropped; the reason is what decides below.
    int reason = -1;
    (void)GetBushouPersuasionChance(&reason, v, t);
    if (reason == 2 || reason == 7) {
        outcome = kBusyOrRefused;
    } else if (!IsMissionPlayer(v) && !IsBushouIdle(t)) {
        // Despite its name the code asks nobody anything here: it marks a target who is busy when
        // a computer-run officer calls.
        outcome = kPlayerAnswers;
    }
    if (IsMissionPlayer(v) || IsMissionPlayer(t)) {
        MissionVoiceOf(kVoiceAsks, v, t);
        Say(v, {v, t, args.targetRuler, args.visitorRuler}, 12046);
        if (outcome == kBusyOrRefused) {
            MissionVoiceOf(kVoiceBusy, t, v);
            Say(t, {t, v}, 12047);
            Say(v, {v, t}, 12048);
            Say(v, {v, t}, 12049);
            Close();
            // Unlike the busy outcome of the other actions, this one does not return: it runs on
            // to the failure booked at the end, and Run gives true.
            args.done = 1;
        } else if (outcome == kAgreed) {
            Close();
            Args({v, t});
            Narrate(12051);
        } else {
            MissionVoiceOf(kMissionVoiceRefuses, t, v);
            Say(t, {t, v}, 12050);
            Close();
            args.done = 1;
            // The player sees the target turned away as busy and nothing is booked. Between
            // computer-run officers the same outcome goes on to the failure below.
            return false;
        }
    }
    if (outcome == kAgreed) {
        // The target's present action is ended first; StartVisitBehavior then enters him and the
        // visitor in a new one.
        if (to->behaviorId >= 0) EndBushouBehavior(to->behaviorId);
        (void)StartVisitBehavior(kKindKanyuu, v, t, 10);
        return true;
    }
    // A failed invitation marks the stage, lowers the target's intimacy towards the visitor and
    // counts as a failed meeting, but unlike recruitment it gives no renown or experience.
    SetStage(*vo, 0);
    ChangeBushouIntimacy(to, vo, kIntimacyDownOne, false, true, 0, 0, false);
    Meeting(v, t, true);
    CompleteIfComputer(v);
    return true;
}
