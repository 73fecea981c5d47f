/*
 * Logs a meeting and, in the one mode that has an effect, moves the second officer into the first
 * one's corps and home city. The log is written before the checks, so it also holds meetings that
 * moved nobody.
 */
#include "rules/provisional_meeting_rules.h"

#include "data/game.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/record_ids.h"

namespace {

constexpr int kGoOverMode = 1;

}  // namespace

std::vector<std::string>& GetProvisionalMeetingLog() {
    static std::vector<std::string> log;
    return log;
}

void RunBushouMeeting(int officerA, int officerB, int mode, int flag) {
    GetProvisionalMeetingLog().push_back("Meeting " + std::to_string(officerA) + " " + std::to_string(officerB) + " " +
                                         std::to_string(mode) + " " + std::to_string(flag));
    const CBushou* a = FindBushou(officerA);
    const CBushou* b = FindBushou(officerB);
    if (mode != kGoOverMode || flag != 0 || a == nullptr || b == nullptr || a == b) return;
    const int corps = ReadGundanId(a->gundanId);
    const int city = ReadCityId(a->cityId);
    // Without both a corps and a home city of the first officer there is nowhere to go, so the
    // second one stays put.
    if (corps < 0 || city < 0) return;
    MoveBushouToGundan(officerB, corps, city, kBushouServing, false, true, true, IsPlayerBushou(static_cast<std::uint32_t>(officerB)));
}
