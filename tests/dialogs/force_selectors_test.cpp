// The force dialogs' selectors over the standard world: which buttons a city's room and gold
// enable and what they offer, the troop kinds that are full, the favour owed, and how a choice is
// kept or dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/force_selectors.h"
#include "rules/city_values.h"
#include "tests/rules/command_fixture.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

// Holds one control of each kind beside the window they are created under. The tests set a city's
// raw values, hand the city or target to a control and read back its buttons, so a change to the
// world shows only after the next SetCity or SetTarget.
class ForceSelectors : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        owner.layer = 13;
    }
    void TearDown() override {
        // A test that hung the target under the owner takes it off the owner's layer with it:
        // the next test would find the fixture's control there, gone.
        owner.RemoveChild(&target);
        // The controls are members and outlive the test body, so they give up their control sets
        // here, before the base fixture is torn down.
        target.DetachControlSet();
        training.DetachControlSet();
        troops.DetachControlSet();
        favour.DetachControlSet();
        CommandRulesTest::TearDown();
    }

    // The city's value of the kind stands room below its ceiling.
    void SetRoom(int kind, int room) {
        CCity& c = world.City(W::kXuchang);
        // Pairs the getter of a value with the getter of its ceiling, so the steps below are the
        // same for every kind.
        struct Field {
            int (*value)(int);
            int (*ceiling)(int);
        };
        // Any kind other than 0, 1 and 2, such as 12, means popular support. The raw field below
        // has to be picked by the same rule, or the getters would measure a different value from
        // the one written.
        const Field f = kind == 0   ? Field{&GetCityShougyouById, &GetCityShougyouLimitById}
                        : kind == 1 ? Field{&GetCityNougyouById, &GetCityNougyouLimitById}
                        : kind == 2 ? Field{&GetCityBunkaById, &GetCityBunkaLimitById}
                                    : Field{&GetCityMinshinById, &GetCityMinshinLimitById};
        std::uint16_t& raw = kind == 0 ? c.shougyou : kind == 1 ? c.nougyou : kind == 2 ? c.bunka : c.minshin;
        // With the raw field at 0 the getter returns just what it adds by itself. With a ceiling
        // of 1000, room 30 and an addition of 20, the raw value becomes 950 and the city reads
        // 970.
        raw = 0;
        const int offset = f.value(W::kXuchang);
        raw = static_cast<std::uint16_t>(std::max(0, f.ceiling(W::kXuchang) - room - offset));
        // Catches a room larger than the ceiling allows, where the raw value stops at 0. A failed
        // ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(f.ceiling(W::kXuchang) - f.value(W::kXuchang), room) << "kind " << kind;
    }
    // Reads all the buttons, including the disabled ones, which still carry a value.
    static std::vector<int> Values(const CCmdForceSagyouMokuhyou& control) {
        std::vector<int> out;
        for (int i = 0; i < kWorkTargetButtons; ++i) out.push_back(control.Value(i));
        return out;
    }
    static std::vector<std::string> Labels(const CCmdForceSagyouMokuhyou& control) {
        std::vector<std::string> out;
        // A std::string must not be built from a null pointer, so a button without text counts as
        // empty.
        for (const CStringButtonBase* b : control.row.buttons) out.emplace_back(b->GetText() ? b->GetText() : "");
        return out;
    }

    // Declared before the controls, so it is destroyed after them.
    CCmnWindow owner;
    CCmdForceSagyouMokuhyou target;
    CCmdForceKunrenSagyouMokuhyou training;
    CCmdForceJikkouHeika troops;
    CCmdForceShiyouOngi favour;
};

