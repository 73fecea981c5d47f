// The map screen's system buttons: the block of nine image buttons at the top right of the map.
// Five run actions the strategy loop registers on the window (the list-views menu, the system
// menu, the relationship screen, the stage display and, in hero-story games, the scenario tasks);
// four are switches that decide what the map shows. Other code reads the switches only through
// `IsMapCloseView` and the screen's `IsTownDisplayOn`, `IsSwitch273On` and `IsSwitch276On`.
//
// Beside it the caption scope, a stack object a command dialog holds to put its guide and
// caption on the dimming filter for its lifetime. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/caption_bar.h"
#include "ui/toolkit/window.h"

inline constexpr int kSystemButtonFirstId = 268;
inline constexpr int kSystemButtonCount = 9;
inline constexpr int kSystemButtonWinWidth = 186;
inline constexpr int kSystemButtonWinHeight = 48;
inline constexpr int kSystemButtonWinLayer = 7;
inline constexpr std::size_t kSystemButtonTipBytes = 40;

// The handler slots the strategy loop fills: the header's clock button, then the handlers of the
// buttons 268 (list views), 269 (system menu), 270 (relationships), 271 (stage display) and 275
// (scenario tasks).
enum ESystemButtonHandler : int {
    kSystemHandlerClock = 0,
    kSystemHandlerLists = 1,
    kSystemHandlerSystemMenu = 2,
    kSystemHandlerRelations = 3,
    kSystemHandlerStage = 4,
    kSystemHandlerTasks = 5,
};

class CSystemButtonWinBase : public CCmnWindow {
public:
    using Handler = std::function<void()>;
    static constexpr int kHandlerSlots = 6;

    CSystemButtonWinBase();

    // Placed at its anchor, the buttons set up and on the window's layer of the current frame
    // (button 275 only in hero-story games), the stage switch read from the stage.
    void Open() override;
    // Every button off its layer and forgotten by the frame, then the window closed.
    void Close() override;
    // Pressed looks from the switches, the zoom rules of 272, 274 and 276, and the hovered
    // button's tooltip.
    void Update() override;
    void Input() override {}
    void Relayout() override;

    // The click handler of all nine buttons.
    void OnButton();
    // Runs the stage handler when one is registered, then flips the stage switch.
    void ToggleStageSwitch();
    // A new game's switches: 276 and towns on, 273, the close view and the stage off.
    void ResetSwitches();

    // The handler the strategy loop registered in the slot; nothing for an empty slot.
    void Call(int slot);
    [[nodiscard]] CImageButton& Button(int id);
    [[nodiscard]] const CImageButton& Button(int id) const;
    // The tooltip of a button id 268-276 (null for any other).
    [[nodiscard]] const char* Tooltip(int id) const;

    std::array<CImageButton, kSystemButtonCount> buttons{};
    std::array<char, kSystemButtonTipBytes> tip273{};
    std::array<char, kSystemButtonTipBytes> tip274{};
    std::array<Handler, kHandlerSlots> handlers{};

    // The switches.
    std::uint8_t stageSwitch = 0;
    std::uint8_t switch276 = 1;
    std::uint8_t townSwitch = 1;
    std::uint8_t switch273 = 0;
    std::uint8_t closeViewSwitch = 0;
    // Whether 272, 274 and 276 may be used at the present zoom, and whether their pressed look
    // is held back while they may not.
    std::uint8_t townUsable = 0;
    std::uint8_t closeViewUsable = 1;
    std::uint8_t usable276 = 1;
    std::uint8_t townRemembered = 0;
    std::uint8_t closeViewRemembered = 0;
    std::uint8_t remembered276 = 0;
    // Set by the map-target selection windows and the council runs: the map shows what they need
    // whatever the switches hold.
    std::uint8_t forcedDisplay = 0;

    CCmnView* headerWin = nullptr;
    CCmnView* cityInfoWin = nullptr;

private:
    void ApplyZoomRules(int zoom);
};

// The close view: the close-view switch on, the display not forced and the camera below zoom 4.
[[nodiscard]] bool IsMapCloseView();

// The dimming filter's guide and caption for the lifetime of the scope: a change between a guide
// and none slides the filter and the caption out or in (frames run until they stop, or until a
// frame asks to quit); the old guide, caption, caption buttons and visibilities come back when the
// scope ends. Without the filter manager it changes nothing.
class CFilterCaptionScope {
public:
    // A guide id of 0-138 shows the guide; any other (-1) none. A null caption is empty.
    CFilterCaptionScope(int guide, const char* caption);
    ~CFilterCaptionScope();
    CFilterCaptionScope(const CFilterCaptionScope&) = delete;
    CFilterCaptionScope& operator=(const CFilterCaptionScope&) = delete;

private:
    int savedGuide_ = -1;
    CCmnSystemButtonSet savedButtons_;
    std::array<char, 64> savedCaption_{};
    bool savedShown_ = false;
    bool savedFilterShown_ = false;
    bool hadManager_ = false;
};
