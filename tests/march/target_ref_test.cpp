/*
 * Checks a reference to a map target, held as a kind and an index: its six saved bytes, what
 * reading does with bad values, and how it resolves to nodes, places, cities and armies. Saved
 * bytes are compared with hand-built ones in both byte orders. Reading treats two faults
 * differently: an index outside its table gives an empty reference and the load goes on, while an
 * unknown kind fails the archive. The fixture works on global game data and a small road graph, so
 * it undoes its own setup after each test.
 */
#include "march/target_ref.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/archive.h"
#include "data/game.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "march/target_func.h"
#include "tests/support/bytes.h"
#include "tests/support/road_graph_fixture.h"

namespace {

using zorel::test::ByteWriter;

// The kind (32-bit) and the index (16-bit) of one reference.
constexpr std::uint32_t kRefSize = 6;

std::string Write(STargetRef ref, ArchiveMode mode = ArchiveMode::Write) {
    // Filled with 0x55 so that a byte the writer skips shows up when the result is compared.
    std::string bytes(kRefSize, '\x55');
    CArchive archive;
    EXPECT_TRUE(archive.Open(mode, kRefSize, bytes.data()));
    EXPECT_TRUE(ref.Serialize(archive));
    EXPECT_EQ(archive.Position(), kRefSize);
    return bytes;
}

// Reads one reference into `ref`; returns whether the archive is still good.
bool Read(const std::string& bytes, STargetRef& ref, ArchiveMode mode = ArchiveMode::Read) {
    CArchive archive;
    EXPECT_TRUE(archive.OpenReadOnly(mode, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    const bool result = ref.Serialize(archive);
    EXPECT_EQ(result, !archive.Failed());
    return result;
}

// Two cities joined by a road with a point on it, and their road link.
class TargetRefTest : public ::testing::Test {
protected:
    // The graph's elements are the two targets, 0 and 1, and then the point as element 2. Army 7
    // is put in play through both its record id and its active flag; army 8 stays out of play for
    // the tests that need one.
    void SetUp() override {
        ASSERT_TRUE(zorel::test::LoadRoadGraph("target 0 0 0\ntarget 1 1000 0\npoint p 500 0\nroad 0 p 1\n"));
        CGame& game = GetGameData();
        game.gunzeis[7].id = 7;
        game.gunzeis[8].id = 0xFFFF;  // not in use
        GetGunzeiFunc(7)->flags = gunzei_flag::kActive;
    }
    void TearDown() override {
        GetGameData().gunzeis[7].id = 0xFFFF;
        GetGunzeiFunc(7)->flags = 0;
        zorel::test::ClearRoadGraph();
    }
};

// The indices used are the last valid ones: 1299, 2499, 999, 59, 2 and 2249. The next test shows
// that one more in each table reads back as none.
TEST_F(TargetRefTest, EveryKindRoundTripsInEveryArchiveMode) {
    const struct {
        const char* name;
        STargetRef ref;
        TargetKind kind;
        std::uint16_t index;
    } cases[] = {
        {"none", STargetRef(), TargetKind::None, 0},
        {"officer", STargetRef::Officer(1299), TargetKind::Officer, 1299},
        {"place", STargetRef::Place(GetPlaceFunc(2499)), TargetKind::Place, 2499},
        {"army", STargetRef::Army(GetGunzeiFunc(999)), TargetKind::Army, 999},
        {"force", STargetRef::Force(59), TargetKind::Force, 59},
        {"graph node", STargetRef::Node(FindNodeByElementIndex(2)), TargetKind::GraphNode, 2},
        {"road link", STargetRef::RoadLink(GetRouteAll().At(2249)), TargetKind::RoadLink, 2249},
    };
    const struct {
        ArchiveMode write;
        ArchiveMode read;
        bool swapped;
    } modes[] = {{ArchiveMode::Write, ArchiveMode::Read, false}, {ArchiveMode::WriteSwapped, ArchiveMode::ReadSwapped, true}};
    for (const auto& c : cases) {
        for (const auto& m : modes) {
            SCOPED_TRACE(std::string(c.name) + (m.swapped ? " swapped" : ""));
            EXPECT_EQ(c.ref.Kind(), c.kind);
            const std::string bytes = Write(c.ref, m.write);
            std::string expected = ByteWriter().U32(static_cast<std::uint32_t>(c.kind)).U16(c.index).Str();
            // The 32-bit kind and the 16-bit index are reversed separately. Officer 1299 is
            // 0x0513, so its two bytes change places within the last two positions and never mix
            // with the kind.
            if (m.swapped) {
                std::swap(expected[0], expected[3]);
                std::swap(expected[1], expected[2]);
                std::swap(expected[4], expected[5]);
            }
            EXPECT_EQ(bytes, expected);
            // Starts non-empty, so the "none" case passes only if reading clears what was there.
            STargetRef back = STargetRef::Officer(7);
            EXPECT_TRUE(Read(bytes, back, m.read));
            EXPECT_EQ(back, c.ref);
        }
    }
    // A place reference that names no place writes 0xFFFF and reads back as none.
    const STargetRef noPlace(TargetKind::Place, 2500);
    EXPECT_EQ(noPlace.GetPlace(), nullptr);
    const std::string bytes = Write(noPlace);
    // The kind stays 2, but the index 2500, one past the last place, is replaced by 0xFFFF on
    // writing.
    EXPECT_EQ(bytes, ByteWriter().U32(2).U16(0xFFFF).Str());
    STargetRef back = STargetRef::Officer(3);
    EXPECT_TRUE(Read(bytes, back));
    EXPECT_TRUE(back.IsNone());
}

// Here `good` says whether the archive is still usable, not whether a target was found: the
// reference ends up empty in all ten cases.
TEST_F(TargetRefTest, ReadingTakesNoneAndRefusesOnlyUnknownKinds) {
    const struct {
        const char* name;
        std::uint32_t kind;
        std::uint16_t index;
        bool good;
    } cases[] = {
        {"none with an index", 0, 17, true},
        {"officer past the table", 1, 1300, true},
        {"place none", 2, 0xFFFF, true},
        {"place past the table", 2, 2500, true},
        {"army past the table", 3, 1000, true},
        {"force past the table", 4, 60, true},
        {"element past the graph", 5, 3, true},
        {"road link past the table", 6, 2250, true},
        {"kind 7", 7, 0, false},
        {"kind all ones", 0xFFFFFFFF, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as an army, so a refused read that left the old value in place would be caught as
        // well.
        STargetRef ref = STargetRef::Army(GetGunzeiFunc(1));
        EXPECT_EQ(Read(ByteWriter().U32(c.kind).U16(c.index).Str(), ref), c.good);
        EXPECT_TRUE(ref.IsNone());
        EXPECT_EQ(ref.GetMapTarget(), nullptr);
    }
}

TEST_F(TargetRefTest, ResolvingByKind) {
    // An army out of play: not valid, so no node; still equal to another reference to it.
    GetGunzeiFunc(8)->SetCurrentNode(GetNode(0));
    const STargetRef inactive = STargetRef::Army(GetGunzeiFunc(8));
    EXPECT_FALSE(inactive.IsValid());
    // Army 8 was given a node above, so the null comes from its being out of play and not from a
    // missing node.
    EXPECT_EQ(inactive.GetNode(), nullptr);
    EXPECT_TRUE(inactive.Equals(STargetRef::Army(GetGunzeiFunc(8))));
    EXPECT_FALSE(inactive.Equals(STargetRef::Army(GetGunzeiFunc(7))));
    // The node belongs to the fixture's graph, which TearDown clears while the army table lives
    // on, so the army must not keep pointing at it.
    GetGunzeiFunc(8)->SetCurrentNode(nullptr);

    // An army in play: its node; no place through GetTargetFunc, itself through GetMapTarget.
    GetGunzeiFunc(7)->SetCurrentNode(GetNode(1));
    const STargetRef army = STargetRef::Army(GetGunzeiFunc(7));
    EXPECT_EQ(army.GetNode(), GetNode(1));
    EXPECT_EQ(army.GetNextNode(), GetNode(1)) << "at the end of its path";
    EXPECT_EQ(army.GetTargetFunc(), nullptr);
    EXPECT_EQ(army.GetMapTarget(), GetGunzeiFunc(7));
    GetGunzeiFunc(7)->SetCurrentNode(nullptr);

    EXPECT_TRUE(STargetRef().Equals(STargetRef()));
    // An empty reference also has index 0, so the comparison has to look at the kind too.
    EXPECT_FALSE(STargetRef().Equals(STargetRef::Officer(0)));

    // A road point resolves to the nearest target node's city.
    const STargetRef point = STargetRef::Node(FindNodeByElementIndex(2));
    EXPECT_EQ(point.GetNode(), FindNodeByElementIndex(2));
    // The point at 500 lies equally far from the targets at 0 and 1000, so this also pins down the
    // tie: city 0 wins.
    EXPECT_EQ(point.GetCity(), &GetGameData().cities[0]);
    const STargetRef city = STargetRef::Node(GetNode(1));
    EXPECT_EQ(city.GetTargetFunc(), GetPlaceFunc(1));
    // The way back: node 1 gives place 1 above, and place 1 gives node 1 here.
    EXPECT_EQ(STargetRef::Place(GetPlaceFunc(1)).GetNode(), GetNode(1));

    // Setters: SetTarget with nothing keeps the reference, SetCity past the cities clears it.
    STargetRef ref = STargetRef::Officer(4);
    ref.SetTarget(nullptr);
    EXPECT_EQ(ref, STargetRef::Officer(4));
    CCity far;
    far.id = 60;
    ref.SetCity(&far);
    // City ids end at 59. Place 60 does exist, but it is the first town's, so id 60 must not
    // become a reference to it.
    EXPECT_TRUE(ref.IsNone());
    GetGameData().gates[3].id = 3;
    ref.SetGate(&GetGameData().gates[3]);
    // Gate 3 is place 363: a gate's place is its number plus 360.
    EXPECT_EQ(ref.GetPlace(), GetPlaceFunc(363));
}

}  // namespace
