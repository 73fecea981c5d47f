// The debate manager: its life cycle, the seat look-up and the rounds of a debate.
#include "events/debate/debate_manager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/frame_services.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "events/debate/debate_frame.h"
#include "data/bushou.h"
#include "data/play_record.h"
#include "data/system_data.h"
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
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/player.h"
#include "rules/player_record.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/officer_voice.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/fade_filter.h"
#include "ui/system/help_once.h"
#include "ui/system/choice_box.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/input_state.h"

namespace zessen {

namespace {

constexpr int kDebateMetLimit = 1000;
constexpr std::size_t kDebateOptionBytes = 64;
constexpr int kDebatePasses = 200000;
constexpr int kDebateOfficerLimit = 1300;
constexpr int kDebateCityLimit = 60;
// The message window's face slots: left and right.
constexpr int kDebateFaceLeft = 0;
constexpr int kDebateFaceRight = 2;
constexpr int kDebateLead = 79;
constexpr int kDebateAbilityLead = 19;
constexpr int kDebateSupportPoints = 20;
constexpr int kDebateWinsUnlock = 10;
constexpr int kDebateFirstWinUnlock = 19;
constexpr int kDebateWinsForUnlock = 99;
constexpr int kDebateDeclareBar = 74;
constexpr int kDebateMusic = 32;
constexpr int kDebateWonA = 64;
constexpr int kDebateWonB = 65;
constexpr float kHallMusicVolume = 0.5f;
constexpr int kHallMusicFadeMs = 1000;
constexpr int kDebateDimLevel = 4;
constexpr int kDebateDimLayer = 4;
constexpr float kDebateOpeningEnd = 260.0f;
// The match camera's look at the debaters: motion 5 on the first track, turned half round and
// moved along the hall when side A argues from the far place.
constexpr int kDebateCameraTrack = 0;
constexpr int kDebateCameraMotion = 5;
constexpr float kDebateCameraHalfTurn = 3.14159265f;
constexpr float kDebateCameraFarOffset = -135.0f;
constexpr float kDebateCameraFarOffsetKind2 = 80.0f;
constexpr float kDebateCameraNearOffsetKind1 = 135.0f;
// The hall's own effects and their holders.
constexpr int kDebateCourtyardEffect = 193;
constexpr int kDebateIntroductionEffect = 269;
constexpr int kDebateRoundEffect = 273;
constexpr int kDebateLastRoundEffect = 278;
constexpr std::size_t kCourtyardHolder = 0;
constexpr std::size_t kIntroductionHolder = 1;
constexpr std::size_t kRoundHolder = kDebateRoundEffectHolder;
constexpr std::size_t kLastRoundHolder = 3;
// The commands' names (system texts).
constexpr int kGuardName = 42;
constexpr int kHeavyName = 44;
constexpr int kSpecialName = 50;
constexpr std::size_t kVersusHolder = 4;
constexpr int kDebateVersusEffect = 224;
constexpr int kDebateVersusTicks = 90;
constexpr int kDebateFirstLine = 34;
constexpr int kDebateAnswerLine = 35;
constexpr int kDebateIntroductionSe = 393;
constexpr int kDebateVoiceFadeMs = 100;
constexpr int kDebateHelpTopic = 53;
constexpr int kDebateResultPause = 12;
// The sounds of the rounds: a round begins (the last one with its own), side B declares, a side
// gains spirit, guards; the hall's loop (the courtyard's, or any other hall's).
constexpr int kDebateRoundSe = 394;
constexpr int kDebateLastRoundSe = 395;
constexpr int kDebateDeclareSe = 396;
constexpr int kDebateSpiritSe = 7;
constexpr int kDebateGuardSeA = 389;
constexpr int kDebateGuardSeB = 512;
constexpr int kDebateCourtyardLoop = 390;
constexpr int kDebateHallLoop = 516;

// The actions of the winner and of a reacting side by (own command, other's command).
constexpr std::array<std::array<int, kMatchCommandCount>, kMatchCommandCount> kDebateWinnerActions{{
    {20, 20, 21, 22, 22},
    {23, 23, 24, 24, 24},
    {29, 29, 29, 29, 30},
    {26, 26, 26, 26, 27},
    {32, 32, 32, 32, 32},
}};
constexpr std::array<std::array<int, kMatchCommandCount>, kMatchCommandCount> kDebateReactionActions{{
    {20, 20, 22, 22, 22},
    {23, 23, 23, 25, 23},
    {29, 29, 30, 30, 31},
    {26, 26, 27, 27, 28},
    {32, 32, 32, 32, 33},
}};

// The limit applies to the officer being learned of: with a = 1200 and b = 5, officer 1200 learns
// of 5, but 5 does not record 1200. If either officer is missing, neither learns.
void DebateLearn(int a, int b) {
    CBushou* x = FindBushou(a);
    CBushou* y = FindBushou(b);
    if (x == nullptr || y == nullptr) return;
    if (b < kDebateMetLimit) x->SetKnowsBushou(b, true);
    if (a < kDebateMetLimit) y->SetKnowsBushou(a, true);
}

// A line of the speaker toward the listener, who fills officer slot 1.
SDebateSpeech Speech(int message, int speaker, int listener = -1, int situation = -1) {
    SDebateSpeech speech;
    speech.message = message;
    speech.speaker = speaker;
    speech.listener = listener;
    speech.situation = situation;
    speech.fills.officers = {speaker, listener, -1, -1, -1};
    return speech;
}

// A round outside the match gives -1, the same value that callers read as no command chosen.
int CommandAt(const CUnit& unit, int round) {
    return round >= 0 && round < kMatchRounds ? unit.roundValues[static_cast<std::size_t>(round)] : -1;
}

}  // namespace

// One manager serves every debate and keeps its state between them, which is why Begin resets the
// fields and End releases what they hold.
CManager& GetDebateManager() {
    static CManager manager;
    return manager;
}

// Writes to the current round's entry, which ChooseAndResolve reads back as side A's command. A
// bad side or round stores nothing, though the value is still returned.
int CManager::SetExchangeValue(int side, int value) {
    if (side < 0 || side > 1 || round < 0 || round >= kMatchRounds) return value;
    debaters[static_cast<std::size_t>(side)].roundValues[static_cast<std::size_t>(round)] = value;
    return value;
}

// Every phase change goes into the list as well, which grows until Begin empties it.
void CManager::SetPhase(int next) {
    phase = next;
    phases.push_back(next);
}

// The arguments belong to the shared message manager, so those of the previous message are cleared
// before the new ones are set and the text is fetched.
const char* FillDebateMessage(int message, const SDebateFills& fills) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    // Officer ids outside 0 to 1299 become -1, the mark of an empty slot; the cities below are
    // treated likewise, with 0 to 59 accepted.
    const auto officer = [](int id) { return id >= 0 && id < kDebateOfficerLimit ? id : -1; };
    const std::array<int, 5>& o = fills.officers;
    m.SetBushouArgs(officer(o[0]), officer(o[1]), officer(o[2]), officer(o[3]), officer(o[4]));
    for (std::size_t i = 0; i < fills.places.size(); ++i) {
        const int city = fills.places[i];
        m.SetPlaceArgAt(city >= 0 && city < kDebateCityLimit ? city : -1, static_cast<int>(i));
    }
    for (std::size_t i = 0; i < fills.numbers.size(); ++i) m.SetNumberArg(fills.numbers[i], static_cast<int>(i));
    // The system texts are copied into the string slots as text.
    for (std::size_t i = 0; i < fills.texts.size(); ++i)
        if (fills.texts[i] >= 0) m.SetStringArg(GetSystemText(fills.texts[i]), static_cast<int>(i));
    return GetMessage(static_cast<std::uint32_t>(message));
}

