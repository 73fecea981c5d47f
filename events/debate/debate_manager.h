// The running debate: one static manager holds the two debaters, the nine seated parties of a
// mission debate, the round's commands and outcome, the supporters, the lamps and the state of
// the negotiation over a mission letter, and steps the debate's phases. The phases that show
// something through a modal wait run in Step, the others in Update (once per frame). What is
// said goes to the message window through the speech hook and is kept in order in `said`; the
// player's choices in a negotiation come from the choice hook. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "events/debate/debate_hall.h"
#include "events/debate/debate_windows.h"
#include "events/match/match_columns.h"
#include "events/match/match_effects.h"
#include "events/match/match_info_windows.h"
#include "events/match/match_loading_window.h"
#include "events/match/match_rules.h"
#include "stage/camera/camera_ctrl.h"
#include "ui/system/fade_filter.h"

struct MatchResult;

namespace zessen {

inline constexpr unsigned kDebateSceneFadeIn = 120;
inline constexpr unsigned kDebateSceneFadeOut = 30;
// The scene effect the round's banner plays in.
inline constexpr std::size_t kDebateRoundEffectHolder = 2;

enum DEBATE_PHASE : int {
    DP_MISSION_SETUP = 0,
    DP_MISSION_OPENING = 1,
    DP_MISSION_COMPANION_INTRO = 2,
    DP_MISSION_COMPANION_CHOICE = 3,
    DP_MISSION_COMPANION_REPORT = 4,
    DP_MISSION_ENVOY_CHOICE = 5,
    DP_MISSION_ANSWER = 6,
    DP_MISSION_COUNT = 7,
    DP_MISSION_OFFICERS = 8,
    DP_MISSION_HOST_CHOICE = 9,
    DP_MISSION_TO_DEBATE = 10,
    DP_MISSION_AFTER_DEBATE = 11,
    DP_MISSION_CONCLUSION = 12,
    DP_MAP_VIEW = 13,
    DP_DEBATE_START = 15,
    DP_DEBATE_MUSIC = 16,
    DP_ADVANTAGE_CHECK = 17,
    DP_ADVANTAGE = 18,
    DP_BOND_A = 19,
    DP_BOND_CUTIN_A = 20,
    DP_BOND_B = 21,
    DP_BOND_CUTIN_B = 22,
    DP_EX_CUTIN = 23,
    DP_CHOOSE = 24,
    DP_SPECIAL_A = 25,
    DP_SPECIAL_B = 26,
    DP_DECLARATION = 27,
    DP_FIRST_ROUND = 28,
    DP_GUARD_GAIN = 29,
    DP_BLOCK_NOTICE = 30,
    DP_EXCHANGE = 31,
    DP_FINISH = 32,
    DP_RESULT_CUTIN = 33,
    DP_RESULT_SHOWN = 34,
    DP_RESULT = 35,
    DP_DONE = 36,
};

// The negotiation over a mission letter.
struct SMissionNegotiation {
    int value = 0;
    int shown = 0;
    int copy = 0;
    int finalValue = 0;
    int worthTotal = 0;
    bool formula = false;
    int baseTerms = 0;
    int opening = -1;
    int outcome = -1;
    int count = 0;
    int countCopy = 0;
    int joiners = 0;
    std::vector<int> officers;
    int debater = -1;  // the envoy side's debater
};

// What a message is filled with: officer slots 0-4 (ids from 1300 up name nobody), two places
// (city ids from 60 up name none), two integers and, in string slots 0-2, system texts.
struct SDebateFills {
    std::array<int, 5> officers{-1, -1, -1, -1, -1};
    std::array<int, 2> places{-1, -1};
    std::array<int, 2> numbers{};
    std::array<int, 3> texts{-1, -1, -1};
};

// A choice put to the player: the prompt with its fills, the option messages (two or three),
// each with its officer in slot 0.
struct SMissionChoice {
    int prompt = 0;
    std::array<int, 3> options{};
    int count = 2;
    SDebateFills fills{};
    std::array<int, 3> optionOfficers{-1, -1, -1};
};

// One thing said: the message (or, for a voice's own text, -1 with the situation), the speaker's
// line toward the listener, the fills (the speaker in officer slot 0 unless the fills name
// another) and the face: the speaker's on the left or on the right, or none.
struct SDebateSpeech {
    int message = 0;
    int speaker = -1;
    int situation = -1;
    int listener = -1;
    SDebateFills fills{};
    bool faceLeft = true;
    bool face = true;
};

// The text of a message with its fills (valid until the next message is built).
[[nodiscard]] const char* FillDebateMessage(int message, const SDebateFills& fills);

using DebateSpeechHook = void (*)(const SDebateSpeech& speech);
using DebateChoiceHook = int (*)(const SMissionChoice& choice);
// The computer side's pick of a command (ChooseMatchCommand when none is set).
using DebateCommandHook = int (*)(const MatchChoice& choice);

class CManager : public event_match::CManager {
public:
    // Stores the command in the side's round commands at the current round.
    int SetExchangeValue(int side, int value) override;

