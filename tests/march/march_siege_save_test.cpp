// The daily sieges and the wear of besieged cities; the march's save sections and the reset of
// the march.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/archive.h"
#include "data/game.h"
#include "rules/random.h"
#include "tests/march/march_fixture.h"
#include "ui/system/message_win.h"

namespace {

using zorel::test::MarchTest;

// An army of the force besieging the city: in state 9 aimed at its place.
CGunzeiFunc* Besieger(std::uint16_t army, std::uint8_t force, std::uint32_t city, int troops, int ability) {
    CGunzei* record = MarchTest::Record(army, force);
    CGame& game = GetGameData();
    // A unit counts at most 30000 soldiers: a larger force is split over a second unit.
    const int second = troops > CButai::kTroopMax ? troops / 2 : 0;
    game.butais[100 + army].troops = static_cast<std::uint16_t>(troops - second);
    if (second > 0) {
        CButai& extra = game.butais[200 + army];
        extra = game.butais[100 + army];
        extra.id = static_cast<std::uint16_t>(200 + army);
        extra.troops = static_cast<std::uint16_t>(second);
        record->butaiId[1] = extra.id;
    }
    game.bushous[100 + army].ability[0] = static_cast<std::uint8_t>(ability);
    CGunzeiFunc* a = LaunchGunzeiAtNode(record, MarchTest::Element(city), STargetRef::Node(GetNode(city)));
    const STargetRef place = STargetRef::Place(GetPlaceFunc(city));
    (void)a->StateStack().Push(kStateSiege, a, &place, 0);
    return a;
}

class SiegeTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        // City 1 has one wall standing.
        CGame& game = GetGameData();
        game.cities[1].battleStageId = 0;
        game.battleStages[0].stageByte[2] = 1;
        game.cities[1].extraWord = 400;
        game.cities[1].taikyuu[0] = 400;
    }
};

