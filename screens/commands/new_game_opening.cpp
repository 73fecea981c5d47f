/*
 * Plays the adviser's first speech to the player's officer and prepares the map around it.
 * RunPlayerOpening fills one SPlayerOpening record and hands it down the steps in a fixed order:
 * the start check, the force's handlers, the choice of adviser, the speech, the help pages and the
 * finish. FreshStartFlag and the music hold count outlive a run. StartPlayerOpening raises both,
 * and every exit of RunPlayerOpening lowers them except a refused start check, so that a later
 * call can still play the speech.
 */
#include "screens/commands/new_game_opening.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "app/app_main.h"
#include "command/force_ai.h"
#include "command/main_screen_layers.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/achievement.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "screens/commands/gov_office_win.h"
#include "screens/strategy_screen.h"
#include "sound/situation_music.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"
#include "text/message_manager.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kOpeningFreeState = 2;
constexpr int kOpeningServingState = 3;
constexpr int kOpeningSpecialState = 7;
constexpr int kOpeningFreeAdviser = 945;
constexpr int kOpeningAdviserA = 971;
constexpr int kOpeningAdviserB = 972;
constexpr int kOpeningVoiceSpecial = 113;
constexpr int kOpeningVoice = 125;
constexpr int kOpeningVoiceCue = 505;
constexpr int kOpeningVoiceFade = 100;
constexpr int kOpeningFaceVariant = 1;
constexpr int kOpeningOfficeCommand = 13;
constexpr int kOpeningFirstFiftyScenario = 50;
constexpr int kOpeningLastFiftyScenario = 99;
constexpr int kOpeningPostFree = 14;
constexpr int kOpeningLocationCount = 7;
constexpr int kOpeningOfficerCount = 1300;
constexpr std::array<int, 5> kOpeningNamedOfficers{277, 283, 286, 537, 654};

// A message of the speech: its id and whether the ruler of the player's force is its third
// officer.
struct SOpeningLine {
    int id;
    bool ruler;
};

// Gives -1 when there is no player, when the force id lies outside the forces array it would
// index, or when the ruler id is 1300 or more.
int OpeningRulerId(const SPlayerOpening& o) {
    const int force = o.player != nullptr ? GetBushouForceId(o.player) : -1;
    if (force < 0 || force >= static_cast<int>(CForce::kCount)) return -1;
    const int ruler = GetGameData().forces[static_cast<std::size_t>(force)].rulerId;
    return ruler < kOpeningOfficerCount ? ruler : -1;
}

// The officer arguments are set again for each line because the third one changes: {10018, true}
// passes the ruler's id, {10016, false} passes -1.
void SayOpeningLine(const SPlayerOpening& o, const SOpeningLine& line) {
    CMessageManager& m = GetMessageManager();
    m.SetBushouArgs(o.adviserId, o.playerId, line.ruler ? OpeningRulerId(o) : -1, -1, -1);
    GetMessageWin().ShowSpeakerMessage(o.adviserId, GetMessage(static_cast<std::uint32_t>(line.id)), 0, 0,
                                       kOpeningFaceVariant);
}

void SayOpeningLines(const SPlayerOpening& o, const std::vector<SOpeningLine>& lines) {
    for (const SOpeningLine& line : lines) SayOpeningLine(o, line);
}

bool HasOpeningLetter(const CBushou& p) { return p.ninmujouId >= 0 && p.ninmujouId < static_cast<int>(CNinmujou::kCount); }

int OpeningLetterKind(const CBushou& p) {
    if (!HasOpeningLetter(p)) return -1;
    return GetGameData().ninmujous[static_cast<std::size_t>(p.ninmujouId)].letterKind;
}

// An officer without a letter has kind -1, which falls outside 40-42, so he needs no separate
// test.
bool IsKeyRetainerLetter(const CBushou& p) {
    const int kind = OpeningLetterKind(p);
    return kind >= 40 && kind <= 42;
}

void StopOpeningVoicesAndCue() {
    StopVoices(kOpeningVoiceFade);
    if (!IsQuitRequested()) (void)PlayVoiceIfValid(kOpeningVoiceCue);
}

// The opening ends: the music free, the layers shown, the flag down.
void EndOpening() {
    // The count is set to zero, not lowered by one, so every hold still counted ends here.
    SetSituationMusicHoldCount(0);
    ShowMainScreenLayers(true, true);
    FreshStartFlag = false;
}

}  // namespace

bool IsPlayerOpeningPending() { return FreshStartFlag; }

void MarkPlayerOpeningPending(bool heroStoryGame) {
    ShowMainScreenLayers(true, true);
    // Until the opening is played in the running game, the map's new-game state ends here, so
    // the plates no longer stand over the dialogs of his play.
    MapIntroPending = false;
    FreshStartFlag = false;
    if (heroStoryGame) PlayStartCounter = 0;
}

