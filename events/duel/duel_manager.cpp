// The duel's phase machine and rounds (see duel_manager.h).
#include "events/duel/duel_manager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/background_jobs.h"
#include "app/call_log.h"
#include "app/frame_services.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/shared_services.h"
#include "battle/figures/unit_model_system.h"
#include "data/bushou.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "events/duel/duel_figures.h"
#include "events/duel/duel_frame.h"
#include "events/match/match_camera.h"
#include "events/match/match_cut_ins.h"
#include "events/match/match_effects.h"
#include "events/match/match_entry.h"
#include "events/match/match_music.h"
#include "events/match/match_news.h"
#include "events/match/match_windows.h"
#include "events/match/result_cut_ins.h"
#include "events/story/event_sound.h"
#include "rules/achievement.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/player_record.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/officer_voice.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/fade_filter.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/window_layers.h"

namespace ikkiuchi {

namespace {

// Officer ids from 0 to 1299 are accepted; DuelArg turns any other id into -1 and DuelAbility
// gives it an ability of 0.
constexpr int kDuelOfficerLimit = 1300;
// Begin records an acquaintance only for ids below this. With first 1100 and second 50, officer
// 1100 comes to know 50, but 50 does not come to know 1100.
constexpr int kDuelMetLimit = 1000;
// Counted from 0 like the manager's round, so this is the fifth round. The rules are handed round
// + 1 instead.
constexpr int kDuelLastRound = 4;
// Result stops raising the win counter here, at the largest value an unsigned 16-bit word can
// hold.
constexpr int kDuelWinCounterCap = 65535;
constexpr int kDuelUnlockFirstWin = 18;
constexpr int kDuelUnlockHundredWins = 9;
constexpr std::uint32_t kDuelFadeIn = 120;
constexpr std::uint32_t kDuelFadeOut = 30;

// Sounds of the rounds.
constexpr int kDuelSeRound = 394;
constexpr int kDuelSeLastRound = 395;
constexpr int kDuelSeHint = 396;
constexpr int kDuelSeGain = 7;
constexpr int kDuelSeGuard = 389;
constexpr int kDuelSeSkipHeavy = 1028;
constexpr int kDuelSeSkipGuard = 1036;
constexpr int kDuelSeSkip = 1027;
// The introduction: the versus picture's count when it has come up, the frames it stands after
// the greetings; the music of the duel, of side A's and of side B's win (the settings' tracks
// when they give one), the arena's loop and the fades.
constexpr int kDuelInfoShownTicks = 90;
constexpr int kDuelInfoStandFrames = 30;
constexpr int kDuelMusic = 31;
constexpr int kDuelWonA = 64;
constexpr int kDuelWonB = 65;
constexpr float kDuelMusicVolume = 0.5f;
constexpr int kDuelMusicFadeMs = 1000;
constexpr int kDuelArenaLoop = 390;
constexpr int kDuelIntroEffect = 223;
constexpr int kDuelDimLevel = 4;
constexpr int kDuelDimLayer = 4;
// The dimming's fade in and out around a cut-in, in time units.
constexpr int kDuelDimSteps = 60;
constexpr int kDuelAfterIntroEffect = 269;
// The attachments of the round's effect and of the final round's.
constexpr std::size_t kDuelRoundEffectHolder = 4;
constexpr std::size_t kDuelFinalRoundEffectHolder = 5;

// System texts the lines name: the spirit, and the heavy and the special blow.
constexpr int kDuelSpiritText = 1408;
constexpr int kDuelHeavyText = 38;
constexpr int kDuelSpecialText = 49;

// All sounds of the duel except the arena's loop pass through here, so none of them starts once
// the program has been asked to quit.
void DuelSe(int id) {
    if (!frame_services::IsQuitRequested()) (void)PlaySe(id);
}

// An id outside the officer range counts as ability 0 instead of reaching the lookup, so
// comparisons between the two sides still work with an empty place.
int DuelAbility(int officer) {
    return officer >= 0 && officer < kDuelOfficerLimit ? GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(officer), 1) : 0;
}

// Brings each unusable id to the single value -1 before it goes to messages, voices, faces or the
// call log.
int DuelArg(int officer) { return officer >= 0 && officer < kDuelOfficerLimit ? officer : -1; }

// How a line of the duel is shown: as its speaker's speech with his face (side A's in face slot 0,
// side B's in slot 2), the same left standing without a wait (the battle cry, up until the rounds
// begin), as a message under the faces already up, or as a plain message.
enum class EDuelLine { kSpeech, kHeld, kUnderSpeakers, kPlain };

constexpr int kDuelFaceSlotA = 0;
constexpr int kDuelFaceSlotB = 2;
constexpr std::uint32_t kDuelVoiceFadeMs = 100;

// A line of the duel: the voice when it has one, then, while the duel is on the screen, its text
// (a message of the line's own when none is given) with the speaker in argument 0, the other
// officer in 1 and a supporter in 2, waited for and closed; the voice ends with it. True when the
// text was shown.
bool DuelSpeak(int message, int speaker, int other, int helper, int voiceKind, EDuelLine look = EDuelLine::kSpeech,
               int string0 = -1, int string1 = -1) {
    // The voice call can write the number of the text that belongs to the spoken line here. It
    // stays at kNoVoiceMessage when no voice is asked for.
    int voiceText = kNoVoiceMessage;
    int channel = -1;
    if (voiceKind >= 0) channel = PlayOfficerVoiceOver(voiceKind, DuelArg(speaker), DuelArg(other), &voiceText);
    // Recorded before the checks for the screen, so the log holds the line even when nothing is
    // shown.
    RecordCall("DuelSpeech " + std::to_string(message) + " " + std::to_string(DuelArg(speaker)) + " " +
               std::to_string(DuelArg(other)) + " " + std::to_string(DuelArg(helper)));
    // A positive message is used as it stands, a negative one takes the text of the voice, and 0
    // means no text at all. The introduction passes -1, so what it shows depends on the voice line
    // that was picked.
    const int id = message > 0 ? message : message < 0 ? voiceText : 0;
    bool shown = false;
    if (g_DuelSceneActive && !frame_services::IsQuitRequested() && id > 0 && id != kNoVoiceMessage) {
        CMessageManager& messages = GetMessageManager();
        // Arguments are set anew for each line; without the clearing, a string left by an earlier
        // message could turn up in this one.
        messages.ClearArgs();
        messages.SetBushouArg(DuelArg(speaker), 0);
        messages.SetBushouArg(DuelArg(other), 1);
        messages.SetBushouArg(DuelArg(helper), 2);
        if (string0 >= 0) messages.SetStringArg(GetSystemText(string0), 0);
        if (string1 >= 0) messages.SetStringArg(GetSystemText(string1), 1);
        const char* text = GetMessage(static_cast<std::uint32_t>(id));
        // A message the tables do not hold shows nothing.
        if (text != nullptr && *text != '\0') {
            CMessageWin& window = GetMessageWin();
            // The slot follows the officer and not a side number: whoever equals the request's
            // second officer gets side B's slot, and everyone else gets side A's.
            const int slot = speaker == g_CurrentDuelRequest.second ? kDuelFaceSlotB : kDuelFaceSlotA;
            // The first flag is false just for a line under faces that are already up, and
            // CloseMessage below gets the same value, so opening and closing agree about the
            // faces.
            window.OpenMessage(look != EDuelLine::kUnderSpeakers, false, false);
            shown = true;
            // A held line returns before both CloseMessage and StopVoice, so its window and voice
            // outlast the call. The true result tells the caller that a window is left to close,
            // which FirstRound does by way of battleCryHeld.
            if (look == EDuelLine::kHeld) {
                window.SetSpeakerFace(DuelArg(speaker), slot, g_MatchFaceVariant);
                window.SetTextOnly(text);
                return true;
            }
            if (look == EDuelLine::kSpeech) {
                window.ShowSpeakerMessage(DuelArg(speaker), text, slot, 0, g_MatchFaceVariant);
            } else {
                window.ShowMessageWait(text);
            }
            window.CloseMessage(look != EDuelLine::kUnderSpeakers);
        }
    }
    // The channel number picks a bit of the mask: channel 0 gives 1, channel 1 gives 2. The test
    // also keeps the -1 of a line without a voice out of the shift, where a negative count is
    // undefined.
    if (channel == 0 || channel == 1) StopVoice(1u << static_cast<unsigned>(channel), kDuelVoiceFadeMs);
    return shown;
}

// Tests one direction, whether a's link points at b. ShouldStartTalk calls it both ways round,
// since the link may be held by just one of the two.
bool DuelNamesInLink(int a, int b) {
    const CBushou* officer = FindBushou(a);
    if (officer == nullptr) return false;
    const int linked = officer->linkedId4;
    return linked >= 0 && linked < kDuelOfficerLimit && linked == b;
}

}  // namespace

