// The negotiation over a mission letter around the debate: the seats, the speeches and the
// player's choices, the negotiation value, the hand-over into the debate and back, and the
// conclusion whose outcome goes to the mission's result.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "app/frame_services.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/ninmujou.h"
#include "events/debate/debate_frame.h"
#include "events/debate/debate_manager.h"
#include "events/debate/mission_outcome.h"
#include "events/match/match_entry.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_missions.h"
#include "rules/city_values.h"
#include "rules/ninmujou_targets.h"
#include "rules/record_ids.h"
#include "text/column_orderings.h"
#include "ui/system/fade_filter.h"

namespace {

// Exclusive upper bound: ids 0 to 1299 can be negotiators. NegotiationOfficer also wants a record
// behind the id, so an empty seat (-1) and an id without an officer are both turned away.
constexpr int kNegotiationOfficerLimit = 1300;
// Value gained for each unit of mission.count. As the count is held to 10 at most, MissionCount
// can add no more than 10 * 1500 = 15000 to the base terms.
constexpr int kNegotiationCountWorth = 1500;
constexpr int kNegotiationCountMax = 10;
constexpr int kNegotiationMusic = 33;
constexpr int kNegotiationGoodwill = 30;
constexpr int kNegotiationSurrender = 35;
constexpr int kNegotiationLetterKinds = 60;
// Heard as the value grows.
constexpr int kNegotiationGainSe = 512;
// Shared by the fade-out before the debate and the fade-in after it, so both take equally long.
constexpr std::uint32_t kNegotiationFade = 30;
constexpr int kNegotiationEndPause = 12;
// The worth above which the host speaks of an officer of the envoy's side he would court.
constexpr int kNegotiationCourtedWorth = 100;

bool NegotiationOfficer(int id) { return id >= 0 && id < kNegotiationOfficerLimit && FindBushou(id) != nullptr; }

// Gives -1 for an officer without a record. Callers must test for it before casting the force id
// to unsigned, where -1 would turn into a huge index.
int NegotiationForceOf(int officer) {
    const CBushou* b = FindBushou(officer);
    return b != nullptr ? GetBushouForceId(b) : -1;
}

// Without a letter the kind is -1. That matches no case in NegotiationPick and none of the kind
// tests, so the scene falls back to its general branches instead of reading a missing letter.
int NegotiationKind() {
    const DebateRequest& r = g_CurrentDebateRequest;
    return r.letter != nullptr ? r.letter->letterKind : -1;
}

// The index counts from 0, so NegotiationWord(2) is the word the comments call W3 and
// NegotiationWord(3) is the one after it.
int NegotiationWord(int i) {
    const DebateRequest& r = g_CurrentDebateRequest;
    return r.letter != nullptr ? r.letter->GetTargetWord(i) : -1;
}

// The message of a speech by the letter's kind (and, for kind 31, its sub-kind W3): one id per
// kind 30..35 and for kind 31 one per sub-kind; 0 for other kinds (the voice's own text).
struct SNegotiationByKind {
    // Filled by position, so each list of ids must keep this order even where its numbers do not
    // ascend. The opening passes 12387, 12389, 12388, 12390 and so on: kind 31 with W3 = 0 takes
    // 12389, and with W3 = 1 it takes 12388.
    int k30, k31a, k31b, k31c, k32, k33, k33b, k34, k35;
};

int NegotiationPick(const SNegotiationByKind& t) {
    switch (NegotiationKind()) {
        case 30: return t.k30;
        case 31: {
            // Values other than 0 and 1 share the third text, -1 included. The callers'
            // officerLetter test is stricter and wants exactly 2.
            const int w3 = NegotiationWord(2);
            if (w3 == 0) return t.k31a;
            return w3 == 1 ? t.k31b : t.k31c;
        }
        case 32: return t.k32;
        // Must agree with NegotiationPlace: W3 in 0..59 is a city and takes the first text;
        // otherwise the second text is used and the place comes from the next word.
        case 33: return NegotiationWord(2) >= 0 && NegotiationWord(2) < 60 ? t.k33 : t.k33b;
        case 34: return t.k34;
        case 35: return t.k35;
        default: return 0;
    }
}

bool NegotiationHostIsPlayer() {
    const DebateRequest& r = g_CurrentDebateRequest;
    // missionValues[0] is the player's officer, negative when there is none. The sign test
    // matters: without it an empty host seat (-1) would equal a missing player (-1) and pass as
    // the player's.
    const int player = r.missionValues[0];
    return player >= 0 && r.parties[zessen::kSeatHost] == player;
}

// The place a letter of kind 33 names: its first city, or the second when the first is none.
int NegotiationPlace() {
    if (NegotiationKind() != 33) return -1;
    const int w3 = NegotiationWord(2);
    return w3 >= 0 && w3 < 60 ? w3 : NegotiationWord(3);
}

// The addressed force's first diplomacy value toward the envoy's force (0 without either).
int NegotiationTies() {
    const DebateRequest& r = g_CurrentDebateRequest;
    // The addressed officer in missionValues[1] decides the force here, not the host in the seat;
    // the two can be different officers.
    const CForce* addressed = FindForce(NegotiationForceOf(r.missionValues[1]));
    const int envoyForce = NegotiationForceOf(r.parties[zessen::kSeatEnvoy]);
    // The order of the tests protects the cast: a force of -1 must not reach GetDiploValue1 as an
    // unsigned index. Callers only ask whether the result is 0, which picks between two wordings
    // and two gestures.
    return addressed != nullptr && envoyForce >= 0 ? addressed->GetDiploValue1(static_cast<unsigned>(envoyForce)) : 0;
}

// The food of the addressed force's cities.
int NegotiationFood() { return GetForceTotalFoodById(NegotiationForceOf(g_CurrentDebateRequest.missionValues[1])); }

// The officers a message names, in slot order (-1 for a slot left empty).
std::array<int, 5> NegotiationOfficers(std::initializer_list<int> officers) {
    std::array<int, 5> slots{-1, -1, -1, -1, -1};
    // The smaller of the two sizes bounds the copy: officers past the fifth are dropped, and a
    // shorter list leaves its remaining slots at -1.
    std::copy_n(officers.begin(), std::min(officers.size(), slots.size()), slots.begin());
    return slots;
}

// A speech of the negotiation: the line of the speaker (the first officer named) for the
// situation toward the listener, the message filled with the officers named and the letter's
// place; the face is on the left for the player's party (the host's when he is the player's
// officer, else the envoy's).
zessen::SDebateSpeech NegotiationSpeech(int message, int situation, int listener, std::initializer_list<int> officers) {
    const DebateRequest& r = g_CurrentDebateRequest;
    zessen::SDebateSpeech speech;
    speech.message = message;
    speech.situation = situation;
    speech.listener = listener;
    speech.fills.officers = NegotiationOfficers(officers);
    speech.fills.places[0] = NegotiationPlace();
    // The first officer in the list does double duty as name slot 0 and as speaker, so reordering
    // a list changes who talks.
    speech.speaker = speech.fills.officers[0];
    const bool envoySide = speech.speaker >= 0 && (speech.speaker == r.parties[zessen::kSeatEnvoy] ||
                                                   speech.speaker == r.parties[zessen::kSeatCompanion]);
    // Envoy speaking, host not the player's: true != false puts the face left. Host speaking, host
    // the player's: false != true is left as well. A speaker who is neither envoy nor companion,
    // such as a supporter in MissionOfficers, counts as the host's side.
    speech.faceLeft = envoySide != NegotiationHostIsPlayer();
    return speech;
}

}  // namespace