void CManager::Say(int message, int speaker, int situation) {
    SDebateSpeech speech;
    speech.message = message;
    speech.speaker = speaker;
    speech.situation = situation;
    Say(speech);
}

void CManager::Say(SDebateSpeech speech) {
    // A speech that names no officer for slot 0 gets its speaker there, so the short overload
    // needs no fills.
    if (speech.fills.officers[0] < 0) speech.fills.officers[0] = speech.speaker;
    // The speech is recorded and passed to the hook before the screen is considered, so a debate
    // without a screen leaves the same kind of trace.
    said.push_back(speech);
    if (speechHook != nullptr) speechHook(speech);
    if (!present || left) return;
    // The speaker's line plays beside what already sounds; a speech without a message of its own
    // shows the line's text.
    int voiceText = kNoVoiceMessage;
    int channel = -1;
    if (speech.situation >= 0 && speech.speaker >= 0)
        channel = PlayOfficerVoiceBeside(speech.situation, speech.speaker, speech.listener, &voiceText);
    // A positive message is shown as it is, a negative one gives way to the text of the voice
    // line, and 0 shows nothing. The call with -1 and situation 96 thus voices that situation and
    // shows its words.
    const int message = speech.message > 0 ? speech.message : speech.message < 0 ? voiceText : 0;
    if (message <= 0 || message == kNoVoiceMessage) return;
    const char* text = FillDebateMessage(message, speech.fills);
    // A message the tables do not hold shows nothing.
    if (text == nullptr || *text == '\0') return;
    const int face = speech.face ? speech.speaker : -1;
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(face, text, speech.faceLeft ? kDebateFaceLeft : kDebateFaceRight);
    win.CloseMessage(true);
    // The line ends with what it says.
    if (channel == 0 || channel == 1) StopVoice(1u << static_cast<unsigned>(channel), kDebateVoiceFadeMs);
    // Once left is set, later speeches are still recorded but no longer voiced or shown, and Step
    // does nothing more.
    if (frame_services::IsQuitRequested()) left = true;
}

int CManager::Choose(const SMissionChoice& choice) {
    // The count is held to 2 or 3 because the text arrays below have three entries.
    const int count = std::clamp(choice.count, 2, 3);
    // The hook answers before the screen is asked, and its answer is clamped to the options;
    // without a hook or a screen the first option is taken.
    if (choiceHook != nullptr) return std::clamp(choiceHook(choice), 0, count - 1);
    if (!present) return 0;
    // Each option with its officer, cut to 64 bytes on a whole character; the texts are copied,
    // never formats.
    std::array<std::array<char, kDebateOptionBytes + 1>, 3> texts{};
    std::array<const char*, 3> answers{};
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        SDebateFills option;
        option.officers[0] = choice.optionOfficers[i];
        (void)CopyBig5Text(texts[i].data(), texts[i].size(), FillDebateMessage(choice.options[i], option), kDebateOptionBytes);
        answers[i] = texts[i].data();
    }
    std::array<char, 256> question{};
    (void)CopyBig5Text(question.data(), question.size(), FillDebateMessage(choice.prompt, choice.fills), question.size() - 1);
    const int answer = RunChoiceBox(question.data(), count, answers.data());
    // An answer outside the options counts as leaving. The returned 0 is then no real choice, so a
    // caller has to look at left.
    if (answer < 0 || answer >= count) {
        left = true;
        return 0;
    }
    return answer;
}

void CManager::PlayMusic(int slot) {
    // The slot is remembered even when nothing is played.
    music = slot;
    if (present) PlayBgm(RemapEventTrack(slot), kHallMusicVolume);
}

int CManager::IdleAction() const { return g_CurrentDebateRequest.flagB != 0 ? kActionIdleB : kActionIdleA; }

// UpdateExchange waits for this before it goes on to another round or to the end.
bool CManager::DebatersIdle() const {
    return std::all_of(debaters.begin(), debaters.end(), [](const CUnit& u) { return u.action == kActionIdleA || u.action == kActionIdleB; });
}

void CManager::Begin() {
    advantageShown = false;
    columns = {};
    const DebateRequest& r = g_CurrentDebateRequest;
    round = 0;
    outcome = ExchangeOutcome{};
    twoViews = false;
    said.clear();
    phases.clear();
    left = false;
    mission = SMissionNegotiation{};
    // An entry of -1 is free; CheckBond fills the first free one with each supporter it finds.
    usedSupporters.fill(-1);
    bondKind = {};
    bondPartner = {-1, -1};
    blocked = {};
    experience = {};
    commands = {-1, -1};
    lampStates.fill(-1);
    stance = -1;
    // Until SetupDebaters or the mission's set-up has prepared the scene, Update must not touch
    // the units.
    sceneReady = false;
    debateInMission = false;
    opening = false;
    fadeIn = false;
    fadeOut = false;
    linePending = false;
    voiceChannel = -1;
    skipLine = false;
    cutIn = -1;
    cutInVariant = -1;
    music = -1;
    savedPhase = -1;
    mapCameraSaved = false;
    // A negative mark is unset. UpdateExchange reads a negative endMark as reactions that have not
    // been started.
    damageMark = windowMark = endMark = -1.0f;
    // Winner 2 with a second value of 0 is the unsettled result; WriteResult replaces it and sets
    // the second value to 1, even for a draw.
    DebateMatchResult() = MatchResult{2, 0};
    // The dimming layer is created now but kept invisible, so the cut-ins can switch it on and off
    // around themselves.
    dimming.Hide();
    dimming.Show(kDebateDimLevel, kDebateDimLayer);
    dimming.SetVisible(false);
    if (FindBushou(r.first) != nullptr && FindBushou(r.second) != nullptr) DebateLearn(r.first, r.second);
    SetPhase(r.missionDebate != 0 ? DP_MISSION_SETUP : DP_DEBATE_START);
}

