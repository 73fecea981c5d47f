// The condition kinds that look at the armies on the map and their battles, over the small march
// world: army 1 (officer 101, force 0) and army 2 (officer 102, force 1) fight at city 1, army 3
// (officer 103, force 0) stands beside them out of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/battle_base.h"
#include "data/game.h"
#include "events/story/event_conditions.h"
#include "march/battle_mode_helpers.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "tests/march/march_fixture.h"

namespace zorel::test {
namespace {

namespace bf = battle_base_field;

class EventBattleConditionTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        GetBattlefieldManager().Reset();
        const STargetRef toCity1 = STargetRef::Place(GetPlaceFunc(1));
        a_ = Launch(1, 0, 0, toCity1);
        b_ = Launch(2, 1, 2, STargetRef::Place(GetPlaceFunc(0)));
        c_ = Launch(3, 0, 0, toCity1);
        // Each leader stands in his unit (unit id as his own).
        for (const std::uint16_t officer : {101, 102, 103}) GetGameData().bushous[officer].gunzeiOrButaiId = officer;
        CBattleBase& base = GetGameData().battleBases[kBase];
        base.Clear();
        base.butaiId[0][0] = 101;
        base.butaiId[1][0] = 102;
        base.commanderId = {101, 102};
        bf::SetStageId(base, 0);  // a city stage
        base.placeId = 1;
        CBattlefield* field = GetBattlefieldManager().OpenBattlefield(kBase);
        ASSERT_NE(field, nullptr);
        field->AddMember(a_, 0);
        field->AddMember(b_, 1);
    }
    void TearDown() override {
        GetBattlefieldManager().Reset();
        MarchTest::TearDown();
    }
    // The record's truth: the code, the negate word, then the operands.
    static bool Holds(std::initializer_list<std::int32_t> words) {
        std::vector<std::uint8_t> record;
        for (const std::int32_t w : words)
            for (int b = 0; b < 4; ++b) record.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(w) >> (8 * b)));
        record.resize(32, 0);
        std::uint8_t truth = 0;
        (void)StepEventCondition(record, 0, &truth);
        return truth != 0;
    }

    static constexpr int kBase = 4;
    CGunzeiFunc* a_ = nullptr;
    CGunzeiFunc* b_ = nullptr;
    CGunzeiFunc* c_ = nullptr;
};

TEST_F(EventBattleConditionTest, TheArmiesAnOfficerLeadsAndTheirBattles) {
    ASSERT_TRUE(GetBattlefieldManager().IsInAnyBattlefield(a_));
    struct Case {
        std::initializer_list<std::int32_t> record;
        bool holds;
    };
    const Case cases[] = {
        // In a battle: the leader of army 1, not that of army 3.
        {{760, 0, 101}, true},        {{760, 0, 103}, false},       {{760, 1, 103}, true},
        // With each other: armies 1 and 2, not 1 and 3.
        {{770, 0, 101, 102}, true},   {{770, 0, 101, 103}, false},  {{770, 0, 103, 102}, false},
        // With city 1's place, which army 1 fights at and army 3 marches on; not with city 0, their
        // own force's, nor for army 2, whose force holds city 1, nor for an officer who leads none.
        {{1030, 0, 1, 101}, true},    {{1030, 0, 1, 103}, true},    {{1030, 0, 0, 101}, false},
        {{1030, 0, 1, 102}, false},   {{1030, 0, 1, 104}, false},
        // An army of force 1 in the battles at city 1; none of force 2, none at city 2.
        {{920, 0, 1, 1}, true},       {{920, 0, 1, 0}, true},       {{920, 0, 1, 2}, false},
        {{920, 0, 2, 1}, false},
    };
    for (const Case& c : cases) {
        std::string words;
        for (const std::int32_t w : c.record) words += std::to_string(w) + " ";
        EXPECT_EQ(Holds(c.record), c.holds) << words;
    }
}

TEST_F(EventBattleConditionTest, AnArmyOfItsKindAtAPlace) {
    const int place = GetGunzeiCurrentPlace(3);
    ASSERT_GE(place, 0) << "army 3 stands at the place it set out from";
    EXPECT_TRUE(Holds({750, 0, 103, place, 0}));
    EXPECT_FALSE(Holds({750, 0, 103, place, 1})) << "a troop army, not an officer alone";
    EXPECT_FALSE(Holds({750, 0, 103, place, 2}));
    EXPECT_FALSE(Holds({750, 0, 103, place == 0 ? 1 : 0, 0}));
}

}  // namespace
}  // namespace zorel::test