int GetMissionNegotiationValue() { return zessen::GetDebateManager().mission.value; }

// Changes only the live value, which the gauge then moves toward. mission.copy and
// mission.finalValue keep their numbers, so the advantage in the debate and the conclusion do not
// follow this call by themselves.
void SetMissionNegotiationValue(int value) { zessen::GetDebateManager().mission.value = value; }

namespace zessen {

// Turns the distance between the value and the asked amount into tenths of the span from threshold
// to amount. With threshold 1000 and amount 2000, a copy of 1500 gives q = 5: advantage 5 for the
// debater facing the host. A copy of 2200 gives q = 12: advantage 2 for the host.
SMissionAdvantage ComputeMissionAdvantage(int copy, int kind) {
    const int amount = GetMissionAmount(kind);
    const int threshold = GetMissionThreshold(kind);
    // Keeps the division below from a zero or negative span; such a kind gets the default, empty
    // advantage.
    if (amount - threshold <= 0) return SMissionAdvantage{};
    const int q = (copy - threshold) * 10 / (amount - threshold);
    // q = 10 means no advantage at all, and integer division widens that point: with the numbers
    // above, copies from 2000 to 2099 all give 10. The host is favoured only from 11 up.
    return SMissionAdvantage{std::abs(q - 10), q >= 11};
}

// Moves the shown value one step toward the real one, so a jump in mission.value is seen as a
// sliding gauge. It changes nothing but mission.shown.
void CManager::MoveNegotiationGauge() {
    const int kind = NegotiationKind();
    if (g_CurrentDebateRequest.letter == nullptr || kind >= kNegotiationLetterKinds) return;
    // About two hundredths of the amount per call. The division comes first and drops the
    // remainder: an amount of 5050 gives 50 * 2 = 100, not 101.
    const int step = GetMissionAmount(kind) / 100 * 2;
    // The min here and the max in the other direction stop the gauge exactly on the value; without
    // them it would overshoot and swing around it.
    if (mission.shown < mission.value) mission.shown = std::min(mission.value, mission.shown + step);
    else if (mission.shown > mission.value) mission.shown = std::max(mission.value, mission.shown - step);
}

// True when the officer is the player's and the player is to be asked. With computerChoices set it
// is false for everyone, so the player's envoy answers through DecideMissionAnswer, his host goes
// straight to the debate and the debater is picked by ability.
bool CManager::ChoosesHimself(int officer) const {
    const int player = g_CurrentDebateRequest.missionValues[0];
    return !computerChoices && player >= 0 && officer == player;
}

// Decides whether a debate is possible at all: only a value near the letter's amount leads to the
// host's choice, from which the debate is reached. Any other value goes directly to the
// conclusion.
int CManager::MissionNext(int value) const {
    return IsMissionValueNearAmount(value, g_CurrentDebateRequest.letter) ? DP_MISSION_HOST_CHOICE : DP_MISSION_CONCLUSION;
}

// Fills the seats and works out the starting terms before any speech. The later phases rely on
// mission.formula, mission.count and mission.baseTerms as set here, so this must have run before
// DP_MISSION_OPENING.
void CManager::SetupMissionScene() {
    const DebateRequest& r = g_CurrentDebateRequest;
    const int kind = NegotiationKind();
    const int amount = GetMissionAmount(kind);
    const int player = r.missionValues[0];
    const int envoy = r.parties[kSeatEnvoy];
    const int host = r.parties[kSeatHost];
    const bool hostIsPlayer = host == player && player >= 0;
    mission.officers.clear();
    PlaceMessageLow(true);
    SetupLamps();
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const int officer = r.parties[i];
        // An unfilled seat is left as it is and its officer stays out of mission.officers, the
        // list handed to ApplyMissionOutcome at the end.
        if (!NegotiationOfficer(officer)) continue;
        mission.officers.push_back(officer);
        CUnit& seat = seats[i];
        seat.PlaceAtSeat(static_cast<int>(i), r.kind, officer, hostIsPlayer);
        int action = kActionSeated;
        // The host comes in walking, and MissionOpening holds the first speech until he is seated.
        // The envoy stands only in the hall of kind 0, which is why his gestures later come in two
        // sets chosen by r.kind.
        if (i == kSeatHost) action = kActionWalkIn;
        else if (i == kSeatEnvoy && r.kind == 0) action = kActionStand;
        (void)seat.SetAction(action);
    }
    const int addressedForce = NegotiationForceOf(r.missionValues[1]);
    const int envoyForce = NegotiationForceOf(envoy);
    int count = 0;
    if (const CForce* f = FindForce(addressedForce); f != nullptr && envoyForce >= 0) {
        const int limit = r.letter != nullptr ? r.letter->GetTargetWord(1) : 0;
        // The smallest of the relation's third value, 10 and the letter's second word, never below
        // 0. A relation of 14 with a letter word of 6 gives 6. Without a letter the limit is 0, so
        // nothing can be offered.
        count = std::max(0, std::min({f->GetDiploValue3(static_cast<unsigned>(envoyForce)), kNegotiationCountMax, limit}));
    }
    mission.count = count;
    mission.countCopy = count;
    const CBushou* h = FindBushou(host);
    const int stored = h != nullptr ? GetBushouMissionGathered(*h) : -1;
    // A gathered value of 0 or more on the host's record is used as the base terms. A negative
    // one, or a missing host, means the terms are computed, and mission.formula remembers that
    // because MissionAnswer chooses between count and officers by it.
    if (stored < 0) {
        mission.formula = true;
        int reason = 0;
        const int friendship = FindForce(addressedForce) != nullptr && envoyForce >= 0
                                   ? FindForce(addressedForce)->GetDiploValue3(static_cast<unsigned>(envoyForce))
                                   : 0;
        mission.baseTerms = static_cast<int>(ComputeGaikouTerms(&reason, kind, addressedForce, envoyForce, friendship, host,
                                                                NegotiationWord(2), NegotiationWord(3)));
    } else {
        mission.baseTerms = stored;
    }
    // When the player is envoy or companion the base terms stay one short of the amount: with an
    // amount of 10000 they are at most 9999. Otherwise MissionConclusion could find the amount
    // reached before anything was negotiated. A player who is the host gets no such cap.
    if (player >= 0 && (player == envoy || player == r.parties[kSeatCompanion]) && amount > 0)
        mission.baseTerms = std::min(mission.baseTerms, amount - 1);
    // All four start equal and then part: value is the live number, shown trails it on the gauge,
    // copy feeds MissionNext and the debate's advantage, and finalValue is what the conclusion
    // judges.
    mission.value = mission.shown = mission.copy = mission.finalValue = mission.baseTerms;
    mission.joiners = r.joining != nullptr ? static_cast<int>(r.joining->size()) : 0;
    UpdateLamps();
    PlayMusic(kNegotiationMusic);
    sceneReady = true;
    SetPhase(DP_MISSION_OPENING);
}

