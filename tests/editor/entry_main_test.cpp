// The registered officer's main window and its pages: the name line, the base-data, kin and
// biography values, the tab strip, and the whole road from the menu through the name page to a
// registered officer written to the edit data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "data/heika.h"
#include "data/tactics.h"
#include "editor/bushou_edit_win.h"
#include "editor/edit_anime_win.h"
#include "editor/entry_edit.h"
#include "editor/entry_main_win.h"
#include "editor/entry_menu.h"
#include "editor/entry_pages.h"
#include "editor/entry_slot.h"
#include "editor/name_page.h"
#include "editor/heika_page.h"
#include "editor/param_page.h"
#include "editor/shukou_page.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/headless/text_input_feed.h"
#include "platform/input.h"
#include "tests/rules/test_world.h"
#include "tests/ui/popup_harness.h"
#include "tests/support/standing_doubles.h"
#include "text/message_manager.h"
#include "ui/system/text_input_dlg.h"
#include "text/text_tables.h"

namespace zorel::test {
namespace {

using platform::HeadlessTextInput;

// Turns a null text into an empty string, because constructing a std::string from a null pointer
// is undefined behaviour and the expected values here are built from table lookups.
std::string EntryMainText(const char* text) { return text != nullptr ? text : ""; }
std::string EntryMainSystem(int n) { return EntryMainText(GetSystemText(n)); }

// Cases that call the formatting and storing functions directly on edit-data records, without
// opening a window.
class EntryMainTest : public ::testing::Test {
    // The standing doubles come back after every case, whichever this one took off.
    zorel::test::ScopedStandingDoubles standing_;

protected:
    // Dereferences the looked-up pointer without a check, so pass only an id that has an entry
    // slot; the cases here use 700 and 701.
    static CEntryBushou& Entry(int id) { return *GetEditData().GetEntryBushou(id); }
    // Puts a slot into a known state and returns a reference to the record inside the shared edit
    // data, not a copy. Later changes through that reference are therefore seen by functions that
    // look the officer up by id. The id is set before the defaults are written.
    CEntryBushou& Fresh(int id) {
        CEntryBushou& e = Entry(id);
        e.id = static_cast<std::int16_t>(id);
        WriteEntryBushouDefaults(e);
        return e;
    }
    // Declared after standing_, so it is built after the doubles' guard and destroyed before it.
    TestWorld world;
};

TEST_F(EntryMainTest, TheNameLineShowsTheStyleNameOnlyWhenThereIsOne) {
    CEntryBushou& e = Fresh(700);
    e.SetFamilyName("\xA4\xA4\xA4\xE5");
    e.SetGivenName("\xA6\x4E\xA6\x4E");
    char line[128];
    FormatEntryNameLine(e, "%s(%s)", line, sizeof line);
    // The family and given names are four bytes each and are joined without a separator. With an
    // empty style name the brackets of the format must disappear as well.
    EXPECT_STREQ(line, "\xA4\xA4\xA4\xE5\xA6\x4E\xA6\x4E") << "eight bytes, no style";
    e.SetSecondName("\xA4\x6C");
    FormatEntryNameLine(e, "%s(%s)", line, sizeof line);
    EXPECT_STREQ(line, "\xA4\xA4\xA4\xE5\xA6\x4E\xA6\x4E(\xA4\x6C)");
    // The format is not handed to printf, where %n would write through a pointer. The first %s
    // takes the joined name and the second takes the style name; %d, %n, both percent signs of %%
    // and the third %s come out as they stand.
    FormatEntryNameLine(e, "%d%n%s%%%s%s", line, sizeof line);
    EXPECT_STREQ(line, "%d%n\xA4\xA4\xA4\xE5\xA6\x4E\xA6\x4E%%\xA4\x6C%s") << "the table's format takes two names only";
    // Six bytes leave five for text and one for the terminator. Two double-byte characters take
    // four, the next does not fit in the one byte left, but the single-byte bracket does, so the
    // result is five bytes long and has no half character.
    char small[6];
    FormatEntryNameLine(e, "%s(%s)", small, sizeof small);
    EXPECT_STREQ(small, "\xA4\xA4\xA4\xE5(") << "cut on a whole character";
}

TEST_F(EntryMainTest, BaseRowsShowTheRecordWithTheTextsForNone) {
    CEntryBushou& e = Fresh(700);
    // These values pick out the edges of the rows below: 255 stands for none, a switch of 7 tests
    // that nonzero means on, abilities 0 and 130 lie outside 1 to 100, and aptitude 4 is one past
    // the last of four.
    e.reputeCode = {2, 255, 4};
    e.profileCodeF = 255;
    e.profileSwitch = {0, 1, 7};
    e.ability = {0, 100, 130, 42};
    e.birthplace = 48;
    e.profileCodeB = 11;
    e.aptitude = {4, 0, 3};
    struct Case {
        int row;
        std::string shown;
    };
    // Expected texts follow from the values above. Rows 4 to 6 are 1711 plus the repute code, so 2
    // gives 1713 and 4 gives 1715, while 255 gives 1710. Rows 8 to 10 show switches 0, 1 and 7 as
    // off, on, on. Rows 13 to 16 clamp the abilities to 1, 100, 100 and 42. Rows 17 to 19 are
    // 17349 plus the aptitude: 4 gives nothing, 0 gives 17349 and 3 gives 17352.
    const Case cases[] = {
        {0, EntryMainSystem(1513)},
        {1, ""},
        {2, ""},
        {4, EntryMainSystem(1713)},
        {5, EntryMainSystem(1710)},
        {6, EntryMainSystem(1715)},
        {7, EntryMainSystem(1292)},
        {8, EntryMainSystem(1234)},
        {9, EntryMainSystem(1235)},
        {10, EntryMainSystem(1235)},
        {13, "1"},
        {14, "100"},
        {15, "100"},
        {16, "42"},
        {17, ""},
        {18, EntryMainText(GetGameText(17349))},
        {19, EntryMainText(GetGameText(17352))},
    };
    char text[65];
    for (const Case& c : cases) {
        FormatEntryBaseRow(e, c.row, text, sizeof text);
        EXPECT_EQ(text, c.shown) << "row " << c.row;
    }
    // Only the sex changes here, so row 0 must move from text 1513 to 1514.
    e.sex = 1;
    FormatEntryBaseRow(e, 0, text, sizeof text);
    EXPECT_EQ(text, EntryMainSystem(1514));
}

TEST_F(EntryMainTest, SkillLevelsAboveNineShowNineAndOutOfRangeNamesAreEmpty) {
    CEntryBushou& e = Fresh(700);
    // The cap applies to the shown text: a stored 12 is printed as 9 after the skill's name, whose
    // text number is 15657 plus the skill's index, here 15660.
    e.skillLevel[3] = 12;
    e.skillLevel[4] = 5;
    char text[65];
    FormatEntrySkillItem(e, 3, text, sizeof text);
    EXPECT_EQ(text, EntryMainText(GetGameText(15660)) + "9");
    FormatEntrySkillItem(e, 0, text, sizeof text);
    EXPECT_EQ(text, EntryMainText(GetGameText(15657)) + "0");
    // Checks both edges of each band: 0 gives marker 6, 1 to 4 give 7, 5 to 8 give 8, and 9 gives
    // 9.
    const std::vector<int> markers = {EntrySkillMarker(0), EntrySkillMarker(1), EntrySkillMarker(4), EntrySkillMarker(5),
                                      EntrySkillMarker(8), EntrySkillMarker(9)};
    EXPECT_EQ(markers, (std::vector<int>{6, 7, 7, 8, 8, 9}));
    // Ids past the end of their tables must give an empty string, not a null pointer or a read
    // beyond the table. Skill 30 and tactic 300 are the first ids refused as choices too.
    e.skillId = 30;
    e.tacticId = 300;
    e.juushinSkillId = 20;
    EXPECT_STREQ(EntrySpecialSkillName(e), "");
    EXPECT_STREQ(EntryTacticName(e), "");
    EXPECT_STREQ(EntryJuushinSkillName(e), "");
}

TEST_F(EntryMainTest, KinRowsShowYearsSpanAndTheEditDataNames) {
    CEntryBushou& e = Fresh(700);
    e.SetFamilyName("\xA4\xA4");
    e.SetGivenName("\xA4\xE5");
    CEntryBushou& father = Fresh(701);
    father.SetFamilyName("\xA4\xA4");
    father.SetGivenName("\xA6\x4E");
    e.fatherId = 701;
    // The game copy of 701 carries another name: the page shows the edit data's.
    (void)ApplyEntryBushouToGame();
    // Changed after the copy to the game on purpose: from here the two name sets differ, so row 2
    // shows which one the page reads.
    father.SetGivenName("\xA4\x6C");
    char text[32];
    FormatEntryKinRow(e, 0, text, sizeof text);
    // The defaults give the years 170 and 229. The span in row 1 counts both end years: 229 - 170
    // + 1 = 60.
    EXPECT_EQ(text, "170" + EntryMainSystem(936) + "229");
    FormatEntryKinRow(e, 1, text, sizeof text);
    EXPECT_STREQ(text, "60");
    FormatEntryKinRow(e, 2, text, sizeof text);
    EXPECT_STREQ(text, "\xA4\xA4\xA4\x6C");
    FormatEntryKinRow(e, 3, text, sizeof text);
    EXPECT_STREQ(text, "") << "no mother";
    // A sworn group is named by its head's id, so storing the officer's own id makes him the head
    // of a group that has no members yet.
    e.swornGroupId = 700;
    (void)ApplyEntryBushouToGame();
    FormatEntryKinRow(e, 5, text, sizeof text);
    EXPECT_STREQ(text, "\xA4\xA4\xA4\xE5") << "a head without members shows himself";
    // Now 701 joins the group headed by 700, and row 5 must change from the head's own name to
    // that of 701.
    father.swornGroupId = 700;
    (void)ApplyEntryBushouToGame();
    FormatEntryKinRow(e, 5, text, sizeof text);
    EXPECT_STREQ(text, "\xA4\xA4\xA4\x6C") << "a head shows his first member";
}

TEST_F(EntryMainTest, TheBiographyIsCutAt511BytesOnAWholeCharacter) {
    char out[kEntryLivesBytes];
    // 600 single-byte characters show the plain limit: 511 bytes of text, with the terminator on
    // top, which out must have room for.
    const std::string whole(600, 'a');
    CutEntryBiography(whole.c_str(), out);
    EXPECT_EQ(std::string(out).size(), 511u);
    // 300 double-byte characters make 600 bytes. 255 of them fill 510; the 256th would need bytes
    // 511 and 512, so the cut falls one byte short of the limit.
    std::string doubled;
    for (int i = 0; i < 300; ++i) doubled += "\xA4\xA4";
    CutEntryBiography(doubled.c_str(), out);
    EXPECT_EQ(std::string(out).size(), 510u) << "the character across byte 511 is left out";
}

TEST(NamePageTest, NamesAreTestedBeforeTheyAreStored) {
    struct Case {
        ENamePageField field;
        const char* typed;
        bool stored;
    };
    // A name is made of whole double-byte characters: Latin letters, a mix of both and a lone
    // first byte are refused. The style name may be empty. The literal before "a" is split because
    // a hex escape takes in as many hex digits as follow, and a is one of them.
    const Case cases[] = {
        {ENamePageField::kFamily, "\xA4\xA4\xA4\xE5", true},
        {ENamePageField::kFamily, "Li", false},
        {ENamePageField::kGiven, "\xA4\xA4" "a", false},
        {ENamePageField::kGiven, "\xA4", false},
        {ENamePageField::kStyle, "", true},
        {ENamePageField::kStyle, "\xA4\x6C", true},
    };
    for (const Case& c : cases) {
        // The fields start with a name that no case types. A refused text must leave that name in
        // place, and the empty style name is seen to clear the field rather than to find it empty
        // already.
        CEntryBushou e;
        e.SetFamilyName("\xA6\x4E");
        e.SetGivenName("\xA6\x4E");
        e.SetSecondName("\xA6\x4E");
        EXPECT_EQ(StoreNamePageText(e, c.field, c.typed), c.stored) << c.typed;
        const char* field = c.field == ENamePageField::kFamily ? e.familyName
                            : c.field == ENamePageField::kGiven ? e.givenName
                                                                : e.secondName;
        EXPECT_STREQ(field, c.stored ? c.typed : "\xA6\x4E");
    }
}

// ---------------------------------------------------------------------------------------------
// Through the windows

std::vector<std::string> g_entryMainTold;
// Collects what the editor tells the player. The double is installed as a plain function pointer
// with no context argument, so the texts go to a global list, which SetUp empties for each case.
void NoteEntryMainTell(const char* text) { g_entryMainTold.emplace_back(text != nullptr ? text : ""); }
// Answers yes to any question, so a scripted run can go through a confirmation without clicking
// it.
bool EntryMainYes(const char*) { return true; }

// Runs the real windows on scripted input. A case builds its whole list of passes first, each with
// a mouse state and optionally keys or an action, hands it to Script and then enters the modal
// loop, which uses the passes up. Nothing can be steered once the loop runs, so the script must
// also contain the clicks that leave the windows again.
class EntryMainFlowTest : public PopupHarness {
protected:
    // 8 MiB. The size must stay a multiple of the 4096-byte alignment, as std::aligned_alloc asks
    // for.
    static constexpr std::size_t kEntryMainHeap = 8u << 20;
    void SetUp() override {
        PopupHarness::SetUp();
        // The flows save the edit data and load it back, so the user folders must exist first.
        ASSERT_TRUE(platform::CreateUserFolders());
        region_ = std::aligned_alloc(4096, kEntryMainHeap);
        ASSERT_NE(region_, nullptr);
        // The heap works inside this region but the fixture owns the memory, which has to outlive
        // the heap's use of it.
        ASSERT_TRUE(GetGameHeap().Init(region_, kEntryMainHeap));
        g_entryMainTold.clear();
        InstallEntryEditTellDouble(&NoteEntryMainTell);
        HeadlessTextInput::Reset();
    }
    void TearDown() override {
        HeadlessTextInput::Reset();
        InstallEntryEditTellDouble(nullptr);
        // Detach comes before free, so that the heap no longer refers to the region when it is
        // given back.
        GetGameHeap().Detach();
        std::free(region_);
        PopupHarness::TearDown();
    }
    // Left edge of the 1000-wide dialog, centred on the current screen. Like OriginY, it is worked
    // out from the screen size, so the control offsets in the scripts are relative to the dialog.
    static int OriginX() { return (GetScreenWidth() - 1000) / 2; }
    // The 542-high dialog is centred and then sits 11 pixels higher.
    static int OriginY() { return (GetScreenHeight() - 542) / 2 - 11; }
    // A click 10 pixels into a control at (x, y) of the centred dialog.
    static std::vector<PopupPass> At(int x, int y) { return LeftClick(OriginX() + x + 10, OriginY() + y + 10); }
    // Clicks a button of the menus' central column: 326 + 174 = 500, the middle of the 1000-wide
    // area, and 24 pixels below the button's top.
    static std::vector<PopupPass> Command(int y) { return LeftClick(OriginX() + 326 + 174, OriginY() + y + 24); }
    // Commits the text in one pass and then presses Enter. The lambda holds its own copy of the
    // string, since it runs long after this function has returned.
    static std::vector<PopupPass> Type(const std::string& utf8) {
        std::vector<PopupPass> typed = {{{5, 5, 0}, false, [utf8] { HeadlessTextInput::Commit(utf8); }}};
        // The dialog's shade fades out over its own frames after Enter.
        return Then(Then(typed, Keys({platform::kKeyEnter})), std::vector<PopupPass>(16, PopupPass{{5, 5, 0}}));
    }
    // Three passes without a button, placed between steps so that a window can open or close
    // before the next click arrives.
    static std::vector<PopupPass> Idle() { return std::vector<PopupPass>(3, PopupPass{{5, 5, 0}}); }
    static CEntryBushou& Entry(int id) { return *GetEditData().GetEntryBushou(id); }

