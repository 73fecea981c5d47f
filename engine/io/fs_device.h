// A file-system device: one worker thread for one drive kind, with eight priority queues of
// requests. It carries out the slow part of every request (opening and closing native files,
// reading and writing in bounded chunks). One step of one request is served per wake; before
// every step the queues are looked at again, so a request of higher priority waits at most one
// chunk. A request that has been served a run of chunks gives its place to the next one of its
// priority.
#pragma once

#include <cstdint>

#include "engine/io/fs_records.h"

namespace vhgl {

class CFsDevice {
public:
    // How the device moves data: chunk sizes in bytes (0 = cannot write) and run lengths.
    struct STransfer {
        std::uint64_t firstRead = 0;
        std::uint64_t nextRead = 0;
        std::uint64_t firstWrite = 0;
        std::uint64_t nextWrite = 0;
        std::uint32_t readRun = 0;
        std::uint32_t writeRun = 0;
    };
    // The parameters of a kind: disc 128 KiB then 256 KiB, runs of 30, no writes; local disk and
    // network 512 KiB, runs of 10.
    [[nodiscard]] static STransfer TransferForKind(int kind);

    CFsDevice(CFileSystem* fileSystem, int kind);
    ~CFsDevice();
    CFsDevice(const CFsDevice&) = delete;
    CFsDevice& operator=(const CFsDevice&) = delete;

    // Starts the worker at a relative priority (-2..2) with the stack size. kFsErrStarted when
    // it runs already, kFsErrThread when the thread cannot be made.
    [[nodiscard]] int StartWorker(int priority, std::uint32_t stackBytes);
    // Appends the request to the tail of its priority's queue and wakes the worker; false when
    // the device is not running or the priority is outside 0-7.
    [[nodiscard]] bool Enqueue(CFsRequest* request);
    // Ends the worker: kFsErrBusy (and nothing changed) while any queue holds a request.
    [[nodiscard]] int Stop();
    [[nodiscard]] bool CanWrite() const;
    [[nodiscard]] bool IsRunning() const;
    [[nodiscard]] int GetKind() const { return kind_; }
    [[nodiscard]] std::int32_t GetDeviceCode() const;
    // The device's unnamed mount (empty name and root), used for native paths.
    [[nodiscard]] CFsMount* GetUnnamedMount() { return &unnamedMount_; }
    [[nodiscard]] STransfer GetTransfer() const;

    // Test seams. Other chunk sizes and run lengths (while nothing is queued).
    void SetTransferForTest(const STransfer& transfer);
    // Called on the worker thread, with no lock held, after each chunk it moved: the request's
    // id, the offset in the file and the bytes. The observer may block (the worker waits).
    using ChunkObserver = void (*)(void* context, std::uint64_t id, std::uint64_t offset, std::uint64_t bytes);
    void SetChunkObserverForTest(ChunkObserver observer, void* context);

private:
    static std::uint32_t ThreadEntry(void* device);
    std::uint32_t ThreadMain();
    // One step of the head request of the highest non-empty queue.
    void ServeOne();
    void RefileLocked();
    [[nodiscard]] CFsRequest* HeadLocked() const;
    [[nodiscard]] bool AnyQueuedLocked() const;
    void AppendLocked(CFsRequest* request, int queue);
    void UnlinkLocked(CFsRequest* request);
    // Takes the request out of its queue and makes its state final (code 0: idle).
    void FinishLocked(CFsRequest* request, int code);
    void ServeOpen(CFsRequest* request);
    void ServeClose(CFsRequest* request);
    void ServeTransfer(CFsRequest* request, bool write);
    [[nodiscard]] int OpenNative(CFsFile* file, std::uint64_t* size);

    CFileSystem* fileSystem_;
    const int kind_;
    CFsMount unnamedMount_;
    bool running_ = false;  // device lock
    STransfer transfer_;
    // The run of chunks (device lock): the request served last, its chunks in a row and its
    // position after the last of them.
    std::uint64_t runId_ = 0;
    bool runMoved_ = false;  // the step served last moved a chunk (an open or a close moves none)
    std::uint32_t runCount_ = 0;
    std::uint64_t runPosition_ = 0;
    platform::Thread thread_;
    platform::Event wake_{platform::ResetMode::Auto};
    mutable platform::CriticalSection lock_;
    CFsRequest* heads_[kFsPriorityCount] = {};
    CFsRequest* tails_[kFsPriorityCount] = {};
    ChunkObserver observer_ = nullptr;
    void* observerContext_ = nullptr;
};

}  // namespace vhgl
