/*
 * Plays the game onto the map under a scripted player and hands its presented frames to the tests
 * as pixels. MapGameRun::Start installs the player's hooks, Play then runs the game's main loop,
 * and Stop takes the hooks down again. A frame comes by request: AskForFrame raises a flag, the
 * hook before the present fills the shared reader during the next RunFrame, and ShownFrame gives
 * out what was read. The reader, the scene's hook and the remembered debate runner are file-wide,
 * so one run can be under way at a time. The other functions compare frames, aim the camera or put
 * an army on the map.
 */
#include "tests/screens/gl/map_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "app/app_main.h"
#include "app/frame_services.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/static_init.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/environment.h"
#include "events/debate/debate_frame.h"
#include "platform/backend.h"
#include "platform/sdl/test_events.h"
#include "setup/start_menu.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "march/army_launch.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "rules/butai_values.h"
#include "rules/city_economy.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "tests/support/demo_folder.h"
#include "tests/support/march_armies.h"
#include "tools/databuild/png_file.h"
#include "tools/tour/scripted_player.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/system/message_win.h"

namespace zorel::test::mapgl {

namespace fs = std::filesystem;
using zorel::probes::SPictureProbe;

namespace {

// A request and its outcome are kept apart: `asked` is used up by the next present, while `read`
// holds the result until another request.
struct FrameReader {
    MapFrame frame;
    bool asked = false;
    bool read = false;
};
FrameReader g_reader;

// The default beforePresent hook, and the one place that sets `read` to true. A scene with a
// beforePresent of its own replaces it, and AskForFrame then goes unanswered.
void ReadAskedFrame() {
    if (!g_reader.asked) return;
    // Cleared before the read, so a failed read is not tried again at the next present.
    g_reader.asked = false;
    g_reader.read = tour::ReadPresentedFrame(&g_reader.frame.pixels, &g_reader.frame.width, &g_reader.frame.height);
}

// The scene looks at nothing before the first pass of play on the map: the frames up to it go
// undrawn (ScriptedPlayer::undrawnOpening), and from there on every frame is drawn.
void (*g_sceneAfterPass)() = nullptr;

// How a debate is held as the run starts: a scene that holds its debates in the hall takes the
// fought-out debate of the other scenes away, and the run gives it back.
zessen::DebateSceneRunner g_debateRunnerBefore = nullptr;

// Start puts this in place of the scene's afterPass. Drawing is turned on first, so the scene's
// own hook already runs with it on.
void DrawFromTheFirstPass() {
    tour::GetScriptedPlayer().DrawFromHere();
    if (g_sceneAfterPass != nullptr) g_sceneAfterPass();
}

}  // namespace

// One shared frame, overwritten by the next read: a caller comparing two frames must copy the
// first, as MpsLook does.
MapFrame& ShownFrame() { return g_reader.frame; }

// The old result is dropped first, so that FrameRead() cannot answer for an earlier frame. The old
// pixels stay until the next read.
void AskForFrame() {
    g_reader.read = false;
    g_reader.asked = true;
    tour::GetScriptedPlayer().DrawNextFrame();
}

bool FrameRead() { return g_reader.read; }

// Runs frames + 1 frames in all: with 40, the forty-first is the one read.
bool ReadFrameAfter(int frames) {
    for (int i = 0; i < frames; ++i)
        if (RunFrame() != 0) return false;
    AskForFrame();
    return RunFrame() == 0 && FrameRead();
}

// The least common multiple of the speakers' periods, in steps of the motion counter. Starting
// from 2 keeps it even, as the counter moves by two: periods of 12 and 16 give 12, then 48.
int SpeakersBreathPeriod() {
    int period = 2;
    // A face held under a window or fading out is drawn still: every slot with a face counts but
    // the listeners', who stand still.
    for (const SMessageFaceSlot& slot : GetMessageWin().faces.slots) {
        if (slot.face < 0 || slot.listener) continue;
        const SFaceMotion& row = GetFaceMotion(slot.face);
        if (row.period > 0) period = std::lcm(period, static_cast<int>(row.period));
        if (row.period2 > 0) period = std::lcm(period, static_cast<int>(row.period2));
    }
    return period;
}

bool AtBreathStart() { return GetFaceMotionCounter() % SpeakersBreathPeriod() == 0; }

// The number of frames to try is fixed at the start, but AtBreathStart() works the period out anew
// each time, so a speaker who comes or goes meanwhile is taken into account.
bool WaitForBreathStart() {
    const int period = SpeakersBreathPeriod();
    for (int i = 0; i < period && !AtBreathStart(); ++i)
        if (RunFrame() != 0) return false;
    return true;
}

std::string KeepFrame(const MapFrame& frame, const std::string& name) {
    const std::string path = fs::absolute(name + ".png").string();
    return databuild::WritePng(path, frame.width, frame.height, frame.pixels) ? path : "(not written)";
}

// Frames of different sizes give 0, the same answer as two equal frames. A rectangle of 40 x 20
// wholly on the frame is looked at in 10 x 5 = 50 points.
int ChangedPoints(const MapFrame& a, const MapFrame& b, const SViewRect& r) {
    if (a.width != b.width || a.height != b.height) return 0;
    int changed = 0;
    for (int y = r.y; y < r.y + r.height; y += 4)
        for (int x = r.x; x < r.x + r.width; x += 4) {
            // Outside points are skipped one by one, which keeps the grid anchored at the
            // rectangle's corner even when that lies off the frame.
            if (x < 0 || y < 0 || x >= static_cast<int>(a.width) || y >= static_cast<int>(a.height)) continue;
            const std::size_t at = static_cast<std::size_t>(y) * a.width + static_cast<std::size_t>(x);
            if (zorel::probes::SPictureProbe::Distance(a.pixels[at], b.pixels[at]) > 24) ++changed;
        }
    return changed;
}

std::vector<std::uint32_t> PixelsOf(const MapFrame& frame, const SViewRect& r) {
    std::vector<std::uint32_t> out;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (x >= 0 && y >= 0 && x < static_cast<int>(frame.width) && y < static_cast<int>(frame.height))
                out.push_back(frame.pixels[static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)]);
    return out;
}