    // A new debate over g_CurrentDebateRequest: phase 15, or 0 in a mission debate.
    void Begin();
    // The debaters and parties released, phase -1.
    void End();
    void Step();
    void Update();

    // Command 0 not at maximum spirit, 1 and 4 not while blocked, the cost paid from spirit, and
    // for side B the declared stance (0: no 0 or 1; 1: no 2-4).
    [[nodiscard]] bool CanUseCommand(int side, int command) const;
    // The seat of the player's officer in a mission debate while the lookup is on; else, or
    // without such a seat, debater A.
    [[nodiscard]] std::array<float, 4> GetPlayerSeatPosition() const;
    [[nodiscard]] float GetPlayerSeatAngle() const;
    // The lamps' states from the points and the round; in the shown hall each lamp's effect (and
    // in a hall of kind 3 its loop) follows its state.
    void UpdateLamps();
    // The four lamp figures at the lamps' places of the hall's kind (only in the shown hall).
    void SetupLamps();
    void ReleaseLampFigures();
    // The lamps' effects and loops ended, their figures destroyed.
    void ReleaseLamps();
    // The shown negotiation value one update closer to the value.
    void MoveNegotiationGauge();
    // The player looks at the strategic map from the hall: the phase he was in is kept and the
    // map's camera is the one the first look found. In the shown hall the map's windows come up
    // in their reduced form with the back button, under the map's camera module and lighting.
    void ViewMapFromDebate();
    // The letter's officer (its fourth word) in a one-row officer list that only shows.
    void ShowLetterOfficerInfo();
    // The relationship screen over the officers, on the first of them, under the map's camera.
    void ShowMissionRelations(const std::vector<int>& officers);
    // The map view's step: back to the kept phase once the back button or the right button is
    // clicked (at once where nobody looks at the map), the hall's camera, windows and lighting
    // put back between two short fades.
    void StepMapView();
    // The map's windows and back button put away at once (the hall left while they showed).
    void CloseMapView();

    std::array<CUnit, kSeatCount> seats{};
    std::array<CUnit, 2> debaters{};
    int phase = -1;
    int savedPhase = -1;
    bool opening = false;
    int round = 0;
    int declarationTimer = 0;
    bool fadeIn = false;
    bool fadeOut = false;
    float exchangeTimer = 0.0f;
    float damageMark = -1.0f;
    float windowMark = -1.0f;
    float endMark = -1.0f;
    // The winner's line of the exchange: its voice channel, while it sounds, and the click that
    // cut it short.
    bool linePending = false;
    int voiceChannel = -1;
    bool skipLine = false;
    [[nodiscard]] bool WinnersLineSounds() const;
    std::array<int, kMatchSupporterSlots> usedSupporters{};
    std::array<int, 2> bondKind{};
    std::array<int, 2> bondPartner{-1, -1};
    std::array<bool, 2> blocked{};
    std::array<int, 2> experience{};
    std::array<int, 2> commands{-1, -1};
    ExchangeOutcome outcome{};
    int stance = -1;
    bool twoViews = false;
    bool sceneReady = false;
    bool debateInMission = false;
    bool seatLookupOff = false;
    int music = -1;
    int cutIn = -1;         // 0 win, 1 lose, 2 even
    int cutInVariant = -1;  // 32 or 33
    std::array<int, kLampCount> lampStates{-1, -1, -1, -1};
    std::array<int, kLampCount> lampFigures{-1, -1, -1, -1};
    std::array<SEffectAttachment, kLampCount> lampEffects{};
    // The hall's own effects while it shows: the courtyard's (193), the introduction's (269),
    // the round's (273-277), the last round's (278) and the versus picture's (224).
    std::array<SEffectAttachment, 5> sceneEffects{};
    // Who meets whom, over the hall before a debate's first words (set up in every debate, shown
    // in the shown hall only).
    event_match::CInfoWindow versus;
    // The effect of the kind in the holder, in the shown hall only.
    void StartSceneEffect(std::size_t holder, int kind, float y = 0.0f);
    std::array<std::uint32_t, kLampCount> lampSounds{};
    // The hall's loop from the debaters' entry to the end of the exchanges.
    std::uint32_t hallLoop = 0;
    // A sound effect of the shown hall.
    void PlayHallSe(int id);
    void StopHallLoop();
    // The message window near the bottom of the screen while the hall shows the debaters, else at
    // its standard place (where speeches are shown).
    void PlaceMessageLow(bool low);
    SMissionNegotiation mission;
    // The map's camera as the first look from the hall found it.
    SCameraBlock savedMapCamera;
    bool mapCameraSaved = false;
    // Shown while the map is looked at from the hall.
    CBackButtonWin backButton;
    bool mapShown = false;
    // Turns in the corner while the hall loads.
    event_match::ui::CInfoLoadingWinBase loading;
    // The negotiation's header over the shown hall while the two sides negotiate.
    CKoushouWindow negotiation;
    bool negotiationShown = false;
    // Dims the hall behind the winner's cut-in; stands hidden on its layer from the start.
    CFilter dimming;
    void ShowNegotiationWindow(bool shown);
    std::vector<SDebateSpeech> said;
    std::vector<int> phases;  // every phase entered, in order
    DebateSpeechHook speechHook = nullptr;
    // The header marks the abler side from the first round on.
    bool advantageShown = false;
    // Both command columns slide out as the round's commands are resolved and back in for the next
    // round's choice.
    event_match::SCommandColumns columns;
    DebateChoiceHook choiceHook = nullptr;
    DebateCommandHook commandHook = nullptr;
    // What is said goes to the message window and the player's choices to the choice box.
    bool present = false;
    // A choice or a speech was left (the frame loop ended the wait): the debate stops as it is.
    bool left = false;
    // No command buttons are shown: side A's commands are chosen for it.
    bool noButtons = false;
    // The player's officer decides in a negotiation and argues in the debate as a computer
    // officer would (the headless runs that play without a person).
    bool computerChoices = false;
    // The scene's own frame runs the fades the phases ask for (120 in, 30 out) after each step.
    bool sceneFades = false;

