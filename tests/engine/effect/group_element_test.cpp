// The group kinds (3 and 8) loaded from blocks of the builder's writing: parents born from a burst,
// their sub-emitters firing into the children, retirement, liveness, message routing, the path
// group's node word and spline, and what the load check refuses.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/chain_element.h"
#include "engine/effect/group_element.h"
#include "engine/effect/key_spline.h"
#include "engine/effect/particle_emitter.h"
#include "engine/effect/trail_element.h"
#include "engine/system/matrix.h"
#include "tests/engine/effect/element_fixture.h"
#include "tools/databuild/emitter_writer.h"

namespace {

using vhgl::S_EFFECT_ELEMENT;

// Writes group elements with the databuild writers, loads the resulting block through the engine
// and watches parents and children over fixed time steps. Group describes the element, and
// LoadGroup turns it into bytes, optionally patches them, loads them and restarts the element.
// Parent then fires the block's last burst to make a parent, whose sub-emitter fires burst 0 into
// the first child as Step runs. The fixture keeps the loaded effect and its group in effect_ and
// g_, so Parent, Child and Step need a successful LoadGroup first. The last test edits
// descriptions or bytes and expects the load to fail.
constexpr std::uint32_t kGroupRecord = 0x1A0;
constexpr std::int32_t kGroupFrameRef = 0x198;

// Overwrites four bytes in place and never grows the string, so the template must already reach at
// + 4.
void PutFloat(std::string& s, std::size_t at, float v) { std::memcpy(&s[at], &v, 4); }

// A group of one emission slot whose start rate is `rate`, its particles given their frame and
// slots by layout 2 (kind 3) or 7 (kind 8) and its placement from the burst; a billboard child
// takes a reference to its parent's frame.
databuild::ElementItem Group(std::uint32_t kind, float rate) {
    databuild::ElementItem g;
    g.kind = kind;
    g.particleTemplate.assign(kGroupRecord, '\0');
    // The two kinds keep their rate in different places: kind 3 has a slot count followed by
    // slots, while kind 8 has one slot at 0x170 and needs no count.
    if (kind == vhgl::EK_GROUP) {
        const std::uint32_t one = 1;
        std::memcpy(&g.particleTemplate[vhgl::kGroupSlotCount], &one, 4);
        PutFloat(g.particleTemplate, vhgl::kGroupSlots, rate);
        g.program = {{0, 2}, {1, 8}};
        g.attributes[5] = 0x20;
    } else {
        PutFloat(g.particleTemplate, 0x170, rate);
        g.program = {{0, 7}, {1, 8}};
        g.attributes[5] = 0x40;
    }
    g.attributes[27] = kGroupFrameRef;
    databuild::SubEmitterItem sub;
    // With flag 1 the rate is multiplied by the step, so 10 at 0.1 s gives one birth. With flag 0
    // the rate itself is the number of births per step.
    sub.flags = kind == vhgl::EK_GROUP ? 1 : 0;  // by dt, or the rate as a count
    sub.shape = databuild::ShapeRecord(10, databuild::kIdentity16, {});
    // An index into the block's burst list. LoadGroup puts the caller's bursts first, so 0 is the
    // burst aimed at a child and not the one that makes parents.
    sub.bursts = {0};
    g.group.subEmitters = {sub};
    databuild::ElementItem child = zorel::test::Billboard();
    child.program = {{4, 0}};
    g.group.children = {child};
    return g;
}

// A child of -1 aims the burst at the element itself; any other value here picks one of the
// group's children.
databuild::BurstEmitterItem Burst(int element, int child) {
    databuild::BurstEmitterItem b;
    b.targetElement = element;
    b.targetChild = child;
    return b;
}

// Loads one group per call and keeps it for the helpers. A refused load leaves effect_ and g_ as
// they were, so a test has to check the returned pointer before it uses Parent, Child or Step.
class GroupTest : public zorel::test::ElementTest {
protected:
    using Patch = std::function<void(std::string& block, std::size_t group)>;
    // The group as element 0, the bursts given (the last one fills the group itself).
    vhgl::CParticleEffect* LoadGroup(const databuild::ElementItem& group, std::vector<databuild::BurstEmitterItem> bursts,
                                     const Patch& patch = {}) {
        databuild::ParticleBlock block;
        // The burst that makes parents goes in last, which is where Parent looks for it. Adding it
        // first would shift the indices the sub-emitters use.
        bursts.push_back(Burst(0, -1));
        for (const auto& b : bursts) {
            std::string item, error;
            EXPECT_TRUE(databuild::WriteBurstEmitter(b, &item, &error)) << error;
            block.lists[1].push_back(item);
        }
        std::string item;
        EXPECT_TRUE(databuild::WriteElementItem(group, &item));
        block.lists[2].push_back(item);
        std::string bytes;
        EXPECT_TRUE(databuild::WriteParticleBlock(block, &bytes));
        if (patch) {
            // Offsets are relative to the place they are read from: the word at byte 32 leads to
            // the element table, and the table's first entry leads on to the group. A patch gets
            // that absolute position, 32 + table + entry.
            std::int32_t table = 0, entry = 0;
            std::memcpy(&table, &bytes[32], 4);
            std::memcpy(&entry, &bytes[static_cast<std::size_t>(32 + table)], 4);
            patch(bytes, static_cast<std::size_t>(32 + table + entry));
        }
        vhgl::CParticleEffect* effect = LoadBlock(bytes);
        if (effect != nullptr) {
            effect_ = effect;
            g_ = ElementOf(effect, 0);
            vhgl::RestartElement(g_);
        }
        return effect;
    }
    vhgl::CParticleEffect* LoadGroup(const databuild::ElementItem& group) { return LoadGroup(group, {Burst(0, 0)}); }