// A pixel counts once, however many of its three low channels differ; the top byte is ignored. A
// channel going from 200 to 176 (24) is unchanged, to 175 (25) changed.
double ChangedShare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.empty() || a.size() != b.size()) return -1.0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = static_cast<int>((a[i] >> shift) & 0xFFu);
            const int cb = static_cast<int>((b[i] >> shift) & 0xFFu);
            if (ca - cb > 24 || cb - ca > 24) {
                ++changed;
                break;
            }
        }
    return static_cast<double>(changed) / static_cast<double>(a.size());
}

// Whole-number arithmetic finds the cell centres: over 1280 pixels in 32 columns the first lies at
// 1280 / 64 = 20, the second at 3 * 1280 / 64 = 60.
std::string GridOf(const MapFrame& frame, const SViewRect& r, int columns, int rows) {
    const SPictureProbe probe = frame.Probe();
    std::string text;
    char cell[8];
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int x = r.x + (2 * column + 1) * r.width / (2 * columns);
            const int y = r.y + (2 * row + 1) * r.height / (2 * rows);
            // The mask keeps the text to six digits, which with the closing zero fits the cell's
            // eight bytes.
            std::snprintf(cell, sizeof cell, "%06x", probe.At(x, y) & 0xFFFFFFu);
            if (column > 0) text += ' ';
            text += cell;
        }
        text += '\n';
    }
    return text;
}

