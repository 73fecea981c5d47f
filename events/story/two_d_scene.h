// The two-dimensional command scenes: numbered rows of the event manager's scene tables, each a
// sequence of pages shown over the still backgrounds. A page may change the background, set up to
// three speakers, show a message or ask a two-way choice, and run five page commands (music,
// sounds, voices, waits, fades, the message window's pictures, render effects, jumps). The player lets pages advance by themselves with the auto
// button or skips the rest with the skip button; a skip carries over to the following scenes of
// the same event through the event context's skip bit. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/view.h"

inline constexpr int k2DScenePages = 256;
inline constexpr int k2DSceneColumns = 35;
inline constexpr int k2DSceneAutoButton = 140;
inline constexpr int k2DSceneSkipButton = 141;
inline constexpr int k2DSceneSkipQuestion = 21038;
inline constexpr int k2DSceneLayer = 16;
// Page commands 27-29 start render effect 320 + operand in effect slot 0-2.
inline constexpr int k2DSceneEffectBase = 320;
// The key guide beside the scene's buttons: a text of the game text table, on its plate.
inline constexpr int k2DSceneKeyGuideText = 19766;
inline constexpr int k2DSceneKeyGuideWidth = 460;
inline constexpr int k2DSceneKeyGuideHeight = 28;

class CEffectSlot;
class CStillBgWinMgr;

struct S2DScenePage {
    std::array<std::int16_t, k2DSceneColumns> cols{};
    [[nodiscard]] int Col(int c) const { return cols[static_cast<std::size_t>(c)]; }
};

// The message base of a scenario's scene texts: 60000 in the additional-content scenarios, else
// 30000.
[[nodiscard]] int Get2DSceneMessageBase(int scenario);
// The pages of a scene table image: its first 35 columns as signed 16-bit values (a column of
// another type reads 0). A table of more than 256 rows gives no pages.
[[nodiscard]] std::vector<S2DScenePage> Load2DScenePages(std::span<const std::uint8_t> table);

// The scene's key guide: its text on the key guide's plate.
class C2DSceneKeyGuide : public CKeyGuideString {
public:
    void Draw() override;
};

class C2DCommandData : public CCmnControl {
public:
    // One page step: the waits count down, and when the page is ready the next page is set up.
    void Step();
    [[nodiscard]] bool PageReady();
    // The page commands of the page, normal or skipping.
    void RunCommand(int code, int operand);
    void RunSkippingCommand(int code, int operand);
    // A command's effect, whatever the skip bit says.
    void ApplyCommand(int code, int operand);
    // The auto and skip buttons as the player presses them.
    void PressButton(int id);
    // The three effect slots stopped, as the scene's end does.
    void StopEffects();
    // The auto and skip buttons and the key guide onto the current frame's layer (the buttons'
    // set at the screen's lower right, the guide left of it), and off again.
    void OpenParts();
    void CloseParts();
    // The still backgrounds shown as the scene begins, and whether they are still the ones shown:
    // a page's background is then the next one, else a transition from the scene's own.
    void RememberStartBackgrounds(const CStillBgWinMgr& stills);
    [[nodiscard]] bool ShowsStartBackgrounds(const CStillBgWinMgr& stills) const;

    std::vector<S2DScenePage> pages;
    int current = 0;
    int previous = -1;
    int nextOverride = -1;
    int pageWait = 0;
    int autoDelay = 0;
    int autoCounter = 0;
    int messageBase = 30000;
    std::array<std::int32_t, 2> choiceTexts{-1, -1};
    // Bits 1-4: the choice results that commands 20-23 test.
    std::uint32_t choiceFlags = 0;
    bool choiceMode = false;
    bool skipMode = false;
    bool done = false;
    bool keepMessage = false;
    bool firstPage = true;
    bool textShown = false;
    int lastVoice = -1;
    std::vector<int> startBackgrounds;
    std::array<CEffectSlot*, 3> effects{};
    CImageButton autoButton;
    CImageButton skipButton;
    C2DSceneKeyGuide keyGuide;
};

// Scene n of the scene tables: false when there is none. A skip bit already set ends the scene
// at once; a skip made in it is left in the bit.
bool Run2DCommandScene(int n);
// The first page of a scene that follows one ended with its message kept keeps the speakers.
void Set2DSceneKeptMessage(bool kept);
// The auto mode of the scenes (the auto button's toggle): it belongs to the running event, so a
// mode switched on in one scene lasts into the following scenes of the same event; the event run
// switches it off as it starts and as it ends.
void Set2DSceneAutoMode(bool on);
[[nodiscard]] bool Is2DSceneAutoMode();

// For tests: the scene's pages as they are shown, "Page <n> <message id>" and "Choice <n> <answer>".
void Start2DSceneLog();
[[nodiscard]] std::vector<std::string> Take2DSceneLog();
