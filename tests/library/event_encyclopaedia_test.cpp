// The event encyclopaedia: the events it lists and counts, a seen event's name and an unseen
// one's placeholder, the officers of a pointed-at event, the single selection, and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/play_record.h"
#include "data/system_data.h"
#include "library/event_encyclopaedia.h"
#include "library/extras_menu.h"
#include "platform/input.h"
#include "tests/ui/settings_harness.h"
#include "ui/sprites/layout_anchors.h"

namespace {

using zorel::test::PopupPass;
using Strings = std::vector<std::string>;

// Text number of event 0's name; event n follows at 19193 + n, so event 8 is at 19201.
constexpr int kFirstEventName = 19193;

// Base for the encyclopaedia tests. The seen flags live in the shared play record, one byte per
// event, so they are cleared both before and after each test to keep one test's events out of the
// next.
class EventMeikanTest : public zorel::test::SettingsHarness {
protected:
    void SetUp() override {
        SettingsHarness::SetUp();
        GetPlayRecord().recordBytesD.fill(0);
    }
    void TearDown() override {
        GetPlayRecord().recordBytesD.fill(0);
        SettingsHarness::TearDown();
    }
    // Gives every event a distinct name and sets the placeholder text, so a label shows which of
    // the two the list chose. EventMeikanGapTest builds on this and blanks one name.
    void FillTexts(zorel::test::SettingsTexts& texts) override {
        for (int n = 0; n < kEventMeikanEvents; ++n) texts.game[kFirstEventName + n] = "event " + std::to_string(n);
        texts.system[1418] = "unseen";
    }
    static void Seen(int event) { GetPlayRecord().recordBytesD[static_cast<std::size_t>(event)] = 1; }
    // The list as the screen sets it up: every named event.
    static void SetUp(CEventMeikanList& list) {
        std::vector<int> events;
        for (int n = 0; n < kEventMeikanEvents; ++n) events.push_back(n);
        // SetEntries comes after Open, and the entries are the event numbers in order, so with
        // this list an entry's index is also its event number.
        list.Open();
        list.SetEntries(events);
    }
};

TEST_F(EventMeikanTest, WithNothingSeenEveryLineShowsThePlaceholderAndTheCounterZeroOverSixtyOne) {
    const SEventMeikanCounts counts = CountEventMeikanEvents();
    EXPECT_EQ(counts.listed.size(), 61u);
    EXPECT_EQ(counts.seen, 0);
    CEventMeikanList list;
    SetUp(list);
    EXPECT_EQ(list.entries.size(), 61u);
    for (const CEventMeikanListLine& line : list.lines) EXPECT_STREQ(line.label.buffer, "unseen");
    // Event 11 has four officers once seen, as the next test shows, so the zero below comes from
    // its being unseen and not from an empty officer list.
    list.hoveredEntry = 11;
    list.Draw();
    EXPECT_EQ(list.shownOfficers, 0) << "an unseen event shows no portraits";
    list.Close();
}

TEST_F(EventMeikanTest, ASeenEventShowsItsNameAndItsOfficers) {
    Seen(11);
    Seen(8);
    CEventMeikanList list;
    SetUp(list);
    EXPECT_STREQ(list.lines[8].label.buffer, "event 8");
    EXPECT_STREQ(list.lines[7].label.buffer, "unseen");
    struct Case {
        int event;
        int officers;
    };
    // Event 7 was not marked seen, so it draws no portraits although CountEventMeikanOfficers(7)
    // is 4 below: that count ignores the seen flag, and Draw applies it.
    for (const Case& c : {Case{11, 4}, Case{8, 1}, Case{7, 0}}) {
        list.hoveredEntry = c.event;
        list.Draw();
        EXPECT_EQ(list.shownOfficers, c.officers) << c.event;
    }
    EXPECT_EQ(CountEventMeikanOfficers(7), 4);
    EXPECT_EQ(GetEventMeikanOfficers(11), (std::array<int, 4>{356, 241, 158, 333}));
    // 61 is one past the last event and -1 is below the first; both must count as no officers.
    EXPECT_EQ(CountEventMeikanOfficers(61), 0);
    EXPECT_EQ(CountEventMeikanOfficers(-1), 0);
    // Scrolling moves the lines on.
    list.bar.position = 5;
    list.Update();
    EXPECT_EQ(list.lines[0].event, 5);
    EXPECT_EQ(list.lines[3].event, 8);
    list.Close();
}

// The same setup with event 4's name left empty, which makes a hole in the middle of the list.
class EventMeikanGapTest : public EventMeikanTest {
protected:
    void FillTexts(zorel::test::SettingsTexts& texts) override {
        EventMeikanTest::FillTexts(texts);
        texts.game[kFirstEventName + 4] = "";
    }
};

// Event 4 is marked seen on purpose: the counter must give 1, not 2, because a nameless event is
// left out of both figures. The later events close up, so index 4 of the list holds event 5.
TEST_F(EventMeikanGapTest, AnEventWithoutANameIsNeitherListedNorCounted) {
    Seen(4);
    Seen(5);
    const SEventMeikanCounts counts = CountEventMeikanEvents();
    EXPECT_EQ(counts.listed.size(), 60u);
    EXPECT_EQ(counts.seen, 1);
    // Stops the test here if the list is too short, since the next line would index past its end.
    ASSERT_GT(counts.listed.size(), 4u);
    EXPECT_EQ(counts.listed[4], 5);
}

// The second selection must clear the first in both places that record it, the list of selected
// events and the flag on each entry.
TEST_F(EventMeikanTest, OneLineAtATimeIsSelected) {
    CEventMeikanList list;
    SetUp(list);
    list.OnSelect(list.lines[2]);
    list.OnSelect(list.lines[5]);
    EXPECT_EQ(list.selectedEvents, std::vector<int>{5});
    EXPECT_EQ(list.entries[2].selected, 0);
    EXPECT_EQ(list.entries[5].selected, 1);
    list.Close();
}

TEST_F(EventMeikanTest, TheCloseButtonARightClickAndEscapeLeaveWithTheCancelSound) {
    struct Case {
        const char* what;
        std::vector<PopupPass> script;
    };
    // The close button's height is measured from the dialog's anchor; the extra 10 in each
    // direction puts the click inside the button instead of on its corner.
    const SAnchor d = GetDialogAnchor(938, 584);
    const std::vector<Case> cases = {
        {"close button", LeftClick(ExtrasCloseButtonX(1280) + 10, d.y + 540 + 10)},
        {"right click", RightClick()},
        {"Escape", Keys({platform::kKeyEscape})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case queues its input before the screen runs, because RunEventEncyclopaedia returns
        // only once the screen has been left.
        Script(c.script);
        (void)TakeSoundLog();
        // The sound log is emptied just before this call, so the comparison below covers this run
        // alone and one case's cancel sound can't satisfy the next.
        EXPECT_TRUE(RunEventEncyclopaedia());
        EXPECT_EQ(Sounds(), Strings{"Se 2"});
        EXPECT_TRUE(ScriptDone());
    }
}

}  // namespace
