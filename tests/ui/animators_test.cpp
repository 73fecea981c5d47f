// The design-frame sprite, the animators and the timed sequence that plays them.
#include <gtest/gtest.h>

#include <vector>

#include "app/screen_settings.h"
#include "tests/ui/screen_size_scope.h"
#include "ui/instances/anim_sequence.h"
#include "ui/instances/animators.h"
#include "ui/instances/prim_frame.h"

namespace {

// A sprite that keeps the rectangle it was drawn with instead of drawing.
class RecordingSprite : public CPrimSprt {
public:
    // The edges are copied during the draw because the frame around this sprite changes them only
    // for that time; once Draw returns they are back to design values.
    CPrim* Draw(vhgl::CDX9GraphicsDevice* /*device*/, Prim2DContext* /*context*/) override {
        drawnLeft = left;
        drawnTop = top;
        drawnWidth = right - left;
        drawnHeight = bottom - top;
        return Next();
    }
    CPrim* Next() override { return After(this); }

    float drawnLeft = 0.0f;
    float drawnTop = 0.0f;
    float drawnWidth = 0.0f;
    float drawnHeight = 0.0f;
};

using zorel::test::ScreenSize;

// Covering scales by the larger ratio, fitting the whole frame by the smaller. At 1920 x 1200 the
// ratios are 1.5 and 1.6667: covering makes the frame 2133.33 wide and shifts it by -106.67, while
// fitting makes it 1080 high and leaves 60 above it.
TEST(PrimFrame, MapsTheDesignFrameOntoTheScreenOnlyWhileItDraws) {
    struct Case {
        int width, height;
        bool fit;
        float scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {1280, 720, false, 1.0f, 0.0f, 0.0f},        {1280, 720, true, 1.0f, 0.0f, 0.0f},
        {1920, 1200, false, 1.6666666f, -106.66667f, 0.0f},
        {1920, 1200, true, 1.5f, 0.0f, 60.0f},       {1920, 720, false, 1.5f, 0.0f, -180.0f},
        {1920, 720, true, 1.0f, 320.0f, 0.0f},
        // Exactly 16:9 counts as tall: both ways give the same picture.
        {1920, 1080, false, 1.5f, 0.0f, 0.0f},       {1920, 1080, true, 1.5f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ScreenSize screen(c.width, c.height);
        CPrimFrame<RecordingSprite> prim;
        prim.fitWholeFrame = c.fit;
        // The box starts away from the origin, so a wrong scale and a wrong offset cannot both
        // hide behind a zero.
        prim.SetBox({100.0f, 50.0f}, {kDesignFrameWidth, kDesignFrameHeight});
        // Draw gives the address just past the whole prim, as prims follow one another in memory.
        // It has to count the frame's own members too, not just those of the sprite inside.
        EXPECT_EQ(prim.Draw(nullptr, nullptr), reinterpret_cast<CPrim*>(&prim + 1));
        const auto where = ::testing::Message() << c.width << "x" << c.height << " fit " << c.fit;
        EXPECT_NEAR(prim.drawnLeft, 100.0f * c.scale + c.offsetX, 1e-3f) << where;
        EXPECT_NEAR(prim.drawnTop, 50.0f * c.scale + c.offsetY, 1e-3f) << where;
        EXPECT_NEAR(prim.drawnWidth, kDesignFrameWidth * c.scale, 1e-3f) << where;
        EXPECT_NEAR(prim.drawnHeight, kDesignFrameHeight * c.scale, 1e-3f) << where;
        SPrimPoint position;
        SPrimPoint size;
        // Read after the draw: the box must be in design units again, with exact equality, or
        // repeated draws would scale it further each time.
        prim.GetPosition(&position.x, &position.y);
        prim.GetSize(&size.x, &size.y);
        EXPECT_EQ(position.x, 100.0f) << where;
        EXPECT_EQ(position.y, 50.0f) << where;
        EXPECT_EQ(size.x, kDesignFrameWidth) << where;
        EXPECT_EQ(size.y, kDesignFrameHeight) << where;
    }
}

// Plays the animator through a sequence that plays once and gives what the probe read of the
// prim after each step.
template <class T, class Probe>
auto PlayOnce(CAnimatorItem& animator, T& prim, Probe probe) {
    // The sequence holds plain pointers to the prim and the animator, both owned by the caller.
    // Finished items leave its list, which ends the loop; the limit of 40 keeps a sequence that
    // does not finish from hanging the test.
    AnimSequence sequence;
    sequence.Reset(&prim);
    sequence.Append(&animator);
    // Reset leaves the sequence stopped, so it has to be started by hand.
    sequence.running = 1;
    std::vector<decltype(probe(prim))> seen;
    // A step covers two units of time, so a duration of 30 gives 15 readings and one of 4 gives
    // two.
    for (int step = 0; step < 40 && !sequence.items.empty(); ++step) {
        sequence.Step();
        seen.push_back(probe(prim));
    }
    return seen;
}

// Alpha counts the step being played: the first of 15 readings is already 255 / 15 = 17 and the
// last the full 255. The target is thus reached on the final step and not one step after it.
TEST(Animator, AlphaRunsToItsTargetAndHoldsOutsideTheRange) {
    CPrimSprt sprite;
    CAnimatorAlpha<CPrimSprt> alpha;
    alpha.duration = 30;
    alpha.to = 1.0f;
    const auto bytes = PlayOnce(alpha, sprite, [](const CPrimSprt& p) { return p.colour >> 24; });
    ASSERT_EQ(bytes.size(), 15u);
    for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 17u * (i + 1)) << i;
    EXPECT_EQ(alpha.lastValue, 255);
    // Only the top byte may change; the colour below it stays white.
    EXPECT_EQ(sprite.colour & 0xFFFFFFu, 0xFFFFFFu);

    CPrimFont font;
    CAnimatorAlpha<CPrimFont> beyond;
    beyond.duration = 8;
    // The values over four steps are -1.5, 0, 1.5 and 3. They must be held to 0..1 before they
    // become a byte, or the alpha would wrap round.
    beyond.from = -3.0f;
    beyond.to = 3.0f;
    const auto held = PlayOnce(beyond, font, [](const CPrimFont& p) { return int{p.alpha}; });
    EXPECT_EQ(held, (std::vector<int>{0, 0, 255, 255}));
}

// The size is the scale times the base size, whatever the box measured before. From 0 to 1 over
// two steps the factors are 0.5 and 1, so widths 50 and 100. A negative factor counts as 0,
// because a negative width would turn the picture round.
TEST(Animator, ScaleKeepsTheCentreAndNeverMirrors) {
    struct Case {
        float from, to;
        std::vector<float> widths;
    };
    const Case cases[] = {{0.0f, 1.0f, {50.0f, 100.0f}}, {-2.0f, -1.0f, {0.0f, 0.0f}}, {1.0f, -1.0f, {0.0f, 0.0f}}};
    for (const Case& c : cases) {
        CPrimSprt sprite;
        sprite.SetBox({90.0f, 40.0f}, {20.0f, 20.0f});  // centre (100, 50)
        CAnimatorScale<CPrimSprt> scale;
        scale.duration = 4;
        scale.from = c.from;
        scale.to = c.to;
        // Deliberately unlike the 20 x 20 box, so that scaling the current size instead of the
        // base would be noticed.
        scale.baseWidth = 100.0f;
        scale.baseHeight = 60.0f;
        const auto boxes = PlayOnce(scale, sprite, [](CPrimSprt& p) {
            SPrimPoint at;
            SPrimPoint size;
            p.GetPosition(&at.x, &at.y);
            p.GetSize(&size.x, &size.y);
            // The centre is computed from the corner and size, as the corner itself has to move
            // when the size changes.
            return std::vector<float>{at.x + size.x * 0.5f, at.y + size.y * 0.5f, size.x};
        });
        ASSERT_EQ(boxes.size(), c.widths.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_FLOAT_EQ(boxes[i][0], 100.0f) << c.from;
            EXPECT_FLOAT_EQ(boxes[i][1], 50.0f) << c.from;
            EXPECT_FLOAT_EQ(boxes[i][2], c.widths[i]) << c.from;
        }
    }

    CPrimSprt flat;
    CAnimatorScaleWH<CPrimSprt> wh;
    // A duration of 2 is a single step, which lands on the end values: 10 x 2 = 20 across, and -3
    // held to 0 down.
    wh.duration = 2;
    wh.toX = 2.0f;
    wh.toY = -3.0f;
    wh.baseWidth = 10.0f;
    wh.baseHeight = 10.0f;
    (void)PlayOnce(wh, flat, [](const CPrimSprt& p) { return p.right - p.left; });
    EXPECT_FLOAT_EQ(flat.right - flat.left, 20.0f);
    EXPECT_FLOAT_EQ(flat.bottom - flat.top, 0.0f);
}

// Position differs from the alpha and scale animators: it uses the time elapsed before the step.
// Over 20 units the centre therefore runs 0, 10 and on to 90, and this playing does not put it on
// 100.
TEST(Animator, PositionStartsOnItsStartPoint) {
    CPrimFrame<CPrimSprtGaussBlur> prim;
    // The box is centred on the origin, which makes the centre equal to the animated value.
    prim.SetBox({-5.0f, -5.0f}, {10.0f, 10.0f});
    CAnimatorPos<CPrimFrame<CPrimSprtGaussBlur>> pos;
    pos.duration = 20;
    pos.toX = 100.0f;
    const auto centres = PlayOnce(pos, prim, [](const CPrimSprt& p) { return (p.left + p.right) * 0.5f; });
    EXPECT_EQ(centres, (std::vector<float>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_FLOAT_EQ(prim.right - prim.left, 10.0f);

    // The blur counts like alpha: from 1 to 5 in two steps gives 3 and then 5. Its switches arrive
    // in the prim's direction unchanged.
    CAnimatorGaussBlur<CPrimFrame<CPrimSprtGaussBlur>> blur;
    blur.duration = 4;
    blur.switches = 0xA;
    blur.from = 1.0f;
    blur.to = 5.0f;
    const auto strengths = PlayOnce(blur, prim, [](const CPrimSprtGaussBlur& p) { return p.coefficient; });
    EXPECT_EQ(strengths, (std::vector<float>{3.0f, 5.0f}));
    EXPECT_EQ(prim.direction, 0xAu);
}

// Two guards are tested for each animator: a duration of 0, which would otherwise be divided by,
// and a null prim with a valid duration.
TEST(Animator, NoDurationOrNoPrimChangesNothing) {
    CPrimSprt sprite;
    sprite.SetBox({1.0f, 2.0f}, {3.0f, 4.0f});
    // Each animator has a target that would visibly change the sprite, so untouched values below
    // mean that Apply really returned early.
    CAnimatorAlpha<CPrimSprt> alpha;
    alpha.to = 0.5f;
    CAnimatorScale<CPrimSprt> scale;
    scale.to = 2.0f;
    scale.baseWidth = 9.0f;
    CAnimatorPos<CPrimSprt> pos;
    pos.toX = 50.0f;
    for (CAnimatorBase<CPrimSprt>* a : {static_cast<CAnimatorBase<CPrimSprt>*>(&alpha),
                                         static_cast<CAnimatorBase<CPrimSprt>*>(&scale),
                                         static_cast<CAnimatorBase<CPrimSprt>*>(&pos)}) {
        a->Apply(&sprite);
        // A real duration here makes sure the null prim is what stops the call, not the missing
        // duration.
        a->duration = 8;
        a->Apply(nullptr);
        a->duration = 0;
    }
    EXPECT_EQ(sprite.colour, 0xFFFFFFFFu);
    EXPECT_EQ(sprite.left, 1.0f);
    // The edges follow from the box: left 1 plus width 3, and below, top 2 plus height 4.
    EXPECT_EQ(sprite.right, 4.0f);
    EXPECT_EQ(sprite.bottom, 6.0f);
}

// An animator that logs the sequence time and its elapsed count at each application.
class LogAnimator : public CAnimatorBase<CPrimSprt> {
public:
    // Only borrows the sequence, which must outlive the animator's last Apply.
    explicit LogAnimator(const AnimSequence* s) : sequence(s) {}
    // Both values are those seen during the application, before the sequence moves them on for the
    // next step.
    void Apply(CPrimSprt* /*target*/) override { log.push_back({sequence->time, elapsed}); }
    const AnimSequence* sequence;
    std::vector<std::vector<int>> log;
};

// Tests which steps apply an animator. Times run 0, 2, 4 and so on; an animator is applied from
// its start time until its elapsed count reaches its duration, and then dropped. Durations of 0
// and 1 both still get one application, because the count is compared after it.
TEST(AnimSequence, StartTimesDurationsAndLoops) {
    AnimSequence sequence;
    CPrimSprt sprite;
    LogAnimator late(&sequence);
    late.startTime = 10;
    late.duration = 4;
    LogAnimator one(&sequence);
    one.duration = 1;
    LogAnimator none(&sequence);
    sequence.Reset(&sprite);
    sequence.Append(&late);
    sequence.Append(nullptr);
    sequence.Append(&one);
    sequence.Append(&none);
    sequence.running = 1;
    for (int i = 0; i < 10; ++i) sequence.Step();
    // Times 0-8 skip it: the sixth step, at time 10, applies it first.
    EXPECT_EQ(late.log, (std::vector<std::vector<int>>{{10, 0}, {12, 2}}));
    EXPECT_EQ(one.log, (std::vector<std::vector<int>>{{0, 0}}));
    EXPECT_EQ(none.log, (std::vector<std::vector<int>>{{0, 0}}));
    EXPECT_EQ(sequence.items.size(), 1u);  // the null item stays, skipped
    // The list is not empty while the null item is in it, so the sequence keeps running.
    EXPECT_EQ(sequence.running, 1);

    LogAnimator looped(&sequence);
    looped.duration = 6;
    sequence.Reset(&sprite);
    sequence.Append(&looped);
    sequence.running = 1;
    // With a loop length, an animator that has run out stays in the list, since the next cycle
    // needs it again. Here a duration of 6 is still applied at an elapsed count of 20.
    sequence.loopLength = 20;
    for (int i = 0; i < 12; ++i) sequence.Step();
    ASSERT_EQ(looped.log.size(), 12u);
    EXPECT_EQ(looped.log[10], (std::vector<int>{20, 20}));  // run out, still applied
    EXPECT_EQ(looped.log[11], (std::vector<int>{2, 0}));    // the next cycle from 0
    EXPECT_EQ(sequence.items.size(), 1u);
    // The twelfth step applied it at 0 and then moved the count on by 2.
    EXPECT_EQ(looped.elapsed, 2);

    // Reset empties the list and stops the sequence but does not rewind the animators, so one that
    // is appended again keeps its old count.
    sequence.Reset(&sprite);
    EXPECT_TRUE(sequence.items.empty());
    EXPECT_EQ(sequence.owner, &sprite);
    EXPECT_EQ(sequence.running, 0);
    EXPECT_EQ(looped.elapsed, 2);  // the animator itself is left alone
}

TEST(AnimSequence, StopsOnceItsListIsEmpty) {
    AnimSequence sequence;
    CPrimSprt sprite;
    sequence.Reset(&sprite);
    sequence.running = 1;
    // A step on an empty list only clears the running flag: time stays at 0 and the sprite keeps
    // its colour.
    sequence.Step();
    EXPECT_EQ(sequence.running, 0);
    EXPECT_EQ(sequence.time, 0);
    EXPECT_EQ(sprite.colour, 0xFFFFFFFFu);

    CAnimatorAlpha<CPrimSprt> fade;
    // Lasts one step, and with its values left at their defaults it takes the alpha to 0.
    fade.duration = 2;
    sequence.Append(&fade);
    sequence.running = 1;
    sequence.Step();  // applied and dropped
    EXPECT_EQ(sprite.colour >> 24, 0u);
    // The step that drops the last item does not stop the sequence; the one after it finds the
    // list empty and does. Code that waits for the flag therefore sees one step more than code
    // that watches the list.
    EXPECT_EQ(sequence.running, 1);
    sequence.Step();
    EXPECT_EQ(sequence.running, 0);
}

}  // namespace
