// The scaffolding of the scenes that play the game onto the strategic map on SDL's offscreen
// driver: the start from a first start's folders through the title and the plain new game's
// set-up to the map, the presented frame read back, and a frame's colours sampled on a grid
// against a reference file of tests/screens/gl (ZOREL_WRITE_GOLDEN=1 writes it anew).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/screens/battle/new_game_start.h"
#include "tools/tour/window_probes.h"
#include "ui/toolkit/view.h"

namespace zorel::test::mapgl {

struct MapFrame {
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    [[nodiscard]] zorel::probes::SPictureProbe Probe() const {
        return zorel::probes::SPictureProbe{pixels, static_cast<int>(width), static_cast<int>(height), {}};
    }
};

// The frame read at the last present that was asked for.
[[nodiscard]] MapFrame& ShownFrame();
// The next present is read into ShownFrame(); FrameRead() tells whether it has been.
void AskForFrame();
[[nodiscard]] bool FrameRead();
// Runs the frames, then one more whose presented frame is read; false when the game ends first
// or the frame cannot be read.
[[nodiscard]] bool ReadFrameAfter(int frames);
// The frames after which every face the message window draws speaking breathes as it did (the
// faces' motion counter steps by two a frame); 2 with no speaker.
[[nodiscard]] int SpeakersBreathPeriod();
// True when the motion counter stands at the start of the speakers' breath. The counter runs from
// the game's start, and the frames spent on loads before the map vary with the machine's load: a
// frame read with a speaking face on it is asked for here so that it shows the face at one size.
[[nodiscard]] bool AtBreathStart();
// Runs frames until AtBreathStart(); false when the game ends first.
[[nodiscard]] bool WaitForBreathStart();
// Writes the frame beside the test's output as <name>.png; its path, or "(not written)".
std::string KeepFrame(const MapFrame& frame, const std::string& name);
// How many points of a 4-pixel grid over the rectangle (clipped to the frames) differ by more than
// 24 in a channel between two frames of one size: where something was drawn in one and not the other.
[[nodiscard]] int ChangedPoints(const MapFrame& a, const MapFrame& b, const SViewRect& r);

// The player's officer's present city in focus and the camera close over it (zoom level 2):
// near enough for its buildings, far enough for the land around. False without such a city.
bool FocusPlayersCity();
// The same for any city (0-59), as a click on it on the map focuses it; false for no city.
bool FocusCityClose(int city);

// No city in focus and the camera over the army's figure at the zoom level; false without one.
bool LookDownOnArmy(int army, int zoomLevel);

// An army of two units led by the player's officer, put onto the map at his present city: its id,
// or -1 with the reason in `failure`.
int FormPlayersArmy(std::string* failure);

// The colours at the centres of columns x rows cells over the rectangle, a line a row.
[[nodiscard]] std::string GridOf(const MapFrame& frame, const SViewRect& r, int columns, int rows);
// The cells of two grids further apart than the tolerance (every cell when their sizes differ).
[[nodiscard]] int CellsOff(const std::string& seen, const std::string& reference, int tolerance);

// The pixels of the rectangle's part on the frame, row by row.
[[nodiscard]] std::vector<std::uint32_t> PixelsOf(const MapFrame& frame, const SViewRect& r);
// The share of pixels of two reads of one rectangle that differ by more than 24 in a channel; -1
// when the reads differ in size or are empty.
[[nodiscard]] double ChangedShare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

// A grid against the reference tests/screens/gl/<name>.txt.
struct ReferenceCheck {
    std::string seen;
    std::string reference;
    int off = 0;
};
[[nodiscard]] ReferenceCheck CheckAgainstReference(const std::string& name, const std::string& seen, int tolerance);
// True while the references are written anew (the frames should then be kept to be looked at).
[[nodiscard]] bool WritingReferences();

// How a scene plays onto the map: the new game's start (shared with the headless twins), and
// the windowed back end's player and desktop.
struct MapGameOptions : NewGameStartOptions {
    // The scripted player's hooks: every frame, and when it is idle (by default the opening is
    // answered with a new game).
    std::function<void()> everyFrame;
    std::function<void()> whenIdle;
    // Just before each present: by default the read of an asked-for frame (AskForFrame).
    std::function<void()> beforePresent;
    // The desktop the offscreen display stands for (0 x 0: its own, 1024 x 768, where the game
    // falls back to 1024 x 768); at 1280 x 720 the game runs at its default size.
    int desktopWidth = 0;
    int desktopHeight = 0;
};

// The frames of the map's opening, up to the first pass of play there (where the scene's afterPass
// first runs), go undrawn (tour::ScriptedPlayer::undrawnOpening): the scene looks at nothing before.
// Every other frame is drawn, but only a frame asked for (AskForFrame) is shaded on the screen
// (tour::ScriptedPlayer::drawnWhenAsked): the scenes read no other.
class MapGameRun {
public:
    // False when the platform does not start.
    [[nodiscard]] bool Start(const MapGameOptions& options);
    void Stop();
    // Plays the game from its opening film until it quits.
    static void Play();

private:
    NewGameStart start_;
    bool started_ = false;
};

}  // namespace zorel::test::mapgl
