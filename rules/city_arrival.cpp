// Arrival at a city and the gate of a closed city.
#include "rules/city_arrival.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "command/visit_command.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "events/match/match_entry.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/bushou_behavior.h"
#include "ui/system/choice_box.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

// The gate's debate is an ordinary one of a command (kind 1).
constexpr int kGateDebateKind = 1;

constexpr int kGateStill = 21;
// Serves as the least money needed for the toll answer, the number shown in the question and the
// sum taken.
constexpr int kToll = 500;
constexpr int kVoicePassed = 90;
constexpr int kVoiceFailed = 95;
// Set on the player's officer after a failed attempt; while it stands, TryTalkPastGate turns him
// away at once.
constexpr int kCaughtMark = 2;
constexpr int kWaitKind = 29;
constexpr int kVisitCooldown = 30;

constexpr int kMsgGateSpeech = 13077;
constexpr int kMsgGateQuestion = 13078;
constexpr int kChoiceTalk = 13079;
constexpr int kChoiceToll = 13081;
constexpr int kChoiceBack = 13082;
constexpr int kMsgCaughtBefore = 13083;
constexpr int kMsgTalkedPast = 13084;
constexpr int kMsgCaught = 13105;

// Outcomes of one try at the gate. Only kAskAgain keeps the dialog's loop running.
enum TalkResult { kCaught = 1, kEntered = 2, kAskAgain = 3 };

const char* Text(int id) { return GetMessage(static_cast<std::uint32_t>(id)); }

void Speak(int speaker, int messageId) { GetMessageWin().ShowSpeakerMessage(speaker, Text(messageId)); }

// Asks the question in the choice window with two or three answers (message ids): the id of the
// answer clicked, or -1 when the run ended before an answer was given.
int AskChoice(int questionId, const std::vector<int>& answerIds) {
    // Each text gets its own string, so the question and answers no longer depend on what
    // GetMessage returned by the time the box opens. A null text becomes an empty one.
    const auto copy = [](int id) {
        const char* text = Text(id);
        return std::string(text != nullptr ? text : "");
    };
    const std::string question = copy(questionId);
    std::vector<std::string> answers;
    for (const int id : answerIds) answers.push_back(copy(id));
    // The box takes at most three answers and further ones are dropped. The pointers hold because
    // the answers vector no longer changes.
    std::array<const char*, 3> texts{};
    const std::size_t count = std::min(answers.size(), texts.size());
    for (std::size_t n = 0; n < count; ++n) texts[n] = answers[n].c_str();
    const int index = RunChoiceBox(question.c_str(), static_cast<int>(count), texts.data());
    return index >= 0 && static_cast<std::size_t>(index) < count ? answerIds[static_cast<std::size_t>(index)] : -1;
}

void Voice(int kind, int officer) { PlayOfficerVoiceKind(kind, officer, -1, nullptr); }

bool IsGaikouLetterKind(int kind) { return kind >= 30 && kind <= 35; }

void HoldVisitsOff(int visitedId, bool setCooldown) {
    // Only a visit to the player's officer sets the pause. The test for a negative id keeps
    // "nobody" from matching a missing player.
    if (!setCooldown || visitedId < 0 || visitedId != GetPlayerBushouId()) return;
    const int today = GetGameData().GetDayCount();
    // The sum must stay within 65535: on day 65505 the next visit day becomes 65535, and from day
    // 65506 on the old value stays.
    if (today <= 65535 - kVisitCooldown) SetPlayerNextVisitDay(today + kVisitCooldown);
}

}  // namespace

// Runs from the broadest permission to the narrowest: free entry, no player or force, an ownerless
// or own city, diplomacy between the forces, and last a letter to the city's owner. It only
// answers and shows nothing.
bool MayPlayerEnterCity(int cityId) {
    if (IsFreeEntryOn()) return true;
    CBushou* player = GetPlayerBushou();
    if (player == nullptr) return true;
    const int playerForce = GetPlayerForceId();
    if (playerForce < 0) return true;
    const int owner = GetCityForceIdById(cityId);
    if (owner < 0 || owner == playerForce) return true;
    const CForce* force = FindForce(owner);
    // Either value being nonzero opens the owner's cities to the player.
    if (force->GetDiploValue1(static_cast<unsigned>(playerForce)) != 0 ||
        force->GetDiploValue2(static_cast<unsigned>(playerForce)) != 0)
        return true;
    const int letterId = player->ninmujouId;
    if (letterId < 0 || letterId >= CNinmujou::kCount) return false;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
    // The letter must be of kind 30-35 and name this very owner; a letter to another force does
    // not help.
    if (!IsGaikouLetterKind(letter.letterKind) || letter.targetWord[0] != owner) return false;
    const int state = GetBushouGaikouVisitState(*player);
    // States 1 and 2 close the gate and other states of 0 or more open it. A negative state opens
    // only the owner's capital.
    if (state == 1 || state == 2) return false;
    if (state >= 0) return true;
    return GetForceCapitalIdById(owner) == cityId;
}

