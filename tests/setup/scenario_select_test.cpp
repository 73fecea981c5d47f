// The scenario list of a new game: the headers it reads from the archive, the information windows
// and the dialog's pages, and the dialog run with the player's clicks and keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/data_archive.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "platform/headless/input_feed.h"
#include "platform/headless/window_headless.h"
#include "platform/input.h"
#include "platform/window.h"
#include "setup/scenario_select.h"
#include "tests/app/headless_input_window.h"
#include "tests/app/play_fixture.h"
#include "tests/support/archive_fixture.h"
#include "tests/ui/bare_stations.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/scenario_headers.h"
#include "tools/databuild/world_rows.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

using zorel::test::ArchiveFixture;

// Checks the scenario choice from the archive up to the finished dialog. Tests build header rows,
// wrap them as header images, write them into a fresh archive and load them back, either directly
// as a list or through the dialog. The windows' calculations are tested alone, without an archive.
// The last fixture runs the dialog in a headless window, where a hook called during the run feeds
// mouse and key input by frame number. The archive, play record, game data and window layers are
// global, so the tests reset what they touch.
constexpr int kHeaderBase = 647;
// Where the achievements keep the extra-scenario flag among the play record's bytes.
constexpr std::size_t kExtraScenarioFlag = 10;

// The defaults make a header that the new game's list accepts, so a test names only what it wants
// different. The month is stored counted from 0. The 255 fill leaves each city without a force's
// colour, as the minimap test below shows.
std::string HeaderRow(int id, int listing = 0, int year = 190, int month = 0) {
    databuild::ScenarioRow row;
    row.id = static_cast<std::uint8_t>(id);
    row.codeA = static_cast<std::uint8_t>(listing);
    row.codeB = 0;
    row.valueA = static_cast<std::uint16_t>(year);
    row.codeE = static_cast<std::uint8_t>(month);
    row.bytesA.fill(255);
    return databuild::ScenarioRowImage(row);
}

// Wraps rows of a wrong length too, which lets the tests store a row one byte short or over and
// leave the refusal to the loader. EXPECT is used because ASSERT cannot stand in a function that
// returns a value.
std::string Header(const std::string& row) {
    std::string image;
    EXPECT_TRUE(databuild::ScenarioHeaderImage(row, &image));
    return image;
}

// The count must be the one returned by the load that filled the list; records past it are clear
// and do not belong to the result.
std::vector<int> ListedIds(const ScenarioHeaderList& list, int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(list[static_cast<std::size_t>(i)].id);
    return ids;
}

// Writes the archive of the headers (packed entries by entry number, loose files by entry
// number) and opens it.
void WriteHeaders(const std::string& folder, const std::vector<std::pair<int, std::string>>& packed,
                  const std::vector<std::pair<int, std::string>>& loose = {}) {
    // The archive is closed and its slots cleared before its folder is deleted, so that nothing
    // stays open on, or remembered from, the files about to go.
    ShutdownDataArchive();
    GetDataArchive().ClearSlots();
    // Loose files of an earlier write would otherwise remain and still be found; the test of
    // headers 30 to 32 writes twice and relies on their going. The ASSERTs below leave only this
    // function, so after a failure the calling test goes on.
    std::filesystem::remove_all(folder);
    databuild::ArchiveWriter writer;
    for (const auto& [entry, bytes] : packed) ASSERT_TRUE(writer.AddStored(entry, bytes)) << entry;
    for (const auto& [entry, bytes] : loose) ASSERT_TRUE(writer.AddLoose(entry, bytes)) << entry;
    ASSERT_TRUE(writer.Write(folder));
    ASSERT_TRUE(OpenDataArchive());
}

// The play record is global and one test sets its extra-scenario flag, so it is cleared here;
// otherwise scenario 6 would be listed in later tests and change their counts.
class ScenarioSelHeadersTest : public ArchiveFixture {
protected:
    void TearDown() override {
        GetPlayRecord().Clear();
        ArchiveFixture::TearDown();
    }
};