TEST_F(SiegeTest, TheDamageOfASiege) {
    const int r = SeededRandom(31, 1, 0, 0, 0, 0, 0);
    const struct {
        const char* name;
        int troops;
        int ability;
        bool ram;
        int wall;
        int left;
    } cases[] = {
        {"40000 soldiers, ability 80", 40000, 80, false, 400, 400 - 65 - r},
        {"100 soldiers: the least base", 100, 100, false, 400, 400 - r},
        {"100 soldiers and a ram", 100, 100, true, 400, 400 - 6 - r},
        {"a blow beyond the wall leaves it at 0", 40000, 80, false, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetGameData().cities[1].taikyuu[0] = static_cast<std::uint16_t>(c.wall);
        CGunzeiFunc* army = Besieger(1, 0, 1, c.troops, c.ability);
        GetGameData().butais[101].heikaId = c.ram ? 19 : 0;
        EXPECT_FALSE(ApplySiegeToPlace({army}, GetPlaceFunc(1))) << "the city is not fought over";
        EXPECT_EQ(GetGameData().cities[1].GetTaikyuu(0), c.left);
        EXPECT_EQ(GetPlaceFunc(1)->wallDamage, 0);
        RemoveGunzeiFromMap(army);
    }
}

// Every unit of the besiegers earns the battle pay of the share: the blow over the number of
// units, plus 10. The leader takes half the share as merit, a tenth of that as renown and a
// fiftieth of the share as experience; a blow of 0 pays nobody.
TEST_F(SiegeTest, TheBesiegingUnitsEarnTheirBattlePay) {
    const int r = SeededRandom(31, 1, 0, 0, 0, 0, 0);
    const struct {
        const char* name;
        int troops;
        bool ram;
        int units;
        int blow;
    } cases[] = {
        {"one unit with a ram", 100, true, 1, 6 + r},
        {"two units share the blow", 40000, false, 2, 65 + r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGame& game = GetGameData();
        game.cities[1].taikyuu[0] = 400;
        CGunzeiFunc* army = Besieger(1, 0, 1, c.troops, 80);
        game.butais[101].heikaId = c.ram ? 19 : 0;
        CBushou& leader = game.bushous[101];
        leader.merit = 0;
        leader.repute = {0, 0, 0};
        EXPECT_FALSE(ApplySiegeToPlace({army}, GetPlaceFunc(1)));
        ASSERT_EQ(400 - game.cities[1].GetTaikyuu(0), c.blow);
        const int share = c.blow / c.units + 10;
        const int merit = std::max(1, share / 2);
        // Both units of the second case are led by the same officer: he is paid twice.
        EXPECT_EQ(leader.merit, c.units * merit);
        EXPECT_EQ(leader.repute[1], c.units * std::max(1, merit * 11 / 100));
        RemoveGunzeiFromMap(army);
    }
}

TEST_F(SiegeTest, WallDamageFallsOnEveryWallOfACityAndOnAGate) {
    CGame& game = GetGameData();
    game.battleStages[0].stageByte[2] = 2;
    game.cities[1].taikyuu = {400, 300, 900, 900};
    game.gates[0].id = 0;
    game.gates[0].maxDurability = 1000;
    game.gates[0].durability = 1000;
    const struct {
        const char* name;
        std::uint32_t place;
        int amount;
        std::vector<int> after;  // the city's two walls, or the gate
    } cases[] = {
        {"a city: each of its walls loses the blow", 1, 350, {50, 0}},
        {"a gate", 360, 300, {700}},
        {"a town is not hurt", 60, 300, {50, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyWallDamage(GetPlaceFunc(c.place), c.amount);
        const std::vector<int> after = c.place == 360 ? std::vector<int>{game.gates[0].GetDurability()}
                                                      : std::vector<int>{game.cities[1].GetTaikyuu(0), game.cities[1].GetTaikyuu(1)};
        EXPECT_EQ(after, c.after);
    }
    EXPECT_EQ(game.cities[1].taikyuu[2], 900) << "a part the city does not have";
    EXPECT_TRUE(IsWallBroken(GetPlaceFunc(1)));
}

TEST_F(SiegeTest, TwoForcesBesiegeInForceOrderAndThePlayerIsToldOnce) {
    CGunzeiFunc* second = Besieger(1, 2, 1, 500, 50);
    CGunzeiFunc* first = Besieger(2, 0, 1, 500, 50);
    GetGameData().player.bushouId = 100 + 2;  // the player's officer leads the force-0 besieger
    StartMessageLog();
    UpdateSiegesDaily();
    UpdateSiegesDaily();
    const std::vector<std::string> log = TakeMessageLog();
    StopMessageLog();
    EXPECT_LT(GetGameData().cities[1].GetTaikyuu(0), 400) << "two forces, two days";
    EXPECT_NE(GetPlaceFunc(1)->flags & CPlaceFunc::kBesieged, 0u);
    EXPECT_NE(first->flags & gunzei_flag::kSiegeTold, 0u);
    EXPECT_EQ(second->flags & gunzei_flag::kSiegeTold, 0u) << "neither the player's city nor his army";
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Message", 0) == 0; }), 1);
}

TEST_F(SiegeTest, BesiegedCitiesWearDownToNothingAtMost) {
    CCity& city = GetGameData().cities[1];
    city.shougyou = 3;
    city.nougyou = 4000;
    city.bunka = 0;
    city.minshin = 1;
    GetPlaceFunc(1)->flags |= CPlaceFunc::kBesieged;
    WearDownBesiegedCities();
    EXPECT_EQ(city.shougyou, 0);
    EXPECT_LT(city.nougyou, 4000 - 4);
    EXPECT_EQ(city.bunka, 0);
    EXPECT_EQ(city.minshin, 0);
    const std::uint16_t untouched = GetGameData().cities[2].nougyou;
    WearDownBesiegedCities();
    EXPECT_EQ(GetGameData().cities[2].nougyou, untouched) << "not besieged";
}

// ---------------------------------------------------------------------------------------------
// Saving

std::string WriteMarch(bool records) {
    std::string bytes(1u << 20, '\0');
    CArchive archive;
    EXPECT_TRUE(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    if (records) {
        for (CGunzei& record : GetGameData().gunzeis) EXPECT_TRUE(record.Serialize(archive));
    }
    EXPECT_TRUE(SerializePlaceFuncSection(archive));
    EXPECT_TRUE(SerializeGunzeiFuncSection(archive));
    bytes.resize(archive.Position());
    return bytes;
}

// The first byte where two images differ (npos when they are equal), so a failure stays legible.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
    const auto pair = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return pair.first == a.end() && pair.second == b.end() ? std::string::npos
                                                          : static_cast<std::size_t>(pair.first - a.begin());
}

bool ReadMarch(const std::string& bytes) {
    RebuildMarchState();
    CArchive archive;
    EXPECT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    for (CGunzei& record : GetGameData().gunzeis) {
        if (!record.Serialize(archive)) return false;
    }
    return SerializePlaceFuncSection(archive) && SerializeGunzeiFuncSection(archive);
}

TEST_F(MarchTest, EmptyEntriesAndASaveReadBack) {
    // An empty place is 4 + 4 + 2 bytes, an empty army 44.
    EXPECT_EQ(WriteMarch(false).size(), 2500u * 10u + 1000u * 44u);
    std::string one(64, '\0');
    CArchive archive;
    ASSERT_TRUE(archive.Open(ArchiveMode::Write, 64, one.data()));
    ASSERT_TRUE(SerializeGunzeiFunc(archive, *GetGunzeiFunc(5)));
    EXPECT_EQ(archive.Position(), 44u);

    // Armies on the march, one halted at a node: save, load, save gives the same bytes, and the
    // halted army halts at its node again.
    CGunzeiFunc* marching = Launch(1, 0, 0, STargetRef::Node(GetNode(2)));
    CGunzeiFunc* halted = Launch(2, 1, 1, STargetRef::Node(GetNode(1)));
    Launch(3, 2, 2, STargetRef::Place(GetPlaceFunc(0)));
    for (int h = 0; h < 5; ++h) UpdateMapArmiesHourly();
    GetPlaceFunc(1)->hostileContacts.push_back(nullptr);
    GetPlaceFunc(7)->wallDamage = 77;
    // The records' paths take their saved list ids again: the whole image comes back.
    const std::string first = WriteMarch(true);
    const SIntVector at = marching->Position();
    ASSERT_TRUE(ReadMarch(first));
    EXPECT_EQ(GetPlaceFunc(7)->wallDamage, 77) << "the reset leaves the wall damage";
    EXPECT_EQ(marching->Position(), at);
    EXPECT_EQ(halted->haltNode, GetNode(1));
    std::vector<CGunzeiFunc*> haltList;
    GetGunzeiMapIndex().HaltLists().ForEach(1, [&](CGunzeiFunc* a) { haltList.push_back(a); });
    EXPECT_EQ(haltList, (std::vector<CGunzeiFunc*>{halted}));
    EXPECT_EQ(GetPlaceFunc(1)->hostileContacts.back(), nullptr) << "a null contact comes back null";
    EXPECT_EQ(FirstDifference(WriteMarch(true), first), std::string::npos);

    // A hundred frames with the map hidden change nothing that is saved.
    SetUpMarchOnStage();
    SetMarchMapShown(false);
    for (int f = 0; f < 100; ++f) UpdateMarchFrame();
    SetMarchMapShown(true);
    EXPECT_EQ(FirstDifference(WriteMarch(true), first), std::string::npos);
}

TEST_F(MarchTest, DamagedSectionsAreRefused) {
    const struct {
        const char* name;
        std::uint32_t count;
        std::uint32_t extra;
    } cases[] = {
        {"1001 contacts", 1001, 4000},
        {"more contacts than bytes", 900, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes(4 + c.extra, '\0');
        bytes[0] = static_cast<char>(c.count & 0xFF);
        bytes[1] = static_cast<char>(c.count >> 8);
        CArchive archive;
        ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
        std::vector<CGunzeiFunc*> list{GetGunzeiFunc(3)};
        EXPECT_FALSE(TransferArmyList(archive, list));
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(archive.Position(), 4u) << "nothing read past the count";
    }
    // An index of 1000 or more is a null element.
    const std::string bytes = std::string("\x02\0\0\0\xE8\x03\x05\0", 8);
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, 8, bytes.data()));
    std::vector<CGunzeiFunc*> list;
    EXPECT_TRUE(TransferArmyList(archive, list));
    EXPECT_EQ(list, (std::vector<CGunzeiFunc*>{nullptr, GetGunzeiFunc(5)}));
}

}  // namespace