void StartPlayerOpening() {
    SetSituationMusicHoldCount(GetSituationMusicHoldCount() + 1);
    // The flag goes up before the run because a refused start check returns without touching it;
    // that is how the opening stays pending.
    FreshStartFlag = true;
    (void)RunPlayerOpening();
}

// False has four causes: no player officer, a scenario of 50-99, a serving officer not at his
// post, or a quit during the speech. The third alone leaves the flag and the music hold as they
// were.
bool RunPlayerOpening() {
    SPlayerOpening o;
    o.playerId = HasPlayerBushou() ? GetPlayerBushouId() : -1;
    o.player = o.playerId >= 0 ? GetPlayerBushou() : nullptr;
    // The later steps use the player pointer without testing it, so a missing officer must end the
    // run here.
    if (o.player == nullptr) {
        FreshStartFlag = false;
        SetSituationMusicHoldCount(0);
        return false;
    }
    const int scenario = GetGameData().state.scenarioNo;
    // Both bounds count: 50 and 99 skip the speech, 49 and 100 play it. The layers are still
    // shown, since EndOpening is not reached on this path.
    if (scenario >= kOpeningFirstFiftyScenario && scenario <= kOpeningLastFiftyScenario) {
        FreshStartFlag = false;
        ShowMainScreenLayers(true, true);
        SetSituationMusicHoldCount(0);
        return false;
    }
    // A serving officer who is not yet at his post keeps the flag and the music hold: the bar
    // opens the government office, whose entry plays the opening.
    if (!CheckPlayerOpeningStart(o)) return false;
    PreparePlayerForcePlans(o);
    // The adviser must be known before the speech, which uses his id as speaker and his state to
    // pick the voice.
    ChoosePlayerOpeningAdviser(o);
    ShowPlayerOpeningSpeech(o);
    // A quit during the speech leaves before the help pages and the finish, so the flag and the
    // hold are cleared here instead of in EndOpening.
    if (IsQuitRequested()) {
        FreshStartFlag = false;
        SetSituationMusicHoldCount(0);
        return false;
    }
    ShowPlayerOpeningHelp(o);
    FinishPlayerOpening(o);
    if (AreManyOfficersMet()) (void)SetPlayRecordUnlock(kManyOfficersMetUnlock);
    const int location = o.player->GetLocationKind();
    // A serving officer was just put at location kind 1 by FinishPlayerOpening, so the map's
    // new-game state ends for him. A free officer keeps his own kind, and any other than 1 leaves
    // that state standing.
    if (location >= 0 && location < kOpeningLocationCount && location == 1) MapIntroPending = false;
    return true;
}

// A free officer passes wherever he is. A serving one passes at location kind 1 and is moved to 0
// for the length of the opening; FinishPlayerOpening puts him back to 1.
bool CheckPlayerOpeningStart(SPlayerOpening& o) {
    if (o.player->GetState() == kOpeningFreeState) return true;
    if (o.player->GetLocationKind() == 1) {
        o.player->SetLocationKind(0);
        return true;
    }
    // Code 13 stands for control id 235 in kMainBarPendingIds; OpenMainCommandMenu takes it from
    // the bar on its next turn.
    GetStrategyWinMgr().m_MainCmdWin.pendingCommand = kOpeningOfficeCommand;
    return false;
}

// The two handler groups can both run: a taishu in state 3 who is not the ruler gets 18-20 and
// then 21, 22, 24, 25 and 27, while a ruler gets just the second group.
void PreparePlayerForcePlans(SPlayerOpening& o) {
    const CBushou* p = o.player;
    const int force = GetBushouForceId(p);
    CForceAi& ai = GetForceAi();
    const bool ruler = IsBushouRuler(p);
    if (!ruler && p->GetState() == kOpeningServingState)
        for (const int handler : {18, 19, 20}) (void)ai.RunHandler(force, handler, 0, 0, 0, 0);
    if (IsBushouPost12(p) || ruler || IsBushouGundanLeader(p) || IsBushouTaishu(p))
        for (const int handler : {21, 22, 24, 25, 27}) (void)ai.RunHandler(force, handler, 0, 0, 0, 1);
    const bool free = p->GetState() == kOpeningFreeState;
    // A serving officer stands at location kind 1 only while the council is looked at, then
    // returns to the 0 that CheckPlayerOpeningStart gave him.
    if (!free) o.player->SetLocationKind(1);
    // The first call's answer decides whether the second is made.
    if (RunDueCouncil(false, true, false)) (void)RunDueCouncil(true, false, false);
    if (!free) o.player->SetLocationKind(0);
}

void ChoosePlayerOpeningAdviser(SPlayerOpening& o) {
    if (o.player->GetState() == kOpeningFreeState) {
        o.adviserId = kOpeningFreeAdviser;
    } else {
        const int superior = GetBushouSuperiorId(o.playerId, false);
        o.adviserId = GetEnvoyBushouById(static_cast<std::uint32_t>(superior), o.player->cityId, superior, o.playerId);
    }
    CGame& game = GetGameData();
    // An id outside the officer array leaves the pointer null while adviserId keeps its value, so
    // readers of the pointer must test it.
    o.adviser = o.adviserId >= 0 && o.adviserId < static_cast<int>(game.bushous.size())
                    ? &game.bushous[static_cast<std::size_t>(o.adviserId)]
                    : nullptr;
}