// Runs the handler of the current phase once. A handler that returns without calling SetPhase is
// run again on the next call, which is how the opening waits and how a choice is repeated.
void CManager::StepMissionPhase() {
    switch (phase) {
        // The negotiation's people take the hall once its load is done: waited for without
        // frames, so that the negotiation takes as many frames however fast the hall loads.
        case DP_MISSION_SETUP: (void)WaitForDebateSceneLoad(); break;
        case DP_MISSION_OPENING: MissionOpening(); break;
        case DP_MISSION_COMPANION_INTRO: {
            const DebateRequest& r = g_CurrentDebateRequest;
            SDebateSpeech ask = NegotiationSpeech(12396, 49, r.parties[kSeatCompanion], {r.parties[kSeatEnvoy], r.parties[kSeatCompanion]});
            // NegotiationSpeech places faces as if envoy and host were talking. Here the envoy
            // turns to his own companion, so his face is put on the other side.
            ask.faceLeft = false;
            Say(ask);
            SetPhase(DP_MISSION_COMPANION_CHOICE);
            break;
        }
        case DP_MISSION_COMPANION_CHOICE: MissionChoice(true); break;
        case DP_MISSION_COMPANION_REPORT: {
            const DebateRequest& r = g_CurrentDebateRequest;
            SDebateSpeech report = NegotiationSpeech(12431, 97, r.parties[kSeatCompanion], {r.parties[kSeatEnvoy]});
            // The reverse of the computed side, for the same reason as in the introduction: the
            // envoy is answering his companion, not the host.
            report.faceLeft = NegotiationHostIsPlayer();
            Say(report);
            SetPhase(DP_MISSION_ANSWER);
            break;
        }
        case DP_MISSION_ENVOY_CHOICE: MissionChoice(false); break;
        case DP_MISSION_ANSWER: MissionAnswer(); break;
        case DP_MISSION_COUNT: MissionCount(); break;
        case DP_MISSION_OFFICERS: MissionOfficers(); break;
        case DP_MISSION_HOST_CHOICE: MissionHostChoice(); break;
        case DP_MISSION_TO_DEBATE: MissionToDebate(); break;
        case DP_MISSION_AFTER_DEBATE: MissionAfterDebate(); break;
        case DP_MISSION_CONCLUSION: MissionConclusion(); break;
        default: break;
    }
}

