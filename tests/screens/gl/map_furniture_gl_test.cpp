// The map's furniture as a player meets it, on SDL's offscreen driver: a new game is played onto
// the strategic map (the start menu's new game, the plain set-up). Over the middle of the map at
// zoom levels 3 and 5 a new history entry pings on the minimap; a few frames on, the presented
// frame's minimap (the picture, the view's outline and the ping's ring) and system buttons,
// sampled on a grid, match their references (ZOREL_WRITE_GOLDEN=1 writes them anew; on a mismatch
// the frame is written beside the test's output). Then the player clicks system button 268, which
// opens the information menu over the dimming filter, and closes the menu with its close button;
// back on the map, the player clicks system button 269 and
// works the system menu with the window system's own mouse and key events: save, slot 3, a
// comment, then load, slot 3, yes; once the loaded game has resumed it is saved once more, and
// both saves hold the same game.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/field_operate.h"
#include "app/frame_stack.h"
#include "app/game_steps.h"
#include "app/run_frame.h"
#include "app/static_init.h"
#include "data/environment.h"
#include "data/game.h"
#include "data/save_header.h"
#include "data/save_slot.h"
#include "platform/backend.h"
#include "platform/file.h"
#include "platform/process.h"
#include "platform/text_input.h"
#include "rules/history.h"
#include "screens/strategy_screen.h"
#include "setup/new_game_setup.h"
#include "setup/setup_flow.h"
#include "setup/start_menu.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/png_file.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"
#include "ui/system/info_menu.h"
#include "ui/system/save_load_win.h"
#include "ui/system/system_menu.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
// A namespace of its own: the scenes of this folder are built together.
namespace map_furniture {

namespace fs = std::filesystem;
using zorel::probes::SPictureProbe;

constexpr int kMfFrameLimit = 30000;
constexpr int kMfSettleFrames = 30;
// Frames from the history entry to the frame read: the ping's two rings both show then.
constexpr int kMfPingFrames = 8;
constexpr int kMfSlot = 2;       // "slot 3" to the player
constexpr int kMfCheckSlot = 3;  // the resumed game's own save
constexpr const char* kMfComment = "12:30";
constexpr int kMfSystemMenuButton = 269;
constexpr int kMfInfoMenuButton = 268;
// The close button of the information menu's button set.
constexpr int kMfInfoMenuClose = kInfoMenuCancelId + 1;
// The sampled grid of a window's rectangle, each channel within the tolerance.
constexpr int kMfGridColumns = 12;
constexpr int kMfGridTolerance = 8;
// The white of the view's outline.
constexpr std::uint32_t kMfOutline = 0xFFFFFFu;

struct Frame {
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    [[nodiscard]] SPictureProbe Probe() const {
        return SPictureProbe{pixels, static_cast<int>(width), static_cast<int>(height), {}};
    }
};

// A window of the frame against its reference.
struct WindowLook {
    std::string name;
    std::string seen;
    int off = 0;
    int outlinePixels = 0;
    std::string picture;
};

enum class Step { Map, InfoMenu, InfoMenuClosed, MenuForSave, SaveLine, Comment, SavedNotice, MenuForLoad, LoadLine, LoadQuestion, Done };

struct Scene {
    bool onMap = false;
    bool capture = false;
    bool captured = false;
    Frame frame;
    std::vector<WindowLook> looks;
    Step step = Step::Map;
    int settled = 0;
    bool clicked = false;
    bool infoMenuShown = false;
    bool backOnMap = false;
    bool resumed = false;
    bool sameBody = false;
    std::string comment;
    std::string failure;
};
Scene g_mf;

std::string KeepFrame(const Frame& frame, const std::string& name) {
    const std::string path = fs::absolute(name + ".png").string();
    return databuild::WritePng(path, frame.width, frame.height, frame.pixels) ? path : "(not written)";
}

void BeforePresent() {
    if (!g_mf.capture) return;
    g_mf.capture = false;
    g_mf.captured = tour::ReadPresentedFrame(&g_mf.frame.pixels, &g_mf.frame.width, &g_mf.frame.height);
}

// The rectangle's colours sampled on a grid of square cells.
std::string GridOf(const Frame& frame, const SViewRect& r) {
    std::string text;
    char cell[8];
    const SPictureProbe probe = frame.Probe();
    const int step = r.width / kMfGridColumns;
    for (int y = r.y + step / 2; y < r.y + r.height; y += step) {
        for (int x = r.x + step / 2; x < r.x + r.width; x += step) {
            std::snprintf(cell, sizeof cell, "%06x", probe.At(x, y) & 0xFFFFFFu);
            if (x != r.x + step / 2) text += ' ';
            text += cell;
        }
        text += '\n';
    }
    return text;
}

int CellsOff(const std::string& seen, const std::string& reference) {
    std::istringstream a(seen);
    std::istringstream b(reference);
    std::vector<std::uint32_t> x;
    std::vector<std::uint32_t> y;
    for (std::string word; a >> word;) x.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    for (std::string word; b >> word;) y.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    if (x.size() != y.size()) return static_cast<int>(std::max(x.size(), y.size()));
    int off = 0;
    for (std::size_t i = 0; i < x.size(); ++i) off += SPictureProbe::Distance(x[i], y[i]) > kMfGridTolerance ? 1 : 0;
    return off;
}

WindowLook Compare(const std::string& name, const SViewRect& r) {
    WindowLook look;
    look.name = name;
    look.seen = GridOf(g_mf.frame, r);
    const std::string path = DemoFolder() + "/../tests/screens/gl/" + name + ".txt";
    if (const char* write = std::getenv("ZOREL_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1")
        std::ofstream(path) << look.seen;
    std::stringstream reference;
    reference << std::ifstream(path).rdbuf();
    look.off = CellsOff(look.seen, reference.str());
    const SPictureProbe probe = g_mf.frame.Probe();
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) look.outlinePixels += (probe.At(x, y) & 0xFFFFFFu) == kMfOutline ? 1 : 0;
    return look;
}

bool RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        if (RunFrame() != 0) return false;
    return true;
}

