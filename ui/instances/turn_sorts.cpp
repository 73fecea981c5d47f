/*
 * Orders two officers by grade and then by id. GradeOf reduces a null officer or a grade outside
 * the range to -1, which places them last.
 */
#include "ui/instances/turn_sorts.h"

#include <cstdint>

#include "data/bushou.h"
#include "rules/record_ids.h"

namespace {

constexpr int kTopGrade = 3;

int GradeOf(const CBushou* officer) {
    if (officer == nullptr) return -1;
    // Read as signed, so a byte of 0xFF becomes -1 and fails the range check.
    const int grade = static_cast<std::int8_t>(officer->profileCodeE);
    return grade >= 0 && grade <= kTopGrade ? grade : -1;
}

}  // namespace

bool CompareBushouByGrade(const CBushou* a, const CBushou* b) {
    const int ga = GradeOf(a);
    const int gb = GradeOf(b);
    if (ga != gb) return ga > gb;
    return ReadOwnBushouId(a) < ReadOwnBushouId(b);
}
