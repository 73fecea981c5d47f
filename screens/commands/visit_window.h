// The visit window: on the left of the map while the player's officer visits another officer, a
// column of up to nine actions towards him, his card on the right, and the message window
// holding his greeting. Each pressed action runs its command; the window then ends the visit or
// sets its actions up afresh and waits for the next. A right click anywhere presses the
// leave-taking. Built on the caller's stack with the visit's record copied in. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "command/visit_command.h"
#include "screens/mapinfo/visit_card.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/command_buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/window.h"

inline constexpr int kVisitWindowLayer = 7;
inline constexpr int kVisitActions = 9;
inline constexpr int kVisitFirstAction = 290;
inline constexpr int kVisitButtonStep = 38;
inline constexpr std::size_t kVisitHintBytes = 64;

class CHoumonMainWinBase : public CCmnWindow {
public:
    // Why an action is refused: a message id (-1 none) and the argument words its check left.
    struct SReason {
        std::int32_t message = -1;
        std::array<std::int32_t, 5> numbers{-1, -1, -1, -1, -1};
        std::array<std::int32_t, 5> officers{-1, -1, -1, -1, -1};
    };

    CHoumonMainWinBase();
    // A right click: the cancel sound and the leave-taking pressed.
    void Input() override;
    // The card back beside the screen's right edge.
    void Relayout() override;
    void Open() override;
    void Close() override;

    // Open, the loop, close; false.
    bool Run();
    bool RunLoop();
    // Every action's rule and check again: shown or hidden, enabled or not, the shown ones laid
    // out 38 apart from the top; at the opening (not after an action) some rules ask less.
    void RefreshButtons(bool opening = false);
    // The hovered action's reason in the frame's hint line (none for the turn's action).
    void UpdateHoveredHint();
    // The action of the control activated this pass; true while the visit goes on.
    bool HandleClickedButton(int id);
    // While the message window is closed, the visited officer's face and greeting come back.
    void ShowGreeting();
    [[nodiscard]] CCmnControl* GetFocusedControl();
    [[nodiscard]] CMainCmdButton* Button(int id);
    [[nodiscard]] const SReason& Reason(int id) const;

    std::int32_t visited = -1;
    std::array<SReason, kVisitActions> reasons{};
    std::array<CMainCmdButton, kVisitActions> buttons{};
    CCmnAnimeWindowRight<CHoumonBushouInfoWin> card;
    CKeyGuideString keyGuide;
    char hint[kVisitHintBytes] = {};
    SHoumonTarget record;
    std::int32_t focused = -1;

private:
    // The window, its layers and the greeting back after an action that let the visit go on.
    void Restore();
    void ShowLayers(bool on);
};

using CHoumonMainWin = CCmnAnimeWindowLeft<CHoumonMainWinBase>;

// The visit window over the record: opened, run until an action ends the visit, closed.
void RunHoumonWindow(SHoumonTarget* record);