// Over the middle of the map at the level: a history entry there pings, and a few frames later
// the minimap and the buttons are read.
void LookAtFurniture(int level) {
    const float x = CCameraCtrl::kOverviewCentreX;
    const float z = CCameraCtrl::kOverviewCentreZ;
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z, 1.0f}, GetZoomLevelDistance(level), 0.0);
    if (!RunFrames(kMfSettleFrames)) return;
    (void)AddJishouEntry(static_cast<int>(GetGameData().GetDayCount()), 0, "", "", static_cast<int>(x), static_cast<int>(z));
    if (!RunFrames(kMfPingFrames)) return;
    g_mf.captured = false;
    g_mf.capture = true;
    tour::GetScriptedPlayer().DrawNextFrame();
    if (RunFrame() != 0 || !g_mf.captured) return;
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    const std::string zoom = "_zoom" + std::to_string(level);
    WindowLook minimap = Compare("map_furniture_minimap" + zoom, screen.m_MinimapWin.map.GetAbsoluteRect());
    WindowLook buttons = Compare("map_furniture_buttons" + zoom, screen.m_SystemButtonWin.GetAbsoluteRect());
    if (minimap.off != 0 || buttons.off != 0 || minimap.outlinePixels == 0 || GetStage().cameraCtrl.ZoomLevel() != level) {
        minimap.picture = buttons.picture = KeepFrame(g_mf.frame, "map_furniture" + zoom);
    }
    g_mf.looks.push_back(minimap);
    g_mf.looks.push_back(buttons);
}

const CCmnControl* FindSlotLine(int slot) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer))
            if (const auto* line = dynamic_cast<const CSaveLoadSelectButton*>(control);
                line != nullptr && line->IsVisible() && line->IsEnabled() && line->slotNumber == slot)
                return line;
    return nullptr;
}

