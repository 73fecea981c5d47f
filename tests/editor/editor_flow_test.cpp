// The officer editor without a window, as its scenes on a real window play it: the demo's edit
// data in the save folder, the editor run from its top window, and a scene's script clicked
// through the headless input, a click each time the windows stand still. The editing pages
// (tests/editor/editor_pages_script.h) must leave the edit data their scene leaves, byte for
// byte; the export and import (tests/editor/editor_files_script.h) the files their scene writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_heap.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "editor/bushou_edit_win.h"
#include "platform/codepage.h"
#include "tests/editor/editor_files_script.h"
#include "tests/editor/editor_pages_script.h"
#include "tests/rules/test_world.h"
#include "tests/support/golden_file.h"
#include "tests/ui/popup_harness.h"

namespace zorel::test {
namespace {

template <class Play>
class EditorScriptFlow : public PopupHarness {
protected:
    static constexpr std::size_t kEditorPagesHeap = 8u << 20;
    static constexpr int kEditorPagesFrameLimit = 6000;
    static constexpr int kEditorPagesStill = 12;
    void SetUp() override {
        PopupHarness::SetUp();
        ASSERT_TRUE(platform::CreateUserFolders());
        region_ = std::aligned_alloc(4096, kEditorPagesHeap);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kEditorPagesHeap));
        popup_.onUpdate = [this] { Step(); };
    }
    void TearDown() override {
        ResetEditData();
        GetGameHeap().Detach();
        std::free(region_);
        PopupHarness::TearDown();
    }

    // A click fed pass by pass; otherwise, once the windows have stood still for a while, the
    // script's next click.
    void Step() {
        if (++frames_ > kEditorPagesFrameLimit) popup_.state = kFrameQuit;
        if (!pending_.empty()) {
            Feed(pending_.front().input);
            pending_.pop_front();
            return;
        }
        settledPasses_ = Settled() ? settledPasses_ + 1 : 0;
        if (settledPasses_ < kEditorPagesStill) return;
        const SEditorPagesClick click = play_.Next();
        if (!click.Ready()) return;
        const std::vector<PopupPass> passes = ClickPasses(click);
        pending_.assign(passes.begin(), passes.end());
        play_.Taken(click);
        settledPasses_ = 0;
    }

    // The demo's edit data copied into the save folder and read; its path.
    static std::string StartFromDemoEditData() {
        const std::string path = CopyDemoEditDataToSaveFolder();
        EXPECT_FALSE(path.empty()) << "the demo's edit data could not be copied";
        EXPECT_TRUE(LoadEditData());
        return path;
    }

    TestWorld world;
    void* region_ = nullptr;
    Play play_;
    std::deque<PopupPass> pending_;
    int frames_ = 0;
    int settledPasses_ = 0;
};

class EditorPagesFlowTest : public EditorScriptFlow<SEditorPagesScript> {};

TEST_F(EditorPagesFlowTest, TheScenesScriptLeavesTheSameEditData) {
    const std::string path = StartFromDemoEditData();
    (void)RunBushouEdit();
    EXPECT_TRUE(play_.Finished()) << "the script stopped at step " << static_cast<int>(play_.step);
    ASSERT_GE(play_.officer, CEntryBushou::kFirstRegisteredId);
    ASSERT_GE(play_.spouse, CEntryBushou::kFirstRegisteredId);
    ResetEditData();
    ASSERT_TRUE(LoadEditData());
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string result = DescribeEditorPagesResult(*GetEditData().GetEntryBushou(play_.officer),
                                                         *GetEditData().GetEntryBushou(play_.spouse), bytes.str());
    ExpectMatchesGolden(result, "tests/ui/gl/golden/editor_pages_editdata.txt");
}

class EditorFilesFlowTest : public EditorScriptFlow<SEditorFilesScript> {};

TEST_F(EditorFilesFlowTest, TheScenesExportWritesTheSameFilesAndTheImportListsThem) {
    (void)StartFromDemoEditData();
    std::string officers;
    ASSERT_TRUE(GetRegisteredOfficerFolder(officers));
    (void)RunBushouEdit();
    EXPECT_TRUE(play_.Finished()) << "the script stopped at step " << static_cast<int>(play_.step);
    const std::string written = DescribeEditorFolderFiles(officers);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3) << written;
    ASSERT_EQ(play_.imported.size(), 3u);
    for (const std::string& name : play_.imported)
        EXPECT_NE(written.find(platform::Cp950ToUtf8(name)), std::string::npos) << name << " was imported but not written";
    ExpectMatchesGolden(written, "tests/ui/gl/golden/editor_files_written.txt");
}

}  // namespace
}  // namespace zorel::test