// The table is read from the rider's own view, so each side needs its own call with the commands
// swapped. When both chose the same command, motions 12, 15 and 18 have a loser's variant one
// number higher: a table value of 15 becomes 16 for the side that lost. Without a loser both
// riders get the same motion.
int DuelExchangeMotion(int own, int other, bool lost) {
    int m = DUEL_EXCHANGE_MOTION[static_cast<std::size_t>(own)][static_cast<std::size_t>(other)];
    if (own == other && lost && (m == 12 || m == 15 || m == 18)) ++m;
    return m;
}

// Rows are side A's hovered command, columns the opponent's possible one. An entry of -1 leaves
// the decision to ability: 0 when equal, 1 when side B is abler, 2 when side A is. With abilities
// 90 and 80, hovering command 2 against command 2 reads -1 and so gives 2, while command 0 against
// itself gives 0 whatever the abilities.
int DuelCompareMark(int hovered, int opponent, int abilityA, int abilityB) {
    const int x = abilityA == abilityB ? 0 : abilityB > abilityA ? 1 : 2;
    static constexpr std::array<std::array<int, kMatchCommandCount>, kMatchCommandCount> kMarks{{
        {0, 2, 1, 1, 1},
        {1, 0, 2, 1, 2},
        {2, 1, -1, 2, 1},
        {2, 2, 1, -1, 1},
        {2, 1, 2, 2, -1},
    }};
    const int m = kMarks[static_cast<std::size_t>(hovered)][static_cast<std::size_t>(opponent)];
    return m < 0 ? x : m;
}

// The first reason that applies wins, so a command the rider cannot pay for reports the lack of
// spirit even when it is blocked as well. Only when no reason applies does the command's own help
// come back. An argument of -1 means that no string is set.
SDuelHelp DuelCommandHelp(int command, int spirit, int spiritMaximum, bool blocked) {
    static constexpr std::array<SDuelHelp, kMatchCommandCount> kOwn{{
        {13418, {1408, -1}},
        {13419, {38, 1408}},
        {13420, {40, -1}},
        {13421, {38, 49}},
        {13422, {39, 40}},
    }};
    if (spirit < g_MatchCommandCost[static_cast<std::size_t>(command)]) return {13423, {1408, -1}};
    if (command == MATCH_CHARGE && spirit >= spiritMaximum) return {13462, {1408, -1}};
    if (command == MATCH_GUARD && blocked) return {13424, {-1, -1}};
    return kOwn[static_cast<std::size_t>(command)];
}

// Built at the first call and kept until the program ends, so the same object serves one duel
// after another. Begin and End therefore have to bring its state back themselves.
CManager& GetDuelManager() {
    static CManager manager;
    return manager;
}

// A unit's position is relative to the match scene, so the scene's origin is added on each axis.
// For a side outside the units it returns false and leaves both outputs untouched.
bool CManager::GetParticipantPlace(int side, std::array<float, 4>* position, float* angle) const {
    if (side < 0 || side >= static_cast<int>(units.size())) return false;
    const CUnit& unit = Side(side);
    *position = {kMatchSceneOrigin[0] + unit.position[0], kMatchSceneOrigin[1] + unit.position[1],
                 kMatchSceneOrigin[2] + unit.position[2], 1.0f};
    *angle = unit.angle;
    return true;
}

// Stores a side's command for the current round. The value comes back unchanged even when the side
// or round is out of range and nothing was stored, which lets ChooseAndResolve store and use a
// choice in one line.
int CManager::SetExchangeValue(int side, int value) {
    if (side < 0 || side > 1 || round < 0 || round >= kMatchRounds) return value;
    Side(side).roundValues[static_cast<std::size_t>(round)] = value;
    return value;
}

// Reads the current round, so its answer changes as soon as NextRound raises the counter; code
// that runs after that reads roundValues at round - 1. A negative answer means no command yet, or
// no round in progress.
int CManager::Command(int s) const {
    return round >= 0 && round < kMatchRounds ? Side(s).roundValues[static_cast<std::size_t>(round)] : -1;
}

// Decided by the points left, whether a rider fell to 0 or the rounds ran out. With 40 against 25
// side A wins, and equal points give -1.
int CManager::Winner() const {
    const int a = Side(0).points;
    const int b = Side(1).points;
    return a > b ? 0 : a < b ? 1 : -1;
}

// Resets the state of the previous duel, since the manager is reused. The units are not set up
// here: RunIntroduction does that once the scene has loaded. With loadNow false the loading is
// left to a job running LoadDuelScene, which the introduction waits for.
void CManager::Begin(bool loadNow) {
    event_match::SetCurrentMatchManager(this);
    phase = DUEL_INTRO;
    round = 0;
    // Makes the next Step run the introduction before anything else.
    introPending = true;
    // While this is set, the exchange phase belongs to the opening strike: it runs no marks,
    // cannot be skipped and leads to FirstRound without raising the round.
    opening = true;
    // Holds Update back from the backdrop, the camera and the units until the introduction has set
    // the riders up.
    sceneReady = false;
    killed = false;
    captured = false;
    help[0] = '\0';
    // 2 stands for no winner, as in Result, and the second value stays 0 until Result writes 1 at
    // the end of the duel.
    DuelMatchResult() = MatchResult{2, 0};
    effects.fill(SEffectAttachment{});
    // -1 marks a free place; CheckSupport writes each supporter who has come into the first one it
    // finds.
    used.fill(-1);
    supportKind = {0, 0};
    supporter = {-1, -1};
    outcome = ExchangeOutcome{};
    talkDone = false;
    linkedPair = false;
    enemyStance = -1;
    enabled = {};
    compareMarks.fill(-1);
    columns = {};
    resultState = -1;
    marks = {};
    settlement = SDuelSettlement{};
    introVoice = {-1, -1};
    battleCry = -1;
    battleCryHeld = false;
    advantageShown = false;
    fadeIn = false;
    fadeOut = false;
    timer = 0.0f;
    g_DuelIdleCoin = -1;
    // The set marker, the filter (hidden) and the reset marker, in this order on their layer.
    CWindowLayerSet& layers = GetWindowLayers();
    // Both markers are taken off their layer before they are added again, so a Begin that follows
    // another does not leave them listed twice.
    layers.RemoveView(&dimTransform);
    layers.RemoveView(&dimReset);
    ResetControlTransform(dimTransform);
    dimTransform.layer = kDuelDimLayer;
    layers.AddView(&dimTransform);
    dimming.Hide();
    dimming.Show(kDuelDimLevel, kDuelDimLayer);
    dimming.SetVisible(false);
    dimReset.layer = kDuelDimLayer;
    layers.AddView(&dimReset);
    const int a = g_CurrentDuelRequest.first;
    const int b = g_CurrentDuelRequest.second;
    if (a >= 0 && a < kDuelOfficerLimit && b >= 0 && b < kDuelOfficerLimit) {
        CBushou* x = FindBushou(a);
        CBushou* y = FindBushou(b);
        if (x != nullptr && b < kDuelMetLimit) x->SetKnowsBushou(b, true);
        if (y != nullptr && a < kDuelMetLimit) y->SetKnowsBushou(a, true);
    }
    // Only the duel's figures are drawn while it runs; its riders' models, textures and motions
    // come first.
    SetUnitModelOneOnOneMode(true);
    GetMatchCamera().Init();
    if (loadNow) LoadScene();
}

