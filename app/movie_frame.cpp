/*
 * Plays one film over the whole screen, with optional subtitles. Setup opens the film and waits
 * until it runs; after that Update notices its end, UpdateLate queues the black cover and the
 * subtitles, and Draw puts the current picture on the screen and flushes the 2-D list. The frame,
 * its screen object and the drawing share the single player from GetMoviePlayer, so one film can
 * play at a time. Release stops the film and frees the screen object and the graph, also after a
 * failed Setup.
 */
#include "app/movie_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/app_main.h"
#include "app/application.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/video_texture_renderer.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "platform/clock.h"
#include "platform/film.h"
#include "platform/window.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/input_state.h"

namespace {

// The film's quad: texture times the vertex colour (white), colour and alpha, as the 2-D prims draw.
constexpr std::uint32_t kFilmStageMode = 3;

// The count of the black cover after a stop. The Update that follows or contains the stop already
// takes one off, so UpdateLate sees 2, then 1, then 0 and queues the black twice.
constexpr int kStopFrames = 3;
constexpr int kSubtitleTextColour = 7;
constexpr float kSubtitleGlyph = 32.0f;
constexpr float kSubtitleLineGap = 40.0f;

// With an opened film a left click counts only while its graph is running; without one any left
// click counts.
bool FilmClick(const SMoviePlayer& player) {
    const CMouseState* mouse = GetMouseState();
    if (mouse == nullptr || !mouse->IsClick(kMouseLeft)) return false;
    if (player.opened) return player.graph != nullptr && player.graph->state == SMovieGraph::kRunning;
    return true;
}

bool WindowMinimised() {
    const CApplication* app = GetApplication();
    const platform::Window* window = app != nullptr ? app->GetWindow() : nullptr;
    return window != nullptr && window->GetShowState() == platform::ShowState::Minimised;
}

// The byte count must be that of the concrete prim, which the base reference alone does not tell;
// callers pass sizeof of their own object.
void QueuePrim(CPrim& prim, std::size_t bytes) {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&prim, bytes, kDrawKeyDefault);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The player

SMovieGraph::SMovieGraph() = default;
// The player holds a bare pointer to the renderer, so it is stopped and destroyed before the
// renderer goes.
SMovieGraph::~SMovieGraph() {
    if (player) player->Stop();
    player.reset();
    renderer.reset();
}

SMoviePlayer& GetMoviePlayer() {
    static SMoviePlayer player;
    return player;
}

// The level is kept in the graph even while there is no player, so that Open can apply it to the
// one it makes.
void SMoviePlayer::SetVolume(std::int32_t level) {
    if (graph == nullptr) return;
    graph->volume = level;
    if (graph->player) graph->player->SetVolume(level);
}

// Needs the graph that Setup makes. On failure the player is dropped again and opened stays false;
// the graph itself remains until ReleaseGraph.
bool SMoviePlayer::Open(int film) {
    if (graph == nullptr) return false;
    SetVolume(FilmVolumeLevel(FilmVolumeSetting()));
    char name[kFilmNameSize];
    if (!BuildMovieFileName(film, name)) return false;
    graph->renderer = std::make_unique<CVideoTextureRenderer>();
    graph->player = platform::CreateFilmPlayer();
    if (!graph->player || !graph->player->Open(name, graph->renderer.get())) {
        graph->player.reset();
        return false;
    }
    graph->player->SetVolume(graph->player->HasSoundOutput() ? graph->volume : FilmVolumeLevel(0));
    graph->frameRate = 60.0;
    graph->state = SMovieGraph::kBuilt;
    std::int32_t w = 0;
    std::int32_t h = 0;
    graph->player->VideoSize(&w, &h);
    // A film that reports no usable size is treated as 1280 by 720, which also keeps the division
    // for the aspect away from zero.
    if (w <= 0 || h <= 0) {
        w = 1280;
        h = 720;
    }
    graph->videoWidth = w;
    graph->videoHeight = h;
    graph->aspect = static_cast<double>(w) / h;
    char voice[kFilmNameSize];
    // The voice track is optional: the film plays on when there is none or it cannot be opened.
    if (BuildMovieVoiceFileName(film, voice)) (void)graph->player->OpenVoice(voice);
    screenWidth = GetScreenWidth();
    screenHeight = GetScreenHeight();
    // Worked out once per film. Draw places the picture by this rectangle and the subtitles take
    // their height from it.
    picture = ComputeFilmPictureRect(screenWidth, screenHeight, w, h);
    graph->left = picture.left;
    graph->top = picture.top;
    graph->width = picture.width;
    graph->height = picture.height;
    SetVolume(FilmVolumeLevel(FilmVolumeSetting()));
    opened = true;
    return true;
}

// Turns the player's completion into a graph state. A looping film is started again and stays
// running; any other becomes kStopped, which Update reads as the end of the film.
void SMoviePlayer::PollGraph() {
    if (graph == nullptr || !graph->player) return;
    if (!graph->player->TakeCompletion()) return;
    if (graph->loop) {
        (void)graph->player->Run();
        return;
    }
    graph->state = SMovieGraph::kStopped;
}

// Gives the position in sixtieths of a second. The player counts 10,000,000 units to the second,
// so 25,000,000 becomes 150. A stopped or missing film gives 0; an unreadable position gives -1,
// which lies before every subtitle's start, so none is shown.
int SMoviePlayer::FilmTime() const {
    if (graph == nullptr || !graph->player || stopped) return 0;
    std::int64_t position = 0;
    if (!graph->player->Position(&position)) return -1;
    return static_cast<int>(std::llround(static_cast<double>(position) * 60.0 / 1e7));
}

// Deleting the graph stops and destroys the player through its destructor. The flags are reset
// even when there was no graph, so repeated calls do no harm.
void SMoviePlayer::ReleaseGraph() {
    if (graph != nullptr) GameDelete(graph);
    graph = nullptr;
    opened = false;
    running = false;
    stopped = false;
    released = true;
    firstFrameShown = false;
}

// ---------------------------------------------------------------------------------------------
// The film screen

void SMovieScreen::Stop() {
    // A film is stopped once: without this test, a later call, such as the one in Release, would
    // start the countdown again.
    if (!started) return;
    SMoviePlayer& player = GetMoviePlayer();
    // The sound is brought down to step 1 at most before the player is halted; a setting of 0
    // stays 0.
    player.SetVolume(FilmVolumeLevel(std::min(FilmVolumeSetting(), 1)));
    if (player.graph != nullptr) {
        if (player.graph->player) player.graph->player->Stop();
        player.graph->state = SMovieGraph::kStopped;
    }
    player.stopped = true;
    started = false;
    stopCountdown = kStopFrames;
}

// A click ends the film as skipped, whereas the end found by Update clears that flag.
void SMovieScreen::InputStep() {
    if (state != kPlaying || !FilmClick(GetMoviePlayer())) return;
    Stop();
    skipped = true;
    state = kEnded;
}

// Shows the subtitle rows whose time span covers filmTime. Every row is hidden first, so a line
// whose time has passed disappears without further work.
void SMovieScreen::LayOutSubtitles() {
    // The width is held between 1024 and 1920: a window 1280 wide gives a centre of 640, one 2560
    // wide gives 960.
    const float centre = static_cast<float>(std::clamp(GetWindowWidth(), 1024, 1920)) / 2.0f;
    const FilmPictureRect& picture = GetMoviePlayer().picture;
    CTextLayout* layout = GetTextLayout();
    for (int k = 0; k < kSubtitleRowsPerFilm; ++k) {
        SSubtitleLine(&row)[2] = lines[k];
        row[0].shown = row[1].shown = false;
        // Each film owns a fixed run of consecutive table rows, so the film number alone leads to
        // its first one.
        const auto r = static_cast<std::uint32_t>(film * kSubtitleRowsPerFilm + k);
        // A cell is read only if its column has the expected type; otherwise the time counts as 0
        // and the text as empty.
        const int start = subtitleTable.ColumnType(0) == 2 ? subtitleTable.XlsGetU16(r, 0) : 0;
        const int end = subtitleTable.ColumnType(1) == 2 ? subtitleTable.XlsGetU16(r, 1) : 0;
        // Both ends belong to the span: a row from 120 to 300 is shown at 120 and still at 300.
        if (start > filmTime || end < filmTime) continue;
        const char* text = subtitleTable.ColumnType(2) == 0 ? subtitleTable.XlsGetString(r, 2) : "";
        char parts[2][kTextLineSize];
        int n = 0;
        for (int i = 0; i < 2; ++i) {
            CopyTextLine(text, parts[i], i);
            // Lines that are not empty move up, so a text with only a second line takes the first
            // place and n is 1.
            if (parts[i][0] != '\0') std::memcpy(row[n++].text, parts[i], sizeof parts[i]);
        }
        const float alpha = SubtitleAlpha(start, end, filmTime);
        // Centres the block 88 above the picture's lower edge. With that edge at 720, one line
        // starts at 720 - 16 - 88 = 616, and two lines start at 720 - 36 - 88 = 596 and at 636.
        const float top = static_cast<float>(picture.top + picture.height) -
                          static_cast<float>(n * static_cast<int>(kSubtitleLineGap) - 8) / 2.0f - 88.0f;
        for (int i = 0; i < n; ++i) {
            SSubtitleLine& line = row[i];
            line.alpha = alpha;
            line.y = top + static_cast<float>(i) * kSubtitleLineGap;
            STextSize size{};
            if (layout != nullptr) {
                // This first layout at the origin serves to measure the text; the second one, at
                // the final position, is what gets drawn.
                layout->Init(0.0f, 0.0f, kSubtitleGlyph, kSubtitleGlyph, kSubtitleTextColour, kSubtitleTextColour);
                (void)layout->Measure(line.text, &size);
            }
            line.x = centre - size.width / 2.0f;
            line.shown = true;
            if (layout == nullptr) continue;
            layout->Init(line.x, line.y, kSubtitleGlyph, kSubtitleGlyph, kSubtitleTextColour, kSubtitleTextColour);
            CPrimFont& prim = linePrims[k][i];
            prim.alpha = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
            if (layout->Draw(&prim, line.text, 0.0f) > 0) QueuePrim(prim, sizeof prim);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

CMovieFrame::~CMovieFrame() { Release(); }

// Returns true once the film is running. A number out of range changes nothing; any later failure
// keeps the screen object, marked as skipped where it exists, until Release.
bool CMovieFrame::Setup(int filmNumber, bool subtitles) {
    if (filmNumber < 0 || filmNumber > kLastFilm) return false;
    if (screen == nullptr) screen = GameNew<SMovieScreen>();
    if (screen == nullptr) return false;
    film = filmNumber;
    SMovieScreen& s = *screen;
    s.film = filmNumber;
    s.subtitles = subtitles;
    s.state = 0;
    s.started = false;
    s.skipped = false;
    s.stopCountdown = 0;
    s.filmTime = 0;
    std::uint32_t size = 0;
    s.subtitleImage = ArchiveEntryExists(kSubtitleEntry) ? LoadArchiveData(kSubtitleEntry, &size) : nullptr;
    // A subtitle table that is missing or cannot be read does not fail the film; UpdateLate then
    // finds no attached table and lays out nothing.
    if (s.subtitleImage != nullptr && !s.subtitleTable.XlsAttach(s.subtitleImage, size)) {
        GameHeapFree(s.subtitleImage);
        s.subtitleImage = nullptr;
    }
    s.black.colour = 0xff000000u;
    s.blackWidth = static_cast<float>(GetScreenWidth());
    s.blackHeight = static_cast<float>(GetScreenHeight());
    SMoviePlayer& player = GetMoviePlayer();
    if (player.graph == nullptr) player.graph = GameNew<SMovieGraph>();
    player.opened = player.running = player.stopped = player.released = player.firstFrameShown = false;
    // A film that cannot be opened, run or started in time counts as failed: skipped.
    const auto fail = [&s] {
        s.skipped = true;
        return false;
    };
    if (player.graph == nullptr || !player.Open(filmNumber)) return fail();
    if (!player.graph->player->Run()) return fail();
    // Set before the poll, because a very short film may already have completed, and the poll's
    // kStopped must not be overwritten.
    player.graph->state = SMovieGraph::kRunning;
    player.PollGraph();
    // The player may take a moment to run; one that does not within the limit counts as failed.
    // A film that has come to its end already (its completion polled) has run: the frame's update
    // ends it, where waiting for it to run would hold the screen black for the whole limit.
    const std::int64_t frequency = std::max<std::int64_t>(platform::PerformanceFrequency(), 1);
    // The waiting time is converted to milliseconds: 25,000,000 ticks at a frequency of 10,000,000
    // make 2500. The floor of 1 on the frequency rules out a division by zero.
    const std::int64_t begin = platform::PerformanceCounter();
    while (player.graph->state != SMovieGraph::kStopped &&
           player.graph->player->State() != platform::FilmState::Running) {
        // Keeps the program served while it waits; any result other than 1 gives up the start at
        // once.
        if (RunFrameLight(1) != 1) return fail();
        if ((platform::PerformanceCounter() - begin) * 1000 / frequency >= kFilmStartTimeoutMs) return fail();
        platform::SleepMs(1);
        player.PollGraph();
    }
    // Until these are set, Update does not look for the film's end, InputStep ignores clicks and
    // Draw shows no picture.
    player.running = true;
    s.state = SMovieScreen::kPlaying;
    s.started = true;
    return true;
}

// The screen's Stop comes first because it still uses the graph that ReleaseGraph deletes. A
// second call finds nothing left, so the destructor can follow an explicit Release.
void CMovieFrame::Release() {
    if (screen != nullptr) {
        screen->Stop();
        if (screen->subtitleImage != nullptr) GameHeapFree(screen->subtitleImage);
        GameDelete(screen);
        screen = nullptr;
    }
    GetMoviePlayer().ReleaseGraph();
}

void CMovieFrame::Update() {
    if (screen == nullptr) return;
    SMoviePlayer& player = GetMoviePlayer();
    // Covers the film that ended by itself. After a click the state is already kEnded, so this
    // branch cannot clear the skipped flag.
    if (screen->state == SMovieScreen::kPlaying && player.running &&
        (player.stopped || (player.graph != nullptr && player.graph->state == SMovieGraph::kStopped))) {
        screen->Stop();
        screen->skipped = false;
        screen->state = SMovieScreen::kEnded;
    }
    if (screen->stopCountdown > 0) --screen->stopCountdown;
    screen->filmTime = player.FilmTime();
}

void CMovieFrame::UpdateLate() {
    if (screen == nullptr) return;
    // The black goes into the list ahead of the subtitles, and both are drawn when Draw flushes
    // that list.
    screen->blackVisible = screen->stopCountdown != 0;
    if (screen->blackVisible) {
        screen->black.x = 0.0f;
        screen->black.y = 0.0f;
        screen->black.width = screen->blackWidth;
        screen->black.height = screen->blackHeight;
        QueuePrim(screen->black, sizeof screen->black);
    }
    if (screen->subtitles && screen->subtitleTable.IsAttached()) screen->LayOutSubtitles();
}

void CMovieFrame::Draw() {
    SMoviePlayer& player = GetMoviePlayer();
    if (player.running && player.graph != nullptr) {
        SMovieGraph& graph = *player.graph;
        // The player can stop without a completion being polled; the flag set here lets the next
        // Update end the film in that case too.
        if (graph.player && graph.player->State() == platform::FilmState::Stopped) player.stopped = true;
        player.PollGraph();
        vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
        if ((graph.state == SMovieGraph::kRunning || graph.state == SMovieGraph::kPaused) && device != nullptr &&
            graph.renderer) {
            CVideoTextureRenderer& renderer = *graph.renderer;
            // Held from the reading of the texture until the batch is flushed, and released on the
            // way without a texture as well.
            renderer.Lock();
            if (vhgl::CDX9Texture* texture = renderer.Texture(); texture != nullptr && renderer.TextureWidth() > 0 &&
                                                                 renderer.TextureHeight() > 0) {
                const FilmPictureRect& p = player.picture;
                // The quad's right and bottom edges lie just past the picture's last column and
                // row, so that those are drawn too.
                const vhgl::S_DX9_RECT2D rect{static_cast<float>(p.left), static_cast<float>(p.top),
                                              static_cast<float>(p.left + p.width),
                                              static_cast<float>(p.top + p.height)};
                // The texture may be larger than the video, so only the filled part is mapped:
                // 1280 by 720 in a 2048 by 1024 texture gives 0.625 and 0.703125.
                const vhgl::S_DX9_RECT2D uv{0.0f, 0.0f,
                                            static_cast<float>(renderer.VideoWidth()) /
                                                static_cast<float>(renderer.TextureWidth()),
                                            static_cast<float>(renderer.VideoHeight()) /
                                                static_cast<float>(renderer.TextureHeight())};
                // The picture's texels as they are: the stages may still stand as the last draw
                // (or the device's reset) left them, which draws untextured white.
                const std::uint32_t stageMode = device->States().textureStageMode;
                device->SetTextureStageMode(kFilmStageMode, nullptr);
                device->SetTexture(0, &texture->entry);
                device->DrawRect2D(rect, uv, 0xffffffffu, 0.0f);
                // Drawn (and the texture taken) before the player may write the next picture.
                device->FlushPrimitiveBatch();
                // The mode found before is put back, so the 2-D list drawn afterwards does not
                // inherit the film's.
                device->SetTextureStageMode(stageMode, nullptr);
                lastUv = {uv.right, uv.bottom};
            }
            renderer.Unlock();
        }
        player.firstFrameShown = true;
        // Set again in each frame while the player is marked as running, so a changed setting or a
        // minimised window takes effect without any message.
        player.SetVolume(WindowMinimised() ? FilmVolumeLevel(0) : FilmVolumeLevel(FilmVolumeSetting()));
    }
    FlushFrameDrawList();
    FlushFrameDrawList();
}