void CManager::MissionOpening() {
    const DebateRequest& r = g_CurrentDebateRequest;
    CUnit& hostSeat = seats[kSeatHost];
    // Leaves the phase unchanged until the host has finished walking in. A host who was given no
    // seat has a negative seat number and does not hold the scene up.
    if (hostSeat.seat >= 0 && hostSeat.action != kActionSeated) return;
    const int envoy = r.parties[kSeatEnvoy];
    const int host = r.parties[kSeatHost];
    const int addressed = r.missionValues[1];
    const CBushou* h = FindBushou(host);
    // The greeting depends on whether the host already knows the envoy: situation 125 if so, 126
    // if not or if either of them is missing.
    Say(NegotiationSpeech(-1, h != nullptr && envoy >= 0 && h->KnowsBushou(envoy) ? 125 : 126, envoy, {host, envoy}));
    Say(NegotiationSpeech(12385, -1, -1, {host, envoy, addressed}));
    Say(NegotiationSpeech(12386, 97, host, {envoy, host, addressed}));
    (void)hostSeat.SetAction(8);
    // The host asks what the letter wants: for an officer asked back, that officer.
    Say(NegotiationSpeech(NegotiationPick({12387, 12389, 12388, 12390, 12394, 12391, 12392, 12393, 12395}), 120, envoy,
                          {host, envoy, addressed, NegotiationWord(3)}));
    ShowNegotiationWindow(true);
    // Only a companion who is the player's officer and may choose gets the detour through
    // introduction, choice and report. Otherwise the envoy answers, and MissionChoice sorts out
    // whether the player or the computer decides for him.
    SetPhase(ChoosesHimself(r.parties[kSeatCompanion]) ? DP_MISSION_COMPANION_INTRO : DP_MISSION_ENVOY_CHOICE);
}

// Serves both the companion's and the envoy's menu. Options 0 and 1 become mission.opening; option
// 2 only looks something up and returns before anything is stored, so these menus never set
// opening to 2.
void CManager::MissionChoice(bool companion) {
    const DebateRequest& r = g_CurrentDebateRequest;
    const int envoy = r.parties[kSeatEnvoy];
    // The companion's phase is entered only for a player who chooses, so just the envoy needs this
    // test. The computer's answer goes into the same mission.opening that the menus fill.
    if (!companion && !ChoosesHimself(envoy)) {
        mission.opening = DecideMissionAnswer(envoy, r.parties[kSeatCompanion], r.missionValues[1], r.parties[kSeatHost], r.letter);
        SetPhase(DP_MISSION_ANSWER);
        return;
    }
    const bool officerLetter = NegotiationKind() == 31 && NegotiationWord(2) == 2;
    const int host = r.parties[kSeatHost];
    const int companionId = r.parties[kSeatCompanion];
    const int addressed = r.missionValues[1];
    const int asked = NegotiationWord(3);
    SMissionChoice choice;
    choice.prompt = companion ? NegotiationPick({12397, 12399, 12398, 12400, 12404, 12401, 12402, 12403, 12405})
                              : NegotiationPick({12432, 12434, 12433, 12435, 12439, 12436, 12437, 12438, 12440});
    choice.options = companion ? std::array<int, 3>{12406, 12407, officerLetter ? 12409 : 12408}
                               : std::array<int, 3>{12441, 12442, officerLetter ? 12409 : 12408};
    choice.count = 3;
    choice.fills.officers = NegotiationOfficers({host, envoy, officerLetter ? asked : -1});
    choice.fills.places[0] = NegotiationPlace();
    if (!companion) {
        // The envoy's prompts count what the letter asks.
        const int kind = NegotiationKind();
        if (officerLetter || kind == 33) choice.fills.numbers[0] = 1;
        else if (kind == 34) choice.fills.numbers[0] = 3;
    }
    const int option = Choose(choice);
    if (option == 2) {
        // The letter's officer or the map is looked at; the same choice is asked again.
        if (officerLetter) {
            ShowLetterOfficerInfo();
            // The phase stays as it is, so the menu comes up again; these entries only add to the
            // list of phases, which MissionConclusion searches for DP_DEBATE_START.
            phases.push_back(phase);
            phases.push_back(phase);
        } else {
            ViewMapFromDebate();
        }
        return;
    }
    if (companion) {
        (void)seats[kSeatCompanion].SetAction(option == 0 ? 7 : 6);
        // Only the texts for kind 30 and for kind 31 with W3 of 0 or 1 have a second wording for
        // forces with ties; the other kinds pass one id either way.
        const bool ties = NegotiationTies() != 0;
        const int message = option == 0 ? NegotiationPick({12410, 12412, 12411, 12413, 12418, 12414, 12415, 12416, 12417})
                                         : NegotiationPick({ties ? 12420 : 12419, ties ? 12422 : 12421, ties ? 12424 : 12423,
                                                            12425, 12429, 12426, 12427, 12428, 12430});
        // Arguing over an officer asked back names him last.
        Say(NegotiationSpeech(message, option == 0 ? 121 : 123, envoy,
                              {companionId, envoy, host, addressed, option == 1 && officerLetter ? asked : -1}));
        mission.opening = option;
        SetPhase(DP_MISSION_COMPANION_REPORT);
    } else {
        mission.opening = option;
        SetPhase(DP_MISSION_ANSWER);
    }
}

