// The face choice window and the historical officers' faces: the categories, the rows, a face
// chosen or not, the restore command's state and what is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/bushou.h"
#include "data/bushou_custom.h"
#include "data/game.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/user_data_file.h"
#include "editor/face_list_win.h"
#include "editor/sizitu_edit_win.h"
#include "lists/bushou_list.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "rules/labels.h"
#include "text/columns/bushou_columns.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "tests/rules/test_world.h"
#include "tests/ui/popup_harness.h"

namespace zorel::test {
namespace {

// Runs the face choice window and the historical officers' face change under scripted mouse input,
// and checks the face lists and the stored choices. A test queues passes with Script, and the
// modal call then consumes them until a click ends the window. Code that must see the window while
// it is open runs as the action of a pass, because the window is gone from the layers once the
// call returns. SizituFaceTest adds the game heap and user folders needed where edit data may be
// written.
class FaceListTest : public PopupHarness {
protected:
    // The centre of face button k of the centred dialog.
    static std::vector<PopupPass> ClickFace(int k) {
        // The dialog is 1000 by 542 pixels, centred and then raised by 11. Faces stand five to a
        // row, 128 apart across and 156 down, and 52 and 66 reach the middle of a button. Button 7
        // is column 2 of row 1, so it lies 604 right of the left edge and 283 below the centred
        // top.
        const int x = (GetScreenWidth() - 1000) / 2 + 296 + 128 * (k % 5) + 52;
        const int y = (GetScreenHeight() - 542) / 2 - 11 + 72 + 156 * (k / 5) + 66;
        return LeftClick(x, y);
    }
    // Searches every layer for the open window and gives null if there is none, so it also serves
    // to check that the window has closed.
    static CFaceSwitchButton* Switch() {
        CWindowLayerSet& layers = GetWindowLayers();
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (CCmnControl* control : layers.Layer(layer))
                if (auto* view = dynamic_cast<CBushouFaceListWindow*>(control)) return &view->categorySwitch;
        return nullptr;
    }
    // The pointer holds only while the modal call is running, so use it inside a pass action and
    // do not keep it.
    static CBushouFaceListWindow* Window() {
        CWindowLayerSet& layers = GetWindowLayers();
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (CCmnControl* control : layers.Layer(layer))
                if (auto* view = dynamic_cast<CBushouFaceListWindow*>(control)) return view;
        return nullptr;
    }

