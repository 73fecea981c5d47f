// How the plain lists lay out and first sort their columns: for every column id of a kind, the
// cell's anchor (0 left, 3 centred, 6 right), the direction a first click sorts in (1 smaller keys
// first, 0 larger first, -1 a column that orders nothing) and, for the kinds that keep their own
// width table, the cell's width. The expectations are written as the id sets of each kind.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "lists/butai_list.h"
#include "lists/city_list.h"
#include "lists/entry_list.h"
#include "lists/force_list.h"
#include "lists/gundan_list.h"
#include "lists/gunzei_list.h"
#include "lists/heika_lists.h"
#include "lists/item_list.h"
#include "lists/jisseki_list.h"
#include "lists/kingdom_list.h"
#include "lists/master_lists.h"
#include "lists/rank_list.h"

namespace column_layout {
namespace {

// Calls the static column functions of each list's traits type and compares the results with
// expected values, without opening a list or building any rows. Kinds whose ids run without gaps
// go through CheckColumns, which takes the expectations as small functions of the id. The other
// width and anchor tests use tables of hand-picked columns, some of which already hold the results
// of the traits calls. Wherever a width is checked, the table or function gives a width class, and
// the expected width is 12 + 10 times that class.
constexpr int kLeft = 0;
constexpr int kCentre = 3;
constexpr int kRight = 6;

// An id set written as single ids and ranges: {5, {9, 13}} is 5 and 9 to 13.
struct SIdRange {
    int first;
    int last;
    // Left implicit on purpose, so that a bare number inside a braced set converts to a range of
    // one id. Made explicit, sets such as {5, {9, 13}} would no longer compile.
    SIdRange(int id) : first(id), last(id) {}  // NOLINT(google-explicit-constructor)
    SIdRange(int a, int b) : first(a), last(b) {}
};
// Both ends of a range count as inside. The order of the ranges and any overlap make no
// difference, and an empty set, or a range whose first exceeds its last, matches nothing.
bool In(int id, std::initializer_list<SIdRange> set) {
    for (const SIdRange& r : set)
        if (id >= r.first && id <= r.last) return true;
    return false;
}

// One kind's columns 0 to lastId against its expected anchor, direction and (when given) width.
template <class Traits, class AnchorOf, class DirectionOf>
void CheckColumns(const char* kind, int lastId, AnchorOf anchor, DirectionOf direction, int (*widthClass)(int) = nullptr) {
    // The last id is included, so a kind called with 22 has 23 columns checked.
    for (int id = 0; id <= lastId; ++id) {
        // The expectations below sit in a shared helper, so without this trace a failure would not
        // tell which list or column it came from.
        SCOPED_TRACE(std::string(kind) + " column " + std::to_string(id));
        EXPECT_EQ(Traits::Anchor(id), anchor(id));
        EXPECT_EQ(Traits::DefaultDirection(id), direction(id));
        if (widthClass != nullptr) {
            // Class 4 gives a width of 52, and class 50 gives 512.
            EXPECT_EQ(Traits::Width(id), 12 + 10 * widthClass(id));
        }
    }
}

TEST(ListColumnLayoutTest, TheUnitListsAnchorsAndFirstDirections) {
    // No width function is passed, so only the anchor and the direction of columns 0 to 40 are
    // compared.
    CheckColumns<SButaiListTraits>(
        "unit", 40,
        [](int id) {
            if (In(id, {0, {6, 9}, 13, {16, 21}, 35, 36})) return kRight;
            if (In(id, {1, 2, 5, 34, {37, 40}})) return kLeft;
            // Reached by the ids in neither set, which are 3, 4, 10 to 12, 14, 15 and 22 to 33.
            return kCentre;
        },
        [](int id) { return In(id, {{5, 9}, 13, {16, 40}}) ? 0 : 1; });
}

TEST(ListColumnLayoutTest, TheForceListsAnchorsAndFirstDirections) {
    CheckColumns<SForceListTraits>(
        "force", 39,
        [](int id) {
            if (In(id, {2, 3, 6, 11, 19, 20, 22, 36})) return kCentre;
            if (In(id, {4, {7, 9}, {12, 14}, 39})) return kLeft;
            return kRight;
        },
        [](int id) {
            // Column 4 has to be picked out first: it lies in none of the ranges below and would
            // otherwise be expected to sort larger first.
            if (id == 4) return -1;
            return In(id, {{0, 3}, {6, 9}, {11, 14}, 19, 20}) ? 1 : 0;
        });
    // The texts are compared by content, and a null header would fail, so the column must return a
    // real but empty string.
    EXPECT_STREQ(SForceListTraits::Header(39), "") << "column 39 has an empty header";
}

TEST(ListColumnLayoutTest, TheCorpsListsAnchorsWidthsAndFirstDirections) {
    CheckColumns<SGundanListTraits>(
        "corps", 22,
        [](int id) {
            if (In(id, {0, 4, {12, 20}})) return kRight;
            if (In(id, {1, 2, 5, 6, {9, 11}})) return kCentre;
            // What remains here is 3, 7, 8, 21 and 22.
            return kLeft;
        },
        [](int id) {
            // Without this line column 3 would fall between the two ranges below and be expected
            // to give 0.
            if (id == 3) return -1;
            return In(id, {{0, 2}, {5, 11}}) ? 1 : 0;
        },
        [](int id) {
            if (In(id, {0, 4, {19, 22}})) return 4;
            if (In(id, {1, 2, 6, {9, 18}})) return 8;
            // The one very wide column, 12 + 10 * 50 = 512, is also the one that orders nothing.
            if (id == 3) return 50;
            if (id == 5) return 6;
            return 12;  // 7 and 8
        });
}

TEST(ListColumnLayoutTest, TheArmyListsAnchorsWidthsAndFirstDirections) {
    CheckColumns<SGunzeiListTraits>(
        "army", 30,
        [](int id) {
            if (In(id, {0, 5, 7, {16, 28}})) return kRight;
            if (In(id, {2, 6, 8, {10, 13}})) return kCentre;
            // Left over are 1, 3, 4, 9, 14, 15, 29 and 30. The last two start larger first like
            // the right-aligned figures before them, so the anchor does not decide the direction.
            return kLeft;
        },
        [](int id) { return In(id, {5, 7, {16, 30}}) ? 0 : 1; },
        [](int id) {
            if (In(id, {1, 3, 12, 13})) return 10;
            if (id == 4) return 12;
            if (In(id, {6, 7, {9, 11}, 14, 15, 19, 20})) return 8;
            if (id == 17) return 6;
            // Covers 0, 2, 5, 8, 16, 18 and 21 to 30, each 52 wide.
            return 4;
        });
}

TEST(ListColumnLayoutTest, TheTroopTypeListsAnchorsAndFirstDirections) {
    CheckColumns<THeikaListTraits<ETroopListKind::TroopTypes>>(
        "troop type", 22,
        [](int id) {
            // The double braces matter: {{0, 5}} is the range 0 to 5, while {0, 5} would be the
            // two single ids 0 and 5.
            if (In(id, {{0, 5}})) return kLeft;
            if (In(id, {6, 15, 17, 20, 21})) return kCentre;
            return kRight;
        },
        [](int id) {
            if (id == 5) return -1;
            // Column 22 is right-aligned yet starts with smaller keys, and column 20 is centred
            // yet starts with larger ones, so neither can be derived from the other.
            return In(id, {{0, 4}, 6, 15, 21, 22}) ? 1 : 0;
        });
}

TEST(ListColumnLayoutTest, TheItemListsAnchorsWidthsAndFirstDirections) {
    CheckColumns<SItemListTraits>(
        "item", 28,
        [](int id) {
            if (In(id, {0, 6, 9, 10, 14})) return kRight;
            if (In(id, {1, 2, 23, 24})) return kLeft;
            return kCentre;
        },
        [](int id) { return In(id, {6, 9, {10, 13}, {23, 28}}) ? 0 : 1; },
        [](int id) {
            // Indexed directly by column id, so it needs one entry more than the last id passed
            // above: 29 entries for 0 to 28. Raising that id without adding an entry would read
            // past the end. Column 10 has class 5, which makes it 62 wide.
            static constexpr int kClasses[29] = {4, 12, 14, 4, 4, 10, 6, 10, 8, 4, 5, 4, 4, 4, 4,
                                                 8, 8,  10, 4, 10, 8, 8, 8, 4, 4, 8, 8, 8, 6};
            return kClasses[id];
        });
}

TEST(ListColumnLayoutTest, TheRankListsAnchorsWidthsAndFirstDirections) {
    CheckColumns<SRankListTraits>(
        "rank", 14,
        [](int id) {
            if (In(id, {1, 2, 12, 13})) return kLeft;
            if (In(id, {9, 11, 14})) return kCentre;
            return kRight;
        },
        [](int id) {
            // Column 12 is also the widest, at class 44 or 452.
            if (id == 12) return -1;
            return In(id, {{0, 2}, 11}) ? 1 : 0;
        },
        [](int id) {
            // Fifteen entries for ids 0 to 14; the two must grow together.
            static constexpr int kClasses[15] = {4, 8, 12, 8, 4, 4, 4, 4, 4, 8, 10, 8, 44, 18, 8};
            return kClasses[id];
        });
}

// The skill, tactics and town lists set out every column from the left but the tactic's figure
// and the town's id, which stand right.
TEST(ListColumnLayoutTest, TheSkillTacticsAndTownListsAnchorsAndWidths) {
    // The three traits are different types and cannot be looped over, so each row stores the
    // results of its own calls next to the expected values.
    struct Case {
        const char* kind;
        int column;
        int anchor;
        int widthClass;
        int anchorOf, widthOf;
    };
    using Skill = TMasterListTraits<CSkill>;
    using Tactics = TMasterListTraits<CTactics>;
    using Town = TMasterListTraits<CTown>;
    // The calls run while the table is built. The kind and column fields serve only the failure
    // message, so the column number must be kept equal to the argument of the two calls in its
    // row. For tactics the table steps from column 5 to 29, with the same expected layout for
    // both.
    const Case cases[] = {
        {"skill", 0, kLeft, 4, Skill::Anchor(0), Skill::Width(0)},      {"skill", 1, kLeft, 4, Skill::Anchor(1), Skill::Width(1)},
        {"skill", 2, kLeft, 6, Skill::Anchor(2), Skill::Width(2)},      {"skill", 3, kLeft, 40, Skill::Anchor(3), Skill::Width(3)},
        {"skill", 4, kLeft, 20, Skill::Anchor(4), Skill::Width(4)},     {"tactics", 0, kLeft, 4, Tactics::Anchor(0), Tactics::Width(0)},
        {"tactics", 1, kLeft, 10, Tactics::Anchor(1), Tactics::Width(1)}, {"tactics", 2, kLeft, 14, Tactics::Anchor(2), Tactics::Width(2)},
        {"tactics", 3, kLeft, 54, Tactics::Anchor(3), Tactics::Width(3)}, {"tactics", 4, kRight, 4, Tactics::Anchor(4), Tactics::Width(4)},
        {"tactics", 5, kLeft, 4, Tactics::Anchor(5), Tactics::Width(5)},  {"tactics", 29, kLeft, 4, Tactics::Anchor(29), Tactics::Width(29)},
        {"town", 0, kRight, 8, Town::Anchor(0), Town::Width(0)},        {"town", 1, kLeft, 4, Town::Anchor(1), Town::Width(1)},
        {"town", 2, kLeft, 5, Town::Anchor(2), Town::Width(2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.anchorOf, c.anchor) << c.kind << " column " << c.column;
        EXPECT_EQ(c.widthOf, 12 + 10 * c.widthClass) << c.kind << " column " << c.column;
    }
}

// The city list's tab columns: width class, anchor and first direction of each, as its column
// vocabulary gives them (column 10's details order nothing).
TEST(ListColumnLayoutTest, TheCityListsTabColumnsWidthsAnchorsAndFirstDirections) {
    struct Column {
        int id, widthClass, anchor, direction;
    };
    // Ids absent from the table, such as 2, 7 and 13, are not checked. In each row the second
    // number is the class rather than the width: column 18 has class 7, so its width must be 82.
    const Column columns[] = {
        {1, 4, kLeft, 1}, {3, 4, kCentre, 1}, {4, 4, kCentre, 1}, {5, 4, kCentre, 0}, {6, 40, kLeft, 0}, {8, 8, kCentre, 1},
        {9, 8, kCentre, 1}, {10, 46, kLeft, -1}, {11, 4, kRight, 1}, {12, 6, kLeft, 1}, {14, 8, kLeft, 1}, {15, 8, kCentre, 1},
        {16, 8, kCentre, 1}, {17, 8, kCentre, 1}, {18, 7, kRight, 0}, {19, 7, kRight, 0}, {21, 8, kRight, 0}, {22, 7, kRight, 0},
        {23, 8, kRight, 0}, {25, 6, kRight, 0}, {26, 8, kRight, 0}, {28, 4, kRight, 0}, {29, 4, kCentre, 0}, {30, 4, kRight, 0},
        {31, 30, kLeft, 0}, {32, 4, kRight, 0}, {33, 34, kLeft, 0}, {34, 4, kRight, 0}, {35, 30, kLeft, 0}, {36, 8, kRight, 0},
        {37, 8, kRight, 0}, {38, 8, kRight, 0}, {39, 46, kLeft, 0}, {41, 4, kRight, 0}, {43, 4, kRight, 0}, {44, 4, kRight, 0},
        {45, 4, kRight, 0}, {46, 4, kRight, 0}, {49, 8, kCentre, 1}, {50, 6, kRight, 0}, {51, 6, kRight, 0}, {52, 6, kRight, 0},
        {53, 8, kRight, 0}, {54, 8, kRight, 0}, {55, 8, kRight, 0}, {56, 8, kRight, 0}, {58, 4, kLeft, 0}, {60, 4, kCentre, 0},
        {63, 6, kRight, 0}, {64, 6, kRight, 0}, {65, 10, kRight, 0},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(testing::Message() << "city column " << c.id);
        EXPECT_EQ(SCityListTraits::Width(c.id), 12 + 10 * c.widthClass);
        EXPECT_EQ(SCityListTraits::Anchor(c.id), c.anchor);
        EXPECT_EQ(SCityListTraits::DefaultDirection(c.id), c.direction);
    }
}

// The achievement, key-retainer skill and state-title lists' columns: width class and anchor;
// every column of the key-retainer skill and state-title lists starts ascending.
TEST(ListColumnLayoutTest, TheAchievementKeyRetainerAndTitleListsWidthsAndAnchors) {
    // Here width and anchorOf are what the traits returned, while widthClass and anchor are what
    // is expected.
    struct Column {
        const char* kind;
        int id, widthClass, anchor, width, anchorOf;
    };
    using Juushin = TMasterListTraits<CJuushinSkill>;
    const Column columns[] = {
        {"achievement", 0, 4, kRight, SJissekiListTraits::Width(0), SJissekiListTraits::Anchor(0)},
        {"achievement", 1, 28, kLeft, SJissekiListTraits::Width(1), SJissekiListTraits::Anchor(1)},
        {"achievement", 2, 4, kCentre, SJissekiListTraits::Width(2), SJissekiListTraits::Anchor(2)},
        {"achievement", 3, 4, kRight, SJissekiListTraits::Width(3), SJissekiListTraits::Anchor(3)},
        {"achievement", 4, 4, kRight, SJissekiListTraits::Width(4), SJissekiListTraits::Anchor(4)},
        {"achievement", 5, 8, kCentre, SJissekiListTraits::Width(5), SJissekiListTraits::Anchor(5)},
        {"achievement", 6, 52, kLeft, SJissekiListTraits::Width(6), SJissekiListTraits::Anchor(6)},
        {"achievement", 7, 30, kLeft, SJissekiListTraits::Width(7), SJissekiListTraits::Anchor(7)},
        {"key-retainer skill", 0, 4, kLeft, Juushin::Width(0), Juushin::Anchor(0)},
        {"key-retainer skill", 1, 8, kLeft, Juushin::Width(1), Juushin::Anchor(1)},
        {"key-retainer skill", 2, 8, kLeft, Juushin::Width(2), Juushin::Anchor(2)},
        {"key-retainer skill", 3, 40, kLeft, Juushin::Width(3), Juushin::Anchor(3)},
        {"key-retainer skill", 4, 8, kCentre, Juushin::Width(4), Juushin::Anchor(4)},
        {"state title", 0, 4, kRight, SKingdomListTraits::Width(0), SKingdomListTraits::Anchor(0)},
        {"state title", 1, 4, kLeft, SKingdomListTraits::Width(1), SKingdomListTraits::Anchor(1)},
        {"state title", 2, 6, kLeft, SKingdomListTraits::Width(2), SKingdomListTraits::Anchor(2)},
        {"state title", 3, 60, kLeft, SKingdomListTraits::Width(3), SKingdomListTraits::Anchor(3)},
    };
    for (const Column& c : columns) {
        EXPECT_EQ(c.width, 12 + 10 * c.widthClass) << c.kind << " column " << c.id;
        EXPECT_EQ(c.anchorOf, c.anchor) << c.kind << " column " << c.id;
    }
    // These two loops cover the same ids as the table rows of their kinds, 0 to 4 and 0 to 3.
    for (int id = 0; id <= 4; ++id) EXPECT_EQ(Juushin::DefaultDirection(id), 1) << "key-retainer skill column " << id;
    for (int id = 0; id <= 3; ++id) EXPECT_EQ(SKingdomListTraits::DefaultDirection(id), 1) << "state title column " << id;
}

TEST(ListColumnLayoutTest, TheRegisteredOfficerListsFirstDirections) {
    for (int id = 0; id <= 73; ++id) {
        // The set names the columns that start with smaller keys; every other id up to 73 must
        // give 0, so a column returning -1 would fail.
        const bool smallerFirst = In(id, {{0, 6}, {9, 13}, 16, 17, 25, 53, 54, {56, 64}, 68, 69});
        EXPECT_EQ(SEntryListTraits::DefaultDirection(id), smallerFirst ? 1 : 0) << "column " << id;
    }
}

}  // namespace
}  // namespace column_layout
