/*
 * Carries out the two commands, 224 and 225, that an officer can do in the town named by his
 * letter, and offers them when the player's officer arrives there. Init reads the officer, the
 * town and the player flag from the letter and must come first, because the later steps work on
 * those fields. CanExecute then tests lock, skill and money, Confirm asks the player, and Apply
 * charges the cost and books the work in a behaviour record with a due day. For an officer who is
 * not the player's, RunKaijuuCommand skips the test and Confirm only checks that officer and town
 * exist.
 */
#include "command/town_commands.h"

#include <algorithm>

#include "command/command_frame.h"
#include "command/command_trace.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/daily_processing.h"
#include "rules/player.h"
#include "rules/ninmujou_goal.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "rules/stratagem_rules.h"
#include "rules/town_meetings.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "command/main_screen_layers.h"
#include "turn/officer_action.h"
#include "ui/system/choice_box.h"
#include "ui/system/yes_no_box.h"

namespace personal_cmd {
namespace {

constexpr int kPlayerStandIn = 1300;
constexpr int kLetterKind = 25;
constexpr int kWorkKind = 40;
constexpr int kDebateKind = 41;
// Locks are numbered by bit, eight to a byte, so this is 69 and the next one 70.
constexpr int kWorkLock = 8 * 8 + 5;        // lock byte 8, bit 0x20
constexpr int kPersuasionLock = 8 * 8 + 6;  // lock byte 8, bit 0x40
constexpr int kMsgLocked = 12528;
constexpr int kMsgWorkMoney = 12148;
constexpr int kMsgWorkAsk = 12149;
constexpr int kMsgNoSkill = 12154;
constexpr int kMsgPersuasionMoney = 12155;
constexpr int kMsgPersuasionAsk = 12156;
constexpr int kTextPersuasionSkill = 15662;
constexpr int kPersuasionSkill = 5;
constexpr int kTownCommandRequest = 12;
constexpr int kVoiceSetsOut = 43;
constexpr int kBudgetWord = 2;
// The days are stored in 16-bit unsigned fields, so 65535 is the last one that fits.
constexpr int kLastDay = 65535;
constexpr int kDebateSpread = 10;
constexpr int kDebatePeriod = 30;
constexpr int kPersuasionShown = 30;
constexpr int kPlaceCount = 2500;

CTown* Town(int id) { return id >= 0 && id < CTown::kCount ? &GetGameData().towns[static_cast<std::size_t>(id)] : nullptr; }

// Null when the officer is missing or his letter id lies outside the table.
CNinmujou* LetterOf(int officerId) {
    const CBushou* o = FindBushou(officerId);
    const int id = o == nullptr ? -1 : ReadRecordId(o->ninmujouId, CNinmujou::kCount);
    return id < 0 ? nullptr : &GetGameData().ninmujous[static_cast<std::size_t>(id)];
}

// Returns false in every case, so a test can refuse and give its reason in one return. With no
// buffer only the answer is given. Message arguments have to be set before the call, since the
// text is fetched here.
bool Refuse(char* buffer, std::size_t size, int messageId) {
    if (buffer != nullptr && size > 0)
        (void)CopyBig5Text(buffer, size, GetMessage(static_cast<std::uint32_t>(messageId)), size - 1);
    return false;
}

// The common start of both availability tests: the buffer emptied, the player's officer there
// and the command not locked.
bool PassesFrame(char* buffer, std::size_t size, int lock) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    if (!HasPlayerBushou()) return false;
    if (IsCommandLockSet(lock)) return Refuse(buffer, size, kMsgLocked);
    return true;
}

// A negative balance counts as 0.
bool HasMoney(int amount) { return std::max(GetGameData().player.GetMoney(), 0) >= amount; }

void SetTownPlaceArg(int townId) {
    const int place = GetTownPlace(Town(townId));
    GetMessageManager().SetPlaceArg(place >= 0 && place < kPlaceCount ? place : -1);
}

}  // namespace

void CCmdKaijuuExec::Init(int officerId) {
    // A negative id, or one from 1300 up, means the player's officer: 1300 gives his id, or -1
    // when there is none.
    officer = officerId < 0 || officerId >= kPlayerStandIn ? (HasPlayerBushou() ? GetPlayerBushouId() : -1) : officerId;
    town = -1;
    isPlayer = 0;
    const CNinmujou* letter = LetterOf(officer);
    if (FindBushou(officer) == nullptr) officer = -1;
    // Without a letter of kind 25 the town stays -1, and ConfirmWith and so the whole command then
    // fail.
    if (letter == nullptr || letter->letterKind != kLetterKind) return;
    town = letter->GetTargetWord(0);
    // The flag is raised only together with a valid town. It decides whether there are questions,
    // voices and a payment from the player's money.
    if (town >= 0 && town < CTown::kCount) isPlayer = IsPlayerBushou(static_cast<std::uint32_t>(officer)) ? 1 : 0;
}

