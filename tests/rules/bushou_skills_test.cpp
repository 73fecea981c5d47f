// Skill values and ability experience.
#include "rules/bushou_skills.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/item.h"
#include "tests/rules/rules_message_fixture.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {
namespace {

using W = World;
using SkillsTest = RulesMessageTest;

// A skill reads as the higher of the officer's own level and the level of an item he owns, held to
// 9; the two are not added.
TEST_F(SkillsTest, SkillValueFromOwnLevelItemsAndHomeFacilities) {
    CGame& game = world.Game();
    CBushou* zhang = Rec(W::kZhang);
    zhang->skillLevel[0] = 4;
    zhang->skillLevel[3] = 12;  // read as 9
    // This item sits below Zhang's own 12 in skill 3, so the raw reading stays 12, where a sum
    // would give 15.
    game.items[5].ownerId = W::kZhang;
    game.items[5].skillId = 3;
    game.items[5].skillLevel = 3;
    game.items[6].ownerId = W::kZhang;
    game.items[6].skillId = 25;
    game.items[6].skillLevel = 11;  // read as 9
    // Guan owns an item of the same skill as item 6. Zhang reading 9 and Guan 2 shows that items
    // are matched by owner as well as by skill.
    game.items[7].ownerId = W::kGuan;
    game.items[7].skillId = 25;
    game.items[7].skillLevel = 2;
    EXPECT_EQ(GetBushouSkillValue(zhang, 0), 4);
    EXPECT_EQ(GetBushouSkillValue(zhang, 3), 9);
    EXPECT_EQ(GetBushouSkillValue(zhang, 3, true), 12);
    EXPECT_EQ(GetBushouSkillValue(zhang, 25), 9) << "items only";
    EXPECT_EQ(GetBushouSkillValue(Rec(W::kGuan), 25), 2);
    EXPECT_EQ(GetBushouSkillValue(zhang, 30), 0);
    EXPECT_EQ(GetBushouSkillValue(nullptr, 0), 0);
    EXPECT_EQ(GetBushouSkillValueById(W::kZhang, 0), 4);
    // Officer ids end at 1299, so 1300 reads 0 just as a null record does.
    EXPECT_EQ(GetBushouSkillValueById(1300, 0), 0);
    // A facility of kind 7 at home sharpens skill 0, but only a skill he has.
    CCity& home = world.City(W::kXinye);
    home.shougyouHouseId[0] = 7;
    home.shougyouHouseLevel[0] = 1;
    // The facility adds its level 1 to his own 4.
    EXPECT_EQ(GetBushouSkillValue(zhang, 0), 5);
    EXPECT_EQ(GetBushouSkillValue(Rec(W::kLiu), 0), 0);
    EXPECT_TRUE(HasBushouSkill(zhang, 0));
    EXPECT_FALSE(HasBushouSkill(zhang, 1));
    EXPECT_FALSE(HasBushouSkill(zhang, 30));
    // Skill 25 comes from item 6 alone, and that is enough to count as having it.
    EXPECT_TRUE(HasBushouSkillById(W::kZhang, 25));
}

// Every skill read in one pass agrees with the single reading, raw or not, and follows an item
// that changes hands.
TEST_F(SkillsTest, AllSkillValuesAgreeAndFollowItems) {
    CGame& game = world.Game();
    CBushou* zhang = Rec(W::kZhang);
    CBushou* guan = Rec(W::kGuan);
    zhang->skillLevel[0] = 4;
    zhang->skillLevel[3] = 12;
    guan->skillLevel[1] = 2;
    // The rows cover an item below the owner's own level (3 under 12), one beyond the cap (11),
    // one above the owner's level (8 over 2), and skill 29, next to the 30 that names no skill.
    const struct {
        int item, owner, skill, level;
    } held[] = {{5, W::kZhang, 3, 3}, {6, W::kZhang, 25, 11}, {7, W::kGuan, 25, 2}, {8, W::kGuan, 1, 8}, {9, W::kZhang, 29, 1}};
    for (const auto& h : held) {
        CItem& item = game.items[static_cast<std::size_t>(h.item)];
        item.ownerId = static_cast<std::uint16_t>(h.owner);
        item.skillId = static_cast<std::uint8_t>(h.skill);
        item.skillLevel = static_cast<std::uint8_t>(h.level);
    }
    // The item has an owner and a level but no valid skill, so a pass that sorts levels by skillId
    // has to skip it rather than store it.
    game.items[10].ownerId = W::kZhang;
    game.items[10].skillId = 30;  // no skill
    game.items[10].skillLevel = 5;
    CCity& home = world.City(W::kXinye);
    home.shougyouHouseId[0] = 7;
    home.shougyouHouseLevel[0] = 1;
    // The world is read afresh at each call, so the same comparison can be repeated after every
    // change of ownership below.
    auto expectAgree = [&](const char* when) {
        for (const CBushou* o : {static_cast<const CBushou*>(zhang), static_cast<const CBushou*>(guan)}) {
            for (const bool raw : {false, true}) {
                const BushouSkillValues all = GetBushouSkillValues(o, raw);
                for (int k = 0; k < kBushouSkillCount; ++k)
                    EXPECT_EQ(all[static_cast<std::size_t>(k)], GetBushouSkillValue(o, k, raw)) << when << " " << o->id << " " << k;
            }
        }
    };
    expectAgree("held");
    EXPECT_EQ(GetBushouSkillValues(guan)[25], 2);
    // Guan now holds items 6 and 7, both of skill 25. The higher counts: 11 raw and 9 capped, not
    // 13. Zhang has no other source for it and drops to 0.
    ChangeItemOwner(&game.items[6], W::kGuan, -1, -1, false, false);
    expectAgree("given");
    EXPECT_EQ(GetBushouSkillValues(zhang)[25], 0);
    EXPECT_EQ(GetBushouSkillValues(guan)[25], 9);
    EXPECT_EQ(GetBushouSkillValues(guan, true)[25], 11);
    // Item 8 had lifted Guan's skill 1 to 8; without it his own level 2 shows again.
    ReturnItemToMarket(&game.items[8]);
    expectAgree("returned");
    EXPECT_EQ(GetBushouSkillValues(guan)[1], 2);
    EXPECT_EQ(GetBushouSkillValues(nullptr), BushouSkillValues{});
}

TEST_F(SkillsTest, ExperienceRaisesAbilities) {
    CBushou* zhang = Rec(W::kZhang);
    // Stored experience and the amount are summed; each full 100 becomes one ability point and the
    // rest stays. So 20 + 150 = 170 gives 51 and 70. On reaching 100 the rest is dropped, and a
    // negative sum stops at 0 without lowering the ability.
    const struct {
        int ability, exp, amount, newAbility, newExp;
    } cases[] = {
        {99, 50, 300, 100, 0},  // the room is one point
        {50, 20, 150, 51, 70},
        {50, 90, 5, 50, 95},
        {50, 0, 1000, 60, 0},
        {98, 0, 1000, 100, 0},
        {50, 0, 250, 52, 50},
        {50, 10, 995, 60, 5},
        {100, 40, 500, 100, 40},  // already at the cap
        {0, 0, 100, 2, 0},        // 0 reads 1
        {50, 10, -5, 50, 5},
        {50, 0, -500, 50, 0},
    };
    for (const auto& c : cases) {
        zhang->ability[1] = static_cast<std::uint8_t>(c.ability);
        zhang->abilityExp[1] = static_cast<std::uint8_t>(c.exp);
        ApplyAbilityExperience(zhang, 1, c.amount, false);
        EXPECT_EQ(zhang->ability[1], c.newAbility) << c.ability << " " << c.exp << " " << c.amount;
        EXPECT_EQ(zhang->abilityExp[1], c.newExp) << c.ability << " " << c.exp << " " << c.amount;
    }
    // Kinds 6 and 8-10 do not grow; ability 4 is none.
    zhang->ability[1] = 50;
    zhang->abilityExp[1] = 0;
    // For a kind that grows, 500 would mean five points, so an unchanged 50 proves the block.
    zhang->kind = 6;
    ApplyAbilityExperience(zhang, 1, 500, false);
    EXPECT_EQ(zhang->ability[1], 50);
    zhang->kind = 7;
    // The id form takes the ability first and the officer second, the reverse of the record form.
    ApplyAbilityExperienceById(1, W::kZhang, 500, false);
    EXPECT_EQ(zhang->ability[1], 55);
    ApplyAbilityExperience(zhang, 4, 500, false);
    ApplyAbilityExperience(nullptr, 1, 500, false);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(SkillsTest, ExperienceIsToldAndThePlayersGoesIntoTheHistory) {
    LoadMessages({{13072, "E{i0} {s0}"}, {13073, "G{i0} {i1} {s0}"}, {13074, "HE{i0} {s0}"}, {13075, "HG{i0} {s0}"}});
    // The ability's name is the header of its officer list column (system text 537 for ability 2).
    std::vector<std::string> system(kSystemTextCount);
    system[537] = "INT";
    std::string image;
    ASSERT_TRUE(databuild::TextContainerImage(std::vector<std::string>(kGameTextCount), system,
                                              std::vector<std::string>(kMapScreenTextCount), &image));
    ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    CGame& game = world.Game();
    CBushou* zhang = Rec(W::kZhang);
    zhang->ability[2] = 50;
    zhang->abilityExp[2] = 0;
    ApplyAbilityExperience(zhang, 2, 40, true);
    // 40 + 80 = 120 makes one point and leaves 20. The message carries the amount given, 80, and
    // the new ability, 51.
    ApplyAbilityExperience(zhang, 2, 80, true);
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Message E40 INT", "Close", "Message G80 51 INT", "Close"}));
    EXPECT_EQ(game.state.jishouCount, 0) << "not the player's officer";
    world.SetPlayer(W::kZhang);
    // 20 + 100 = 120 raises him to 52, which writes two history entries: the gain first, then the
    // rise.
    ApplyAbilityExperience(zhang, 2, 100, true);
    ASSERT_EQ(game.state.jishouCount, 2);
    const int newest = game.state.jishouNewest;
    // The history is a ring, so the entry before index 0 is the last slot; adding kCount first
    // keeps the left side of the remainder from going negative.
    const int before = (newest + CJishou::kCount - 1) % CJishou::kCount;
    EXPECT_STREQ(game.jishous[static_cast<std::size_t>(before)].text.data(), "HE100 INT");
    EXPECT_STREQ(game.jishous[static_cast<std::size_t>(newest)].text.data(), "HG52 INT");
    // 20 + 10 stays below 100, so only the gain is recorded.
    ApplyAbilityExperience(zhang, 2, 10, true);
    EXPECT_EQ(game.state.jishouCount, 3) << "no rise, one entry";
    ReleaseTextTables();
}

}  // namespace
}  // namespace zorel::test
