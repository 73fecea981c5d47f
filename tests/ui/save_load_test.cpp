// The slot window and the save and load flows over real slot files in the test's own home: the
// window's opening place, its latest mark, its line and summary texts, cancel by a right click;
// the save flow's prompts and default comments, a cancelled comment, a failed write, and the
// latest mark after a save; the load flow's refusal of another version, its question, a failed
// read and an empty list.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/game_heap.h"
#include "data/game.h"
#include "data/save_header.h"
#include "data/save_slot.h"
#include "data/system_data.h"
#include "platform/file.h"
#include "platform/file_test_hooks.h"
#include "platform/folders.h"
#include "platform/headless/text_input_feed.h"
#include "tests/data/save_test_world.h"
#include "tests/support/demo_folder.h"
#include "tests/ui/popup_harness.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tools/databuild/demo_entries.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/message_win.h"
#include "ui/system/save_load_flow.h"
#include "ui/system/save_load_win.h"
#include "ui/system/text_input_dlg.h"

namespace {

using Strings = std::vector<std::string>;
using zorel::test::PopupPass;

// A header the window takes as a save: the magic, version 14 and a file time.
SSaveSlotHeader SavedHeader(int slot, std::uint16_t minute) {
    // The header is set to its initial state first and then given the magic, which sets a save
    // apart from an empty slot. In the file time, index 4 is the minute, index 6 the latest mark,
    // still 0 here, and index 7 the slot number.
    SSaveSlotHeader header;
    InitSaveHeader(header);
    std::memcpy(header.magic.data(), kSaveMagic, kSaveMagicLength);
    header.fileTime = {2026, 12, 19, 10, minute, 0, 0, static_cast<std::uint16_t>(slot)};
    return header;
}

// The demo's text tables and messages, a game heap, fresh game data, and the filter manager on
// the layers of the harness's frame.
class SaveLoadHarness : public zorel::test::PopupHarness {
protected:
    // The order matters: the harness makes the layers before the filter windows attach to them,
    // and the heap has its memory before the game data is reset.
    void SetUp() override {
        PopupHarness::SetUp();
        ResetFilterWinMgr();
        GetFilterWinMgr()->filterWindow.AttachToLayers();
        GetFilterWinMgr()->captionWindow.AttachToLayers();
        // The region's size is a multiple of the 4096 alignment, as aligned_alloc expects.
        // TearDown frees it with std::free.
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        ResetGameData();
        zorel::test::ClearMapObjects();
        zorel::test::GiveRecordIds(GetGameData());
        const std::string& demo = zorel::test::DemoFolder();
        std::string error;
        // The built bytes are kept in members, so they stay in place until TearDown has released
        // the tables and messages attached to them.
        ASSERT_TRUE(databuild::BuildDemoEntry(
            "texts", demo, {"texts/game.txt", "texts/system.txt", "texts/map_screen.txt"}, &texts_, &error))
            << error;
        ASSERT_TRUE(AttachTextTables(texts_.data(), texts_.size()));
        ASSERT_TRUE(databuild::BuildDemoEntry("messages", demo, {"messages/save_load.txt"}, &messages_, &error))
            << error;
        ASSERT_TRUE(AttachMessageSet(messages_.data(), messages_.size()));
        // The slot files and the system data go below the user folders, which must exist before a
        // test can save.
        ASSERT_TRUE(platform::CreateUserFolders());
        platform::HeadlessTextInput::Reset();
        StartMessageLog();
    }
    void TearDown() override {
        StopMessageLog();
        platform::HeadlessTextInput::Reset();
        // Clears a write fault that a test has set, so that it cannot hit the files of the next
        // one.
        platform::ClearWriteFaultForTest();
        // A load that succeeds leaves its buffer pending after the flow returns, so it is released
        // here, before the game data and the heap go.
        ReleasePendingLoad();
        ReleaseMessageSet();
        ReleaseTextTables();
        zorel::test::ClearMapObjects();
        ResetGameData();
        // The heap works in region_, so it lets go of the memory before the next line frees it.
        GetGameHeap().Detach();
        std::free(region_);
        ReleaseFilterWinMgr();
        PopupHarness::TearDown();
    }