// Callers set their numbers and names first; this adds the place name and then fetches the text.
// True means go ahead, and only a player's officer is asked.
bool CCmdKaijuuExec::ConfirmWith(int messageId) const {
    if (FindBushou(officer) == nullptr || Town(town) == nullptr) return false;
    if (isPlayer == 0) return true;
    SetTownPlaceArg(town);
    TraceMessageSlots(messageId);
    if (!RunYesNoBox(GetMessage(static_cast<std::uint32_t>(messageId)), true)) return false;
    (void)RequestOfficerAction(kTownCommandRequest, officer, town, messageId == kMsgWorkAsk ? 224 : 225, 0);
    return true;
}

// Checks everything that can fail before it charges or writes. The officer and the record end up
// pointing at each other through behaviorId and bushouId[0].
bool CCmdKaijuuExec::Start(int kind, int days, int cost, bool voiceById) const {
    CBushou* o = FindBushou(officer);
    CNinmujou* letter = LetterOf(officer);
    if (o == nullptr || letter == nullptr) return false;
    // The record first: with every record in use nothing is paid and nothing changes.
    if (FindFreeBehavior() < 0) return false;
    if (o->behaviorId >= 0) LeaveBushouBehavior(o, false, 1);
    // Searched again because leaving the old behaviour can change which record is free.
    const int recordId = FindFreeBehavior();
    if (recordId < 0) return false;
    CGame& game = GetGameData();
    if (isPlayer != 0) {
        if (voiceById) PlayOfficerVoice(kVoiceSetsOut, officer, -1, nullptr);
        else PlayOfficerVoiceKind(kVoiceSetsOut, officer, -1, nullptr);
        // Only the player pays from his own money; the letter's budget below is reduced for every
        // officer.
        game.player.SubMoney(cost);
    }
    // The budget stops at 0: 50 left and a cost of 100 gives 0, not -50.
    letter->SetTargetWord(kBudgetWord, std::max(letter->GetTargetWord(kBudgetWord) - cost, 0));
    CBushouBehavior& record = game.bushouBehaviors[static_cast<std::size_t>(recordId)];
    record.id = static_cast<std::uint16_t>(recordId);
    record.Clear();
    const int today = std::clamp(static_cast<int>(game.GetDayCount()), 0, kLastDay);
    record.kind = static_cast<std::uint8_t>(kind);
    record.startDay = static_cast<std::uint16_t>(today);
    // Starting on day 65530 with 10 days gives 65535 instead of wrapping round to a small day.
    record.dueDay = static_cast<std::uint16_t>(std::min(today + days, kLastDay));
    record.bushouId[0] = static_cast<std::int16_t>(officer);
    o->behaviorId = static_cast<std::int16_t>(recordId);
    if (isPlayer != 0) RefreshMapAfterCommand();
    return true;
}

// Tests the player's lock and money, not those of the officer from Init. The cost is set as an
// argument before Refuse so that the message can show it.
bool CCmdKaijuuWorkExec::CanExecute(char* buffer, std::size_t size) const {
    if (!PassesFrame(buffer, size, kWorkLock)) return false;
    if (!HasMoney(kKaijuuWorkCost)) {
        GetMessageManager().SetNumberArgs(kKaijuuWorkCost, 0, 0, 0, 0);
        return Refuse(buffer, size, kMsgWorkMoney);
    }
    return true;
}

bool CCmdKaijuuWorkExec::Confirm() const {
    GetMessageManager().ClearArgs();
    // Days and gain are needed only for the question, which other officers never see.
    if (isPlayer != 0) GetMessageManager().SetNumberArgs(kKaijuuWorkDays, GetKaijuuGain(officer, town), 0, 0, 0);
    return ConfirmWith(kMsgWorkAsk);
}

bool CCmdKaijuuWorkExec::Apply() const { return Start(kWorkKind, kKaijuuWorkDays, kKaijuuWorkCost, false); }

// The first failing test gives the reason, in the order lock, skill, money. The skill is read from
// the player's officer.
bool CCmdKaijuuPersuasionExec::CanExecute(char* buffer, std::size_t size) const {
    if (!PassesFrame(buffer, size, kPersuasionLock)) return false;
    if (GetBushouSkillValue(GetPlayerBushou(), kPersuasionSkill) == 0) {
        GetMessageManager().ClearArgs();
        GetMessageManager().SetStringArg(GetGameText(kTextPersuasionSkill), 0);
        return Refuse(buffer, size, kMsgNoSkill);
    }
    if (!HasMoney(kKaijuuPersuasionCost)) {
        GetMessageManager().SetNumberArgs(kKaijuuPersuasionCost, 0, 0, 0, 0);
        return Refuse(buffer, size, kMsgPersuasionMoney);
    }
    return true;
}

bool CCmdKaijuuPersuasionExec::Confirm() const {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    if (isPlayer != 0) {
        m.SetBushouArgs(officer, -1, -1, -1, -1);
        // The question shows the fixed number 30; the real length is worked out by GetDebateDays
        // in Apply.
        m.SetNumberArgs(kPersuasionShown, 0, 0, 0, 0);
    }
    return ConfirmWith(kMsgPersuasionAsk);
}

