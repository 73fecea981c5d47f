// A family menu run as the government office runs it: scripted clicks on its entries and on
// another family's button, over the standard world.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/game_heap.h"
#include "command/command_frame.h"
#include "dialogs/dev_order_dlg.h"
#include "dialogs/kunren_dlg.h"
#include "screens/commands/command_state.h"
#include "screens/commands/force_menus.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/rules/test_world.h"
#include "tests/support/map_screen_reset.h"
#include "tests/ui/popup_harness.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

// The menu's origin on the screen. ClickEntry builds its click points from these two values, so
// moving the menu moves the clicks with it.
constexpr int kMenuX = 300;
constexpr int kMenuY = 200;
constexpr int kEntryWidth = 100;
// Two pixels less than the 32 pixel step ClickEntry uses, so neighbouring entries do not overlap
// and a click belongs to one entry.
constexpr int kEntryHeight = 30;

class ForceMenuRunTest : public PopupHarness {
protected:
    // 24 MiB of address space. MAP_NORESERVE asks for no swap to be set aside, so unused pages
    // cost little.
    static constexpr std::size_t kHeapRegion = 24u << 20;

    void SetUp() override {
        PopupHarness::SetUp();
        region_ = ::mmap(nullptr, kHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
        ASSERT_NE(region_, MAP_FAILED);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion, true));
        LoadTestTexts({});
        LoadTestMessages({{12528, "locked by the story"}});
        world.BuildStandardScenario();
        // 5000 gold leaves these cities able to pay for a command; the test without a city lowers
        // the same three to 99.
        for (int c : {W::kXuchang, W::kChenliu, W::kPuyang}) {
            world.City(c).kin = 5000;
            world.City(c).hanei = 3;
        }
        world.SetDay(100);
        world.SetPlayer(W::kCao);
        ResetMapScreen();
        ResetCommandLayerCounts();
        g_CommandExecuted = 0;
        // The doubles capture this, so TearDown has to uninstall them before the fixture is
        // destroyed. They read answer at the moment the dialog would open, which lets a test set
        // it after SetUp.
        InstallDevelopmentDialogDouble([this](std::string_view name, CCmdDevelopmentParam&) {
            dialogs.emplace_back(name);
            return answer;
        });
        InstallTrainingDialogDouble([this](CCmdKunrenParam&) {
            dialogs.emplace_back("CCmdKunrenDlgBase");
            return answer;
        });
    }
    void TearDown() override {
        InstallDevelopmentDialogDouble(nullptr);
        InstallTrainingDialogDouble(nullptr);
        g_CommandExecuted = 0;
        ResetMapScreen();
        ReleaseMessageSet();
        ReleaseTextTables();
        // The heap lets go of the region before it is unmapped; the other order would leave it
        // attached to memory that no longer exists.
        GetGameHeap().Detach();
        ::munmap(region_, kHeapRegion);
        PopupHarness::TearDown();
    }

    // The entries take a size the tests can click (the bare stations draw no pictures).
    static PopupPass SizeEntries() {
        // This pass has to come first in a script, since a click can hit an entry only after it
        // has a size. The id range 178 to 214 leaves other controls on layer 7 as they are.
        return {{5, 5, 0}, false, [] {
                    for (CCmnControl* control : GetWindowLayers().Layer(7))
                        if (control->GetId() >= 178 && control->GetId() <= 214) {
                            control->width = kEntryWidth;
                            control->height = kEntryHeight;
                        }
                }};
    }
    // k counts the shown entries from 0. For k = 1 the click lands at (326, 239), five pixels
    // inside an entry whose corner is at (321, 234).
    static std::vector<PopupPass> ClickEntry(int k) {
        return LeftClick(kMenuX + 21 + 5, kMenuY + 2 + 32 * k + 5);
    }

    TestWorld world;
    std::vector<std::string> dialogs;
    bool answer = false;
    void* region_ = nullptr;
};

TEST_F(ForceMenuRunTest, ACancelledCommandKeepsTheMenuAndAnotherFamilyEndsIt) {
    CImageButton other;
    // Placed away from the menu, at (700, 400) and 40 pixels square, so the scripted click at
    // (710, 410) hits this button and no entry.
    other.Setup(171, 56, 700, 400, 1.0f);
    other.width = other.height = 40;
    other.layer = 7;
    Layers().AddView(&other);
    Script(Then(Then({SizeEntries()}, ClickEntry(1)), LeftClick(710, 410)));
    const SForceMenuEnd end = RunForceFamilyMenu(168, nullptr, kMenuX, kMenuY);
    // The button is a local, so it leaves the layers before it goes out of scope.
    Layers().RemoveView(&other);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(dialogs, std::vector<std::string>{"CCmdNougyouDlgBase"});
    EXPECT_EQ(end.endId, 171) << "the office switches to the stratagem menu";
    EXPECT_EQ(g_CommandExecuted, 1);
    // Equal counts mean that each hiding of the command layers was matched by showing them again.
    EXPECT_EQ(GetCommandLayerCounts().hides, GetCommandLayerCounts().shows);
}

TEST_F(ForceMenuRunTest, ACommandThatRanEndsTheMenu) {
    answer = true;
    Script(Then({SizeEntries()}, ClickEntry(1)));
    const SForceMenuEnd end = RunForceFamilyMenu(168, nullptr, kMenuX, kMenuY);
    EXPECT_EQ(dialogs, std::vector<std::string>{"CCmdNougyouDlgBase"});
    EXPECT_TRUE(end.result);
    EXPECT_EQ(end.endId, -1) << "the run cleared the frame's marks";
    EXPECT_EQ(g_CommandExecuted, 1);
    EXPECT_EQ(GetCommandLayerCounts().hides, GetCommandLayerCounts().shows);
}

TEST_F(ForceMenuRunTest, WithoutACityTheOrderRunsNothingAndTheMenuWaits) {
    for (int c : {W::kXuchang, W::kChenliu, W::kPuyang}) world.City(c).kin = 99;
    // The right click comes after the entry's click. Had the menu closed on the entry, this pass
    // would stay unused and ScriptDone would fail.
    Script(Then(Then({SizeEntries()}, ClickEntry(0)), RightClick()));
    const SForceMenuEnd end = RunForceFamilyMenu(168, nullptr, kMenuX, kMenuY);
    EXPECT_TRUE(ScriptDone()) << "the menu was still open for the right click";
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(end.result);
    EXPECT_EQ(g_CommandExecuted, 0);
}

TEST_F(ForceMenuRunTest, AButtonOfNoFamilyOpensNothing) {
    const SForceMenuEnd end = RunForceFamilyMenu(177, nullptr, kMenuX, kMenuY);
    EXPECT_FALSE(end.result);
    EXPECT_EQ(end.endId, -1);
    // No frame was run, so the call returned before the popup loop and needs no script.
    EXPECT_EQ(popup_.frames, 0);
}

}  // namespace
}  // namespace zorel::test
