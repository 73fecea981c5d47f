// The film frame: the film screen (black box, subtitles, click to skip) over the film player,
// whose pictures the renderer copies into a texture that the frame draws over the picture
// rectangle.
#pragma once

#include <cstdint>
#include <memory>

#include "app/film_playback.h"
#include "app/frame.h"
#include "app/xls_binary.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"

class CVideoTextureRenderer;
namespace platform {
class FilmPlayer;
}

// The film graph: the player, the renderer and the film's picture state.
struct SMovieGraph {
    enum : std::int32_t { kStopped = 0, kBuilt = 1, kRunning = 2, kPaused = 3, kNone = 4 };
    std::unique_ptr<platform::FilmPlayer> player;
    std::unique_ptr<CVideoTextureRenderer> renderer;
    std::int32_t state = kNone;
    double frameRate = 30.0;
    bool loop = false;
    std::int64_t top = 0;
    std::int64_t left = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int32_t videoWidth = 1280;
    std::int32_t videoHeight = 720;
    double aspect = 1280.0 / 720.0;
    std::int32_t volume = 0;

    SMovieGraph();
    ~SMovieGraph();
    SMovieGraph(const SMovieGraph&) = delete;
    SMovieGraph& operator=(const SMovieGraph&) = delete;
};

// The one film player object.
struct SMoviePlayer {
    SMovieGraph* graph = nullptr;
    bool opened = false;
    bool running = false;
    bool stopped = false;
    bool released = false;
    bool firstFrameShown = false;
    FilmPictureRect picture;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;

    // Opens the film in the graph: volume, picture file, voice track, picture rectangle.
    bool Open(int film);
    // Reads one event of the graph: completion stops it (or, looping, starts it again).
    void PollGraph();
    void SetVolume(std::int32_t level);
    // The position in 1/60 s: 0 without a graph or once stopped, -1 when it cannot be read.
    [[nodiscard]] int FilmTime() const;
    void ReleaseGraph();
};
[[nodiscard]] SMoviePlayer& GetMoviePlayer();

// One laid-out subtitle line.
struct SSubtitleLine {
    char text[256] = {};
    float x = 0.0f;
    float y = 0.0f;
    float alpha = 0.0f;
    bool shown = false;
};

// The film screen: one object of the film frame, from the game heap.
struct SMovieScreen {
    enum : std::int32_t { kPlaying = 1, kEnded = 4 };
    int film = -1;
    bool subtitles = false;
    std::int32_t state = 0;
    bool started = false;
    bool skipped = false;
    std::int32_t stopCountdown = 0;
    bool blackVisible = false;
    float blackWidth = 0.0f;
    float blackHeight = 0.0f;
    void* subtitleImage = nullptr;
    CXLSBinary subtitleTable;
    int filmTime = 0;
    SSubtitleLine lines[kSubtitleRowsPerFilm][2];
    CPrimBoxFill black;
    CPrimFont linePrims[kSubtitleRowsPerFilm][2];

    void InputStep();
    void Stop();
    // The subtitles shown at the current film time.
    void LayOutSubtitles();
};

class CMovieFrame final : public CFrame {
public:
    CMovieFrame() = default;
    ~CMovieFrame() override;

    // False for a film above 34 or a screen that cannot be built; the film still runs its frame
    // when only the opening fails.
    bool Setup(int film, bool subtitles);
    // Stops the film, releases the graph and the subtitle table and frees the screen.
    void Release();

    void Update() override;
    void UpdateLate() override;
    void Draw() override;
    void Step() override {}
    [[nodiscard]] bool HasEnded() const override { return state != kFrameRunning; }

    SMovieScreen* screen = nullptr;
    int film = -1;
    bool flag = true;
    // The texture coordinates of the last picture drawn (right, bottom).
    struct { float u = 0.0f; float v = 0.0f; } lastUv;
};

// How long the set-up waits for the film to run before it counts as failed (milliseconds).
inline constexpr std::uint32_t kFilmStartTimeoutMs = 5000;
