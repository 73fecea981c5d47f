// The 2-D windows every one-on-one scene shows over its arena: the header across the top (both
// officers' portraits, names, ability, special skill, points gauge and ten spirit pips a side,
// and the round icon), the player's column of five command buttons with their two command lines,
// and the screen effects those windows start. The header's values come from the scene through
// its abstract operations; the player's click on a command is the one event reported back, to
// the current match manager. Design coordinates of a 1280 x 720 screen. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "events/match/match_effects.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/match_painters.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/window.h"

namespace event_match {
class CUnit;
}  // namespace event_match

// Effect units on the screen: 0.0365 a design pixel, origin at the centre, y upwards.
inline constexpr float kMatchEffectUnit = 0.0365f;
// The effect layers of the screen effects: the windows', the cut-ins' and the rounds' (9), the
// introductions' drawn before them (8) and the results' banners drawn after them (10).
inline constexpr int kMatchUiEffectLayer = 9;
inline constexpr int kMatchIntroEffectLayer = 8;
inline constexpr int kMatchResultEffectLayer = 10;

// The scale across the screen of a screen effect: 1 when unscaled, else 720 / the screen's height.
[[nodiscard]] float MatchUiEffectScale(bool unscaled);
// Stops what the holder still shows (at once), then starts the kind on the screen, on the effect
// layer and at the scale of MatchUiEffectScale, at the effect position (x, y): the holder keeps it.
void StartMatchUiEffect(SEffectAttachment& holder, int kind, int layer, bool unscaled, float x, float y);
// Ends the holder's effect, letting it fade out, and frees it.
void StopMatchUiEffect(SEffectAttachment& holder);
// Ends the holder's effect at once and frees it.
void StopMatchUiEffectAtOnce(SEffectAttachment& holder);

namespace event_match::ui {

inline constexpr int kHeaderWidth = 740;
inline constexpr int kHeaderHeight = 153;
inline constexpr int kHeaderLayer = 9;
inline constexpr int kHeaderPips = 10;
inline constexpr std::size_t kHeaderNameBytes = 15;
inline constexpr int kMatchOfficerLimit = 1300;
inline constexpr int kFirstPlayerCommandId = 1480;
inline constexpr int kFirstEnemyCommandId = 1485;
inline constexpr int kMatchCommands = 5;

// The spirit a hovered player command would spend and gain.
struct SPipPreview {
    int cost = 0;
    int gain = 0;
};
// The preview of the hovered control of the frame's layers: an enabled player command button.
[[nodiscard]] SPipPreview HoveredCommandPreview();
// The overlay sprite of pip k for P pips shown and the preview: filled, to be spent, to be
// gained, or 0 (hidden).
[[nodiscard]] int HeaderPipOverlay(int k, int shown, const SPipPreview& preview);
// The name cut to 15 bytes on a whole character into out (16 bytes and more).
void CutHeaderName(char* out, std::size_t size, const char* name);

class CHeaderBase : public CCmnWindow {
public:
    struct SPrims {
        SMatchHeaderPrims back;
        std::array<SMatchGaugePrims, 2> gauges;
        CPrimSprt round;
        std::array<CPrimSprt, 2 * kHeaderPips> pipBases;
        std::array<CPrimSprt, 2 * kHeaderPips> pipOverlays;
        std::array<CPrimSprt, 2> portraits;
        std::array<CPrimFont, 6> texts;
    };

    CHeaderBase() { layer = kHeaderLayer; }
    CHeaderBase(const CHeaderBase&) = delete;
    CHeaderBase& operator=(const CHeaderBase&) = delete;

    // At the header anchor with its plates painted; it never takes the input of the layers below.
    void Open() override;
    // Every effect stopped at once, then closed.
    void Close() override;
    // The hovered command's preview and the pips gained since the last frame.
    void Update() override;
    void Draw() override;
    // The advantage mark over the abler side (none when the abilities are equal).
    void ShowAdvantage();
    void HideAdvantage();