void CManager::ShowNegotiationWindow(bool shown) {
    // Only the shown hall has windows.
    if (shown == negotiationShown || (shown && !AreDebateFiguresShown())) return;
    // Opening needs the shown hall, but closing does not, so End can close the window after the
    // hall has been hidden.
    if (shown) negotiation.Open();
    else negotiation.Close();
    negotiationShown = shown;
}

void CManager::StartSceneEffect(std::size_t holder, int kind, float y) {
    if (holder >= sceneEffects.size() || !AreDebateFiguresShown()) return;
    SEffectAttachment& h = sceneEffects[holder];
    // The courtyard effect stands in the world at the scene origin; the other holders play as
    // overlays on the screen.
    if (holder == kCourtyardHolder) {
        // The holder is emptied first, so a repeated start replaces the effect.
        ReleaseAttachments(&h, 1);
        const vhgl::S_VECTOR4 at{kMatchSceneOrigin[0], kMatchSceneOrigin[1], kMatchSceneOrigin[2], 1.0f};
        (void)StartAttachedEffect(&h, 1, kind, -1, -1, at, {0.0f, 0.0f, 1.0f, 1.0f}, false);
    } else {
        // The versus banner plays on the introductions' layer at its own size, the introduction's
        // there at the screen's scale, the rounds' on the windows' layer at the screen's scale.
        const bool versus = holder == kVersusHolder;
        const int layer = versus || holder == kIntroductionHolder ? kMatchIntroEffectLayer : kMatchUiEffectLayer;
        StartMatchUiEffect(h, kind, layer, versus, 0.0f, y);
    }
}

void CManager::PlayHallSe(int id) {
    if (AreDebateFiguresShown() && !frame_services::IsQuitRequested()) (void)PlaySe(id);
}

void CManager::StopHallLoop() {
    if (hallLoop != 0) (void)StopSe(hallLoop, 0);
    hallLoop = 0;
}

bool CManager::WinnersLineSounds() const {
    // A requested voice may still be loading and not yet sounding, so both states count. Without a
    // pending line the channel, which may be -1, is not asked about.
    return linePending && (IsVoiceChannelBusy(voiceChannel) || IsVoiceChannelLoading(voiceChannel));
}

void CManager::PlaceMessageLow(bool low) {
    if (present || AreDebateFiguresShown()) GetMessageWin().SetEventPlacement(low);
}

void CManager::End() {
    // Cleanup follows the order of use: windows, sounds and effects go before the units. It runs
    // after a finished debate as well as after one that was left.
    if (loading.opened) loading.Close();
    PlaceMessageLow(false);
    StopHallLoop();
    if (AreDebateFiguresShown()) StopBgm(kHallMusicFadeMs);
    CloseMapView();
    dimming.Hide();
    dimming.SetVisible(false);
    ReleaseAttachments(sceneEffects.data(), sceneEffects.size());
    ShowNegotiationWindow(false);
    ReleaseLamps();
    // The units release their figures before the arrays are replaced; assigning fresh units first
    // would lose the slot numbers needed to destroy them.
    for (CUnit& seat : seats) seat.Release();
    for (CUnit& debater : debaters) debater.Release();
    seats = {};
    debaters = {};
    lampStates.fill(-1);
    music = -1;
    // No value stands between negotiations.
    mission = SMissionNegotiation{};
    // With phase -1 Update returns early until the next Begin.
    phase = -1;
}

bool CManager::CanUseCommand(int side, int command) const {
    if (side < 0 || side > 1 || command < 0 || command >= kMatchCommandCount) return false;
    const CUnit& u = debaters[static_cast<std::size_t>(side)];
    // Charging is refused at full spirit, since it could add nothing.
    if (command == MATCH_CHARGE && u.spiritTarget >= u.spiritMaximum) return false;
    // A block forbids guard and special for the one round it stands; NextRound clears it before
    // deciding on a new one.
    if ((command == MATCH_GUARD || command == MATCH_SPECIAL) && blocked[static_cast<std::size_t>(side)]) return false;
    if (u.spiritTarget < g_MatchCommandCost[static_cast<std::size_t>(command)]) return false;
    // Side B's announced stance binds it: 0 rules out the commands up to MATCH_GUARD, 1 those from
    // MATCH_QUICK on, and -1 rules out none.
    if (side == 1 && stance == 0 && command <= MATCH_GUARD) return false;
    if (side == 1 && stance == 1 && command >= MATCH_QUICK) return false;
    return true;
}

// In a mission the place is that of the seat whose officer is the request's first mission value;
// without such a seat, or with the look-up off, side A's debater stands in.
std::array<float, 4> CManager::GetPlayerSeatPosition() const {
    if (g_CurrentDebateRequest.missionDebate != 0 && !seatLookupOff) {
        const int player = g_CurrentDebateRequest.missionValues[0];
        for (const CUnit& seat : seats)
            if (seat.seat >= 0 && seat.officer == player && player >= 0) return seat.position;
    }
    return debaters[0].position;
}

// Repeats the search of GetPlayerSeatPosition, so a change to one must be made in the other, or
// the angle and the position could come from different people.
float CManager::GetPlayerSeatAngle() const {
    if (g_CurrentDebateRequest.missionDebate != 0 && !seatLookupOff) {
        const int player = g_CurrentDebateRequest.missionValues[0];
        for (const CUnit& seat : seats)
            if (seat.seat >= 0 && seat.officer == player && player >= 0) return seat.angle;
    }
    return debaters[0].angle;
}

void CManager::UpdateLamps() {
    SLampInput in;
    in.pointsA = debaters[0].points;
    in.pointsB = debaters[1].points;
    in.round = round;
    // A mission counts as negotiation except while its debate runs, when the lamps follow the
    // points.
    in.negotiation = g_CurrentDebateRequest.missionDebate != 0 && !debateInMission;
    in.flagB = g_CurrentDebateRequest.flagB != 0;
    lampStates = ComputeLampStates(in);
    ShowLampStates(in.negotiation);
}

// Needs flag B in its final state, since the debaters' places depend on it; DebateIntroduction
// settles the flag before calling this.
void CManager::SetupDebaters() {
    const DebateRequest& r = g_CurrentDebateRequest;
    sceneReady = true;
    if (r.kind == 3) StartSceneEffect(kCourtyardHolder, kDebateCourtyardEffect);
    SetupLamps();
    debaters[0].Setup(0, kMatchPoints, 0, r.first, true);
    debaters[1].Setup(0, kMatchPoints, 1, r.second, false);
    // The entering action lasts 120 units and then turns into the idle one, which is what the
    // opening waits for.
    for (CUnit& d : debaters) (void)d.SetAction(kActionDebaterEnters);
}

void CManager::Step() {
    if (left) return;
    if (phase >= DP_MISSION_SETUP && phase <= DP_MISSION_CONCLUSION) StepMissionPhase();
    else if (phase == DP_MAP_VIEW) StepMapView();
    else StepDebatePhase();
    // Phases merely ask for a fade. It runs after the phase's work, so the scene has been set up
    // before the screen is faded in.
    if (sceneFades && fadeIn) FadeInScreenAndWait(kDebateSceneFadeIn);
    if (sceneFades && fadeOut) FadeOutScreenAndWait(kDebateSceneFadeOut);
    // The requests are dropped even with scene fades off, so none of them appears at a later
    // phase.
    fadeIn = false;
    fadeOut = false;
}

