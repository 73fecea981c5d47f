// The force information panels over the standard world: which key-retainer markers match their
// posts, the hovered marker's hint, a town's allegiance packed by force, and what confiscating a
// treasure takes from its owner.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/item.h"
#include "data/town.h"
#include "dialogs/force_info_panels.h"
#include "rules/record_ids.h"
#include "rules/stratagem_rules.h"
#include "text/columns/bushou_columns.h"
#include "text/text_getters.h"
#include "tests/rules/command_fixture.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

// Every test here starts from the same state: Wei with three key retainers, and three skills whose
// kind equals their index. A test can therefore give an officer a kind through Skill() alone and
// then read the panel's public fields, without drawing anything.
class ForceInfoPanels : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        // Skills 0-2 serve kinds 0, 1 and 2.
        for (int s = 0; s < 3; ++s) world.Game().juushinSkills[static_cast<std::size_t>(s)].value = static_cast<std::uint8_t>(s);
        CForce& wei = world.Force(W::kWei);
        // The order matters: Xun, Dian and Li fill the posts that expect kinds 0, 1 and 2. The
        // ruler is not part of this list; the panel puts him in slot 0 ahead of them.
        wei.juushinId = {static_cast<std::uint16_t>(W::kXun), static_cast<std::uint16_t>(W::kDian),
                         static_cast<std::uint16_t>(W::kLi)};
    }
    // The field is one byte wide, so "no skill" is passed as 255.
    void Skill(int officer, int skill) { world.Officer(officer).juushinSkillId = static_cast<std::uint8_t>(skill); }
};

TEST_F(ForceInfoPanels, TheRulerAlwaysMatchesAndEachPostExpectsItsKind) {
    struct Case {
        const char* what;
        int ruler, first, second, third;  // skills, -1 none (255)
        // Four entries, the ruler first and then the three posts; 1 is the matching marker and 6
        // the dimmed one.
        std::vector<int> looks;           // marker kinds
    };
    // In the second row the posts expect 0, 1, 2 and get 1, 2, 0, so all three are dimmed while
    // the ruler still matches with 1. In the third only the middle post has a skill, and it is the
    // kind 1 it expects, which gives 6, 6, 1, 6.
    const Case cases[] = {
        {"every post its own kind", 2, 0, 1, 2, {1, 1, 1, 1}},
        {"the ruler matches whatever his kind", 1, 1, 2, 0, {1, 6, 6, 6}},
        {"no skill is dimmed", -1, -1, 1, -1, {6, 6, 1, 6}},
    };
    // One panel serves all the cases, so a marker left over from the case before would show up as
    // a wrong look.
    CCmdForceInfoGunJuushin panel;
    panel.Setup(740, 0, 0, 400, 130);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int ids[4] = {W::kCao, W::kXun, W::kDian, W::kLi};
        const int skills[4] = {c.ruler, c.first, c.second, c.third};
        for (int i = 0; i < 4; ++i) Skill(ids[i], skills[i] < 0 ? 255 : skills[i]);
        // The skills are written first, because the markers are expected to follow the officers'
        // state as it is when the force is set and the texts are refreshed.
        panel.SetForce(W::kWei);
        panel.RefreshTexts();
        std::vector<int> looks;
        for (const CCmnMarkerString& m : panel.markers) looks.push_back(m.marker);
        EXPECT_EQ(looks, c.looks);
        EXPECT_EQ(panel.officers[0], W::kCao);
        for (int i = 0; i < 4; ++i) {
            if (skills[i] < 0) {
                EXPECT_STREQ(panel.markers[static_cast<std::size_t>(i)].GetText(), "g710");
            }
        }
    }
    // The candidate row: the skill matches the post kind it is shown for, or is dimmed.
    Skill(W::kXun, 1);
    // The second argument of SetBushou is the kind of the post. Xun keeps skill 1 throughout, so
    // kind 1 matches and kind 2 dims the marker and label 8 together.
    CCmdForceInfoJuushin row;
    row.Setup(760, 0, 0, 460, 96);
    row.SetBushou(W::kXun, 1);
    EXPECT_EQ(row.marker.marker, kJuushinMarkerMatching);
    EXPECT_EQ(row.labels[8].label.colourSlot, kJuushinStyleMatching);
    row.SetBushou(W::kXun, 2);
    EXPECT_EQ(row.marker.marker, kJuushinMarkerDimmed);
    EXPECT_EQ(row.labels[8].label.colourSlot, kJuushinStyleDimmed);
    // His rank beside his force's flag.
    EXPECT_EQ(row.rank.officerId, W::kXun);
    // The expected text comes from the same column getter with the same arguments, so the check
    // does not depend on the wording of the rank.
    EXPECT_STREQ(row.rank.GetText(), GetBushouColumnValue(112, &world.Officer(W::kXun), nullptr, nullptr, -1));
    // 1300 stands for no officer: the row has to empty its texts, drop the officer id to -1 and
    // hide the marker instead of keeping Xun's.
    row.SetBushou(1300, 2);
    EXPECT_STREQ(row.labels[0].GetText(), "");
    EXPECT_STREQ(row.rank.GetText(), "");
    EXPECT_EQ(row.rank.officerId, -1);
    EXPECT_FALSE(row.marker.visible);
}

