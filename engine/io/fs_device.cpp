#include "engine/io/fs_device.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <utility>

#include "engine/io/fs_block_cache.h"

namespace vhgl {
namespace {

constexpr std::uint64_t kKiB = 1024;

}  // namespace

CFsDevice::STransfer CFsDevice::TransferForKind(int kind) {
    STransfer t;
    if (kind == kFsDeviceDisc) {
        t.firstRead = 128 * kKiB;
        t.nextRead = 256 * kKiB;
        t.readRun = 30;
    } else {
        t.firstRead = t.nextRead = 512 * kKiB;
        t.firstWrite = t.nextWrite = 512 * kKiB;
        t.readRun = t.writeRun = 10;
    }
    return t;
}

CFsDevice::CFsDevice(CFileSystem* fileSystem, int kind) : fileSystem_(fileSystem), kind_(kind) {
    unnamedMount_.device = this;
}

CFsDevice::~CFsDevice() {
    // The file system stops its devices before destroying them; a device still running here
    // has nothing queued (its requests were released), so Stop succeeds.
    [[maybe_unused]] const int stopped = Stop();
    assert(stopped == kFsOk);
}

int CFsDevice::StartWorker(int priority, std::uint32_t stackBytes) {
    platform::CriticalSectionGuard hold(lock_);
    if (running_) return kFsErrStarted;
    unnamedMount_.name[0] = '\0';
    unnamedMount_.root[0] = '\0';
    unnamedMount_.current[0] = '\0';
    unnamedMount_.device = this;
    transfer_ = TransferForKind(kind_);
    runId_ = 0;
    runMoved_ = false;
    runCount_ = 0;
    runPosition_ = 0;
    platform::Thread thread;
    if (!thread.Create(&CFsDevice::ThreadEntry, this, stackBytes, "")) return kFsErrThread;
    // Relative priorities -2..2 are the kernel stand-in's indexes 1..5.
    thread.SetPriority(std::clamp(priority, -2, 2) + platform::kPriorityNormal);
    thread_ = std::move(thread);
    running_ = true;
    if (!thread_.Start()) {
        running_ = false;
        thread_ = platform::Thread();
        return kFsErrThread;
    }
    return kFsOk;
}

bool CFsDevice::Enqueue(CFsRequest* request) {
    platform::CriticalSectionGuard hold(lock_);
    if (!running_ || request == nullptr) return false;
    int priority;
    {
        platform::CriticalSectionGuard holdRequest(request->lock);
        priority = request->priority;
    }
    if (priority < 0 || priority >= kFsPriorityCount) return false;
    AppendLocked(request, priority);
    wake_.Set();
    return true;
}

int CFsDevice::Stop() {
    {
        platform::CriticalSectionGuard hold(lock_);
        if (AnyQueuedLocked()) return kFsErrBusy;
        if (!running_) return kFsOk;
        running_ = false;
        wake_.Set();
    }
    (void)thread_.Join(platform::kInfinite);
    thread_ = platform::Thread();
    return kFsOk;
}

bool CFsDevice::CanWrite() const {
    platform::CriticalSectionGuard hold(lock_);
    return transfer_.firstWrite > 0 && transfer_.nextWrite > 0;
}

bool CFsDevice::IsRunning() const {
    platform::CriticalSectionGuard hold(lock_);
    return running_;
}

std::int32_t CFsDevice::GetDeviceCode() const {
    switch (kind_) {
        case kFsDeviceDisc: return kFsDeviceCodeDisc;
        case kFsDeviceHdd: return kFsDeviceCodeHdd;
        default: return kFsDeviceCodeNw;
    }
}

CFsDevice::STransfer CFsDevice::GetTransfer() const {
    platform::CriticalSectionGuard hold(lock_);
    return transfer_;
}

void CFsDevice::SetTransferForTest(const STransfer& transfer) {
    platform::CriticalSectionGuard hold(lock_);
    transfer_ = transfer;
}

void CFsDevice::SetChunkObserverForTest(ChunkObserver observer, void* context) {
    platform::CriticalSectionGuard hold(lock_);
    observer_ = observer;
    observerContext_ = context;
}

// --- queues --------------------------------------------------------------------------------------

void CFsDevice::AppendLocked(CFsRequest* request, int queue) {
    assert(request->queue == -1);
    request->queue = queue;
    request->queueNext = nullptr;
    request->queuePrev = tails_[queue];
    if (tails_[queue] != nullptr) {
        tails_[queue]->queueNext = request;
    } else {
        heads_[queue] = request;
    }
    tails_[queue] = request;
}

void CFsDevice::UnlinkLocked(CFsRequest* request) {
    const int queue = request->queue;
    if (queue < 0) return;
    if (request->queuePrev != nullptr) {
        request->queuePrev->queueNext = request->queueNext;
    } else {
        heads_[queue] = request->queueNext;
    }
    if (request->queueNext != nullptr) {
        request->queueNext->queuePrev = request->queuePrev;
    } else {
        tails_[queue] = request->queuePrev;
    }
    request->queuePrev = request->queueNext = nullptr;
    request->queue = -1;
}

bool CFsDevice::AnyQueuedLocked() const {
    for (const CFsRequest* head : heads_) {
        if (head != nullptr) return true;
    }
    return false;
}

CFsRequest* CFsDevice::HeadLocked() const {
    for (int q = kFsPriorityCount - 1; q >= 0; --q) {
        if (heads_[q] != nullptr) return heads_[q];
    }
    return nullptr;
}

void CFsDevice::RefileLocked() {
    for (int q = kFsPriorityCount - 1; q >= 0; --q) {
        CFsRequest* r = heads_[q];
        while (r != nullptr) {
            CFsRequest* next = r->queueNext;
            int priority;
            {
                platform::CriticalSectionGuard hold(r->lock);
                priority = r->priority;
            }
            if (priority != q && priority >= 0 && priority < kFsPriorityCount) {
                UnlinkLocked(r);
                AppendLocked(r, priority);
            }
            r = next;
        }
    }
}

void CFsDevice::FinishLocked(CFsRequest* request, int code) {
    UnlinkLocked(request);
    {
        platform::CriticalSectionGuard hold(request->lock);
        if (code == kFsOk) {
            request->state = kFsStateIdle;
        } else {
            request->state = kFsStateFailed;
            request->error = code;
        }
    }
    request->done.Set();
}

// --- the worker ------------------------------------------------------------------------------------

std::uint32_t CFsDevice::ThreadEntry(void* device) { return static_cast<CFsDevice*>(device)->ThreadMain(); }

std::uint32_t CFsDevice::ThreadMain() {
    for (;;) {
        (void)wake_.Wait(platform::kInfinite);
        {
            platform::CriticalSectionGuard hold(lock_);
            if (!running_) return 0;
        }
        ServeOne();
    }
}

void CFsDevice::ServeOne() {
    lock_.Enter();
    RefileLocked();
    CFsRequest* r = HeadLocked();
    if (r == nullptr) {
        lock_.Leave();
        return;
    }
    int state;
    {
        platform::CriticalSectionGuard hold(r->lock);
        state = r->state;
    }
    switch (state) {
        case kFsStateOpening:
            runId_ = r->id;
            runMoved_ = false;
            runCount_ = 0;
            runPosition_ = 0;
            lock_.Leave();
            ServeOpen(r);
            break;
        case kFsStateClosing:
            runId_ = 0;
            runMoved_ = false;
            runCount_ = 0;
            runPosition_ = 0;
            lock_.Leave();
            ServeClose(r);
            break;
        case kFsStateReading:
        case kFsStateWriting:
            ServeTransfer(r, state == kFsStateWriting);  // leaves the lock
            break;
        case kFsStateCancelling:
            FinishLocked(r, kFsErrCancelled);
            lock_.Leave();
            break;
        default:
            FinishLocked(r, kFsErrState);
            lock_.Leave();
            break;
    }
    // One step per wake: wake again while work is left.
    platform::CriticalSectionGuard hold(lock_);
    if (AnyQueuedLocked()) wake_.Set();
}

int CFsDevice::OpenNative(CFsFile* file, std::uint64_t* size) {
    const std::uint32_t flags = file->flags;
    const std::uint32_t access = flags & kFsOpenAccessMask;
    const bool emptied = (flags & kFsOpenCreate) != 0 && (flags & kFsOpenKeep) == 0;
    platform::File native;
    bool opened;
    if (access == kFsOpenRead) {
        opened = native.Open(file->nativePath, platform::OpenMode::Read);
    } else if ((flags & kFsOpenCreate) == 0) {
        opened = native.Open(file->nativePath, platform::OpenMode::ReadWrite);
    } else if (!emptied) {
        opened = native.Open(file->nativePath, platform::OpenMode::Create);
    } else {
        // Created or emptied; for reading too it is opened again once it is empty.
        opened = native.Open(file->nativePath, platform::OpenMode::Write);
        if (opened && access == kFsOpenReadWrite) {
            native.Close();
            opened = native.Open(file->nativePath, platform::OpenMode::ReadWrite);
        }
    }
    if (!opened) return FsMapSystemError(errno);

    std::uint64_t bytes = 0;
    if (!emptied) {
        const std::int64_t s = native.Size();
        if (s < 0) return FsMapSystemError(errno);
        bytes = static_cast<std::uint64_t>(s);
    }
    platform::LocalTime written;
    if (!native.LastWriteTime(written)) return kFsErrSystem;
    // The platform keeps one time per file; it stands for all three.
    const S_FILE_TIME time = FsFileTime(written);
    if (emptied && fileSystem_->cache_ != nullptr) fileSystem_->cache_->Invalidate(file->nativePath, 0, 0);
    {
        platform::CriticalSectionGuard hold(file->lock);
        file->native = std::move(native);
        file->size = bytes;
        file->creationTime = time;
        file->lastWriteTime = time;
        file->lastAccessTime = time;
    }
    *size = bytes;
    return kFsOk;
}

void CFsDevice::ServeOpen(CFsRequest* request) {
    std::uint64_t size = 0;
    const int code = OpenNative(request->file, &size);
    if (code == kFsOk) {
        platform::CriticalSectionGuard hold(request->lock);
        request->size = size;
        request->position = 0;
    }
    platform::CriticalSectionGuard hold(lock_);
    FinishLocked(request, code);
}

void CFsDevice::ServeClose(CFsRequest* request) {
    CFsFile* file = request->file;
    platform::File taken;
    {
        platform::CriticalSectionGuard hold(file->lock);
        taken = std::move(file->native);
    }
    taken.Close();
    {
        platform::CriticalSectionGuard hold(request->lock);
        request->windowStart = 0;
        request->size = 0;
        request->position = 0;
    }
    {
        platform::CriticalSectionGuard hold(lock_);
        UnlinkLocked(request);
    }
    fileSystem_->FinishClose(request);
}

void CFsDevice::ServeTransfer(CFsRequest* r, bool write) {
    // With the device lock held: what to move, and whether this chunk continues a run.
    std::uint8_t* buffer;
    std::uint64_t remaining;
    std::uint64_t at;
    std::uint64_t position;
    std::uint64_t id;
    bool cached;
    CFsFile* file;
    {
        platform::CriticalSectionGuard hold(r->lock);
        buffer = r->buffer;
        remaining = r->remaining;
        at = r->windowStart + r->transferOffset;
        position = r->position;
        id = r->id;
        cached = (r->flags & kFsOpenCached) != 0;
        file = r->file;
    }
    // A chunk continues a run when the step served last was a chunk of this request that ended
    // where this one starts; the first transfer after an open starts a run.
    const bool continues = runMoved_ && runId_ == id && runPosition_ == position;
    std::uint64_t chunk;
    if (write) {
        chunk = continues ? transfer_.nextWrite : transfer_.firstWrite;
    } else {
        chunk = continues ? transfer_.nextRead : transfer_.firstRead;
    }
    if (continues) {
        ++runCount_;
    } else {
        runId_ = id;
        runMoved_ = true;
        runCount_ = 1;
    }
    chunk = std::min(chunk, remaining);
    const std::uint32_t runLength = write ? transfer_.writeRun : transfer_.readRun;
    const ChunkObserver observer = observer_;
    void* const observerContext = observerContext_;
    lock_.Leave();

    CFsBlockCache* cache = fileSystem_->cache_;
    int code = kFsOk;
    std::uint64_t moved = 0;
    if (!write && cached && cache != nullptr && cache->Lookup(file->nativePath, at, buffer, remaining)) {
        moved = remaining;  // the whole rest came from the cache
    } else {
        if (chunk == 0) {
            code = write ? kFsErrNotWritable : kFsErrNotReadable;  // a device without chunks
        } else {
            platform::CriticalSectionGuard hold(file->lock);
            if (!file->native.IsOpen()) {
                code = kFsErrSystem;
            } else if (write) {
                const std::int64_t put = file->native.WriteAt(static_cast<std::int64_t>(at), buffer,
                                                              static_cast<std::int64_t>(chunk));
                if (put < 0) {
                    code = FsMapSystemError(errno);
                    file->native.Close();
                } else {
                    moved = static_cast<std::uint64_t>(put);
                    if (moved < chunk) code = kFsErrShort;
                    file->size = std::max(file->size, at + moved);
                }
            } else {
                const std::int64_t got = file->native.ReadAt(static_cast<std::int64_t>(at), buffer,
                                                             static_cast<std::int64_t>(chunk));
                if (got < 0) {
                    code = FsMapSystemError(errno);
                    file->native.Close();
                } else if (static_cast<std::uint64_t>(got) < chunk) {
                    code = kFsErrShort;  // the file is shorter than it was
                    file->native.Close();
                } else {
                    moved = chunk;
                }
            }
        }
        if (cache != nullptr && moved > 0) {
            if (cached) {
                cache->Update(file->nativePath, at, buffer, moved, write);
            } else if (write) {
                cache->Invalidate(file->nativePath, at, moved);  // no stale copy stays behind
            }
        }
        if (observer != nullptr && moved > 0) observer(observerContext, id, at, moved);
    }

    lock_.Enter();
    bool finished = false;
    int result = kFsOk;
    {
        platform::CriticalSectionGuard hold(r->lock);
        if (code == kFsOk || write) {
            r->position += moved;
            r->remaining -= moved;
            r->buffer += moved;
            r->transferOffset += moved;
            if (write) r->size = std::max(r->size, r->position);
        }
        if (runId_ == id) runPosition_ = r->position;
        if (code != kFsOk) {
            finished = true;
            result = code;
        } else if (r->remaining == 0) {
            finished = true;
        } else if (r->state == kFsStateCancelling) {
            finished = true;
            result = kFsErrCancelled;
        }
    }
    if (finished) {
        FinishLocked(r, result);
    } else if (runLength > 0 && runCount_ >= runLength) {
        if (r->queueNext != nullptr) {
            const int queue = r->queue;
            UnlinkLocked(r);
            AppendLocked(r, queue);
        } else {
            runCount_ = 0;
        }
    }
    lock_.Leave();
}

}  // namespace vhgl