void CManager::Update() {
    if (loading.opened) loading.Close();
    // The units stand still during the map view, and nothing runs before Begin or after End.
    if (phase < 0 || phase == DP_MAP_VIEW) return;
    if (!sceneReady) {
        // Before the scene is ready just the mission's first phase has work here; in a plain
        // debate DebateIntroduction prepares it from Step.
        if (phase == DP_MISSION_SETUP) SetupMissionScene();
        return;
    }
    if (phase == DP_DEBATE_START) return;
    // The phase logic runs before the units, so an action it sets is already current when they
    // update in the same pass.
    UpdateDebatePhase();
    for (CUnit& seat : seats)
        if (seat.seat >= 0) seat.Update();
    for (CUnit& debater : debaters)
        if (debater.officer >= 0) debater.Update();
    MoveNegotiationGauge();
}

// Handles the phases that speak, show cut-ins or look at the mouse; UpdateDebatePhase handles
// those that wait, choose or count time.
void CManager::StepDebatePhase() {
    const DebateRequest& r = g_CurrentDebateRequest;
    switch (phase) {
        case DP_DEBATE_START: DebateIntroduction(); break;
        case DP_ADVANTAGE: {
            // The line waits until side A has finished entering and is idle.
            if (debaters[0].action != kActionIdleA && debaters[0].action != kActionIdleB) break;
            const std::size_t other = debaters[0].officer == r.advantaged ? 1 : 0;
            CUnit& u = debaters[other];
            // The side without the advantage starts lower: an advantage of 3 turns 100 points into
            // 85, and a very large one stops at 20.
            u.points = std::max(kDebateSupportPoints, u.points - 5 * r.advantage);
            u.pointsMaximum = std::max(u.pointsMaximum, u.points);
            Say(Speech(debaters[0].officer == r.advantaged ? 13455 : 13456, debaters[0].officer, debaters[1].officer));
            endMark = kDebateOpeningEnd;
            // DP_EXCHANGE is entered with opening still set, so no blows are played:
            // UpdateExchange waits for both debaters to be idle and passes on to the first round.
            SetPhase(DP_EXCHANGE);
            break;
        }
        case DP_BOND_CUTIN_A: BondCutIn(0); break;
        case DP_BOND_CUTIN_B: BondCutIn(1); break;
        case DP_EX_CUTIN: {
            // Every path into this phase has a winner, so the index is never -1.
            const int winner = debaters[static_cast<std::size_t>(outcome.winner)].officer;
            Say(-1, winner, 96);
            if (AreDebateFiguresShown() && !left) {
                // The hall is dimmed behind the winner's big cut-in.
                dimming.SetVisible(true);
                event_match::CExCutIn().Run(winner, false);
                dimming.SetVisible(false);
            }
            // The exchange starts even when the hall is hidden, because damage and costs are
            // applied there.
            StartExchange();
            break;
        }
        case DP_SPECIAL_A:
        case DP_SPECIAL_B: {
            const std::size_t s = phase == DP_SPECIAL_A ? 0 : 1;
            CUnit& u = debaters[s];
            const int mine = commands[s];
            const int theirs = commands[1 - s];
            // A charge takes its spirit now, up to the maximum; a guard's gain waits for
            // DP_GUARD_GAIN, after the round has changed.
            if (mine == MATCH_CHARGE) {
                const int gain = s == 0 ? outcome.firstGain : outcome.secondGain;
                u.spiritTarget = std::min(u.spiritMaximum, u.spiritTarget + gain);
                PlayHallSe(kDebateSpiritSe);
            } else {
                PlayHallSe(s == 0 ? kDebateGuardSeA : kDebateGuardSeB);
            }
            Say(Speech(mine == MATCH_CHARGE ? 13459 : 13460, u.officer, debaters[1 - s].officer));
            const int otherSide = static_cast<int>(1 - s);
            // Side B takes its own turn when it also chose a charge or guard. Otherwise the attack
            // on this side is played, or, if nobody won in side B's turn, the round ends without
            // an exchange.
            if (s == 0 && theirs <= MATCH_GUARD) {
                (void)debaters[1].SetAction(17);
                SetPhase(DP_SPECIAL_B);
            } else if (s == 1 && outcome.winner < 0) {
                NextRound();
                for (CUnit& d : debaters) (void)d.SetAction(IdleAction());
            } else if (outcome.winner == otherSide && theirs == MATCH_SPECIAL && mine != MATCH_GUARD) {
                (void)debaters[1 - s].SetAction(17);
                SetPhase(DP_EX_CUTIN);
            } else {
                StartExchange();
            }
            break;
        }
        case DP_DECLARATION: Declare(); break;
        case DP_EXCHANGE: {
            // A click cuts the winner's line short.
            const CMouseState* mouse = FindMouseState();
            // The click just stops the voice and sets the flag; UpdateExchange then starts the
            // reactions without waiting and uses the shorter end time.
            if (linePending && !skipLine && mouse != nullptr && mouse->IsClick(kMouseLeft)) {
                if (voiceChannel == 0 || voiceChannel == 1) StopVoice(1u << static_cast<unsigned>(voiceChannel), kDebateVoiceFadeMs);
                skipLine = true;
            }
            break;
        }
        case DP_FIRST_ROUND: FirstRound(); break;
        case DP_GUARD_GAIN: {
            // NextRound enters this phase when a guard has gained spirit, so if it was not side
            // A's it was side B's.
            const std::size_t s = commands[0] == MATCH_GUARD && outcome.firstGain > 0 ? 0 : 1;
            const int gain = s == 0 ? outcome.firstGain : outcome.secondGain;
            debaters[s].spiritTarget = std::min(debaters[s].spiritMaximum, debaters[s].spiritTarget + gain);
            PlayHallSe(kDebateSpiritSe);
            SetPhase(DP_BOND_A);
            break;
        }
        case DP_BLOCK_NOTICE: {
            // The blocked side's officer and the names of the commands it cannot use and of the
            // one that struck it; no face.
            SDebateSpeech notice = Speech(13439, debaters[blocked[0] ? 0 : 1].officer);
            notice.fills.texts = {kGuardName, kSpecialName, kHeavyName};
            notice.face = false;
            Say(notice);
            SetPhase(DP_BOND_A);
            break;
        }
        case DP_RESULT_CUTIN: ResultCutIn(); break;
        default: break;
    }
}

