// How the plain lists lay out and first sort their columns: for every column id of a kind, the
// cell's anchor (0 left, 3 centred, 6 right), the direction a first click sorts in (1 smaller keys
// first, 0 larger first, -1 a column that orders nothing) and, for the kinds that keep their own
// width table, the cell's width. The expectations are written as the id sets of each kind.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "lists/butai_list.h"
#include "lists/entry_list.h"
#include "lists/force_list.h"
#include "lists/gundan_list.h"
#include "lists/gunzei_list.h"
#include "lists/heika_lists.h"

namespace column_layout {
namespace {

constexpr int kLeft = 0;
constexpr int kCentre = 3;
constexpr int kRight = 6;

// An id set written as single ids and ranges: {5, {9, 13}} is 5 and 9 to 13.
struct SIdRange {
    int first;
    int last;
    SIdRange(int id) : first(id), last(id) {}  // NOLINT(google-explicit-constructor)
    SIdRange(int a, int b) : first(a), last(b) {}
};
bool In(int id, std::initializer_list<SIdRange> set) {
    for (const SIdRange& r : set)
        if (id >= r.first && id <= r.last) return true;
    return false;
}

// One kind's columns 0 to lastId against its expected anchor, direction and (when given) width.
template <class Traits, class AnchorOf, class DirectionOf>
void CheckColumns(const char* kind, int lastId, AnchorOf anchor, DirectionOf direction, int (*widthClass)(int) = nullptr) {
    for (int id = 0; id <= lastId; ++id) {
        SCOPED_TRACE(std::string(kind) + " column " + std::to_string(id));
        EXPECT_EQ(Traits::Anchor(id), anchor(id));
        EXPECT_EQ(Traits::DefaultDirection(id), direction(id));
        if (widthClass != nullptr) {
            EXPECT_EQ(Traits::Width(id), 12 + 10 * widthClass(id));
        }
    }
}

TEST(ListColumnLayoutTest, TheUnitListsAnchorsAndFirstDirections) {
    CheckColumns<SButaiListTraits>(
        "unit", 40,
        [](int id) {
            if (In(id, {0, {6, 9}, 13, {16, 21}, 35, 36})) return kRight;
            if (In(id, {1, 2, 5, 34, {37, 40}})) return kLeft;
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
            if (id == 4) return -1;
            return In(id, {{0, 3}, {6, 9}, {11, 14}, 19, 20}) ? 1 : 0;
        });
    EXPECT_STREQ(SForceListTraits::Header(39), "") << "column 39 has an empty header";
}

TEST(ListColumnLayoutTest, TheCorpsListsAnchorsWidthsAndFirstDirections) {
    CheckColumns<SGundanListTraits>(
        "corps", 22,
        [](int id) {
            if (In(id, {0, 4, {12, 20}})) return kRight;
            if (In(id, {1, 2, 5, 6, {9, 11}})) return kCentre;
            return kLeft;
        },
        [](int id) {
            if (id == 3) return -1;
            return In(id, {{0, 2}, {5, 11}}) ? 1 : 0;
        },
        [](int id) {
            if (In(id, {0, 4, {19, 22}})) return 4;
            if (In(id, {1, 2, 6, {9, 18}})) return 8;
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
            return kLeft;
        },
        [](int id) { return In(id, {5, 7, {16, 30}}) ? 0 : 1; },
        [](int id) {
            if (In(id, {1, 3, 12, 13})) return 10;
            if (id == 4) return 12;
            if (In(id, {6, 7, {9, 11}, 14, 15, 19, 20})) return 8;
            if (id == 17) return 6;
            return 4;
        });
}

TEST(ListColumnLayoutTest, TheTroopTypeListsAnchorsAndFirstDirections) {
    CheckColumns<THeikaListTraits<ETroopListKind::TroopTypes>>(
        "troop type", 22,
        [](int id) {
            if (In(id, {{0, 5}})) return kLeft;
            if (In(id, {6, 15, 17, 20, 21})) return kCentre;
            return kRight;
        },
        [](int id) {
            if (id == 5) return -1;
            return In(id, {{0, 4}, 6, 15, 21, 22}) ? 1 : 0;
        });
}

TEST(ListColumnLayoutTest, TheRegisteredOfficerListsFirstDirections) {
    for (int id = 0; id <= 73; ++id) {
        const bool smallerFirst = In(id, {{0, 6}, {9, 13}, 16, 17, 25, 53, 54, {56, 64}, 68, 69});
        EXPECT_EQ(SEntryListTraits::DefaultDirection(id), smallerFirst ? 1 : 0) << "column " << id;
    }
}

}  // namespace
}  // namespace column_layout
