/*
 * Splits one thread's CPU time among nested steps by keeping a stack of open steps and the clock
 * reading of the last change. Each entry or exit charges the time since that reading to the step
 * then innermost and moves the reading forward. StartStepProfile clears the shared g_state and
 * turns the flag on, StepScope objects drive Enter and Leave, and StopStepProfile freezes the end
 * readings. GetStepProfileFigures derives the totals from them and FormatStepProfile makes the
 * text.
 */
#include "app/step_profile.h"

#include <pthread.h>
#include <time.h>

#include <cstdio>

namespace step_profile_detail {
// Each StepScope copies this flag when it is built and tests its copy when it ends, so a scope
// opened while the profile was off never calls Leave.
bool g_on = false;
}  // namespace step_profile_detail

namespace {

constexpr int kMostDepth = 32;

struct ProfileState {
    pthread_t thread{};
    StepProfileFigures figures;
    double startThread = 0;
    double startProcess = 0;
    double stopThread = 0;
    double stopProcess = 0;
    bool stopped = false;
    // The open steps, innermost last, and the thread time when the innermost was last charged.
    std::array<ProfileStep, kMostDepth> open{};
    int depth = 0;
    // Steps entered inside a swallowing step, which the swallowing step is charged for.
    int swallowed = 0;
    double mark = 0;
};

ProfileState g_state;

double ClockSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ThreadSeconds() { return ClockSeconds(CLOCK_THREAD_CPUTIME_ID); }

bool OnProfiledThread() { return pthread_equal(pthread_self(), g_state.thread) != 0; }

// Indexed by ProfileStep, so the order must follow the enum; a name left out at the end would
// leave a null pointer there, not a compile error.
constexpr std::array<const char*, kProfileStepCount> kNames = {
    "hour 0",
    "hour 0: relation marks",
    "hour 0: daily processing",
    "hour 0: letters",
    "hour 1",
    "hour 2",
    "hour 3",
    "hour 4",
    "hour 5",
    "hour 6",
    "hour 7",
    "hours 8-22",
    "hour 23",
    "month: January",
    "month: April",
    "month: July",
    "month: October",
    "month: ordinary",
    "computer forces' walk",
    "march",
    "battles",
    "situation music",
    "frames: update",
    "frames: draw and present",
    "save and load",
    "driver tallies",
};

}  // namespace

namespace step_profile_detail {

// Example: step A enters at 1.0 s, B inside it at 1.5, B leaves at 1.7 and A at 2.0. A is charged
// 0.5 + 0.3 and B 0.2, which together make the 1.0 s that passed.
void Enter(ProfileStep step, bool swallows) {
    if (!OnProfiledThread()) return;
    if (g_state.swallowed > 0) {
        ++g_state.swallowed;
        return;
    }
    const double now = ThreadSeconds();
    if (g_state.depth > 0) {
        g_state.figures.seconds[static_cast<std::size_t>(g_state.open[g_state.depth - 1])] += now - g_state.mark;
    }
    g_state.mark = now;
    ++g_state.figures.entries[static_cast<std::size_t>(step)];
    if (g_state.depth < kMostDepth) g_state.open[g_state.depth] = step;
    ++g_state.depth;
    // The count is 1 for the swallowing step itself; a frame entered inside a save makes it 2, and
    // Leave takes it back to 1 without touching the clock or the stack.
    if (swallows) g_state.swallowed = 1;
}

void Leave() {
    // The depth is 0 when the profile was started again inside an open scope: that scope's exit
    // then has nothing to close.
    if (!OnProfiledThread() || g_state.depth == 0) return;
    if (g_state.swallowed > 1) {
        --g_state.swallowed;
        return;
    }
    g_state.swallowed = 0;
    const double now = ThreadSeconds();
    if (g_state.depth <= kMostDepth) {
        g_state.figures.seconds[static_cast<std::size_t>(g_state.open[g_state.depth - 1])] += now - g_state.mark;
    }
    g_state.mark = now;
    --g_state.depth;
}

}  // namespace step_profile_detail

const char* ProfileStepName(ProfileStep step) {
    const auto n = static_cast<std::size_t>(step);
    return n < kNames.size() ? kNames[n] : "?";
}

void StartStepProfile() {
    g_state = ProfileState{};
    g_state.thread = pthread_self();
    g_state.startThread = ThreadSeconds();
    g_state.startProcess = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    g_state.mark = g_state.startThread;
    // Set last, once the thread and the start readings are in place.
    step_profile_detail::g_on = true;
}

void StopStepProfile() {
    if (!step_profile_detail::g_on) return;
    // Steps still open are charged up to here.
    if (OnProfiledThread() && g_state.depth > 0 && g_state.depth <= kMostDepth) {
        const double now = ThreadSeconds();
        g_state.figures.seconds[static_cast<std::size_t>(g_state.open[g_state.depth - 1])] += now - g_state.mark;
        g_state.mark = now;
    }
    step_profile_detail::g_on = false;
    // The thread clock is the caller's, so the profiled thread has to be the one that stops the
    // profile for the total to be its own.
    g_state.stopThread = ThreadSeconds();
    g_state.stopProcess = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    g_state.stopped = true;
}

StepProfileFigures GetStepProfileFigures() {
    StepProfileFigures figures = g_state.figures;
    // While the profile runs, the time since the last mark is not yet in a row and shows up in the
    // rest of the loop.
    const double thread = g_state.stopped ? g_state.stopThread : ThreadSeconds();
    const double process = g_state.stopped ? g_state.stopProcess : ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    figures.total = thread - g_state.startThread;
    figures.otherThreads = (process - g_state.startProcess) - figures.total;
    return figures;
}

std::string FormatStepProfile(const StepProfileFigures& figures) {
    std::string text;
    char line[160];
    const double total = figures.total > 0 ? figures.total : 1e-9;
    double listed = 0;
    text += "profile: main thread CPU by step\n";
    std::snprintf(line, sizeof line, "profile: %-26s %10s %10s %7s\n", "step", "seconds", "entries", "share");
    text += line;
    for (int s = 0; s < kProfileStepCount; ++s) {
        const double seconds = figures.seconds[static_cast<std::size_t>(s)];
        listed += seconds;
        std::snprintf(line, sizeof line, "profile: %-26s %10.3f %10llu %6.1f%%\n", ProfileStepName(static_cast<ProfileStep>(s)),
                      seconds, static_cast<unsigned long long>(figures.entries[static_cast<std::size_t>(s)]),
                      100.0 * seconds / total);
        text += line;
    }
    const double rest = figures.total - listed;
    std::snprintf(line, sizeof line, "profile: %-26s %10.3f %10s %6.1f%%\n", "rest of the loop", rest, "", 100.0 * rest / total);
    text += line;
    std::snprintf(line, sizeof line, "profile: %-26s %10.3f %10s %6.1f%%\n", "total", figures.total, "", 100.0);
    text += line;
    std::snprintf(line, sizeof line, "profile: %-26s %10.3f\n", "other threads", figures.otherThreads);
    text += line;
    return text;
}