// Opening 1 argues, opening 2 gives a single set reply, and anything else grants the whole amount.
// The base terms stand for the first two until MissionCount or MissionOfficers adds to them.
void CManager::MissionAnswer() {
    const DebateRequest& r = g_CurrentDebateRequest;
    const int kind = NegotiationKind();
    const int envoy = r.parties[kSeatEnvoy];
    CUnit& envoySeat = seats[kSeatEnvoy];
    const int host = r.parties[kSeatHost];
    if (mission.opening == 1) {
        const bool ties = NegotiationTies() != 0;
        // The envoy's gestures are paired by hall, the first number for kind 0 and the second for
        // the rest: 13 with 6, 14 with 9, 15 with 10, 16 with 11. A change to one half of a pair
        // needs the matching change in the other.
        if (r.kind == 0) (void)envoySeat.SetAction(ties ? 13 : 16);
        else (void)envoySeat.SetAction(ties ? 6 : 11);
        const int situation = kind == 34 ? 91 : (kind == 35 ? 95 : 129);
        SDebateSpeech answer = NegotiationSpeech(NegotiationPick({ties ? 12453 : 12452, ties ? 12457 : 12456, ties ? 12455 : 12454,
                                                                  12458, 12462, 12459, 12460, 12461, 12463}),
                                                 situation, host, {envoy, host});
        // Goodwill between friends counts the other's stores.
        if (kind == kNegotiationGoodwill && ties) answer.fills.numbers[0] = NegotiationFood();
        Say(answer);
    } else if (mission.opening == 2) {
        (void)envoySeat.SetAction(r.kind == 0 ? 13 : 6);
        Say(NegotiationSpeech(12464, 30, host, {envoy}));
    } else {
        // All three are set together, so MissionNext, the debate's advantage and the conclusion
        // see the full amount.
        mission.value = mission.copy = mission.finalValue = GetMissionAmount(kind);
    }
    const bool answered = mission.opening == 1 || mission.opening == 2;
    // Computed terms can grow by the count, stored terms by the joining officers, never by both.
    // When there is nothing to add, or the amount was granted outright, the copy goes to
    // MissionNext as it stands.
    if (mission.formula && answered && mission.count > 0) SetPhase(DP_MISSION_COUNT);
    else if (!mission.formula && answered && r.joining != nullptr && !r.joining->empty()) SetPhase(DP_MISSION_OFFICERS);
    else SetPhase(MissionNext(mission.copy));
}

// Entered only with a count above 0. The envoy makes the offer, the value rises, and the host
// replies.
void CManager::MissionCount() {
    const DebateRequest& r = g_CurrentDebateRequest;
    const int envoy = r.parties[kSeatEnvoy];
    const int host = r.parties[kSeatHost];
    (void)seats[kSeatHost].SetAction(9);
    SDebateSpeech offer = NegotiationSpeech(12465, 28, host, {envoy});
    offer.fills.numbers[0] = mission.count;
    Say(offer);
    mission.countCopy = 0;
    // Built afresh from the base terms, not added to the current value: a count of 4 on base terms
    // of 3000 gives 4 * 1500 + 3000 = 9000.
    mission.value = mission.count * kNegotiationCountWorth + mission.baseTerms;
    PlayHallSe(kNegotiationGainSe);
    SDebateSpeech taken = NegotiationSpeech(12466, 31, envoy, {host});
    taken.fills.numbers[0] = mission.count;
    Say(taken);
    mission.copy = mission.value;
    mission.finalValue = mission.value;
    SetPhase(MissionNext(mission.copy));
}

