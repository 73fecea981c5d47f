// Single instance: the stand-in for the game's named mutex "VH_ZORVENHALD_13_MUTEX".
//
// The first instance holds an exclusive flock on a lock file in a per-user folder for as long as it
// lives (the system drops the lock when the process ends, however it ends). A later start finds the
// lock taken, asks the running instance through a Unix-domain socket beside the lock to come to the
// front, and ends. The running instance calls TakeFrontRequest() once per frame; it looks at the
// socket at most every 250 ms (the first call after Acquire looks at once), so most frames cost
// no system call.
//
// The folder is platform::RuntimeFolder() ($XDG_RUNTIME_DIR) when it is set and is a directory owned
// by the user that no one else may write to; otherwise <base>/zorel-<uid> with base /tmp, created with
// mode 0700 and used only when it is a real directory (not a link) owned by the user with mode 0700.
//
// In that folder the lock is the file "<name>.lock" (never removed) and the socket "<name>.sock"
// (mode 0600; a leftover of an ended instance is replaced only by the instance that holds the lock).
// Only requests from a peer with our own user id are taken.
//
// The lock is taken on an open file description of its own, so a second SingleInstance in the same
// process conflicts with the first just as another process does. The lock descriptor is closed on
// exec; a child made by fork() alone would share it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class InstanceResult : std::uint8_t {
    First,        // no other instance runs; this object holds the lock
    AnotherRuns,  // another instance holds it and was asked to come to the front; end this one
    Error,        // the lock could not be taken or checked (no usable folder, a bad name, ...)
};

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock named `name` (kept to [A-Za-z0-9_.-], see SanitizeInstanceName). On First it
    // also starts listening for front requests. An object that already holds a lock releases it first.
    [[nodiscard]] InstanceResult Acquire(const std::string& name);
    // Stops listening, removes the socket and drops the lock. Harmless when nothing is held.
    void Release();
    [[nodiscard]] bool IsHeld() const { return lockFd_ >= 0; }
    // Why the last Acquire gave Error (the step and the system's reason); empty after any other result.
    [[nodiscard]] const std::string& FailureReason() const { return failure_; }

    // Non-blocking; true once for every front request that another instance of the same user sent
    // since the last call that returned true, seen at the latest 250 ms after it came. Always
    // false when nothing is held.
    [[nodiscard]] bool TakeFrontRequest();

private:
    void Poll();
    void ClosePending(int index);

    static constexpr int kMaxPending = 8;
    struct Pending {
        int fd = -1;
        int received = 0;
        std::int64_t deadlineMs = 0;
    };

    int folderFd_ = -1;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::string socketName_;  // file name of the socket inside the folder
    std::string failure_;
    Pending pending_[kMaxPending];
    int requests_ = 0;
    std::int64_t nextPollMs_ = 0;  // monotonic ms before which Poll does not look
};

// The lock name made safe as a file name: every byte outside [A-Za-z0-9_.-] becomes '_', cut to 64
// bytes. Empty when the name is empty.
[[nodiscard]] std::string SanitizeInstanceName(const std::string& name);

// The folder the lock and the socket live in (see above), created and checked; empty when refused.
[[nodiscard]] std::string InstanceFolder();

// Tests only: the base folder of the fallback (normally "/tmp"); an empty base restores "/tmp".
void SetInstanceFallbackBaseForTesting(const std::string& base);

}  // namespace platform
