/*
 * Reads stream data for the sound library from a memory block or a file-system handle, and builds
 * the set that joins a sound list to that data. ReadSoundListFile checks the list's header, places
 * the set and its list copy in one allocation, then opens one source through the set's own file.
 * Later reads carry their own offset, so the file keeps no read position. The file's first
 * reference takes one on the set and its last release gives it back, so the set outlives a holder
 * of its file alone.
 */
#include "sound/engine/sound_stream.h"

#include <cstring>
#include <new>

#include "engine/io/file_system.h"
#include "engine/io/input_stream.h"
#include "engine/system/system.h"
#include "sound/engine/sound_device.h"

namespace vhgl {

namespace {

// Rounds up to a multiple of 16: 40 gives 48, and 48 stays 48.
constexpr std::size_t StreamRound16(std::size_t n) { return (n + 15) & ~std::size_t{15}; }

void SetError(std::uint32_t* error, std::uint32_t value) {
    if (error != nullptr) *error = value;
}

// Looked up again on each call, as the system may not exist. The open and read calls then return
// -4, while Close still clears its own state.
CFileSystem* FileSystem() {
    CDX9System* system = GetSystem();
    return system != nullptr ? system->GetFileSystem() : nullptr;
}

// Copied byte by byte, so the position needs no alignment; the value is taken in the machine's
// byte order.
std::uint32_t Word(const std::uint8_t* bytes, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes + at, 4);
    return v;
}

}  // namespace

// A result without a case of its own becomes 1359, so an unknown failure is never reported as 0.
std::uint32_t SoundFileErrorOfFs(int code) {
    switch (code) {
        case kFsOk: return 0;
        case kFsErrExists: return 183;
        case kFsErrNotFound: return 2;
        case kFsErrNoMoreFiles: return 18;
        case kFsErrNoRecord: return 4;
        case kFsErrArgument: return 160;
        default: return 1359;
    }
}

std::uint32_t SoundFileKindOfDevice(std::int32_t deviceCode) {
    if (deviceCode >= 1 && deviceCode <= 3) return vhsl::kStrFileFixed;
    if (deviceCode == 4) return vhsl::kStrFileOptical;
    return vhsl::kStrFileOther;
}

// --- the stream file -----------------------------------------------------------------------------

CSoundStreamFile::~CSoundStreamFile() { handle_ = 0; }

int CSoundStreamFile::OpenFile(const char* path, std::uint32_t* error) {
    return OpenThroughFileSystem(path, kFsOpenRead, 5, 0, error);
}

int CSoundStreamFile::Close(std::uint32_t* error) {
    SetError(error, 0);
    CFileSystem* fs = FileSystem();
    if (handle_ != 0 && fs != nullptr) (void)fs->Close(&handle_);
    // Cleared whatever the file system answered, so the object counts as closed and can be opened
    // again.
    handle_ = 0;
    SetFields(0, nullptr, vhsl::kStrFileClosed);
    attached_ = false;
    return vhsl::kStrFileOk;
}

int CSoundStreamFile::Read(void* buffer, std::uint32_t bytes, std::uint32_t offsetLow, std::uint32_t offsetHigh,
                           std::uint32_t* error) {
    SetError(error, 0);
    if (!IsOpen()) return vhsl::kStrFileNotOpen;
    if (buffer == nullptr) return vhsl::kStrFileBadArgument;
    if (bytes == 0) return vhsl::kStrFileOk;
    CFileSystem* fs = FileSystem();
    if (fs == nullptr) return -4;
    const std::uint64_t offset = (std::uint64_t{offsetHigh} << 32) | offsetLow;
    if (IsMemory()) {
        if (MemoryAddress() == nullptr) return vhsl::kStrFileNotOpen;
        // The offset is tested first so that the subtraction cannot wrap. With a size of 100 and
        // an offset of 90, a read of 20 is refused because only 10 bytes are left.
        if (offset > Size() || bytes > Size() - offset) return vhsl::kStrFileBadArgument;
        std::memcpy(buffer, MemoryAddress() + offset, bytes);
        return vhsl::kStrFileOk;
    }
    int fsError = 0;
    // A handle that has already failed reports its stored error without a new read. A failed state
    // with error 0 goes on to ReadAt.
    if (fs->GetState(handle_, &fsError) == kFsStateFailed && fsError != 0) {
        SetError(error, SoundFileErrorOfFs(fsError));
        return vhsl::kStrFileReadFailed;
    }
    // The reference keeps a set alive while its file is read.
    (void)AddRef();
    std::uint64_t done = 0;
    const int result = fs->ReadAt(handle_, offset, buffer, bytes, &done);
    (void)Release();
    // A short read counts as a failure, so success means that the whole buffer was filled. The
    // error value stays 0 for failures found here.
    return result == kFsOk && done == bytes ? vhsl::kStrFileOk : vhsl::kStrFileReadFailed;
}