void AimDebateMatchCamera(bool flagB, int kind) {
    CMatchCamera& camera = GetMatchCamera();
    // Flag B puts side A at the far place, so the same camera motion is turned by half a circle to
    // view the debaters from the other end.
    if (flagB) {
        const float z = kind == 2 ? kDebateCameraFarOffsetKind2 : kDebateCameraFarOffset;
        camera.PlayMotionAround(kDebateCameraTrack, kDebateCameraMotion, kDebateCameraHalfTurn, {0.0f, 0.0f, z, 1.0f}, false);
    } else if (kind == 1) {
        camera.PlayMotionAround(kDebateCameraTrack, kDebateCameraMotion, 0.0f, {0.0f, 0.0f, kDebateCameraNearOffsetKind1, 1.0f}, false);
    } else {
        camera.PlayMotion(kDebateCameraTrack, kDebateCameraMotion, 0.0f, false);
    }
}

void CManager::DebateIntroduction() {
    DebateRequest& r = g_CurrentDebateRequest;
    const bool shown = AreDebateFiguresShown();
    StartSceneEffect(kVersusHolder, kDebateVersusEffect);
    versus.Setup(r.first, r.second, false, false);
    if (shown) versus.Open();
    // Side B's own music while the two are shown to each other.
    if (present) PlayMatchBgm(r.second);
    if (shown) {
        // The window counts two a frame; as many frames as its count at most.
        for (int n = 0; n < kDebateVersusTicks && versus.tick < kDebateVersusTicks; ++n) {
            if (RunFrame() != 0 || frame_services::IsQuitRequested()) {
                left = true;
                break;
            }
        }
    }
    // Side A opens when flag B is set, else side B; the other answers.
    const bool aFirst = r.flagB != 0;
    Say(-1, aFirst ? r.first : r.second, kDebateFirstLine);
    Say(-1, aFirst ? r.second : r.first, kDebateAnswerLine);
    // The debaters take the hall once its load is done.
    const bool loaded = !left && WaitForDebateSceneLoad();
    // The window closes and the music stops before the failed load is handled, so leaving here
    // does not keep them running.
    if (shown) versus.Close();
    if (present) StopBgm(kHallMusicFadeMs);
    if (!loaded) {
        left = true;
        return;
    }
    // Who argues from the far side follows how the two address each other.
    const bool known = FindBushou(r.first) != nullptr && FindBushou(r.second) != nullptr;
    // The else matters: at most one branch may change the flag, or the second could undo what the
    // first has just done. The opening lines above used the flag's earlier value.
    if (known && r.flagB != 0 && GetBushouAddressFormById(static_cast<std::uint32_t>(r.first), static_cast<std::uint32_t>(r.second)) == 0)
        r.flagB = 0;
    else if (known && r.flagB == 0 &&
             GetBushouAddressFormById(static_cast<std::uint32_t>(r.second), static_cast<std::uint32_t>(r.first)) == 0)
        r.flagB = 1;
    ReleaseAttachments(&sceneEffects[kVersusHolder], 1);
    if (shown) (void)PlaySe(kDebateIntroductionSe);
    StartSceneEffect(kIntroductionHolder, kDebateIntroductionEffect);
    // The camera, the places and the lamps read flag B, so they come after it has been settled.
    AimDebateMatchCamera(r.flagB != 0, r.kind);
    SetupDebaters();
    fadeIn = true;
    SetPhase(DP_DEBATE_MUSIC);
    // An earlier loop is stopped before its handle is reused; otherwise nothing could stop it
    // later.
    StopHallLoop();
    if (shown && !frame_services::IsQuitRequested())
        (void)PlaySe(r.kind == 3 ? kDebateCourtyardLoop : kDebateHallLoop, 1.0f, &hallLoop);
    UpdateLamps();
}

void CManager::UpdateDebatePhase() {
    const DebateRequest& r = g_CurrentDebateRequest;
    switch (phase) {
        case DP_DEBATE_MUSIC:
            PlayMusic(kDebateMusic);
            SetPhase(DP_ADVANTAGE_CHECK);
            break;
        case DP_ADVANTAGE_CHECK:
            PlaceMessageLow(true);
            // While this is set, UpdateExchange leaves out the exchange and leads to the first
            // round instead of the next one.
            opening = true;
            if (r.advantage > 0) {
                SetPhase(DP_ADVANTAGE);
            } else {
                endMark = kDebateOpeningEnd;
                SetPhase(DP_EXCHANGE);
            }
            break;
        case DP_BOND_A: CheckBond(0); break;
        case DP_BOND_B: CheckBond(1); break;
        case DP_CHOOSE: ChooseAndResolve(); break;
        case DP_DECLARATION: declarationTimer += 2; break;
        case DP_EXCHANGE: UpdateExchange(); break;
        case DP_FINISH: Finish(); break;
        case DP_RESULT: WriteResult(); break;
        default: break;
    }
}

void CManager::FirstRound() {
    // The first debate the player watches explains itself.
    if (AreDebateFiguresShown()) ShowHelpOnce(kDebateHelpTopic);
    for (std::size_t s = 0; s < 2; ++s) {
        CUnit& u = debaters[s];
        const int spirit = GetStartingSpirit(u.officer, false);
        u.spiritTarget = spirit;
        // The maximum is raised when the starting spirit exceeds it, so later gains, which are cut
        // at the maximum, cannot lower the spirit.
        u.spiritMaximum = std::max(u.spiritMaximum, spirit);
    }
    // The round's effect over the header's round emblem.
    StartSceneEffect(kRoundHolder, kDebateRoundEffect, MatchRoundEffectHeight(GetScreenHeight()));
    PlayHallSe(kDebateRoundSe);
    advantageShown = true;
    // Both columns take the mouse again and replay their opening for the first choice.
    columns.Show();
    // The first round goes straight to the declaration; the bond checks begin when NextRound leads
    // to DP_BOND_A.
    SetPhase(DP_DECLARATION);
}

// Describes the match as one side sees it, with own and opponent exchanged for side 1. The round
// is passed counting from 1, and known is -1 while the opponent's command is undecided.
MatchChoice CManager::SideChoice(std::size_t self, int known, int ownStance, bool selfBlocked, bool otherBlocked) const {
    const CUnit& me = debaters[self];
    const CUnit& other = debaters[1 - self];
    MatchChoice c;
    c.round = round + 1;
    c.own = me.officer;
    c.opponent = other.officer;
    c.ownSupport = bondKind[self];
    c.opponentSupport = bondKind[1 - self];
    c.ownPoints = me.points;
    c.opponentPoints = other.points;
    c.ownSpirit = me.spiritTarget;
    c.opponentSpirit = other.spiritTarget;
    c.opponentCommand = known;
    c.duel = false;
    c.blocked = selfBlocked;
    c.opponentBlocked = otherBlocked;
    c.stance = ownStance;
    return c;
}