// Splits at any white space, so only the number and order of the cells matter, not the line
// breaks. An empty reference puts every cell off: 576 for a grid of 32 x 18. A word that is no hex
// number, such as #, makes std::stoul throw.
int CellsOff(const std::string& seen, const std::string& reference, int tolerance) {
    std::istringstream a(seen);
    std::istringstream b(reference);
    std::vector<std::uint32_t> x;
    std::vector<std::uint32_t> y;
    for (std::string word; a >> word;) x.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    for (std::string word; b >> word;) y.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    if (x.size() != y.size()) return static_cast<int>(std::max(x.size(), y.size()));
    int off = 0;
    // The tolerance itself still passes: at 8, a distance of 8 is a match and 9 is off.
    for (std::size_t i = 0; i < x.size(); ++i) off += SPictureProbe::Distance(x[i], y[i]) > tolerance ? 1 : 0;
    return off;
}

// Nothing but the exact value "1" turns writing on.
bool WritingReferences() {
    const char* write = std::getenv("ZOREL_WRITE_GOLDEN");
    return write != nullptr && std::string(write) == "1";
}

// A reference file that cannot be opened reads as empty text, so a missing one shows up as every
// cell off.
ReferenceCheck CheckAgainstReference(const std::string& name, const std::string& seen, int tolerance) {
    ReferenceCheck check;
    check.seen = seen;
    const std::string path = DemoFolder() + "/../tests/screens/gl/" + name + ".txt";
    // The temporary stream closes at the end of this statement, so the read below sees the whole
    // new file.
    if (WritingReferences()) std::ofstream(path) << seen;
    std::stringstream reference;
    reference << std::ifstream(path).rdbuf();
    check.reference = reference.str();
    check.off = CellsOff(seen, check.reference, tolerance);
    return check;
}

// The driver variables are set without overwriting, so values already in the environment win.
// After a false return Stop() is still to be called: it undoes what was done and leaves out the
// platform's shutdown.
bool MapGameRun::Start(const MapGameOptions& options) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    g_reader = FrameReader{};
    // The screen settings a program starts with: the start-up keeps each one the new folders'
    // settings lack as it stands, so the size or picture quality of a game played before in this
    // process would carry over.
    ResetScreenSettings();
    g_sceneAfterPass = options.afterPass;
    // Remembered before anything of the run begins, so Stop() restores the runner of before.
    g_debateRunnerBefore = zessen::GetDebateSceneRunner();
    MapGameOptions drawn = options;
    drawn.afterPass = &DrawFromTheFirstPass;
    if (!start_.Begin(drawn)) return false;
    platform::sdl::SetOffscreenDesktop(options.desktopWidth, options.desktopHeight);
    if (!platform::StartUp()) return false;
    started_ = true;
    std::function<void()> idle = options.whenIdle;
    if (!idle) idle = [] { (void)tour::GetScriptedPlayer().AnswerOpening(kStartChoiceNewGame); };
    std::function<void()> every = options.everyFrame;
    if (!every) every = [] {};
    std::function<void()> present = options.beforePresent;
    if (!present) present = &ReadAskedFrame;
    tour::GetScriptedPlayer().Install(every, idle, present);
    tour::GetScriptedPlayer().undrawnOpening = true;
    tour::GetScriptedPlayer().drawnWhenAsked = true;
    return true;
}

// Each step undoes one of Start's, and the counts are reported before the player is uninstalled.
// Settings that outlive the run, such as the desktop size, go back so that the next case in this
// process does not inherit them.
void MapGameRun::Stop() {
    // What the run cost the software renderer, in the case's report.
    if (started_) {
        ::testing::Test::RecordProperty("frames_presented", tour::GetScriptedPlayer().Presented());
        ::testing::Test::RecordProperty("frames_shaded", tour::GetScriptedPlayer().Shaded());
        ::testing::Test::RecordProperty("frames_run", tour::GetScriptedPlayer().Frames());
    }
    tour::GetScriptedPlayer().Uninstall();
    start_.End();
    if (started_) platform::ShutDown();
    platform::sdl::SetOffscreenDesktop(0, 0);
    g_sceneAfterPass = nullptr;
    zessen::InstallDebateSceneRunner(g_debateRunnerBefore);
    started_ = false;
    // The quit that ended the scene would stop the next case's reads of the archive.
    frame_services::ClearQuitRequest();
}

