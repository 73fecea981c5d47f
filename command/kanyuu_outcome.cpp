/*
 * Plays out one visit meant to draw a target away from his lord, with the SKanyuuOutcome record
 * carried through all steps. Setup fills in the ids and rulers, and RunKanyuuOutcome then goes
 * through approach and debate, the loss of attachment, a possible offer, the telling and the
 * booking. The result field links the steps: 0 is a failure, 1 a hearing without a debate, 2 a
 * debate won, and after a win ChooseKanyuuOffer may replace it with an offer code from 3 to 6.
 * Later steps read that field and gaugeLoss, so their order can't be changed freely.
 */
#include "command/kanyuu_outcome.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "command/command_trace.h"
#include "command/mission_talk.h"
#include "command/visit_missions.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "events/match/match_entry.h"
#include "rules/address_forms.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_recruit.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/bushou_work.h"
#include "rules/city_economy.h"
#include "rules/force_payments.h"
#include "rules/history.h"
#include "rules/ninmujou_goal.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_rules.h"
#include "rules/ninmujou_targets.h"
#include "rules/player.h"
#include "rules/officer_meetings.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/secession.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/persuasion_figures.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/choice_box.h"
#include "ui/system/menu_select.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kWorkKanyuu = 24;
constexpr int kKanyuuServing = 3;
constexpr int kNarrator = 971;
constexpr int kStill = 13;
constexpr int kEntryLength = 50;
constexpr int kScoreCap = 60000;
constexpr int kCap = 32767;
constexpr int kIntimacyDownOne = 5;
constexpr int kIntimacyDownThree = 6;
constexpr int kIntimacyDownFive = 7;
// The offers.
constexpr int kOfferNothing = 2;
// The offer codes are stored in the same result field as the debate's 0 to 2. They therefore start
// at 2, so that "no offer" leaves a won debate as it was.
constexpr int kOfferMeetLord = 3;
constexpr int kOfferRiseAlone = 4;
constexpr int kOfferRiseTogether = 5;
constexpr int kOfferDeclined = 6;
// Used inside PlayersOffer alone, which turns it into kOfferMeetLord or kOfferDeclined before
// returning.
constexpr int kOfferOurSide = 7;

bool IsPlayer(int id) { return HasPlayerBushou() && id == GetPlayerBushouId(); }
std::uint32_t U(int id) { return static_cast<std::uint32_t>(id); }
int Today() { return GetGameData().GetDayCount(); }
// Gives 0 to 4, or -1 for a missing officer or a code above 4. The -1 goes into the sums as it is:
// 12 - (-1) makes 13.
int Trait(const CBushou* o) { return o != nullptr && o->profileCodeA <= 4 ? o->profileCodeA : -1; }

void Args(std::initializer_list<int> officers) { MissionArgs(officers); }
constexpr auto& KanyuuSpeak = MissionSpeak;
constexpr auto& KanyuuSay = MissionSay;
constexpr auto& Close = MissionClose;
constexpr auto& Voice = MissionVoice;
constexpr auto& Ask = MissionAsk;
// Cuts a menu text to 50 bytes at most; shorter texts pass unchanged.
std::string Text(int messageId) {
    std::string text = GetMessage(static_cast<std::uint32_t>(messageId));
    if (text.size() > kEntryLength) text.resize(kEntryLength);
    return text;
}
// The target's answer in the words of his agreeing voice line.
void AgreeingAnswer(int t, int v, int vRuler) {
    // The voice call returns the number of the line it chose, and that number doubles as the
    // message id, so speech and text agree. Outside 0 to 49999 nothing is shown.
    const int line = Voice(127, t, v);
    if (line >= 0 && line < 50000) KanyuuSay(t, {t, v, vRuler}, line);
}

const CNinmujou* LetterOf(const CBushou& o) { return FindBushouLetter(o.id); }
// The visitor's letter when he is out on it and it is about the target.
const CNinmujou* MissionAbout(const CBushou& v, int t) {
    // All three conditions count: a letter exists, its bearer is out on it, and its first target
    // word is this target. A visit to somebody else on the way books nothing on the letter.
    const CNinmujou* letter = LetterOf(v);
    return letter != nullptr && IsBushouOnMission(v.id) && letter->GetTargetWord(0) == t ? letter : nullptr;
}

