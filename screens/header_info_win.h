// The header across the top left of the strategic map: the player's officer with his face, name,
// force flag, position, money, rank with the progress toward the next one, his organisation's
// objective, the kind of his mission letter and his quest's objective; the game clock the player
// runs and pauses the game with; a face button and five small buttons that open the details.
// The screen holds one by value and opens, updates, draws and closes it. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/gauge_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/time_control.h"
#include "ui/toolkit/window.h"

inline constexpr int kHeaderWinId = 260;
inline constexpr int kHeaderWinWidth = 694;
inline constexpr int kHeaderWinHeight = 50;
inline constexpr int kHeaderWinLayer = 7;
inline constexpr int kHeaderFaceButtonId = 267;
inline constexpr int kHeaderClockId = 266;
// The five small buttons: officer list, follow the player, objective, mission letter, quest.
inline constexpr int kHeaderButtonFirst = 261;
inline constexpr int kHeaderButtonCount = 5;
inline constexpr int kHeaderMeritLimit = 60000;
inline constexpr int kHeaderMeritStep = 20;
inline constexpr int kHeaderMoneyLimit = 500000;
inline constexpr int kHeaderTextBytes = 64;

class CHeaderInfoWinBase : public CCmnWindow {
public:
    CHeaderInfoWinBase();
    CHeaderInfoWinBase(const CHeaderInfoWinBase&) = delete;
    CHeaderInfoWinBase& operator=(const CHeaderInfoWinBase&) = delete;

    void Update() override;
    void Draw() override;
    void Relayout() override;
    void Open() override;
    void Close() override;

    // The click handlers; each does nothing without a player's officer.
    void OnBushouInfo();
    void OnFollowPlayer();
    void OnMokuhyou();
    void OnNinmujou();
    void OnQuest();

    // The clock as the game reads it: held, and the speed code (91-93, -1 before it was set).
    [[nodiscard]] bool IsClockPaused() const { return timeControl.button.stopped != 0; }
    [[nodiscard]] int ClockCode() const { return timeControl.speedCode; }

    // The button of id 261-265, or null.
    [[nodiscard]] CImageButton* Button(int id);
    // The bottom centre of button 261-265 in screen coordinates, where its pop-up opens.
    [[nodiscard]] SViewPoint ButtonFoot(int id);

    CKaoButton faceButton;
    std::array<CImageButton, kHeaderButtonCount> buttons{};
    CTimeControl timeControl;

    // In drawing order.
    struct SPrims {
        SGlassBackdrop3 mainPlate;
        CPrimStretch3 subPlate;
        SForceFlagPrims flag;
        CPrimSprt moneyIcon;
        CPrimSprt rankIcon;
        CPrimSprt rankStepIcon;
        SGaugeBarPrims rankGauge;
        CPrimFont name;
        CPrimFont position;
        CPrimFont money;
        CPrimFont objective;
        CPrimFont missionKind;
        CPrimFont questObjective;
        CPrimFont rankName;
        CPrimFont remainingMerit;
    } prims;

    std::int32_t targetMerit = 0;
    std::int32_t shownMerit = 0;
    // The tooltip a message gave, kept for the frame.
    std::array<char, kHeaderTextBytes> tipText{};
    // Until the letter details and the quest confirmation open from here: how often they were
    // asked for, and the point they would open at.
    int letterDetailRuns = 0;
    int questWindowRuns = 0;
    SViewPoint lastPopupPoint{};
    // What the last draw showed (for the rank part: whether it was drawn, the class, the
    // missing merit and the gauge's fraction).
    struct SShown {
        bool rankPart = false;
        std::int32_t rankClass = -1;
        std::int32_t remaining = -1;
        float fraction = 0.0f;
        std::int32_t money = 0;
        std::array<char, kHeaderTextBytes> remainingText{};
        std::array<char, kHeaderTextBytes> moneyText{};
        std::array<char, kHeaderTextBytes> missionKindText{};
        std::array<char, kHeaderTextBytes> questText{};
    } shown;
};

// The header's rank part for a shown merit: the class reached (0 highest, 8 lowest, -1 none), the
// merit still missing for the next higher class (-1 at the top) and the gauge's fraction.
struct SHeaderRank {
    std::int32_t rankClass = -1;
    std::int32_t remaining = -1;
    float fraction = 0.0f;
};
[[nodiscard]] SHeaderRank GetHeaderRank(int merit);
