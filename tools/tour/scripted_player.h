// A player scripted frame by frame on the windowed back end: what the tour and the gl scenes that
// play the game from its start share. The player's moves are passes run one a frame before the
// frame's window messages (a pass is done when it returns true), given to the game as the window
// system's own mouse and keyboard events; between passes the owner's idle step decides what comes
// next. The opening's screens (the title, the first start's notice, the start menu) are found and
// answered as a player answers them, and the frame about to be presented can be read back.
//
// One player at a time, installed into the frame services for the length of a game run; main
// thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/shown_controls.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace tour {

// The player's folders (settings, documents, the runtime folder) made under `home` and the
// environment pointed at them, so that the game reads and writes no one else's.
void UseHomeFolders(const std::string& home);

// A visible control of the current frame's layers of the class, or null.
using zorel::test::FindShown;
// The visible control with the id, or null.
[[nodiscard]] const CCmnControl* FindShownControl(int id);

// The opening's screens as the player meets them: the title with its prompt at the top of its
// blink, the first start's notice taking input, the start menu with its last button slid in.
[[nodiscard]] bool TitleStandsLit();
[[nodiscard]] bool NoticeStandsOpen();
[[nodiscard]] bool StartMenuStandsOpen();

// The screen has come to rest: no window on any layer still opens, closes or slides, the camera
// has no timed move or glide back running, the stage's background reader is idle and its fade
// over the map is done. What moves for ever (the map's sky, water and light, faces breathing,
// blinking prompts, the header's clock) is not asked about.
[[nodiscard]] bool ScreenStandsStill();
// A face of the message window still slides or fades (a speaker coming in or leaving).
[[nodiscard]] bool MessageFacesMoving();

class ScriptedPlayer {
public:
    // Into the frame services: every frame `everyFrame` runs first (it may end the game), then the
    // next pass, or `whenIdle` when none is queued; `beforePresent` runs just before each present.
    // Any of them may be empty.
    void Install(std::function<void()> everyFrame, std::function<void()> whenIdle, std::function<void()> beforePresent);
    // The frame services as they were.
    void Uninstall();

    void Queue(std::function<bool()> pass) { passes_.push_back(std::move(pass)); }
    void QueueFrames(int count);
    // A click of a button (0 left, 1 right) as the window system reports it: the move, then the
    // press and the release a few frames apart.
    void QueueClickAt(int x, int y, int button);
    void QueueClick(const CCmnControl& control);
    // A right click in the middle of the screen: the set-up's dialogs take it for their back button.
    void QueueBack();
    // A key as the window system reports typing: down, the text it types, up.
    void QueueKey(char key, bool types);
    // The pointer moved there, nothing pressed.
    void QueueMove(int x, int y);

    // The opening answered as a player answers it, the start menu with `startChoice`; called from
    // the idle step. True when it queued a move.
    bool AnswerOpening(int startChoice);

    // The new game's opening in play, answered as a player answers it while it runs, whatever the
    // owner's idle step does: its messages read on, its help pages closed, and the government
    // office it sends a serving officer into left by a right click (any office up, unless the
    // owner keeps it). Called each frame.
    void AnswerPlayerOpening();
    // The owner has entered the office itself and works it (false again at each Install).
    bool keepOffice = false;
    // The story scene that a new game opens with is read on as the rest of the opening is, unless
    // the owner looks at it itself (true again at each Install).
    bool readsOpeningScene = true;

    // While set, the frames from the start of play on the map go undrawn until DrawFromHere: the
    // map's fade-in, the glide down to the player's city and the opening, which come before
    // anything the owner looks at (a frame of the map is the dearest the software renderer
    // draws). Everything updates as ever, and the sea clouds move on as each drawn frame of the
    // map moves them, so the first frame drawn shows the map as the whole run would have left it.
    bool undrawnOpening = false;
    void DrawFromHere();
    // While set, every frame is drawn as ever, but the software renderer shades the screen only
    // of a frame the owner asks for (DrawNextFrame), the one frame the owner reads: the others'
    // draws into the screen are dropped (platform::sdl::SetScreenDrawsDropped).
    bool drawnWhenAsked = false;
    // The frame in progress, or the next one to start, is shaded and presented.
    void DrawNextFrame();

    [[nodiscard]] bool Idle() const { return passes_.empty(); }
    [[nodiscard]] int Frames() const { return frames_; }
    // The frames presented since Install, and those of them whose screen was shaded.
    [[nodiscard]] int Presented() const { return presented_; }
    [[nodiscard]] int Shaded() const { return shaded_; }

    // Runs from the frame services (public for their plain function pointers).
    void Step();
    void Present();

private:
    std::deque<std::function<bool()>> passes_;
    std::function<void()> everyFrame_;
    std::function<void()> whenIdle_;
    std::function<void()> beforePresent_;
    void (*handleMessage_)() = nullptr;
    void (*present_)() = nullptr;
    bool installed_ = false;
    bool openingDrawn_ = false;
    // The frame in progress, or the next, is asked for (drawnWhenAsked).
    bool drawNext_ = false;
    int frames_ = 0;
    int presented_ = 0;
    int shaded_ = 0;
    int menuClickFrame_ = -1000;
    int openingActFrame_ = -1000;
};

[[nodiscard]] ScriptedPlayer& GetScriptedPlayer();

// The back buffer of the game's device as A8R8G8B8 words, rows from the top, with its size; false
// when it cannot be read. Read it from the present hook: that is the frame the player sees.
[[nodiscard]] bool ReadPresentedFrame(std::vector<std::uint32_t>* pixels, std::uint32_t* width, std::uint32_t* height);

}  // namespace tour