// Runs directly from Begin or as a background job through LoadDuelScene. Cancellation is looked at
// between the steps, so a cancelled load stops with the later parts not loaded.
void CManager::LoadScene() {
    (void)LoadDuelSceneFigures(g_CurrentDuelRequest.first, g_CurrentDuelRequest.second);
    if (IsCurrentBackgroundJobCancelled()) return;
    (void)backdrop.Load(kDuelBackdropModelEntry, kDuelBackdropTextureEntry);
    if (IsCurrentBackgroundJobCancelled()) return;
    (void)GetMatchCamera().LoadMotions(kDuelCameraMotionEntry);
}

// A plain function around the member, because the job is known by its function's address:
// RunIntroduction looks it up and waits for it with &LoadDuelScene.
void LoadDuelScene() { GetDuelManager().LoadScene(); }

// A handle of 0 means that no loop is playing. Clearing it makes a second call harmless, and the
// introduction, Finish and End can each call this without asking first.
void CManager::StopArenaSound() {
    if (arenaSound != 0) (void)StopSe(arenaSound, 0);
    arenaSound = 0;
}

// Undoes Begin and whatever the duel has opened since. The parts are checked one by one, so it can
// be called at any phase, also when no duel was begun.
void CManager::End() {
    if (loading.opened) loading.Close();
    if (info.IsVisible()) info.Close();
    StopArenaSound();
    GetWindowLayers().RemoveView(&dimReset);
    GetWindowLayers().RemoveView(&dimTransform);
    ResetControlTransform(dimTransform);
    dimming.Hide();
    dimming.SetVisible(false);
    if (g_DuelSceneActive) {
        StopBgm(kDuelMusicFadeMs);
        GetMessageWin().SetEventPlacement(false);
    }
    // Cleared only while it still points here, so that another manager which has become the
    // current one stays in place.
    if (event_match::GetCurrentMatchManager() == this) event_match::SetCurrentMatchManager(nullptr);
    ReleaseAttachments(effects.data(), effects.size());
    for (CUnit& unit : units) unit.Release();
    backdrop.Release();
    // The camera, the figures and the one-on-one drawing mode were taken in Begin, which also
    // moved the phase away from DUEL_NONE. Testing the phase keeps an End without a Begin from
    // releasing them, and it is why the phase is reset after this block.
    if (phase != DUEL_NONE) {
        GetMatchCamera().Release();
        ReleaseDuelSceneFigures();
        SetUnitModelOneOnOneMode(false);
    }
    phase = DUEL_NONE;
    round = 0;
    sceneReady = false;
}

// The filter is made visible before its fade starts, since Begin left it hidden on its layer.
void CManager::OpenDimming() {
    dimming.SetVisible(true);
    dimTransform.Start(CCmnSetVSTrans2D::kOpen, kDuelDimSteps, 0.0f, 1.0f, {0.0f, 0.0f}, 0);
}

// Starts the fade out and returns at once. The filter stays visible while it runs, and Update
// hides it when the counter reaches the duration.
void CManager::CloseDimming() {
    dimTransform.Start(CCmnSetVSTrans2D::kClose, kDuelDimSteps, 0.0f, 1.0f, {0.0f, 0.0f}, 0);
}

// --- the introduction and the opening strike ---

void CManager::RunIntroduction() {
    // The whole introduction runs within one Step, with its frames drawn from inside its own
    // loops. It ends by setting up the riders and handing over to DUEL_OPEN_SCREEN.
    const int a = g_CurrentDuelRequest.first;
    const int b = g_CurrentDuelRequest.second;
    // The voices depend on the gap between these two. With 70 against 92, side B speaks kind 23
    // and side A 24; with 70 against 85 the gap is under 20 and both speak 24.
    const int abilityA = DuelAbility(a);
    const int abilityB = DuelAbility(b);
    // Side B speaks first: kind 23 when he is 20 or more abler, else 24; then side A.
    introVoice[1] = abilityB - abilityA >= 20 ? 23 : 24;
    introVoice[0] = abilityA - abilityB >= 20 ? 23 : 24;
    // When the duel is not on the screen, the picture, effects and music are left out, but the
    // voices, the sound effects and the change of state still take place.
    const bool shown = g_DuelSceneActive;
    if (shown) {
        StartMatchUiEffect(effects[1], kDuelIntroEffect, kMatchIntroEffectLayer, false, 0.0f, 0.0f);
        info.Setup(a, b, true, g_CurrentDuelRequest.fieldBattle != 0);
        info.Open();
        PlayMatchBgm(b);
        // The window counts two a frame; as many frames as its count at most.
        for (int n = 0; n < kDuelInfoShownTicks && info.tick < kDuelInfoShownTicks; ++n)
            if (RunFrame() != 0 || frame_services::IsQuitRequested()) break;
    }
    DuelSpeak(-1, b, a, -1, introVoice[1]);
    DuelSpeak(-1, a, b, -1, introVoice[0]);
    if (abilityA != abilityB) {
        // The versus picture marks the stronger.
        if (shown) info.versus.PlayWinner(abilityA > abilityB);
        DuelSe(392);
    }
    if (shown) {
        for (int n = 0; n < kDuelInfoStandFrames && !frame_services::IsQuitRequested(); ++n)
            if (RunFrame() != 0) break;
        info.Close();
        StopBgm(kDuelMusicFadeMs);
        // Releases two attachments, 1 and 2. The one started next goes into 3 and is not touched
        // by this.
        ReleaseAttachments(&effects[1], 2);
    }
    DuelSe(393);
    if (shown) {
        StartMatchUiEffect(effects[3], kDuelAfterIntroEffect, kMatchIntroEffectLayer, false, 0.0f, 0.0f);
        GetMessageWin().SetEventPlacement(true);
        PlayBgm(RemapEventTrack(kDuelMusic), kDuelMusicVolume);
        // The old loop is stopped first because PlaySe writes the new handle into arenaSound; the
        // old handle would be lost and its sound could no longer be stopped.
        StopArenaSound();
        if (!frame_services::IsQuitRequested()) (void)PlaySe(kDuelArenaLoop, 1.0f, &arenaSound);
    }
    // Step carries out the fade right after this method returns, so the riders are already placed
    // when the screen comes up.
    fadeIn = true;
    if (abilityA != abilityB) {
        // The abler officer gives the cry. With equal abilities there is none, and battleCry keeps
        // the -1 from Begin.
        battleCry = abilityA > abilityB ? 0 : 1;
        battleCryHeld = DuelSpeak(-1, battleCry == 0 ? a : b, battleCry == 0 ? b : a, -1, 2, EDuelLine::kHeld);
    }
    // The riders take the field once the scene's load is done. The rest of the load is waited
    // for without running frames, so that the duel takes as many frames however fast it loads.
    while (IsBackgroundJobRegistered(&LoadDuelScene)) {
        // The loop goes by whether the job is still registered, so the jobs are polled on both
        // sides of the wait.
        PollBackgroundJobs();
        WaitForBackgroundJob(&LoadDuelScene);
        PollBackgroundJobs();
        // Leaving here keeps sceneReady false and the phase at the introduction, so Update does
        // not touch units that were not set up.
        if (frame_services::IsQuitRequested()) return;
    }
    sceneReady = true;
    for (int s = 0; s < 2; ++s) {
        CUnit& unit = Side(s);
        // The first officer of the request becomes side 0 and the second side 1; the rest of the
        // manager relies on this, for instance when Result compares the points.
        unit.Setup(0, kMatchPoints, s, s == 0 ? a : b, s == 0);
        unit.SetMotion(DUEL_MOTION_SETUP);
    }
    Side(0).SetMotion(DUEL_MOTION_ENTER_A);
    Side(1).SetMotion(DUEL_MOTION_ENTER_B);
    // Has to follow Setup, because the enables are worked out from each unit's spirit and block
    // flag.
    UpdateCommandEnables();
    timer = 0.0f;
    phase = DUEL_OPEN_SCREEN;
}