// Adds the worth of the officers who join. The supporters each speak and are counted one by one;
// the rest of the joining list is counted silently and mentioned as a number.
void CManager::MissionOfficers() {
    const DebateRequest& r = g_CurrentDebateRequest;
    const int envoy = r.parties[kSeatEnvoy];
    if (r.joining != nullptr && r.supporters != nullptr) {
        const std::vector<CBushou*>& first = *r.joining;
        const std::vector<CBushou*>& second = *r.supporters;
        for (const CBushou* b : second) {
            if (b == nullptr) continue;
            const int worth = GetBushouWorthScore(b->id);
            mission.value += worth;
            // Kept apart from mission.value because ApplyMissionOutcome takes the officers' total
            // as its own argument, without the base terms.
            mission.worthTotal += worth;
            PlayHallSe(kNegotiationGainSe);
            mission.joiners = std::max(0, mission.joiners - 1);
            // Only a figure in seat 3 or above makes the gesture. A supporter without such a seat
            // still speaks and still counts.
            for (CUnit& seat : seats)
                if (seat.seat >= 3 && seat.officer == b->id) (void)seat.SetAction(8);
            Say(NegotiationSpeech(12467, 120, envoy, {b->id}));
        }
        // From three supporters on, the first of them speaks once more for the whole group and
        // gives their number.
        if (second.size() > 2 && second.front() != nullptr) {
            for (CUnit& seat : seats)
                if (seat.seat >= 3 && seat.officer == second.front()->id) (void)seat.SetAction(7);
            SDebateSpeech many = NegotiationSpeech(12468, 121, envoy, {second.front()->id});
            many.fills.numbers[0] = static_cast<int>(second.size());
            Say(many);
        }
        if (!second.empty() && second.front() != nullptr) {
            (void)seats[kSeatEnvoy].SetAction(r.kind == 0 ? 13 : 6);
            SDebateSpeech worth = NegotiationSpeech(12469, 92, second.front()->id, {envoy});
            worth.fills.numbers[0] = GetBushouWorthScore(second.front()->id);
            Say(worth);
        }
        int firstOther = -1;
        for (const CBushou* b : first) {
            // Supporters were already added in the loop above; skipping them here keeps their
            // worth from counting twice. The comparison is by pointer, so both lists must point to
            // the same officer records.
            if (b == nullptr || std::find(second.begin(), second.end(), b) != second.end()) continue;
            const int worth = GetBushouWorthScore(b->id);
            mission.value += worth;
            mission.worthTotal += worth;
            PlayHallSe(kNegotiationGainSe);
            mission.joiners = std::max(0, mission.joiners - 1);
            if (firstOther < 0) firstOther = b->id;
        }
        if (second.size() < first.size()) {
            // With 5 joining and 2 supporters the host speaks of 3 more. The subtraction is on
            // unsigned sizes, so the size test before it is what keeps it from wrapping.
            const int more = static_cast<int>(first.size() - second.size());
            (void)seats[kSeatHost].SetAction(7);
            SDebateSpeech others = NegotiationSpeech(12470, 121, envoy, {r.parties[kSeatHost], firstOther});
            others.fills.numbers[0] = more;
            Say(others);
            (void)seats[kSeatEnvoy].SetAction(r.kind == 0 ? 13 : 6);
            SDebateSpeech reply = NegotiationSpeech(12471, 30, -1, {envoy});
            reply.fills.numbers[0] = more;
            Say(reply);
        }
    }
    // Also reached when either list is missing; the value is then unchanged and the negotiation
    // simply moves on.
    mission.copy = mission.value;
    mission.finalValue = mission.value;
    SetPhase(MissionNext(mission.copy));
}

void CManager::MissionHostChoice() {
    const DebateRequest& r = g_CurrentDebateRequest;
    // A host who does not choose for himself always takes up the debate.
    if (!ChoosesHimself(r.parties[kSeatHost])) {
        SetPhase(DP_MISSION_TO_DEBATE);
        return;
    }
    Say(NegotiationSpeech(12472, -1, -1, {r.parties[kSeatHost], -1, r.parties[kSeatEnvoy]}));
    SMissionChoice choice;
    choice.prompt = 12473;
    choice.fills.officers = NegotiationOfficers({r.parties[kSeatHost], -1, r.parties[kSeatEnvoy]});
    choice.options = {12474, 12475, 0};
    choice.count = 2;
    // Turning the debate down keeps the value reached so far, and the conclusion judges that
    // number.
    SetPhase(Choose(choice) == 0 ? DP_MISSION_TO_DEBATE : DP_MISSION_CONCLUSION);
}