    TestWorld world;
};

TEST_F(FaceListTest, TheNewOfficersCategoryListsEveryPositionWithHoles) {
    // An unavailable face stays in the list as -1 instead of being dropped. Otherwise the faces
    // after it would move up, and positions 50 and 82 would no longer start their ranges.
    const std::vector<int> faces = BuildFaceCategory(3, 700);
    ASSERT_EQ(faces.size(), 136u);
    EXPECT_EQ(faces.front(), IsKaoIdAvailable(1130, -1) ? 1130 : -1);
    // The men's ranges first, then the women's.
    EXPECT_EQ(faces[50], IsKaoIdAvailable(1210, -1) ? 1210 : -1);
    EXPECT_EQ(faces[82], IsKaoIdAvailable(1180, -1) ? 1180 : -1);
    for (const int face : faces) EXPECT_TRUE(face == -1 || IsKaoIdAvailable(face, -1));
    EXPECT_TRUE(BuildFaceCategory(4, 700).empty());
    for (const int face : BuildFaceCategory(1, -1)) EXPECT_TRUE(face >= 1012 && face <= 1099);
}

TEST_F(FaceListTest, TheScrollRangeIsTheRowsOfFive) {
    // Rows are rounded up: 11 faces need three rows and 136 need 28, the last holding a single
    // face.
    struct {
        std::size_t faces;
        int rows;
    } cases[] = {{0, 0}, {5, 1}, {11, 3}, {15, 3}, {16, 4}, {136, 28}};
    for (const auto& c : cases) EXPECT_EQ(FaceListRowCount(c.faces), c.rows) << c.faces;
}

TEST_F(FaceListTest, ARegisteredOfficerOpensOnHisCategoryAndARightClickChangesNothing) {
    CEntryBushou& e = *GetEditData().GetEntryBushou(700);
    // 1131 is the second position of category 3, so button 1 must be marked and button 0 not.
    e.faceId = 1131;
    int category = -1;
    bool marked = false;
    PopupPass look{{5, 5, 0}};
    // Runs while the window is open and copies its state into locals, since the window cannot be
    // examined after the call returns.
    look.action = [&] {
        const CBushouFaceListWindow* window = Window();
        if (window == nullptr) return;
        category = window->currentCategory;
        marked = window->faceButtons[1].selected && !window->faceButtons[0].selected;
    };
    Script(Then({look}, RightClick()));
    // False means that no face was chosen; the stored face is checked again below.
    EXPECT_FALSE(RunBushouFaceList(700));
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(category, 3);
    EXPECT_TRUE(marked) << "the current face is marked";
    EXPECT_EQ(e.faceId, 1131);
    EXPECT_EQ(Switch(), nullptr) << "the window leaves nothing on the layers";
}

TEST_F(FaceListTest, AClickOnAFaceStoresItAtOnce) {
    struct {
        // A registered officer chooses from category 3 and a historical one from category 0, so
        // both places of storage are covered.
        int officer;
        int button;
    } cases[] = {{700, 2}, {12, 0}};
    for (const auto& c : cases) {
        const std::vector<int> faces = BuildFaceCategory(c.officer == 700 ? 3 : 0, c.officer);
        ASSERT_GT(faces.size(), static_cast<std::size_t>(c.button));
        const int face = faces[static_cast<std::size_t>(c.button)];
        // The button must hold a face and not a hole, or the click would have nothing to store.
        ASSERT_GE(face, 0);
        Script(ClickFace(c.button));
        EXPECT_TRUE(RunBushouFaceList(c.officer)) << c.officer;
        EXPECT_EQ(GetFaceListCurrentFace(c.officer), face) << c.officer;
    }
    // A historical officer's choice goes into his custom record.
    EXPECT_EQ(GetEditData().GetBushouCustom(12)->faceId, BuildFaceCategory(0, 12).front());
    // Custom records exist below 1000 only.
    StoreFaceListChoice(1100, 5);
    StoreFaceListChoice(-1, 5);
}

TEST_F(FaceListTest, TheOwnerTableNamesOfficersBelow1300) {
    // Faces count from 1, so face 1 reads the first entry. The size is given in bytes: eight bytes
    // hold four entries, and face 5 lies past the end. An entry of 1300 is no officer and reads as
    // -1, the same as an entry with no owner.
    const std::int16_t table[] = {12, -1, 1300, 699};
    EXPECT_EQ(GetFaceOwner(table, sizeof table, 1), 12);
    EXPECT_EQ(GetFaceOwner(table, sizeof table, 2), -1);
    EXPECT_EQ(GetFaceOwner(table, sizeof table, 3), -1);
    EXPECT_EQ(GetFaceOwner(table, sizeof table, 4), 699);
    EXPECT_EQ(GetFaceOwner(table, sizeof table, 5), -1) << "past the table";
    EXPECT_EQ(GetFaceOwner(nullptr, 0, 1), -1);
}

class SizituFaceTest : public FaceListTest {
protected:
    static constexpr std::size_t kSizituHeap = 4u << 20;
    void SetUp() override {
        // The base fixture comes up first and goes down last, so the heap is only in use while the
        // harness stands.
        FaceListTest::SetUp();
        ASSERT_TRUE(platform::CreateUserFolders());
        region_ = std::aligned_alloc(4096, kSizituHeap);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kSizituHeap));
    }
    void TearDown() override {
        GetGameHeap().Detach();
        std::free(region_);
        FaceListTest::TearDown();
    }
    // Tells whether a save took place by looking for the file; it is false as well when no path
    // can be formed.
    static bool EditDataWritten() {
        std::string path;
        return EditDataPath(path) && platform::FileExists(path);
    }
    void* region_ = nullptr;
};

TEST_F(SizituFaceTest, RestoreIsOfferedOnlyForAUsableFaceOfAHistoricalOfficer) {
    EditData& data = GetEditData();
    // The refused rows fail for different reasons: no face set at all, face 1400, and officer 700,
    // who is not historical. Officer 699 is the last one who counts.
    struct {
        int officer;
        int face;
        bool offered;
    } cases[] = {{-1, -1, false}, {12, 1400, false}, {700, 1131, false}, {12, 1131, true}, {699, 5, true}};
    for (const auto& c : cases) {
        // Every record is emptied first, so a face left by the previous row cannot make the
        // command available.
        for (int id = 0; id < CBushouCustom::kCount; ++id) data.GetBushouCustom(id)->faceId = -1;
        if (c.officer >= 0) data.GetBushouCustom(c.officer)->faceId = static_cast<std::int16_t>(c.face);
        EXPECT_EQ(!SizituOfficersWithOwnFace().empty(), c.offered) << c.officer << " " << c.face;
    }
    // The last row left face 5 on officer 699. Restoring takes the face away but must keep the
    // record's id.
    ClearSizituFaces({699});
    EXPECT_EQ(data.GetBushouCustom(699)->faceId, -1);
    EXPECT_EQ(data.GetBushouCustom(699)->id, 699);
}