// Called on each Update until the wait is over, then once more for the blow. It leaves `opening`
// set and moves to the exchange phase, where PlayExchange just waits for both riders to come to
// rest. A blow that takes the last points ends the duel before the first round.
void CManager::OpeningStrike() {
    timer += GetMatchStep();
    if (timer < static_cast<float>(kOpeningWait)) return;
    // Filled in by GetOpeningStrike with the side that is hit. It is used only when there is
    // damage, so a duel without an opening blow leaves both sides at full points.
    int struck = 0;
    const int damage = GetOpeningStrike(g_CurrentDuelRequest.first, g_CurrentDuelRequest.second, &struck, g_CurrentDuelRequest.oneBlow != 0);
    if (damage > 0) Side(struck).LowerPoints(damage);
    opening = true;
    timer = 0.0f;
    phase = DUEL_EXCHANGE;
}

// --- the rounds ---

void CManager::FirstRound() {
    // The battle cry stood until the rounds begin.
    if (battleCryHeld) GetMessageWin().CloseMessage(true);
    // Cleared once the window is closed, so the cry's window is not closed a second time.
    battleCryHeld = false;
    advantageShown = true;
    for (CUnit& unit : units) {
        const int spirit = GetStartingSpirit(unit.officer, true);
        unit.SetSpiritTarget(spirit);
        // A starting spirit above the maximum raises the maximum with it: a maximum of 5 and a
        // start of 6 give 6. Otherwise the later clamps to the maximum would take the surplus
        // away.
        unit.spiritMaximum = std::max(unit.spiritMaximum, spirit);
    }
    // Both columns take the mouse again and replay their opening for the first choice.
    columns.Show();
    UpdateCommandEnables();
    // Must come after UpdateCommandEnables, which rewrites both rows and would switch side B's
    // commands on again.
    DisableEnemyCommands();
    // The round's effect, in the fifth attachment, over the header's round emblem.
    StartMatchUiEffect(effects[kDuelRoundEffectHolder], 273, kMatchUiEffectLayer, false, 0.0f,
                       MatchRoundEffectHeight(GetScreenHeight()));
    DuelSe(kDuelSeRound);
    phase = DUEL_HINT;
}

// Asked for side A and then for side B at the start of each round after the first. A supporter
// sends the duel to that side's cut-in phase, which continues the chain by itself; without one, A
// passes on to B, and B opens the round.
void CManager::CheckSupport(int s) {
    const CUnit& unit = Side(s);
    int helper = -1;
    supportKind[static_cast<std::size_t>(s)] =
        CheckDuelBondSupport(unit.officer, Side(1 - s).officer, round + 1, unit.points, unit.spiritTarget,
                             g_CurrentDuelRequest.fieldBattle != 0, used, &helper);
    supporter[static_cast<std::size_t>(s)] = helper;
    if (supportKind[static_cast<std::size_t>(s)] != 0) {
        const auto free = std::find(used.begin(), used.end(), -1);
        // When no place is free the supporter is simply not noted; his cut-in takes place all the
        // same.
        if (free != used.end()) *free = helper;
        phase = s == 0 ? DUEL_BOND_CUTIN_A : DUEL_BOND_CUTIN_B;
        return;
    }
    if (s == 0) {
        phase = DUEL_BOND_B;
        return;
    }
    RoundOpening();
}

// Reached once both sides' support has been dealt with. The final round goes straight to the
// choice without a hint and keeps side B's row as the rules give it; in the other rounds that row
// is dark until Hint works it out anew.
void CManager::RoundOpening() {
    UpdateCommandEnables();
    if (round == kDuelLastRound) {
        phase = DUEL_CHOOSE;
    } else {
        DisableEnemyCommands();
        phase = DUEL_HINT;
    }
    columns.Show();
    resultState = -1;
}

// Kind 1 restores 20 points and kind 2 one spirit, both held to the unit's maximum: 90 points with
// a maximum of 100 become 100, not 110.
void CManager::SupportCutIn(int s) {
    CUnit& unit = Side(s);
    const std::size_t n = static_cast<std::size_t>(s);
    OpenDimming();
    event_match::CKizunaCutIn().Run(supporter[n]);
    if (supportKind[n] == 1) unit.points = std::min(unit.points + 20, unit.pointsMaximum);
    if (supportKind[n] == 2) unit.SetSpiritTarget(std::min(unit.spiritTarget + 1, unit.spiritMaximum));
    DuelSpeak(supportKind[n] == 1 ? 13433 : 13432, unit.officer, -1, supporter[n], 38);
    DuelSe(kDuelSeGain);
    DuelSpeak(supportKind[n] == 1 ? 13436 : 13435, unit.officer, -1, supporter[n], -1, EDuelLine::kUnderSpeakers,
              supportKind[n] == 1 ? -1 : kDuelSpiritText);
    // The arena comes back once the help has been told.
    CloseDimming();
    // The added spirit may make a dearer command affordable, so the rows are worked out again
    // before the duel goes on.
    UpdateCommandEnables();
    // Side A's cut-in still leaves side B's support to be asked for. After side B's, both are done
    // and the round can open.
    if (s == 0) {
        phase = DUEL_BOND_B;
    } else {
        RoundOpening();
    }
}

// The side whose block flag is set, or -1. NextRound clears both flags before setting at most one,
// so two sides are not blocked at once. With stanceBlocks, side B also counts as blocked after
// announcing an attack, since CanUseCommand then refuses it the holding commands.
int CManager::BlockedSide(bool stanceBlocks) const {
    if (Side(0).flag) return 0;
    if (Side(1).flag || (stanceBlocks && enemyStance == 0)) return 1;
    return -1;
}

// Puts the duel in terms of "own" and "opponent" for side s, so one chooser serves both sides. A
// known of -1 means that the opponent's command is not given, and a stance of -1 that none was
// announced.
MatchChoice CManager::ChoiceFor(int s, int known, int blocked, int stance) const {
    const CUnit& own = Side(s);
    const CUnit& other = Side(1 - s);
    MatchChoice c;
    // The rules count rounds from 1, the manager from 0.
    c.round = round + 1;
    c.own = own.officer;
    c.opponent = other.officer;
    c.ownSupport = supportKind[static_cast<std::size_t>(s)];
    c.opponentSupport = supportKind[static_cast<std::size_t>(1 - s)];
    c.ownPoints = own.points;
    c.opponentPoints = other.points;
    c.ownSpirit = own.spiritTarget;
    c.opponentSpirit = other.spiritTarget;
    c.opponentCommand = known;
    c.duel = true;
    c.blocked = blocked == s;
    c.opponentBlocked = blocked == 1 - s;
    c.stance = stance;
    return c;
}