    auto* BurstItem(std::uint32_t i) {
        return reinterpret_cast<vhgl::S_PARTICLE_EMITTER*>(
            vhgl::ParticleListItem(effect_->block, vhgl::ParticleList::kBursts, i));
    }
    // A parent at x through the last burst.
    std::uint8_t* Parent(float x = 0.0f) {
        // Relies on LoadGroup having added the group's own burst at the end. The position goes in
        // twice, in the matrix's last row and as a point with w = 1.
        const std::uint32_t last = effect_->block->burstCount - 1;
        vhgl::S_MATRIX m = vhgl::MatrixIdentity();
        m.m[3][0] = x;
        const vhgl::S_VECTOR4 at{x, 0, 0, 1};
        EXPECT_TRUE(vhgl::EmitBurst(BurstItem(last), m, at, {}, nullptr, 0, 0.0f));
        return reinterpret_cast<std::uint8_t*>(g_->pages->LiveHead());
    }
    S_EFFECT_ELEMENT* Child(std::uint32_t i = 0) const { return vhgl::GroupChild(g_, i); }
    void Step(float dt = 0.1f) { vhgl::UpdateElement(g_, dt, 1); }

    vhgl::CParticleEffect* effect_ = nullptr;
    S_EFFECT_ELEMENT* g_ = nullptr;
};

TEST_F(GroupTest, ARateOfTwoAndAHalfByTheStepGivesABirthEveryFourthFrame) {
    ASSERT_NE(LoadGroup(Group(vhgl::EK_GROUP, 2.5f)), nullptr);
    std::uint8_t* parent = Parent();
    ASSERT_NE(parent, nullptr);
    std::vector<int> births;
    int before = 0;
    for (int frame = 1; frame <= 12; ++frame) {
        Step();
        const int live = Live(Child());
        if (live > before) births.push_back(frame);
        before = live;
    }
    // Each step adds 2.5 * 0.1 = 0.25 to the carry, so a whole birth falls due on steps 4, 8 and
    // 12. Twelve steps also make the parent's age 1.2.
    EXPECT_EQ(births, (std::vector<int>{4, 8, 12}));
    // The count at +8 of the parent's frame is 4: three for the children born so far and one that
    // is not a child's.
    EXPECT_NEAR(Get<float>(parent, 0x140), 1.2f, 1e-5f) << "the parent ages after its step";
    // Every child holds a reference to the parent's frame.
    EXPECT_EQ(Get<std::uint32_t>(parent, 0x60 + 8), 4u);
}

TEST_F(GroupTest, AParentWithoutItsMarkNeitherAgesNorEmits) {
    ASSERT_NE(LoadGroup(Group(vhgl::EK_GROUP, 50.0f)), nullptr);
    std::uint8_t* parent = Parent();
    // Clears just the mark and leaves the parent alive. At a rate of 50 each step would owe five
    // births, so an empty child after five steps shows that the parent was passed over.
    reinterpret_cast<vhgl::S_PAGE_RECORD*>(parent)->state &= static_cast<std::uint16_t>(~vhgl::kParticleMarked);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(Get<float>(parent, 0x140), 0.0f);
    EXPECT_EQ(Live(Child()), 0);
}

TEST_F(GroupTest, IdleParentsRetireOnlyWhenEveryRateIsAtMostTheFloor) {
    struct Case {
        float rate;
        int left;
    };
    // Two rates just at and just above the floor. Neither brings a birth in one step, so what
    // differs is whether the parent counts as idle.
    for (const Case c : {Case{0.0011920929f, 0}, Case{0.0012f, 1}}) {
        databuild::ElementItem g = Group(vhgl::EK_GROUP, c.rate);
        g.layerFlags = vhgl::kGroupRetireIdle;
        ASSERT_NE(LoadGroup(g), nullptr);
        ASSERT_NE(Parent(), nullptr);
        Step();
        // Live counts the children along with the parents for a group, so the child's share is
        // taken off to leave the parents alone.
        EXPECT_EQ(Live(g_) - Live(Child()), c.left) << c.rate;
    }
}

TEST_F(GroupTest, AParentWhoseChildrenHoldItsFrameIsNotRetiredAndTakesThemWhenItDies) {
    databuild::ElementItem g = Group(vhgl::EK_GROUP, 10.0f);
    // Both ways of ending a parent are switched on: being idle, and outliving the lifetime at
    // 0x144. The test needs the first to be held back and the second to go through.
    g.layerFlags = vhgl::kGroupRetireIdle | vhgl::kLayerLifetimeKill;
    PutFloat(g.particleTemplate, 0x144, 1.0f);  // a lifetime of one second
    ASSERT_NE(LoadGroup(g), nullptr);
    std::uint8_t* parent = Parent();
    ASSERT_NE(parent, nullptr);
    Step();
    ASSERT_EQ(Live(Child()), 1);
    // Changes the parent's running rate and not the template's start rate, so this one parent
    // becomes idle while its child still holds its frame.
    Set(parent, 0x150, 0.0f);  // the rate run dry
    Step();
    EXPECT_EQ(Live(Child()), 1) << "a child still refers to the parent";
    // Twelve steps of 0.1 have passed by the end, 1.2 s against a lifetime of 1 s. Since Live of a
    // group includes its children, 0 means that both are gone.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(Live(g_), 0) << "the parent died of age, and its child with it";
}

TEST_F(GroupTest, ARateThatWouldStallTheStepIsCutAndKeptInTheCarry) {
    databuild::ElementItem g = Group(vhgl::EK_GROUP, 100000.0f);
    g.group.subEmitters[0].flags = 0;  // the rate is the count
    ASSERT_NE(LoadGroup(g), nullptr);
    std::uint8_t* parent = Parent();
    ASSERT_NE(parent, nullptr);
    // At birth 256 bursts of the 65536 a step may be due; the rest waits.
    EXPECT_EQ(Get<float>(parent, 0x154), 65536.0f - 256.0f);
    Step();
    EXPECT_EQ(Live(Child()), 16) << "the child's page is full";
}

TEST_F(GroupTest, AFadedGroupAnswersForItsChildrenOnly) {
    ASSERT_NE(LoadGroup(Group(vhgl::EK_GROUP, 10.0f)), nullptr);
    ASSERT_NE(Parent(), nullptr);
    // With the block faded out, a living parent no longer keeps the group alive; only a child
    // does. The step at rate 10 makes one child, and the answer turns to true.
    effect_->block->fadeLevel = 0.0f;
    EXPECT_FALSE(vhgl::ElementFuncs(g_).isAlive(g_));
    Step();
    ASSERT_EQ(Live(Child()), 1);
    EXPECT_TRUE(vhgl::ElementFuncs(g_).isAlive(g_));
}

TEST_F(GroupTest, OperationSevenReachesTheChildrenItNames) {
    databuild::ElementItem g = Group(vhgl::EK_GROUP, 10.0f);
    g.group.children.push_back(zorel::test::Billboard());
    ASSERT_NE(LoadGroup(g), nullptr);
    // The nested message turns children off (operation 0 with a zero argument), by list and item.
    struct Case {
        std::uint32_t list, index;
        bool first, second;  // still enabled
    };
    for (const Case c : {Case{0x93, 0, false, true}, Case{0x95, 1, true, false}, Case{0x93, 0xFF, false, false},
                         Case{0x93, 2, true, true}, Case{0x92, 0xFF, true, true}}) {
        // Turns both children back on, since the case before may have switched them off.
        for (std::uint32_t i = 0; i < 2; ++i) Child(i)->elementFlags |= vhgl::kElementEnabled;
        alignas(8) std::uint8_t nested[24] = {};
        // The nested code holds the operation in its low byte, the list in bits 8 to 15 and the
        // item in the top byte: list 0x95 with item 1 is 0x01009500. Item 0xFF means all the
        // children, while item 2 is past the end and reaches none.
        const std::uint32_t code = c.list << 8 | c.index << 24;
        std::memcpy(nested, &code, 4);
        (void)vhgl::ElementFuncs(g_).handleElementMessage(g_, 0x9307, reinterpret_cast<vhgl::EffectArgument>(nested), 0);
        EXPECT_EQ((Child(0)->elementFlags & vhgl::kElementEnabled) != 0, c.first) << c.list << " " << c.index;
        EXPECT_EQ((Child(1)->elementFlags & vhgl::kElementEnabled) != 0, c.second) << c.list << " " << c.index;
    }
}

TEST_F(GroupTest, ValuesReachTheParentsAndTheBlocksHoldTheElementMode) {
    databuild::ElementItem g = Group(vhgl::EK_GROUP, 1.0f);
    // Gives the four colour channels a place in the parent record, at 0x180, 0x184, 0x188 and
    // 0x18C, where the checks below read them.
    for (int k = 0; k < 4; ++k) g.attributes[static_cast<std::size_t>(36 + k)] = 0x180 + 4 * k;
    ASSERT_NE(LoadGroup(g), nullptr);
    std::uint8_t* parent = Parent();
    vhgl::S_EFFECT_VALUE cell;
    cell.id = 15;
    // The colour is packed with alpha in the top byte, then red, green and blue: alpha 128, red
    // 255, the rest 0.
    cell.value.integer = static_cast<std::int32_t>(0x80FF0000u);
    const auto send = [&](std::uint32_t code, void* argument) {
        return vhgl::ElementFuncs(g_).handleElementMessage(g_, code, reinterpret_cast<vhgl::EffectArgument>(argument), 0);
    };
    EXPECT_EQ(send(0x9306, &cell), 0x93) << "the template takes no values";
    EXPECT_EQ(Get<float>(parent, 0x180), 0.0f);
    (void)send(0x9506, &cell);
    EXPECT_EQ(Get<float>(parent, 0x180), 1.0f) << "red";
    EXPECT_EQ(Get<float>(parent, 0x184), 0.0f) << "green";
    // Alpha is rounded up to a multiple of 1/4096: (128 * 4096 + 254) / 255 comes to 2057 after
    // the floor, so the value is 2057 / 4096, about 0.5022, and not 128 / 255.
    EXPECT_EQ(Get<float>(parent, 0x18C), std::floor((128.0f * 4096.0f + 254.0f) / 255.0f) / 4096.0f) << "alpha";
    // Operations 16 and 17 move the element mode alone.
    std::uint32_t block[4] = {3, 7, 7, 7};
    vhgl::S_EFFECT_VALUE blockCell;
    blockCell.value.pointer = block;
    (void)send(0x9510, &blockCell);
    // Clears the word so that the 3 read back can only come from what operation 16 stored.
    block[0] = 0;
    (void)send(0x9511, &blockCell);
    EXPECT_EQ(block[0], 3u);
    EXPECT_EQ(block[1], 7u);
}

TEST_F(GroupTest, APathGroupNamesItselfToItsChainChildrenOnly) {
    databuild::ElementItem g = Group(vhgl::EK_PATH_GROUP, 1.0f);
    g.group.pathFlags = vhgl::kPathKeepsSpline;
    g.group.keyCount = 8;
    databuild::ElementItem chain;
    chain.kind = vhgl::EK_CHAIN;
    chain.particleTemplate.assign(vhgl::kChainParticleSize, '\0');
    chain.particleTemplate[0x20] = 5;
    chain.program = {{16, 2}};
    databuild::ElementItem trail;
    trail.kind = vhgl::EK_FACING_TRAIL;
    trail.particleTemplate.assign(vhgl::TrailRecordSize(vhgl::EK_FACING_TRAIL, 4), '\0');
    trail.particleTemplate[0x20] = 5;
    trail.trail.length = 4;
    trail.trail.widthFade = 0.5f;
    g.group.children = {chain, trail};
    // One sub-emitter fires both bursts, burst 0 into the chain and burst 1 into the trail. Its
    // rate of 1 is a count, so each child gets one particle as soon as the node is born.
    g.group.subEmitters[0].bursts = {0, 1};
    ASSERT_NE(LoadGroup(g, {Burst(0, 0), Burst(0, 1)}), nullptr);
    std::uint8_t* a = Parent(0.0f);
    ASSERT_NE(a, nullptr);
    S_EFFECT_ELEMENT* links = Child(0);
    ASSERT_EQ(Live(links), 1) << "the node's birth fires its sub-emitter";
    auto* link = reinterpret_cast<std::uint8_t*>(links->pages->LiveHead());
    EXPECT_EQ(Get<std::uint8_t*>(link, vhgl::kChainNode), a);
    // The chain's current node is set just for the time of the firing. The link keeps its own
    // pointer, and the element's word has to be empty again afterwards.
    EXPECT_EQ(Get<std::uint64_t>(reinterpret_cast<std::uint8_t*>(links), vhgl::kChainCurrentNode), 0u);
    EXPECT_EQ(Get<float>(reinterpret_cast<std::uint8_t*>(Child(1)), 0x238), 0.5f) << "the trail keeps its fade";
    EXPECT_EQ(Live(Child(1)), 1);
    // The spline passes through the nodes' positions.
    ASSERT_NE(Parent(1.0f), nullptr);
    ASSERT_NE(Parent(2.0f), nullptr);
    Step();
    const auto* spline = Get<const vhgl::S_KEY_SPLINE*>(g_->Template(), vhgl::kPathSpline);
    ASSERT_NE(spline, nullptr);
    // Three nodes at x = 0, 1 and 2 give three keys, fewer than the eight the group asked for.
    // Parameter 1 is the second node, hence x = 1.
    EXPECT_EQ(spline->keyCount2, 3u);
    EXPECT_EQ(Get<const vhgl::S_KEY_SPLINE*>(a, vhgl::kPathSpline), spline);
    float key[4];
    vhgl::EvalKeySpline(spline, key, 1.0f);
    EXPECT_NEAR(key[0], 1.0f, 1e-5f);
    EXPECT_NEAR(key[3], 1.0f, 1e-5f) << "the fourth value is the position row's";
    // A node that dies leaves its links without one.
    reinterpret_cast<vhgl::S_PAGE_RECORD*>(a)->state &= static_cast<std::uint16_t>(~vhgl::kParticleAlive);
    Step();
    EXPECT_EQ(Get<std::uint8_t*>(link, vhgl::kChainNode), nullptr);
}

TEST_F(GroupTest, TheLoadCheckRefusesUnsoundGroups) {
    const auto word = [](std::string& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
    // Finds the group's first sub-emitter by the same two relative hops LoadGroup uses, starting
    // from the list word at +0x228. The child list starts at +0x230.
    const auto sub = [](const std::string& b, std::size_t group) {
        std::int32_t table = 0, entry = 0;
        std::memcpy(&table, &b[group + 0x228], 4);
        std::memcpy(&entry, &b[group + 0x228 + static_cast<std::size_t>(table)], 4);
        return group + 0x228 + static_cast<std::size_t>(table + entry);
    };
    // An edit changes the description before it is written, while a patch changes the finished
    // bytes. Either may be null.
    struct Case {
        const char* what;
        std::function<void(databuild::ElementItem&, std::vector<databuild::BurstEmitterItem>&)> edit;
        Patch patch;
    };
    const std::vector<Case> cases = {
        {"a parent being served from the file", nullptr,
         [&](std::string& b, std::size_t g) { word(b, sub(b, g) + 32, 1); }},
        {"a sub-emitter owned by another", nullptr, [&](std::string& b, std::size_t g) { word(b, sub(b, g) + 28, 8); }},
        {"a sub-emitter over the group's tail", nullptr, [&](std::string& b, std::size_t g) {
             std::int32_t table = 0;
             std::memcpy(&table, &b[g + 0x228], 4);
             const std::size_t entry = g + 0x228 + static_cast<std::size_t>(table);
             // An entry is relative to itself, so the target minus the entry's own position is
             // stored. That is negative when the target lies earlier, hence the signed arithmetic
             // before the cast.
             word(b, entry, static_cast<std::uint32_t>(static_cast<std::int64_t>(g + 0x200) - static_cast<std::int64_t>(entry)));
         }},
        {"a sub-emitter over a child", nullptr, [&](std::string& b, std::size_t g) {
             std::int32_t table = 0, childTable = 0, child = 0;
             std::memcpy(&table, &b[g + 0x228], 4);
             std::memcpy(&childTable, &b[g + 0x230], 4);
             const std::size_t childEntry = g + 0x230 + static_cast<std::size_t>(childTable);
             std::memcpy(&child, &b[childEntry], 4);
             const std::size_t entry = g + 0x228 + static_cast<std::size_t>(table);
             // The child's absolute position, so that the sub-emitter's entry can be pointed at
             // bytes the child already uses.
             const auto at = static_cast<std::int64_t>(childEntry) + child;
             word(b, entry, static_cast<std::uint32_t>(at - static_cast<std::int64_t>(entry)));
         }},
        {"a child outside the group's record", nullptr, [&](std::string& b, std::size_t g) {
             std::int32_t table = 0;
             std::memcpy(&table, &b[g + 0x230], 4);
             const std::size_t entry = g + 0x230 + static_cast<std::size_t>(table);
             // Aims the child at a place 0x40 bytes before the end of the block.
             word(b, entry, static_cast<std::uint32_t>(static_cast<std::int64_t>(b.size()) - 0x40 - static_cast<std::int64_t>(entry)));
         }},
        {"a burst aimed at the group itself", [](auto&, auto& bursts) { bursts[0] = Burst(0, -1); }, nullptr},
        {"force fields", nullptr, [&](std::string& b, std::size_t g) { word(b, g + vhgl::kGroupFields, 1); }},
        {"a record too short for a burst's context",
         [](auto& g, auto&) { g.particleTemplate.resize(0x180); g.attributes[27] = 0x170; }, nullptr},
        {"the birth frame's reference over the slots", [](auto& g, auto&) { g.attributes[27] = 0x148; }, nullptr},
        {"the group as its own child",
         nullptr, [&](std::string& b, std::size_t g) {
             std::int32_t table = 0;
             std::memcpy(&table, &b[g + 0x230], 4);
             const std::size_t entry = g + 0x230 + static_cast<std::size_t>(table);
             // Points the first child back at the group, which would make any walk over the
             // children endless.
             word(b, entry, static_cast<std::uint32_t>(static_cast<std::int64_t>(g) - static_cast<std::int64_t>(entry)));
         }},
        {"a spline of one key", [](auto& g, auto&) {
             // Starts over from a path group, because the spline settings belong to that kind.
             g = Group(vhgl::EK_PATH_GROUP, 1.0f);
             g.group.pathFlags = vhgl::kPathKeepsSpline;
             g.group.keyCount = 1;
         }, nullptr},
        {"the node layout outside a path group", [](auto& g, auto&) { g.program = {{0, 7}}; }, nullptr},
        {"a field over a path group's spline", [](auto& g, auto&) {
             g = Group(vhgl::EK_PATH_GROUP, 1.0f);
             g.attributes[6] = 0x30;
         }, nullptr},
    };
    {
        // The sound group loads.
        ASSERT_NE(LoadGroup(Group(vhgl::EK_GROUP, 1.0f)), nullptr);
    }
    // Each case starts from the kind of group that has just loaded, with its one change on top, so
    // a refusal can be put down to that change.
    for (const Case& c : cases) {
        databuild::ElementItem g = Group(vhgl::EK_GROUP, 1.0f);
        std::vector<databuild::BurstEmitterItem> bursts = {Burst(0, 0)};
        if (c.edit) c.edit(g, bursts);
        EXPECT_EQ(LoadGroup(g, bursts, c.patch), nullptr) << c.what;
    }
}

}  // namespace
