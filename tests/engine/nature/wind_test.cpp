// The gust's start rule, rise, hold and fall, its direction blending, and the grass wind's gust
// degree and phase wrap.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nature/wind.h"
#include "engine/system/matrix.h"
#include "tests/engine/graphics_device_fixture.h"

namespace {

// The gusts' generator, replayed.
struct Replay {
    std::uint32_t state = 12345;
    float Next() {
        state = state * 69069u + 1u;
        return static_cast<float>(state >> 16) / 65535.0f;
    }
};

class WindTest : public zorel::test::GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        vhgl::ResetGustRandom();
        gust_ = vhgl::CGust::Create(nullptr);
        ASSERT_NE(gust_, nullptr);
        wind_ = vhgl::grass::CWind::Create(nullptr);
        ASSERT_NE(wind_, nullptr);
    }
    void TearDown() override {
        if (gust_ != nullptr) gust_->Release();
        if (wind_ != nullptr) wind_->Release();
        EXPECT_EQ(system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryEnvironment), 0);
        GraphicsDeviceTest::TearDown();
    }
    // A field's gust and wind.
    void Configure() {
        gust_->phaseSpeed = 0.01f;
        gust_->SetTargetDirection(1, 0, 1, 0);
        gust_->blendRate = 0.1f;
        gust_->strengthMin = 1.0f;
        gust_->strengthMax = 2.0f;
        gust_->holdTime = 3.0f;
        wind_->speedCalm = 1.0f;
        wind_->speedGust = 5.0f;
        wind_->amplitudeCalm = 0.5f;
        wind_->amplitudeGust = 2.0f;
        wind_->attribute = {10.0f, 1.3f, 0.0f, 0.5f};
    }

    vhgl::CGust* gust_ = nullptr;
    vhgl::grass::CWind* wind_ = nullptr;
};