// Side B may announce whether it will hold or attack, but only against the player's own officer,
// when side A is not blocked and the draw comes out below 75. In all cases the duel goes on to the
// choice.
void CManager::Hint() {
    const int blocked = BlockedSide(true);
    enemyStance = -1;
    const CUnit& b = Side(1);
    if (IsPlayerBushou(static_cast<std::uint32_t>(Side(0).officer)) && blocked != 0 &&
        SeededRandom(100, 1, b.points, b.spiritTarget, round, b.officer, 0) < 75) {
        MatchChoice c = ChoiceFor(1, -1, blocked, -1);
        c.opponentBlocked = false;
        // This command is not stored. It only decides which group side B announces, and
        // ChooseAndResolve later makes the real choice with that stance.
        const int command = ChooseMatchCommand(c);
        const bool holds = command == MATCH_CHARGE || command == MATCH_GUARD;
        // 1 announces a charge or guard, 0 one of the attacks. CanUseCommand then refuses side B
        // the commands of the other group.
        enemyStance = holds ? 1 : 0;
        DuelSe(kDuelSeHint);
        // Runs after the stance is set, so side B's row now lights just the announced group.
        UpdateCommandEnables();
        DuelSpeak(holds ? 13428 : 13426, b.officer, Side(0).officer, -1, holds ? 90 : 91);
    } else {
        UpdateCommandEnables();
    }
    phase = DUEL_CHOOSE;
}

// Called on each Update of the choosing phase and returns without effect until side A has a
// command. Then side B chooses, the exchange is resolved and the way to show it is picked. Points
// and costs are not settled here; that waits for DuelSettleExchange.
void CManager::ChooseAndResolve() {
    const int blocked = BlockedSide(true);
    // For an automatic duel or computer choices, side A's command is picked here too, without
    // knowledge of side B's. The test for a negative command leaves a choice already made alone.
    if ((g_CurrentDuelRequest.automatic != 0 || computerChoices) && Command(0) < 0)
        (void)SetExchangeValue(0, ChooseMatchCommand(ChoiceFor(0, -1, blocked, -1)));
    const int a = Command(0);
    if (a < 0) return;
    // Side B chooses second and is told side A's command as well as the stance it announced.
    const int b = SetExchangeValue(1, ChooseMatchCommand(ChoiceFor(1, a, blocked, enemyStance)));
    // The stance holds for one choice. It is cleared after side B has chosen, because ChoiceFor
    // still needed it.
    enemyStance = -1;
    SExchangeInput in;
    in.round = round + 1;
    in.first = Side(0).officer;
    in.second = Side(1).officer;
    in.firstCommand = a;
    in.secondCommand = b;
    in.firstSupport = supportKind[0];
    in.secondSupport = supportKind[1];
    in.firstPoints = Side(0).points;
    in.secondPoints = Side(1).points;
    in.firstSpirit = Side(0).spiritTarget;
    in.secondSpirit = Side(1).spiritTarget;
    in.duel = true;
    // The outcome stays in the member through the phases that follow: the statements read its
    // gains, the exchange its damage, and NextRound and BlockNotice its winner.
    ResolveMatchExchange(in, &outcome);
    // No command is enabled while the exchange is shown; UpdateCommandEnables brings them back
    // later.
    enabled = {};
    columns.Hide();
    resultState = 0;
    const bool holdA = a == MATCH_CHARGE || a == MATCH_GUARD;
    const bool holdB = b == MATCH_CHARGE || b == MATCH_GUARD;
    const CBushou* officerA = FindBushou(Side(0).officer);
    const CBushou* officerB = FindBushou(Side(1).officer);
    const bool kinds = officerA != nullptr && officerB != nullptr && officerA->kind <= 4 && officerB->kind <= 4;
    // Talk comes at most once in a duel, not in the first round, and only when both commands cost
    // spirit. ShouldStartTalk stands last so that it draws and sets linkedPair only when all the
    // rest holds.
    if (!talkDone && round != 0 && kinds && g_MatchCommandCost[static_cast<std::size_t>(a)] > 0 &&
        g_MatchCommandCost[static_cast<std::size_t>(b)] > 0 && ShouldStartTalk()) {
        talkDone = true;
        phase = DUEL_TALK_A;
        Side(0).SetMotion(DUEL_MOTION_TALK_A);
        Side(1).SetMotion(DUEL_MOTION_READY);
        return;
    }
    // Holding commands are told before any blow, side A's before side B's. If neither side holds,
    // a winning special gets its cut-in first, and everything else goes straight to the motions.
    if (holdA) {
        Side(0).SetMotion(DUEL_MOTION_STEP_A);
        Side(1).SetMotion(DUEL_MOTION_READY);
        phase = DUEL_STATEMENT_A;
    } else if (holdB) {
        Side(0).SetMotion(DUEL_MOTION_READY);
        Side(1).SetMotion(DUEL_MOTION_STEP_B);
        phase = DUEL_STATEMENT_B;
    } else if (outcome.winner == 0 && a == MATCH_SPECIAL) {
        Side(0).SetMotion(DUEL_MOTION_STEP_A);
        Side(1).SetMotion(DUEL_MOTION_READY);
        phase = DUEL_EX_CUTIN;
    } else if (outcome.winner == 1 && b == MATCH_SPECIAL) {
        Side(0).SetMotion(DUEL_MOTION_READY);
        Side(1).SetMotion(DUEL_MOTION_STEP_B);
        phase = DUEL_EX_CUTIN;
    } else {
        PlayExchangeMotions();
    }
}

// Also notes in linkedPair whether either officer names the other, which later selects the lines
// in Step. The first draw is open to every pair. The second is for unlinked officers who both have
// 80 or more and lie within 10 of each other: 85 and 92 qualify, 85 and 96 do not.
bool CManager::ShouldStartTalk() {
    const int a = Side(0).officer;
    const int b = Side(1).officer;
    if (Command(0) == MATCH_SPECIAL || Command(1) == MATCH_SPECIAL) return false;
    linkedPair = DuelNamesInLink(a, b) || DuelNamesInLink(b, a);
    if (SeededRandom(100, 1, a, b, round + 1, 1, 0) < 30) return true;
    const int abilityA = DuelAbility(a);
    const int abilityB = DuelAbility(b);
    if (!linkedPair && abilityA >= 80 && abilityB >= 80 && std::abs(abilityA - abilityB) <= 10)
        return SeededRandom(100, 1, a, b, round + 1, 2, 0) < 30;
    return false;
}

// A charge's gain is paid at once, up to the maximum. A guard has only its sound and line here,
// because its gain is paid in GuardGain once the next round has been counted.
void CManager::StatementA() {
    CUnit& unit = Side(0);
    const int a = Command(0);
    const int b = Command(1);
    if (a == MATCH_CHARGE) {
        unit.SetSpiritTarget(std::min(unit.spiritTarget + outcome.firstGain, unit.spiritMaximum));
        DuelSe(kDuelSeGain);
    } else {
        DuelSe(kDuelSeGuard);
    }
    DuelSpeak(a == MATCH_CHARGE ? 13440 : 13441, unit.officer, Side(1).officer, -1, -1);
    // When side B holds as well, its own statement follows and decides how to go on, so nothing
    // more is settled here.
    if (b == MATCH_CHARGE || b == MATCH_GUARD) {
        Side(0).SetMotion(DUEL_MOTION_READY);
        Side(1).SetMotion(DUEL_MOTION_STEP_B);
        phase = DUEL_STATEMENT_B;
    } else if (b == MATCH_SPECIAL && a != MATCH_GUARD) {
        Side(0).SetMotion(DUEL_MOTION_READY);
        Side(1).SetMotion(DUEL_MOTION_STEP_B);
        phase = DUEL_EX_CUTIN;
    } else {
        PlayExchangeMotions();
    }
}

