#include "tests/support/thread_state.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace zorel::test {

long KernelThreadId() { return static_cast<long>(gettid()); }

namespace {

// The thread's state letter (R running, S asleep, ...); 0 when it cannot be read.
char StateOf(const std::string& task) {
    // The state is the field after the command's name, which is in brackets and may hold spaces.
    std::ifstream stat(task + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const std::string::size_type close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return 0;
    return line[close + 2];
}

// True when every thread of the process but the caller is asleep.
bool OthersAsleep() {
    const std::string self = std::to_string(KernelThreadId());
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return false;
    bool asleep = true;
    while (const dirent* entry = readdir(tasks)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == self) continue;
        // A thread that is ending is as good as asleep; one that has ended has no state to read.
        const char state = StateOf("/proc/self/task/" + name);
        if (state != 'S' && state != 'Z' && state != 'X' && state != 0) {
            asleep = false;
            break;
        }
    }
    closedir(tasks);
    return asleep;
}

}  // namespace

bool AsleepInWait(long threadId) {
    const std::string task = "/proc/self/task/" + std::to_string(threadId);
    if (StateOf(task) != 'S') return false;
    // The first number of the syscall file is the call the thread sleeps in.
    std::ifstream syscall(task + "/syscall");
    long number = -1;
    if (!(syscall >> number)) return false;
    return number == SYS_futex;
}

namespace {

// Looks until the thread is seen asleep twice in a row (true) or has ended (false).
template <class Asleep>
bool WaitUntil(long threadId, Asleep asleep) {
    const std::string task = "/proc/self/task/" + std::to_string(threadId);
    int looks = 0;
    while (looks < 2) {
        if (StateOf(task) == 0) return false;  // the thread has ended
        looks = asleep(task) ? looks + 1 : 0;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

bool WaitUntilAsleepInWait(long threadId) {
    return WaitUntil(threadId, [threadId](const std::string&) { return AsleepInWait(threadId); });
}

bool WaitUntilAsleep(long threadId) {
    return WaitUntil(threadId, [](const std::string& task) { return StateOf(task) == 'S'; });
}

void WaitUntilOthersAsleep() {
    int looks = 0;
    while (looks < 2) {
        looks = OthersAsleep() ? looks + 1 : 0;
        std::this_thread::yield();
    }
}

}  // namespace zorel::test