TEST_F(ForceInfoPanels, AHoveredMarkerShowsItsSkillOnlyWhenThereIsOne) {
    Skill(W::kCao, 2);
    Skill(W::kXun, 255);
    CCmdForceInfoGunJuushin panel;
    panel.Setup(740, 0, 0, 400, 130);
    panel.SetForce(W::kWei);
    panel.RefreshTexts();
    CWindowLayerSet& layers = GetWindowLayers();
    // The hover state is shared by all windows and holds a plain pointer. Update() has to run
    // after each change of it before the hint is read.
    layers.hovered = &panel.markers[0];
    panel.Update();
    // The hint is a text number: 19173 plus the skill id, here 19175.
    EXPECT_EQ(panel.HintText(), 19173 + 2);
    layers.hovered = &panel.markers[1];
    panel.Update();
    EXPECT_EQ(panel.HintText(), -1) << "Xun has no key-retainer skill";
    // The pointer refers to a marker of a local panel, so it is cleared before that panel goes out
    // of scope.
    layers.hovered = nullptr;
    // The corps panel reads its leader and retainers, with the ids 754-757.
    CCmdForceInfoGundanJuushin corps;
    corps.Setup(741, 0, 0, 400, 130);
    corps.SetGundan(W::kWeiMain);
    EXPECT_EQ(corps.officers[0], W::kCao);
    EXPECT_EQ(corps.markers[0].GetId(), 754);
    // A corps number that names no corps must replace the earlier one with -1, not leave Wei's
    // main corps in place.
    corps.SetGundan(120);
    EXPECT_EQ(corps.group, -1);
}

// The key-retainer panels keep to the row the dialogs give them (781 x 48; the appointment stacks
// them 60 apart, and the governor's appointment lays its city button over the corps panel's row
// from x 117 to 273): every title and marker inside it, none over another or over that button.
TEST_F(ForceInfoPanels, TheKeyRetainerPanelsKeepToTheirRow) {
    CCmdForceInfoGunJuushin force;
    force.Setup(-1, 0, 0, 781, 48);
    CCmdForceInfoGundanJuushin corps;
    corps.Setup(-1, 0, 0, 781, 48);
    const SViewRect cityButton{117, 14, 156, 28};
    // Strict comparisons make touching edges no overlap: a part that ends at x 117 does not meet
    // the button that begins there, while one ending at 118 does, if their heights cross as well.
    const auto meet = [](const SViewRect& a, const SViewRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // The two panels have different types, so both are cast to the common base to share one list.
    for (const CCmdForceInfoJuushinPanel* panel : {static_cast<const CCmdForceInfoJuushinPanel*>(&force),
                                                   static_cast<const CCmdForceInfoJuushinPanel*>(&corps)}) {
        std::vector<SViewRect> parts;
        // Titles and markers go into one list, so that a title over a marker is caught as well as
        // a title over a title.
        for (const CCmnString& label : panel->labels) parts.push_back({label.x, label.y, label.width, label.height});
        for (const CCmnMarkerString& marker : panel->markers) parts.push_back({marker.x, marker.y, marker.width, marker.height});
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE("part " + std::to_string(i));
            const SViewRect& r = parts[i];
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 781 && r.y + r.height <= 48)
                << r.x << ", " << r.y << ", " << r.width << " x " << r.height;
            EXPECT_FALSE(meet(r, cityButton)) << "over the governor appointment's city button";
            // Looking only at the earlier parts checks each pair once and never compares a part
            // with itself.
            for (std::size_t k = 0; k < i; ++k) EXPECT_FALSE(meet(r, parts[k])) << "over part " << k;
        }
    }
}