void CManager::StatementB() {
    CUnit& unit = Side(1);
    const int a = Command(0);
    const int b = Command(1);
    // Raised with max, so a higher state already reached is kept.
    resultState = std::max(resultState, 1);
    if (b == MATCH_GUARD) {
        DuelSe(kDuelSeGuard);
    } else {
        DuelSe(kDuelSeGain);
        unit.SetSpiritTarget(std::min(unit.spiritTarget + outcome.secondGain, unit.spiritMaximum));
    }
    DuelSpeak(b == MATCH_CHARGE ? 13440 : 13441, unit.officer, Side(0).officer, -1, -1);
    // No winner means there is no blow to play, so the next round is started from here and not at
    // the end of PlayExchange. NextRound sets the phase; what is left is a pair of waiting
    // motions, picked by a coin toss.
    if (outcome.winner < 0) {
        NextRound();
        if ((NextRandom(2) & 1) != 0) {
            Side(0).SetMotion(DUEL_MOTION_FACE_OFF);
            Side(1).SetMotion(DUEL_MOTION_FACE_OFF);
        } else {
            Side(0).SetMotion(DUEL_MOTION_IDLE_A);
            Side(1).SetMotion(DUEL_MOTION_IDLE_B);
        }
        // NextRound may have cleared or set a block flag, and the charge changed the spirit, so
        // the rows are worked out after both.
        UpdateCommandEnables();
    } else if (outcome.winner == 0 && a == MATCH_SPECIAL && b != MATCH_GUARD) {
        Side(0).SetMotion(DUEL_MOTION_STEP_A);
        Side(1).SetMotion(DUEL_MOTION_READY);
        phase = DUEL_EX_CUTIN;
    } else if (outcome.winner == 1 && b == MATCH_SPECIAL && a != MATCH_GUARD) {
        Side(0).SetMotion(DUEL_MOTION_READY);
        Side(1).SetMotion(DUEL_MOTION_STEP_B);
        phase = DUEL_EX_CUTIN;
    } else {
        PlayExchangeMotions();
    }
}

// Needs an outcome with a winner, as w picks the speaker and 1 - w the other officer. The winner's
// line comes first, then his cut-in over the dimmed arena, and the exchange follows.
void CManager::ExCutIn() {
    const int w = outcome.winner;
    if (w == 1) resultState = std::max(resultState, 1);
    DuelSpeak(-1, Side(w).officer, Side(1 - w).officer, -1, 2);
    OpenDimming();
    event_match::CExCutIn().Run(Side(w).officer, true);
    CloseDimming();
    PlayExchangeMotions();
}

// Starts the riders' motions for the resolved commands. The timer and the marks are reset
// together, because PlayExchange counts from 0 and uses each mark to let its event happen once.
void CManager::PlayExchangeMotions() {
    const int a = Command(0);
    const int b = Command(1);
    // The commands index the motion table, so a missing one must not get that far.
    if (a >= 0 && b >= 0) {
        Side(0).SetMotion(DuelExchangeMotion(a, b, outcome.winner == 1));
        Side(1).SetMotion(DuelExchangeMotion(b, a, outcome.winner == 0));
    }
    timer = 0.0f;
    marks = {};
    phase = DUEL_EXCHANGE;
}

// The loser of the exchange loses its damage; each side pays its command.
void DuelSettleExchange(CManager& m) {
    // An exchange without a winner costs no points; a winner of 0 makes side 1 lose the damage.
    if (m.outcome.winner >= 0) m.Side(1 - m.outcome.winner).LowerPoints(m.outcome.damage);
    for (int s = 0; s < 2; ++s) {
        CUnit& unit = m.Side(s);
        const int command = m.Command(s);
        // Spirit stops at 0: a target of 1 with a cost of 2 leaves 0, not -1.
        if (command >= 0) unit.SetSpiritTarget(std::max(0, unit.spiritTarget - g_MatchCommandCost[static_cast<std::size_t>(command)]));
    }
    // Less spirit may put commands out of reach, so the rows have to follow.
    m.UpdateCommandEnables();
}

// Called on each Update of the exchange. The normal run takes its step from GetMatchStep, the
// skipped one adds 2 per call, so its marks at 30, 60 and 90 come after 15, 30 and 45 calls. The
// opening strike passes no marks, as its damage was dealt before.
void CManager::PlayExchange(bool skipped) {
    if (skipped) {
        timer += 2.0f;
        if (!marks[0] && timer >= 30.0f) {
            marks[0] = true;
            const int w = outcome.winner;
            const bool heavy = w >= 0 && Command(w) == MATCH_HEAVY;
            // A heavy blow that won has the first claim on the sound, then a guard by either side,
            // then the plain one.
            DuelSe(heavy ? kDuelSeSkipHeavy : (Command(0) == MATCH_GUARD || Command(1) == MATCH_GUARD) ? kDuelSeSkipGuard : kDuelSeSkip);
            DuelSettleExchange(*this);
        }
        if (!marks[1] && timer >= 60.0f) {
            marks[1] = true;
            resultState = 2;
        }
        if (!marks[2] && timer >= 90.0f) {
            marks[2] = true;
            resultState = -1;
        }
    } else if (!opening) {
        timer += GetMatchStep();
        if (!marks[0] && timer >= kRevealMark) {
            marks[0] = true;
            resultState = std::max(resultState, 1);
        }
        if (!marks[1] && timer >= kHitMark) {
            marks[1] = true;
            DuelSettleExchange(*this);
        }
        if (!marks[2] && timer >= kWinnerMark) {
            marks[2] = true;
            resultState = 2;
        }
    }
    // The phase ends when both riders have finished their motions, and not at a set time.
    if (!Side(0).IsIdle() || !Side(1).IsIdle()) return;
    // A rider without points ends the duel at once, however many rounds are left.
    if (Side(0).points == 0 || Side(1).points == 0) {
        resultState = -1;
        phase = DUEL_FINISH;
        return;
    }
    // The opening strike leads to the first round without NextRound, so the round stays 0.
    if (opening) {
        opening = false;
        phase = DUEL_FIRST_ROUND;
        return;
    }
    NextRound();
}

// Reached from Step for the phases it has no handler for. A click counts while the riders stand
// after their talk, or in an exchange whose timer lies strictly between 2 and 120; the opening
// strike cannot be skipped.
void CManager::CheckSkip() {
    if (!click_ || opening) return;
    const bool talk = phase == DUEL_TALK_WAIT;
    if (!talk && !(phase == DUEL_EXCHANGE && timer > 2.0f && timer < 120.0f)) return;
    // During the wait after the talk the exchange motions have not begun, so they are started
    // first. The order matters: PlayExchangeMotions sets the normal exchange phase, which the next
    // line replaces, and SkipMotionToImpact then works on the new motions.
    if (talk) PlayExchangeMotions();
    phase = DUEL_EXCHANGE_SKIPPED;
    for (CUnit& unit : units) unit.SkipMotionToImpact();
    resultState = std::max(resultState, 1);
    timer = 0.0f;
    marks = {};
}

