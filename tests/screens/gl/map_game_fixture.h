// The scaffolding of the scenes that play the game onto the strategic map on SDL's offscreen
// driver: the start from a first start's folders through the title and the plain new game's
// set-up to the map, the presented frame read back, and a frame's colours sampled on a grid
// against a reference file of tests/screens/gl (ZOREL_WRITE_GOLDEN=1 writes it anew).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "setup/new_game_setup.h"
#include "tests/support/reading_player.h"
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
// Writes the frame beside the test's output as <name>.png; its path, or "(not written)".
std::string KeepFrame(const MapFrame& frame, const std::string& name);

// The player's officer's present city in focus and the camera close over it (zoom level 2):
// near enough for its buildings, far enough for the land around. False without such a city.
bool FocusPlayersCity();

// An army of two units led by the player's officer, put onto the map at his present city: its id,
// or -1 with the reason in `failure`.
int FormPlayersArmy(std::string* failure);

// The colours at the centres of columns x rows cells over the rectangle, a line a row.
[[nodiscard]] std::string GridOf(const MapFrame& frame, const SViewRect& r, int columns, int rows);
// The cells of two grids further apart than the tolerance (every cell when their sizes differ).
[[nodiscard]] int CellsOff(const std::string& seen, const std::string& reference, int tolerance);

// A grid against the reference tests/screens/gl/<name>.txt.
struct ReferenceCheck {
    std::string seen;
    std::string reference;
    int off = 0;
};
[[nodiscard]] ReferenceCheck CheckAgainstReference(const std::string& name, const std::string& seen, int tolerance);
// True while the references are written anew (the frames should then be kept to be looked at).
[[nodiscard]] bool WritingReferences();

// How a scene plays onto the map.
struct MapGameOptions {
    std::string home;  // the first start's folders, beside the test's output
    int scenario = 0;
    int key = 7;
    int clockSpeed = 2;
    bool resumePausedClock = false;
    // The player answers every question yes and reads every message, ranking, work result and
    // council view through at once.
    bool answersYes = true;
    bool inlineJobs = false;
    void (*afterPass)() = nullptr;
    void (*onHour)(int) = nullptr;
    // The start menu's and the flows' scripts, when the scene has its own.
    int (*startMenu)() = nullptr;
    int (*flowObserver)(int, int) = nullptr;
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

class MapGameRun {
public:
    // False when the platform does not start.
    [[nodiscard]] bool Start(const MapGameOptions& options);
    void Stop();
    // Plays the game from its title (no opening film) until it quits.
    static void Play();

private:
    NewGameSetupScript script_;
    StrategyLoopSettings saved_;
    bool started_ = false;
    bool doubles_ = false;
    bool scripts_ = false;
    // With the yes-answers: the ranking, the work result and the council's views read at once.
    std::optional<ScopedReadingPlayer> reading_;
};

}  // namespace zorel::test::mapgl