void MapGameRun::Play() {
    CStaticObjectsScope staticObjects;
    // The opening film at its high quality (film mode 0, a first start's), then the title: without
    // the film the game reaches the map after other frames, and what moves on with the frames
    // there (the sky over the land) stands elsewhere at the scenes' reads.
    GetEnvironment().Screen().filmMode = 0;
    (void)AppMain();
}

bool FocusPlayersCity() {
    const CBushou* player = GetPlayerBushou();
    return FocusCityClose(player != nullptr ? player->GetPresentCityId() : -1);
}

// The map's focus and the strategy screen's focused city are separate states, so both are set.
bool FocusCityClose(int city) {
    if (city < 0 || city >= CCity::kCount) return false;
    (void)GetMapFocus().FocusCity(city, 0);
    GetStrategyWinMgr().SetFocusCity(city);
    float cx = 0.0f;
    float cy = 0.0f;
    float cz = 0.0f;
    // Places 0-59 are the cities, so the city's id serves as its place id.
    if (const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(city))) place->GetWorldPosition(&cx, &cy, &cz);
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{cx, 0.0f, cz, 1.0f}, GetZoomLevelDistance(2), 0.0);
    return true;
}

bool LookDownOnArmy(int army, int zoomLevel) {
    const CGunzeiFunc* func = army >= 0 ? GetGunzeiFunc(static_cast<std::uint32_t>(army)) : nullptr;
    if (func == nullptr) return false;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    func->GetWorldPosition(&x, &y, &z);
    // Both focuses are cleared, since a focused city hides the plates on the map.
    GetStrategyWinMgr().SetFocusCity(-1);
    (void)GetMapFocus().FocusPlace(nullptr, 0);
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z, 1.0f}, GetZoomLevelDistance(zoomLevel), 0.0);
    return true;
}

// Both units and the army's record are completed before the launch, which comes last.
int FormPlayersArmy(std::string* failure) {
    const int player = GetPlayerBushouId();
    const CBushou* officer = FindBushou(player);
    const int army = FindFreeGunzei();
    const int first = FindFreeButai();
    if (first < 0) {
        *failure = "no free unit to form an army of";
        return -1;
    }
    // The first unit taken, so that the next free one is another.
    GetGameData().butais[static_cast<std::size_t>(first)].gunzeiId = static_cast<std::int16_t>(army);
    const int second = FindFreeButai();
    if (officer == nullptr || army < 0 || second < 0 || second == first) {
        *failure = "no officer, army or units to form an army of";
        return -1;
    }
    const int city = officer->GetPresentCityId();
    const int gundan = officer->gundanId;
    CGunzei& record = test::FormMarchArmy(static_cast<std::uint16_t>(army), static_cast<std::uint16_t>(player),
                                          static_cast<std::uint16_t>(first), static_cast<std::uint8_t>(gundan), 4200);
    CButai& lead = GetGameData().butais[static_cast<std::size_t>(first)];
    lead.cityId = static_cast<std::uint8_t>(city);
    lead.counter = 20;
    CButai& other = GetGameData().butais[static_cast<std::size_t>(second)];
    // Copied only once the lead's city and counter are set, so both units share them. What must
    // differ is then replaced: the id has to match the record's own index, and the officers are
    // emptied so that the player's officer does not stand in two units.
    other = lead;
    other.id = static_cast<std::uint16_t>(second);
    other.troops = 2500;
    other.bushouId = {-1, -1, -1};
    // The link runs both ways: the copy brought the army's id along in gunzeiId, and this slot
    // names the unit to the army.
    record.butaiId[1] = static_cast<std::uint16_t>(second);
    int x = 0;
    int z = 0;
    GetCityPositionById(city, &x, &z);
    if (LaunchGunzei(&record, x, z) != nullptr) return army;
    *failure = "the army did not go onto the map";
    return -1;
}

}  // namespace zorel::test::mapgl