TEST_F(ScenarioSelHeadersTest, OnlyReadableHeadersOfTheNewGameListAreListedInNumberOrder) {
    std::string badMagic = Header(HeaderRow(5));
    badMagic[0] = 'Y';
    // One fault to a header: wrong length, another listing, a wrong first byte, or bytes that are
    // no header. Header 8 is missing altogether, so a gap in the numbers must not end the search
    // before 9.
    WriteHeaders(ArchiveFolder(), {
                                      {kHeaderBase + 0, Header(HeaderRow(0))},
                                      {kHeaderBase + 1, Header(HeaderRow(1))},
                                      {kHeaderBase + 2, Header(HeaderRow(2).substr(0, 164))},  // a byte short
                                      {kHeaderBase + 3, Header(HeaderRow(3) + '\0')},          // a byte over
                                      {kHeaderBase + 4, Header(HeaderRow(4, 1))},              // another list
                                      {kHeaderBase + 5, badMagic},
                                      {kHeaderBase + 6, Header(HeaderRow(6))},
                                      {kHeaderBase + 7, Header(HeaderRow(7))},
                                      {kHeaderBase + 9, Header(HeaderRow(9))},
                                      {kHeaderBase + 10, std::string(8, 'x')},
                                  });
    ScenarioHeaderList list;
    int count = LoadScenarioHeaderList(list);
    EXPECT_EQ(ListedIds(list, count), (std::vector<int>{0, 1, 7, 9})) << "scenario 6 waits for the extra-scenario flag";
    // The list has a fixed size, so the records behind the count must read as invalid rather than
    // hold half-read headers.
    for (std::size_t i = static_cast<std::size_t>(count); i < list.size(); ++i) {
        EXPECT_FALSE(list[i].IsValid()) << "record " << i << " is left clear";
    }
    // Nothing is written again: the same archive gives one header more, which shows that the flag
    // is looked at on each load. Scenario 6 takes its place between 1 and 7, not at the end.
    GetPlayRecord().recordBytesC[kExtraScenarioFlag] = 1;
    count = LoadScenarioHeaderList(list);
    EXPECT_EQ(ListedIds(list, count), (std::vector<int>{0, 1, 6, 7, 9}));
}

// Headers up to 29 and from 33 lie at the base plus their number, so 33 is entry 680. Headers 30
// to 32 are read from entries 1268 to 1270 instead, which is why the header 31 packed at entry 678
// is not found.
TEST_F(ScenarioSelHeadersTest, HeadersThirtyToThirtyTwoComeOnlyFromTheirOwnFiles) {
    const std::vector<std::pair<int, std::string>> packed = {
        {kHeaderBase + 29, Header(HeaderRow(29))},
        {kHeaderBase + 31, Header(HeaderRow(31))},  // not where header 31 is read
        {kHeaderBase + 33, Header(HeaderRow(33))},
    };
    WriteHeaders(ArchiveFolder(), packed, {{1268, Header(HeaderRow(30))}, {1270, Header(HeaderRow(32))}});
    ScenarioHeaderList list;
    int count = LoadScenarioHeaderList(list);
    EXPECT_EQ(ListedIds(list, count), (std::vector<int>{29, 30, 32, 33}));
    // Written again without the loose files: 30 and 32 drop out, and 33 moves from place 3 to
    // place 1.
    WriteHeaders(ArchiveFolder(), packed);
    count = LoadScenarioHeaderList(list);
    EXPECT_EQ(ListedIds(list, count), (std::vector<int>{29, 33})) << "the list closes up";
    EXPECT_EQ(ScenarioHeaderEntry(31), 1269);
    // A number without a header gives -1, not an entry counted on from the base.
    EXPECT_EQ(ScenarioHeaderEntry(50), -1);
}

// ---------------------------------------------------------------------------------------------
// The information windows

TEST(ScenarioSelInfoTest, YearsAndMonthsAreShownWithinTheirRanges) {
    const std::pair<int, int> years[] = {{-500, -400}, {-400, -400}, {190, 190}, {350, 350}, {351, 350}, {32767, 350}};
    for (const auto& [year, shown] : years) EXPECT_EQ(ShownScenarioYear(year), shown) << year;
    const std::pair<int, int> months[] = {{-1, 1}, {0, 1}, {5, 6}, {11, 12}, {12, 12}, {127, 12}};
    for (const auto& [month, shown] : months) EXPECT_EQ(ShownScenarioMonth(month), shown) << month;
}