bool RunCityGateDialog(int cityId) {
    if (MayPlayerEnterCity(cityId)) return true;
    const int player = GetPlayerBushouId();
    // The still pushed here has to be popped on each way out, both when the player turns back and
    // after the loop.
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kGateStill, 0);
    Speak(player, kMsgGateSpeech);
    int result = kAskAgain;
    while (result == kAskAgain) {
        std::vector<int> choices{kChoiceTalk};
        // The toll is offered only to a player who can pay it, since PayCityToll takes the money
        // without checking.
        if (GetGameData().player.GetMoney() >= kToll) choices.push_back(kChoiceToll);
        choices.push_back(kChoiceBack);
        GetMessageManager().ClearArgs();
        // The question's number argument is set anew each round, after the old arguments are
        // cleared.
        GetMessageManager().SetNumberArg(kToll, 0);
        const int choice = AskChoice(kMsgGateQuestion, choices);
        if (choice == kChoiceTalk) {
            result = TryTalkPastGate(cityId);
        } else if (choice == kChoiceToll) {
            result = PayCityToll();
        } else {
            // Turning back and a choice box that ended without an answer (-1) both come here, and
            // neither leaves a mark on the officer.
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
            return false;
        }
    }
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
    if (result == kCaught) {
        if (CBushou* officer = GetPlayerBushou()) SetBushouGateMark(*officer, kCaughtMark);
        GetMessageWin().ShowMessage(Text(kMsgCaught));
        return false;
    }
    return true;
}

int TryTalkPastGate(int cityId) {
    CBushou* officer = GetPlayerBushou();
    if (officer == nullptr) return kEntered;
    const int id = officer->id;
    if (GetBushouGateMark(*officer) == kCaughtMark) {
        Speak(kGateGuardBushou, kMsgCaughtBefore);
        // Asking again rather than failing leaves him the toll, if he can pay, and the way back.
        return kAskAgain;
    }
    const int d = GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(id), 2);
    const int r = SeededRandom(100, 1, id, cityId, 0, 0, 0);
    // Ability 2 counts by its square over 100, but never below 50: 60 gives 36 and is lifted to
    // 50, while 90 gives 81. The roll must fall below that number.
    if (r < std::max(d * d / 100, 50)) {
        Voice(kVoicePassed, id);
        Speak(id, kMsgTalkedPast);
        return kEntered;
    }
    // A failed roll is not yet the end, as the guard can still be beaten in a debate or duel.
    return ConfrontGateGuard(id, cityId) ? kEntered : kCaught;
}

int PayCityToll() {
    const int player = GetPlayerBushouId();
    Speak(kGateGuardBushou, 13085);
    Speak(player, 13086);
    Speak(kGateGuardBushou, 13087);
    Voice(kVoicePassed, player);
    Speak(player, 13088);
    GetGameData().player.SubMoney(kToll);
    return kEntered;
}

// Returns true when the officer gets past the guard. An unknown officer, or one who is not the
// player's, passes without a scene.
bool ConfrontGateGuard(int officerId, int cityId) {
    CBushou* officer = FindBushou(officerId);
    if (officer == nullptr || officerId != GetPlayerBushouId()) return true;
    Speak(kGateGuardBushou, 13089);
    Speak(officerId, 13090);
    const bool mayForce = GetBushouSecondDisposition(*officer) == 1;
    // Debate is the default, and only an officer whose second disposition is 1 is asked to choose
    // between it and force.
    int choice = 13093;
    if (mayForce) {
        choice = AskChoice(13091, {13093, 13094});
        // No answer counts as a failure, without the failure voice and speech.
        if (choice < 0) return false;
    }
    // The guard's closing words for a lost debate; the branch of force puts its own in place.
    int failure = 13099;
    if (choice == 13093) {
        Speak(kGateGuardBushou, 13096);
        DebateRequest debate;
        debate.Init(officerId, kGateGuardBushou, 0, kGateDebateKind, 0);
        // Result 0 is the officer's win, here and in the duel below.
        if (debate.StartDebate()->result == 0) {
            Speak(kGateGuardBushou, 13097);
            Voice(kVoicePassed, officerId);
            Speak(officerId, 13098);
            return true;
        }
    } else {
        failure = 13104;
        Speak(officerId, 13100);
        const int strength = GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(officerId), 1);
        // At strength 90 or more a roll below 80 settles it without a duel. At 89 or less no roll
        // is made and the duel decides.
        bool passed = strength > 89 && SeededRandom(100, 1, strength, 0, 0, 0, 0) < 80;
        if (!passed) {
            // A command's duel: the opening blow may end it, and it is not fought on a battlefield.
            DuelRequest duel;
            duel.Init(officerId, kGateGuardBushou, 0, 1, 0, 0, -1, nullptr);
            passed = duel.StartDuel()->result == 0;
        }
        if (passed) {
            Speak(kGateGuardBushou, 13102);
            Speak(officerId, 13101);
            GetMessageManager().ClearArgs();
            GetMessageManager().SetCityArg(cityId, 0);
            GetMessageWin().ShowMessage(Text(13103));
            return true;
        }
    }
    Voice(kVoiceFailed, officerId);
    Speak(kGateGuardBushou, failure);
    return false;
}