bool CSoundStreamFile::IsOpen() const { return MemoryAddress() != nullptr || handle_ != 0; }

int CSoundStreamFile::Reserved12() {
    if (handle_ == 0 || FileSystem() == nullptr) return 2;
    // Undoes the table in Reserved14: mode 3 is kept as code 6 and comes back as 3, while mode 2
    // is kept as 5 and comes back through the default.
    switch (modeCode_) {
        case 0: return 0;
        case 1: case 2: case 3: case 4: return 1;
        case 6: return 3;
        case 7: return 4;
        default: return 2;
    }
}

int CSoundStreamFile::Reserved14(std::uint32_t mode) {
    if (handle_ == 0) return -6;
    if (FileSystem() == nullptr) return -4;
    if (mode > 4) return vhsl::kStrFileBadArgument;
    static constexpr std::uint8_t kCodes[5] = {0, 4, 5, 6, 7};
    modeCode_ = kCodes[mode];
    return vhsl::kStrFileOk;
}

// The words hold 64-bit values with the low half first: an offset of 0x1000 in word 2 and 1 in
// word 3 means 0x100001000. The window gets a handle of its own, separate from the source's.
int CSoundStreamFile::OpenRange(const std::uint32_t words[8], std::uint32_t* error) {
    SetError(error, 0);
    if (IsOpen()) return vhsl::kStrFileAlreadyOpen;
    CFileSystem* fs = FileSystem();
    if (fs == nullptr) return -4;
    if (words == nullptr) return vhsl::kStrFileBadArgument;
    const std::uint64_t source = (std::uint64_t{words[1]} << 32) | words[0];
    const std::uint64_t offset = (std::uint64_t{words[3]} << 32) | words[2];
    const std::uint64_t size = (std::uint64_t{words[5]} << 32) | words[4];
    std::uint64_t id = 0;
    const int code = fs->OpenSubFile(source, offset, size, words[6], static_cast<int>(words[7]), &id);
    if (code != kFsOk) {
        SetError(error, SoundFileErrorOfFs(code));
        return vhsl::kStrFileOpenFailed;
    }
    handle_ = id;
    S_FILE_INFO info;
    // The device kind is asked of the source handle, but the size set below is the window's.
    // Without file info, -1 gives the kind for other devices.
    const std::int32_t device = fs->GetFileInfo(source, &info) == kFsOk ? info.deviceCode : -1;
    SetFields(size, nullptr, SoundFileKindOfDevice(device));
    return vhsl::kStrFileOk;
}

int CSoundStreamFile::OpenThroughFileSystem(const char* path, std::uint32_t flags, int priority, int openValue,
                                            std::uint32_t* error) {
    SetError(error, 0);
    if (IsOpen()) return vhsl::kStrFileAlreadyOpen;
    if (path == nullptr) return vhsl::kStrFileBadArgument;
    CFileSystem* fs = FileSystem();
    if (fs == nullptr) return -4;
    std::uint64_t id = 0;
    const int code = fs->Open(path, flags, priority, &id, openValue);
    if (code != kFsOk) {
        SetError(error, SoundFileErrorOfFs(code));
        return vhsl::kStrFileOpenFailed;
    }
    handle_ = id;
    S_FILE_INFO info;
    // The open still succeeds without file info; the reset keeps half-filled values out of the
    // size and kind.
    if (fs->GetFileInfo(id, &info) != kFsOk) info = {};
    SetFields(info.size, nullptr, SoundFileKindOfDevice(info.deviceCode));
    return vhsl::kStrFileOk;
}

int CSoundStreamFile::Attach(std::uint64_t handle) {
    if (handle_ != 0 || handle == 0) return vhsl::kStrFileBadArgument;
    handle_ = handle;
    CFileSystem* fs = FileSystem();
    S_FILE_INFO info;
    if (fs == nullptr || fs->GetFileInfo(handle, &info) != kFsOk) info = {};
    SetFields(info.size, nullptr, SoundFileKindOfDevice(info.deviceCode));
    // Tells the set's OnLastRelease to detach, since Close would pass the owner's handle to the
    // file system.
    attached_ = true;
    return vhsl::kStrFileOk;
}

void CSoundStreamFile::Detach() {
    handle_ = 0;
    attached_ = false;
    SetFields(0, nullptr, vhsl::kStrFileClosed);
}

// --- the set -------------------------------------------------------------------------------------

int CSoundStreamset::CMySoundStreamFile::OnFirstReference() {
    if (set_ != nullptr) (void)set_->AddRef();
    return 0;
}

int CSoundStreamset::CMySoundStreamFile::OnLastRelease() {
    // This may be the set's last reference, which destroys the set and this file inside it. No
    // member may be touched after the call.
    if (set_ != nullptr) (void)set_->Release();
    return 0;
}