// Covers both sources of a city's colour. With a record, its byte for the city is used, and 70 and
// 255 both come out as 69; with a null record the colour is looked up in the running game.
TEST(ScenarioSelInfoTest, TheMinimapColoursCitiesByTheRecordOrByTheRunningGame) {
    ResetGameData();
    CScenarioMinimapWin minimap;
    CScenario record;
    record.id = 3;
    record.bytesA.fill(255);
    record.bytesA[0] = 70;
    record.bytesA[1] = 69;
    record.bytesA[2] = 4;
    minimap.record = &record;
    EXPECT_EQ(minimap.CityColour(0), 69) << "a colour of 70 is drawn as 69";
    EXPECT_EQ(minimap.CityColour(1), 69);
    EXPECT_EQ(minimap.CityColour(2), 4);
    EXPECT_EQ(minimap.CityColour(3), 69);
    // Only the id changes, so city 2 loses its colour 4 because the record no longer counts as
    // valid.
    record.id = 100;
    EXPECT_EQ(minimap.CityColour(2), 69) << "an invalid record shows every city without a force";

    minimap.record = nullptr;
    CGame& game = GetGameData();
    // The lookup goes from city 5 to corps 3, to force 2, to its colour 7. Numbers that differ at
    // each step show up a lookup that skips one or uses the wrong index.
    game.cities[5].gundanId = 3;
    game.gundans[3].forceId = 2;
    game.forces[2].colorId = 7;
    EXPECT_EQ(minimap.CityColour(5), 7) << "without a record the running game's holder";
    // No draw or reload comes between the change and the check, so the colour has to be read at
    // each call and not remembered.
    game.forces[2].colorId = 9;
    EXPECT_EQ(minimap.CityColour(5), 9);
    ResetGameData();
}

TEST(ScenarioSelInfoTest, CityNamesNeedTheFirstDrawAndTheRingsPulseEveryThirtyFrames) {
    CScenarioMinimapWin minimap;
    minimap.x = 100;
    minimap.y = 50;
    // The middle of city 0's spot, which the same point would hit after a draw; the answer is -1
    // only because the spots are set up by the first Draw.
    EXPECT_EQ(minimap.CityAt(100 + 409 + 6, 50 + 30 + 6), -1) << "no hit views before the first draw";
    minimap.Draw();
    const struct {
        int x, y, city;
    } points[] = {{409, 30, 0}, {420, 41, 0}, {359, 39, 1}, {112, 93, 29}, {161, 291, 59}, {0, 0, -1}, {421, 30, -1}};
    for (const auto& p : points) EXPECT_EQ(minimap.CityAt(100 + p.x, 50 + p.y), p.city) << p.x << "," << p.y;

    EXPECT_EQ(minimap.ringPhase, 0);
    minimap.Draw();
    EXPECT_EQ(minimap.ringPhase, 0) << "no highlighted city: no rings";
    minimap.highlightedCity = 3;
    minimap.Draw();
    EXPECT_EQ(minimap.ringPhase, 2);
    // Starts at 1 because the draw that gave phase 2 was already the first of the thirty.
    for (int i = 1; i < 30; ++i) minimap.Draw();
    EXPECT_EQ(minimap.ringPhase, 0) << "a period of 30 drawn frames";

    const struct {
        int ring, phase;
        float scale;
    } scales[] = {{0, 0, 1.5f},   {0, 29, 0.05f}, {0, 30, -1.0f},  {1, 10, -1.0f},
                  {1, 11, 1.45f}, {1, 39, 0.05f}, {1, 40, -1.0f}, {2, 0, -1.0f}};
    for (const auto& s : scales) EXPECT_NEAR(MinimapRingScale(s.ring, s.phase), s.scale, 1e-5f) << s.ring << " " << s.phase;
}

// ---------------------------------------------------------------------------------------------
// The dialog's pages

class ScenarioSelDlgTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        ResetScreenSettings();
    }
    void TearDown() override {
        GetWindowLayers().Clear();
        ArchiveFixture::TearDown();
    }
    // Writes headers 0 to count - 1, all of the new game's listing. Number 6 stays unlisted
    // without its flag, so a count above 6 gives one scenario fewer than was written.
    void WriteScenarios(int count) {
        std::vector<std::pair<int, std::string>> packed;
        for (int n = 0; n < count; ++n) packed.emplace_back(kHeaderBase + n, Header(HeaderRow(n, 0, 180 + n, n % 12)));
        WriteHeaders(ArchiveFolder(), packed);
    }
    zorel::test::ScopedBareStations stations_;
};