bool InReachOfForce(int officer, int target) {
    std::vector<CBushou*> reach;
    ListBushouInReachOfForce(reach, officer, false);
    return std::any_of(reach.begin(), reach.end(), [target](const CBushou* o) { return o != nullptr && o->id == target; });
}

// Step 1: the approach, and the debate when the target listens.
void Approach(SKanyuuOutcome& b, const CBushou& v) {
    const int V = b.visitor;
    const int T = b.target;
    const CNinmujou* letter = MissionAbout(v, T);
    // The roll of the approach. On a letter whose mission has no stage yet, the byte stored in the
    // letter is used; from the first booked stage on, or without such a letter, the roll is drawn
    // from seeds that include both officers.
    const int c = letter != nullptr && GetBushouVisitMissionStage(V) < 0 && letter->letterByte >= -1
                      ? letter->letterByte
                      : SeededRandom(100, 10, V, T, 24, 0, 0);
    int reason = -1;
    // A low roll is good: a roll of 40 passes with a chance of 41 and fails with one of 40.
    // Failing here gives the same result 0 as a lost debate.
    if (c >= GetBushouPersuasionChance(&reason, V, T)) {
        b.result = 0;
        return;
    }
    // Set before the debate is offered, because a player who declines it returns from here and
    // must keep the lesser success.
    b.result = 1;
    if (b.visitorIsPlayer != 0) {
        (void)Voice(31, T, V);
        KanyuuSay(T, {T, V, b.visitorRuler}, 12052);
        KanyuuSay(V, {V, -1, T, b.visitorRuler}, 12053);
        if (!Ask({T, V}, 12054)) return;
        KanyuuSay(V, {V, T}, 12055);
    }
    DebateRequest request;
    request.Init(V, T, b.visitorIsPlayer != 0 ? 0 : 1, 1, 1);
    const MatchResult& r = b.visitorIsPlayer != 0 ? *request.StartDebate() : *request.RunAutomaticDebate();
    // A debate without a valid result is not a defeat. The flag makes RunKanyuuOutcome stop before
    // anything is lowered, told or booked.
    if (!r.valid) {
        b.contestLeft = true;
        return;
    }
    b.result = r.result == 0 ? 2 : 0;
}

// Step 2: the target's attachment to his lord falls, and so does his closeness to the visitor's.
void LowerGauge(SKanyuuOutcome& b, CBushou& t, const CBushou& v) {
    // The loss stays 0 after a failure. A win takes the roll + 12 less the visitor's trait, a mere
    // hearing the roll + 8 less it: with trait 2, a roll of 3 after a win costs 3 + 12 - 2 = 13,
    // and a roll of 2 after a hearing 2 + 8 - 2 = 8. Tell and Book use the figure again.
    b.gaugeLoss = 0;
    if (b.result == 2) b.gaugeLoss = SeededRandom(4, 1, b.visitor, b.target, 0, 0, 0) + 12 - Trait(&v);
    if (b.result == 1) b.gaugeLoss = SeededRandom(3, 1, b.visitor, b.target, 0, 0, 0) + 8 - Trait(&v);
    (void)t.SubGauge(b.gaugeLoss);
    // Without a lord of the visitor there is nobody for the target to feel less for.
    CBushou* ruler = FindBushou(b.visitorRuler);
    if (ruler == nullptr) return;
    if (b.result == 2) ChangeBushouIntimacy(&t, ruler, kIntimacyDownFive, false, true, 0, 0, false);
    if (b.result == 1) ChangeBushouIntimacy(&t, ruler, kIntimacyDownThree, false, true, 0, 0, false);
}

