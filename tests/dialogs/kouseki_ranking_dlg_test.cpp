// The merit-ranking dialog over the standard world (the player's officer Pi in Xuchang): the rows
// against the ranking built, the place numbers of ties, the player's own row below the first
// three, the right click that ends it, and the ceremony spoken after it.
#include "dialogs/kouseki_ranking_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/game.h"
#include "dialogs/kouseki_ranking.h"
#include "tests/dialogs/city_work_dlg_fixture.h"
#include "tests/rules/rules_message_fixture.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

using W = World;

// Two fixtures test the ranking from different sides. This one puts an opened dialog through its
// modal loop with a scripted right click and then reads the row objects, while KousekiCeremony
// further down opens no window and reads the spoken messages back as numbers. Both write the
// quarter's merit into merit2 and sort the officers with SortKousekiRankingList before the dialog
// gets them.
class KousekiRankingDlg : public CityWorkDlgRunTest {
protected:
    // Runs the dialog over the data, ended by a right click; the loop's result.
    bool Run(CCmnAnimeWindowWithFilter<CKousekiRankingDlgBase>& dialog, const SKousekiRankingData& data) {
        // The dialog holds a pointer to the caller's data, which must stay alive while the dialog
        // is open.
        dialog.data = &data;
        dialog.Open();
        // The click is queued first because RunModal returns only when the loop has ended;
        // ScriptDone then shows that it was consumed.
        Script(RightClick());
        const bool ok = dialog.RunModal();
        EXPECT_TRUE(ScriptDone());
        return ok;
    }
};

TEST_F(KousekiRankingDlg, TheRowsShowTheRankingWithThePlayerBelowTheFirstThree) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> merits;
        int first;
        // Second place, third place, then the player's extra row; -1 is a row without an officer.
        int member[3];
        bool showPlace[2];
        bool playerRow;
    };
    // In the tie case the order is Pi 950, Xun 900, Dian 900, Li 700. Dian equals the officer
    // above him, so his row has no place number, and Li in fourth place gets no row because the
    // last one is kept for the player.
    const Case cases[] = {
        {"distinct merits, player fourth", {{W::kXun, 900}, {W::kDian, 800}, {W::kLi, 700}, {W::kPi, 600}}, W::kXun,
         {W::kDian, W::kLi, W::kPi}, {true, true}, true},
        {"a tie shows no place", {{W::kXun, 900}, {W::kDian, 900}, {W::kLi, 700}, {W::kPi, 950}}, W::kPi,
         {W::kXun, W::kDian, -1}, {true, false}, false},
        {"two officers only", {{W::kXun, 100}, {W::kPi, 100}}, W::kXun, {W::kPi, -1, -1}, {false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SKousekiRankingData data;
        data.cityId = W::kXuchang;
        data.speaker = W::kXun;
        std::vector<CBushou*> list;
        for (const auto& [id, quarter] : c.merits) {
            world.Officer(id).merit2 = static_cast<std::uint16_t>(quarter);
            // Equal quarters are ordered by total merit next, so it is zeroed: Xun and Dian at 900
            // then fall back to the lower id.
            world.Officer(id).merit = 0;
            list.push_back(&world.Officer(id));
        }
        SortKousekiRankingList(list);
        data.list = list;
        CCmnAnimeWindowWithFilter<CKousekiRankingDlgBase> dialog;
        EXPECT_TRUE(Run(dialog, data));
        EXPECT_EQ(dialog.first.officer, c.first);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(dialog.members[i].officer, c.member[i]) << i;
        for (std::size_t i = 0; i < 2; ++i)
            if (c.member[i] >= 0) {
                EXPECT_EQ(dialog.members[i].showPlace, c.showPlace[i]) << i;
            }
        EXPECT_EQ(dialog.members[2].IsVisible(), c.playerRow);
        if (c.playerRow) {
            // The index counts from 0: with 600 behind 900, 800 and 700 Pi is at index 3, the
            // fourth place.
            EXPECT_EQ(dialog.members[2].placeIndex, 3);
        }
        dialog.Close();
        EXPECT_EQ(g_CmdDlgTop, nullptr);
    }
}

TEST_F(KousekiRankingDlg, AnEmptyListEndsAtOnce) {
    SKousekiRankingData data;
    data.forceId = W::kWei;
    CCmnAnimeWindowWithFilter<CKousekiRankingDlgBase> dialog;
    dialog.data = &data;
    dialog.Open();
    EXPECT_EQ(dialog.first.officer, -1);
    EXPECT_FALSE(dialog.members[2].IsVisible());
    // No click is scripted here, so the loop has to end by itself.
    EXPECT_FALSE(dialog.RunLoop());
    dialog.Close();
}

class KousekiCeremony : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        // Each text carries its own id, so a logged line can be traced back to the message spoken.
        for (int id = 10421; id <= 10434; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.SetPlayer(W::kPi);
    }
    std::vector<int> Ceremony(std::initializer_list<std::pair<int, int>> merits) {
        SKousekiRankingData data;
        data.cityId = W::kXuchang;
        data.speaker = W::kXun;
        for (const auto& [id, quarter] : merits) {
            world.Officer(id).merit2 = static_cast<std::uint16_t>(quarter);
            data.list.push_back(&world.Officer(id));
        }
        SortKousekiRankingList(data.list);
        CKousekiRankingDlgBase dialog;
        dialog.data = &data;
        // The head is set by hand because Open is not called here.
        dialog.head = W::kXun;
        (void)TakeMessageLog();
        dialog.PlayCeremony();
        std::vector<int> ids;
        for (const std::string& line : TakeMessageLog()) {
            const auto m = line.rfind(" M");
            // A line ending in " M10427" yields 10427; lines without the marker, or with nothing
            // after it, are skipped.
            if (m != std::string::npos && m + 2 < line.size()) ids.push_back(std::stoi(line.substr(m + 2)));
        }
        return ids;
    }
};

TEST_F(KousekiCeremony, AFirstPlaceBelowThreeHundredEndsAfterItsOneMessage) {
    // 299 is the highest merit that still misses the limit of 300.
    EXPECT_EQ(Ceremony({{W::kDian, 299}, {W::kPi, 100}}), std::vector<int>{10427});
}

TEST_F(KousekiCeremony, ThePlayerInSecondPlaceBesideTheFirstIsNamedAndAnswers) {
    // The player and the first place must be in the same city for this case.
    for (int id : {W::kDian, W::kPi}) world.Officer(id).presentCityId = static_cast<std::uint8_t>(W::kXuchang);
    world.Officer(W::kPi).locationKind = 0;
    world.Officer(W::kDian).locationKind = 0;
    const std::vector<int> ids = Ceremony({{W::kDian, 900}, {W::kPi, 600}, {W::kLi, 100}});
    // front and back are undefined on an empty vector, so the test stops here if nothing was
    // spoken.
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), 10428);
    EXPECT_EQ(ids.back(), 10434);
    const auto has = [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    EXPECT_TRUE(has(10431)) << ::testing::PrintToString(ids);
    EXPECT_TRUE(has(10432)) << ::testing::PrintToString(ids);
    EXPECT_FALSE(has(10433));
}

}  // namespace
}  // namespace zorel::test
