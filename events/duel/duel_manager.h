// The duel's manager: the phase machine that sequences a duel of up to five rounds between side A
// (the request's first officer, whose commands the player's buttons give) and side B, from the
// introduction and the opening strike through the rounds (supporters, the opponent's hint, the
// choice and its resolution, statements, the mid-duel talk, the exchange and its settlement) to
// the finish and the result record. Step phases run once per pass of the duel's loop and may wait
// on frames; update phases run once per frame and never block. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "events/duel/duel_unit.h"
#include "events/match/duel_settle.h"
#include "events/match/match_backdrop.h"
#include "events/match/match_columns.h"
#include "events/match/match_effects.h"
#include "events/match/match_info_windows.h"
#include "events/match/match_loading_window.h"
#include "ui/system/fade_filter.h"
#include "events/match/match_manager.h"
#include "events/match/match_rules.h"

namespace ikkiuchi {

enum DUEL_PHASE : int {
    DUEL_NONE = -1,
    DUEL_INTRO = 1,
    DUEL_OPEN_SCREEN = 2,
    DUEL_OPENING_WAIT = 3,
    DUEL_BOND_A = 4,
    DUEL_BOND_CUTIN_A = 5,
    DUEL_BOND_B = 6,
    DUEL_BOND_CUTIN_B = 7,
    DUEL_EX_CUTIN = 8,
    DUEL_CHOOSE = 9,
    DUEL_TALK_A = 10,
    DUEL_TALK_B = 11,
    DUEL_TALK_WAIT = 12,
    DUEL_STATEMENT_A = 13,
    DUEL_STATEMENT_B = 14,
    DUEL_HINT = 15,
    DUEL_FIRST_ROUND = 16,
    DUEL_GUARD_GAIN = 17,
    DUEL_BLOCK_NOTICE = 18,
    DUEL_EXCHANGE = 19,
    DUEL_EXCHANGE_SKIPPED = 20,
    DUEL_FINISH = 23,
    DUEL_RESULT_CUTIN = 24,
    DUEL_RESULT_SHOWN = 25,
    DUEL_RESULT = 26,
    DUEL_DONE = 27,
};

// The motion each side plays in an exchange (row its own command, column the other's); when
// both used the same command the loser plays the next motion instead of 12, 15 or 18.
inline constexpr std::array<std::array<int, kMatchCommandCount>, kMatchCommandCount> DUEL_EXCHANGE_MOTION{{
    {6, 6, 8, 8, 8},
    {9, 9, 10, 11, 10},
    {15, 15, 15, 15, 17},
    {12, 12, 12, 12, 14},
    {18, 18, 18, 18, 18},
}};
[[nodiscard]] int DuelExchangeMotion(int own, int other, bool lost);

// The comparison mark of the opponent's button (column) while the player hovers a command (row):
// 0 even, 1 unfavourable, 2 favourable; the tie entries by the abilities (0 equal, 1 the opponent
// is abler, 2 he is less able).
[[nodiscard]] int DuelCompareMark(int hovered, int opponent, int abilityA, int abilityB);

// The help of a hovered command button for side A, as a message id and its string arguments.
struct SDuelHelp {
    int message = -1;
    std::array<int, 2> arguments{-1, -1};
};
[[nodiscard]] SDuelHelp DuelCommandHelp(int command, int spirit, int spiritMaximum, bool blocked);

// The situation of the winner's line at the end: 25 the loser was killed, 26 taken; 21 a duel won
// before the fourth round (round index below 3) or by 80 points or more by an officer 20 or more
// abler; 22 otherwise.
[[nodiscard]] int DuelResultKind(bool killed, bool captured, int round, int lead, int abilityGap);

// The duel's camera motions.
inline constexpr int kDuelCameraMotionEntry = 865;

class CManager : public event_match::CManager {
public:
    static constexpr int kHelpBytes = 128;
    static constexpr int kOpeningWait = 126;
    static constexpr int kTalkWait = 273;
    static constexpr float kRevealMark = 122.0f;
    static constexpr float kHitMark = 152.0f;
    static constexpr float kWinnerMark = 182.0f;

    // The command of the current round for the side; returns it.
    int SetExchangeValue(int side, int value) override;
    // A rider's place in the world: the arena's centre plus his place in it.
    [[nodiscard]] bool GetParticipantPlace(int side, std::array<float, 4>* position, float* angle) const override;

    // The duel of g_CurrentDuelRequest from its introduction: every value reset, the result
    // record not valid; the scene loaded at once unless the frame's background job loads it.
    void Begin(bool loadNow = true);
    // The scene of the current request: the riders' figures, the arena and the camera motions.
    void LoadScene();
    void End();
    // One pass of the phase machine (step phases).
    void Step();
    // Once per frame (update phases), then both participants.
    void Update();
    // The player's click of this pass (read by Step: it skips an exchange).
    void SetClick(bool clicked) { click_ = clicked; }