// Lets the player choose what to propose, and acts out the talk that follows. It returns the code
// of what finally came of it, which can differ from the entry picked.
int PlayersOffer(SKanyuuOutcome& b, bool free, bool near, bool good) {
    const int V = b.visitor;
    const int T = b.target;
    (void)Voice(97, T, V);
    KanyuuSay(T, {T, V, b.targetRuler}, 12066);
    KanyuuSay(V, {V, -1, T, b.targetRuler}, 12067);
    Close();
    // The two lists grow together, so the index picked in the menu finds its code whichever
    // entries were left out.
    std::vector<std::string> texts;
    std::vector<int> codes;
    Args({T});
    if (free) {
        texts.push_back(Text(12069));
        codes.push_back(kOfferRiseAlone);
    }
    // A serving visitor from another force speaks for his own lord, even if the target is out of
    // reach; the plain meeting entry appears only when there is no such side to speak for.
    if (b.visitorSide != 0) {
        texts.push_back(Text(12071));
        codes.push_back(kOfferOurSide);
    } else if (near) {
        texts.push_back(Text(12070));
        codes.push_back(kOfferMeetLord);
    }
    texts.push_back(Text(12072));
    codes.push_back(kOfferDeclined);
    // The pointers are collected only after texts is complete, since a later push_back could move
    // the strings and leave them dangling.
    std::vector<const char*> entries;
    for (const std::string& text : texts) entries.push_back(text.c_str());
    const int pick = RunMenuSelect(static_cast<int>(entries.size()), entries.data(), true);
    // Leaving the menu without a choice gives an index outside the list and counts as declining.
    int code = pick >= 0 && pick < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(pick)] : kOfferDeclined;
    const bool vRules = IsBushouRuler(FindBushou(V));
    switch (code) {
    case kOfferRiseAlone:
        (void)Voice(120, V, T);
        KanyuuSay(V, {V, T}, 12073);
        (void)Voice(96, T, V);
        KanyuuSay(T, {T, V, b.targetRuler}, 12074);
        // A visitor who rules a force can't leave it to join the rising, so only one who serves or
        // is free is asked to come along.
        if (!vRules) {
            Close();
            const bool together = Ask({T}, 12075);
            (void)Voice(97, V, T);
            KanyuuSay(V, {V, T}, together ? 12076 : 12077);
            code = together ? kOfferRiseTogether : kOfferRiseAlone;
        } else {
            (void)Voice(97, V, T);
            KanyuuSay(V, {V, T}, 12077);
        }
        Close();
        // With the side cleared, RunKanyuuOutcome sets stage 3 ahead of the secession only if the
        // visitor is a ruler himself.
        b.visitorSide = 0;
        break;
    case kOfferMeetLord:
        (void)Voice(120, V, T);
        KanyuuSay(V, {V, T, b.targetRuler}, 12078);
        AgreeingAnswer(T, V, b.visitorRuler);
        Close();
        break;
    case kOfferOurSide:
        KanyuuSay(V, {V, T, b.visitorRuler}, 12079);
        Close();
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kStill, 0);
        (void)Voice(115, kNarrator, -1);
        Args({kNarrator, V, b.visitorRuler, T});
        KanyuuSpeak(good ? kNarrator : V, good ? 12081 : 12080);
        Close();
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
        (void)Voice(120, V, T);
        // The pitch for his own lord works only if the target is in reach and well disposed to
        // that lord. Then it becomes a meeting, otherwise it ends as declined.
        if (good) {
            KanyuuSay(V, {V, T, b.visitorRuler}, 12084);
            AgreeingAnswer(T, V, b.visitorRuler);
            code = kOfferMeetLord;
        } else {
            KanyuuSay(V, {V, T, b.visitorRuler}, 12082);
            KanyuuSay(T, {T, V, b.visitorRuler}, 12083);
            code = kOfferDeclined;
        }
        Close();
        break;
    default:
        (void)Voice(129, V, b.visitorRuler);
        KanyuuSay(V, {V, T, b.targetRuler}, 12085);
        KanyuuSay(T, {T, V, b.visitorRuler}, 12086);
        Close();
        code = kOfferDeclined;
        break;
    }
    return code;
}