    // The message the flows show for a slot.
    static std::string SlotText(int id, int slot) {
        // The arguments have to be set before the message is fetched, since they fill its numbers.
        // Slots count from 0 and are shown from 1, so slot 2 gives the text for number 3.
        GetMessageManager().SetNumberArgs(slot + 1, 0, 0, 0, 0);
        return GetMessage(static_cast<std::uint32_t>(id));
    }
    // At 1280 x 720 the window stands at (140, 78): the centre of a line and the close button.
    static std::vector<PopupPass> ClickLine(int line) {
        return Then(LeftClick(140 + 91 + 169, 78 + 27 + 124 * line + 58), {{{5, 5, 0}}});
    }
    // Passes without a click, used to give the slot window time to come back before a script goes
    // on.
    static std::vector<PopupPass> Idle(int passes = 20) { return std::vector<PopupPass>(passes, PopupPass{{5, 5, 0}}); }
    // A comment typed and decided in the text dialog, or the dialog cancelled.
    static std::vector<PopupPass> Comment(const std::string& text) {
        std::vector<PopupPass> passes;
        // An empty text commits nothing, so Enter accepts whatever default the dialog offers. The
        // lambda holds its own copy of the text because it runs later, when the script reaches
        // this pass.
        if (!text.empty()) passes.push_back({{5, 5, 0}, false, [text] { platform::HeadlessTextInput::Commit(text); }});
        return Then(passes, Keys({platform::kKeyEnter}));
    }
    static std::vector<PopupPass> CancelComment() { return Keys({platform::kKeyEscape}); }

    static std::string SlotFile(int slot) {
        std::string path;
        EXPECT_TRUE(SaveSlotPath(path, slot));
        return path;
    }
    static bool Exists(const std::string& path) {
        std::string bytes;
        // Existence is tested by reading the file, so one that cannot be read counts as missing.
        return platform::ReadWholeFile(path, bytes);
    }
    static std::string SystemDataFile() {
        std::string path;
        EXPECT_TRUE(SystemDataPath(path));
        return path;
    }
    // A save in the slot with the comment, made an hour older than now.
    static void PutSave(int slot, const char* comment) {
        ASSERT_TRUE(WriteSaveSlot(slot, comment));
        // The slot number is subtracted as well, so no two prepared saves share a time: slot 0 is
        // 3600 seconds old and slot 2 is 3602. The lowest slot is the newest of them, and a save
        // made during the test is newer still.
        timeval times[2] = {{std::time(nullptr) - 3600 - slot, 0}, {std::time(nullptr) - 3600 - slot, 0}};
        ASSERT_EQ(::utimes(SlotFile(slot).c_str(), times), 0);
    }
    // Reads a slot's header back from its file, so the expectations see what was written and not
    // what the flow holds in memory.
    static SSaveSlotHeader Probe(int slot) {
        SSaveSlotHeader header;
        InitSaveHeader(header);
        EXPECT_TRUE(ProbeSaveSlot(slot, &header));
        return header;
    }

