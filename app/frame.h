// A frame is one screen of the game (title and setup screens, the strategy map, a film, a duel,
// a debate). Frames live on the frame stack (frame_stack.h) and are run one pass at a time by
// RunFrame (run_frame.h). The owner builds a frame on its own stack or in static storage,
// pushes it, runs RunFrame until the frame's state is nonzero, pops it and destroys it.
#pragma once

#include <cstdint>

#include "app/frame_services.h"
#include "library/narration_win.h"
#include "ui/system/fade_filter.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/window_layers.h"

// Frame states: 0 while the frame runs; RunFrame writes 4 once quit has been requested; the
// concrete frames define their own end values.
inline constexpr int kFrameRunning = 0;
inline constexpr int kFrameQuit = 4;

// Scene-begin clear values of the base frame.
inline constexpr std::uint32_t kFrameClearAll = 0x3f;
inline constexpr std::uint32_t kFrameClearBlack = 0xff000000;  // opaque black, ARGB

// Bit 2 of a frame's mode byte: a camp that falls in battle is shown by its camp-point marker in
// place of the fall effect.
inline constexpr std::uint8_t kFrameModeCampPointMarker = 4;

// When the last paced frame of a frame ended (tick-source units).
struct FramePacing {
    std::uint64_t lastTick = 0;
    // False until a paced frame has ended: the first pass after a push is not delayed.
    bool paced = false;
};

class CFrame {
public:
    CFrame() = default;
    virtual ~CFrame() = default;
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    [[nodiscard]] virtual bool IsStageFrame() const { return false; }
    virtual void RefreshStage() {}
    [[nodiscard]] virtual std::uint32_t GetClearFlags() const { return kFrameClearAll; }
    [[nodiscard]] virtual std::uint32_t GetClearColor() const { return kFrameClearBlack; }
    [[nodiscard]] virtual float GetClearDepth() const { return 1.0f; }
    [[nodiscard]] virtual std::uint32_t GetClearStencil() const { return 0; }
    // The per-frame update.
    virtual void Update() = 0;
    // The late update, at most once per drawn frame.
    virtual void UpdateLate() = 0;
    // The frame's own drawing inside the scene.
    virtual void Draw() = 0;
    // A step of the frame's own loop.
    virtual void Step() = 0;
    [[nodiscard]] virtual bool HasEnded() const = 0;
    virtual void Enter() {}
    virtual void Leave() {}

    // The second half of a pass: while the drawn flag is set only the hint request is dropped;
    // otherwise the frame's late update, every view's draw (layers 0 to 18) and the hint asked
    // for, and the drawn flag is set.
    void SecondUpdate();

    int state = kFrameRunning;
    // Cleared each time the frame is drawn, set by the late update.
    bool drawn = false;
    CWindowLayerSet layers;
    // The frame's own screen fade (clear in a new frame).
    CFade fade;
    // The frame's message window, and whether its prims go above the frame's own drawing (key 10).
    CMessageWin message;
    bool messageAbove = false;
    FramePacing pacing;
    // The key-guide line of this frame (none for an empty line) and whether a control set it
    // for the current pass.
    const char* keyGuide = nullptr;
    bool keyGuideSet = false;
    // The one-line narration at the cursor: a caller that wants the line asks for it in every
    // update; the second update shows it for the frame and clears the request.
    COneNarrationWin narration;
    // A value the frame shows its screen by, set by a page of a two-dimensional scene (never
    // negative) and back to 0 when that scene ends.
    std::int32_t displayValue = 0;
    // The frame's mode byte (kFrameModeCampPointMarker); 0 in a new frame.
    std::uint8_t modeByte = 0;
    // While set the map's river and sea ambience does not step (its voices are neither started
    // nor moved); clear in a new frame.
    std::uint8_t stageSoundBlock = 0;
    // Set while the frame's message window is held on screen under a window opened over it (a
    // visit's greeting under the visit window), cleared when the hold is released; while it is
    // set the battle's sound falls. Clear in a new frame.
    std::uint8_t messageHold = 0;
};

// A frame that draws only the 2-D list. The default frame is one: every operation that needs
// the current frame uses it while the stack has none.
class CPlainFrame : public CFrame {
public:
    [[nodiscard]] std::uint32_t GetClearColor() const override;
    void Update() override {}
    void UpdateLate() override {}
    void Draw() override;
    void Step() override {}
    [[nodiscard]] bool HasEnded() const override { return false; }
};

// The clear colour of every plain frame (ARGB; opaque black until the start-up sets it).
[[nodiscard]] std::uint32_t GetPlainFrameClearColor();
void SetPlainFrameClearColor(std::uint32_t argb);

// The one default frame, built before the game starts.
[[nodiscard]] CPlainFrame& GetDefaultFrame();

// The frames' flush of the 2-D draw list (key -1, depth mode 0), noted in the frame call log.
void FlushFrameDrawList();