// The first matching post decides the lines, so the order of the tests matters: a ruler gets his
// own speech even if a later test would also accept him. A taishu with a letter hears 10022 to
// 10026 in order; without one, 10024 drops out.
void ShowPlayerOpeningSpeech(SPlayerOpening& o) {
    const CBushou& p = *o.player;
    const bool letter = HasOpeningLetter(p);
    // This choice affects the voice of the post speeches alone; the speech for officers without
    // such a post does not use it.
    const bool special = o.adviserId == kOpeningAdviserA || o.adviserId == kOpeningAdviserB ||
                         (o.adviser != nullptr && o.adviser->GetState() == kOpeningSpecialState);
    std::vector<SOpeningLine> lines;
    bool other = false;
    if (IsBushouRuler(&p)) {
        lines = {{10011, false}, {10012, false}, {10013, false}, {10014, false}, {10015, false}};
    } else if (IsBushouGundanLeader(&p)) {
        lines = {{10016, false}, {10017, false}};
        if (letter) lines.push_back({10018, true});
        lines.insert(lines.end(), {{10019, false}, {10020, false}, {10021, true}});
    } else if (IsBushouTaishu(&p)) {
        lines = {{10022, false}, {10023, false}};
        if (letter) lines.push_back({10024, true});
        lines.insert(lines.end(), {{10025, false}, {10026, true}});
    } else if (IsBushouForceJuushin(&p) || IsBushouGundanJuushin(&p) || IsBushouCityJuushin(&p)) {
        lines = {{10027, false}, {10028, false}};
        if (letter) lines.push_back({IsKeyRetainerLetter(p) ? 10029 : 10030, false});
        lines.push_back({10031, true});
    } else if (IsBushouPost12(&p)) {
        lines = {{10032, false}};
        // This post gets four lines either way: a letter of kind 40-42 puts 10029 second, another
        // letter 10034, and no letter 10035.
        if (letter) lines.push_back({IsKeyRetainerLetter(p) ? 10029 : 10034, false});
        else lines.push_back({10035, true});
        lines.insert(lines.end(), {{10036, true}, {10037, true}});
    } else {
        other = true;
    }
    CMessageWin& win = GetMessageWin();
    if (!other) {
        (void)PlayOfficerVoice(special ? kOpeningVoiceSpecial : kOpeningVoice, o.adviserId, o.playerId, nullptr);
        SayOpeningLines(o, lines);
        win.CloseMessage(true);
        return;
    }
    const bool named = std::find(kOpeningNamedOfficers.begin(), kOpeningNamedOfficers.end(), o.playerId) !=
                       kOpeningNamedOfficers.end();
    // The number argument is set once before the five messages below: 1 for the officers in the
    // named list, 0 for the rest.
    GetMessageManager().SetNumberArg(named ? 1 : 0, 0);
    // The hold is lowered before the music is asked for. With only StartPlayerOpening's hold
    // counted it goes from 1 to 0, and the clamp keeps it from going negative when none is held.
    SetSituationMusicHoldCount(std::max(0, GetSituationMusicHoldCount() - 1));
    PlaySituationBgm();
    StopOpeningVoicesAndCue();
    SayOpeningLines(o, {{10038, false}, {10039, false}, {10040, false}, {10041, false}});
    StopOpeningVoicesAndCue();
    SayOpeningLine(o, {10042, false});
    win.CloseMessage(true);
}

// A ruler gets pages 0, 6, 9 and 7, and a serving officer without a leading post gets 0, 6 and 2.
// Free is judged here by post 14, not by the state the other steps test.
void ShowPlayerOpeningHelp(const SPlayerOpening& o) {
    const CBushou* p = o.player;
    const bool head = IsBushouRuler(p) || IsBushouGundanLeader(p) || IsBushouTaishu(p);
    const bool free = ReadBushouPost(p) == kOpeningPostFree;
    ShowHelpOnce(0);
    ShowHelpOnce(6);
    if (!free && !head) ShowHelpOnce(2);
    if (head) ShowHelpOnce(9);
    if (IsBushouRuler(p)) ShowHelpOnce(7);
    if (free) {
        ShowHelpOnce(33);
        ShowHelpOnce(34);
    }
}

void FinishPlayerOpening(SPlayerOpening& o) {
    if (o.player->GetState() != kOpeningFreeState) {
        o.player->SetLocationKind(1);
        CStrategyWinMgr& s = GetStrategyWinMgr();
        // The time controls are disabled for a serving officer, who is now at location kind 1; a
        // free officer's are left as they are.
        s.m_HeaderWin.timeControl.SetEnabledAll(false);
        s.SyncClockWithZoom();
    }
    EndOpening();
}