bool MessageWindowShown() {
    const CFrame* frame = GetCurrentFrame();
    return frame != nullptr && frame->message.IsVisible();
}

// The system menu's next move once nothing on the screen moves; false while it is not there yet.
bool Act() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    switch (g_mf.step) {
        case Step::Map: return false;
        case Step::InfoMenu: {
            const CCmnControl* close = tour::FindShownControl(kMfInfoMenuClose);
            if (close == nullptr || !close->IsEnabled()) return false;
            g_mf.infoMenuShown = tour::FindShownControl(kInfoMenuFirstId) != nullptr;
            player.QueueClick(*close);
            g_mf.step = Step::InfoMenuClosed;
            return true;
        }
        case Step::InfoMenuClosed: {
            // The menu gone and the system button usable again.
            if (tour::FindShownControl(kInfoMenuFirstId) != nullptr) return false;
            const CImageButton& button = GetStrategyWinMgr().m_SystemButtonWin.Button(kMfSystemMenuButton);
            if (!button.IsVisible() || !button.IsEnabled()) return false;
            g_mf.backOnMap = true;
            player.QueueClick(button);
            g_mf.step = Step::MenuForSave;
            return true;
        }
        case Step::MenuForSave:
        case Step::MenuForLoad: {
            const int entry = g_mf.step == Step::MenuForSave ? kMenuSave : kMenuLoad;
            const CCmnControl* button = tour::FindShownControl(kSystemMenuFirstId + entry);
            if (button == nullptr || !button->IsEnabled()) return false;
            g_mf.clicked = true;
            player.QueueClick(*button);
            g_mf.step = g_mf.step == Step::MenuForSave ? Step::SaveLine : Step::LoadLine;
            return true;
        }
        case Step::SaveLine:
        case Step::LoadLine: {
            const CCmnControl* line = FindSlotLine(kMfSlot);
            if (line == nullptr) return false;
            player.QueueClick(*line);
            g_mf.step = g_mf.step == Step::SaveLine ? Step::Comment : Step::LoadQuestion;
            return true;
        }
        case Step::Comment:
            if (!platform::IsTextInputOpen()) return false;
            for (const char* c = kMfComment; *c != '\0'; ++c) player.QueueKey(*c, true);
            player.QueueKey('\r', false);
            g_mf.step = Step::SavedNotice;
            return true;
        case Step::SavedNotice:
            if (!MessageWindowShown()) return false;
            player.QueueKey('\r', false);
            g_mf.step = Step::MenuForLoad;
            return true;
        case Step::LoadQuestion:
            if (!MessageWindowShown()) return false;
            player.QueueKey('y', false);
            g_mf.step = Step::Done;
            return true;
        case Step::Done: return false;
    }
    return false;
}

void WhenIdle() {
    // The title and the start menu go by the start menu's script.
    if (!g_mf.onMap) return;
    g_mf.settled = GetWindowLayers().IsAnyControlBusy() ? 0 : g_mf.settled + 1;
    if (g_mf.settled >= 2 && Act()) g_mf.settled = 0;
}

void CheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kMfFrameLimit || g_mf.resumed) return;
    if (g_mf.failure.empty()) g_mf.failure = "the scene did not come to its end";
    RequestQuit();
}

// The first pass on the map: the furniture at two levels, then the click on the information menu's
// system button.
void AfterPass() {
    if (g_mf.onMap) return;
    g_mf.onMap = true;
    LookAtFurniture(3);
    LookAtFurniture(5);
    GetStage().cameraCtrl.MoveToNow(
        vhgl::S_VECTOR4{CCameraCtrl::kOverviewCentreX, 0.0f, CCameraCtrl::kOverviewCentreZ, 1.0f}, GetZoomLevelDistance(3), 0.0);
    tour::GetScriptedPlayer().QueueClick(GetStrategyWinMgr().m_SystemButtonWin.Button(kMfInfoMenuButton));
    g_mf.step = Step::InfoMenu;
}