CSoundStreamset::~CSoundStreamset() = default;

void CSoundStreamset::OnLastRelease() {
    if (file_.IsAttached()) {
        file_.Detach();
    } else {
        (void)file_.Close(nullptr);
    }
    // Taken out first, because the member is gone once the destructor has run. The list copy lies
    // in the same block, so one Free returns both.
    IMemoryAllocator* heap = allocator_;
    this->~CSoundStreamset();
    heap->Free(this);
}

std::uint32_t CSoundStreamset::EntryCount() const { return Word(list_, 20); }

bool CSoundStreamset::EntryOffset(std::uint32_t i, std::uint32_t* offset) const {
    // The offsets follow the 24-byte header, 4 bytes each, so entry 2 is read at byte 32. The
    // index check keeps the read inside the range that ReadSoundListFile verified.
    if (offset == nullptr || i >= EntryCount()) return false;
    *offset = Word(list_, kSoundListHeaderSize + std::size_t{4} * i);
    return true;
}

CSoundStreamset* ReadSoundListFile(CSoundDevice* device, IInputStream* list, const char* fileName,
                                   const void* memory, std::uint32_t memorySize, int openValue,
                                   std::uint32_t handleLow, std::uint32_t handleHigh, IMemoryAllocator* allocator) {
    if (list == nullptr) return nullptr;
    std::uint8_t head[kSoundListHeaderSize];
    // The header is read to the stack, so a foreign or short file is turned away before anything
    // is allocated.
    if (list->Read(head, 0, kSoundListHeaderSize) != kSoundListHeaderSize) return nullptr;
    if (std::memcmp(head, "_L1G", 4) != 0 || std::memcmp(head + 4, "0000", 4) != 0) return nullptr;
    IMemoryAllocator* heap = allocator;
    if (heap == nullptr && device != nullptr) heap = device->Allocator();
    // The set frees itself through this heap on whichever thread drops the last reference.
    if (heap == nullptr || !heap->IsThreadSafe()) return nullptr;
    const std::uint32_t total = Word(head, 8);
    const std::uint32_t listSize = Word(head, 12);
    const std::uint32_t count = Word(head, 20);
    const std::uint64_t handle = (std::uint64_t{handleHigh} << 32) | handleLow;
    const bool ownFile = fileName == nullptr && memory == nullptr && handle == 0;
    // With a separate source only the list part is kept; otherwise the stream data is in this same
    // file and all of it is needed.
    const std::uint32_t size = ownFile ? total : listSize;
    // Every entry must lie inside the list, and inside what is read of it.
    const std::uint64_t entriesEnd = kSoundListHeaderSize + std::uint64_t{4} * count;
    // Ten entries need 24 + 40 = 64 bytes. The sum is 64-bit, so a huge count cannot wrap, and
    // passing this test also keeps the later subtraction of the header size above zero.
    if (count == 0 || listSize < entriesEnd || size < entriesEnd) return nullptr;
    const std::size_t objectSize = StreamRound16(sizeof(CSoundStreamset));
    const std::size_t blockSize = objectSize + size;
    // AllocAligned takes a signed 32-bit size, which a larger value would not fit.
    if (blockSize > 0x7FFFFFFFu) return nullptr;
    void* block = heap->AllocAligned(static_cast<std::int32_t>(blockSize), 16, kSoundTag);
    if (block == nullptr) return nullptr;
    auto* set = new (block) CSoundStreamset();
    auto* copy = static_cast<std::uint8_t*>(block) + objectSize;
    set->device_ = device;
    set->list_ = copy;
    set->allocator_ = heap;
    // The stream has already given up these 24 bytes, so they come from the stack copy and the
    // read below fills in the rest.
    std::memcpy(copy, head, kSoundListHeaderSize);
    bool ok = list->Read(copy + kSoundListHeaderSize, 0, size - kSoundListHeaderSize) == size - kSoundListHeaderSize;
    if (ok) {
        int opened = -1;
        if (fileName != nullptr) {
            opened = openValue != 0 ? set->file_.OpenThroughFileSystem(fileName, 0x101, 5, openValue, nullptr)
                                    : set->file_.OpenFile(fileName, nullptr);
        } else if (memory != nullptr) {
            opened = set->file_.OpenMemory(memory, memorySize, nullptr);
        } else if (handle != 0) {
            opened = set->file_.Attach(handle);
        } else {
            // The copy shares the set's block, so this memory stays valid for as long as the file
            // object does.
            opened = set->file_.OpenMemory(copy, total, nullptr);
        }
        ok = opened == vhsl::kStrFileOk;
    }
    if (!ok) {
        // No reference has been set yet, so the object is destroyed by hand instead of through
        // Release.
        set->~CSoundStreamset();
        heap->Free(block);
        return nullptr;
    }
    set->SetRefCount(1);
    return set;
}

}  // namespace vhgl