void CManager::Declare() {
    stance = -1;
    const int player = GetPlayerBushouId();
    const CUnit& a = debaters[0];
    const CUnit& b = debaters[1];
    // Side B declares just against a player who is on side A and not blocked, and when the roll
    // drawn from side B's state and the round is 74 or less.
    if (a.officer == player && player >= 0 && !blocked[0] &&
        SeededRandom(100, 1, b.points, b.spiritTarget, round, b.officer, 0) <= kDebateDeclareBar) {
        // A trial choice made without knowing side A's command tells which half side B leans to;
        // it is not stored as the command.
        const int pre = ChooseMatchCommand(SideChoice(1, -1, -1, blocked[1], false));
        // A charge or guard gives stance 1, an attack gives 0; the real choice receives it later,
        // in ChooseAndResolve.
        stance = pre <= MATCH_GUARD ? 1 : 0;
        PlayHallSe(kDebateDeclareSe);
        Say(Speech(stance == 1 ? 13429 : 13427, b.officer, a.officer, stance == 1 ? 90 : 91));
    }
    SetPhase(DP_CHOOSE);
}

void CManager::ChooseAndResolve() {
    const DebateRequest& r = g_CurrentDebateRequest;
    CUnit& a = debaters[0];
    CUnit& b = debaters[1];
    int blockedSide = -1;
    // One value holds the blocked side and side A is tested first, so side B's block, lack of
    // spirit or stance counts when side A has no such limit.
    if (blocked[0] || a.spiritTarget < g_MatchCommandCost[1]) blockedSide = 0;
    else if (blocked[1] || b.spiritTarget < g_MatchCommandCost[1] || stance == 0) blockedSide = 1;
    const auto choiceFor = [&](std::size_t self, int known, int ownStance) {
        const MatchChoice c = SideChoice(self, known, ownStance, blockedSide == static_cast<int>(self),
                                         blockedSide == static_cast<int>(1 - self));
        // The hook replaces the computer's choice for both sides when it is set.
        return commandHook != nullptr ? commandHook(c) : ChooseMatchCommand(c);
    };
    // An automatic debate or one without buttons chooses for side A here; with computerChoices a
    // command already stored for the round is kept.
    if (r.automatic != 0 || noButtons || (computerChoices && CommandAt(a, round) < 0))
        (void)SetExchangeValue(0, choiceFor(0, -1, -1));
    const int first = CommandAt(a, round);
    // Without a command from side A the phase stays as it is, and the next update asks again.
    if (first < 0) return;
    // Side B is given side A's command as well as its own declared stance, so side A must be
    // settled first.
    const int second = choiceFor(1, first, stance);
    (void)SetExchangeValue(1, second);
    stance = -1;
    commands = {first, second};
    SExchangeInput in;
    in.round = round + 1;
    in.first = a.officer;
    in.second = b.officer;
    in.firstCommand = first;
    in.secondCommand = second;
    in.firstSupport = bondKind[0];
    in.secondSupport = bondKind[1];
    in.firstPoints = a.points;
    in.secondPoints = b.points;
    in.firstSpirit = a.spiritTarget;
    in.secondSpirit = b.spiritTarget;
    in.duel = false;
    // The outcome is computed from the points and spirit before the round's costs; UpdateExchange
    // takes those off later, together with the damage.
    ResolveMatchExchange(in, &outcome);
    columns.Hide();
    // Charges and guards are announced before blows, side A's first; then a winning special gets
    // its cut-in, and everything else starts the exchange at once.
    if (first <= MATCH_GUARD) {
        (void)a.SetAction(17);
        SetPhase(DP_SPECIAL_A);
    } else if (second <= MATCH_GUARD) {
        (void)b.SetAction(17);
        SetPhase(DP_SPECIAL_B);
    } else if (outcome.winner >= 0 && commands[static_cast<std::size_t>(outcome.winner)] == MATCH_SPECIAL) {
        (void)debaters[static_cast<std::size_t>(outcome.winner)].SetAction(17);
        SetPhase(DP_EX_CUTIN);
    } else {
        StartExchange();
    }
}

void CManager::StartExchange() {
    if (outcome.winner >= 0) {
        const std::size_t w = static_cast<std::size_t>(outcome.winner);
        const int own = commands[w];
        const int other = commands[1 - w];
        // A heavy command speaks situation 91, a special 28 and the others 27.
        const int situation = own == MATCH_HEAVY ? 91 : (own == MATCH_SPECIAL ? 28 : 27);
        // The winner's line sounds over the exchange; the reactions wait for its end (a line
        // that cannot play has ended).
        voiceChannel = -1;
        if (AreDebateFiguresShown() && !frame_services::IsQuitRequested()) {
            const int cue = GetOfficerVoiceCue(situation, FindBushou(debaters[w].officer), FindBushou(debaters[1 - w].officer), nullptr);
            if (cue >= 0 && cue <= CVoiceManager::kLastCue) voiceChannel = RequestVoice(cue, 1.0f);
        }
        // If no channel was given there is nothing to wait for, and the reactions start at the
        // next update.
        linePending = voiceChannel >= 0;
        (void)debaters[w].SetAction(kDebateWinnerActions[static_cast<std::size_t>(own)][static_cast<std::size_t>(other)]);
    }
    skipLine = false;
    exchangeTimer = 0.0f;
    damageMark = windowMark = -1.0f;
    // The unset endMark tells UpdateExchange to place the marks once the winner's line is over.
    endMark = -1.0f;
    SetPhase(DP_EXCHANGE);
}

