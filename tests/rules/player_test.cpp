// The player's officer and what he belongs to, with no officer, without a corps and in full.
#include "rules/player.h"

#include "tests/rules/city_fixture.h"

namespace {

using PlayerGetters = zorel::test::CityRulesTest;

// The getters follow a chain from the officer to his corps and force, and to his city, so an id
// that names no officer must make each of them answer -1 or null. 1300 is the first id past the
// last officer, 1299, who is used below.
TEST_F(PlayerGetters, NoOfficerGivesNothing) {
    for (std::uint16_t id : {std::uint16_t{0xFFFF}, std::uint16_t{1300}, std::uint16_t{4000}}) {
        Game().player.bushouId = id;
        EXPECT_FALSE(HasPlayerBushou()) << id;
        EXPECT_EQ(GetPlayerBushou(), nullptr);
        EXPECT_EQ(GetPlayerBushouId(), -1);
        EXPECT_EQ(GetPlayerForceId(), -1);
        EXPECT_EQ(GetPlayerForce(), nullptr);
        EXPECT_EQ(GetPlayerGundanId(), -1);
        EXPECT_EQ(GetPlayerGundan(), nullptr);
        EXPECT_EQ(GetPlayerCityId(), -1);
        EXPECT_EQ(GetPlayerCity(), nullptr);
    }
}

TEST_F(PlayerGetters, OfficerWithoutCorpsKeepsHisCity) {
    // Corps 255 means none. The force is reached through the corps and is lost with it, while city
    // 7 is still found.
    Place(12, 255, 7, 2, 14);
    Game().player.bushouId = 12;
    EXPECT_EQ(GetPlayerBushou(), &Bushou(12));
    EXPECT_EQ(GetPlayerForceId(), -1);
    EXPECT_EQ(GetPlayerForce(), nullptr);
    EXPECT_EQ(GetPlayerGundanId(), -1);
    EXPECT_EQ(GetPlayerGundan(), nullptr);
    EXPECT_EQ(GetPlayerCityId(), 7);
    EXPECT_EQ(GetPlayerCity(), &City(7));
}

TEST_F(PlayerGetters, RecordsMatchTheIds) {
    Place(1299, 5, 59, 3, 12);
    // The officer's force comes from his corps record, so changing forceId here changes the
    // player's force without touching the officer.
    Gundan(5).forceId = 3;
    Game().player.bushouId = 1299;
    EXPECT_EQ(GetPlayerBushouId(), 1299);
    EXPECT_EQ(GetPlayerForceId(), 3);
    EXPECT_EQ(GetPlayerForce(), &Force(3));
    EXPECT_EQ(GetPlayerGundanId(), 5);
    EXPECT_EQ(GetPlayerGundan(), &Gundan(5));
    EXPECT_EQ(GetPlayerCity(), &City(59));

    Gundan(5).forceId = 60;  // a free corps record has no force
    EXPECT_EQ(GetPlayerForceId(), -1);
    EXPECT_EQ(GetPlayerForce(), nullptr);
    EXPECT_EQ(GetPlayerGundanId(), 5);
}

}  // namespace
