#pragma once

// The CPU time of the main thread by step: each step marked with a StepScope is charged the
// thread's CPU time between its entry and its exit, less that of the steps marked inside it, so
// that the rows of the table add up to the time measured. A step that swallows what runs inside it
// (a save with its frames) is charged all of it. Off by default: a scope then costs one load and
// one test. Only the thread that started the profile is measured.

#include <array>
#include <cstdint>
#include <string>

enum class ProfileStep : std::uint8_t {
    kHour0,
    kHour0RelationMarks,  // inside hour 0: the marks worked out afresh
    kHour0DailyProcessing,
    kHour0Letters,  // inside the daily processing: the mission letters' checks
    kHour1,
    kHour2,
    kHour3,
    kHour4,
    kHour5,
    kHour6,
    kHour7,
    kHourDay,
    kHour23,
    kJanuary,
    kApril,
    kJuly,
    kOctober,
    kOrdinaryMonth,
    kForceWalk,
    kMarch,
    kBattles,
    kSituationMusic,
    kFrameUpdate,
    kFrameDraw,
    kSaveLoad,
    kDriverTallies,
    kCount,
};

constexpr int kProfileStepCount = static_cast<int>(ProfileStep::kCount);

// The row's name in the table.
[[nodiscard]] const char* ProfileStepName(ProfileStep step);

namespace step_profile_detail {
extern bool g_on;
void Enter(ProfileStep step, bool swallows);
void Leave();
}  // namespace step_profile_detail

// Starts measuring on the calling thread, from zero.
void StartStepProfile();
// Stops measuring; the figures stay until the next start.
void StopStepProfile();
[[nodiscard]] inline bool IsStepProfileOn() { return step_profile_detail::g_on; }

struct StepProfileFigures {
    std::array<double, kProfileStepCount> seconds{};  // by step, without the steps inside it
    std::array<std::uint64_t, kProfileStepCount> entries{};
    double total = 0;        // the measured thread's CPU time from the start to the stop (or now)
    double otherThreads = 0; // the rest of the process's CPU time over the same stretch
};
[[nodiscard]] StepProfileFigures GetStepProfileFigures();

// The table: a row a step with its time, entries and share, the rest of the thread's time, the
// total and the other threads.
[[nodiscard]] std::string FormatStepProfile(const StepProfileFigures& figures);

class StepScope {
public:
    explicit StepScope(ProfileStep step, bool swallows = false) : on_(step_profile_detail::g_on) {
        if (on_) step_profile_detail::Enter(step, swallows);
    }
    ~StepScope() {
        if (on_) step_profile_detail::Leave();
    }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    bool on_;
};
