// The event history's ring and writers, the map positions its entries carry, and the small
// force rules: names, the unifying force and the scenario-range test.
#include "rules/history.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "march/target_func.h"
#include "rules/force_names.h"
#include "tests/rules/test_world.h"
#include "tests/support/road_graph_fixture.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {
namespace {

using W = World;

// Places of the standard world's cities on the map, taken off it afterwards.
class MapPlaces {
public:
    // The place's node at (x, z) in a graph of the places put so far.
    void Put(int place, int x, int z) {
        // The text of all places put so far is loaded again on each call, so after Xuchang and
        // Chenliu the graph is built from two target lines.
        source_ += "target " + std::to_string(place) + " " + std::to_string(x) + " " + std::to_string(z) + "\n";
        zorel::test::LoadRoadGraph(source_);
    }
    // The graph is not part of the test world, so it is cleared here, even when an assertion ends
    // the test early.
    ~MapPlaces() { zorel::test::ClearRoadGraph(); }

private:
    std::string source_;
};

class HistoryTest : public RulesWorldTest {
protected:
    // Takes a slot of the ring, not an age. A slot comes either from GetJishouIndex, which turns
    // an age into one, or from the function that added the entry.
    const CJishou& Entry(int index) { return world.Game().jishous[static_cast<std::size_t>(index)]; }
};

TEST_F(HistoryTest, TheRingKeepsTheNewest2000) {
    EXPECT_EQ(GetJishouIndex(0), -1) << "an empty ring";
    // Writes 2001 entries into 2000 slots. Entry 2000 lands in slot 0 over "e0", so age 0 is slot
    // 0 with "e2000" and age 1999 is slot 1 with "e1".
    for (int n = 0; n <= 2000; ++n) {
        const std::string text = "e" + std::to_string(n);
        EXPECT_EQ(AddJishouEntry(n, 1, "", text.c_str(), 0, 0), n % 2000);
    }
    EXPECT_EQ(world.Game().state.jishouCount, 2000);
    EXPECT_STREQ(Entry(GetJishouIndex(0)).text.data(), "e2000");
    EXPECT_STREQ(Entry(GetJishouIndex(1999)).text.data(), "e1") << "the entry written second";
    // Valid ages run from 0 to the count less one; an age outside them gives -1, the same answer
    // as an empty ring.
    EXPECT_EQ(GetJishouIndex(2000), -1);
    EXPECT_EQ(GetJishouIndex(-1), -1);
}

TEST_F(HistoryTest, AnEntryStoresOnlyWhatFits) {
    // 62 bytes are the longest text stored. One byte more and the text is dropped whole, not cut,
    // as a title of four bytes is where three still fit.
    const std::string text62(62, 'x');
    const std::string text63(63, 'y');
    // Inputs first, then what must be stored. Days 0 to 65535 fit the field, and 70000 or -1
    // becomes 0; colour 69 is kept, while 70 and -2 become 255, the value for no colour. A null
    // title or text is stored as an empty one.
    struct Case {
        int day;
        int color;
        const char* title;
        const char* text;
        int wantDay;
        int wantColor;
        const char* wantTitle;
        const char* wantText;
    } cases[] = {
        {5, 3, "abc", text62.c_str(), 5, 3, "abc", text62.c_str()},
        {70000, 70, "abcd", text63.c_str(), 0, 255, "", ""},
        {-1, -2, nullptr, nullptr, 0, 255, "", ""},
        {65535, 69, "\xC3\x51", "t", 65535, 69, "\xC3\x51", "t"},
    };
    for (const Case& c : cases) {
        // The two entry values are the same in each row and must arrive unchanged even where the
        // day, colour and strings are refused.
        const int index = AddJishouEntry(c.day, c.color, c.title, c.text, -7, 9);
        const CJishou& e = Entry(index);
        SCOPED_TRACE(c.wantText);
        EXPECT_EQ(e.day, c.wantDay);
        EXPECT_EQ(e.colorId, c.wantColor);
        EXPECT_STREQ(e.title.data(), c.wantTitle);
        EXPECT_STREQ(e.text.data(), c.wantText);
        EXPECT_EQ(e.entryValueA, -7);
        EXPECT_EQ(e.entryValueB, 9);
        EXPECT_EQ(e.entryCode, 0);
        EXPECT_EQ(e.entryFlag, 1);
    }
}

TEST_F(HistoryTest, ForceEntriesTakeTheForcesColour) {
    world.Force(W::kShu).colorId = 12;
    const CJishou& shu = Entry(AddForceJishouEntry(3, W::kShu, "t", 0, 0));
    EXPECT_EQ(shu.colorId, 12);
    // Force 60 does not exist. The entry is still written, only without a colour and with an empty
    // title.
    const CJishou& none = Entry(AddForceJishouEntry(3, 60, "t", 0, 0));
    EXPECT_EQ(none.colorId, 255);
    EXPECT_STREQ(none.title.data(), "");
    world.Force(W::kWei).colorId = 4;
    // An officer's entry takes the colour of the force he serves, here Wei's 4 through Xun; an
    // officer of -1 leads to no force and so to 255.
    const CJishou& officer = Entry(AddBushouJishouEntry(3, W::kXun, "t", 0, 0));
    EXPECT_EQ(officer.colorId, 4);
    EXPECT_EQ(Entry(AddBushouJishouEntry(3, -1, "t", 0, 0)).colorId, 255);
}

TEST_F(HistoryTest, MapPositionsComeFromThePlaces) {
    MapPlaces places;
    places.Put(W::kXuchang, 100, -200);
    places.Put(W::kChenliu, 300, 400);
    // Both start at 1, a value no place here has, so a function that failed to write them would be
    // noticed.
    int x = 1;
    int z = 1;
    GetPlaceMapPosition(W::kXuchang, &x, &z);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(z, -200);
    GetCityMapPosition(W::kXuchang, &x, &z);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(z, -200);
    // An unknown city still writes both outputs, as 0 and 0, so the caller never keeps the
    // position of an earlier query.
    GetCityMapPosition(60, &x, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 0);
    GetPlaceMapPosition(2500, &x, &z);
    EXPECT_EQ(x, 0);

    // His home city, unless he stands in the player's present city.
    CBushou& xun = world.Officer(W::kXun);  // home Xuchang
    GetBushouCityMapPosition(&xun, &x, &z);
    EXPECT_EQ(x, 100);
    // The player now stands in Chenliu and Xun joins him there, so the position moves from Xun's
    // home at 100 to Chenliu at 300, 400.
    world.SetPlayer(W::kCaoRen);
    world.Officer(W::kCaoRen).SetPresentCityId(W::kChenliu);
    xun.SetPresentCityId(W::kChenliu);
    GetBushouCityMapPosition(&xun, &x, &z);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(z, 400);
    // The present city is still Chenliu; the changed location kind alone makes the rule fall back
    // to his home.
    xun.SetLocationKind(3);
    GetBushouCityMapPosition(&xun, &x, &z);
    EXPECT_EQ(x, 100) << "in an army he is dated at home";
    xun.SetLocationKind(0);
    xun.SetPresentCityId(W::kXuchang);
    // The last query left 100 and -200 in the outputs, so the zeroes show that a null officer
    // overwrites them.
    GetBushouCityMapPosition(nullptr, &x, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 0);
}

TEST_F(HistoryTest, TheUnifyingForce) {
    EXPECT_EQ(GetUnifyingForce(), -1) << "Wei and Shu both hold cities";
    // A city's force is found through its corps, so changing the corps number is enough to hand
    // Xinye to Wei.
    world.City(W::kXinye).gundanId = W::kWeiMain;
    EXPECT_EQ(GetUnifyingForce(), W::kWei) << "one force beside an unowned city";
    for (CCity& city : world.Game().cities) city.gundanId = kNoId8;
    EXPECT_EQ(GetUnifyingForce(), -1) << "no owned city";
    world.City(W::kXinye).gundanId = W::kShuMain;
    EXPECT_EQ(GetUnifyingForce(), W::kShu);
    // The world's agreements need the cities back with their corps.
    world.City(W::kXuchang).gundanId = W::kWeiMain;
    world.City(W::kChenliu).gundanId = W::kWeiMain;
    world.City(W::kPuyang).gundanId = W::kWeiEast;
}

TEST_F(HistoryTest, ScenarioRangeAndSlowClock) {
    // Tests both sides of each limit: 50 and 99 belong to the range, 49 and 100 do not.
    for (const auto& [scenario, want] : {std::pair{49, false}, {50, true}, {99, true}, {100, false}}) {
        world.Game().state.scenarioNo = static_cast<std::uint8_t>(scenario);
        EXPECT_EQ(IsHeroStoryRangeScenario(), want) << scenario;
    }
    world.Game().state.sceneMode = 2;
    EXPECT_TRUE(IsSlowClockMode());
    world.Game().state.sceneMode = 1;
    EXPECT_FALSE(IsSlowClockMode());
}

// Names from text tables: the state title (two double-byte characters) or the ruler's name.
class ForceNameTest : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapRegion = 4 << 20;
    // Bases in the game text table. The title code is added to the first, so title 2 is text 6408;
    // the officer's number is added to the other two for his family and given names.
    static constexpr int kTitleText = 6406;
    static constexpr int kFamilyText = 6535;
    static constexpr int kGivenText = 7835;