// A computer visitor's offer, chosen by the player when he is the visitor's lord.
int ComputersOffer(const SKanyuuOutcome& b, bool free, bool near) {
    // Unless the player is the lord of a visitor speaking for his side, nobody is asked: the
    // target is led to the lord if he is in reach, else the matter is dropped. A rising is never
    // picked on this path, even with a force free.
    if (b.visitorSide == 0 || !IsPlayer(b.visitorRuler)) return near ? kOfferMeetLord : kOfferDeclined;
    Args({kNarrator, b.visitorRuler, b.visitor, b.target});
    KanyuuSpeak(kNarrator, 12061);
    Close();
    std::vector<std::string> texts;
    std::vector<int> codes;
    Args({b.target});
    const std::string question = Text(12062);
    if (free) {
        texts.push_back(Text(12063));
        codes.push_back(kOfferRiseAlone);
    }
    // Here the rising and the meeting can stand side by side, because both depend on nothing but
    // their own condition.
    if (near) {
        texts.push_back(Text(12064));
        codes.push_back(kOfferMeetLord);
    }
    texts.push_back(Text(12065));
    codes.push_back(kOfferDeclined);
    std::vector<const char*> answers;
    for (const std::string& text : texts) answers.push_back(text.c_str());
    const int pick = RunChoiceBox(question.c_str(), static_cast<int>(answers.size()), answers.data());
    return pick >= 0 && pick < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(pick)] : kOfferDeclined;
}

// Whether the player has a hand in the visit: his own officer visits, or the visitor is out on
// a letter about the target that the player or one under him issued.
bool PlayerTakesPart(const SKanyuuOutcome& b, const CBushou& v) {
    if (b.visitorIsPlayer != 0) return true;
    const CNinmujou* letter = MissionAbout(v, b.target);
    if (letter == nullptr || !HasPlayerBushou()) return false;
    const int issuer = ReadBushouId(letter->letterWordB);
    const int player = GetPlayerBushouId();
    // The issuer himself or his direct superior must be the player. The test for a negative id
    // keeps an unreadable issuer word from being compared.
    return issuer >= 0 && (issuer == player || GetBushouSuperiorId(issuer, false) == player);
}

// Step 4: what the player is told, and the history of the target's force.
void Tell(const SKanyuuOutcome& b, const CBushou& v) {
    const int V = b.visitor;
    const int T = b.target;
    // These closing words belong to the plain results 0 to 2. The offers have had their dialogue
    // in PlayersOffer, so for them only the window is closed.
    if (b.visitorIsPlayer != 0) {
        if (b.result == 0) {
            (void)Voice(129, T, V);
            KanyuuSay(T, {T, V, b.targetRuler}, 12057);
            (void)Voice(93, V, T);
            KanyuuSay(V, {V, -1, T, b.targetRuler}, 12058);
        } else if (b.result == 1 || b.result == 2) {
            (void)Voice(97, V, T);
            KanyuuSay(V, {V, T, b.targetRuler}, 12056);
        }
        Close();
    }
    // The entry is about lowered attachment, so it is kept to results where that is all that
    // happened: 1, 2 and a declined offer. Computer visits the player has no hand in go unrecorded
    // here.
    if (!(b.result == 1 || b.result == 2 || b.result == kOfferDeclined) || !PlayerTakesPart(b, v)) return;
    int x = 0;
    int z = 0;
    // Only ids 0 to 59 are looked up as cities; for any other place the entry is made at position
    // 0, 0.
    if (v.GetPresentCityId() >= 0 && v.GetPresentCityId() < 60) GetCityPositionById(v.GetPresentCityId(), &x, &z);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(T, 0);
    // Shown as a change, so a loss of 13 goes into the text as -13.
    m.SetNumberArg(-b.gaugeLoss, 0);
    TraceMessageSlots(12060);
    const std::string entry = GetMessage(12060);
    (void)AddForceJishouEntry(Today(), GetBushouForceId(FindBushou(T)), entry.c_str(), x, z);
    if (b.visitorIsPlayer != 0) {
        TraceMessageSlots(12059);
        GetMessageWin().ShowMessage(GetMessage(12059));
        Close();
    }
}