    // Helpers of the phases.
    void SetPhase(int next);
    void Say(int message, int speaker, int situation = -1);
    void Say(SDebateSpeech speech);
    int Choose(const SMissionChoice& choice);
    void SetupDebaters();
    void NextRound();
    void StartExchange();
    [[nodiscard]] bool DebatersIdle() const;
    [[nodiscard]] int IdleAction() const;

private:
    // Each lamp's effect and loop after its state.
    void ShowLampStates(bool negotiation);
    // The music of the slot (the music settings' track for it, else the slot's own track) at
    // half volume, in the shown hall.
    void PlayMusic(int slot);
    void StepDebatePhase();
    // Phase 15: the versus picture, the opening lines and the debaters' entry.
    void DebateIntroduction();
    void UpdateDebatePhase();
    void StepMissionPhase();
    void SetupMissionScene();
    void ChooseAndResolve();
    void UpdateExchange();
    void CheckBond(int side);
    void BondCutIn(int side);
    void Declare();
    void FirstRound();
    void Finish();
    void ResultCutIn();
    void WriteResult();
    void MissionOpening();
    void MissionChoice(bool companion);
    void MissionAnswer();
    void MissionCount();
    void MissionOfficers();
    void MissionHostChoice();
    void MissionToDebate();
    void MissionAfterDebate();
    void MissionConclusion();
    // After a partial result: the officers of the envoy's force whom the host may court, the
    // worthiest first; when he is worth more than 100 the host speaks of him and the player sees
    // their relations, his own officer first.
    void ShowOfficersTheHostMayCourt();
    [[nodiscard]] int MissionNext(int value) const;
    // The computer's view of the round for the side: the other's command when known, the stance.
    [[nodiscard]] MatchChoice SideChoice(std::size_t self, int known, int ownStance, bool selfBlocked,
                                         bool otherBlocked) const;
    // The officer is the player's and the player makes his choices himself.
    [[nodiscard]] bool ChoosesHimself(int officer) const;
    [[nodiscard]] static int DebateAbilityOf(int officer);
};

// The introduction's look at the debaters on the match camera's first track, motion 5: with flag
// B turned half round about the scene origin moved 80 along the hall (kind 2) or -135 (others);
// without it moved 135 in kind 1; else at the origin itself. The debate loads no camera motions,
// so the track leaves the hall's views as they are.
void AimDebateMatchCamera(bool flagB, int kind);

// The static debate manager, built on first use.
[[nodiscard]] CManager& GetDebateManager();

// The situation of the result cut-in's line: 32 for a debate ended before round index 3 or won by
// more than 79 points by an officer more than 19 abler in intelligence, 33 otherwise.
[[nodiscard]] int DebateResultVariant(int round, int lead, int abilityGap);

// Plays the debate of g_CurrentDebateRequest through the manager without a screen: every step
// and update until the debate is done (at most `passes` passes); the player's side chooses as
// the automatic-commands flag does; the result goes to the debate's record.
void RunDebateWithoutScreen(int passes);
// The mission debate of g_CurrentDebateRequest, its speeches shown and its choices put to the
// player; the result record (2, not valid, when it was left).
[[nodiscard]] const MatchResult* RunMissionDebate();

// The advantage a mission debate gives, with the value copy: Q = (copy - T) x 10 / (A - T); the
// advantage is |Q - 10|, the host advantaged when Q is 11 or more. Letters outside 30-35 give
// none (no division by the empty band).
struct SMissionAdvantage {
    int advantage = 0;
    bool host = false;
};
[[nodiscard]] SMissionAdvantage ComputeMissionAdvantage(int copy, int kind);

}  // namespace zessen

// The negotiation value the debate manager holds while a mission is negotiated.
[[nodiscard]] int GetMissionNegotiationValue();
void SetMissionNegotiationValue(int value);