TEST_F(ForceSelectors, TheWorkTargetOffersWhatRoomAndGoldAllow) {
    struct Case {
        const char* name;
        int kind;
        int room;
        int gold;
        int enabled;
        std::vector<int> values;
    };
    // The steps are 40 for kinds 0 to 2 and 10 for popular support, each value cut to the room
    // left. The enabled count is the smaller of the buttons needed to reach the ceiling and the
    // gold divided by 100. Room 81 gives 40, 80, 81, so three buttons although 1000 gold would pay
    // for more; 399 gold pays for three although 45 would need five.
    const Case cases[] = {
        {"agriculture with room and gold", 1, 500, 1000, 5, {40, 80, 120, 160, 200}},
        {"commerce: 250 gold pays two", 0, 500, 250, 2, {40, 80, 120, 160, 200}},
        {"under 100 gold nothing", 1, 500, 99, 0, {40, 80, 120, 160, 200}},
        {"culture with 30 left", 2, 30, 1000, 1, {30, 30, 30, 30, 30}},
        {"at the ceiling", 1, 0, 1000, 0, {0, 0, 0, 0, 0}},
        {"the room cuts the count: 81 needs three", 0, 81, 1000, 3, {40, 80, 81, 81, 81}},
        {"popular support with 45 left", 12, 45, 500, 5, {10, 20, 30, 40, 45}},
        {"popular support, gold for three", 12, 45, 399, 3, {10, 20, 30, 40, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRoom(c.kind, c.room);
        // The gold has to be in place before SetCity, which settles the enabled buttons.
        world.City(W::kXuchang).kin = c.gold;
        CCmdForceSagyouMokuhyou control;
        control.Create(434, -1, 156, 142, 90, 32, &owner, c.kind);
        EXPECT_EQ(control.chosenValue, 0);
        control.SetCity(W::kXuchang, 0);
        EXPECT_EQ(control.EnabledCount(), c.enabled);
        // The enabled buttons always run from the first without a gap.
        for (int i = 0; i < kWorkTargetButtons; ++i) EXPECT_EQ(control.IsButtonEnabled(i), i < c.enabled) << i;
        EXPECT_EQ(Values(control), c.values);
        std::vector<std::string> labels;
        for (const int v : c.values) labels.push_back(std::to_string(v));
        EXPECT_EQ(Labels(control), labels);
    }
}

TEST_F(ForceSelectors, TheWorkTargetKeepsItsChoiceAndReportsTheHoveredValue) {
    SetRoom(1, 500);
    world.City(W::kXuchang).kin = 1000;
    int calls = 0;
    // Counts the calls through a pointer, so the handler stands in for an owner window without
    // needing one.
    struct Counter {
        int* n;
        void Bump() { ++*n; }
    } counter{&calls};
    target.Create(442, -1, 156, 142, 90, 32, &owner, 1);
    target.SetOwnerHandler(&counter, &Counter::Bump);
    owner.AddChild(&target, -1);
    target.LayoutButtons();
    EXPECT_EQ(target.SelectedIndex(), kWorkTargetButtons) << "none selected after the layout";
    target.SetCity(W::kXuchang, 0);
    for (int i = 0; i < kWorkTargetButtons; ++i) EXPECT_EQ(target.row.buttons[static_cast<std::size_t>(i)]->GetId(), 413 + i);

    // A click on the third button: index 2, value 120, the owner told.
    CWindowLayerSet& layers = GetWindowLayers();
    // The click handler learns which button was pressed from the shared activated pointer, so it
    // is set before the call.
    layers.activated = target.row.buttons[2];
    target.row.group.OnMemberClick();
    EXPECT_EQ(target.chosenIndex, 2);
    EXPECT_EQ(target.chosenValue, 120);
    EXPECT_EQ(calls, 1);

    // With none selected the value stays, the index says none.
    target.row.Select(-1);
    // The index moves to 5, one past the last button, which is the mark for none selected.
    target.OnSwitch();
    EXPECT_EQ(target.chosenIndex, kWorkTargetButtons);
    EXPECT_EQ(target.chosenValue, 120);
    // A preset becomes the value; a city change without one keeps it; an invalid city clears it.
    target.SetCity(W::kXuchang, 77);
    EXPECT_EQ(target.chosenValue, 77);
    target.SetCity(W::kChenliu, 0);
    EXPECT_EQ(target.chosenValue, 77);
    // 60 names no city: besides clearing the value, the control hides its buttons.
    target.SetCity(60, 0);
    EXPECT_EQ(target.chosenValue, 0);
    for (const CStringButtonBase* b : target.row.buttons) EXPECT_FALSE(b->visible);

    target.SetCity(W::kXuchang, 0);
    // A chosen button that turns off gives way to the nearest enabled one below it.
    world.City(W::kXuchang).kin = 250;
    target.SetCity(W::kXuchang, 0);
    // 250 gold enables indices 0 and 1, so 4 falls back to 1, and 1, still enabled, stays where it
    // is.
    EXPECT_EQ(target.SettleIndex(4), 1);
    EXPECT_EQ(target.SettleIndex(1), 1);
    world.City(W::kXuchang).kin = 0;
    target.SetCity(W::kXuchang, 0);
    // With no gold there is nothing enabled to fall back to, and the answer is -1.
    EXPECT_EQ(target.SettleIndex(3), -1);
    EXPECT_EQ(target.SettleIndex(-1), -1);
    world.City(W::kXuchang).kin = 1000;
    target.SetCity(W::kXuchang, 0);
    layers.hovered = target.row.buttons[4];
    EXPECT_EQ(target.GetHoveredValue(), 200);
    // A hovered window that is none of the five buttons gives -1, the same as no hover at all.
    layers.hovered = &owner;
    EXPECT_EQ(target.GetHoveredValue(), -1);
    layers.hovered = nullptr;
    EXPECT_EQ(target.GetHoveredValue(), -1);
}

TEST_F(ForceSelectors, TheTrainingTargetStepsByTwentyAndWaitsForATroopKind) {
    CCity& c = world.City(W::kXuchang);
    c.kin = 1000;
    // Without a troop kind there is no training value to measure against, so every button offers
    // 0.
    training.SetupKunren(675, W::kXuchang, 156, 186, 90, 32, &owner, 11, kTroopKindNone);
    for (int i = 0; i < kWorkTargetButtons; ++i) EXPECT_EQ(training.Value(i), 0) << "troop kind none: no fill";

    const int ceiling = GetCityJukurenLimitById(W::kXuchang, 1);
    ASSERT_GT(ceiling, 50);
    c.kibaJukuren = static_cast<std::uint16_t>(ceiling - 50);
    // Setting the kind by itself refreshes nothing; the SetCity that follows recomputes the
    // values.
    training.troopKind = 1;
    training.SetCity(W::kXuchang, 0);
    // Steps of 20 cut at the 50 left: the third button already reaches the ceiling, so the last
    // two add nothing and stay off.
    EXPECT_EQ(Values(training), (std::vector<int>{20, 40, 50, 50, 50}));
    EXPECT_EQ(training.EnabledCount(), 3);
    c.kin = 150;
    training.SetCity(W::kXuchang, 0);
    EXPECT_EQ(training.EnabledCount(), 1) << "150 gold pays one";
}

TEST_F(ForceSelectors, TheTroopKindDropsAFullPreferredKind) {
    CCity& c = world.City(W::kXuchang);
    // All three kinds start far from full, so each button is open at first.
    c.yariJukuren = c.kibaJukuren = c.yumiJukuren = 0;
    troops.Create(674, -1, 156, 100, 150, 32, &owner);
    EXPECT_EQ(troops.city, -1);
    troops.SetCity(W::kXuchang, 2);
    EXPECT_EQ(troops.chosenKind, 2);
    for (int i = 0; i < kTroopKindButtons; ++i) {
        EXPECT_TRUE(troops.IsButtonEnabled(i));
        EXPECT_STREQ(troops.row.buttons[static_cast<std::size_t>(i)]->GetText(), ("g" + std::to_string(17343 + i)).c_str());
    }

    // Cavalry full: asked for, it is dropped and the previous choice stays, even when that is full too.
    c.kibaJukuren = 3000;  // the last step: full
    troops.SetCity(W::kXuchang, 1);
    EXPECT_FALSE(troops.IsButtonEnabled(1));
    EXPECT_EQ(troops.chosenKind, 2);
    c.yumiJukuren = 3000;
    // -1 asks for no particular kind, so the earlier choice of 2 is kept although its button is
    // now off.
    troops.SetCity(W::kXuchang, -1);
    EXPECT_EQ(troops.chosenKind, 2);
    EXPECT_FALSE(troops.IsButtonEnabled(2));
    // Enabling the control keeps the full kinds off.
    troops.SetEnabled(true);
    EXPECT_EQ((std::vector<bool>{troops.IsButtonEnabled(0), troops.IsButtonEnabled(1), troops.IsButtonEnabled(2)}),
              (std::vector<bool>{true, false, false}));
    // No city: hidden, kind 0.
    troops.SetCity(60, 1);
    EXPECT_EQ(troops.chosenKind, 0);
    EXPECT_EQ(troops.city, -1);
    // With no button selected the switch reports kind 3.
    troops.row.Select(-1);
    troops.OnSwitch();
    EXPECT_EQ(troops.chosenKind, kTroopKindNone);
}

TEST_F(ForceSelectors, TheFavourIsCutAtFiveAndResetByEveryTarget) {
    CForce& wei = world.Force(W::kWei);
    // The last argument is the request kind; 32 lies inside the range 30 to 35 that reacts to a
    // target.
    favour.Create(944, W::kWei, 156, 142, 60, 32, &owner, 32);
    for (int i = 0; i < kFavourButtons; ++i) EXPECT_TRUE(favour.IsButtonEnabled(i)) << "no target: all six";
    struct Case {
        int owed;
        int enabledUpTo;
    };
    // Button i spends i favour, so those up to the amount owed are open: 2 owed opens 0, 1 and 2.
    // Button 0 is open even when nothing is owed, and 9 owed opens no more than 5 does.
    for (const Case c : {Case{2, 2}, Case{0, 0}, Case{5, 5}, Case{9, 5}}) {
        wei.diploValue3[static_cast<std::size_t>(W::kShu)] = static_cast<std::uint8_t>(c.owed);
        // A leftover choice, so that the reset to 0 by SetTarget can be seen.
        favour.chosenValue = 4;
        favour.SetTarget(W::kShu, 0);
        EXPECT_EQ(favour.chosenValue, 0) << "the preset is stored even when 0";
        for (int i = 0; i < kFavourButtons; ++i) EXPECT_EQ(favour.IsButtonEnabled(i), i <= c.enabledUpTo) << c.owed << " " << i;
    }
    // A request kind outside 30-35 leaves everything as it was.
    CCmdForceShiyouOngi other;
    // 29 is the nearest kind below the range, so the preset of 1 is not taken over.
    other.Create(944, W::kWei, 0, 0, 60, 32, &owner, 29);
    other.chosenValue = 3;
    other.SetTarget(W::kShu, 1);
    EXPECT_EQ(other.chosenValue, 3);
}

// The conversions are plain functions, so this test needs neither the fixture nor a world.
TEST(ForceWorkKinds, ConvertToTheCityWorkKindsExplicitly) {
    struct Case {
        int n;
        ENaiseiWorkKind work;
    };
    for (const Case c : {Case{0, ENaiseiWorkKind::kCommerce}, Case{1, ENaiseiWorkKind::kAgriculture},
                         Case{2, ENaiseiWorkKind::kCulture}, Case{11, ENaiseiWorkKind::kTraining},
                         Case{12, ENaiseiWorkKind::kPublicSupport}}) {
        const std::optional<EForceWorkKind> k = ForceWorkKindFromInt(c.n);
        ASSERT_TRUE(k.has_value()) << c.n;
        EXPECT_EQ(ToInt(*k), c.n);
        EXPECT_EQ(ToNaiseiWorkKind(*k), c.work);
    }
    // The numbers just outside the two valid runs, 0 to 2 and 11 to 12, plus one from the gap
    // between them, must give no kind.
    for (const int n : {-1, 3, 4, 10, 13}) EXPECT_FALSE(ForceWorkKindFromInt(n).has_value()) << n;
}

}  // namespace
}  // namespace zorel::test