    void SetUp() override {
        world.BuildStandardScenario();
        // The size passed to aligned_alloc should be a multiple of the alignment; 4 MiB is 1024
        // times 4096.
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        std::vector<std::string> game(kGameTextCount);
        game[kTitleText + 2] = "\xC3\x51\xB0\xEA";
        game[kFamilyText + W::kLiu] = "Liu";
        game[kGivenText + W::kLiu] = "Bei";
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(game, std::vector<std::string>(kSystemTextCount), {}, &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the tables, then the heap, then the memory beneath
        // it. Freeing the region first would leave the heap standing on released memory.
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
        // A test must put back what would break the world's rules, which is why the name test
        // restores the ruler after each case.
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }

    TestWorld world;
    void* region_ = nullptr;
};

TEST_F(ForceNameTest, TitleOrRulerCutAtACharacterBoundary) {
    CForce& shu = world.Force(W::kShu);
    // The size includes the closing zero. "Liu" therefore just fills 4 bytes, while the four-byte
    // title in 4 bytes keeps only its first character, since a third byte would be half of the
    // next one. In 2 bytes not even one character fits beside the zero. Title 43 yields no title
    // text, so the ruler's name stands in, or nothing without a ruler.
    struct Case {
        int title;
        bool ruler;
        std::size_t size;
        const char* want;
    } cases[] = {
        {43, true, 32, "LiuBei"},
        {43, true, 4, "Liu"},
        {43, false, 32, ""},
        {2, true, 32, "\xC3\x51\xB0\xEA"},
        {2, true, 4, "\xC3\x51"},
        {2, true, 2, ""},
    };
    for (const Case& c : cases) {
        shu.titleCode = static_cast<std::uint8_t>(c.title);
        const std::uint16_t ruler = shu.rulerId;
        if (!c.ruler) shu.rulerId = kNoId16;
        char buffer[32];
        // Filled with a visible letter, so an empty result must have been written and not just
        // found there.
        std::memset(buffer, 'z', sizeof buffer);
        GetForceNameById(buffer, c.size, W::kShu);
        EXPECT_STREQ(buffer, c.want) << c.title << " " << c.size;
        shu.rulerId = ruler;
    }
    char buffer[8] = "abc";
    GetForceNameById(buffer, sizeof buffer, 60);
    EXPECT_STREQ(buffer, "");
    shu.titleCode = 2;
    // The force's name is cut to fit the entry's title, whereas AddJishouEntry drops a title that
    // is too long when given one directly.
    const CJishou& entry = world.Game().jishous[static_cast<std::size_t>(AddForceJishouEntry(0, W::kShu, "t", 0, 0))];
    EXPECT_STREQ(entry.title.data(), "\xC3\x51") << "the title keeps whole characters";
    shu.titleCode = 255;
}

}  // namespace
}  // namespace zorel::test