// Ten scenarios are one more than the nine buttons, so the second page holds a single one. The
// numbers run 0 to 5 and 7 to 9 on the first page, which leaves scenario 10 for button 0 of the
// second.
TEST_F(ScenarioSelDlgTest, TenListedScenariosGiveTwoPagesAndTheWindowsKeepThePointedOne) {
    WriteScenarios(11);  // scenario 6 is not listed
    auto dialog = std::make_unique<CScenarioSelDlg>();
    dialog->OpenDialog();
    EXPECT_EQ(g_OpenScenarioSelDlg, dialog.get());
    EXPECT_EQ(dialog->listedCount, 10);
    EXPECT_EQ(dialog->pageSelector.pageCount, 2);
    EXPECT_TRUE(dialog->pageSelector.IsVisible());
    EXPECT_FALSE(dialog->pageSelector.previous.IsEnabled());
    EXPECT_TRUE(dialog->pageSelector.next.IsEnabled());
    for (const CScenarioSelBtn& button : dialog->buttons) EXPECT_TRUE(button.IsVisible());
    EXPECT_EQ(dialog->titleWin.record, &dialog->headers[0]) << "the first listed scenario until one is pointed at";

    CWindowLayerSet& layers = GetWindowLayers();
    // Pointing is done by setting the layers' hovered control directly, as no window or mouse
    // exists here; Update then passes the button's header on to the information windows.
    layers.hovered = &dialog->buttons[4];
    dialog->Update();
    EXPECT_EQ(dialog->minimap.record, &dialog->headers[4]);
    layers.hovered = nullptr;
    dialog->Update();
    EXPECT_EQ(dialog->explainWin.record, &dialog->headers[4]) << "kept after the mouse left";

    dialog->pageSelector.NextPage();
    // The selector and the dialog each hold a page number: NextPage moves the selector, and the
    // dialog is updated before its own page and buttons are read.
    dialog->Update();
    EXPECT_EQ(dialog->shownPage, 1);
    // Has to stop the test, since the next line reads through the pointer.
    ASSERT_NE(dialog->buttons[0].record, nullptr);
    EXPECT_EQ(dialog->buttons[0].record->id, 10);
    EXPECT_TRUE(dialog->buttons[0].IsVisible());
    for (std::size_t i = 1; i < dialog->buttons.size(); ++i) {
        EXPECT_FALSE(dialog->buttons[i].IsVisible()) << i;
        EXPECT_FALSE(dialog->buttons[i].IsEnabled()) << i;
    }
    EXPECT_TRUE(dialog->pageSelector.previous.IsEnabled());
    EXPECT_FALSE(dialog->pageSelector.next.IsEnabled());
    dialog->pageSelector.NextPage();
    EXPECT_EQ(dialog->pageSelector.currentPage, 1) << "no page past the last";

    dialog->CloseDialog();
    EXPECT_EQ(g_OpenScenarioSelDlg, nullptr);
    // Each layer is checked, so a window or button that the dialog opened but did not take off
    // again is noticed wherever it stood.
    for (int layer = 0; layer < kWindowLayerCount; ++layer) EXPECT_TRUE(layers.Layer(layer).empty()) << layer;
}

// With nothing listed there are 0 pages, not one empty page, and the player must still be able to
// leave by the back button.
TEST_F(ScenarioSelDlgTest, AnEmptyListShowsOnlyTheBackButton) {
    WriteScenarios(0);
    auto dialog = std::make_unique<CScenarioSelDlg>();
    dialog->OpenDialog();
    EXPECT_EQ(dialog->listedCount, 0);
    EXPECT_EQ(dialog->pageSelector.pageCount, 0);
    EXPECT_FALSE(dialog->pageSelector.IsVisible());
    for (const CScenarioSelBtn& button : dialog->buttons) EXPECT_FALSE(button.IsVisible());
    EXPECT_TRUE(dialog->back.IsVisible());
    dialog->CloseDialog();
}

// ---------------------------------------------------------------------------------------------
// The dialog run: the player's input fed through the headless devices, one step per frame.

enum class Act { kRightClick, kEscape, kClickButton, kClickBack };

// What the running dialog is to be fed, and how far the feeding has come. It is a global because
// StepRun is hooked in as a plain function without arguments and has no other way to reach its
// test.
struct RunScript {
    platform::Window* window = nullptr;
    Act act = Act::kRightClick;
    int button = 0;
    int frames = 0;
};
RunScript g_run;
constexpr int kFrameLimit = 200;