void CManager::UpdateExchange() {
    if (!opening && round < kMatchRounds) {
        twoViews = true;
        const float step = GetMatchStep();
        exchangeTimer += step;
        // Runs once per exchange: it sets endMark, which keeps this block closed until the
        // exchange ends.
        if (endMark < 0.0f && (skipLine || !WinnersLineSounds())) {
            for (std::size_t s = 0; s < 2; ++s) {
                const bool lost = outcome.winner >= 0 && static_cast<std::size_t>(outcome.winner) != s;
                const int own = commands[s];
                const int other = commands[1 - s];
                // A reaction is shown by the loser and by a side that guarded; the winner already
                // plays its own action.
                if (own < 0 || (!lost && own != MATCH_GUARD)) continue;
                // A guard that met a heavy blow, any other guard, or the loser.
                const int reaction = own == MATCH_GUARD ? (other == MATCH_HEAVY ? 31 : 29) : 30;
                if (AreDebateFiguresShown() && !frame_services::IsQuitRequested())
                    (void)PlayOfficerVoiceBeside(reaction, debaters[s].officer, debaters[1 - s].officer);
                (void)debaters[s].SetAction(kDebateReactionActions[static_cast<std::size_t>(own)][static_cast<std::size_t>(other)]);
            }
            // If the winner's line ends at time 50, the damage falls at 80, the window mark at 110
            // and the end at 190; after a click at that time the end is 140.
            damageMark = exchangeTimer + 30.0f;
            windowMark = damageMark + 30.0f;
            endMark = exchangeTimer + (skipLine ? 90.0f : 140.0f);
            linePending = false;
            skipLine = false;
        }
        // A mark fires in the update that first reaches it: with a step of 2, mark 80 fires at 80
        // or 81 but not at 82.
        const auto fires = [&](float mark) { return mark >= 0.0f && mark <= exchangeTimer && exchangeTimer < mark + step; };
        if (fires(damageMark)) {
            damageMark = -1.0f;
            if (outcome.winner >= 0) debaters[static_cast<std::size_t>(1 - outcome.winner)].LowerPoints(outcome.damage);
            for (std::size_t s = 0; s < 2; ++s) {
                const int c = commands[s];
                // Both sides pay for their commands, whoever won, and spirit stops at 0.
                if (c >= 0) debaters[s].spiritTarget = std::max(0, debaters[s].spiritTarget - g_MatchCommandCost[static_cast<std::size_t>(c)]);
            }
        }
        if (fires(windowMark)) windowMark = -1.0f;
        // The second test catches an end mark that a longer step has jumped over, which would
        // otherwise hold the exchange open.
        if (fires(endMark) || (endMark >= 0.0f && exchangeTimer >= endMark + step)) {
            // Both must become idle in this same update: it lets the check below pass at once,
            // while a further pass with endMark unset would start the reactions again.
            for (CUnit& d : debaters) (void)d.SetAction(IdleAction());
            endMark = -1.0f;
        }
        if (endMark >= 0.0f || damageMark >= 0.0f) return;
    }
    if (!DebatersIdle() || linePending) return;
    // A side without points ends the debate, whichever round it is; this comes before the opening
    // and the next round.
    if (debaters[0].points == 0 || debaters[1].points == 0) {
        UpdateLamps();
        SetPhase(DP_FINISH);
    } else if (opening) {
        UpdateLamps();
        opening = false;
        SetPhase(DP_FIRST_ROUND);
    } else {
        UpdateLamps();
        NextRound();
    }
}

void CManager::NextRound() {
    ++round;
    // The old block is lifted here, before the outcome of the last round can set a new one for the
    // coming round.
    blocked = {};
    if (round >= kMatchRounds) {
        // Past the last round the counter stays at the limit, so the lamps see a finished debate
        // and light for the smallest lead.
        round = kMatchRounds;
        UpdateLamps();
        SetPhase(DP_FINISH);
        return;
    }
    // Rounds count from 0, so the third one shows effect 275; the last round adds its own effect
    // in another holder.
    StartSceneEffect(kRoundHolder, kDebateRoundEffect + round, MatchRoundEffectHeight(GetScreenHeight()));
    if (round == kMatchRounds - 1)
        StartSceneEffect(kLastRoundHolder, kDebateLastRoundEffect, MatchRoundEffectHeight(GetScreenHeight()));
    PlayHallSe(round == kMatchRounds - 1 ? kDebateLastRoundSe : kDebateRoundSe);
    const int a = commands[0];
    const int b = commands[1];
    // A guard that gained spirit comes before a heavy blow's block, so one round leads to one of
    // the two. Both phases then continue with the bond checks.
    if ((a == MATCH_GUARD && outcome.firstGain > 0) || (b == MATCH_GUARD && outcome.secondGain > 0)) {
        SetPhase(DP_GUARD_GAIN);
    } else if (outcome.winner == 0 && a == MATCH_HEAVY) {
        blocked[1] = true;
        SetPhase(DP_BLOCK_NOTICE);
    } else if (outcome.winner == 1 && b == MATCH_HEAVY) {
        blocked[0] = true;
        SetPhase(DP_BLOCK_NOTICE);
    } else {
        SetPhase(DP_BOND_A);
    }
}

void CManager::CheckBond(int side) {
    const DebateRequest& r = g_CurrentDebateRequest;
    const std::size_t s = static_cast<std::size_t>(side);
    const CUnit& me = debaters[s];
    std::vector<CBushou*> candidates;
    if (r.missionDebate != 0) {
        // The request's list is copied, so adding the companion and removing candidates does not
        // change the request.
        if (r.supporters != nullptr) candidates = *r.supporters;
        int companion = r.parties[1];
        // The second party is offered as a supporter unless he is one of the debaters; then the
        // first party takes his place.
        if (companion == debaters[0].officer || companion == debaters[1].officer) companion = r.parties[0];
        if (companion >= 0 && companion < kDebateOfficerLimit) candidates.push_back(FindBushou(companion));
        // Missing officers and those without a bond to this debater are removed, so the check
        // receives no null entries.
        std::erase_if(candidates, [&me](const CBushou* c) { return c == nullptr || !HasBushouKizuna(c, FindBushou(me.officer)); });
    }
    int supporter = -1;
    const int kind = CheckBondSupport(me.officer, debaters[1 - s].officer, round + 1, me.points, me.spiritTarget,
                                      r.missionDebate != 0, candidates, usedSupporters, &supporter);
    bondKind[s] = kind;
    bondPartner[s] = supporter;
    if (kind != 0) {
        // Recording the supporter lets later checks know that he has been used; with no free entry
        // left he is simply not recorded.
        const auto free = std::find(usedSupporters.begin(), usedSupporters.end(), -1);
        if (free != usedSupporters.end()) *free = supporter;
        SetPhase(side == 0 ? DP_BOND_CUTIN_A : DP_BOND_CUTIN_B);
    } else if (side == 0) {
        SetPhase(DP_BOND_B);
    } else {
        columns.Show();
        // The last round has no declaration and goes straight to the choice, as it does after side
        // B's cut-in.
        SetPhase(round == kMatchRounds - 1 ? DP_CHOOSE : DP_DECLARATION);
    }
}

void CManager::BondCutIn(int side) {
    const std::size_t s = static_cast<std::size_t>(side);
    CUnit& u = debaters[s];
    // The hall is dimmed behind the supporter's cut-in until the side has named him.
    const bool dim = AreDebateFiguresShown();
    if (dim) dimming.SetVisible(true);
    if (dim) event_match::CKizunaCutIn().Run(bondPartner[s]);
    // Kind 1 gives 20 points and kind 2 one spirit, both cut at the maximum: 90 of 100 points
    // become 100.
    if (bondKind[s] == 1) u.points = std::min(u.pointsMaximum, u.points + kDebateSupportPoints);
    if (bondKind[s] == 2) u.spiritTarget = std::min(u.spiritMaximum, u.spiritTarget + 1);
    // The side names the supporter who stepped in.
    SDebateSpeech thanks = Speech(bondKind[s] == 1 ? 13453 : 13452, u.officer, debaters[1 - s].officer, 38);
    // Slot 1 normally names the listener; here the supporter takes it for the text, while the line
    // is still spoken to the opponent.
    thanks.fills.officers = {u.officer, bondPartner[s], -1, -1, -1};
    Say(thanks);
    if (dim) dimming.SetVisible(false);
    if (side == 0) {
        SetPhase(DP_BOND_B);
    } else {
        columns.Show();
        SetPhase(round == kMatchRounds - 1 ? DP_CHOOSE : DP_DECLARATION);
    }
}