    [[nodiscard]] bool CanUseCommand(int side, int command) const;
    void UpdateCommandEnables();
    void DisableEnemyCommands();
    void NextRound();
    void PlayExchangeMotions();
    [[nodiscard]] bool ShouldStartTalk();
    // Side A's help text and side B's marks for the hovered command (-1: none hovered).
    void SetHoveredCommand(int command);

    CUnit& Side(int s) { return units[static_cast<std::size_t>(s)]; }
    [[nodiscard]] const CUnit& Side(int s) const { return units[static_cast<std::size_t>(s)]; }
    [[nodiscard]] int Command(int s) const;

    std::array<CUnit, 2> units;
    // Shown while the scene loads in the background; closed by the first update after the load.
    event_match::ui::CInfoLoadingWinBase loading;
    // The two officers shown to each other before the duel: the versus picture, their names and
    // their war.
    event_match::CInfoWindow info;
    // The arena's looping sound from the introduction to the finish (0 none).
    std::uint32_t arenaSound = 0;
    // The filter that dims the arena behind the cut-ins (window layer 4).
    CFilter dimming;
    // The transform markers on both sides of the dimming filter: the set marker's open animation
    // fades the dimming in as a cut-in begins, its close animation fades it out after.
    CCmnSetVSTrans2D dimTransform;
    CCmnResetVSTrans2D dimReset{&dimTransform};
    // The arena dimmed behind a cut-in, fading in over 60 units.
    void OpenDimming();
    // The dimming fading out over 60 units; the filter is hidden once it has.
    void CloseDimming();
    // The arena and its sky (entries 866 and 867), read as the duel begins.
    SMatchBackdrop backdrop;
    int phase = DUEL_NONE;
    bool opening = false;
    int round = 0;
    bool introPending = false;
    bool fadeIn = false;
    bool fadeOut = false;
    float timer = 0.0f;
    std::array<int, kMatchSupporterSlots> used{};
    std::array<int, 2> supportKind{};
    std::array<int, 2> supporter{-1, -1};
    ExchangeOutcome outcome;
    char help[kHelpBytes] = {};
    SEffectAttachments<kDuelManagerEffectAttachments> effects{};
    bool talkDone = false;
    bool linkedPair = false;
    int enemyStance = -1;
    bool killed = false;
    bool captured = false;
    bool sceneReady = false;
    // Enabled command buttons of both sides and the opponent's comparison marks.
    std::array<std::array<bool, kMatchCommandCount>, 2> enabled{};
    std::array<int, kMatchCommandCount> compareMarks{-1, -1, -1, -1, -1};
    // Both command columns slide out as the round's commands are resolved and back in at the next
    // round's opening.
    event_match::SCommandColumns columns;
    // The revealed state of side B's command in the result window: shown, revealed, winner shown.
    int resultState = -1;
    // The marks of the exchange that have fired.
    std::array<bool, 3> marks{};
    SDuelSettlement settlement;
    // The voice kind of each introduction speech (side B's first) and the battle cry's side.
    std::array<int, 2> introVoice{-1, -1};
    int battleCry = -1;
    // The battle cry's text stands in the message window until the rounds begin.
    bool battleCryHeld = false;
    // The header marks the abler side from the first round on.
    bool advantageShown = false;
    // Side A's commands are chosen as the computer chooses them, whatever the request says: the
    // players that drive the game without a person (the long runs, the headless driver) set it.
    bool computerChoices = false;

private:
    void RunIntroduction();
    void StopArenaSound();
    void OpeningStrike();
    void CheckSupport(int s);
    void SupportCutIn(int s);
    void RoundOpening();
    void Hint();
    void ChooseAndResolve();
    void StatementA();
    void StatementB();
    void ExCutIn();
    void PlayExchange(bool skipped);
    void CheckSkip();
    void FirstRound();
    void GuardGain();
    void BlockNotice();
    void Finish();
    void ResultCutIn();
    void Result();
    [[nodiscard]] int BlockedSide(bool stanceBlocks) const;
    [[nodiscard]] MatchChoice ChoiceFor(int s, int known, int blocked, int stance) const;
    [[nodiscard]] int Winner() const;

    bool click_ = false;
};

// The one duel manager, built on first use.
[[nodiscard]] CManager& GetDuelManager();

// The duel frame's background job: the duel manager's scene of the current request loaded (it
// stops between its parts once the job is cancelled).
void LoadDuelScene();

}  // namespace ikkiuchi