// Input follows the frame count: the mouse moves at frame 2, the button or key goes down at 4 and
// up at 6. The frames between give the dialog time to notice the pointed control before the press,
// and the press before the release.
void StepRun() {
    RunScript& s = g_run;
    const int f = s.frames++;
    // Ends a run that did not react to its input, which would otherwise hang the whole test
    // program.
    if (f >= kFrameLimit) {
        GetActiveFrame().state = kFrameQuit;
        return;
    }
    const CScenarioSelDlg* dialog = g_OpenScenarioSelDlg;
    if (dialog == nullptr) return;
    // An empty rectangle in the middle of the screen, for the acts that aim at no control; its
    // centre is the point itself. The two click acts replace it with the control's own rectangle.
    SViewRect r{GetScreenWidth() / 2, GetScreenHeight() / 2, 0, 0};
    if (s.act == Act::kClickButton) r = dialog->buttons[static_cast<std::size_t>(s.button)].GetAbsoluteRect();
    if (s.act == Act::kClickBack) r = dialog->back.GetAbsoluteRect();
    if (f == 2) platform::WindowFeed::MouseMoved(*s.window, r.x + r.width / 2, r.y + r.height / 2);
    const bool right = s.act == Act::kRightClick;
    if (s.act == Act::kEscape) {
        if (f == 4) platform::HeadlessInput::PushKey(platform::kKeyEscape, true);
        if (f == 6) platform::HeadlessInput::PushKey(platform::kKeyEscape, false);
    } else {
        if (f == 4) platform::HeadlessInput::PushMouseButton(right ? 1 : 0, true);
        if (f == 6) platform::HeadlessInput::PushMouseButton(right ? 1 : 0, false);
    }
}

// Brings up the window, the hook and a frame for the dialog to run in, then the archive. TearDown
// goes the other way, emptying the frame's layers before the frame is popped and the window
// closed.
class ScenarioSelRunTest : public zorel::test::PlayFixture {
protected:
    void SetUp() override {
        SetUpPlay(false);
        ASSERT_TRUE(window_.Open("scenarios"));
        g_run = RunScript{};
        g_run.window = window_.Get();
        // The installed services are copied and only the sound hook is replaced, so the run keeps
        // the others.
        frame_services::FrameServices services = frame_services::GetFrameServices();
        services.updateSound = &StepRun;
        frame_services::InstallFrameServices(services);
        ASSERT_EQ(PushFrame(&frame_), 0);
        std::vector<std::pair<int, std::string>> packed;
        // Writes scenarios 0, 2, 4, 6 and 8, so a button's place and its scenario's number differ;
        // with 6 unlisted, the third button shows scenario 4.
        for (int n = 0; n < 5; ++n) packed.emplace_back(kHeaderBase + 2 * n, Header(HeaderRow(2 * n)));
        WriteHeaders(ArchiveFolder(), packed);
    }
    void TearDown() override {
        frame_.layers.Clear();
        PopFrame(&frame_);
        window_.Close();
        PlayFixture::TearDown();
    }

private:
    zorel::test::HeadlessInputWindow window_;
    CPlainFrame frame_;
    zorel::test::ScopedBareStations stations_;
};

TEST_F(ScenarioSelRunTest, AClickChoosesTheScenarioAndTheCancelInputsBackOut) {
    const struct {
        const char* what;
        Act act;
        int button;
        int result;
    } cases[] = {
        {"the third button shows scenario 4", Act::kClickButton, 2, 4},
        {"a right click", Act::kRightClick, 0, -1},
        {"the Escape key", Act::kEscape, 0, -1},
        {"the back button", Act::kClickBack, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_run.act = c.act;
        g_run.button = c.button;
        // Without this, the next case would start past frame 6, get no input and run into the
        // limit.
        g_run.frames = 0;
        EXPECT_EQ(RunScenarioSelect(), c.result);
        // Three cases expect -1, so the result alone could not tell a cancel from a run that was
        // cut off.
        EXPECT_LT(g_run.frames, kFrameLimit) << "the dialog ended on the input, not the frame limit";
        EXPECT_EQ(g_OpenScenarioSelDlg, nullptr);
    }
}

TEST_F(ScenarioSelRunTest, TheScriptStandsForThePlayer) {
    // Scenario 7 is not among the headers written above, so the answer can come only from the
    // script and is not checked against the list.
    SetScenarioSelectScript([] { return 7; });
    EXPECT_TRUE(IsScenarioSelectScripted());
    EXPECT_EQ(RunScenarioSelect(), 7);
    EXPECT_EQ(g_run.frames, 0) << "no dialog ran";
    // The script is global; left in place, it would answer for the dialog in later tests.
    SetScenarioSelectScript(nullptr);
}

}  // namespace