bool ReadBody(int slot, std::vector<std::uint8_t>* body) {
    std::string path;
    std::string bytes;
    if (!SaveSlotPath(path, slot) || !platform::ReadWholeFile(path, bytes) || bytes.size() != kSaveSlotFileSize) return false;
    std::vector<std::uint8_t> area(bytes.begin(), bytes.begin() + kSaveHeaderAreaSize);
    body->assign(bytes.begin() + kSaveHeaderAreaSize, bytes.end());
    return UnscrambleSaveSlot(area.data(), body->data());
}

// The resume flow has restored the loaded game: saved again, against the save it came from.
int ObserveFlows(int flowIndex, int next) {
    if (flowIndex != kFlowResume || g_mf.step != Step::Done || g_mf.resumed) return next;
    g_mf.resumed = true;
    if (next != kFlowMain) {
        g_mf.failure = "the loaded game does not resume";
        return kFlowQuit;
    }
    SSaveSlotHeader header;
    std::vector<std::uint8_t> saved;
    std::vector<std::uint8_t> again;
    if (!ProbeSaveSlot(kMfSlot, &header) || !WriteSaveSlot(kMfCheckSlot, "again") || !ReadBody(kMfSlot, &saved) ||
        !ReadBody(kMfCheckSlot, &again)) {
        g_mf.failure = "the saves cannot be read back";
        return kFlowQuit;
    }
    g_mf.comment = header.comment.data();
    g_mf.sameBody = saved == again;
    return kFlowQuit;
}

// Whether the case under way has started its new game from the start menu.
bool g_mfStarted = false;

int StartMenuChoice() {
    if (g_mfStarted) return kStartChoiceEnded;
    g_mfStarted = true;
    return kStartChoiceNewGame;
}

class MapFurnitureGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_mf = Scene{};
        g_mfStarted = false;
        mapgl::MapGameOptions options;
        options.home = "map_furniture_home";
        options.answersYes = false;
        options.inlineJobs = true;
        options.clockSpeed = 0;
        options.afterPass = &AfterPass;
        options.startMenu = &StartMenuChoice;
        options.flowObserver = &ObserveFlows;
        options.everyFrame = &CheckFrameLimit;
        options.whenIdle = &WhenIdle;
        options.beforePresent = &BeforePresent;
        started_ = run_.Start(options);
        ASSERT_TRUE(started_);
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
    bool started_ = false;
};

TEST_F(MapFurnitureGlTest, TheMinimapAndTheSystemButtonsShowButton268OpensItsMenuAnd269SavesAndLoads) {
    {
        CStaticObjectsScope staticObjects;
        GetEnvironment().Screen().filmMode = 0;
        (void)AppMain();
    }
    ASSERT_TRUE(g_mf.onMap) << "the new game never reached the map";
    ASSERT_EQ(g_mf.looks.size(), 4u) << "the furniture was not seen at zoom 3 and 5";
    for (const WindowLook& look : g_mf.looks) {
        EXPECT_EQ(look.off, 0) << look.off << " cells of " << look.name << " off the reference in " << look.picture
                               << "; the grid seen:\n"
                               << look.seen;
    }
    EXPECT_GT(g_mf.looks[0].outlinePixels, 0) << "the view's outline on the minimap at zoom 3 (" << g_mf.looks[0].picture << ")";
    EXPECT_TRUE(g_mf.infoMenuShown) << "system button 268 opened no information menu";
    EXPECT_TRUE(g_mf.backOnMap) << "the map did not come back after the information menu";
    EXPECT_TRUE(g_mf.clicked) << "system button 269 opened no system menu";
    EXPECT_TRUE(g_mf.resumed) << "the game was not loaded and resumed: " << g_mf.failure;
    EXPECT_EQ(g_mf.comment, kMfComment);
    EXPECT_TRUE(g_mf.sameBody) << "the resumed game saves another body";
    EXPECT_TRUE(g_mf.failure.empty()) << g_mf.failure;
}

}  // namespace map_furniture
}  // namespace zorel::test