    [[nodiscard]] virtual int GetLabelTextId() const = 0;
    [[nodiscard]] virtual bool IsRoundHidden() const = 0;
    [[nodiscard]] virtual int GetRound() const = 0;
    [[nodiscard]] virtual int GetSkillColumn() const = 0;
    [[nodiscard]] virtual int GetSkillNo() const = 0;
    [[nodiscard]] virtual int GetOfficer(int side) const = 0;
    [[nodiscard]] virtual int GetAbility(int side) const = 0;
    [[nodiscard]] virtual float GetPointsRatio(int side) const = 0;
    [[nodiscard]] virtual float GetShownPointsRatio(int side) const = 0;
    [[nodiscard]] virtual int GetSpirit(int side) const = 0;
    [[nodiscard]] virtual int GetShownSpirit(int side) const = 0;

    // The name shown for the side, cut to its 15 bytes.
    [[nodiscard]] const char* ShownName(int side) const { return texts[static_cast<std::size_t>(4 + side)].data(); }

    SPrims prims;
    std::array<CCmnSkillMarkerString, 2> skills;
    SEffectAttachment advantage;
    std::array<SEffectAttachment, kHeaderPips> previews{};
    std::array<int, kHeaderPips> previewStates{};
    std::array<SEffectAttachment, 2 * kHeaderPips> pipGains{};
    // Ability labels, ability values and names of both sides.
    std::array<std::array<char, 16>, 6> texts{};
    std::array<int, 2> lastShown{};
    SPipPreview preview;

private:
    void DrawSide(int side);
    void Text(int n, const char* text, float lx, float ly, int anchor, int colour);
};

// A header whose two sides are the scene's participants: its gauges and pips read their points,
// trailing ratio and spirit.
class CSidesHeaderBase : public CHeaderBase {
public:
    [[nodiscard]] float GetPointsRatio(int side) const override;
    [[nodiscard]] float GetShownPointsRatio(int side) const override;
    [[nodiscard]] int GetSpirit(int side) const override;
    [[nodiscard]] int GetShownSpirit(int side) const override;
    // The scene's participant of side 0 or 1.
    [[nodiscard]] virtual const CUnit& Participant(int side) const = 0;
    // The officer's effective ability of the kind, 0 for an id of 1300 or more.
    [[nodiscard]] static int AbilityOf(int officer, int kind);
};

// A thin line in a command column, painted in place at its absolute position.
class CCommandLineBase : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Draw() override;

    CPrimStretch3 plate;
};

// A player command: its image, five pips (filled or open) and its label.
class CPlayerButton : public CImageButton {
public:
    void Draw() override;

    struct SPrims {
        std::array<CPrimSprt, 5> bases;
        std::array<CPrimSprt, 5> overlays;
        CPrimFont label;
    };
    SPrims extra;
    int filledPips = 0;
    int pipSlots = 0;
    int labelText = -1;
};

class CPlayerButtonWinBase : public CCmnWindow {
public:
    CPlayerButtonWinBase() { layer = 15; }
    void Open() override;
    void Close() override;
    void SetEnabled(bool on) override { button.SetEnabled(on); }

    CPlayerButton button;
    bool opened = false;
};

struct SPlayerButtonSetup {
    int id = -1;
    int row = 0;
    int imageKind = -1;
    int filledPips = 0;
    int pipSlots = 0;
    int labelText = -1;
};

// The button rows of the player's column (layout indexes 1-5).
inline constexpr std::array<int, 6> kPlayerButtonRowY{0, 0, 38, 90, 142, 180};

class CPlayerButtonWinGroup : public CCmnWindow {
public:
    CPlayerButtonWinGroup() { layer = 15; }
    void SetupButtons(const std::array<SPlayerButtonSetup, kMatchCommands>& setup);
    void Open() override;
    void Close() override;
    void EnableCommands();
    void DisableCommands();
    // The captured player command goes to the current match manager as side 0's choice.
    void OnCommandClicked();