bool CCmdKaijuuPersuasionExec::Apply() const {
    if (isPlayer != 0) {
        // An old request is cleared first so that the check sees only this command. If the check
        // answers true, the command ends before anything is paid.
        ResetOfficerActionRequest();
        if (RequestOfficerActionCheck(kTownCommandRequest, -1)) return false;
    }
    return Start(kDebateKind, GetDebateDays(officer), kKaijuuPersuasionCost, true);
}

// The work's days plus a seeded draw that depends on the officer; the town plays no part.
int CCmdKaijuuPersuasionExec::GetDebateDays(int officerId) {
    return kKaijuuWorkDays + SeededRandom(kDebateSpread, kDebatePeriod, officerId, 0, 0, 0, 0);
}

// True only when a behaviour was really started; a refusal, a "no" and an unknown command type all
// give false. The null buffer asks for the answer without a message.
bool RunKaijuuCommand(int commandType, int officerId) {
    if (commandType == 224) {
        CCmdKaijuuWorkExec work;
        work.Init(officerId);
        if (work.isPlayer != 0 && !work.CanExecute(nullptr, 0)) return false;
        return work.Confirm() && work.Apply();
    }
    if (commandType == 225) {
        CCmdKaijuuPersuasionExec persuasion;
        persuasion.Init(officerId);
        if (persuasion.isPlayer != 0 && !persuasion.CanExecute(nullptr, 0)) return false;
        return persuasion.Confirm() && persuasion.Apply();
    }
    return false;
}

}  // namespace personal_cmd

namespace {

constexpr int kTownPlaceFirst = 60;
constexpr int kMsgArrivalAsk = 12089;
constexpr int kMsgArrivalWork = 12090;
constexpr int kMsgArrivalPersuasion = 12091;
constexpr int kMsgArrivalNeither = 12092;
constexpr std::size_t kArrivalEntryBytes = 52;  // 51 bytes and the end

}  // namespace

void RunTownArrivalChoice(const CGunzeiFunc* party, const CPlaceFunc* town) {
    if (party == nullptr || town == nullptr) return;
    const CBushou* leader = party->GetLeader();
    if (leader == nullptr) return;
    // Towns follow the first 60 places, so place 75 is town 15. A place below 60 gives a negative
    // id, which the next function turns away.
    RunTownArrivalChoiceFor(static_cast<int>(leader->GetId()), static_cast<int>(town->GetIndex()) - kTownPlaceFirst);
}

void RunTownArrivalChoiceFor(int leaderId, int townId) {
    using namespace personal_cmd;
    CTown* town = Town(townId);
    const CBushou* leader = FindBushou(leaderId);
    if (town == nullptr || town->id >= CTown::kCount || leader == nullptr || !IsPlayerBushou(static_cast<std::uint32_t>(leaderId))) return;
    if (!IsBushouIdle(leaderId)) return;
    const CNinmujou* letter = LetterOf(leaderId);
    // The letter must name this very town; arriving anywhere else offers nothing.
    if (letter == nullptr || letter->letterKind != kLetterKind || letter->GetTargetWord(0) != townId) return;
    if (IsNinmujouAchievedById(static_cast<int>(letter->id))) return;
    const int force = GetBushouForceId(leader);
    // At 100 or more the leader's force has nothing left to gain here.
    if (GetTownCityShare(town, force) >= 100) return;

    CCmdKaijuuWorkExec work;
    work.Init(leaderId);
    CCmdKaijuuPersuasionExec persuasion;
    persuasion.Init(leaderId);
    char texts[3][kArrivalEntryBytes] = {};
    int meanings[3] = {};
    int count = 0;
    // Text and meaning go to the same index, so the picked row leads back to its command. It runs
    // at most three times, which is what the arrays hold.
    const auto add = [&](int messageId, int meaning) {
        GetMessageManager().ClearArgs();
        (void)CopyBig5Text(texts[count], kArrivalEntryBytes, GetMessage(static_cast<std::uint32_t>(messageId)), kArrivalEntryBytes - 1);
        meanings[count++] = meaning;
    };
    if (work.CanExecute(nullptr, 0)) add(kMsgArrivalWork, 224);
    // Persuasion is left out when the town already belongs to the leader's force.
    if (persuasion.CanExecute(nullptr, 0) && GetTownForceId(town) != force) add(kMsgArrivalPersuasion, 225);
    add(kMsgArrivalNeither, 0);
    // The "neither" answer is always added, so a count of 1 means no command is available and no
    // box opens.
    if (count < 2) return;

    // Undone by the last call of the function, so a return added in between would leave the layers
    // switched.
    ShowMainScreenLayers(false, true);
    const char* answers[3] = {texts[0], texts[1], texts[2]};
    GetMessageManager().ClearArgs();
    const int pick = RunChoiceBox(GetMessage(kMsgArrivalAsk), count, answers);
    // A pick outside the rows counts as "neither". With only persuasion on offer the meanings are
    // 225 and 0, so pick 0 starts command 225.
    const int chosen = pick >= 0 && pick < count ? meanings[pick] : 0;
    if (chosen == 224 && work.Confirm()) (void)work.Apply();
    if (chosen == 225 && persuasion.Confirm()) (void)persuasion.Apply();
    ShowMainScreenLayers(true, true);
}