// Raises the round first, so everything below looks back at the finished one through round - 1. It
// then picks one follow-up: a guard's gain, the notice of a block, or directly the question of
// support.
void CManager::NextRound() {
    ++round;
    if (round < kMatchRounds) {
        // Each round's effect takes the fifth attachment over from the last; the final round's
        // own effect the sixth.
        const float roundAt = MatchRoundEffectHeight(GetScreenHeight());
        // FirstRound starts effect 273 for round 0, so round 1 gets 274 and round 4 gets 277, with
        // 278 added on top for the final one.
        StartMatchUiEffect(effects[kDuelRoundEffectHolder], 273 + round, kMatchUiEffectLayer, false, 0.0f, roundAt);
        if (round == kDuelLastRound)
            StartMatchUiEffect(effects[kDuelFinalRoundEffectHolder], 278, kMatchUiEffectLayer, false, 0.0f, roundAt);
        DuelSe(round == kDuelLastRound ? kDuelSeLastRound : kDuelSeRound);
    }
    // A block lasts one round. Both flags are cleared here, and below only the loser to a heavy
    // blow is given a new one.
    Side(0).flag = false;
    Side(1).flag = false;
    // After the last round the counter equals kMatchRounds, Command answers -1, and Finish decides
    // by the points left.
    if (round >= kMatchRounds) {
        resultState = -1;
        phase = DUEL_FINISH;
        return;
    }
    resultState = -1;
    const std::size_t last = static_cast<std::size_t>(round - 1);
    const int a = Side(0).roundValues[last];
    const int b = Side(1).roundValues[last];
    // The guard's gain is tested before the heavy blow, so one round change leads to one of the
    // two phases and not to both.
    if ((a == MATCH_GUARD && outcome.firstGain > 0) || (b == MATCH_GUARD && outcome.secondGain > 0)) {
        phase = DUEL_GUARD_GAIN;
    } else if (outcome.winner == 0 && a == MATCH_HEAVY) {
        Side(1).flag = true;
        phase = DUEL_BLOCK_NOTICE;
    } else if (outcome.winner == 1 && b == MATCH_HEAVY) {
        Side(0).flag = true;
        phase = DUEL_BLOCK_NOTICE;
    } else {
        phase = DUEL_BOND_A;
    }
}

// Pays the gain of a guard from the finished round, up to the maximum, and then lets the support
// checks begin.
void CManager::GuardGain() {
    const std::size_t last = static_cast<std::size_t>(round - 1);
    CUnit& a = Side(0);
    CUnit& b = Side(1);
    if (a.roundValues[last] == MATCH_GUARD && outcome.firstGain >= 1) {
        a.SetSpiritTarget(std::min(a.spiritTarget + outcome.firstGain, a.spiritMaximum));
    } else if (b.roundValues[last] == MATCH_GUARD && outcome.secondGain >= 1) {
        b.SetSpiritTarget(std::min(b.spiritTarget + outcome.secondGain, b.spiritMaximum));
    }
    DuelSe(kDuelSeGain);
    phase = DUEL_BOND_A;
}

void CManager::BlockNotice() {
    // The side hit is the one that did not win. NextRound sends the duel here only when the
    // outcome has a winner.
    const int hit = outcome.winner == 0 ? 1 : 0;
    DuelSpeak(13438, Side(hit).officer, -1, -1, -1, EDuelLine::kPlain, kDuelHeavyText, kDuelSpecialText);
    phase = DUEL_BOND_A;
}

// Commands below MATCH_QUICK hold and those from it on attack, which is how the announced stance
// is applied. The stance limits side B alone. A block takes both the guard and the special, and a
// full spirit rules out charging.
bool CManager::CanUseCommand(int side, int command) const {
    const CUnit& unit = Side(side);
    if (command == MATCH_CHARGE && unit.spiritTarget >= unit.spiritMaximum) return false;
    if ((command == MATCH_GUARD || command == MATCH_SPECIAL) && unit.flag) return false;
    if (unit.spiritTarget < g_MatchCommandCost[static_cast<std::size_t>(command)]) return false;
    if (side == 1 && enemyStance == 1 && command >= MATCH_QUICK) return false;
    if (side == 1 && enemyStance == 0 && command <= MATCH_GUARD) return false;
    return true;
}

// Builds both rows from the present spirit, flags and stance. It must be called again after any of
// these change, and it undoes DisableEnemyCommands.
void CManager::UpdateCommandEnables() {
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < kMatchCommandCount; ++c)
            enabled[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] = CanUseCommand(s, c);
}

void CManager::DisableEnemyCommands() { enabled[1] = {}; }

// Fills the help text and the comparison marks for side A's hovered command. A number outside the
// commands clears the marks but leaves the last help text in its buffer.
void CManager::SetHoveredCommand(int command) {
    if (command < 0 || command >= kMatchCommandCount) {
        compareMarks.fill(-1);
        return;
    }
    const CUnit& a = Side(0);
    const SDuelHelp h = DuelCommandHelp(command, a.spiritTarget, a.spiritMaximum, a.flag);
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    // A string argument of -1 is skipped; the arguments were cleared above, so nothing from
    // another message remains in its place.
    for (int n = 0; n < 2; ++n) {
        const int text = h.arguments[static_cast<std::size_t>(n)];
        if (text >= 0) messages.SetStringArg(GetSystemText(text), n);
    }
    // The help is cut to its buffer on a whole character.
    (void)CopyBig5Text(help, sizeof(help), GetMessage(static_cast<std::uint32_t>(h.message)), sizeof(help) - 1);
    const int abilityA = DuelAbility(a.officer);
    const int abilityB = DuelAbility(Side(1).officer);
    // Side B's choice is still open, so the hovered command is compared with each command side B
    // could answer with.
    for (int c = 0; c < kMatchCommandCount; ++c)
        compareMarks[static_cast<std::size_t>(c)] = DuelCompareMark(command, c, abilityA, abilityB);
}

// --- the end ---

void CManager::Finish() {
    // The loop and the duel's music are stopped before the winner's music starts. An even duel
    // starts no new music.
    StopArenaSound();
    if (g_DuelSceneActive) StopBgm(kDuelMusicFadeMs);
    // Works out the consequences and keeps them. They are reported and applied in ResultCutIn,
    // after the player has seen the result.
    settlement = SettleDuel(g_CurrentDuelRequest, Side(0).points, Side(1).points);
    killed = settlement.killed;
    captured = settlement.captured;
    const int w = Winner();
    // Side A's win or his defeat has its own music.
    if (w >= 0 && g_DuelSceneActive) PlayBgm(RemapEventTrack(w == 0 ? kDuelWonA : kDuelWonB), kDuelMusicVolume);
    if (w < 0) {
        Side(0).SetMotion(DUEL_MOTION_EVEN);
        Side(1).SetMotion(DUEL_MOTION_EVEN);
    } else {
        Side(w).SetMotion(killed ? DUEL_MOTION_WIN_KILLED : DUEL_MOTION_WIN);
        Side(1 - w).SetMotion(killed ? DUEL_MOTION_LOSE_KILLED : DUEL_MOTION_LOSE);
    }
    timer = 0.0f;
    phase = DUEL_RESULT_CUTIN;
}

// Death comes before capture, and both before the margin. Otherwise 21 is for a duel over before
// round 3, counted from 0, or for a lead of 80 with an ability gap of 20: round 5, lead 85 and gap
// 25 give 21, but with gap 10 it is 22.
int DuelResultKind(bool killed, bool captured, int round, int lead, int abilityGap) {
    if (killed) return 25;
    if (captured) return 26;
    return round < 3 || (lead >= 80 && abilityGap >= 20) ? 21 : 22;
}

