// The file system's root: its memory layout, start and shutdown, and the request operations.
#include "engine/io/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "engine/io/file_system_start.h"
#include "engine/io/fs_block_cache.h"
#include "engine/io/fs_device.h"
#include "engine/io/fs_records.h"

namespace vhgl {
namespace {

constexpr std::uint32_t kDeviceStackBytes = 128 * 1024;
// An id carries its generation in the low kIdGenerationBits bits and the record's slot above them;
// this mask cuts out the generation.
constexpr std::uint64_t kGenerationMask = (std::uint64_t{1} << CFileSystem::kIdGenerationBits) - 1;
// Record indexes must fit above the generation.
constexpr std::int64_t kMaxRecords = std::int64_t{1} << (64 - CFileSystem::kIdGenerationBits);

// Rounds up to a multiple of 64: 1 gives 64, 64 stays 64, 65 gives 128.
constexpr std::size_t Align64(std::size_t n) { return (n + 63) & ~std::size_t{63}; }

constexpr std::size_t kNoPlace = std::numeric_limits<std::size_t>::max();

// Where everything lies, from the 64-byte aligned start of the block.
struct SLayout {
    std::size_t lock = 0;
    std::size_t files = 0;
    std::size_t requests = 0;
    std::size_t mounts = 0;
    // Indexed by device kind. Each entry is spelled out because one left out would become 0, which
    // reads as a real offset.
    std::size_t devices[kFsDeviceKindCount] = {kNoPlace, kNoPlace, kNoPlace};
    std::size_t cache = kNoPlace;
    std::size_t end = 0;
    int fileCount = 0;
    int mountCount = 0;
};

// Checks the description and assigns the offsets. FsRequiredSize and InitFileSystem both go
// through here, so the size a caller is told and the size that is used cannot drift apart.
bool Layout(const S_FILE_SYSTEM_DESC& desc, SLayout* out) {
    const std::int32_t flags = desc.words[kFsDescWordFlags];
    const std::int64_t files = desc.words[kFsDescWordOpenFiles];
    // Mounting the current folder at start uses up a mount record, so one is added to the number
    // asked for. The 64-bit sum cannot overflow.
    const std::int64_t mounts =
        std::int64_t{desc.words[kFsDescWordMounts]} + ((flags & kFsDescMountCurrent) != 0 ? 1 : 0);
    const std::int32_t priority = desc.words[kFsDescWordPriority];
    // The counts are bounded before they are multiplied by record sizes below. Zero files or zero
    // mounts is refused, though a count of 0 mounts passes when the current folder adds its own.
    if (files <= 0 || files >= kMaxRecords || mounts <= 0 || mounts >= kMaxRecords) return false;
    if ((flags & kFsDescDeviceMask) == 0 || priority < -2 || priority > 2) return false;
    std::size_t at = Align64(sizeof(CFileSystem));
    out->lock = at;
    at += Align64(sizeof(platform::CriticalSection));
    out->files = at;
    at += Align64(sizeof(CFsFile) * static_cast<std::size_t>(files));
    out->requests = at;
    // There are as many requests as files. Shares made by OpenSubFile take a request but no file,
    // so they draw on the same number.
    at += Align64(sizeof(CFsRequest) * static_cast<std::size_t>(files));
    out->mounts = at;
    at += Align64(sizeof(CFsMount) * static_cast<std::size_t>(mounts));
    for (int kind = 0; kind < kFsDeviceKindCount; ++kind) {
        // Bit number kind of the flags selects that device: kind 2 is tested with the value 4. A
        // kind not selected takes no room and keeps kNoPlace.
        if ((flags & (1 << kind)) == 0) continue;
        out->devices[kind] = at;
        at += Align64(sizeof(CFsDevice));
    }
    if ((flags & kFsDescBlockCache) != 0 && desc.words[kFsDescWordCacheBytes] > 0) {
        out->cache = at;
        // The cache comes last, so its size needs no rounding for a part behind it.
        at += CFsBlockCache::RequiredSize(static_cast<std::uint32_t>(desc.words[kFsDescWordCacheBytes]));
    }
    out->end = at;
    out->fileCount = static_cast<int>(files);
    out->mountCount = static_cast<int>(mounts);
    // The 64 spare bytes let the start move up to an aligned address, and the total has to fit the
    // 32-bit size that FsRequiredSize gives back.
    return at + 64 <= std::numeric_limits<std::uint32_t>::max();
}

// Saturating position arithmetic for Seek.
std::uint64_t Offset(std::uint64_t base, std::int64_t offset) {
    if (offset < 0) {
        // Adding 1 before the negation keeps the lowest 64-bit value from overflowing. For -5 this
        // is 4 + 1 = 5, so base 12 gives 7 and base 3 stops at 0.
        const std::uint64_t back = static_cast<std::uint64_t>(-(offset + 1)) + 1;
        return base < back ? 0 : base - back;
    }
    const auto forward = static_cast<std::uint64_t>(offset);
    // The room left is compared instead of the sum, which could wrap round to a small position.
    return base > std::numeric_limits<std::uint64_t>::max() - forward ? std::numeric_limits<std::uint64_t>::max()
                                                                      : base + forward;
}

// Depends on the numeric order of the state constants: a state added between these two counts as
// busy at once, and Seek, StartTransfer and Close will then refuse it.
bool IsBusy(int state) { return state >= kFsStateOpening && state <= kFsStateCancelling; }

}  // namespace

// --- start and shutdown ----------------------------------------------------------------------------

std::uint32_t CFileSystem::FsRequiredSize(const S_FILE_SYSTEM_DESC& desc) {
    SLayout layout;
    // 0 means that the description was refused; a valid layout is never that small.
    if (!Layout(desc, &layout)) return 0;
    return static_cast<std::uint32_t>(layout.end + 64);
}

int CFileSystem::InitFileSystem(CFileSystem** out, const S_FILE_SYSTEM_DESC& desc, void* memory,
                                std::uint32_t size) {
    if (out == nullptr || memory == nullptr) return kFsErrArgument;
    *out = nullptr;
    SLayout layout;
    if (!Layout(desc, &layout) || size < layout.end + 64) return kFsErrArgument;
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
    // Moves up to the next multiple of 64: 0x1001 becomes 0x1040, while 0x1040 stays. At most 63
    // bytes are lost, which the 64 spare ones cover.
    auto* base = reinterpret_cast<std::uint8_t*>((address + 63) & ~std::uintptr_t{63});

    CFileSystem* fs = new (base) CFileSystem();
    // The pointer as the caller gave it, which may lie below base. ShutdownFileSystem hands this
    // one back.
    fs->memory_ = memory;
    fs->lock_ = new (base + layout.lock) platform::CriticalSection();
    const std::int32_t flags = desc.words[kFsDescWordFlags];
    fs->utf8Names_ = (flags & kFsDescUtf8Names) != 0;
    if (layout.cache != kNoPlace) {
        fs->cache_ = CFsBlockCache::Create(base + layout.cache,
                                           static_cast<std::uint32_t>(desc.words[kFsDescWordCacheBytes]));
    }
    fs->fileCount_ = layout.fileCount;
    fs->files_ = reinterpret_cast<CFsFile*>(base + layout.files);
    // Every record is constructed here, before anything can fail, because TearDown destroys all of
    // them by count.
    for (int i = 0; i < fs->fileCount_; ++i) new (&fs->files_[i]) CFsFile();
    fs->requestCount_ = layout.fileCount;
    fs->requests_ = reinterpret_cast<CFsRequest*>(base + layout.requests);
    for (int i = 0; i < fs->requestCount_; ++i) new (&fs->requests_[i]) CFsRequest();
    fs->mountCount_ = layout.mountCount;
    fs->mounts_ = reinterpret_cast<CFsMount*>(base + layout.mounts);
    // Each record is pushed on the front of the free list, so going backwards leaves mounts_[0] at
    // its head and the rest in rising order.
    for (int i = fs->mountCount_ - 1; i >= 0; --i) {
        CFsMount* m = new (&fs->mounts_[i]) CFsMount();
        m->next = fs->freeMounts_;
        if (fs->freeMounts_ != nullptr) fs->freeMounts_->prev = m;
        fs->freeMounts_ = m;
    }
    for (int kind = 0; kind < kFsDeviceKindCount; ++kind) {
        if (layout.devices[kind] == kNoPlace) continue;
        // The device is stored before its worker starts, so that a failed start is also cleaned up
        // by TearDown. Kinds not reached yet are still null and are skipped there.
        fs->devices_[kind] = new (base + layout.devices[kind]) CFsDevice(fs, kind);
        const int started = fs->devices_[kind]->StartWorker(desc.words[kFsDescWordPriority], kDeviceStackBytes);
        if (started != kFsOk) {
            // TearDown destroys fs itself; only the local error code may be used after it, and the
            // caller's pointer stays null.
            fs->TearDown();
            return started;
        }
    }
    fs->slashNaming_ = (flags & kFsDescSlashNaming) != 0;
    fs->nativePaths_ = (flags & kFsDescNativeFallback) != 0;
    fs->started_ = true;
    if ((flags & kFsDescMountCurrent) != 0) {
        // Declared outside the inner block so that the guard lets go of lock_ before TearDown
        // destroys that lock.
        int mounted;
        {
            platform::CriticalSectionGuard hold(*fs->lock_);
            mounted = fs->MountCurrentFolderLocked();
        }
        if (mounted != kFsOk) {
            fs->started_ = false;
            fs->TearDown();
            return mounted;
        }
    }
    *out = fs;
    return kFsOk;
}

// Stops new work, cancels running transfers, waits for every request, and only then releases and
// destroys. The block of memory is not freed but returned to its owner.
void* CFileSystem::ShutdownFileSystem() {
    {
        platform::CriticalSectionGuard hold(*lock_);
        // Cleared under lock_, so an operation either queued its request before this point and is
        // waited for below, or finds started_ false and queues nothing.
        started_ = false;
        for (int i = 0; i < requestCount_; ++i) {
            CFsRequest* r = &requests_[i];
            platform::CriticalSectionGuard holdRequest(r->lock);
            // Requests that are opening or closing are left to finish by themselves; only
            // transfers are cut short.
            if (r->state == kFsStateReading || r->state == kFsStateWriting) r->state = kFsStateCancelling;
        }
    }
    // Whatever is queued still reaches its end (a cancelled transfer after its current chunk).
    for (int i = 0; i < requestCount_; ++i) (void)requests_[i].done.Wait(platform::kInfinite);
    {
        // lock_ was not held during the waits because FinishClose needs it: a close still in the
        // queue could otherwise never finish.
        platform::CriticalSectionGuard hold(*lock_);
        for (int i = 0; i < requestCount_; ++i) {
            if (requests_[i].id != 0) ReleaseRequestLocked(&requests_[i]);
        }
    }
    // Copied first, since TearDown ends the life of this object and its members.
    void* memory = memory_;
    TearDown();
    return memory;
}

// Devices go first, because their workers use the records, the cache and the lock destroyed after
// them. The caller must not hold lock_, and nothing may use the object afterwards.
void CFileSystem::TearDown() {
    for (CFsDevice*& device : devices_) {
        if (device == nullptr) continue;
        [[maybe_unused]] const int stopped = device->Stop();
        device->~CFsDevice();
        device = nullptr;
    }
    for (int i = 0; i < requestCount_; ++i) requests_[i].~CFsRequest();
    for (int i = 0; i < fileCount_; ++i) files_[i].~CFsFile();
    for (int i = 0; i < mountCount_; ++i) mounts_[i].~CFsMount();
    if (cache_ != nullptr) cache_->Destroy();
    lock_->~CriticalSection();
    this->~CFileSystem();
}

// Null also for a valid kind that the description did not select.
CFsDevice* CFileSystem::GetDevice(int kind) const {
    if (kind < 0 || kind >= kFsDeviceKindCount) return nullptr;
    return devices_[kind];
}

// --- records -----------------------------------------------------------------------------------

CFsRequest* CFileSystem::FindRequestLocked(std::uint64_t id) const {
    // Slots in ids count from 1, so id 0 never finds a record. A slot in range is not enough: the
    // whole id must match, which rejects the id of an earlier use of the same record.
    const std::uint64_t slot = id >> kIdGenerationBits;
    if (slot == 0 || slot > static_cast<std::uint64_t>(requestCount_)) return nullptr;
    CFsRequest* r = &requests_[slot - 1];
    return r->id == id ? r : nullptr;
}

// The counter is shared by all records and moves on with each id, so a reused record gets a new
// id; a generation could come back only after the counter has wrapped. The record at index 2 has
// slot 3, placed above the generation bits.
std::uint64_t CFileSystem::NextIdLocked(const CFsRequest* request) {
    std::uint64_t generation;
    do {
        ++generation_;
        generation = generation_ & kGenerationMask;
    } while (generation == 0);
    const auto slot = static_cast<std::uint64_t>(request - requests_) + 1;
    return (slot << kIdGenerationBits) | generation;
}

// An id of 0 marks a free record. Finding it does not reserve it, so the caller must keep lock_
// until it has written the new id. Null when all are in use.
CFsRequest* CFileSystem::TakeRequestLocked() {
    for (int i = 0; i < requestCount_; ++i) {
        if (requests_[i].id == 0) return &requests_[i];
    }
    return nullptr;
}

// Here state 0 is the mark of a free record, and the same rule applies: lock_ stays held until the
// caller sets the state.
CFsFile* CFileSystem::TakeFileLocked() {
    for (int i = 0; i < fileCount_; ++i) {
        if (files_[i].state == 0) return &files_[i];
    }
    return nullptr;
}

void CFileSystem::LinkToMountLocked(CFsRequest* request, CFsMount* mount) {
    request->mountPrev = nullptr;
    request->mountNext = mount->requests;
    if (mount->requests != nullptr) mount->requests->mountPrev = request;
    mount->requests = request;
}

// Takes the request off its mount's list, clears it and drops its share of the file. The caller
// holds lock_ but not the request's own lock. Locks are taken in the order lock_, request, file,
// and code added here must keep to it.
void CFileSystem::ReleaseRequestLocked(CFsRequest* request) {
    CFsMount* mount = request->mount;
    if (mount != nullptr) {
        // A request without a predecessor is either the head or not linked at all; the check
        // against the head leaves the list alone in the second case.
        if (request->mountPrev != nullptr) {
            request->mountPrev->mountNext = request->mountNext;
        } else if (mount->requests == request) {
            mount->requests = request->mountNext;
        }
        if (request->mountNext != nullptr) request->mountNext->mountPrev = request->mountPrev;
    }
    request->mountPrev = request->mountNext = nullptr;
    CFsFile* file;
    {
        platform::CriticalSectionGuard hold(request->lock);
        // Picked up before the reset clears it, because the share of the file is given back
        // further down.
        file = request->file;
        request->id = 0;
        request->kind = -1;
        request->state = kFsStateFree;
        request->mount = nullptr;
        request->priority = kFsDefaultPriority;
        request->flags = 0;
        request->file = nullptr;
        request->windowStart = 0;
        request->size = 0;
        request->position = 0;
        request->subFile = false;
        request->buffer = nullptr;
        request->remaining = 0;
        request->transferOffset = 0;
        request->error = 0;
    }
    // A file opened once and shared by one sub-file has openCount 2. Closing either leaves 1 and
    // the native file open; closing the other reaches 0 and ends it.
    if (file != nullptr && --file->openCount <= 0) {
        platform::File taken;
        {
            platform::CriticalSectionGuard hold(file->lock);
            // The handle is moved out under the file's lock and closed after that lock is
            // released, so a slow close does not hold it.
            taken = std::move(file->native);
            file->size = 0;
        }
        taken.Close();
        file->state = 0;
        file->openCount = 0;
        file->mount = nullptr;
        file->flags = 0;
        file->path[0] = '\0';
        file->nativePath[0] = '\0';
    }
    // Set last, when the id is already 0. A thread waiting in Open, Close or WaitForResult then
    // wakes, takes lock_ and sees from the id that the request is gone.
    request->done.Set();
}

// The entry for a caller that does not hold lock_ yet. It must not hold the request's lock either,
// as that would reverse the lock order.
void CFileSystem::FinishClose(CFsRequest* request) {
    platform::CriticalSectionGuard hold(*lock_);
    ReleaseRequestLocked(request);
}

// --- queries by path ---------------------------------------------------------------------------------

int CFileSystem::Stat(const char* path, S_FILE_INFO* out) {
    if (path == nullptr || out == nullptr) return kFsErrArgument;
    // The native path is copied into a local buffer under lock_, so the slower questions to the
    // system below run without it.
    char native[kFsNativePathSize];
    S_FILE_INFO info;
    {
        platform::CriticalSectionGuard hold(*lock_);
        if (!started_) return kFsErrNotStarted;
        CFsMount* mount = nullptr;
        char relative[kFsPathSize];
        int code = ResolveLocked(path, &mount, relative);
        // Resolving can succeed without naming a mount, and there is no native path to build in
        // that case.
        if (code == kFsOk && mount == nullptr) code = kFsErrPath;
        if (code == kFsOk) code = NativePathOfMount(mount, relative, native);
        if (code != kFsOk) return code;
        const std::size_t nameLength = std::strlen(mount->name);
        const std::size_t relativeLength = std::strlen(relative);
        // The test with >= keeps one byte for the terminator, which the second copy brings along
        // through its + 1.
        if (nameLength + relativeLength >= sizeof info.name) return kFsErrName;
        std::memcpy(info.name, mount->name, nameLength);
        std::memcpy(info.name + nameLength, relative, relativeLength + 1);
        info.deviceCode = mount->device->GetDeviceCode();
    }
    // The exact path only: no pattern characters are expanded.
    if (platform::FolderExists(native)) {
        info.type = kFsInfoDirectory;
    } else if (platform::FileExists(native)) {
        info.type = kFsInfoFile;
        platform::File file;
        if (!file.Open(native, platform::OpenMode::Read)) return FsMapSystemError(errno);
        const std::int64_t size = file.Size();
        if (size < 0) return FsMapSystemError(errno);
        info.size = static_cast<std::uint64_t>(size);
    } else {
        return kFsErrNotFound;
    }
    platform::LocalTime written;
    if (!platform::LastWriteTime(native, written)) return kFsErrSystem;
    // Only the last write time is read, and it stands in for all three.
    info.creationTime = info.lastWriteTime = info.lastAccessTime = FsFileTime(written);
    *out = info;
    return kFsOk;
}

// --- opening ---------------------------------------------------------------------------------------

int CFileSystem::Open(const char* path, std::uint32_t flags, int priority, std::uint64_t* outId, int,
                      bool noWait) {
    if (outId == nullptr) return kFsErrArgument;
    *outId = 0;
    // Both outlive the locked block, because the wait below happens without lock_ and the id is
    // needed to recognise the request again.
    CFsRequest* r = nullptr;
    std::uint64_t id = 0;
    {
        platform::CriticalSectionGuard hold(*lock_);
        if (!started_) return kFsErrNotStarted;
        const std::uint32_t access = flags & kFsOpenAccessMask;
        if (path == nullptr || access == 0 || priority < 0 || priority >= kFsPriorityCount) return kFsErrArgument;
        CFsMount* mount = nullptr;
        char relative[kFsPathSize];
        char native[kFsNativePathSize];
        int code;
        // A path goes through the mounts first unless the caller asks for the native route. When
        // the mounts fail, kFsOpenMountOnly returns their error as it is; otherwise the native
        // route is tried if the start flags allowed it, and kFsErrPath is returned if not.
        if ((flags & kFsOpenNative) == 0) {
            code = ResolveLocked(path, &mount, relative);
            if (code == kFsOk && mount == nullptr) code = kFsErrPath;
            if (code == kFsOk) code = NativePathOfMount(mount, relative, native);
            if (code != kFsOk) {
                if ((flags & kFsOpenMountOnly) != 0) return code;
                if (!nativePaths_) return kFsErrPath;
                code = NativeRoute(path, &mount, relative, native);
            }
        } else {
            code = NativeRoute(path, &mount, relative, native);
        }
        if (code != kFsOk) return code;
        CFsDevice* device = mount->device;
        if ((access & kFsOpenWrite) != 0 && !device->CanWrite()) return kFsErrNotWritable;
        CFsFile* file = TakeFileLocked();
        r = TakeRequestLocked();
        // Neither record has been changed yet, so running out of one needs nothing undone for the
        // other.
        if (file == nullptr || r == nullptr) return kFsErrNoRecord;

        file->state = 1;
        file->flags = flags;
        std::memcpy(file->path, relative, std::strlen(relative) + 1);
        std::memcpy(file->nativePath, native, std::strlen(native) + 1);
        file->deviceCode = device->GetDeviceCode();
        file->mount = mount;
        file->openCount = 1;
        {
            platform::CriticalSectionGuard holdFile(file->lock);
            file->size = 0;
            file->creationTime = file->lastWriteTime = file->lastAccessTime = S_FILE_TIME{};
        }
        id = NextIdLocked(r);
        {
            platform::CriticalSectionGuard holdRequest(r->lock);
            r->id = id;
            r->kind = 0;
            r->state = kFsStateOpening;
            r->mount = mount;
            r->priority = priority;
            r->flags = flags;
            r->file = file;
            r->error = 0;
            // Reset before the request is queued. Done later, it could wipe out the signal of a
            // device that had already finished, and the wait would never end.
            r->done.Reset();
        }
        LinkToMountLocked(r, mount);
        if (!device->Enqueue(r)) {
            // Undoes everything above: the mount link, the request and, as its only share is
            // dropped, the file record.
            ReleaseRequestLocked(r);
            return kFsErrState;
        }
        // The caller gets the id while the file is still opening; whether that worked is learned
        // through GetState or WaitForRequest.
        if (noWait) {
            *outId = id;
            return kFsOk;
        }
    }
    (void)r->done.Wait(platform::kInfinite);
    platform::CriticalSectionGuard hold(*lock_);
    // lock_ was free during the wait, so another thread may have closed the request and the record
    // may already serve a new id.
    if (r->id != id) return kFsErrStaleId;
    int state;
    int error;
    {
        platform::CriticalSectionGuard holdRequest(r->lock);
        state = r->state;
        error = r->error;
    }
    if (state == kFsStateIdle) {
        *outId = id;
        return kFsOk;
    }
    // A failed open that was waited for leaves no record behind and the caller's id at 0. The
    // error was copied before, since the release sets it to 0.
    ReleaseRequestLocked(r);
    return state == kFsStateFailed ? error : kFsErrState;
}

// Opens a window onto part of a file that is already open. It gets its own request, with its own
// position and size, but shares the file record, so no device is asked and it is ready at once.
int CFileSystem::OpenSubFile(std::uint64_t sourceId, std::uint64_t offset, std::uint64_t size, std::uint32_t flags,
                             int priority, std::uint64_t* outId) {
    if (outId == nullptr) return kFsErrArgument;
    *outId = 0;
    platform::CriticalSectionGuard hold(*lock_);
    if (!started_) return kFsErrNotStarted;
    CFsRequest* source = FindRequestLocked(sourceId);
    if (source == nullptr) return kFsErrStaleId;
    if (priority < 0 || priority >= kFsPriorityCount) return kFsErrArgument;
    CFsFile* file;
    CFsMount* mount;
    std::uint64_t windowStart;
    {
        platform::CriticalSectionGuard holdSource(source->lock);
        if (source->state == kFsStateFree) return kFsErrNotOpen;
        // The source must be open for reading alone; one that can also write is refused.
        if ((source->flags & kFsOpenAccessMask) != kFsOpenRead) return kFsErrNotReadable;
        file = source->file;
        {
            platform::CriticalSectionGuard holdFile(file->lock);
            if (!file->native.IsOpen()) return kFsErrSystem;
        }
        // Written without offset + size, which could overflow. In a source of 100 bytes, offset 60
        // allows a size of up to 40, and 41 is refused.
        if (offset > source->size || size > source->size - offset) return kFsErrArgument;
        const std::uint32_t access = flags & kFsOpenAccessMask;
        if ((access & kFsOpenWrite) != 0) return kFsErrNotWritable;
        if (access == 0) return kFsErrArgument;
        // Windows can nest: offset 200 in a source whose window starts at 1000 gives 1200 in the
        // file.
        windowStart = source->windowStart + offset;
        mount = source->mount;
    }
    CFsRequest* r = TakeRequestLocked();
    if (r == nullptr) return kFsErrNoRecord;
    const std::uint64_t id = NextIdLocked(r);
    {
        platform::CriticalSectionGuard holdRequest(r->lock);
        r->id = id;
        r->kind = 0;
        r->state = kFsStateIdle;
        r->mount = mount;
        r->priority = priority;
        r->flags = flags & ~std::uint32_t{0xE};
        r->file = file;
        r->windowStart = windowStart;
        r->size = size;
        r->position = 0;
        r->subFile = true;
        r->error = 0;
        // Nothing is queued for this request, so a wait on it has to return immediately.
        r->done.Set();
    }
    // This share keeps the native file open even when the source is closed first.
    ++file->openCount;
    LinkToMountLocked(r, mount);
    *outId = id;
    return kFsOk;
}

// --- transfers ------------------------------------------------------------------------------------

int CFileSystem::StartTransfer(std::uint64_t id, int kind, std::uint64_t offset, bool atPosition, void* buffer,
                               std::uint64_t count, std::uint64_t* outCount, bool noWait) {
    // Read, ReadAt and Write all end up here. kind is the busy state the request enters, and
    // atPosition chooses between the request's own position and the given offset.
    if (outCount == nullptr) return kFsErrArgument;
    *outCount = 0;
    CFsRequest* r;
    {
        platform::CriticalSectionGuard hold(*lock_);
        if (!started_) return kFsErrNotStarted;
        r = FindRequestLocked(id);
        if (r == nullptr) return kFsErrStaleId;
        if (buffer == nullptr && count > 0) return kFsErrArgument;
        const bool write = kind == kFsStateWriting;
        std::uint64_t accepted;
        CFsDevice* device;
        {
            platform::CriticalSectionGuard holdRequest(r->lock);
            if (r->state == kFsStateFree) return kFsErrNotOpen;
            if (IsBusy(r->state)) return kFsErrBusy;
            // A failure sticks: later transfers return the same error until ClearError is called.
            if (r->state == kFsStateFailed) return r->error;
            if (!write && (r->flags & kFsOpenRead) == 0) return kFsErrNotReadable;
            if (write && (r->flags & kFsOpenWrite) == 0) return kFsErrNotWritable;
            const std::uint64_t at = atPosition ? r->position : offset;
            if (write) {
                // A write may go past the end and is taken whole, as long as its end still fits in
                // 64 bits.
                if (at > std::numeric_limits<std::uint64_t>::max() - count) return kFsErrArgument;
                accepted = count;
            } else {
                // A read is cut at the end: size 100, start 90 and count 25 accept 10 bytes. From
                // 100 on, nothing is accepted.
                accepted = at >= r->size ? 0 : std::min(count, r->size - at);
            }
            // An empty transfer succeeds with a count of 0 and never reaches the device.
            if (accepted == 0) return kFsOk;
            r->state = kind;
            // Only the pointer is kept, so a caller that does not wait must leave the buffer alive
            // until the request is no longer busy.
            r->buffer = static_cast<std::uint8_t*>(buffer);
            r->remaining = accepted;
            r->transferOffset = at;
            r->done.Reset();
            // Fetched under the request's lock but used after it, so that Enqueue runs with only
            // lock_ held.
            device = r->mount->device;
        }
        if (!device->Enqueue(r)) {
            platform::CriticalSectionGuard holdRequest(r->lock);
            // The request was already marked busy and its event reset. Without this, it would stay
            // busy and later waits on it would hang.
            r->state = kFsStateFailed;
            r->error = kFsErrState;
            r->done.Set();
            return kFsErrState;
        }
        *outCount = accepted;
        // The count handed out is the number of bytes accepted, not moved; it is not lowered if
        // the transfer fails later.
        if (noWait) return kFsOk;
    }
    return WaitForResult(id, r);
}

// Must be called without lock_. The state is read after the wait, so when another thread has
// started a new transfer on the same id in between, the answer is kFsErrState.
int CFileSystem::WaitForResult(std::uint64_t id, CFsRequest* request) {
    (void)request->done.Wait(platform::kInfinite);
    platform::CriticalSectionGuard hold(*lock_);
    if (request->id != id) return kFsErrStaleId;
    platform::CriticalSectionGuard holdRequest(request->lock);
    if (request->state == kFsStateIdle) return kFsOk;
    if (request->state == kFsStateFailed) return request->error;
    return kFsErrState;
}

int CFileSystem::Read(std::uint64_t id, void* buffer, std::uint64_t count, std::uint64_t* outCount, bool noWait) {
    return StartTransfer(id, kFsStateReading, 0, true, buffer, count, outCount, noWait);
}

int CFileSystem::ReadAt(std::uint64_t id, std::uint64_t offset, void* buffer, std::uint64_t count,
                        std::uint64_t* outCount, bool noWait) {
    return StartTransfer(id, kFsStateReading, offset, false, buffer, count, outCount, noWait);
}

int CFileSystem::Write(std::uint64_t id, const void* buffer, std::uint64_t count, std::uint64_t* outCount,
                       bool noWait) {
    // The device only reads from the buffer of a write.
    return StartTransfer(id, kFsStateWriting, 0, true, const_cast<void*>(buffer), count, outCount, noWait);
}

int CFileSystem::Seek(std::uint64_t id, std::int64_t offset, int origin, std::uint64_t* outPosition,
                      bool allowPastEnd) {
    platform::CriticalSectionGuard hold(*lock_);
    if (!started_) return kFsErrNotStarted;
    CFsRequest* r = FindRequestLocked(id);
    if (r == nullptr) return kFsErrStaleId;
    platform::CriticalSectionGuard holdRequest(r->lock);
    if (r->state == kFsStateFree) return kFsErrNotOpen;
    if (IsBusy(r->state)) return kFsErrBusy;
    if (r->state == kFsStateFailed) return r->error;
    std::uint64_t base;
    switch (origin) {
        case kFsSeekBegin: base = 0; break;
        case kFsSeekCurrent: base = r->position; break;
        // For a sub-file this is the size of its window, and positions count from the window's
        // start.
        case kFsSeekEnd: base = r->size; break;
        default: return kFsErrArgument;
    }
    std::uint64_t position = Offset(base, offset);
    // With size 100, seeking 20 past the end gives 120 if that is allowed and 100 if not. A read
    // from 120 then accepts 0 bytes.
    if (!allowPastEnd && position > r->size) position = r->size;
    r->position = position;
    if (outPosition != nullptr) *outPosition = position;
    return kFsOk;
}

// --- queries by id ---------------------------------------------------------------------------------

std::uint64_t CFileSystem::GetPosition(std::uint64_t id) {
    platform::CriticalSectionGuard hold(*lock_);
    // 0 is a valid position as well, so a caller cannot tell it from a stale id here; GetState
    // can.
    if (!started_) return 0;
    CFsRequest* r = FindRequestLocked(id);
    if (r == nullptr) return 0;
    platform::CriticalSectionGuard holdRequest(r->lock);
    const bool moving = r->state == kFsStateReading || r->state == kFsStateWriting || r->state == kFsStateCancelling;
    // During a transfer the bytes still to go are added: position 100 with 50 remaining reads as
    // 150.
    return moving ? r->position + r->remaining : r->position;
}

int CFileSystem::GetFileInfo(std::uint64_t id, S_FILE_INFO* out) {
    if (out == nullptr) return kFsErrArgument;
    platform::CriticalSectionGuard hold(*lock_);
    if (!started_) return kFsErrNotStarted;
    CFsRequest* r = FindRequestLocked(id);
    if (r == nullptr) return kFsErrStaleId;
    S_FILE_INFO info;
    platform::CriticalSectionGuard holdRequest(r->lock);
    if (r->kind != 0) return kFsErrNotNative;
    if (r->state == kFsStateFree) return kFsErrNotOpen;
    // Open sets the times to zero when it queues the request, so until the device is done there is
    // nothing useful to report.
    if (r->state == kFsStateOpening) return kFsErrBusy;
    CFsFile* file = r->file;
    info.type = kFsInfoFile;
    info.deviceCode = file->deviceCode;
    info.size = r->size;
    {
        platform::CriticalSectionGuard holdFile(file->lock);
        info.creationTime = file->creationTime;
        info.lastWriteTime = file->lastWriteTime;
        info.lastAccessTime = file->lastAccessTime;
    }
    // A sub-file gets no name; its info has the window's size with the times of the whole file.
    if (!r->subFile) {
        const std::size_t nameLength = std::strlen(r->mount->name);
        if (nameLength >= sizeof info.name) return kFsErrName;
        std::memcpy(info.name, r->mount->name, nameLength + 1);
        // The path is written over the terminator of the mount name, into the space that is left.
        if (!FsCopySlashed(file->path, utf8Names_, info.name + nameLength, sizeof info.name - nameLength)) {
            return kFsErrName;
        }
    }
    *out = info;
    return kFsOk;
}

int CFileSystem::GetState(std::uint64_t id, int* outError) {
    if (outError != nullptr) *outError = 0;
    platform::CriticalSectionGuard hold(*lock_);
    if (!started_) return -1;
    CFsRequest* r = FindRequestLocked(id);
    // A stale id counts as free, while -1 is kept for a file system that is not running.
    if (r == nullptr) return kFsStateFree;
    platform::CriticalSectionGuard holdRequest(r->lock);
    if (r->state == kFsStateFailed && outError != nullptr) *outError = r->error;
    return r->state;
}

int CFileSystem::WaitForRequest(std::uint64_t id, std::uint32_t timeoutMs, int* outError) {
    CFsRequest* r;
    {
        platform::CriticalSectionGuard hold(*lock_);
        if (!started_) return -1;
        r = FindRequestLocked(id);
    }
    // Waits without lock_, so other threads can go on working. Running out of time is not reported
    // by itself: the state read afterwards is then still a busy one. The id is looked up again
    // there, in case the record was reused.
    if (r != nullptr) (void)r->done.Wait(timeoutMs);
    return GetState(id, outError);
}

int CFileSystem::ClearError(std::uint64_t id) {
    platform::CriticalSectionGuard hold(*lock_);
    if (!started_) return kFsErrNotStarted;
    CFsRequest* r = FindRequestLocked(id);
    if (r == nullptr) return kFsErrStaleId;
    platform::CriticalSectionGuard holdRequest(r->lock);
    if (r->state == kFsStateFailed) {
        r->state = kFsStateIdle;
        r->error = 0;
        return kFsOk;
    }
    // Clearing a request that has no error is fine, but a busy one is refused.
    return r->state == kFsStateIdle ? kFsOk : kFsErrState;
}

int CFileSystem::GetPriority(std::uint64_t id) {
    platform::CriticalSectionGuard hold(*lock_);
    if (!started_) return kFsDefaultPriority;
    CFsRequest* r = FindRequestLocked(id);
    if (r == nullptr) return kFsDefaultPriority;
    platform::CriticalSectionGuard holdRequest(r->lock);
    return r->priority;
}

int CFileSystem::SetPriority(std::uint64_t id, int priority) {
    platform::CriticalSectionGuard hold(*lock_);
    if (!started_) return kFsErrNotStarted;
    CFsRequest* r = FindRequestLocked(id);
    if (r == nullptr) return kFsErrStaleId;
    if (priority < 0 || priority >= kFsPriorityCount) return kFsErrArgument;
    platform::CriticalSectionGuard holdRequest(r->lock);
    if (r->state == kFsStateFree) return kFsErrNotOpen;
    // Only the stored number changes; the request is not queued again.
    r->priority = priority;
    return kFsOk;
}

// --- cancelling and closing ------------------------------------------------------------------------

int CFileSystem::Cancel(std::uint64_t id) {
    platform::CriticalSectionGuard hold(*lock_);
    if (!started_) return kFsErrNotStarted;
    CFsRequest* r = FindRequestLocked(id);
    if (r == nullptr) return kFsErrStaleId;
    platform::CriticalSectionGuard holdRequest(r->lock);
    if (r->state == kFsStateReading || r->state == kFsStateWriting) {
        // This only marks the request. The transfer ends when the device notices, so the buffer
        // stays in use until then. Cancelling twice is accepted.
        r->state = kFsStateCancelling;
        return kFsOk;
    }
    return r->state == kFsStateCancelling ? kFsOk : kFsErrNothingToCancel;
}

int CFileSystem::Close(std::uint64_t* id, bool noWait) {
    if (id == nullptr) return kFsErrArgument;
    const std::uint64_t closing = *id;
    CFsRequest* r;
    {
        platform::CriticalSectionGuard hold(*lock_);
        if (!started_) return kFsErrNotStarted;
        if (closing == 0) return kFsOk;
        r = FindRequestLocked(closing);
        if (r == nullptr) return kFsErrStaleId;
        CFsDevice* device;
        {
            platform::CriticalSectionGuard holdRequest(r->lock);
            // A running transfer is not stopped by Close; CancelAndClose does that.
            if (IsBusy(r->state)) return kFsErrBusy;
            device = r->mount->device;
        }
        // A share of a file that others still use, or a disc file (the disc device never writes,
        // so nothing is left to finish): closed here at once.
        if (r->file->openCount > 1 || device->GetKind() == kFsDeviceDisc) {
            ReleaseRequestLocked(r);
            *id = 0;
            return kFsOk;
        }
        {
            platform::CriticalSectionGuard holdRequest(r->lock);
            // lock_ has been held since the busy check, so no transfer can have started in
            // between.
            r->state = kFsStateClosing;
            r->done.Reset();
        }
        if (!device->Enqueue(r)) {
            platform::CriticalSectionGuard holdRequest(r->lock);
            // The request keeps its id, so the caller can still close it again or hand it to
            // CancelAndClose.
            r->state = kFsStateFailed;
            r->error = kFsErrState;
            r->done.Set();
            return kFsErrState;
        }
        // The caller's id is not set to 0 on this path, since the close has yet to happen.
        if (noWait) return kFsOk;
    }
    (void)r->done.Wait(platform::kInfinite);
    platform::CriticalSectionGuard hold(*lock_);
    if (r->id != closing) {  // the device has freed it
        *id = 0;
        return kFsOk;
    }
    platform::CriticalSectionGuard holdRequest(r->lock);
    return r->state == kFsStateFailed ? r->error : kFsErrState;
}

// Gets rid of a request in any state: a transfer is cancelled, the wait lets the device finish
// with it, and Close does the rest. Apart from a file system that is not running or an id that is
// stale at the start, it returns kFsOk.
int CFileSystem::CancelAndClose(std::uint64_t id) {
    CFsRequest* r;
    {
        platform::CriticalSectionGuard hold(*lock_);
        if (!started_) return kFsErrNotStarted;
        r = FindRequestLocked(id);
        if (r == nullptr) return kFsErrStaleId;
        platform::CriticalSectionGuard holdRequest(r->lock);
        if (r->state == kFsStateReading || r->state == kFsStateWriting) r->state = kFsStateCancelling;
    }
    for (;;) {
        (void)r->done.Wait(platform::kInfinite);
        // Close works on a copy, because it may set it to 0 and the loop still needs the id.
        std::uint64_t closing = id;
        const int code = Close(&closing, false);
        if (code == kFsErrBusy) continue;  // something was queued meanwhile: let it settle
        // A stale id here means that another thread closed the request first, which is just as
        // good.
        if (code == kFsOk || code == kFsErrStaleId) return kFsOk;
        if (code == kFsErrNotStarted) return code;
        // Closing failed: the request is in no queue (it failed), so it is released here.
        platform::CriticalSectionGuard hold(*lock_);
        // The record may have been released and reused since Close returned, so the id is checked
        // under lock_ before releasing it.
        if (r->id == id) ReleaseRequestLocked(r);
        return kFsOk;
    }
}

// --- the system object's hooks ----------------------------------------------------------------------

std::uint32_t GetFileSystemMemorySize(const S_FILE_SYSTEM_DESC& desc) { return CFileSystem::FsRequiredSize(desc); }

CFileSystem* StartFileSystem(void* memory, std::uint32_t size, const S_FILE_SYSTEM_DESC& desc) {
    CFileSystem* fs = nullptr;
    // The error code ends here; the caller only learns that the start failed.
    if (CFileSystem::InitFileSystem(&fs, desc, memory, size) != kFsOk) return nullptr;
    return fs;
}

void StopFileSystem(CFileSystem* fileSystem) {
    // The returned block is not freed: it still belongs to whoever passed it to StartFileSystem.
    if (fileSystem != nullptr) (void)fileSystem->ShutdownFileSystem();
}

}  // namespace vhgl