TEST_F(ForceInfoPanels, ATownsAllegianceIsPackedByForce) {
    CTown& town = world.Game().towns[0];
    town.id = 0;
    town.cityId = static_cast<std::uint8_t>(W::kXuchang);
    // Slot 0 names no city and slot 2 has a share of 0, so only Xinye with 40 and Xuchang with 60
    // count. The gauge closes the gaps: Shu lands in place 0, Wei in place 1, and the rest read
    // -1.
    town.shareCityId = {0xFF, static_cast<std::uint8_t>(W::kXinye), static_cast<std::uint8_t>(W::kLuoyang),
                        static_cast<std::uint8_t>(W::kXuchang)};
    town.share = {0, 40, 0, 60};
    CCmdTownJuuzokuritsu gauge;
    gauge.Setup(770, 0, 0);
    gauge.SetTown(0, 70);
    EXPECT_EQ(gauge.forceId, W::kWei) << "a force of 60 or more: the town's city's";
    EXPECT_EQ(gauge.forces, (std::array<int, 4>{W::kShu, W::kWei, -1, -1})) << "empty and unheld slots skipped";
    EXPECT_FLOAT_EQ(gauge.shares[0], static_cast<float>(GetTownCityShare(&town, W::kShu)) / 100.0f);
    EXPECT_FLOAT_EQ(gauge.shares[2], 0.0f);
    EXPECT_EQ(gauge.colours[2], -1);
    EXPECT_EQ(std::string(gauge.labels[1].GetText()), std::to_string(GetTownCityShare(&town, W::kWei)) + "g649");
    // An invalid town clears what the previous one left in the gauge.
    gauge.SetTown(300, 0);
    EXPECT_EQ(gauge.forceId, -1);
    EXPECT_EQ(gauge.forces[0], -1);
    town = CTown{};
}

