// The film gallery: the films it lists and counts, the pages of five, the title's two lines, a
// seen film played between the music's stop and its return, an unseen one refused, and the ways
// out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/content_tables.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "library/extras_menu.h"
#include "library/film_gallery.h"
#include "platform/input.h"
#include "sound/sound_entry.h"
#include "tests/ui/settings_harness.h"
#include "tools/databuild/content_table_writer.h"
#include "ui/sprites/layout_anchors.h"

namespace {

using zorel::test::PopupPass;
using Strings = std::vector<std::string>;

// Text id of film 0's title; film n's title is at 19601 + n, so film 5 reads text 19606.
constexpr int kFirstFilmTitle = 19601;

// Fixture for the gallery tests. A film counts as seen when its byte in the play record is 1. The
// record and the pack tables outlive a test, so both are put back around it.
class MovieGalleryTest : public zorel::test::SettingsHarness {
protected:
    void SetUp() override {
        SettingsHarness::SetUp();
        GetPlayRecord().recordBytesE.fill(0);
    }
    void TearDown() override {
        GetPlayRecord().recordBytesE.fill(0);
        // Pack titles left loaded would list eleven more films in a test that expects none of
        // them.
        ReleaseContentPackTables();
        SettingsHarness::TearDown();
    }
    void FillTexts(zorel::test::SettingsTexts& texts) override {
        // Film 34 gets a title too, so its absence from the list comes from the range limit and
        // not from a missing text.
        for (int film = 0; film <= 34; ++film) texts.game[kFirstFilmTitle + film] = "film " + std::to_string(film);
        texts.game[kFirstFilmTitle + 3] = "first line\nsecond line";
        texts.system[1418] = "unseen";
    }
    // The content-pack films (18, 23-32) get their titles from the pack's tables.
    static void LoadPackTitles() {
        // Eleven rows for eleven films, loaded as content ids 231 to 241.
        for (std::uint32_t row = 0; row <= 10; ++row) {
            std::string table;
            ASSERT_TRUE(databuild::MovieTableImage("pack " + std::to_string(row), &table));
            const std::string item = databuild::ContentItemImage(231 + row, table);
            ASSERT_TRUE(GetContentPackTables().LoadContentTable(231 + row, item.data(),
                                                                static_cast<std::uint32_t>(item.size())));
        }
    }
    static void Seen(int film) { GetPlayRecord().recordBytesE[static_cast<std::size_t>(film)] = 1; }
    // i is the button's place on the page, not the film number. Buttons stand five to a row, 168
    // apart across and 162 down: button 7 is column 2, row 1, clicked at o.x + 483, o.y + 355.
    static std::vector<PopupPass> ClickFilm(int i) {
        const SAnchor o = GetDialogAnchor(1000, 542);
        return LeftClick(o.x + 77 + 168 * (i % 5) + 70, o.y + 133 + 162 * (i / 5) + 60);
    }
};

TEST_F(MovieGalleryTest, ListsTheTitledFilmsTwoToThirtyThreeAndCountsTheSeen) {
    Seen(2);
    Seen(5);
    Seen(34);  // never listed, even seen and titled
    CMovieAppreciationWin window;
    window.Open();
    // 2-33 without the pack's films 18 and 23-32: no pack is loaded, so they have no title.
    EXPECT_EQ(window.listedCount, 32 - 11);
    // Films 2 and 5; film 34's byte is set but lies outside the listed range.
    EXPECT_EQ(window.seenCount, 2);
    ASSERT_FALSE(window.entries.empty());
    EXPECT_EQ(window.entries.front().film, 2);
    EXPECT_EQ(window.entries.front().title, "film 2");
    // Entry 1 is film 3, whose byte is 0, so the placeholder text stands in for its title.
    EXPECT_EQ(window.entries[1].title, "unseen");
    for (const SMovieEntry& entry : window.entries) {
        EXPECT_NE(entry.film, 18);
    }
    window.Close();
}

TEST_F(MovieGalleryTest, ThirtyTwoFilmsGiveSixPagesAndTheLastHidesButtonsSevenToNine) {
    LoadPackTitles();
    // An unseen film's entry carries the placeholder, so film 23 must be seen for its pack title
    // to be checked below.
    Seen(23);
    CMovieAppreciationWin window;
    window.Open();
    ASSERT_EQ(window.listedCount, 32);
    EXPECT_EQ(window.seenCount, 1);
    EXPECT_EQ(window.bar.total, 6u);
    EXPECT_EQ(window.bar.LargestPosition(), 5u);
    // With no film left out, an entry's index is its film number less 2, so index 21 is film 23.
    EXPECT_EQ(window.entries[21].title, "pack 1") << "film 23's title is the pack's row 1";
    // Setting the position alone moves nothing; Update reads it. One position is a row of five
    // films, so position 5 starts at entry 25.
    window.bar.position = 5;
    window.Update();
    EXPECT_EQ(window.firstShown, 25);
    for (int i = 0; i < kFilmGalleryButtons; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window.buttons[i].IsVisible(), i < 7);
        // Entries 25 to 31 remain, which are films 27 to 33 on buttons 0 to 6. A button without an
        // entry holds -1.
        EXPECT_EQ(window.buttons[i].film, i < 7 ? 27 + i : -1);
    }
    window.Close();
}

