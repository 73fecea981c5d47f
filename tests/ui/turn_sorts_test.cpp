// The ordering of a city's officers by grade, and the merge of two sorted record lists.
#include "ui/instances/turn_sorts.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/bushou.h"
#include "rules/list_sort.h"

namespace {

// The grade is stored in profileCodeE, a byte, so 255 is the largest value a case can use.
CBushou Officer(int id, int grade) {
    CBushou b;
    b.id = static_cast<std::uint16_t>(id);
    b.profileCodeE = static_cast<std::uint8_t>(grade);
    return b;
}

std::vector<int> Ids(const std::vector<const CBushou*>& list) {
    std::vector<int> ids;
    for (const CBushou* b : list) ids.push_back(b->id >= 1300 ? -1 : b->id);
    return ids;
}

// Grade 3 gives 2 and 3, grade 1 gives -1, 8 and 9, grade 0 gives 5, and the ungraded 1 and 7 come
// last.
TEST(TurnSorts, ByGradeThreeToZeroThenTheUngradedTiesByLowerId) {
    const CBushou officers[] = {Officer(5, 0), Officer(7, 4), Officer(2, 3), Officer(9, 1), Officer(1, 255),
                                Officer(3, 3), Officer(1300, 1), Officer(8, 1)};
    std::vector<const CBushou*> list;
    // The list holds pointers into the array, so sorting moves no records.
    for (const CBushou& b : officers) list.push_back(&b);
    SortRecordList(list, CompareBushouByGrade);
    // 1300 reads as id -1 and goes first among grade 1; grades 4 and 255 count as none.
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 3, -1, 8, 9, 5, 1, 7}));
    const CBushou twin = Officer(2, 3);
    // Same id and grade in another object: neither may come before the other, as a sort's
    // comparison requires.
    EXPECT_FALSE(CompareBushouByGrade(&officers[2], &twin));
    EXPECT_FALSE(CompareBushouByGrade(&twin, &officers[2]));
}

// The lists hold pointers, so the expected order can tell a2 from b2 although their ids and grades
// are equal.
TEST(TurnSorts, MergingKeepsOrderAndIgnoresItself) {
    const CBushou a1 = Officer(1, 3);
    const CBushou a2 = Officer(4, 1);
    const CBushou b1 = Officer(2, 3);
    const CBushou b2 = Officer(4, 1);
    const CBushou b3 = Officer(6, 0);
    std::vector<const CBushou*> into{&a1, &a2};
    std::vector<const CBushou*> from{&b1, &b2, &b3};
    MergeRecordList(into, from, CompareBushouByGrade);
    EXPECT_EQ(into, (std::vector<const CBushou*>{&a1, &b1, &a2, &b2, &b3})) << "the equal one of into first";
    EXPECT_TRUE(from.empty());
    const std::vector<const CBushou*> before = into;
    // A merge empties its source, so a list merged into itself must be left alone or it would lose
    // its records.
    MergeRecordList(into, into, CompareBushouByGrade);
    EXPECT_EQ(into, before);
    std::vector<const CBushou*> none;
    MergeRecordList(into, none, CompareBushouByGrade);
    EXPECT_EQ(into, before);
}

}  // namespace