    static constexpr std::size_t kHeapRegion = 64u << 20;
    void* region_ = nullptr;
    std::string texts_;
    std::string messages_;
};

// ---------------------------------------------------------------------------------------------
// The window

class SaveLoadWindowTest : public SaveLoadHarness {
protected:
    // The window gets pointers into headers_, so its latest mark can be read back from there. The
    // pointers are rebuilt on each call, and headers_ must not be resized while the window uses
    // them.
    void List(std::vector<SSaveSlotHeader> headers) {
        headers_ = std::move(headers);
        pointers_.clear();
        for (SSaveSlotHeader& header : headers_) pointers_.push_back(&header);
        window.SetSlotList(pointers_.data(), static_cast<int>(pointers_.size()));
    }
    std::vector<SSaveSlotHeader> headers_;
    std::vector<SSaveSlotHeader*> pointers_;
    // Declared last so that it is destroyed first, before the headers and pointers its slot list
    // refers to.
    CCmnAnimeWindowWithFilter<CSaveLoadSelectWinBase> window;
};

TEST_F(SaveLoadWindowTest, OpensOnTheNewestSlotAndMarksTheEarlierOfEqualTimes) {
    struct Case {
        int count;
        std::vector<std::pair<int, std::uint16_t>> saves;  // list index, minute
        int latest, top, cursor;
    };
    // With fifty slots the top stops at 46, so slot 48 opens as top 46 and cursor 2. Slot 7 can
    // stand at the top itself with cursor 0. Slots 7 and 12 have equal times and the earlier one
    // wins. A list of three does not scroll, and one without saves opens at 0 with nothing marked.
    for (const Case& c : std::vector<Case>{{50, {{3, 10}, {48, 40}, {20, 30}}, 48, 46, 2},
                                           {50, {{7, 40}, {12, 40}, {1, 5}}, 7, 7, 0},
                                           {3, {{2, 1}}, 2, 0, 2},
                                           {50, {}, 0, 0, 0}}) {
        std::vector<SSaveSlotHeader> headers(static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i) InitSaveHeader(headers[static_cast<std::size_t>(i)]);
        // The other headers stay in their initial state and count as empty slots.
        for (const auto& [index, minute] : c.saves) headers[static_cast<std::size_t>(index)] = SavedHeader(index, minute);
        List(headers);
        window.FindLatestSlot();
        window.saveMode = true;
        window.Open();
        EXPECT_EQ(window.initialIndex, c.latest) << c.count;
        EXPECT_EQ(window.top, c.top);
        EXPECT_EQ(window.cursor, c.cursor);
        // The mark is index 6 of the file time. It must be 1 on the latest save and 0 on every
        // other header, and with no saves it is 0 throughout.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(headers_[static_cast<std::size_t>(i)].fileTime[6], !c.saves.empty() && i == c.latest ? 1 : 0) << i;
        const CSaveLoadSelectButton& line = window.lines[static_cast<std::size_t>(c.cursor)];
        EXPECT_EQ(line.slotNumber, c.latest);
        EXPECT_EQ(BuildSaveLineTexts(line.header, line.slotNumber, true).latest, !c.saves.empty());
        // The lines follow the scroll bar.
        window.scrollBar.position = 0;
        window.Update();
        EXPECT_EQ(window.top, 0);
        EXPECT_EQ(window.lines[0].slotNumber, 0);
        window.Close();
    }
}

TEST_F(SaveLoadWindowTest, AnotherVersionIsEnabledAndShowsOnlyItsNumberAndTheNotice) {
    // The header names slot 4 but stands first in the list, so the two ways of numbering a line
    // give different results.
    SSaveSlotHeader other = SavedHeader(4, 10);
    other.version = 15;
    // Gives the header a name, so the empty name expected below shows that the text was held back
    // and not just missing.
    std::snprintf(other.officerName.data(), other.officerName.size(), "name");
    SSaveSlotHeader empty;
    InitSaveHeader(empty);
    for (bool save : {true, false}) {
        // Filled anew for each mode, because FindLatestSlot writes its mark into the headers.
        List({other, empty});
        window.FindLatestSlot();
        window.saveMode = save;
        window.Open();
        const CSaveLoadSelectButton& line = window.lines[0];
        EXPECT_TRUE(line.IsEnabled());
        // Saving numbers a line by its place in the list, here 0, while loading takes the slot
        // from the header, here 4. Shown from 1, these are "1" and "5".
        EXPECT_EQ(line.slotNumber, save ? 0 : 4);
        const SSaveLineTexts texts = BuildSaveLineTexts(line.header, line.slotNumber, line.IsEnabled());
        EXPECT_STREQ(texts.number, save ? "1" : "5");
        EXPECT_TRUE(texts.versionNotice);
        EXPECT_FALSE(texts.readable);
        EXPECT_STREQ(texts.officerName, "");
        EXPECT_FALSE(texts.latest) << "another version is never the latest";
        EXPECT_FALSE(BuildSaveDetailTexts(line.header).shown);
        // An empty slot can be written in the save flow only; past the list a line has no slot.
        EXPECT_EQ(window.lines[1].IsEnabled(), save);
        EXPECT_EQ(window.lines[2].slotNumber, save ? 2 : kNoSaveSlot);
        EXPECT_STREQ(BuildSaveLineTexts(window.lines[2].header, kNoSaveSlot, false).number, GetSystemText(648));
        window.Close();
    }
}

TEST_F(SaveLoadWindowTest, TheSummaryShowsPlayTimeOptionsAndNoneTexts) {
    SSaveSlotHeader header = SavedHeader(0, 1);
    // The largest value below 1000 hours at 60 counts a second: 1000 * 3600 * 60 = 216000000, and
    // one less shows as 999:59.
    header.playTime = 215999999;
    header.option = {0, 0, 0, 0, 0, 1, 0};
    header.post = 0;
    header.age = 0;
    header.money = 1234;
    std::snprintf(header.comment.data(), header.comment.size(), "12:30");
    SSaveDetailTexts shown = BuildSaveDetailTexts(header);
    ASSERT_TRUE(shown.shown);
    EXPECT_STREQ(shown.values[0].data(), "999:59");
    EXPECT_STREQ(shown.values[4].data(), "1234");
    EXPECT_STREQ(shown.values[5].data(), GetSystemText(648)) << "an age below 1";
    EXPECT_STREQ(shown.values[6].data(), GetSystemText(648)) << "a ruler has no years of service";
    EXPECT_STREQ(shown.comment, "12:30");
    EXPECT_EQ(shown.labels[2], 520);
    struct Option {
        int option, value, text;  // text -1: empty
    };
    // Option 0 runs upwards, values 0 to 2 giving texts 1229 to 1231, but option 5 runs the other
    // way, 0 giving 1235 and 1 giving 1234. A value past an option's texts, such as 3 or 200,
    // gives an empty string.
    for (const Option& o : std::vector<Option>{{0, 0, 1229}, {0, 1, 1230}, {0, 2, 1231}, {5, 0, 1235}, {5, 1, 1234},
                                               {0, 3, -1}, {4, 200, -1}}) {
        SSaveSlotHeader h = header;
        h.option[static_cast<std::size_t>(o.option)] = static_cast<std::uint16_t>(o.value);
        shown = BuildSaveDetailTexts(h);
        // The options follow the first seven rows, so option 5 is in row 7 + 5 = 12.
        EXPECT_STREQ(shown.values[static_cast<std::size_t>(7 + o.option)].data(), o.text >= 0 ? GetSystemText(o.text) : "")
            << o.option << " = " << o.value;
    }
    // Scenario mode 1 is the hero story, where every option row shows the none text whatever its
    // value. Post 5 is not a ruler's, so the years of service now appear.
    header.scenarioMode = 1;
    header.post = 5;
    header.serviceYears = 7;
    shown = BuildSaveDetailTexts(header);
    EXPECT_STREQ(shown.values[6].data(), "7");
    for (int row = 7; row < kSaveLoadDetailRows; ++row)
        EXPECT_STREQ(shown.values[static_cast<std::size_t>(row)].data(), GetSystemText(648)) << "a hero story row " << row;
}

TEST_F(SaveLoadWindowTest, TheSummaryFollowsTheMouseUntilALineIsChosen) {
    List({SavedHeader(0, 1), SavedHeader(1, 2)});
    window.FindLatestSlot();
    window.Open();
    CWindowLayerSet& layers = Layers();
    window.Update();
    EXPECT_EQ(window.DetailHeader(), nullptr);
    // The hovered control is set directly in place of a mouse move. The header's slot number, 1,
    // then shows that the summary follows the second line.
    layers.hovered = &window.lines[1];
    window.Update();
    ASSERT_NE(window.DetailHeader(), nullptr);
    EXPECT_EQ(window.DetailHeader()->fileTime[7], 1);
    layers.hovered = nullptr;
    window.Update();
    EXPECT_EQ(window.DetailHeader(), nullptr);
    window.Close();
}

TEST_F(SaveLoadWindowTest, ARightClickCancelsWithSound2AndADisabledLineDoesNotEndTheLoop) {
    SSaveSlotHeader empty;
    InitSaveHeader(empty);
    List({empty, SavedHeader(1, 2)});
    window.FindLatestSlot();
    window.saveMode = false;
    window.Open();
    Script(Then(ClickLine(0), RightClick()));
    (void)TakeSoundLog();
    EXPECT_EQ(window.RunSaveSlotWindow(), kNoSaveSlot);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(Sounds(), (Strings{"Se 3", "Se 2"})) << "the disabled line refuses, the right click closes";
    // The window was opened once and its loop runs three times. A cancel therefore has to leave it
    // fit for the next run.
    Script(Keys({platform::kKeyEscape}));
    EXPECT_EQ(window.RunSaveSlotWindow(), kNoSaveSlot);
    EXPECT_EQ(Sounds(), Strings{"Se 2"}) << "Escape closes as well";

    Script(ClickLine(1));
    EXPECT_EQ(window.RunSaveSlotWindow(), 1);
    EXPECT_TRUE(window.lines[1].IsPressed()) << "the chosen line stays lit";
    EXPECT_FALSE(window.closeButton.visible);
    window.Close();
}

TEST_F(SaveLoadWindowTest, TheOfficersCityBlinksByTwoAFrameAndWithoutACityTheCounterRests) {
    SSaveSlotHeader header = SavedHeader(0, 1);
    // City 59 is the last valid number; 60, set further down, counts as no city.
    header.officerCity = 59;
    header.cityColor.fill(-1);
    header.cityColor[3] = 2;
    List({header});
    window.FindLatestSlot();
    window.Open();
    window.detailLine = 0;
    window.chosen = true;
    std::vector<int> counters;
    // The counter is 2 * (frame + 1) until it wraps: frame 28 gives 58, frame 29 reaches 60 and
    // becomes 0, and frame 30 leaves 2. The lines are drawn as well and must not advance it.
    for (int frame = 0; frame < 31; ++frame) {
        window.Draw();
        for (CSaveLoadSelectButton& line : window.lines) line.Draw();
        counters.push_back(window.blink);
    }
    EXPECT_EQ(counters[0], 2);
    EXPECT_EQ(counters[28], 58);
    EXPECT_EQ(counters[29], 0) << "wraps at 60";
    window.lines[0].header.officerCity = 60;
    window.Draw();
    EXPECT_EQ(window.blink, 0);
    window.lines[0].header.version = 15;
    // Set to a value other than 0, since the draw before has already brought it to rest and a
    // reset could not be seen.
    window.blink = 8;
    window.Draw();
    EXPECT_EQ(window.blink, 0) << "an unreadable header shows no summary";
    window.Close();
}

// ---------------------------------------------------------------------------------------------
// The flows

class SaveLoadFlowTest : public SaveLoadHarness {
protected:
    // The message and ask lines of the log.
    static Strings Talk() {
        Strings out;
        // Keeps the lines that begin with one of the two prefixes, so other entries in the log do
        // not disturb the comparison.
        for (std::string& line : TakeMessageLog())
            if (line.rfind("Message ", 0) == 0 || line.rfind("Ask ", 0) == 0) out.push_back(std::move(line));
        return out;
    }
    // Notes the text dialog's prompt while it is open.
    std::vector<PopupPass> NotePrompt() {
        // Has to come before the comment in a script, because Enter closes the dialog whose title
        // is read here.
        return {{{5, 5, 0}, false, [this] { prompts_.push_back(GetInputStringDlg().titleText); }}};
    }
    Strings prompts_;
};

TEST_F(SaveLoadFlowTest, SavingPromptsByTheSlotAndOffersItsOldComment) {
    PutSave(1, "old words");
    // The window opens on slot 2, the latest: its next line is the empty slot 3, saved with a
    // typed comment. The next opening is on slot 3, saved again keeping its comment.
    Script(Then(ClickLine(1), Then(NotePrompt(), Comment("12:30"))));
    (void)TakeSoundLog();
    EXPECT_TRUE(SaveGameFlow());
    EXPECT_TRUE(ScriptDone());
    EXPECT_STREQ(Probe(2).comment.data(), "12:30");
    EXPECT_EQ(Sounds(), (Strings{"Se 0", "Se 0", "Se 7"})) << "the line, the text dialog's decide, the save";
    EXPECT_EQ(Talk(), Strings{"Message " + SlotText(kSaveDoneMessage, 2)});
    EXPECT_TRUE(Exists(SystemDataFile()));
    // After the flow, closing is allowed again and the caption and filter manager are back at
    // rest.
    EXPECT_TRUE(IsCloseAllowed());
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, -1);
    EXPECT_FALSE(GetFilterWinMgr()->IsVisible());