TEST_F(ForceInfoPanels, ConfiscatingATreasureTakesWhatNoBetterItemKeeps) {
    auto& items = world.Game().items;
    // Writes the record in the game's own item table and returns a reference to it, so the lists
    // below point at live records. A skill of 255 means the item lends none.
    auto give = [&items](int id, int owner, int type, int value, int skill, int level) -> CItem& {
        CItem& it = items[static_cast<std::size_t>(id)];
        it.id = static_cast<std::uint16_t>(id);
        it.ownerId = static_cast<std::uint16_t>(owner);
        it.itemType = static_cast<std::uint8_t>(type);
        it.itemValue = static_cast<std::int16_t>(value);
        it.skillId = static_cast<std::uint8_t>(skill);
        it.skillLevel = static_cast<std::uint8_t>(level);
        return it;
    };
    // Xun holds two items that lend ability 1 (8 and 5) and one of merit.
    const CItem& best = give(10, W::kXun, 1, 8, 255, 0);
    const CItem& second = give(11, W::kXun, 1, 5, 255, 0);
    const CItem& merit = give(12, W::kXun, 6, 300, 255, 0);
    CCmdBosshuuKouka panel;
    panel.Setup(780, 0, 0);
    struct Case {
        const char* what;
        std::vector<const CItem*> list;
        int item;
        int loss;
    };
    // Taking the 8 while the 5 stays costs 8 - 5 = 3; taking the 5 while the 8 stays costs
    // nothing. The first row loses the full 8 although item 11 also belongs to Xun, so the
    // comparison covers the list handed over and not everything he owns.
    const Case cases[] = {
        {"the only item of its kind: its whole value", {&best}, 10, 8},
        {"a lesser one besides: the difference", {&best, &second}, 10, 3},
        {"a better one kept: nothing", {&best, &second}, 11, 0},
        {"merit: the same rule", {&merit}, 12, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list goes in before the item, because the loss is worked out against it.
        panel.SetItemList(c.list);
        panel.SetItem(c.item);
        // The ability row stays on even when the loss is 0, as in the third case.
        EXPECT_TRUE(panel.abilityShown);
        EXPECT_EQ(panel.abilityBefore - panel.abilityAfter, c.loss);
    }
    EXPECT_TRUE(panel.loyaltyShown);
    // The ruler's loyalty rows are empty.
    give(13, W::kCao, 0, 4, 255, 0);
    panel.SetItemList({&items[13]});
    panel.SetItem(13);
    EXPECT_FALSE(panel.loyaltyShown);
    for (const std::size_t i : {4u, 5u, 6u}) EXPECT_STREQ(panel.labels[i].GetText(), "") << i;
    // An item without an owner changes nothing.
    give(14, 1300, 0, 4, 255, 0);
    // The call is ignored as a whole: item 13 stays the one shown.
    panel.SetItem(14);
    EXPECT_EQ(panel.itemId, 13);
}

TEST_F(ForceInfoPanels, TheConfiscationArrowsStandOnlyBesideTheRowsThatChange) {
    auto& items = world.Game().items;
    struct Case {
        const char* what;
        int owner, type, skill;
        std::array<bool, 5> arrows;  // loyalty, ability, two fixed rows, skill
    };
    // Each row turns off a different arrow: a mount (type 4) has no ability to lose, the ruler has
    // no loyalty, and skill 255 leaves the last arrow out. Merit (type 6) counts as an ability
    // here.
    const Case cases[] = {
        {"an ability item of an officer", W::kXun, 2, 255, {true, true, true, true, false}},
        {"a mount with a skill", W::kXun, 4, 3, {true, false, true, true, true}},
        {"the ruler's merit item", W::kCao, 6, 255, {false, true, true, true, false}},
    };
    CCmdBosshuuKouka panel;
    panel.Setup(780, 0, 0);
    EXPECT_EQ(panel.MarkersShown(), (std::array<bool, 5>{})) << "no item, no arrows";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CItem& it = items[20];
        it.id = 20;
        it.ownerId = static_cast<std::uint16_t>(c.owner);
        it.itemType = static_cast<std::uint8_t>(c.type);
        // The item is alone in its list, so its whole value of 3 is lost and an ability row really
        // changes.
        it.itemValue = 3;
        it.skillId = static_cast<std::uint8_t>(c.skill);
        it.skillLevel = 2;
        panel.SetItemList({&it});
        panel.SetItem(20);
        EXPECT_EQ(panel.MarkersShown(), c.arrows);
        // Beside the caption: the owner's force by its title and flag, and his city.
        EXPECT_EQ(panel.rank.officerId, c.owner);
        EXPECT_STREQ(panel.rank.GetText(), GetBushouColumnValue(140, &world.Officer(c.owner), nullptr, nullptr, -1));
        // Two empty texts would pass the comparison above, so the rank must also hold something.
        EXPECT_STRNE(panel.rank.GetText(), "");
        EXPECT_STREQ(panel.place.GetItemText(0), GetSystemText(520));
        EXPECT_STREQ(panel.place.GetItemText(1), GetCityName(ReadCityId(world.Officer(c.owner).cityId)));
        // The name may be a null pointer when there is no skill, which counts as empty here.
        EXPECT_STREQ(panel.skillName.text != nullptr ? panel.skillName.text : "", c.skill < 30 ? GetSkillName(c.skill) : "");
    }
    // The arrows blink on a 90-frame cycle, and a new list starts it again.
    for (int i = 0; i < 95; ++i) panel.Update();
    // The last list set in the loop put the counter at 0, so 95 updates wrap once at 90 and leave
    // 5.
    EXPECT_EQ(panel.blink, 5);
    panel.SetItemList({});
    EXPECT_EQ(panel.blink, 0);
}

}  // namespace
}  // namespace zorel::test
