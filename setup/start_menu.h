// The start menu (the panel with the logo and seven image buttons on the left of the setup
// screen, sliding in when it opens and out once a choice is made) and the title screen shown once
// after the opening.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/toolkit/buttons.h"

inline constexpr int kStartChoiceHeroStory = 0;
inline constexpr int kStartChoiceNewGame = 1;
inline constexpr int kStartChoiceLoad = 2;
inline constexpr int kStartChoiceEditor = 3;
inline constexpr int kStartChoiceExtras = 4;
inline constexpr int kStartChoiceOptions = 5;
inline constexpr int kStartChoiceQuit = 6;
// RunFrame ended the menu.
inline constexpr int kStartChoiceEnded = 7;

inline constexpr int kStartMenuButtons = 7;
inline constexpr int kStartMenuFirstId = 1000;
inline constexpr int kFirstStartNotice = 10080;
// The first-start byte of the play settings: 0 until the notice has been shown.
inline constexpr std::uint32_t kFirstStartByte = 240;
inline constexpr int kStartMenuEffect = 315;
inline constexpr int kTitleEffect = 314;

class CEffectSlot;

// The way the title's and the start menu's effects face.
inline constexpr vhgl::S_VECTOR4 kSetupEffectFacing{0.0f, 0.0f, 1.0f, 0.0f};

class CStartMenuButton : public CCmnButton {
public:
    void Update() override;
    void Draw() override;

    std::int32_t imageKind = 0;
    std::int32_t pulse = 0;
    std::uint8_t alpha = 255;
    CPrimSprt sprite;
    CPrimSprt second;
};

class CStartMenuBase : public CCmnControl {
public:
    CStartMenuBase();
    void Draw() override;

    // Puts the base and the buttons on their layer and slides them in.
    void Open();
    // Slides them out and takes them off the layer.
    void Close();
    // The loop of one choice: 0-6, or 7 when RunFrame ended it.
    [[nodiscard]] int Run();
    // The slide positions of pass p (0, 2 ... 38) opening and closing.
    void PlaceOpening(int p);
    void PlaceClosing(int p);

    std::uint8_t alpha = 255;
    CPrimSprt panel;
    CPrimSprt logo;
    std::array<CStartMenuButton, kStartMenuButtons> buttons{};
    CEffectSlot* effect = nullptr;
};

// Brings the game records back to the start-up scenario when a set-up changed them.
void ResetGameDataIfDirty();
// The start menu's choice (see above); 0 at once while a hero-story scenario is selected.
[[nodiscard]] int RunStartMenu();

// The menu effect's offsets for a configured screen size.
struct SEffectOffsets {
    float x = 0.0f;
    float y = 0.0f;
};
[[nodiscard]] SEffectOffsets StartMenuEffectOffsets(int configuredWidth, int configuredHeight);
[[nodiscard]] float TitleEffectOffset(int configuredHeight);
// Ends the effect of the slot and clears the handle (nothing for none).
void EndSetupEffect(CEffectSlot*& handle);

inline constexpr int kTitleStates = 7;

class CTitleControl : public CCmnControl {
public:
    CTitleControl();
    ~CTitleControl() override;
    void Draw() override;
    void Input() override;
    // One step of the title's states.
    void StepTitle();
    // The title's prims for the screen in effect.
    void Paint();
    // The prompt's blink alpha and the cover's phase alpha for the state and counter.
    [[nodiscard]] static int PromptAlpha(int state, int counter);
    [[nodiscard]] static int PhaseAlpha(int state, int counter);

    std::int32_t titleState = 0;
    std::int32_t counter = 0;
    CPrimSprt picture;
    CPrimSprt titleLogo;
    CPrimSprt prompt;
    CPrimSprt credit;
    CPrimBoxFill cover;
    CEffectSlot* effect = nullptr;
    // While only the prompt blinks, a frame draws the title again inside the prompt's box alone
    // (clipped by the two scissors) over the last frame's pixels; see Paint.
    CPrimScissor clipToPrompt;
    CPrimScissor clipOff;
    bool promptOnly = false;
    // The last frame drawn showed the picture whole over a screen of this size, on back buffers
    // made by this application of the display settings, and its draws stayed in the back buffer.
    bool drewCovered = false;
    int drawnWidth = 0;
    int drawnHeight = 0;
    std::uint32_t drawnDisplay = 0;
};

// Test hook: a script that stands for the player at the title and the start menu. While it is
// set the title ends at once and each start menu gives the script's next choice (a script
// answering 7 stands for the end of the frame); null (the default) shows them.
using StartMenuScript = int (*)();
void SetStartMenuScript(StartMenuScript script);
[[nodiscard]] bool IsStartMenuScripted();

// The title once: the control built, run until it ends, destroyed.
void RunTitleScreen();
// The empty job the title waits on (and its state callback).
void TitleWaitJob();
void OnTitleWaitJobState(int state, int frameCount);
