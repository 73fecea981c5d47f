// The troop types a city can field: basic kinds by training and special towns, siege weapons by
// technology, warships by the city's own shipbuilding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "rules/city_troop_types.h"
#include "tests/rules/city_fixture.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {
namespace {

constexpr int kCity = 3;
constexpr int kOtherCity = 4;
constexpr int kForce = 2;
constexpr int kTown = 7;
constexpr int kTownKind = 5;

// The fixture gives two cities of one force, names for the towns and officers, and ids for all
// troop types. Tests then set up single types, technologies or towns and compare the ids that a
// list function returns.
class CityTroopTypesTest : public CityRulesTest {
protected:
    void SetUp() override {
        CityRulesTest::SetUp();
        // Towns need a name to count as in use: the officers' names and the towns' own.
        ReleaseTextTables();
        constexpr std::size_t kTownNameRow = 5716;
        constexpr std::size_t kFamilyNameRow = 6535;
        // Town n's name is in row 5716 + n and officer n's in row 6535 + n. The officers' rows
        // come last, so they set the table's size.
        std::vector<std::string> texts(kFamilyNameRow + CBushou::kCount);
        for (std::size_t n = 0; n < CBushou::kCount; ++n) texts[kFamilyNameRow + n] = "Name";
        for (std::size_t n = 0; n < CTown::kCount; ++n) texts[kTownNameRow + n] = "Town";
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(texts, {}, {}, &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
        // The lists are compared by id, so each record must carry its own index.
        for (std::size_t n = 0; n < CHeika::kCount; ++n) Game().heikas[n].id = static_cast<std::uint8_t>(n);
        // The cities are in different corps, 1 and 2, of the same force. What one gains from the
        // other therefore comes through the force, not the corps.
        Own(kCity, 1, kForce);
        Own(kOtherCity, 2, kForce);
    }
    // A troop type of the kind, fielded freely unless the test adds a requirement.
    static CHeika& Type(int id, int kind) {
        CHeika& h = Game().heikas[static_cast<std::size_t>(id)];
        h.attr[0] = static_cast<std::uint8_t>(kind);
        // A zero codeA ties the type to no special town and a zero codeB leaves it unexcluded. An
        // untouched record counts as excluded, so types that a test does not set up stay out of
        // the lists.
        h.codeA = 0;
        h.codeB = 0;
        return h;
    }
    static void Acquire(int cityId, unsigned slot, int techId, int effectKind) {
        Game().cityTechs[static_cast<std::size_t>(techId)].effectKind = static_cast<std::uint8_t>(effectKind);
        Game().cityTechs[static_cast<std::size_t>(techId)].effectValue = 1;
        City(cityId).techId[slot] = static_cast<std::uint8_t>(techId);
        City(cityId).techDone[slot] = 1;
    }
    // Taking the list function as a pointer lets one helper serve the basic, siege and warship
    // lists.
    static std::vector<int> Ids(int (*list)(const CCity*, std::vector<const CHeika*>*), int cityId) {
        std::vector<const CHeika*> types{&Game().heikas[0]};  // emptied first
        const int n = list(&City(cityId), &types);
        std::vector<int> ids;
        for (const CHeika* h : types) ids.push_back(h->id);
        EXPECT_EQ(n, static_cast<int>(ids.size()));
        return ids;
    }
};

TEST_F(CityTroopTypesTest, FieldsReadFromTheRecord) {
    CHeika h;
    EXPECT_EQ(GetHeikaKind(&h), -1) << "unset kind";
    EXPECT_EQ(GetHeikaRequiredTech(&h), -1) << "unset technology";
    EXPECT_TRUE(IsHeikaExcluded(&h)) << "an unfilled record is never fielded";
    h.attr[0] = 4;
    h.attr[4] = 37;
    h.attr[5] = 2;
    // The required training is capped, so 3500 reads as 3000.
    h.valueB = 3500;
    h.codeA = 1;
    h.codeB = 0;
    // 0xFFF0 does not come back as 65520: the base cost reads as -1.
    h.valueD = 0xFFF0;
    EXPECT_EQ(GetHeikaKind(&h), 4);
    EXPECT_EQ(GetHeikaRequiredTech(&h), 37);
    EXPECT_EQ(GetHeikaClassByte(&h), 2);
    EXPECT_EQ(GetHeikaRequiredTraining(&h), 3000);
    EXPECT_TRUE(IsHeikaSpecialTownType(&h));
    EXPECT_FALSE(IsHeikaExcluded(&h));
    EXPECT_EQ(GetHeikaBaseCost(&h), -1);
    // Kind 6 is out of range and reads like an unset kind.
    h.attr[0] = 6;
    EXPECT_EQ(GetHeikaKind(&h), -1);
    EXPECT_EQ(GetHeikaKind(nullptr), -1);
}

TEST_F(CityTroopTypesTest, BasicKindsByTrainingAndExclusion) {
    Type(0, 0);
    Type(1, 1).valueB = 3500;  // met at the cap of 3000
    Type(2, 2).valueB = 2000;
    Type(3, 0).codeB = 1;      // excluded
    Type(4, 3);                // a siege weapon is no basic kind
    Type(5, 5);
    // Kind 1 is measured against kibaJukuren and kind 2 against yumiJukuren. 3000 just meets type
    // 1's capped requirement, while 1999 misses type 2's 2000 by one. The second round reverses
    // this, and type 0, which sets no requirement, stays in both.
    City(kCity).kibaJukuren = 3000;
    City(kCity).yumiJukuren = 1999;
    EXPECT_EQ(Ids(ListCityHeika, kCity), (std::vector<int>{0, 1}));
    City(kCity).yumiJukuren = 2000;
    City(kCity).kibaJukuren = 2999;
    EXPECT_EQ(Ids(ListCityHeika, kCity), (std::vector<int>{0, 2}));
    std::vector<const CHeika*> list;
    EXPECT_EQ(ListCityHeika(nullptr, &list), 0);
    EXPECT_EQ(ListCityHeikaById(60, &list), 0);
}

TEST_F(CityTroopTypesTest, SpecialTownTypeGoesWithItsTown) {
    Type(9, 1).codeA = 1;
    // 0x80 | 9 is 0x89, and its low seven bits give 9 again, the id of the type set up above.
    Game().townKinds[kTownKind].codeC = 0x80 | 9;  // compared on the low seven bits
    CTown& town = Game().towns[kTown];
    // The type is reached through the town: scenarioCode picks the town kind, and that kind's
    // codeC names the troop type.
    town.scenarioCode = kTownKind;
    town.townCode = 1;
    town.cityId = kOtherCity;  // another city of the same force
    EXPECT_EQ(Ids(ListCityHeika, kCity), (std::vector<int>{9}));
    town.townCode = 2;
    EXPECT_TRUE(Ids(ListCityHeika, kCity).empty()) << "the town is no longer held";
    town.townCode = 1;
    // The town itself is unchanged here. Moving its city to force 3 is enough to take the type
    // away from kCity.
    Own(kOtherCity, 2, kForce + 1);
    EXPECT_TRUE(Ids(ListCityHeika, kCity).empty()) << "the town's city left the force";
}

TEST_F(CityTroopTypesTest, SiegeWeaponsByTechnology) {
    // Type 18 leaves its technology byte unset, which asks for nothing, and so does the 100 of
    // type 21.
    Type(18, 3);
    Type(19, 3).attr[4] = 40;
    Type(20, 3).attr[4] = 41;
    Type(21, 3).attr[4] = 100;  // none
    Acquire(kCity, 0, 40, 3);
    // Only techId is written and techDone stays unset, so type 20 is missing from the result.
    City(kCity).techId[1] = 41;  // offered, not acquired
    EXPECT_EQ(Ids(ListCityHeiki, kCity), (std::vector<int>{18, 19, 21}));
}

TEST_F(CityTroopTypesTest, WarshipsByTheCitysOwnShipbuilding) {
    for (int id = 22; id <= 25; ++id) Type(id, 4);
    Type(26, 4);  // outside the warship ids
    // Only kOtherCity acquires the technology of kind 27, which adds 24 and 25 to its list. kCity
    // belongs to the same force but keeps 22 and 23: unlike special towns, shipbuilding is not
    // shared.
    Acquire(kOtherCity, 0, 50, 27);
    EXPECT_EQ(Ids(ListCityKansen, kCity), (std::vector<int>{22, 23}));
    EXPECT_EQ(Ids(ListCityKansen, kOtherCity), (std::vector<int>{22, 23, 24, 25}));
    // An id in the warship range is not enough. With kind 3 type 23 drops out, just as type 26
    // stays out despite its kind 4.
    Type(23, 3);
    EXPECT_EQ(Ids(ListCityKansen, kCity), (std::vector<int>{22}));
}

}  // namespace
}  // namespace zorel::test