TEST_F(SizituFaceTest, LeavingTheFaceWindowWritesNothing) {
    // The list takes its first officer at once; his face window is left with a right click, and
    // the frame ends while the list would open again: no face changed, no file written.
    InstallBushouListDouble(&AnswerBushouListAsOpened);
    PopupPass end{{5, 5, 0}};
    // Without this the reopened list would choose the same officer again, and the loop would not
    // end.
    end.endFrame = true;
    Script(Then(RightClick(), {end}));
    EXPECT_FALSE(RunSizituFaceChange());
    // The double is installed globally and has to be removed before another test runs.
    InstallBushouListDouble(nullptr);
    EXPECT_EQ(GetEditData().GetBushouCustom(0)->faceId, -1);
    EXPECT_FALSE(EditDataWritten());
}

// Index of officer 0's reading in the game texts; officer n's stands n places further on.
constexpr int kSizituNameReadings = 10435;

// The historical officers come in the officer list's column 6 order, and the list opens again
// on the officer just chosen, wherever his row is.
std::vector<int> g_sizituListed;
// The list double is a plain function that can carry no state, so its findings go into globals
// that the test resets before use.
int g_sizituChosen = -1;
int g_sizituTicked = -1;
int g_sizituRuns = 0;
// The first call records the order offered and picks the middle officer, row 350 of 700, so a list
// that simply reopened at the top would be noticed. Later calls note who is ticked and return
// false, which ends the change loop.
bool AnswerSizituList(const SBushouListRequest& request, std::vector<CBushou*>* chosen) {
    if (g_sizituRuns++ > 0) {
        g_sizituTicked = request.ticked.empty() ? -1 : request.ticked.front()->id;
        return false;
    }
    for (const CBushou* officer : request.officers) g_sizituListed.push_back(officer->id);
    CBushou* pick = request.officers[request.officers.size() / 2];
    g_sizituChosen = pick->id;
    chosen->assign(1, pick);
    return true;
}

TEST_F(SizituFaceTest, TheListComesInReadingOrderAndOpensAgainOnTheChosenOfficer) {
    // Readings for two officers, in the order opposite to their ids.
    std::vector<std::string> readings(kGameTextCount);
    // The higher id gets the earlier reading, so a list left in id order fails the check at the
    // end.
    readings[kSizituNameReadings + 350] = "b";
    readings[kSizituNameReadings + 351] = "a";
    std::string texts;
    ASSERT_TRUE(databuild::TextContainerImage(readings, std::vector<std::string>(kSystemTextCount),
                                              std::vector<std::string>(kMapScreenTextCount), &texts));
    // The image string lives until the end of the test, past ReleaseTextTables, so the attached
    // tables never outlast it.
    ASSERT_TRUE(AttachTextTables(texts.data(), texts.size()));
    g_sizituListed.clear();
    g_sizituChosen = g_sizituTicked = -1;
    g_sizituRuns = 0;
    InstallBushouListDouble(&AnswerSizituList);
    Script(Then(RightClick(), std::vector<PopupPass>(3, PopupPass{{5, 5, 0}})));
    EXPECT_FALSE(RunSizituFaceChange());
    InstallBushouListDouble(nullptr);
    ASSERT_EQ(g_sizituListed.size(), 700u);
    std::vector<int> ids = g_sizituListed;
    // Sorting a copy checks that each id from 0 to 699 occurs once while leaving the recorded
    // order intact.
    std::sort(ids.begin(), ids.end());
    for (int id = 0; id < 700; ++id) ASSERT_EQ(ids[static_cast<std::size_t>(id)], id) << "every historical officer once";
    // The comparison depends on a global sort state, so column 6 is set explicitly before
    // neighbours are compared.
    SetBushouSortState(6, 1, -1);
    CGame& game = GetGameData();
    for (std::size_t n = 1; n < g_sizituListed.size(); ++n) {
        const CBushou* before = &game.bushous[static_cast<std::size_t>(g_sizituListed[n - 1])];
        const CBushou* after = &game.bushous[static_cast<std::size_t>(g_sizituListed[n])];
        // A later row may tie with the one before it but must not sort ahead of it. That alone
        // would pass if all readings were equal, which is why officers 350 and 351 are compared
        // strictly below.
        ASSERT_FALSE(CompareBushouByColumn(after, before)) << "rows " << n - 1 << " and " << n;
    }
    const auto at = [](int id) { return std::find(g_sizituListed.begin(), g_sizituListed.end(), id) - g_sizituListed.begin(); };
    EXPECT_LT(at(351), at(350)) << "officer 351 reads before 350";
    EXPECT_EQ(g_sizituTicked, g_sizituChosen);
    ReleaseTextTables();
}

}  // namespace
}  // namespace zorel::test