// Picks who debates for the envoy's side, clears the hall, and fills the request the debate starts
// from. MissionAfterDebate undoes the hiding of figures and window.
void CManager::MissionToDebate() {
    DebateRequest& r = g_CurrentDebateRequest;
    const int player = r.missionValues[0];
    const int envoy = r.parties[kSeatEnvoy];
    const int companion = r.parties[kSeatCompanion];
    const int host = r.parties[kSeatHost];
    const bool hostIsPlayer = player >= 0 && host == player;
    Say(NegotiationSpeech(12476, 90, envoy, {host}));
    int debater = envoy;
    if (NegotiationOfficer(companion)) {
        // The player is asked only when the envoy is his officer. If he plays the companion, the
        // comparison of abilities below decides, and a tie goes to the companion: 80 against 80
        // sends him.
        if (ChoosesHimself(envoy)) {
            Say(NegotiationSpeech(12477, 120, envoy, {companion}));
            SMissionChoice choice;
            choice.prompt = 12473;
            choice.options = {12479, 12480, 0};
            choice.count = 2;
            choice.fills.officers = NegotiationOfficers({companion});
            if (Choose(choice) == 0) {
                debater = companion;
            } else {
                (void)seats[kSeatEnvoy].SetAction(r.kind == 0 ? 13 : 6);
                Say(NegotiationSpeech(12481, 38, companion, {envoy}));
            }
        } else if (DebateAbilityOf(companion) >= DebateAbilityOf(envoy)) {
            debater = companion;
        }
    }
    if (debater == envoy) {
        (void)seats[kSeatEnvoy].SetAction(r.kind == 0 ? 14 : 9);
        Say(NegotiationSpeech(12484, 96, host, {envoy}));
    } else {
        Say(NegotiationSpeech(12482, 97, companion, {envoy}));
        Say(NegotiationSpeech(-1, 117, envoy, {companion}));
        (void)seats[kSeatCompanion].SetAction(9);
        Say(NegotiationSpeech(12483, 96, host, {companion}));
    }
    mission.debater = debater;
    // The debate is announced as any debate is, and the hall goes dark for it.
    if (AreDebateFiguresShown() && !left) {
        PlayDebateIntroduction();
        FadeOutScreenAndWait(kNegotiationFade);
    }
    // Done after the screen is dark when figures are shown, so the hall is not seen emptying.
    for (CUnit& seat : seats) seat.SetFigureVisible(false);
    ShowNegotiationWindow(false);
    PlaceMessageLow(false);
    debateInMission = true;
    // The player's host goes first; otherwise the envoy's debater does. MissionAfterDebate reads
    // the result by this order, so the two must change together.
    r.first = hostIsPlayer ? host : debater;
    r.second = hostIsPlayer ? debater : host;
    // The debate runs by itself unless the first debater is the player's officer. A player envoy
    // who sends his companion therefore gets an automatic one.
    r.automatic = static_cast<std::uint8_t>(!(player >= 0 && r.first == player));
    r.flagB = static_cast<std::uint8_t>(hostIsPlayer);
    const SMissionAdvantage adv = ComputeMissionAdvantage(mission.copy, NegotiationKind());
    r.advantage = adv.advantage;
    // The side comes from ComputeMissionAdvantage: the host once the copy is at least 11 tenths of
    // the span, else the debater, even when the advantage is 0.
    r.advantaged = adv.host ? host : debater;
    SetPhase(DP_DEBATE_START);
}

// A missing officer rates 0, so the cast to unsigned never sees a negative id.
int CManager::DebateAbilityOf(int officer) {
    return officer >= 0 ? GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(officer), 2) : 0;
}

void CManager::MissionAfterDebate() {
    const DebateRequest& r = g_CurrentDebateRequest;
    const int player = r.missionValues[0];
    const int host = r.parties[kSeatHost];
    const bool hostIsPlayer = player >= 0 && host == player;
    const int kind = NegotiationKind();
    const int amount = GetMissionAmount(kind);
    const int h = DebateMatchResult().result;
    for (CUnit& seat : seats) seat.SetFigureVisible(true);
    ShowNegotiationWindow(true);
    UpdateLamps();
    if (AreDebateFiguresShown() && !left) FadeInScreenAndWait(kNegotiationFade);
    // The result is counted by position: 0 means the first debater won, 1 the second, 2 neither.
    // The host is first only when he is the player's officer, hence the two tests.
    const bool hostWon = hostIsPlayer ? h == 0 : h == 1;
    // The envoy's side gives way with a gesture of its hall (the companion with the plain one).
    const int yields = r.kind == 0 ? 13 : 6;
    if (hostWon) {
        if (mission.debater == r.parties[kSeatEnvoy]) (void)seats[kSeatEnvoy].SetAction(yields);
        else if (mission.debater == r.parties[kSeatCompanion]) (void)seats[kSeatCompanion].SetAction(6);
        Say(NegotiationSpeech(12485, -1, -1, {mission.debater, host}));
        (void)seats[kSeatHost].SetAction(7);
        Say(NegotiationSpeech(12486, 90, mission.debater, {host}));
        mission.value = amount;
        // After a host's win the value equals the amount, which passes the comparison in
        // MissionConclusion.
        PlayHallSe(kNegotiationGainSe);
    } else if (hostIsPlayer && h == 2) {
        (void)seats[kSeatEnvoy].SetAction(yields);
        Say(NegotiationSpeech(12488, 30, host, {r.parties[kSeatEnvoy]}));
    } else {
        Say(NegotiationSpeech(12487, 91, host, {mission.debater}));
        // Takes off 30 hundredths of the amount and stops at 0. With an amount of 10000, a copy of
        // 9000 falls to 6000, and one of 2000 would be -1000 and becomes 0.
        const int lowered = mission.copy - amount * 30 / 100;
        mission.value = std::max(0, lowered);
    }
    mission.finalValue = mission.value;
    SetPhase(DP_MISSION_CONCLUSION);
}