void CManager::ResultCutIn() {
    const int w = Winner();
    if (w >= 0) {
        const CUnit& winner = Side(w);
        const CUnit& loser = Side(1 - w);
        // Lead and ability gap are both taken from the winner's side, so the gap is negative when
        // the weaker officer won.
        const int kind = DuelResultKind(killed, captured, round, winner.points - loser.points,
                                        DuelAbility(winner.officer) - DuelAbility(loser.officer));
        const int shown = Side(w == 0 ? 0 : 1).officer;
        RecordCall((w == 0 ? "DuelWinCutIn " : "DuelLoseCutIn ") + std::to_string(DuelArg(shown)) + " " + std::to_string(kind));
        // Side A's win is his own cut-in; side B's is told by side B's lose cut-in. The arena is
        // dimmed behind it and comes back as the screen fades out.
        OpenDimming();
        if (w == 0) {
            event_match::CResultWinCutIn().Run(shown, kind);
        } else {
            event_match::CResultLoseCutIn().Run(shown, kind);
        }
        CloseDimming();
        // Started after the cut-in, so the blow is seen as the arena comes back.
        if (killed) Side(w).SetMotion(DUEL_MOTION_FINISHING_BLOW);
    } else {
        RecordCall("DuelEvenCutIn");
        event_match::CResultEvenCutIn().Run();
    }
    // A phase that neither Step nor Update handles, so nothing moves on until the settlement is
    // done and the phase becomes DUEL_RESULT below.
    phase = DUEL_RESULT_SHOWN;
    // The next Step fades the screen out and clears this; Result waits for it.
    fadeOut = true;
    ReportDuelSettlement(g_CurrentDuelRequest, settlement);
    ApplyDuelSettlement(g_CurrentDuelRequest, settlement, true);
    // News spreads only from a duel with a winner, and only when the request is not marked quiet.
    if (w >= 0 && g_CurrentDuelRequest.quiet == 0)
        SpreadMatchNews(Side(w).officer, Side(1 - w).officer, true, 1, g_CurrentDuelRequest.battleRecord);
    phase = DUEL_RESULT;
}

// Does nothing while the fade out is still to come. After that it runs once, as it moves the phase
// to DUEL_DONE first.
void CManager::Result() {
    if (fadeOut) return;
    phase = DUEL_DONE;
    const int a = Side(0).points;
    const int b = Side(1).points;
    // 0 for side A's win, 1 for side B's and 2 for an even duel. The second value changes from
    // Begin's 0 to 1.
    DuelMatchResult() = MatchResult{a > b ? 0 : a < b ? 1 : 2, 1};
    if (IsPlayerBushou(static_cast<std::uint32_t>(Side(0).officer))) {
        RecordPlayerDuel(a > b);
        CPlayRecord& record = GetPlayRecord();
        // Counted before the checks below, so the win that brings the counter to 100 unlocks its
        // entry at once.
        if (a > b && record.recordWordA < kDuelWinCounterCap) ++record.recordWordA;
        if (record.recordWordA >= 100) (void)SetPlayRecordUnlock(kDuelUnlockHundredWins);
        if (record.recordWordA >= 1) (void)SetPlayRecordUnlock(kDuelUnlockFirstWin);
    }
}

// --- the machine ---

void CManager::Step() {
    if (introPending) {
        // Cleared before the call, so the introduction runs once for each Begin.
        introPending = false;
        RunIntroduction();
    }
    // The screen comes up once the introduction has set the arena, and goes down after the
    // result's cut-in.
    if (fadeIn) {
        FadeInScreenAndWait(kDuelFadeIn);
        fadeIn = false;
    }
    if (fadeOut) {
        FadeOutScreenAndWait(kDuelFadeOut);
        fadeOut = false;
    }
    // The phases are shared out between Step and Update: handlers that speak lines or run cut-ins
    // are here, while the timed ones and those that wait for a choice are in Update. A phase not
    // listed here goes to CheckSkip.
    switch (phase) {
    case DUEL_BOND_CUTIN_A: SupportCutIn(0); break;
    case DUEL_BOND_CUTIN_B: SupportCutIn(1); break;
    case DUEL_EX_CUTIN: ExCutIn(); break;
    case DUEL_TALK_A:
        DuelSpeak(linkedPair ? 13448 : 13450, Side(0).officer, Side(1).officer, -1, -1);
        Side(0).SetMotion(DUEL_MOTION_READY);
        Side(1).SetMotion(DUEL_MOTION_TALK_B);
        phase = DUEL_TALK_B;
        break;
    case DUEL_TALK_B:
        DuelSpeak(linkedPair ? 13449 : 13451, Side(1).officer, Side(0).officer, -1, -1);
        timer = 0.0f;
        Side(0).SetMotion(DUEL_MOTION_FACE_OFF_A);
        Side(1).SetMotion(DUEL_MOTION_FACE_OFF_B);
        phase = DUEL_TALK_WAIT;
        break;
    case DUEL_STATEMENT_A: StatementA(); break;
    case DUEL_STATEMENT_B: StatementB(); break;
    case DUEL_HINT: Hint(); break;
    case DUEL_FIRST_ROUND: FirstRound(); break;
    case DUEL_GUARD_GAIN: GuardGain(); break;
    case DUEL_BLOCK_NOTICE: BlockNotice(); break;
    default: CheckSkip(); break;
    }
    // Tested outside the switch, whose default branch does nothing for this phase because a click
    // cannot skip it.
    if (phase == DUEL_RESULT_CUTIN) ResultCutIn();
    // A click serves a single Step; one that came at the wrong moment is dropped and cannot skip a
    // later exchange.
    click_ = false;
}

void CManager::Update() {
    if (loading.opened) loading.Close();
    // The dimming's fade out has run its course: the filter goes.
    if (dimTransform.kind == CCmnSetVSTrans2D::kClose && dimTransform.counter >= dimTransform.duration &&
        dimming.IsVisible()) {
        dimming.SetVisible(false);
        ResetControlTransform(dimTransform);
    }
    // Until the introduction has set up both riders there is nothing to advance. Only the loading
    // window and the dimming are looked after before this.
    if (!sceneReady) return;
    backdrop.Update();
    GetMatchCamera().Update();
    switch (phase) {
    // Lasts a single Update and leaves its step in the timer, which OpeningStrike goes on
    // counting.
    case DUEL_OPEN_SCREEN:
        timer += GetMatchStep();
        phase = DUEL_OPENING_WAIT;
        break;
    case DUEL_OPENING_WAIT: OpeningStrike(); break;
    case DUEL_BOND_A: CheckSupport(0); break;
    case DUEL_BOND_B: CheckSupport(1); break;
    case DUEL_CHOOSE: ChooseAndResolve(); break;
    case DUEL_TALK_WAIT:
        timer += GetMatchStep();
        // Without a click the exchange starts by itself after this wait; CheckSkip can start it
        // sooner.
        if (timer >= static_cast<float>(kTalkWait)) PlayExchangeMotions();
        break;
    case DUEL_EXCHANGE: PlayExchange(false); break;
    case DUEL_EXCHANGE_SKIPPED: PlayExchange(true); break;
    case DUEL_FINISH: Finish(); break;
    case DUEL_RESULT: Result(); break;
    default: break;
    }
    // The units move after the phase has been handled, so a motion set above begins in this same
    // call, and PlayExchange's test for resting riders sees the state left by the previous one.
    for (CUnit& unit : units) unit.Update();
}

}  // namespace ikkiuchi