TEST_F(WindTest, ANewGustWaitsACenturyWithZeroState) {
    EXPECT_EQ(gust_->countdown, 100.0f);
    EXPECT_EQ(gust_->active, 0);
    EXPECT_EQ(gust_->GetRefCount(), 1);
    EXPECT_EQ(wind_->phase, 0.0f);
    // The generator was seeded once: a second gust does not reseed it.
    Replay r;
    EXPECT_EQ(vhgl::GustRandom(), r.Next());
    vhgl::CGust* other = vhgl::CGust::Create(nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(vhgl::GustRandom(), r.Next());
    other->Release();
}

// Frequency 1.5 starts as soon as the countdown runs out, with no draw for the decision; 0.6
// draws at each attempt and starts below 0.6; 0 never starts. After a start the pause is
// draw / f x 100.
TEST_F(WindTest, TheStartRuleByFrequency) {
    struct Case {
        float frequency;
        bool drawsToDecide;
    };
    for (const Case& c : {Case{1.5f, false}, Case{0.6f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.frequency);
        vhgl::ResetGustRandom();
        vhgl::CGust* gust = vhgl::CGust::Create(nullptr);
        ASSERT_NE(gust, nullptr);
        gust->strengthMin = 1.0f;
        gust->strengthMax = 2.0f;
        Replay r;
        gust->SetFrequency(c.frequency);
        const float first = r.Next();
        EXPECT_EQ(gust->countdown, c.frequency > 0 ? first / c.frequency * 100.0f : 1.0f);
        gust->countdown = 0.5f;
        gust->Update(0.25f);
        EXPECT_EQ(gust->active, 0) << "still counting down";
        int attempts = 0;
        while (gust->active == 0 && attempts < 50) {
            gust->Update(0.5f);
            ++attempts;
            if (!c.drawsToDecide) break;
        }
        if (c.frequency <= 0.0f) {
            EXPECT_EQ(gust->active, 0);
            EXPECT_LT(gust->countdown, 0.0f);
            gust->Release();
            continue;
        }
        ASSERT_EQ(gust->active, 1);
        if (c.drawsToDecide) {
            int expected = 0;
            while (true) {
                ++expected;
                if (r.Next() < c.frequency) break;
            }
            EXPECT_EQ(attempts, expected);
        } else {
            EXPECT_EQ(attempts, 1);
        }
        EXPECT_EQ(gust->peak, r.Next() * 1.0f + 1.0f);
        EXPECT_EQ(gust->countdown, r.Next() / c.frequency * 100.0f);
        EXPECT_EQ(gust->strength, 0.0f);
        gust->Release();
    }
}

// With hold 3 and phase speed 0.01 the phase rises to just past pi in 315 steps, holds for 300,
// falls at half speed and ends on the step that carries it past 2 pi, with strength 0 then.
TEST_F(WindTest, ARiseAHoldOfThreeHundredAndTheEnd) {
    Configure();
    gust_->frequency = 1.5f;
    gust_->countdown = -1.0f;
    gust_->Update(1.0f);
    ASSERT_EQ(gust_->active, 1);
    const float peak = gust_->peak;
    int rise = 0;
    while (gust_->phase <= 3.1415927f) {
        gust_->Update(1.0f);
        ++rise;
        EXPECT_NEAR(gust_->strength, (vhgl::SinApprox(gust_->phase - 1.5707964f) + 1.0f) * 0.5f * peak, 1e-6f);
    }
    EXPECT_NEAR(gust_->strength, peak, 1e-3f);
    const float top = gust_->phase;
    int hold = 0;
    while (gust_->phase == top) {
        gust_->Update(1.0f);
        ++hold;
    }
    // The hold counts 0.01 a step up to 3 (single precision makes it 301 steps).
    float held = 0.0f;
    int expectedHold = 0;
    while (held < 3.0f) {
        held += 0.01f;
        ++expectedHold;
    }
    EXPECT_EQ(hold, expectedHold + 1) << "the step after the hold moves on";
    EXPECT_NEAR(hold, 300, 2);
    float last = gust_->phase - 0.005f;
    int fall = 1;
    while (gust_->active == 1) {
        EXPECT_NEAR(gust_->phase - last, 0.005f, 1e-5f);
        last = gust_->phase;
        gust_->Update(1.0f);
        ++fall;
    }
    EXPECT_NEAR(fall, 2 * rise, 3) << "the fall takes twice the rise";
    EXPECT_EQ(gust_->phase, 0.0f);
    EXPECT_EQ(gust_->held, 0.0f);
    EXPECT_EQ(gust_->strength, 0.0f);
}

// Directions blend while no gust runs; a zero vector stays zero, a blended one is kept at unit
// length in x, y, z with w as blended.
TEST_F(WindTest, DirectionsBlendAndNormalise) {
    struct Case {
        vhgl::S_VECTOR4 current, target;
        float blendRate, dt;
        vhgl::S_VECTOR4 expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 0.1f, 1.0f, {0, 0, 0, 0}},
        {{1, 0, 0, 0}, {0, 0, 1, 2}, 0.5f, 1.0f, {0.70710677f, 0, 0.70710677f, 1.0f}},
        {{1, 0, 0, 0}, {0, 0, 3, 0}, 4.0f, 1.0f, {0, 0, 1, 0}},     // t clamped to 1
        {{1, 0, 0, 0}, {0, 0, 3, 0}, -4.0f, 1.0f, {1, 0, 0, 0}},    // and to 0
    };
    for (const Case& c : cases) {
        gust_->currentDirection = c.current;
        gust_->targetDirection = c.target;
        gust_->blendRate = c.blendRate;
        gust_->Update(c.dt);
        EXPECT_NEAR(gust_->currentDirection.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(gust_->currentDirection.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(gust_->currentDirection.z, c.expected.z, 1e-6f);
        EXPECT_NEAR(gust_->currentDirection.w, c.expected.w, 1e-6f);
    }
}

// The gust degree: strength / peak scaled into the strength range, without the range when the
// bounds are equal, 0 for a zero peak; the phase wraps by whole turns.
TEST_F(WindTest, TheWindFollowsTheGust) {
    Configure();
    struct Case {
        float strengthMin, strengthMax, peak, strength, dt;
        float amplitude, phaseStep;
    };
    const Case cases[] = {
        {1, 2, 1.5f, 0.75f, 1, 0.5f + 1.5f * 0.25f, (1 + 4 * 0.25f) / 30.0f},
        {2, 2, 2.0f, 1.0f, 1, 0.5f + 1.5f * 0.5f, (1 + 4 * 0.5f) / 30.0f},
        {1, 2, 0.0f, 0.0f, 1, 0.5f, 1 / 30.0f},
    };
    for (const Case& c : cases) {
        wind_->phase = 0.0f;
        gust_->strengthMin = c.strengthMin;
        gust_->strengthMax = c.strengthMax;
        gust_->peak = c.peak;
        gust_->strength = c.strength;
        gust_->lastStep = c.dt;
        gust_->currentDirection = {0.6f, 0, 0.8f, 0};
        wind_->Update(*gust_);
        EXPECT_FLOAT_EQ(wind_->attribute.z, c.amplitude);
        EXPECT_FLOAT_EQ(wind_->phase, c.phaseStep);
        EXPECT_EQ(wind_->power, c.strength);
        EXPECT_EQ(wind_->direction.z, 0.8f);
        EXPECT_EQ(wind_->attribute.x, 10.0f);
    }
    // A 13-radian step (calm speed 390, dt 1) leaves 13 - 4 pi.
    gust_->peak = 0.0f;
    gust_->lastStep = 1.0f;
    wind_->speedCalm = 390.0f;
    wind_->phase = 0.0f;
    wind_->Update(*gust_);
    EXPECT_FLOAT_EQ(wind_->phase, 13.0f - 2 * 6.2831855f);
}

}  // namespace
