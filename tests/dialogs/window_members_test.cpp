// The members of concrete windows built ahead of their windows: cursor steps, layout helpers, the
// birth-year range, the face-list rows, the player's day marks, the draw passes handed on, and
// the portrait cache entry's release.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/player.h"
#include "dialogs/window_members.h"
#include "engine/system/resource.h"
#include "screens/city_plate_parts.h"
#include "ui/portrait_cache_entry.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// The case tables feed both step functions. Each returns whether the index moved, so a caller can
// tell a real step from one held at the end. Index -1 means nothing is chosen yet: a forward step
// goes from there to 0, while a step back without wrapping stays at -1. With no entries the two
// differ: forward stays at 0 unchanged, but back wraps to count - 1, which is -1, and reports a
// change.
TEST(WindowMembersCursor, StepsForwardAndBack) {
    struct Case {
        const char* name;
        bool forward;
        int index;
        int count;
        bool wrap;
        int after;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"forward onto the list", true, -1, 1, false, 0, true},
        {"forward in the middle", true, 2, 5, false, 3, true},
        {"forward at the last", true, 4, 5, false, 4, false},
        {"forward at the last, wrapping", true, 4, 5, true, 0, true},
        {"forward, one entry, wrapping", true, 0, 1, true, 0, false},
        {"forward, no entries, wrapping", true, 0, 0, true, 0, false},
        {"back in the middle", false, 3, 5, false, 2, true},
        {"back from -1, wrapping", false, -1, 5, true, 4, true},
        {"back from -1", false, -1, 5, false, -1, false},
        {"back at 0, wrapping", false, 0, 5, true, 4, true},
        {"back, no entries, wrapping", false, 0, 0, true, -1, true},
    };
    for (const Case& c : cases) {
        // The step functions write the new index through their first argument, so each case works
        // on its own copy.
        std::int32_t index = c.index;
        const bool changed = c.forward ? StepCursorForward(index, c.count, c.wrap) : StepCursorBack(index, c.count, c.wrap);
        EXPECT_EQ(index, c.after) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
    }
}

TEST(WindowMembersLayout, OffsetsAndIntegerRects) {
    // Both layout classes must give the same offsets for these two queries; the centre and zero
    // offsets below are checked on the first class only.
    for (const float gap : {CSenyouMojiInfoLayout::GetLayoutOffsetX(2, 0, 3),
                            CSenyouMojiInfoForJunsatsuLayout::GetLayoutOffsetX(2, 0, 3)}) {
        EXPECT_EQ(gap, 4.0f) << "label to value";
    }
    for (const float margin : {CSenyouMojiInfoLayout::GetLayoutOffsetX(3, 2, 1),
                               CSenyouMojiInfoForJunsatsuLayout::GetLayoutOffsetX(3, 2, 1)}) {
        EXPECT_EQ(margin, 8.0f) << "value to the box's right edge";
    }
    EXPECT_EQ(CSenyouMojiInfoLayout::GetLayoutOffsetX(2, 1, 3), 22.0f) << "to the value's centre";
    EXPECT_EQ(CSenyouMojiInfoLayout::GetLayoutOffsetX(2, 3, 3), 0.0f);

    // The third number, 80, is smaller than the first, 90, so it reads as a width and not as a
    // right edge.
    std::int32_t r[4] = {};
    CKanshakuListLineStringLayout::GetLayoutRectI(2, r);
    EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{90, 0, 80, 20}));
    CKanshakuListLineStringLayout::GetLayoutRectI(0, r);
    EXPECT_EQ(r[2], 860);
}

TEST(WindowMembersBirthRange, SpanHeldToThirtyAndAHundred) {
    struct Case {
        std::uint32_t first, second, upper;
    };
    // The upper bound is the first year plus the span, held to 30 to 100: 110 gives a span of 10,
    // raised to 130; 150 is kept; 250 gives 150, cut to 200. A second year before the first must
    // count as a negative span and end at 130, not wrap round to a huge unsigned one.
    for (const Case& c : {Case{100, 110, 130}, Case{100, 150, 150}, Case{100, 250, 200}, Case{100, 90, 130}}) {
        CBundleChangeBirthRange range;
        range.SetRange(c.first, c.second);
        EXPECT_EQ(range.lowerBound, c.first);
        EXPECT_EQ(range.start, c.first);
        EXPECT_EQ(range.upperBound, c.upper) << c.second;
        EXPECT_EQ(std::string(range.upperText.data()), std::to_string(c.upper));
    }
    // A value of ten digits and a sign no longer runs past the text.
    CBundleChangeBirthRange wide;
    // As signed numbers these are -256 and -16: the span of 240 is cut to 100, and -256 + 100 is
    // printed as -156.
    wide.SetRange(0xFFFFFF00u, 0xFFFFFFF0u);
    EXPECT_EQ(std::string(wide.upperText.data()), "-156");
    wide.SetRange(2000000000u, 2000000100u);
    EXPECT_EQ(std::string(wide.upperText.data()), "2000000100");
}

TEST(WindowMembersRows, FaceListRowsOfFive) {
    // A started row counts as a whole one, so 6 faces need 2 rows, and no faces need none.
    for (const auto& [faces, rows] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}}) {
        EXPECT_EQ(GetFaceListRowCount(faces), rows) << faces;
    }
}