void CManager::ShowOfficersTheHostMayCourt() {
    const DebateRequest& r = g_CurrentDebateRequest;
    const int host = r.parties[kSeatHost];
    const int envoy = r.parties[kSeatEnvoy];
    std::vector<CBushou*> courted;
    ListForceLobbyTargets(&courted, host, NegotiationForceOf(envoy));
    std::stable_sort(courted.begin(), courted.end(), CompareBushouByWorth);
    // Only the officer who sorts first is tested and named, so the sort has to come before this. A
    // worth of exactly 100 is not enough.
    if (courted.empty() || GetBushouWorthScore(courted.front()->id) <= kNegotiationCourtedWorth) return;
    Say(NegotiationSpeech(12496, -1, envoy, {host, -1, courted.front()->id, envoy}));
    // The player's officer first, then the officers the host has his eye on.
    const int player = r.missionValues[0];
    if (!NegotiationOfficer(player)) return;
    // The player's officer is put in front by hand and skipped in the loop, so he cannot appear
    // twice.
    std::vector<int> shown{player};
    for (const CBushou* b : courted)
        if (b->id != player) shown.push_back(b->id);
    ShowMissionRelations(shown);
}

void CManager::MissionConclusion() {
    const DebateRequest& r = g_CurrentDebateRequest;
    const int player = r.missionValues[0];
    const int envoy = r.parties[kSeatEnvoy];
    const int companion = r.parties[kSeatCompanion];
    const int host = r.parties[kSeatHost];
    const int kind = NegotiationKind();
    const int amount = GetMissionAmount(kind);
    const CBushou* e = FindBushou(envoy);
    const int linked = e != nullptr ? e->GetLinkedBushouId(4) : -1;
    const bool playerSide = player >= 0 && (player == envoy || player == companion);
    int result = 0;
    // The tests run from strongest to weakest, and the first that holds decides. An envoy linked
    // to the addressed officer or the host gives 1 whatever value was reached; the sign test keeps
    // a missing link (-1) from matching an empty seat.
    if (linked >= 0 && (linked == r.missionValues[1] || linked == host)) result = 1;
    else if (kind == kNegotiationSurrender && !playerSide && player != host) result = 1;
    else if (!playerSide) result = mission.finalValue >= amount && amount > 0 ? 0 : (kind == kNegotiationGoodwill || kind == kNegotiationSurrender ? 1 : 2);
    else if (kind == kNegotiationGoodwill) result = mission.opening;
    else result = mission.finalValue < amount ? 1 : 0;
    mission.outcome = result;
    const int addressed = r.missionValues[1];
    CUnit& envoySeat = seats[kSeatEnvoy];
    if (result == 0) {
        // The agreement names what was agreed: the stores, the officer given back, the city.
        const bool cityNamed = kind == 33 && NegotiationWord(2) >= 0 && NegotiationWord(2) < 60;
        const bool officerLetter = kind == 31 && NegotiationWord(2) == 2;
        // The third name slot depends on the letter: the leader from the named city, the officer
        // asked for, the addressed officer for a letter of kind 33 without a city, or no one.
        const int third = cityNamed ? GetCityGundanLeaderIdById(NegotiationWord(2))
                                    : (officerLetter ? NegotiationWord(3) : (kind == 33 ? addressed : -1));
        SDebateSpeech agreed = NegotiationSpeech(NegotiationPick({12443, 12445, 12444, 12446, 12450, 12447, 12448, 12449, 12451}),
                                                 kind == kNegotiationSurrender ? -1 : 128, host, {envoy, host, third});
        if (kind == 31 && NegotiationWord(2) == 1) agreed.fills.numbers[0] = NegotiationFood();
        Say(agreed);
        (void)envoySeat.SetAction(r.kind == 0 ? 15 : 10);
    } else if (result == 1) {
        // Opening 2 has its own gesture and pair of lines; the other way to result 1 uses the
        // milder gesture that also marks giving way.
        if (mission.opening == 2) (void)envoySeat.SetAction(r.kind == 0 ? 16 : 11);
        else (void)envoySeat.SetAction(r.kind == 0 ? 13 : 6);
        Say(NegotiationSpeech(mission.opening == 2 ? 12491 : 12489, mission.opening == 2 ? 129 : -1, host, {envoy, host, addressed}));
        Say(NegotiationSpeech(mission.opening == 2 ? 12492 : 12490, -1, envoy, {host, envoy, addressed}));
    } else {
        (void)envoySeat.SetAction(r.kind == 0 ? 13 : 6);
        Say(NegotiationSpeech(12493, -1, host, {envoy, host}));
        (void)seats[kSeatHost].SetAction(7);
        Say(NegotiationSpeech(12495, -1, envoy, {host, envoy}));
        Say(NegotiationSpeech(12497, -1, envoy, {host, envoy}));
        ShowOfficersTheHostMayCourt();
    }
    // A short pause before the message window goes back to its place.
    if (AreDebateFiguresShown())
        for (int n = 0; n < kNegotiationEndPause && !left; ++n)
            if (RunFrame() != 0 || frame_services::IsQuitRequested()) left = true;
    PlaceMessageLow(false);
    // Must follow every change to finalValue and worthTotal. A letter that is no longer valid is
    // passed as null.
    ApplyMissionOutcome(mission.officers, result, mission.baseTerms, mission.finalValue, mission.worthTotal, host, envoy,
                        companion, r.letter != nullptr && r.letter->IsValid() ? r.letter : nullptr);
    fadeOut = true;
    ShowNegotiationWindow(false);
    // No debate was held: the result is even and valid.
    if (std::find(phases.begin(), phases.end(), DP_DEBATE_START) == phases.end()) DebateMatchResult() = MatchResult{2, 1};
    SetPhase(DP_DONE);
}

}  // namespace zessen