void CManager::Finish() {
    StopHallLoop();
    twoViews = false;
    music = -1;
    if (present) StopBgm(kHallMusicFadeMs);
    for (std::size_t s = 0; s < 2; ++s) {
        SExperienceInput in;
        in.own = debaters[s].officer;
        in.opponent = debaters[1 - s].officer;
        in.ownPoints = debaters[s].points;
        in.opponentPoints = debaters[1 - s].points;
        in.duel = false;
        // The experience is computed here for both sides and granted in ResultCutIn, after the
        // cut-in.
        experience[s] = ComputeMatchExperience(in);
    }
    const int a = debaters[0].points;
    const int b = debaters[1].points;
    if (a == b) {
        // Equal points give both the same action; otherwise the winner takes 34 and the loser 35.
        for (CUnit& d : debaters) (void)d.SetAction(36);
    } else {
        const std::size_t w = a > b ? 0 : 1;
        (void)debaters[w].SetAction(34);
        (void)debaters[1 - w].SetAction(35);
        PlayMusic(w == 0 ? kDebateWonA : kDebateWonB);
    }
    exchangeTimer = 0.0f;
    SetPhase(DP_RESULT_CUTIN);
}

int DebateResultVariant(int round, int lead, int abilityGap) {
    // In round index 0 to 2 the variant is 32. From index 3 on it takes both a lead of 80 and an
    // ability gap of 20: a lead of 80 with a gap of 19 gives 33.
    return round < 3 || (lead > kDebateLead && abilityGap > kDebateAbilityLead) ? 32 : 33;
}

void CManager::ResultCutIn() {
    const int a = debaters[0].points;
    const int b = debaters[1].points;
    // The cut-in is chosen from side A's view: 0 if it won, 1 if it lost, 2 for a draw.
    cutIn = a > b ? 0 : (a < b ? 1 : 2);
    const std::size_t w = a >= b ? 0 : 1;
    // The ability gap is the winner's minus the loser's, so it is negative when the weaker officer
    // won and then cannot lead to variant 32 by itself.
    cutInVariant = DebateResultVariant(round, std::abs(a - b),
                                       DebateAbilityOf(debaters[w].officer) - DebateAbilityOf(debaters[1 - w].officer));
    // The winner's, the loser's or the even cut-in, then a short pause.
    if (AreDebateFiguresShown() && !left) {
        if (cutIn == 0) {
            dimming.SetVisible(true);
            event_match::CResultWinCutIn().Run(debaters[0].officer, cutInVariant);
        } else if (cutIn == 1) event_match::CResultLoseCutIn().Run(debaters[1].officer, cutInVariant);
        else event_match::CResultEvenCutIn().Run();
    }
    // Neither phase switch has a case for this phase, so the debate does not move on by itself
    // during the pause.
    SetPhase(DP_RESULT_SHOWN);
    if (AreDebateFiguresShown())
        for (int n = 0; n < kDebateResultPause && !left; ++n)
            if (RunFrame() != 0 || frame_services::IsQuitRequested()) left = true;
    if (g_CurrentDebateRequest.missionDebate == 0) PlaceMessageLow(false);
    const int player = GetPlayerBushouId();
    for (std::size_t s = 0; s < 2; ++s)
        if (debaters[s].officer >= 0)
            ApplyAbilityExperienceById(2, static_cast<std::uint32_t>(debaters[s].officer), experience[s], debaters[s].officer == player);
    // A draw brings no renown and no news, though the experience above goes to both sides.
    if (a != b) {
        const std::size_t winner = a > b ? 0 : 1;
        ApplyMatchRenown(debaters[winner].officer, debaters[1 - winner].officer, 2, false);
        if (g_CurrentDebateRequest.reserved == 0) SpreadMatchNews(debaters[winner].officer, debaters[1 - winner].officer, false, 2, -1);
    }
    SetPhase(DP_RESULT);
}

void CManager::WriteResult() {
    const DebateRequest& r = g_CurrentDebateRequest;
    const int a = debaters[0].points;
    const int b = debaters[1].points;
    // The first value is the winning side, 2 for a draw; the 1 beside it tells a settled draw from
    // the unsettled result set by Begin.
    DebateMatchResult() = MatchResult{b < a ? 0 : (a < b ? 1 : 2), 1};
    if (r.missionDebate != 0) {
        debateInMission = false;
        // The figures are hidden and not released, because the mission goes on and End does the
        // release.
        for (CUnit& d : debaters) d.SetFigureVisible(false);
        SetPhase(DP_MISSION_AFTER_DEBATE);
        return;
    }
    lampStates.fill(-1);
    // Both run loops stop at this phase.
    SetPhase(DP_DONE);
    const int player = GetPlayerBushouId();
    // The player's record counts debates in which he argued as side A.
    if (player < 0 || debaters[0].officer != player) return;
    const bool won = b < a;
    RecordPlayerDebate(won);
    CPlayRecord& record = GetPlayRecord();
    // The counter stops at 65535 so that it cannot wrap back to 0.
    if (won && record.recordWordB < 0xFFFF) ++record.recordWordB;
    // The hundredth win reaches this unlock; the one below needs a single recorded win, even if
    // this debate was lost.
    if (record.recordWordB > kDebateWinsForUnlock) (void)SetPlayRecordUnlock(kDebateWinsUnlock);
    if (record.recordWordB != 0) (void)SetPlayRecordUnlock(kDebateFirstWinUnlock);
}

const MatchResult* RunMissionDebate() {
    CManager& m = GetDebateManager();
    m.present = true;
    // Side A's command then comes from ChooseAndResolve, without waiting for the player, while
    // speeches and music are still played.
    m.noButtons = true;
    m.Begin();
    // The pass limit ends a debate that does not reach its last phase; leaving or quitting ends it
    // sooner.
    for (int n = 0; n < kDebatePasses && m.phase != DP_DONE && !m.left && !frame_services::IsQuitRequested(); ++n) {
        m.Step();
        m.Update();
    }
    // A debate left before its end settles nothing.
    if (m.phase != DP_DONE) DebateMatchResult() = MatchResult{2, 0};
    m.present = false;
    m.noButtons = false;
    m.left = false;
    m.End();
    // The result is the shared one, so the caller has to read it before the next Begin resets it.
    return &DebateMatchResult();
}

// Runs the same phases without setting present, so speeches are recorded but not shown. If the
// passes run out first, the result stays as Begin set it: winner 2, unsettled.
void RunDebateWithoutScreen(int passes) {
    CManager& m = GetDebateManager();
    m.noButtons = true;
    m.Begin();
    for (int n = 0; n < passes && m.phase != DP_DONE; ++n) {
        m.Step();
        m.Update();
    }
    m.noButtons = false;
    m.End();
}

}  // namespace zessen
