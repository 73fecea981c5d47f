/*
 * Decides whether the running game has left the course of history. HasHistoryDiverged first tries
 * the option and the number of rulers, then gathers the date and the key officer's city once in a
 * CourseView and tests each live step of kHistoryCourse against it. The first step that is left
 * settles the answer; if none is, the end year decides.
 */
#include "rules/history_course.h"

#include <cstddef>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"

namespace {

constexpr int kCourseFreeHistoryOption = 6;
constexpr int kFewForces = 3;
constexpr int kCourseEndYear = 214;
constexpr int kFlagCount = 100;

struct CourseView {
    int year = 0;
    int month = 0;
    int keyCityForce = -1;  // the force of the key officer's home city; -1 none
};

bool Ruler(int officer) { return IsBushouRuler(FindBushou(officer)); }
bool Player(int officer) { return IsPlayerBushou(static_cast<std::uint32_t>(officer)); }
int Force(int officer) { return GetBushouForceIdById(static_cast<std::uint32_t>(officer)); }
// The city belongs to a force other than the one given; an unowned city does not.
bool HeldByOther(int city, int force) {
    const int owner = GetCityForceIdById(city);
    return owner >= 0 && owner != force;
}

// True means the step's conditions are broken; a single failing condition is enough.
bool Left(const CourseStep& step, const CourseView& v) {
    switch (step.test) {
        case CourseTest::Deadline:
            return v.year >= step.fromYear;
        case CourseTest::StepA:
            return v.year >= 189 || v.keyCityForce != 29 || !Ruler(88);
        case CourseTest::StepB:
            // In 189 the step holds through month 7 and is left from month 8 on.
            return v.year >= 190 || (v.year == 189 && v.month >= 8) || Player(88) || Player(452) || !Ruler(88) ||
                   !Ruler(452) || v.keyCityForce != 29 || Force(333) != 29 || Force(635) != 30 || Force(586) != 5;
        case CourseTest::StepC:
            return v.year >= 191 || v.keyCityForce != 5 || !Ruler(480) || Force(635) != 5 || HeldByOther(17, 5);
        case CourseTest::StepE: {
            // All three cities must belong to force 6, so an unowned one breaks the step, whereas
            // city 41 below may be unowned.
            const bool east = GetCityForceIdById(42) == 6 && GetCityForceIdById(45) == 6 && GetCityForceIdById(43) == 6;
            return HeldByOther(41, 1) || Force(380) != 1 || !east || v.year >= 209;
        }
        case CourseTest::StepG:
            return !Ruler(333);
        case CourseTest::Ruler610:
            return !Ruler(610);
    }
    return false;
}

bool FlagSet(const GameStateBlock& s, int flag) {
    // Eight flags to a byte, lowest bit first: flag 13 is bit 5 of byte 1. A flag out of range
    // reads as not set.
    return flag >= 0 && flag < kFlagCount && (s.scenarioFlagBits[static_cast<std::size_t>(flag / 8)] >> (flag % 8) & 1) != 0;
}

}  // namespace

bool HasHistoryDiverged(std::uint8_t ignoreForceCount) {
    const CGame& game = GetGameData();
    if (game.state.option[kCourseFreeHistoryOption] == 1) return true;
    int rulers = 0;
    for (const CForce& force : game.forces)
        if (force.rulerId < CBushou::kCount) ++rulers;
    // A nonzero ignoreForceCount skips only this test; the steps and the end year still apply.
    if (ignoreForceCount == 0 && rulers <= kFewForces) return true;

    CourseView view;
    view.year = game.GetYear();
    view.month = game.GetMonth();
    const CBushou* key = FindBushou(ReadBushouId(game.state.specialOfficerId));
    // Without a key officer this is -1, which breaks StepA, StepB and StepC whenever one of them
    // is live.
    view.keyCityForce = key == nullptr ? -1 : GetCityForceIdById(ReadCityId(key->cityId));
    for (const CourseStep& step : kHistoryCourse) {
        // A step is live from the setting of its whenSet flag until its whenClear flag is set. A
        // negative whenSet makes it live from the start, and a negative whenClear never ends it.
        const bool live = (step.whenSet < 0 || FlagSet(game.state, step.whenSet)) && !FlagSet(game.state, step.whenClear);
        if (live && Left(step, view)) return true;
    }
    return view.year >= kCourseEndYear;
}