// Returns false only when the player is refused at the gate, and then before his location fields
// are touched. Other officers never meet the gate.
bool ArriveBushouAtCity(int officerId, int cityId) {
    CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return true;
    const bool isPlayer = officerId == GetPlayerBushouId();
    if (isPlayer) {
        // The map gives way to the gate: its popup and the windows a click opened close.
        GetStrategyWinMgr().ClosePopupAndInfo();
        if (!MayPlayerEnterCity(cityId) && !RunCityGateDialog(cityId)) return false;
    }
    // Only an officer still tied to an id of 0-999 is placed in the city. For others there is
    // nothing left to do, so no transfer or visit follows.
    if (officer->gunzeiOrButaiId < 0 || officer->gunzeiOrButaiId > 999) return true;
    officer->SetPresentCityId(cityId);
    officer->gunzeiOrButaiId = -1;
    officer->SetLocationKind(0);
    // The clock is marked to take back the game's speed once the arrival is through, and the
    // screen marks the arrival for the main bar's council summons.
    if (isPlayer) {
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        screen.m_HeaderWin.timeControl.notifyPending = 1;
        screen.m_ArrivalFlags = {1, 1};
    }
    // The transfer comes after the officer has been placed in the city and freed from his army or
    // unit.
    if (officer->state == 2) TransferBushouToCity(officerId, cityId, false, false, true);
    if (isPlayer) {
        // A pending visit runs last, when the player already stands in the city, and the clock
        // button is released before it.
        if (GetPlayerVisitTargetId() >= 0) {
            GetStrategyWinMgr().ReleaseClockButton();
            RunHoumonCommand(false);
        }
    }
    return true;
}

void StartBushouWait(int officerId, int visitedId, bool setCooldown) {
    CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return;
    // The new record is taken before the old behaviour is ended, so when none is free the officer
    // keeps what he was doing and no visit pause is set.
    const int record = AllocBushouBehavior();
    if (record < 0) return;
    if (officer->behaviorId >= 0 && officer->behaviorId < CBushouBehavior::kCount) EndBushouBehavior(officer->behaviorId);
    CGame& game = GetGameData();
    CBushouBehavior& action = game.bushouBehaviors[static_cast<std::size_t>(record)];
    action.id = static_cast<std::uint16_t>(record);
    action.Clear();
    const int today = game.GetDayCount();
    action.kind = kWaitKind;
    action.startDay = static_cast<std::uint16_t>(today);
    // The wait falls due the next day, except on day 65535, where adding one would wrap to 0 in 16
    // bits.
    action.dueDay = static_cast<std::uint16_t>(today < 65535 ? today + 1 : today);
    action.bushouId[0] = static_cast<std::int16_t>(officerId);
    officer->behaviorId = static_cast<std::int16_t>(record);
    HoldVisitsOff(visitedId, setCooldown);
    if (officerId == GetPlayerBushouId()) GetStrategyWinMgr().SetFocusCity(officer->GetPresentCityId());
}

// Puts the officer back to location kind 0 with no army, unit or behaviour. His present city is
// not set here, so it must already be right.
void ReturnBushouToCity(int officerId, int visitedId, bool setCooldown) {
    CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return;
    HoldVisitsOff(visitedId, setCooldown);
    officer->SetLocationKind(0);
    officer->gunzeiOrButaiId = -1;
    officer->behaviorId = -1;
}