TEST(WindowMembersDayMarks, StoredOnlyWithinSixteenBits) {
    CPlayer player;
    player.SetDayMark3(65535);
    EXPECT_EQ(player.playerWordsD[3], 65535);
    player.SetDayMark3(65536);
    // The old mark stays: cut to sixteen bits, 65536 would have been stored as 0.
    EXPECT_EQ(player.playerWordsD[3], 65535);
    player.SetDayMark3(-1);
    EXPECT_EQ(player.playerWordsD[3], 65535);
    player.SetDayMark0(400);
    EXPECT_EQ(player.playerWordsD[0], 400);
    EXPECT_EQ(player.playerWordsD[3], 65535);
}

// A child that counts its draw passes.
class CountingView : public CCmnDrawView {
public:
    void DrawPass() override { ++passes; }
    int passes = 0;
};

TEST(WindowMembersDrawPass, WhichWindowsHandOnWhileHidden) {
    struct Case {
        EChildDrawPass window;
        const char* name;
        bool whileHidden;
    };
    const std::vector<Case> cases = {
        {EChildDrawPass::kJishouLog, "message log", true},
        {EChildDrawPass::kGateInfo, "gate plate", false},
        {EChildDrawPass::kBushouInfo, "officer plate", true},
        {EChildDrawPass::kIraiKakunin, "request confirmation", true},
        {EChildDrawPass::kDetailNinmujou, "mission-letter detail", false},
    };
    for (const Case& c : cases) {
        CCmnView parent;
        CCmnView window;
        // Only the parent pointer is set, so the window's own flag stays on and its hidden state
        // has to be found through the parent.
        window.parent = &parent;
        CountingView a;
        CountingView b;
        RunChildDrawPasses(c.window, window, {&a, &b});
        EXPECT_EQ(a.passes + b.passes, 2) << c.name << " while shown";
        parent.visible = 0;  // hidden through its parent
        RunChildDrawPasses(c.window, window, {&a, &b});
        // The counts run on from the first pass: 4 means both children were drawn again, 2 that
        // the hidden window handed nothing on.
        EXPECT_EQ(a.passes + b.passes, c.whileHidden ? 4 : 2) << c.name << " while hidden";
    }
}

// A resource that counts its last releases.
template <class Base>
class CountedResource : public Base {
public:
    explicit CountedResource(int references) { this->SetRefCount(references); }
    // Counting in place of deleting lets the test keep these objects on the stack and read them
    // after their last release.
    void OnLastRelease() override { ++destroyed; }
    int destroyed = 0;
};

TEST(WindowMembersPortraitEntry, ClearReleasesEachReferenceAndTheLastDestroysOnce) {
    CountedResource<vhgl::CResource> plain(2);
    CountedResource<vhgl::CSafeResource> safe(2);
    PortraitCacheEntry entry;
    entry.id = 17;
    // The entry holds each resource twice, matching its count of 2: plain in the first and third
    // slots, safe in the second slot and in the fourth pointer. Clear must therefore release
    // repeated pointers once per slot.
    entry.resources = {&plain, &safe, &plain};
    entry.fourth = &safe;
    entry.Clear();
    EXPECT_EQ(entry.id, -1);
    EXPECT_EQ(plain.destroyed, 1);
    EXPECT_EQ(safe.destroyed, 1);
    EXPECT_EQ(plain.GetRefCount(), 0);
    EXPECT_EQ(safe.GetRefCount(), 0);
    EXPECT_EQ(entry.fourth, nullptr);
    for (vhgl::CResource* r : entry.resources) EXPECT_EQ(r, nullptr);
    entry.Clear();  // an empty entry releases nothing
    EXPECT_EQ(plain.destroyed, 1);
}

TEST(WindowMembersCityPlate, PartsStartWithoutACityAndTheirPrimsInOneRange) {
    const COnMapCityNaiseiBarInfoWin bar;
    const COnMapCityKunrenInfoWin pips;
    EXPECT_EQ(bar.cityId, -1);
    EXPECT_EQ(pips.cityId, -1);
    // Queued as one range, each prim must start where the one before it ends.
    CPrim* next = const_cast<CPrimSprt*>(&bar.prims.icon);
    // Four steps from the icon must land exactly on the caption, so a member put between the prims
    // or a changed order breaks the range.
    for (int i = 0; i < 4; ++i) next = next->Next();
    EXPECT_EQ(static_cast<void*>(next), static_cast<const void*>(&bar.caption));
}

TEST(WindowMembersFocus, TheFocusMarkMovesToTheButton) {
    CCmnControl a;
    CCmnControl b;
    FocusButton({&a, &b}, 1);
    EXPECT_EQ(GetWindowLayers().hovered, &b);
    EXPECT_TRUE(b.IsHovered());
    FocusButton({&a, &b}, 2);  // outside the row: nothing moves
    // Index 0 is within the row, yet this variant leaves the mark on b here, where FocusButton
    // with the same index moves it.
    FocusButtonForPad({&a, &b}, 0);
    EXPECT_EQ(GetWindowLayers().hovered, &b);
    FocusButton({&a, &b}, 0);
    EXPECT_FALSE(b.IsHovered());
    // The window layers are shared beyond this test and would keep pointing at a, a local about to
    // go out of scope.
    GetWindowLayers().ClearFocus();
}

}  // namespace
}  // namespace zorel::test