// Step 5: the visitor's mission books what came of it.
void Book(const SKanyuuOutcome& b, CBushou& v, CBushou& t) {
    const int V = b.visitor;
    // Stands before the test for a letter, so a failed visit costs closeness even when no mission
    // was behind it.
    if (b.result == 0) ChangeBushouIntimacy(&v, &t, kIntimacyDownOne, true, true, 0, 0, false);
    // A visitor who rose together with the target has left his lord by now, so his old mission is
    // not credited.
    if (b.result != kOfferRiseTogether && MissionAbout(v, b.target) != nullptr) {
        const int stage = GetBushouVisitMissionStage(V);
        switch (b.result) {
        case 0:
            // Marks a first failure only; a stage reached on an earlier visit is not set back.
            if (stage < 0) SetBushouVisitMissionStage(V, 0);
            break;
        case 1:
        case 2:
        case kOfferDeclined: {
            SetBushouVisitMissionStage(V, 1);
            const int progress = GetBushouVisitMissionProgress(V);
            // Adds up over several visits. An unset progress below 0 counts as 0, so losses of 13
            // and then 10 give 13 and 23; the sum stops at 32767.
            SetBushouVisitMissionProgress(V, std::min((progress < 0 ? 0 : progress) + b.gaugeLoss, kCap));
            // Scales the loss so that the visitor's trait cancels out: with trait 2 a loss of 13
            // is worth 1300 / 13 = 100, a loss of 8 is worth 800 / 13 = 61. The trait lies between
            // -1 and 4, so the divisor stays between 11 and 16.
            const int worth = b.gaugeLoss * 100 / (15 - Trait(&v));
            ChangeBushouRenownById(U(V), kWorkKanyuu, worth, 0, 1, kNoWorkRenown, -1);
            const int sum = std::min<int>(v.missionProgress, kScoreCap) + worth;
            // A sum above the cap is not stored: 59950 + 100 passes 60000, and the officer keeps
            // 59950.
            if (sum >= 0 && sum <= kScoreCap) v.missionProgress = static_cast<std::uint16_t>(sum);
            break;
        }
        case kOfferMeetLord:
        case kOfferRiseAlone: {
            const bool alone = b.result == kOfferRiseAlone;
            SetBushouVisitMissionStage(V, alone ? 3 : 2);
            // Once the target is won over, the worth is his ability and no longer the loss of
            // attachment, and it replaces the progress so far instead of adding to it.
            const int worth = GetBushouOverallAbility(b.target);
            SetBushouVisitMissionProgress(V, std::min(worth, kCap));
            ChangeBushouRenownById(U(V), kWorkKanyuu, worth, 0, alone ? 3 : 2, kNoWorkRenown, -1);
            v.missionProgress = static_cast<std::uint16_t>(std::clamp(worth, 0, kScoreCap));
            break;
        }
        default: break;
        }
        if (GetBushouVisitMissionStage(V) < 0 && b.result != 0) {
            const CNinmujou* letter = LetterOf(v);
            if (letter != nullptr && Today() <= std::clamp(letter->letterValue, 0, 65535) && IsNinmujouAchieved(letter))
                SetBushouAchievedFlag(v, 1);
        }
        // A computer visitor hands in his finished mission at once, after stage and progress above
        // are written; for the player's officer this is not done here.
        if (b.visitorIsPlayer == 0) (void)CompleteNinmujouIfAchieved(&v);
    }
    // Stands outside the letter's block, so a visit without a mission teaches too. Offers made,
    // accepted or declined, bring no experience here, and a won debate passes 1 where the others
    // pass 0.
    if (b.result >= 0 && b.result <= 2) GainBushouWorkExperienceById(U(V), kWorkKanyuu, false, 0, b.result == 2 ? 1 : 0, -1);
}

}  // namespace

void SKanyuuOutcome::Setup(int visitorId, int targetId) {
    *this = SKanyuuOutcome{};
    visitor = visitorId;
    target = targetId;
    const CBushou* v = FindBushou(visitorId);
    const CBushou* t = FindBushou(targetId);
    // An officer without a force gets -1 as his ruler. For the target that makes RunKanyuuOutcome
    // return false, for the visitor it merely skips the loss of closeness.
    visitorRuler = v != nullptr && GetBushouForceId(v) >= 0 ? GetBushouRulerId(v) : -1;
    targetRuler = t != nullptr && GetBushouForceId(t) >= 0 ? GetBushouRulerId(t) : -1;
    visitorIsPlayer = IsPlayer(visitorId) ? 1 : 0;
}