    Script(Then(ClickLine(0), Then(NotePrompt(), Comment(""))));
    EXPECT_TRUE(SaveGameFlow());
    EXPECT_TRUE(ScriptDone());
    EXPECT_STREQ(Probe(2).comment.data(), "12:30") << "the old comment is the default";
    EXPECT_STREQ(Probe(1).comment.data(), "old words");
    // Both prompts are for the same slot: the first time it was empty, the second time it was in
    // use.
    EXPECT_EQ(prompts_, (Strings{SlotText(kSaveCommentPromptEmpty, 2), SlotText(kSaveCommentPromptUsed, 2)}));
}

TEST_F(SaveLoadFlowTest, ACancelledCommentWritesNothingAndTheWindowComesBack) {
    Script(Then(Then(ClickLine(2), CancelComment()), Then(Idle(), RightClick())));
    EXPECT_FALSE(SaveGameFlow());
    EXPECT_TRUE(ScriptDone());
    EXPECT_FALSE(Exists(SlotFile(2)));
    EXPECT_FALSE(Exists(SystemDataFile())) << "not even the system data";
    EXPECT_TRUE(Talk().empty());
}

TEST_F(SaveLoadFlowTest, AFailedWriteKeepsTheOldSlotAndTheSystemDataWrittenBeforeIt) {
    PutSave(0, "kept");
    std::string before;
    ASSERT_TRUE(platform::ReadWholeFile(SlotFile(0), before));
    // The system data is written first; the slot's write fails half-way.
    platform::SetWriteFaultForTest(4096, platform::WriteFault::Error, 1);
    // After the failed write the flow goes back to the slot window, so the script still has to
    // close it with a right click.
    Script(Then(Then(ClickLine(0), Comment("new")), Then(Idle(), RightClick())));
    (void)TakeSoundLog();
    EXPECT_FALSE(SaveGameFlow());
    EXPECT_TRUE(ScriptDone());
    std::string after;
    ASSERT_TRUE(platform::ReadWholeFile(SlotFile(0), after));
    // Compares the whole file, so a write that damaged the old save part of the way would be
    // noticed.
    EXPECT_EQ(after, before);
    EXPECT_TRUE(Exists(SystemDataFile()));
    EXPECT_EQ(Sounds(), (Strings{"Se 0", "Se 0", "Se 9", "Se 2"})) << "the line, the decide, the failure, the close";
    EXPECT_EQ(Talk(), Strings{"Message " + SlotText(kSaveFailedMessage, 0)});
}