    std::array<CCmnAnimeWindowLeft<CPlayerButtonWinBase>, kMatchCommands> buttons;
    std::array<CCmnAnimeWindow<CCommandLineBase>, 2> lines;
};

// An opponent command: its image, the comparison icon and mark against the hovered player
// command, and the hint of the opponent's restriction. The player cannot press it.
class CEnemyButton : public CImageButton {
public:
    // The comparison mark follows the state: shown while favourable and enabled.
    void Update() override;
    void Draw() override;
    // The effect-unit height of the button's row by its control id (0 for another id).
    [[nodiscard]] float EffectY() const;
    // The comparison mark ends at once, or fades out.
    void StopMark();
    void FadeMark();

    struct SPrims {
        CPrimSprt icon;
        CPrimFont label;
    };
    SPrims extra;
    int kept = 0;
    int labelText = -1;
    int compare = -1;  // -1 none, 0 even, 1 unfavourable, 2 favourable for the player
    SEffectAttachment mark;
    SEffectAttachment hint;
    bool markRunning = false;
    bool effectsAllowed = true;
};

class CEnemyButtonWinBase : public CCmnWindow {
public:
    CEnemyButtonWinBase() { layer = 15; }
    void Open() override;
    // The mark stopped at once and the hint stopped, then closed.
    void Close() override;
    void SetEnabled(bool on) override { button.SetEnabled(on); }

    CEnemyButton button;
    bool opened = false;
};

struct SEnemyButtonSetup {
    int id = -1;
    int row = 0;
    int imageKind = -1;
    int kept = 0;
    int labelText = -1;
};

class CEnemyButtonWinGroup : public CCmnWindow {
public:
    CEnemyButtonWinGroup() { layer = 15; }
    void SetupButtons(const std::array<SEnemyButtonSetup, kMatchCommands>& setup);
    void Open() override;
    void Close() override;
    void EnableCommands();
    void DisableCommands();
    // Mode 0 hints the attack commands (2-4), mode 1 the defensive ones (0-1); others nothing.
    void ShowHint(int mode);
    // The hint of the opponent's stance for the round (-1 none): a new stance takes the old
    // hint away and shows its own; the same stance leaves the running hint alone.
    void FollowHint(int mode);

    std::array<CCmnAnimeWindowRight<CEnemyButtonWinBase>, kMatchCommands> buttons;
    std::array<CCmnAnimeWindow<CCommandLineBase>, 2> lines;
    int shownHint = -1;
};

// The three buttons that show the commands of an exchange: side A's, side B's and the
// placeholder standing where B's is until it is revealed.
class CResultButton : public CImageButton {
public:
    void Draw() override;
    // The flash over the side's button.
    void PlayResultFlash(bool show);

    CPrimFont label;
    SEffectAttachment flash;
    int side = -1;
    int labelText = -1;
};

class CCommandResultWindow : public CCmnWindow {
public:
    static constexpr int kPlaceholderKind = 199;
    enum : int { kHidden = -1, kFirstShown = 0, kRevealed = 1, kWinnerShown = 2 };

    void Open() override;
    void Close() override;
    void Update() override { tick += 2; }
    void SetResults(int kindA, int labelA, int kindB, int labelB, bool leftWins);
    void ShowFirst();
    // Only once after ShowFirst: within 20 ticks the placeholder goes at once, else it closes.
    void Reveal();
    void ShowWinner();
    void HideResults();

    std::array<CResultButton, 3> buttons;
    std::array<CCmnSetVSTrans2D, 3> sets;
    std::array<CCmnResetVSTrans2D, 3> resets{CCmnResetVSTrans2D{&sets[0]}, CCmnResetVSTrans2D{&sets[1]},
                                             CCmnResetVSTrans2D{&sets[2]}};
    int tick = 0;
    int state = kHidden;
    bool leftWins = false;
};

}  // namespace event_match::ui
