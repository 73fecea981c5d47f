/*
 * Checks the force command menus from three sides: the menu objects with their entries, the
 * drivers started directly through RunForceCommand, and the on-map city sub-menu that reaches the
 * same commands. The fixture replaces the dialogs with doubles that note the dialog's name, pass
 * the candidate to an optional inspector and answer false, so a command that reaches its dialog
 * normally ends as cancelled. Clicks and hovering are imitated by setting the activated or hovered
 * pointer of the shared window layers before calling the menu. Those layers and the active frame's
 * narration outlive a test's menu, so tests that leave them pointing at its entries or holding its
 * text reset them.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/frame_stack.h"
#include "command/development_commands.h"
#include "command/hyourou_commands.h"
#include "command/kanshaku_command.h"
#include "command/meihin_commands.h"
#include "command/saibunpai_command.h"
#include "dialogs/saibunpai_dlg.h"
#include "dialogs/sortie_dlg.h"
#include "command/shobatsu_command.h"
#include "command/training_commands.h"
#include "dialogs/council_order_dlg.h"
#include "dialogs/dev_order_dlg.h"
#include "dialogs/hyourou_dlg.h"
#include "dialogs/kunren_dlg.h"
#include "dialogs/gundan_hensei_dlg.h"
#include "dialogs/gundan_shinsetsu_dlg.h"
#include "dialogs/taishu_ninmei_dlg.h"
#include "dialogs/kanshaku_dlg.h"
#include "dialogs/meihin_bosshuu_dlg.h"
#include "dialogs/meihin_juyo_dlg.h"
#include "dialogs/shobatsu_dlg.h"
#include "dialogs/totoku_ninmei_dlg.h"
#include "dialogs/idou_meirei_dlg.h"
#include "dialogs/idou_teian_dlg.h"
#include "dialogs/juushin_ninmei_dlg.h"
#include "dialogs/ninmu_kaijo_dlg.h"
#include "screens/commands/command_state.h"
#include "app/frame.h"
#include "screens/commands/force_menu_classes.h"
#include "screens/commands/force_menus.h"
#include "screens/map_command_windows.h"
#include "screens/strategy_screen.h"
#include "tests/rules/command_fixture.h"
#include "dialogs/envoy_dlg.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

// The player officers the shown rules are read for, in the order of the table's shown column:
// the ruler (post 0), a force key retainer (1), a corps leader (4), a corps key retainer (5), a
// governor (8), a city key retainer (9) and an officer without a post (12).
constexpr std::array<int, 7> kForcePosts = {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi, W::kZhang};

// One expected row per command. The visibility test reads family, imageKind and shown; the driver
// test reads only id and dialog.
struct SForceRow {
    int id;
    EForceFamily family;
    int imageKind;
    const char* shown;   // one mark per officer of kForcePosts
    const char* dialog;  // the dialog the driver opens for the ruler, "" when it opens none here
};

using F = EForceFamily;
// Ids run without a gap from 178 to 214, which gives the 37 rows. Position p in shown belongs to
// kForcePosts[p]: "1010100" for 205 means the ruler, the corps leader and the governor see it, and
// the other four do not. A row hidden from the player is still built as a button, so hidden and
// absent are different results.
const std::array<SForceRow, 37> kForceRows = {{
    {178, F::kNaisei, 65, "1111111", "CCmdShougyouDlgBase"},
    {179, F::kNaisei, 66, "1111111", "CCmdNougyouDlgBase"},
    {180, F::kNaisei, 67, "1111111", "CCmdBunkaDlgBase"},
    {181, F::kGunji, 70, "1111110", "CCmdShutsujinDlgBase"},
    {182, F::kGunji, 71, "1111111", "CCmdKunrenDlgBase"},
    {183, F::kGunji, 68, "1111111", "CCmdForceMinshinDlgBase"},
    {184, F::kJinji, 72, "1111111", "CCmdForceChousaDlgBase"},
    {185, F::kJinji, 73, "1111111", "CCmdForceTouyouDlgBase"},
    {186, F::kKeiryaku, 94, "1111111", "CCmdForceSakutekiDlgBase"},
    {187, F::kKeiryaku, 74, "1111111", "CCmdForceRyuugenDlgBase"},
    {188, F::kKeiryaku, 75, "1111111", "CCmdKaijuuDlgBase"},
    {189, F::kGaikou, 97, "1111111", "CCmdShinzenDlgBase"},
    {190, F::kGaikou, 98, "1111111", "CCmdYoukyuuDlgBase"},
    {191, F::kGaikou, 76, "1111111", "CCmdDoumeiDlgBase"},
    {192, F::kGaikou, 77, "1111111", "CCmdHakiDlgBase"},
    {193, F::kGaikou, 78, "1111111", "CCmdYouseiDlgBase"},
    {194, F::kGaikou, 99, "1111111", "CCmdTeisenDlgBase"},
    {195, F::kGaikou, 79, "1111111", "CCmdKankokuDlgBase"},
    {196, F::kNinmu, 89, "0000000", ""},
    {197, F::kNinmu, 90, "1111111", "CCmdNinmuKaijoDlgBase"},
    {198, F::kHyoujou, 91, "1000000", "CCmdHyoujouSeiryokuDlgBase"},
    {199, F::kHyoujou, 92, "1000000", "CCmdHyoujouGundanDlgBase"},
    {200, F::kHyoujou, 93, "1010000", "CCmdHyoujouToshiDlgBase"},
    {201, F::kNinmen, 80, "1000000", "CCmdGundanShinsetsuDlgBase"},
    {202, F::kNinmen, 81, "1000000", "CCmdGundanHenseiDlgBase"},
    {203, F::kNinmen, 82, "1000000", "CCmdTotokuNinmeiDlgBase"},
    {204, F::kNinmen, 83, "1010000", "CCmdTaishuNinmeiDlgBase"},
    {205, F::kNinmen, 84, "1010100", "CCmdJuushinNinmeiDlgBase"},
    {206, F::kNinmen, 85, "1010000", "CCmdIdouMeireiDlgBase"},
    {207, F::kNinmen, 86, "0111111", "CCmdIdouTeianDlgBase"},
    {208, F::kShoubatsu, 87, "1111111", "CCmdKanshakuDlgBase"},
    {209, F::kShoubatsu, 112, "1111111", "CCmdMeihinJuyoDlgBase"},
    {210, F::kShoubatsu, 113, "1111111", "CCmdMeihinBosshuuDlgBase"},
    {211, F::kShoubatsu, 88, "1111111", "CCmdShobatsuDlgBase"},
    {212, F::kBusshi, 95, "1111110", "CCmdHyourouKounyuuDlgBase"},
    {213, F::kBusshi, 96, "1111110", "CCmdHyourouBaikyakuDlgBase"},
    {214, F::kBusshi, 69, "1111000", "CCmdSaibunpaiDlgBase"},
}};

// The standard world with room, gold and officers in every city of Wei, and a dialog that
// records what it was handed and cancels.
class ForceMenuTest : public CommandRulesTest {
protected:
    // The base fixture builds the world first, and the values below then overwrite parts of it.
    // Each double captures this and stays installed until TearDown.
    void SetUp() override {
        CommandRulesTest::SetUp();
        for (int c : {W::kXuchang, W::kChenliu, W::kPuyang}) {
            CCity& city = world.City(c);
            // Well over the 99 gold that a city must exceed for the computed commands, so tests
            // about other rules are not stopped by money.
            city.kin = 5000;
            city.hyourou = 5000;
            city.hanei = 3;
            // Low enough to leave room for the support command 183, which is refused at 5000 and
            // allowed at 999.
            city.minshin = 100;
        }
        // Xuchang has a market and a granary: its food may be sold and bought.
        world.City(W::kXuchang).shougyouHouseId[0] = 2;
        // The trade tests switch the market off by setting this level to 0 and leaving the house
        // id in place; the granary below works the same way.
        world.City(W::kXuchang).shougyouHouseLevel[0] = 1;
        world.City(W::kXuchang).nougyouHouseId[0] = 9;
        world.City(W::kXuchang).nougyouHouseLevel[0] = 1;
        world.SetDay(100);
        // A global counter, cleared here and again in TearDown so that a test's expected 1 is not
        // added to an earlier test's count.
        g_CommandExecuted = 0;
        StartCallLog();
        LoadMessages({{12528, LockedText()}});
        // One double serves several council dialogs, so the name comes from the caller. The
        // doubles below that serve a single dialog write their name themselves.
        InstallHyoujouOrderDialogDouble([this](std::string_view name, CCmdHyoujouParamBase& candidate) {
            dialogs.emplace_back(name);
            // Calling an empty std::function throws, so tests that set no inspector depend on this
            // check.
            if (inspect) inspect(&candidate);
            // False is the dialog's cancel; RunForceCommand then reports kCancelled. A test that
            // needs a command to go through installs its own double over this one.
            return false;
        });
        InstallDevelopmentDialogDouble([this](std::string_view name, CCmdDevelopmentParam& candidate) {
            dialogs.emplace_back(name);
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallTrainingDialogDouble([this](CCmdKunrenParam& candidate) {
            dialogs.emplace_back("CCmdKunrenDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        // The selling flag selects the name: command 212 arrives as the purchase dialog and 213 as
        // the sale dialog, while both hand over the same candidate type.
        InstallHyourouDialogDouble([this](bool selling, CCmdHyourouParam& candidate) {
            dialogs.emplace_back(HyourouDlgTraits(selling).name);
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallNinmuKaijoDialogDouble([this](CCmdNinmuKaijoParam& candidate) {
            dialogs.emplace_back("CCmdNinmuKaijoDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallJuushinNinmeiDialogDouble([this](CCmdJuushinNinmeiParam& candidate) {
            dialogs.emplace_back("CCmdJuushinNinmeiDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallGundanHenseiDialogDouble([this](CCmdGundanHenseiParam& candidate) {
            dialogs.emplace_back("CCmdGundanHenseiDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallIdouMeireiDialogDouble([this](CCmdIdouMeireiParam& candidate) {
            dialogs.emplace_back("CCmdIdouMeireiDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallIdouTeianDialogDouble([this](CCmdIdouTeianParam& candidate) {
            dialogs.emplace_back("CCmdIdouTeianDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallGundanShinsetsuDialogDouble([this](CCmdGundanShinsetsuParam& candidate) {
            dialogs.emplace_back("CCmdGundanShinsetsuDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallTaishuNinmeiDialogDouble([this](CCmdTaishuNinmeiParam& candidate) {
            dialogs.emplace_back("CCmdTaishuNinmeiDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallTotokuNinmeiDialogDouble([this](CCmdTotokuNinmeiParam& candidate) {
            dialogs.emplace_back("CCmdTotokuNinmeiDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        // The candidate already arrives as an untyped pointer here, so it is passed on as it is
        // and not by address as in the other doubles.
        InstallEnvoyDialogDouble([this](std::string_view name, void* candidate) {
            dialogs.emplace_back(name);
            if (inspect) inspect(candidate);
            return false;
        });
        InstallSaibunpaiDialogDouble([this](CCmdSaibunpaiParam& candidate) {
            dialogs.emplace_back("CCmdSaibunpaiDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallShutsujinDialogDouble([this](CCmdShutsujinExec& candidate) {
            dialogs.emplace_back("CCmdShutsujinDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallKanshakuDialogDouble([this](CCmdKanshakuParam& candidate) {
            dialogs.emplace_back("CCmdKanshakuDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallMeihinJuyoDialogDouble([this](CCmdMeihinJuyoParam& candidate) {
            dialogs.emplace_back("CCmdMeihinJuyoDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallMeihinBosshuuDialogDouble([this](CCmdMeihinBosshuuParam& candidate) {
            dialogs.emplace_back("CCmdMeihinBosshuuDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
        InstallShobatsuDialogDouble([this](CCmdShobatsuParam& candidate) {
            dialogs.emplace_back("CCmdShobatsuDlgBase");
            if (inspect) inspect(&candidate);
            return false;
        });
    }
    // Every double installed in SetUp is taken out here, because each one holds a pointer to this
    // fixture. A test that replaced a double needs no cleanup of its own, since passing nullptr
    // clears whichever one is installed.
    void TearDown() override {
        InstallKanshakuDialogDouble(nullptr);
        InstallMeihinJuyoDialogDouble(nullptr);
        InstallMeihinBosshuuDialogDouble(nullptr);
        InstallShobatsuDialogDouble(nullptr);
        InstallHyoujouOrderDialogDouble(nullptr);
        InstallDevelopmentDialogDouble(nullptr);
        InstallTrainingDialogDouble(nullptr);
        InstallHyourouDialogDouble(nullptr);
        InstallNinmuKaijoDialogDouble(nullptr);
        InstallJuushinNinmeiDialogDouble(nullptr);
        InstallGundanHenseiDialogDouble(nullptr);
        InstallIdouMeireiDialogDouble(nullptr);
        InstallIdouTeianDialogDouble(nullptr);
        InstallGundanShinsetsuDialogDouble(nullptr);
        InstallTaishuNinmeiDialogDouble(nullptr);
        InstallTotokuNinmeiDialogDouble(nullptr);
        InstallEnvoyDialogDouble(nullptr);
        InstallSaibunpaiDialogDouble(nullptr);
        InstallShutsujinDialogDouble(nullptr);
        StopCallLog();
        g_CommandExecuted = 0;
        CommandRulesTest::TearDown();
    }

    // The text loaded for message 12528, which the menus give as the reason of a locked command.
    // SetUp calls it after construction is complete, so a derived fixture's override takes effect.
    [[nodiscard]] virtual std::string LockedText() const { return "locked by the story"; }

    // Names in the order the dialogs opened. The list is not emptied between commands, so a test
    // that runs several clears it before each one or compares the whole sequence.
    std::vector<std::string> dialogs;
    // Reads the candidate the dialog was handed, while the driver still holds it.
    std::function<void(void*)> inspect;
};

TEST_F(ForceMenuTest, EachCommandIsShownByPostInItsFamilysMenuWithItsPicture) {
    // Each of the 7 officers is paired with each of the 37 rows. The player is set before the menu
    // is built, because the shown state is read from what BuildMenu produced for him.
    for (std::size_t p = 0; p < kForcePosts.size(); ++p) {
        world.SetPlayer(kForcePosts[p]);
        for (const SForceRow& row : kForceRows) {
            CBtnSubCmdForce menu(row.family);
            menu.BuildMenu();
            CImageButton* button = menu.Button(row.id);
            // Asserted even for rows marked '0': a command hidden from this officer still has its
            // button, and only IsVisible tells the two apart.
            ASSERT_NE(button, nullptr) << row.id;
            EXPECT_EQ(button->imageKind, row.imageKind) << row.id;
            EXPECT_EQ(button->GetId(), row.id);
            EXPECT_EQ(button->parent, &menu);
            EXPECT_EQ(button->IsVisible(), row.shown[p] == '1') << row.id << " for officer " << kForcePosts[p];
            // Detaches the buttons from the menu before the menu goes out of scope at the end of
            // the iteration.
            menu.RemoveButtons();
        }
    }
}

TEST_F(ForceMenuTest, ShownEntriesStackFromTheTopAndTheFirstShownIsRemembered) {
    world.SetPlayer(W::kCaoRen);  // the governor sees 205 and 207 of the appointments
    CBtnSubCmdNinmen menu;
    // The return value is the number of shown entries, not of built ones: 205 and 207 out of the
    // seven from 201 to 207.
    EXPECT_EQ(menu.BuildMenu(), 2);
    // A zero-based position within the family, counting hidden entries too: 205 - 201 = 4.
    EXPECT_EQ(menu.FirstShown(), 4);
    EXPECT_EQ(menu.Button(205)->x, 21);
    EXPECT_EQ(menu.Button(205)->y, 2);
    // Hidden entries take up no space. 206 lies between the two but is skipped, so 207 is the
    // second in the stack at 2 + 32 = 34.
    EXPECT_EQ(menu.Button(207)->y, 34);
    menu.RemoveButtons();
    EXPECT_EQ(menu.Button(205)->parent, nullptr);
}

TEST_F(ForceMenuTest, TheMilitaryMenusShowTheSortieByPostAndTheSpecialFormOnlyTheSortie) {
    struct Case {
        int officer;
        int post;
        bool sortie;
    };
    // A governor (8) sees the sortie; the second city key retainer (10) does not.
    constexpr int kSecondRetainer = 50;
    // The officer is first made to serve in the city and then put in its second retainer slot,
    // index 1, which gives him post 10.
    world.AddServing(kSecondRetainer, W::kWeiMain, W::kChenliu);
    world.MakeCityJuushin(W::kChenliu, 1, kSecondRetainer);
    for (const Case c : {Case{W::kCaoRen, 8, true}, Case{kSecondRetainer, 10, false}}) {
        world.SetPlayer(c.officer);
        // Guards the setup: if the world gave the officer another post, the sortie expectation
        // would be testing a different rule.
        ASSERT_EQ(world.Officer(c.officer).GetPost(), c.post);
        CBtnSubCmdGunji gunji;
        CBtnSubCmdTokkenGunji tokken;
        EXPECT_EQ(gunji.IsCommandShown(181), c.sortie) << c.post;
        EXPECT_TRUE(gunji.IsCommandShown(182));
        EXPECT_TRUE(gunji.IsCommandShown(183));
        // Expected for both officers, so the special form does not apply the post rule that hides
        // 181 from post 10 in the ordinary menu.
        EXPECT_TRUE(tokken.IsCommandShown(181));
        EXPECT_FALSE(tokken.IsCommandShown(182));
        EXPECT_FALSE(tokken.IsCommandShown(183));
    }
}

TEST_F(ForceMenuTest, EachCommandHandsACopyOfItsCandidateToItsDriver) {
    world.SetPlayer(W::kCao);
    for (const SForceRow& row : kForceRows) {
        // Cleared for each row, so the first name belongs to this command alone.
        dialogs.clear();
        (void)RunForceCommand(row.id);
        // front() on an empty vector is undefined, and 196 opens no dialog here, so an empty list
        // is turned into the "" its row expects.
        const std::string first = dialogs.empty() ? "" : dialogs.front();
        EXPECT_EQ(first, row.dialog) << row.id;
    }
}

// The commands whose dialog the ruler decides in: the copy reaches it in mode 0 with him acting.
TEST_F(ForceMenuTest, TheRulersCopyReachesTheDialogInModeZero) {
    // The candidate types differ, so each case brings its own readers. The lambdas capture nothing
    // and therefore convert to plain function pointers; the type in each cast has to match the one
    // that command's double hands over.
    struct Case {
        int id;
        int (*mode)(void*);
        int (*actor)(void*);
    };
    const Case cases[] = {
        {208, [](void* c) { return static_cast<CCmdKanshakuParam*>(c)->mode; },
         [](void* c) { return static_cast<CCmdKanshakuParam*>(c)->actorId; }},
        {209, [](void* c) { return static_cast<CCmdMeihinJuyoParam*>(c)->mode; },
         [](void* c) { return static_cast<CCmdMeihinJuyoParam*>(c)->actorId; }},
        {210, [](void* c) { return static_cast<CCmdMeihinBosshuuParam*>(c)->mode; },
         [](void* c) { return static_cast<CCmdMeihinBosshuuParam*>(c)->actorId; }},
        {211, [](void* c) { return static_cast<CCmdShobatsuParam*>(c)->mode; },
         [](void* c) { return static_cast<CCmdShobatsuParam*>(c)->actorId; }},
        {212, [](void* c) { return static_cast<CCmdHyourouParam*>(c)->mode; },
         [](void* c) { return static_cast<CCmdHyourouParam*>(c)->actorId; }},
        {213, [](void* c) { return static_cast<CCmdHyourouParam*>(c)->mode; },
         [](void* c) { return static_cast<CCmdHyourouParam*>(c)->actorId; }},
        {214, [](void* c) { return static_cast<CCmdSaibunpaiParam*>(c)->mode; },
         [](void* c) { return static_cast<CCmdSaibunpaiParam*>(c)->actorId; }},
    };
    world.SetPlayer(W::kCao);
    for (const Case& c : cases) {
        // Starts at a value the test does not expect, so a dialog that never opens cannot pass as
        // mode 0.
        int mode = -1;
        int actor = -1;
        // The inspector refers to this iteration's locals, so it is set again for every case
        // before the command runs.
        inspect = [&](void* candidate) {
            mode = c.mode(candidate);
            actor = c.actor(candidate);
        };
        dialogs.clear();
        EXPECT_EQ(RunForceCommand(c.id), EForceRun::kCancelled) << c.id;
        EXPECT_EQ(dialogs.size(), 1u) << c.id;
        EXPECT_EQ(mode, 0) << c.id;
        EXPECT_EQ(actor, W::kCao) << c.id;
    }
}

// A key retainer proposes the trade to his superior: the copy keeps his proposal's mode.
TEST_F(ForceMenuTest, AKeyRetainersTradeStaysAProposal) {
    world.SetPlayer(W::kXun);
    // Differs from both the ruler's mode 0 and the expected 1, so the check passes only if the
    // inspector really ran.
    int mode = -1;
    inspect = [&](void* candidate) { mode = static_cast<CCmdHyourouParam*>(candidate)->mode; };
    EXPECT_EQ(RunForceCommand(212), EForceRun::kCancelled);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(mode, 1);
}

TEST_F(ForceMenuTest, ACityNeedsMoreThan99GoldForTheComputedCommands) {
    struct Case {
        int gold;
        EForceRun run;
    };
    world.SetPlayer(W::kCao);
    // The two sides of the limit: with 99 gold in every city no city qualifies, and with 100 the
    // command gets as far as its dialog and is cancelled there.
    for (const Case c : {Case{99, EForceRun::kNoCity}, Case{100, EForceRun::kCancelled}}) {
        for (int city : {W::kXuchang, W::kChenliu, W::kPuyang}) world.City(city).kin = c.gold;
        // The three Naisei commands plus training (182) and support (183). The sortie, 181, is not
        // among them.
        for (int id : {178, 179, 180, 182, 183}) {
            dialogs.clear();
            EXPECT_EQ(RunForceCommand(id), c.run) << id << " with " << c.gold << " gold";
            // Finding no city ends the command before its dialog, so an empty list and kNoCity
            // have to go together.
            EXPECT_EQ(dialogs.empty(), c.run == EForceRun::kNoCity) << id;
            // The check for a single city has to agree with the result of the whole run, so both
            // are tested on the same gold.
            for (int city : {W::kXuchang, W::kChenliu, W::kPuyang})
                EXPECT_EQ(IsForceCommandCity(id, world.City(city)), c.gold > 99) << id;
        }
    }
}

// Without a market (selling) or a granary (buying) in his cities the trade runs nothing.
TEST_F(ForceMenuTest, ATradeWithoutACityRunsNothing) {
    world.SetPlayer(W::kCao);
    // Only the market is removed at first. Selling fails while buying still works, which shows
    // that each trade looks at its own building.
    world.City(W::kXuchang).shougyouHouseLevel[0] = 0;
    EXPECT_EQ(RunForceCommand(213), EForceRun::kNoCity);
    EXPECT_EQ(RunForceCommand(212), EForceRun::kCancelled) << "the granary still stands";
    world.City(W::kXuchang).nougyouHouseLevel[0] = 0;
    EXPECT_EQ(RunForceCommand(212), EForceRun::kNoCity);
    // Three runs but one dialog: only the purchase made while the granary stood got that far.
    EXPECT_EQ(dialogs, std::vector<std::string>{"CCmdHyourouKounyuuDlgBase"});
}

TEST_F(ForceMenuTest, ACityAtItsCeilingIsSkippedAndTheNextCityTakesTheOrder) {
    world.SetPlayer(W::kCao);
    // The list holds pointers into the world, so the change to the first city below is seen by the
    // next call without fetching the city again.
    const std::vector<CCity*> all = ListForceCommandCities(178);
    // all[1] is read further down, so the test stops here if fewer than two cities qualify.
    ASSERT_GE(all.size(), 2u);
    CCity& full = *all.front();
    // At 9999 commerce has no room left, so 178 drops this city. 179 works on another value and
    // keeps it.
    full.shougyou = 9999;
    EXPECT_FALSE(HasForceCommandRoom(178, full));
    EXPECT_TRUE(HasForceCommandRoom(179, full)) << "only the commerce is full";
    const std::vector<CCity*> left = ListForceCommandCities(178);
    ASSERT_EQ(left.size(), all.size() - 1);
    // The remaining cities keep their order, so the former second city moves to the front and
    // becomes the default target of the order.
    EXPECT_EQ(left.front(), all[1]);
    // The defaults of -1 cannot be confused with the expected work code 0, so a run without a
    // dialog fails the checks.
    struct Seen {
        int city = -1;
        int workCode = -1;
        std::size_t cities = 0;
        int actor = -1;
    } seen;
    // Copies the values out while the dialog double is running, since the candidate belongs to the
    // driver and is not kept past the call.
    inspect = [&](void* candidate) {
        const auto* order = static_cast<CCmdDevelopmentParam*>(candidate);
        seen = {order->city, order->workCode, order->cities.size(), order->actor};
    };
    EXPECT_EQ(RunForceCommand(178), EForceRun::kCancelled);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(seen.city, all[1]->id);
    EXPECT_EQ(seen.workCode, 0);
    EXPECT_EQ(seen.cities, left.size());
    EXPECT_EQ(seen.actor, W::kCao);
}

TEST_F(ForceMenuTest, TrainingAndSupportRoomFollowTheirCaps) {
    world.SetPlayer(W::kCao);
    CCity& city = world.City(W::kXuchang);
    city.minshin = 5000;
    EXPECT_FALSE(HasForceCommandRoom(183, city)) << "support read at most 5000 against 1000 and the bonus";
    city.minshin = 999;
    EXPECT_TRUE(HasForceCommandRoom(183, city));
    // All three troop skills have to be at 3000 before training is refused. With 3000, 0 and 3000
    // the city has room again, because one kind that can still improve is enough.
    city.yariJukuren = city.kibaJukuren = city.yumiJukuren = 3000;
    EXPECT_FALSE(HasForceCommandRoom(182, city));
    city.kibaJukuren = 0;
    EXPECT_TRUE(HasForceCommandRoom(182, city));
}

// The menu's step after a click: the command's end, a cancel, a switch to another family and a
// computed command without a city.
TEST_F(ForceMenuTest, AClickRunsTheEntryAndTellsTheMenuWhetherToGoOn) {
    world.SetPlayer(W::kCao);
    CWindowLayerSet& layers = GetWindowLayers();
    CBtnSubCmdNaisei menu;
    // Builds the buttons that the clicks below point at; Button is used by id from here on.
    menu.BuildMenu();

    // RunCommand takes the clicked control from the shared layers, so setting this pointer stands
    // in for a real click. True from RunCommand means the menu goes on, false that it ends.
    layers.activated = menu.Button(179);
    EXPECT_TRUE(menu.RunCommand()) << "a cancelled driver keeps the menu";
    EXPECT_EQ(dialogs, std::vector<std::string>{"CCmdNougyouDlgBase"});
    // The count rises although the dialog was cancelled. Compare the case without a city below,
    // where no driver starts and it stays 0.
    EXPECT_EQ(g_CommandExecuted, 1);

    g_CommandExecuted = 0;
    dialogs.clear();
    // 99 gold is one short of what 178 needs, so the click finds no city in any of the three.
    for (int c : {W::kXuchang, W::kChenliu, W::kPuyang}) world.City(c).kin = 99;
    layers.activated = menu.Button(178);
    EXPECT_TRUE(menu.RunCommand()) << "no city: the menu stays open";
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(g_CommandExecuted, 0);

    CImageButton other;
    other.Setup(171, 56, 0, 0, 1.0f);
    layers.activated = &other;
    EXPECT_FALSE(menu.RunCommand()) << "another family's button ends the menu";
    // The same object under an id beyond 214, so it again matches no force command.
    other.SetId(216);
    EXPECT_FALSE(menu.RunCommand()) << "as does one of the mission form's";
    EXPECT_TRUE(dialogs.empty());
    // No click at all. The menu has to go on waiting here and not treat the missing control as a
    // foreign button.
    layers.activated = nullptr;
    EXPECT_TRUE(menu.RunCommand());
    menu.RemoveButtons();
}

TEST_F(ForceMenuTest, AnEntryThatRanEndsTheMenu) {
    world.SetPlayer(W::kCao);
    // Replaces the cancelling double from SetUp with one that confirms. 208 opens this dialog, so
    // its answer is the one that ends the menu.
    InstallKanshakuDialogDouble([](CCmdKanshakuParam&) { return true; });
    InstallEnvoyDialogDouble([](std::string_view, void*) { return true; });
    InstallDevelopmentDialogDouble([](std::string_view, CCmdDevelopmentParam&) { return true; });
    InstallTrainingDialogDouble([](CCmdKunrenParam&) { return true; });
    CBtnSubCmdShoubatsu menu;
    menu.BuildMenu();
    GetWindowLayers().activated = menu.Button(208);
    EXPECT_FALSE(menu.RunCommand());
    EXPECT_EQ(g_CommandExecuted, 1) << "the driver's layers shown again tell the office";
    menu.RemoveButtons();
    // The layers outlive this test while the menu and its buttons do not, so the pointer must not
    // be left behind.
    GetWindowLayers().activated = nullptr;
}

TEST_F(ForceMenuTest, TheSpecialFormRunsOnlyTheSortie) {
    world.SetPlayer(W::kCao);
    CBtnSubCmdTokkenGunji menu;
    // Only the sortie counts as shown. The button for 182 exists all the same, which is what lets
    // the next line activate it.
    EXPECT_EQ(menu.BuildMenu(), 1);
    GetWindowLayers().activated = menu.Button(182);
    // A hidden entry that is activated anyway is ignored, and the menu stays open instead of
    // ending.
    EXPECT_TRUE(menu.RunCommand());
    EXPECT_TRUE(dialogs.empty()) << "training is not run from the special form";
    menu.RemoveButtons();
    GetWindowLayers().activated = nullptr;
}

TEST_F(ForceMenuTest, AHoveredDisabledEntryShowsItsReason) {
    world.SetPlayer(W::kCao);
    // The lock is set before the menu is built, so BuildMenu finds 208 locked and gives it a
    // disabled button and a reason.
    world.SetLock(29, true);
    CBtnSubCmdShoubatsu menu;
    menu.BuildMenu();
    CImageButton* ranks = menu.Button(208);
    EXPECT_FALSE(ranks->IsEnabled());
    // An empty reason would make the later text comparison pass without showing anything, so the
    // test stops here if there is none.
    ASSERT_STRNE(menu.Reason(208), "");
    CWindowLayerSet& layers = GetWindowLayers();
    CFrame& frame = GetActiveFrame();
    // The frame is shared between tests; a request left over from earlier would spoil the check
    // that an enabled entry asks for nothing.
    frame.narration.Clear();
    layers.hovered = menu.Button(209);
    menu.ShowHoverText();
    EXPECT_FALSE(frame.narration.IsRequested()) << "an enabled entry has no reason";
    layers.hovered = ranks;
    menu.ShowHoverText();
    EXPECT_TRUE(frame.narration.IsRequested());
    EXPECT_STREQ(frame.narration.Text(), menu.Reason(208));
    layers.hovered = nullptr;
    frame.narration.Clear();
    menu.RemoveButtons();
}

// A reason longer than its 64 bytes reaches the hint line cut before the character that does
// not fit whole.
class ForceMenuLongReasonTest : public ForceMenuTest {
protected:
    // 62 letters, one three-byte UTF-8 character and a final letter make 66 bytes. The character
    // would end at byte 65, past the 64 available, so the cut has to fall after the 62 letters.
    // The last "b" is a separate literal because a hex escape takes in every hex digit that
    // follows it, and b is one.
    [[nodiscard]] std::string LockedText() const override { return std::string(62, 'a') + "\xE4\xB8\x80" + "b"; }
};

TEST_F(ForceMenuLongReasonTest, ALongReasonIsCutOnACharacterBoundaryInTheHint) {
    world.SetPlayer(W::kCao);
    world.SetLock(29, true);
    CBtnSubCmdShoubatsu menu;
    menu.BuildMenu();
    CFrame& frame = GetActiveFrame();
    GetWindowLayers().hovered = menu.Button(208);
    menu.ShowHoverText();
    ASSERT_TRUE(frame.narration.IsRequested());
    // Exactly the letters: no stray first byte of the character, and the "b" behind it is not
    // moved up to fill the gap.
    EXPECT_EQ(std::string(frame.narration.Text()), std::string(62, 'a'));
    GetWindowLayers().hovered = nullptr;
    frame.narration.Clear();
    menu.RemoveButtons();
}

// The on-map city sub-menu's modes of rewards and supplies hold the same commands on 324-327; its
// back button runs nothing.
TEST_F(ForceMenuTest, TheCitySubMenuRunsTheRewardAndSupplyCommands) {
    // The page is what SetMode receives, and the button is an id within that page.
    struct Case {
        int page;
        int button;
        const char* dialog;
    };
    // Pages 1 and 2 share the ids 324 to 326 for different commands, so the id alone does not say
    // which dialog to expect. The last case is the back button, which opens none.
    const Case cases[] = {
        {1, 324, "CCmdKanshakuDlgBase"},       {1, 325, "CCmdMeihinJuyoDlgBase"},
        {1, 326, "CCmdMeihinBosshuuDlgBase"},  {1, 327, "CCmdShobatsuDlgBase"},
        {2, 324, "CCmdHyourouKounyuuDlgBase"}, {2, 325, "CCmdHyourouBaikyakuDlgBase"},
        {2, 326, "CCmdSaibunpaiDlgBase"},      {1, 331, ""},
    };
    world.SetPlayer(W::kCao);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    COnMapCitySubCommandWin& win = screen.m_CitySubCmdWin;
    // The window is a member of the shared strategy screen, so Init here is paired with Term at
    // the end of the test.
    ASSERT_TRUE(win.Init());
    win.SetCity(W::kXuchang);
    for (const Case& c : cases) {
        // The mode is set before the button is looked up, since it decides which command the id
        // stands for.
        win.SetMode(c.page);
        COnMapCommandButton* button = win.FindButton(c.button);
        ASSERT_NE(button, nullptr) << c.page << "/" << c.button;
        // Checked on every pass, so the back button has to be there in both modes.
        ASSERT_NE(win.FindButton(331), nullptr);
        dialogs.clear();
        GetWindowLayers().activated = button;
        win.OnButton();
        const std::string first = dialogs.empty() ? "" : dialogs.front();
        EXPECT_EQ(first, c.dialog) << c.page << "/" << c.button;
    }
    win.Term();
}

// A food purchase for an officer with no city to buy for runs nothing; with one it opens its
// dialog.
TEST_F(ForceMenuTest, TheCitySubMenusFoodPurchaseNeedsACity) {
    COnMapCitySubCommandWin& win = GetStrategyWinMgr().m_CitySubCmdWin;
    ASSERT_TRUE(win.Init());
    // std::pair deduces const char* for both literals despite their different lengths, so the two
    // entries have one type and can share the list.
    for (const auto& [officer, dialog] : {std::pair{W::kWander, ""}, std::pair{W::kCao, "CCmdHyourouKounyuuDlgBase"}}) {
        world.SetPlayer(officer);
        // Both officers get the same city and mode, so the different outcome comes from the player
        // alone.
        win.SetCity(W::kXuchang);
        win.SetMode(2);
        dialogs.clear();
        // Found by position here and not by id; the first button in mode 2 is the food purchase.
        GetWindowLayers().activated = &win.Button(0);
        win.OnButton();
        const std::string first = dialogs.empty() ? "" : dialogs.front();
        EXPECT_EQ(first, dialog) << officer;
    }
    win.Term();
}

TEST_F(ForceMenuTest, ALockedCityCommandIsDisabledWithItsReasonWhileHovered) {
    world.SetPlayer(W::kCao);
    world.SetLock(29, true);
    COnMapCitySubCommandWin& win = GetStrategyWinMgr().m_CitySubCmdWin;
    ASSERT_TRUE(win.Init());
    win.SetCity(W::kXuchang);
    win.SetMode(1);
    int shown = 0;
    // visible is a number and not a bool, so each button adds 1 or 0 whatever nonzero value it
    // holds.
    for (int i = 0; i < COnMapCitySubCommandWin::kButtons; ++i) shown += win.Button(i).visible != 0 ? 1 : 0;
    // The four reward commands on 324 to 327 and the back button. The locked one is counted too,
    // because a lock disables a button without hiding it.
    EXPECT_EQ(shown, 5);
    COnMapCommandButton* ranks = win.FindButton(324);
    ASSERT_NE(ranks, nullptr);
    EXPECT_FALSE(ranks->IsEnabled());
    // The window is opened before Update is called, which is the step that turns the hovered
    // button into a narration request.
    win.Open();
    CFrame& frame = GetActiveFrame();
    frame.narration.Clear();
    GetWindowLayers().hovered = ranks;
    win.Update();
    EXPECT_TRUE(frame.narration.IsRequested());
    // The fixture's default LockedText, loaded for message 12528, reaches the hint line unchanged
    // because it is short.
    EXPECT_STREQ(frame.narration.Text(), "locked by the story");
    // The hovered pointer and the narration are cleared before Term, so neither keeps anything of
    // this window afterwards.
    GetWindowLayers().hovered = nullptr;
    frame.narration.Clear();
    win.Term();
}

}  // namespace
}  // namespace zorel::test