TEST_F(SaveLoadFlowTest, LoadingRefusesAnotherVersionAsksAndReportsAFailedRead) {
    PutSave(0, "good");
    PutSave(2, "short");
    PutSave(4, "newer");
    // Slot 3 is cut after its header: it probes, but does not read.
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(SlotFile(2), bytes));
    // What is left is a complete header with no game data behind it, enough to be listed but not
    // to be loaded.
    bytes.resize(kSaveHeaderAreaSize);
    ASSERT_TRUE(platform::WriteFileAtomically(SlotFile(2), bytes.data(), bytes.size()));
    // Slot 5 claims version 15 in a plain header.
    SSaveSlotHeader other = Probe(4);
    other.version = 15;
    std::string area(kSaveHeaderAreaSize, '\0');
    ASSERT_TRUE(WriteSaveHeader(other, area.data()));
    ASSERT_TRUE(platform::ReadWholeFile(SlotFile(4), bytes));
    // The file is unscrambled before its header is replaced, as the new header is plain and would
    // not match scrambled bytes around it. The replacement has the same length, so the data after
    // it keeps its place.
    ASSERT_TRUE(UnscrambleSaveSlot(bytes.data(), nullptr));
    bytes.replace(0, area.size(), area);
    ASSERT_TRUE(platform::WriteFileAtomically(SlotFile(4), bytes.data(), bytes.size()));

    // Listed: slots 1, 3 and 5 on lines 0-2. Slot 5, then slot 1 answered no, slot 3 (fails),
    // slot 1 answered yes.
    SetQuestionAnswers({false, true, true});
    Script(Then(Then(ClickLine(2), ClickLine(0)), Then(ClickLine(1), ClickLine(0))));
    (void)TakeSoundLog();
    EXPECT_TRUE(LoadGameFlow());
    EXPECT_TRUE(ScriptDone());
    // A buffer is left pending by the last choice, after the refusal, the no and the failed read
    // each led back to the window.
    EXPECT_NE(PendingLoadBuffer, nullptr);
    EXPECT_EQ(Talk(), (Strings{"Message " + SlotText(kLoadRefusedMessage, 4), "Ask " + SlotText(kLoadQuestion, 0),
                               "Ask " + SlotText(kLoadQuestion, 2), "Message " + SlotText(kLoadFailedMessage, 2),
                               "Ask " + SlotText(kLoadQuestion, 0)}));
    EXPECT_EQ(Sounds(), (Strings{"Se 0", "Se 0", "Se 0", "Se 9", "Se 0"})) << "four lines, one failed read";
}

TEST_F(SaveLoadFlowTest, WithoutASaveTheLoadWindowIsEmptyAndClosingGivesFalse) {
    Script(Then(ClickLine(0), RightClick()));
    EXPECT_FALSE(LoadGameFlow());
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(PendingLoadBuffer, nullptr);
    EXPECT_TRUE(Talk().empty());
}

}  // namespace