// Decides whether the won debate leads to an offer, and of what kind. Each barrier returns
// kOfferNothing, which leaves the result at a plain win.
int ChooseKanyuuOffer(SKanyuuOutcome& b) {
    if (IsPersuasionKeptOut(b.target)) return kOfferNothing;
    const CBushou* v = FindBushou(b.visitor);
    const CBushou* t = FindBushou(b.target);
    if (v == nullptr || t == nullptr) return kOfferNothing;
    const bool free = FindFreeForceId() >= 0;
    const bool serving = v->GetState() == kKanyuuServing;
    const bool near = serving && InReachOfForce(b.visitor, b.target);
    // Set only for a visitor who serves a lord, is not the ruler and comes from another force than
    // the target's.
    b.visitorSide = serving && !IsBushouRuler(v) && GetBushouForceId(t) != GetBushouForceId(v) ? 1 : 0;
    // The target must have lost enough attachment, measured after LowerGauge. With trait 2 the
    // limit is 90 - 20 = 70: a gauge of 80 less 13 is 67 and passes, exactly 70 does not. There
    // must also be a lord in reach or a free force to found.
    if ((!near && !free) || t->GetGauge() >= 90 - 10 * Trait(t)) return kOfferNothing;
    if (SeededRandom(100, 1, b.visitor, b.target, 1, 0, 0) >= GetVisitProposalChance(b.visitor, b.target)) return kOfferNothing;
    const bool good = near && GetBushouRelationLevel(FindBushou(b.visitorRuler), t) > 3;
    const int code = b.visitorIsPlayer != 0 ? PlayersOffer(b, free, near, good) : ComputersOffer(b, free, near);
    // Codes 2 to 5 pass through; whatever lies outside counts as declined, and kOfferDeclined
    // itself comes out unchanged.
    return code < kOfferNothing || code > kOfferRiseTogether ? kOfferDeclined : code;
}

// Returns false only when the visitor, the target or the target's ruler has no record, and then
// nothing has been changed. A visit broken off still returns true and is told apart by
// contestLeft.
bool RunKanyuuOutcome(SKanyuuOutcome& b) {
    b.result = -1;
    CBushou* v = FindBushou(b.visitor);
    CBushou* t = FindBushou(b.target);
    if (v == nullptr || t == nullptr || FindBushou(b.targetRuler) == nullptr) return false;
    Approach(b, *v);
    // Checked straight after the debate, the step that can be broken off, so an abandoned visit
    // leaves gauge, closeness and mission as they were.
    if (b.contestLeft || frame_services::IsQuitRequested() || StrategyLoopMode >= 3) {
        b.contestLeft = true;
        return true;
    }
    LowerGauge(b, *t, *v);
    // Only a won debate against a target in service leads on to an offer; a mere hearing goes
    // straight to the telling.
    if (b.result == 2 && t->GetState() == kKanyuuServing) {
        b.result = ChooseKanyuuOffer(b);
        if (b.result == kOfferRiseAlone) {
            if (b.visitorSide != 0 || IsBushouRuler(v)) SetBushouVisitMissionStage(b.visitor, 3);
            (void)RunBushouSecession(t, {}, GetBushouEffectiveAbility(v, 1, true));
        } else if (b.result == kOfferRiseTogether) {
            (void)RunBushouSecession(t, {v}, 0);
        } else if (b.result == kOfferMeetLord) {
            // The stage is set before the meeting runs and without asking for a letter; Book sets
            // it again only for a mission about this target.
            SetBushouVisitMissionStage(b.visitor, 2);
            RunBushouMeeting(b.target, b.visitor, 0, 0);
        }
    }
    // Comes before Book, which may complete the visitor's letter, while PlayerTakesPart still has
    // to find that letter to know whether the player is told.
    Tell(b, *v);
    Book(b, *v, *t);
    return true;
}
