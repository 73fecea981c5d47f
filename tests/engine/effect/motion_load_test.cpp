// Elements with motion controllers and blocks with force-field instances through the effect
// reader: what the load check takes and refuses, and a controller stepping a loaded particle.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/effect/force_field.h"
#include "engine/effect/particle_effect.h"
#include "tests/engine/effect/element_fixture.h"
#include "tests/engine/math_expect.h"
#include "tools/databuild/g1fx_writer.h"
#include "tools/databuild/motion_source.h"

namespace {

using zorel::test::ElementTest;

// A billboard of 0xC0 bytes whose position at 0x50 is also its integrated one, with a velocity at
// 0x80, mass 0x90 and drag 0x94, under the controller of the source words.
databuild::ElementItem Moving(const std::string& motion) {
    databuild::ElementItem e = zorel::test::Billboard();
    e.particleTemplate = zorel::test::ParticleTemplate(0xC0);
    const float mass = 1.0f, drag = 0.5f;
    std::memcpy(&e.particleTemplate[0x90], &mass, 4);
    std::memcpy(&e.particleTemplate[0x94], &drag, 4);
    e.attributes[6] = 0x50;
    e.attributes[9] = 0x50;
    e.attributes[10] = 0x80;
    e.attributes[28] = 0x90;
    e.attributes[29] = 0x94;
    std::vector<std::string> words{"motion"};
    for (std::size_t at = 0; at < motion.size();) {
        const std::size_t end = motion.find(' ', at);
        words.push_back(motion.substr(at, end - at));
        at = end == std::string::npos ? motion.size() : end + 1;
    }
    std::string why;
    EXPECT_TRUE(databuild::ParseMotionController(words, &e.motionController, &why)) << why;
    return e;
}

using MotionLoadTest = ElementTest;

TEST_F(MotionLoadTest, ALoadedControllerStepsItsParticles) {
    vhgl::S_EFFECT_ELEMENT* e = One(Moving("newtonian 1 gravity 0 -9.8 0"));
    ASSERT_NE(e, nullptr);
    std::uint8_t* p = Place(e, 0, 0, 0);
    ASSERT_NE(p, nullptr);
    vhgl::ElementFuncs(e).stepParticle(e, p, 0.1f);
    zorel::test::ExpectVec4Near(Get<vhgl::S_VECTOR4>(p, 0x80), {0, -0.98f, 0, 0}, 1e-6f);
    EXPECT_NEAR(Get<float>(p, 0x54), -0.098f, 1e-6f);
}

struct Refusal {
    const char* what;
    const char* motion;
    int slot;  // an attribute taken away (-1 none) or moved into the pool's bytes (100 + slot)
};

TEST_F(MotionLoadTest, ControllersTheCheckRefuses) {
    const Refusal cases[] = {
        {"sound", "in-frame newtonian 2 field-force vortex 0 0 0 0 1 0 0.25 4 implicit-drag", -1},
        {"no velocity", "newtonian 1 gravity 0 -9.8 0", 10},
        {"no mass", "newtonian 1 drag", 28},
        {"a position in the pool's bytes", "newtonian 1 gravity 0 -9.8 0", 109},
        {"no rotation for the operator", "with-operator rigid-body 0 still", -1},
    };
    for (const Refusal& c : cases) {
        databuild::ElementItem e = Moving(c.motion);
        if (c.slot >= 100) {
            e.attributes[static_cast<std::size_t>(c.slot - 100)] = 0x10;
        } else if (c.slot >= 0) {
            e.attributes[static_cast<std::size_t>(c.slot)] = -1;
        }
        const bool sound = std::string(c.what) == "sound";
        EXPECT_EQ(Load({e}) != nullptr, sound) << c.what;
    }
    // A controller kind past the table, written over a sound one.
    databuild::ElementItem bad = Moving("still");
    bad.motionController[4] = 12;
    EXPECT_EQ(Load({bad}), nullptr);
}

std::string BlockWithField(const std::string& field) {
    databuild::ParticleBlock block;
    block.lists[3] = {field};
    std::string bytes;
    EXPECT_TRUE(databuild::WriteParticleBlock(block, &bytes));
    return bytes;
}

TEST_F(MotionLoadTest, FieldInstancesTheCheckTakesAndRefuses) {
    const std::string vortex = databuild::FieldRecord(6, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.25f, 2});
    const std::string push = databuild::FieldRecord(1, {0, -1, 0, 0});
    vhgl::CParticleEffect* effect = LoadBlock(BlockWithField(databuild::CompoundFieldRecord(0, {vortex, push}, true)));
    ASSERT_NE(effect, nullptr);
    effect->Restart();
    effect->StepBlock(0.25f);
    auto* field = reinterpret_cast<vhgl::S_FORCE_FIELD*>(
        vhgl::ParticleListItem(effect->block, vhgl::ParticleList::kFields, 0));
    EXPECT_EQ(field->active, 1u);
    EXPECT_EQ(field->time, 0.25f);
    vhgl::S_VECTOR4 v{};
    vhgl::EvaluateField(field, v, {1, 0, 0, 0});
    zorel::test::ExpectVec4Near(v, {0, -1, -2, 0}, 1e-5f);

    EXPECT_NE(LoadBlock(BlockWithField(databuild::CompoundFieldRecord(
                  10, {push}, false, databuild::PointWeightRecord({0, 1, 0}, 1, 2)))),
              nullptr);
    // Not a compound; a frame that names a host; a sub-field kind past the table.
    EXPECT_EQ(LoadBlock(BlockWithField(push)), nullptr);
    std::string hosted = databuild::CompoundFieldRecord(0, {push}, true);
    std::int32_t frame = 0;
    std::memcpy(&frame, hosted.data() + 32, 4);
    hosted[32 + static_cast<std::size_t>(frame) + 208] = 1;
    EXPECT_EQ(LoadBlock(BlockWithField(hosted)), nullptr);
    std::string badSub = databuild::CompoundFieldRecord(0, {push}, false);
    std::int32_t sub = 0;
    std::memcpy(&sub, badSub.data() + 48, 4);
    badSub[48 + static_cast<std::size_t>(sub) + 4] = 20;
    EXPECT_EQ(LoadBlock(BlockWithField(badSub)), nullptr);
}

// Links a field may leave at 0 (its weight, a compound's frame) are refused when they lead
// outside the block, before its start as past its end, never taken for none.
TEST_F(MotionLoadTest, FieldLinksLeadingOutsideTheBlockAreRefused) {
    const std::string push = databuild::FieldRecord(1, {0, -1, 0, 0});
    struct Case {
        const char* what;
        bool inSubField;
        std::size_t word;
        std::int32_t value;
    };
    const Case cases[] = {
        {"a sub-field's weight before the block", true, 28, -0x2C2C2C2D},
        {"a sub-field's weight past the block", true, 28, 0x2C2C2C2D},
        {"the instance's weight before the block", false, 28, -0x1000},
        {"the instance's frame before the block", false, 32, -0x1000},
        {"the instance's frame past the block", false, 32, 0x1000},
    };
    for (const Case& c : cases) {
        std::string field = databuild::CompoundFieldRecord(0, {push}, false);
        std::size_t at = c.word;
        if (c.inSubField) {
            std::int32_t sub = 0;
            std::memcpy(&sub, field.data() + 48, 4);
            at += 48 + static_cast<std::size_t>(sub);
        }
        std::memcpy(field.data() + at, &c.value, 4);
        EXPECT_EQ(LoadBlock(BlockWithField(field)), nullptr) << c.what;
    }
}

}  // namespace