    TestWorld world;
    void* region_ = nullptr;
};

TEST_F(EntryMainFlowTest, ANewOfficerIsNamedOnTheNamePageAndRegistered) {
    // Each step is a click followed by idle passes. The windows nest: top, menu, main window, name
    // page, text input. The script has to climb back out in reverse order, and the last two right
    // clicks leave the menu and the top, which ends the run.
    std::vector<PopupPass> script = Then(Command(298), Idle());          // top: registered officers
    script = Then(Then(script, Command(31)), Idle());                      // menu: new
    script = Then(Then(script, At(23, 191)), Idle());                      // base page: name
    script = Then(Then(script, At(412, 139)), Idle());                     // family name
    script = Then(Then(script, Type("中")), Idle());
    script = Then(Then(script, At(412, 197)), Idle());                     // given name
    script = Then(Then(script, Type("文")), Idle());
    script = Then(Then(script, At(372, 568)), Idle());                     // name page OK
    script = Then(Then(script, At(372, 568)), Idle());                     // register
    script = Then(Then(script, RightClick()), Idle());                     // menu back
    script = Then(script, RightClick());                                   // top back
    Script(script);
    (void)RunBushouEdit();
    // Passes left over would mean that the run ended before the script did, and the checks below
    // would then look at a different path.
    EXPECT_TRUE(ScriptDone());
    EXPECT_TRUE(g_entryMainTold.empty()) << (g_entryMainTold.empty() ? "" : g_entryMainTold.front());
    EXPECT_TRUE(IsEntryBushouSlotNamed(700));
    // The characters were typed as UTF-8, but the record holds them in the game's double-byte
    // encoding, two bytes each.
    EXPECT_STREQ(Entry(700).familyName, "\xA4\xA4");
    EXPECT_STREQ(Entry(700).givenName, "\xA4\xE5");
    // Empties the copy in memory first, so the name found after loading can only come from the
    // file.
    ResetEditData();
    ASSERT_TRUE(LoadEditData());
    EXPECT_STREQ(Entry(700).givenName, "\xA4\xE5") << "the edit data was written";
    // Registering must reach the game's own officer table too, not only the edit data.
    EXPECT_TRUE(GetGameData().bushous[700].IsValid());
}

TEST_F(EntryMainFlowTest, CancelOnTheNamePageAndDiscardLeaveTheSlotEmpty) {
    // Leaving the main window with unsaved work asks for confirmation; the double answers yes.
    InstallYesNoBoxDouble(&EntryMainYes);
    std::vector<PopupPass> script = Then(Command(298), Idle());
    script = Then(Then(script, Command(31)), Idle());
    script = Then(Then(script, At(23, 191)), Idle());
    script = Then(Then(script, At(412, 139)), Idle());
    script = Then(Then(script, Type("中")), Idle());
    // The family name was already accepted by the text input, so this cancel has to undo a stored
    // value, not just close a page.
    script = Then(Then(script, RightClick()), Idle());                     // a right click: cancel the page
    // The record has no names again, so registering is refused with message 10067 and the main
    // window stays open for the right click that discards.
    script = Then(Then(script, At(372, 568)), Idle());                     // register: refused
    script = Then(Then(script, RightClick()), Idle());                     // discard, yes
    script = Then(Then(script, RightClick()), Idle());
    script = Then(script, RightClick());
    Script(script);
    (void)RunBushouEdit();
    EXPECT_TRUE(ScriptDone());
    // Comparing the whole list proves that the refusal was told exactly once and that nothing else
    // was.
    EXPECT_EQ(g_entryMainTold, (std::vector<std::string>{EntryMainText(GetMessage(10067))}));
    EXPECT_STREQ(Entry(700).familyName, "") << "Cancel put back the empty name";
    EXPECT_FALSE(IsEntryBushouSlotNamed(700));
}

TEST_F(EntryMainFlowTest, TheBiographyIsTypedOnItsTabAndKeptOnRegister) {
    CEntryBushou& e = Entry(701);
    e.id = 701;
    WriteEntryBushouDefaults(e);
    e.SetFamilyName("\xA4\xA4");
    e.SetGivenName("\xA4\xE5");
    e.SetProfileText("old");
    // Where the biography's input puts its OK.
    SViewRect ok{};
    {
        // Opens the same dialog once, ahead of the run, to read its layout. The script needs fixed
        // coordinates before the modal loop starts, and the OK is found by its control id rather
        // than by a written-in position.
        CInputStringDlg& dialog = GetInputStringDlg();
        dialog.Setup("", 500, 2, "");
        dialog.Open();
        CWindowLayerSet& layers = GetWindowLayers();
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (CCmnControl* control : layers.Layer(layer))
                if (control->GetId() == kTextDialogOkId) ok = control->GetAbsoluteRect();
        dialog.Close();
    }
    // A width of zero means that no control with the OK's id was found; the script would then
    // click at the wrong place.
    ASSERT_GT(ok.width, 0);
    std::vector<PopupPass> script = Then(At(172, 26), Idle());             // the biography's tab
    script = Then(Then(script, At(23, 153)), Idle());                      // its input
    script.push_back({{5, 5, 0}, false, [] { HeadlessTextInput::Commit("中"); }});
    script = Then(script, Idle());
    // Return breaks the line in a biography: its OK decides.
    script = Then(script, LeftClick(ok.x + ok.width / 2, ok.y + ok.height / 2));
    script = Then(Then(script, std::vector<PopupPass>(16, PopupPass{{5, 5, 0}})), Idle());
    script = Then(script, At(372, 568));                                   // register
    Script(script);
    // Runs the main window alone, without the menus. BeginEdit chooses the record and must succeed
    // before Open; the script's last click, register, ends RunModal.
    CBushouEditAnimeWin<CRegistrationBushouEditMainWin> main;
    ASSERT_TRUE(main.BeginEdit(701, kEntryEditExisting));
    main.Open();
    (void)main.RunModal();
    main.Close();
    EXPECT_TRUE(ScriptDone());
    EXPECT_STREQ(Entry(701).profileText, "\xA4\xA4") << "the old text starts selected: the typed one takes its place";
    EXPECT_EQ(main.currentTab, 0) << "the run leaves the first tab current";
    // Reloads from the file, as the first flow does, to show that registering saved the biography.
    ResetEditData();
    ASSERT_TRUE(LoadEditData());
    EXPECT_STREQ(Entry(701).profileText, "\xA4\xA4");
}

TEST_F(EntryMainFlowTest, TheTabsShowOnePageAtATime) {
    CEntryBushou& e = Entry(700);
    e.id = 700;
    WriteEntryBushouDefaults(e);
    e.SetFamilyName("\xA4\xA4");
    e.SetGivenName("\xA4\xE5");
    CBushouEditAnimeWin<CRegistrationBushouEditMainWin> main;
    ASSERT_TRUE(main.BeginEdit(700, kEntryEditExisting));
    main.Open();
    EXPECT_EQ(main.face, 1130);
    // With no style name in the defaults the line is just the joined names, without brackets.
    EXPECT_STREQ(main.nameText, "\xA4\xA4\xA4\xE5");
    // Starts with 1 because the first tab is already current after opening, so each call is a real
    // change. Ending on 0 also sets up the next check, where a refused tab must leave 0 current.
    for (int tab : {1, 2, 0}) {
        main.tabStrip.SelectTab(tab);
        EXPECT_EQ(main.currentTab, tab);
        EXPECT_EQ(main.basePage.IsVisible(), tab == 0);
        EXPECT_EQ(main.kinPage.IsVisible(), tab == 1);
        EXPECT_EQ(main.livesPage.IsVisible(), tab == 2);
    }
    main.tabStrip.SelectTab(3);
    EXPECT_EQ(main.currentTab, 0) << "no tab 3";
    EXPECT_EQ(main.kinPage.rows[1].value.text, std::string("60"));
    EXPECT_TRUE(main.basePage.buttons[1].IsEnabled()) << "the name page";
    EXPECT_TRUE(main.basePage.buttons[2].IsEnabled()) << "the personal page";
    EXPECT_TRUE(main.kinPage.buttons[1].IsEnabled()) << "the blood-relation page";
    main.Close();
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

TEST_F(EntryMainTest, AChoiceIsStoredWithinItsRangeAndNoChoiceChangesNothing) {
    struct Case {
        int button;
        int chosen;
        int skill;
        int tactic;
        int juushin;
    };
    // The defaults are skill 0, tactic 6 and 255 for the third value. Button 2970 stores a skill
    // up to 29 and turns 30 into 255; 2971 stores a tactic up to 299 and turns 300 into -1; 2972
    // stores 3 but gives 255 for 19. A choice of -1, or a button that is none of these, changes
    // nothing.
    const Case cases[] = {
        {2970, 5, 5, 6, 255},  {2970, 30, 255, 6, 255}, {2971, 299, 0, 299, 255}, {2971, 300, 0, -1, 255},
        {2972, 3, 0, 6, 3},    {2972, 19, 0, 6, 255},   {2971, -1, 0, 6, 255},    {2964, 4, 0, 6, 255},
    };
    for (const Case& c : cases) {
        // Defaults are written anew for each case, so one stored choice cannot carry over into the
        // next.
        CEntryBushou& e = Fresh(700);
        (void)StoreEntryChoice(c.button, c.chosen, e);
        EXPECT_EQ(e.skillId, c.skill) << c.button << " " << c.chosen;
        EXPECT_EQ(e.tacticId, c.tactic) << c.button << " " << c.chosen;
        EXPECT_EQ(e.juushinSkillId, c.juushin) << c.button << " " << c.chosen;
    }
}

TEST_F(EntryMainTest, TheTacticListNeverOffersTactics250To299) {
    CGame& game = GetGameData();
    // The list is cleared so that it holds just the four ids below, which stand on both sides of
    // the lower bound and at the upper one: 249 is kept, 250 and 299 are left out.
    game.tacticsList.Clear();
    for (const std::uint16_t id : {std::uint16_t{10}, std::uint16_t{249}, std::uint16_t{250}, std::uint16_t{299}}) {
        game.tactics[id].id = id;
        (void)game.tacticsList.Add(id);
    }
    std::vector<int> offered;
    for (const CTactics* tactic : EntryTacticCandidates()) offered.push_back(tactic->id);
    // Sorted because only the set of offered tactics is checked, not their order.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<int>{10, 249}));
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

class ParamPageTest : public EntryMainFlowTest {
protected:
    // The arrow of row n, left or right, held for the passes given (a plain click: 1).
    static std::vector<PopupPass> Arrow(int row, bool right, int held) {
        // The right and left arrows start at x 615 and 489, the rows are 62 pixels apart, and the
        // 5 added to each puts the pointer inside the arrow.
        const int x = OriginX() + (right ? 615 : 489) + 5;
        const int y = OriginY() + 161 + 62 * row + 5;
        // The button stays down for the given number of passes, then two passes without it end the
        // press, so a following Arrow counts as a new click.
        std::vector<PopupPass> passes(static_cast<std::size_t>(held), PopupPass{{x, y, kMouseLeft}});
        passes.push_back({{x, y, 0}});
        passes.push_back({{x, y, 0}});
        return passes;
    }
    void Run(const std::vector<PopupPass>& script) {
        Script(script);
        CBushouEditAnimeWin<CBushouParamEditWin> page;
        // The record must be set before Open: Cancel restores the values the page opened with, so
        // they have to be known by then.
        page.record = &Entry(700);
        page.Open();
        (void)page.RunModal();
        page.Close();
        EXPECT_TRUE(ScriptDone());
    }
    void SetUp() override {
        EntryMainFlowTest::SetUp();
        Entry(700).id = 700;
        WriteEntryBushouDefaults(Entry(700));
        // One value for each situation: below the range, in the middle, at the top, and 95, close
        // enough to the top to reach it while held.
        Entry(700).ability = {0, 50, 100, 95};
    }
};

TEST_F(ParamPageTest, AClickWrapsAtTheEndsAndAHeldArrowStopsThere) {
    // Row 0 steps down from a shown 1 and row 2 steps up from 100, so the two clicks wrap in
    // opposite directions.
    std::vector<PopupPass> script = Then(Arrow(0, false, 1), Arrow(2, true, 1));
    // From 95 only five steps are needed to reach 100. The 90 passes go on well after that, so a
    // repeat that wrapped like a click would show.
    script = Then(script, Arrow(3, true, 90));
    script = Then(script, At(372, 568));  // OK
    Run(script);
    EXPECT_EQ(Entry(700).GetAbility(0), 100) << "an ability of 0 reads 1; a click below 1 gives 100";
    EXPECT_EQ(Entry(700).GetAbility(2), 1);
    EXPECT_EQ(Entry(700).GetAbility(3), 100) << "held, it runs to 100 and stays";
    EXPECT_EQ(Entry(700).GetAbility(1), 50);
}

TEST_F(ParamPageTest, CancelPutsBackTheAbilitiesThePageOpenedWith) {
    // Two clicks bring the ability from 50 to 52 before the right click cancels, so the 50 checked
    // below has really been put back.
    Run(Then(Then(Arrow(1, true, 1), Arrow(1, true, 1)), RightClick()));
    EXPECT_EQ(Entry(700).GetAbility(1), 50);
    EXPECT_EQ(Entry(700).GetAbility(0), 1) << "the clamped value it showed";
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

TEST(ShukouPageTest, ChoicesWrapOnAClickAndStopAtTheEndsWhenHeld) {
    struct Case {
        int stored;
        int hovered;
        int result;
    };
    // Control 3022 steps down and 3023 steps up through 0, 1 and 2. From 0 down gives 2 and from 2
    // up gives 0; a stored 255 enters at 2 going down and at 0 going up. Control 7 is not an
    // arrow, so the value stays.
    const Case steps[] = {{0, 3022, 2}, {1, 3022, 0}, {255, 3022, 2}, {2, 3023, 0}, {255, 3023, 0}, {1, 3023, 2}, {1, 7, 1}};
    for (const Case& c : steps) EXPECT_EQ(StepShukouChoice(c.stored, c.hovered), c.result) << c.stored << " " << c.hovered;
    CEntryBushou e;
    // Rows 0 to 2 are switches, row 3 is profileCodeG and row 4 is profileCodeH. G stands at its
    // lower end, so holding left stops there while holding right may go on; H holds none, which is
    // not an end.
    e.profileCodeG = 0;
    e.profileCodeH = 255;
    EXPECT_TRUE(IsShukouRepeatStopped(e, 1, true, false)) << "a switch changes on a fresh press only";
    EXPECT_TRUE(IsShukouRepeatStopped(e, 3, true, false));
    EXPECT_FALSE(IsShukouRepeatStopped(e, 3, false, true));
    EXPECT_FALSE(IsShukouRepeatStopped(e, 4, true, false)) << "a stored none does not stop";
    EXPECT_FALSE(IsShukouRepeatStopped(e, 0, false, false));
}

class ShukouPageFlowTest : public EntryMainFlowTest {
protected:
    // Rows are 56 pixels apart, with the left arrow at 478 and the right one at 592.
    static std::vector<PopupPass> Arrow(int row, bool right) {
        return LeftClick(OriginX() + (right ? 592 : 478) + 5, OriginY() + 145 + 56 * row + 5);
    }
    void Run(const std::vector<PopupPass>& script) {
        Script(script);
        CBushouEditAnimeWin<CBushouShukouEditWin> page;
        page.record = &Entry(700);
        page.Open();
        (void)page.RunModal();
        page.Close();
        EXPECT_TRUE(ScriptDone());
    }
    void SetUp() override {
        EntryMainFlowTest::SetUp();
        CEntryBushou& e = Entry(700);
        e.id = 700;
        WriteEntryBushouDefaults(e);
        // The 2 is deliberate: it counts as on, yet differs from 1, so Cancel must give back the
        // stored byte and not merely an on state.
        e.profileSwitch = {0, 2, 0};
        e.profileCodeG = 255;
        e.profileCodeH = 1;
    }
};

TEST_F(ShukouPageFlowTest, TheArrowsFlipTheSwitchesAndStepTheChoices) {
    std::vector<PopupPass> script = Then(Arrow(1, true), Arrow(3, false));
    script = Then(Then(script, Arrow(4, true)), Arrow(4, true));
    script = Then(script, At(372, 568));  // OK
    Run(script);
    const CEntryBushou& e = Entry(700);
    EXPECT_EQ(e.profileSwitch[1], 0) << "a switch of 2 is on and flips off";
    EXPECT_EQ(e.profileCodeG, 2) << "none, left: 2";
    EXPECT_EQ(e.profileCodeH, 0) << "1, right twice: 2, then round to 0";
}

TEST_F(ShukouPageFlowTest, CancelPutsBackWhatThePageOpenedWith) {
    // Changes one switch and both choices before cancelling. The 255 has become 0 by then, so
    // Cancel must restore none as well as ordinary values.
    Run(Then(Then(Then(Arrow(0, false), Arrow(3, true)), Arrow(4, false)), RightClick()));
    const CEntryBushou& e = Entry(700);
    EXPECT_EQ(e.profileSwitch, (std::array<std::uint8_t, 3>{0, 2, 0}));
    EXPECT_EQ(e.profileCodeG, 255);
    EXPECT_EQ(e.profileCodeH, 1);
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

class HeikaPageTest : public EntryMainFlowTest {
protected:
    // The arrows are placed relative to a block that starts 375 pixels into the dialog, with rows
    // 64 pixels apart.
    static std::vector<PopupPass> Arrow(int row, bool right) {
        return LeftClick(OriginX() + 375 + (right ? 217 : 83) + 5, OriginY() + 192 + 64 * row + 2 + 5);
    }
    void Run(const std::vector<PopupPass>& script) {
        Script(script);
        CBushouEditAnimeWin<CBushouHeikaEditWin> page;
        page.record = &Entry(700);
        page.Open();
        (void)page.RunModal();
        page.Close();
        EXPECT_TRUE(ScriptDone());
    }
    void SetUp() override {
        EntryMainFlowTest::SetUp();
        Entry(700).id = 700;
        WriteEntryBushouDefaults(Entry(700));
        Entry(700).aptitude = {255, 0, 3};
    }
};

TEST_F(HeikaPageTest, ArrowsWrapRoundFourAptitudesAndNoneStartsAtAnEnd) {
    // The three rows go from 255 left to 3, from 0 left to 3 and from 3 right to 0, and OK keeps
    // them.
    Run(Then(Then(Then(Arrow(0, false), Arrow(1, false)), Arrow(2, true)), At(372, 568)));
    EXPECT_EQ(Entry(700).aptitude, (std::array<std::uint8_t, 3>{3, 3, 0}));
    EXPECT_EQ(StepHeikaAptitude(255, 3023), 0);
    EXPECT_EQ(StepHeikaAptitude(2, 3023), 3);
    // Control 5 is not an arrow, so the aptitude is returned unchanged.
    EXPECT_EQ(StepHeikaAptitude(2, 5), 2);
}

TEST_F(HeikaPageTest, CancelPutsBackNoneAsNone) {
    // Row 0 goes from none to 0 and row 2 from 3 to 2; restoring must bring back 255 itself, not
    // the first aptitude.
    Run(Then(Then(Arrow(0, true), Arrow(2, false)), RightClick()));
    EXPECT_EQ(Entry(700).aptitude, (std::array<std::uint8_t, 3>{255, 0, 3}));
}

TEST_F(HeikaPageTest, TheTroopListLeavesOutThePlaceholderAndHighClasses) {
    CGame& game = GetGameData();
    game.heikaList.Clear();
    for (const std::uint16_t id : {std::uint16_t{2}, std::uint16_t{5}, std::uint16_t{39}, std::uint16_t{7}}) {
        game.heikas[id].id = static_cast<std::uint8_t>(id);
        // Only troop 5 gets class 3, which is too high for the list. Troop 39 has the same class 1
        // as 2 and 7, so its absence from the result is due to its id alone.
        game.heikas[id].attr[5] = id == 5 ? 3 : 1;
        (void)game.heikaList.Add(id);
    }
    std::vector<int> shown;
    for (const CHeika* heika : EntryTroopTypeRows()) shown.push_back(heika->id);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{2, 7}));
}

}  // namespace
}  // namespace zorel::test