TEST_F(MovieGalleryTest, ATitleIsSplitAtItsFirstLineFeed) {
    struct Case {
        const char* title;
        const char* first;
        const char* second;
    };
    // Later line feeds stay in the second part, and a title without one leaves that part empty.
    const Case cases[] = {
        {"one line", "one line", ""},
        {"first\nsecond", "first", "second"},
        {"a\nb\nc", "a", "b\nc"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const SMovieTitleLines lines = SplitMovieTitle(c.title);
        EXPECT_EQ(lines.first, c.first) << c.title;
        EXPECT_EQ(lines.second, c.second) << c.title;
    }
    // Only the first 63 bytes count.
    const SMovieTitleLines cut = SplitMovieTitle(std::string(70, 'x') + "\nlate");
    // The line feed stands after 70 characters, past the cut, so it is never found and the second
    // line stays empty.
    EXPECT_EQ(cut.first.size(), 63u);
    EXPECT_EQ(cut.second, "");
}

TEST_F(MovieGalleryTest, ASeenFilmPlaysBetweenTheMusicsStopAndReturnAndAnUnseenOneIsRefused) {
    Seen(2);
    // Read before the run, since the film stops the music and the same track must come back. A
    // negative value means no track, and then no restart is expected.
    const int track = GetCurrentBgm();
    (void)TakeSoundLog();
    // Button 0 is film 2 (seen), button 1 film 3 (not seen); then a right click leaves.
    // The film's fades run frames of their own: the player waits them out before he goes on.
    std::vector<PopupPass> wait(40, PopupPass{{5, 5, 0}});
    Script(Then(Then(Then(ClickFilm(0), wait), ClickFilm(1)), RightClick()));
    EXPECT_TRUE(RunFilmGallery());
    EXPECT_TRUE(ScriptDone());
    Strings calls;
    // Keeps the lines that begin with a sound effect, a music start or a music stop, in their
    // order; other logged calls are left out of the comparison.
    for (const std::string& line : TakeSoundLog())
        if (line.rfind("Se ", 0) == 0 || line.rfind("Bgm", 0) == 0 || line.rfind("StopBgm", 0) == 0)
            calls.push_back(line);
    Strings expected{"Se 0", "StopBgm 500"};
    if (track >= 0) expected.push_back("Bgm " + std::to_string(track));
    // The unseen film gives "Se 3" with no music stop after it, and the right click gives "Se 2".
    expected.insert(expected.end(), {"Se 3", "Se 2"});
    EXPECT_EQ(calls, expected);
}

TEST_F(MovieGalleryTest, TheCloseButtonAndEscapeLeaveToo) {
    struct Case {
        const char* what;
        std::vector<PopupPass> script;
        Strings sounds;
    };
    // Gives the button's y alone; its x comes from the screen width, 578 at 1280, so the click
    // lands at 588.
    const SAnchor d = GetDialogAnchor(938, 584);
    const std::vector<Case> cases = {
        {"close button", LeftClick(ExtrasCloseButtonX(1280) + 10, d.y + 540 + 10), {"Se 2"}},
        {"Escape", Keys({platform::kKeyEscape}), {"Se 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script(c.script);
        (void)TakeSoundLog();
        EXPECT_TRUE(RunFilmGallery());
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_TRUE(ScriptDone());
    }
}

}  // namespace
