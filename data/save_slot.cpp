/*
 * Writes the running game to a slot file and reads it back, as a 1024-byte header area followed by
 * a body of fixed size, both scrambled. ProbeSaveSlot reads just the header area; ReadSaveSlotFile
 * reads and checks the whole file and leaves the body in the PendingLoad globals for the load that
 * follows. Reading also accepts parts stored plain, recognised by their tags. HeapBlock holds the
 * buffers, so early returns free them.
 */
#include "data/save_slot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "app/game_heap.h"
#include "data/save_header.h"
#include "data/save_stream.h"
#include "data/scrambler.h"
#include "platform/file.h"
#include "platform/folders.h"

// These three belong together: ReadSaveSlotFile sets them and ReleasePendingLoad clears them,
// giving the buffer back to the game heap.
void* PendingLoadBuffer = nullptr;
std::uint32_t PendingLoadSize = 0;
int PendingLoadScenario = -1;

namespace {

constexpr std::uint32_t kBodyTagOffset = 32;
constexpr const char* kBodyFirstTag = "Game";

bool HeaderIsPlain(const void* area) { return std::memcmp(area, kSaveMagic, kSaveMagicLength) == 0; }

bool BodyIsPlain(const void* body) {
    return std::memcmp(static_cast<const std::uint8_t*>(body) + kBodyTagOffset, kBodyFirstTag, 4) == 0;
}

// A block of the game heap that goes back when it leaves scope unless it is taken.
class HeapBlock {
public:
    explicit HeapBlock(std::size_t size) : bytes_(static_cast<std::uint8_t*>(GameHeapAlloc(16, size))) {}
    // After Take the pointer is null, so GameHeapFree must accept null; ReleasePendingLoad needs
    // the same when nothing is pending.
    ~HeapBlock() { GameHeapFree(bytes_); }
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    [[nodiscard]] std::uint8_t* Get() const { return bytes_; }
    [[nodiscard]] std::uint8_t* Take() {
        std::uint8_t* bytes = bytes_;
        bytes_ = nullptr;
        return bytes;
    }

private:
    std::uint8_t* bytes_;
};

// Reads exactly `bytes` bytes at the file's position.
bool ReadExactly(platform::File& file, void* buffer, std::uint32_t bytes) {
    return file.Read(buffer, bytes) == static_cast<std::int64_t>(bytes);
}

// Reads the body from the file's position and restores it, unless it is stored plain, as
// UnscrambleSaveSlot does: piece by piece, each piece while it is still in the processor's cache
// after its read. The bytes read, or -1 for a failed read.
std::int64_t ReadBody(platform::File& file, std::uint8_t* body) {
    constexpr std::uint32_t kPieceSize = 256u << 10;
    static_assert(kPieceSize >= kBodyTagOffset + 4, "the first piece holds the first tag");
    bool plain = false;
    std::uint32_t done = 0;
    while (done < kSaveBodySize) {
        const std::uint32_t want = kSaveBodySize - done < kPieceSize ? kSaveBodySize - done : kPieceSize;
        const std::int64_t got = file.Read(body + done, want);
        if (got < 0) return -1;
        // Decided once, since the tag lies at bytes 32-35 of the body. With fewer than 36 bytes
        // read there is no whole tag to compare, and the data counts as scrambled.
        if (done == 0) plain = got >= kBodyTagOffset + 4 && BodyIsPlain(body);
        // The first argument is the piece's place in the body: the second piece starts at 262144.
        if (!plain) UnscrambleBytesFrom(done, body + done, static_cast<std::size_t>(got));
        done += static_cast<std::uint32_t>(got);
        if (got != want) break;
    }
    return done;
}

}  // namespace

void ReleasePendingLoad() {
    GameHeapFree(PendingLoadBuffer);
    PendingLoadBuffer = nullptr;
    PendingLoadSize = 0;
    PendingLoadScenario = -1;
}

bool SaveSlotPath(std::string& path, int slot) {
    if (slot < 0 || slot >= kSaveSlotCount) return false;
    std::string folder;
    if (!GetUserDataFolder(folder)) return false;
    char name[32];
    // File names count from 1: slot 0 is savedata01.zrl.
    std::snprintf(name, sizeof name, "savedata%02d.zrl", slot + 1);
    path = platform::JoinPath(platform::JoinPath(folder, platform::kSaveDataFolderName), name);
    return true;
}

bool ScrambleSaveSlot(void* headerArea, void* body) {
    ScrambleBytes(headerArea, headerArea != nullptr ? kSaveHeaderAreaSize : 0);
    ScrambleBytes(body, body != nullptr ? kSaveBodySize : 0);
    return true;
}

bool UnscrambleSaveSlot(void* headerArea, void* body) {
    if (headerArea != nullptr) {
        // A plain area is left alone, since unscrambling would spoil it. The second test finds
        // damage: the tag is still absent, and the buffer has by then been altered.
        if (!HeaderIsPlain(headerArea)) UnscrambleBytes(headerArea, kSaveHeaderAreaSize);
        if (!HeaderIsPlain(headerArea)) return false;
    }
    if (body != nullptr) {
        if (!BodyIsPlain(body)) UnscrambleBytes(body, kSaveBodySize);
        if (!BodyIsPlain(body)) return false;
    }
    return true;
}

bool ProbeSaveSlot(int slot, SSaveSlotHeader* header) {
    SSaveSlotHeader local;
    SSaveSlotHeader& out = header != nullptr ? *header : local;
    InitSaveHeader(out);
    std::string path;
    if (!SaveSlotPath(path, slot)) return false;
    HeapBlock area(kSaveHeaderAreaSize);
    if (area.Get() == nullptr) return false;

    platform::File file;
    if (file.Open(path, platform::OpenMode::Read)) {
        if (ReadExactly(file, area.Get(), kSaveHeaderAreaSize) && UnscrambleSaveSlot(area.Get(), nullptr)) {
            (void)ReadSaveHeader(out, area.Get());
        }
        file.Close();
        platform::LocalTime time;
        if (platform::LastWriteTime(path, time)) {
            // These times change the header in memory only, so its stored checksum does not cover
            // them. Entry 7 keeps what the file held.
            out.fileTime = {time.year, time.month, time.day, time.hour, time.minute, time.second, 0,
                            out.fileTime[7]};
        } else {
            for (std::size_t i = 0; i < 7; ++i) out.fileTime[i] = 0;
        }
    }
    return IsSaveHeaderValid(out);
}

bool WriteSaveSlot(int slot, const char* comment) {
    std::string path;
    if (!SaveSlotPath(path, slot)) return false;
    HeapBlock file(kSaveSlotFileSize);
    if (file.Get() == nullptr) return false;
    std::uint8_t* area = file.Get();
    std::uint8_t* body = file.Get() + kSaveHeaderAreaSize;

    SSaveSlotHeader header;
    BuildSaveHeader(header, comment);
    if (!WriteSaveHeader(header, area)) return false;
    if (!SaveGameToBuffer(body, kSaveBodySize)) return false;
    // Scrambling works in place, so header and body must both be complete before it.
    ScrambleSaveSlot(area, body);
    (void)platform::RemoveStaleTemporaries(path);
    return platform::WriteFileAtomically(path, file.Get(), kSaveSlotFileSize);
}

// Sums the area's own bytes, not a header read from it, because reading may cut a text and so
// change the sum. The area must already be unscrambled. Stored bytes 0x34, 0x12 mean 0x1234.
bool SaveHeaderAreaChecksumMatches(const void* area) {
    const auto* bytes = static_cast<const std::uint8_t*>(area);
    constexpr std::size_t kChecksumOffset = 20;
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < kSaveHeaderSize; ++i) {
        if (i != kChecksumOffset && i != kChecksumOffset + 1) sum = static_cast<std::uint16_t>(sum + bytes[i]);
    }
    const auto stored = static_cast<std::uint16_t>(bytes[kChecksumOffset] | bytes[kChecksumOffset + 1] << 8);
    return stored == sum;
}

SaveSlotRead ReadSaveSlotFile(int slot) {
    std::string path;
    if (!SaveSlotPath(path, slot)) return SaveSlotRead::Missing;
    HeapBlock area(kSaveHeaderAreaSize);
    HeapBlock body(kSaveBodySize);
    if (area.Get() == nullptr || body.Get() == nullptr) return SaveSlotRead::NoMemory;

    platform::File file;
    if (!file.Open(path, platform::OpenMode::Read)) {
        // errno is read directly after the failed open, before another call can change it.
        return errno == ENOENT ? SaveSlotRead::Missing : SaveSlotRead::Unreadable;
    }
    const std::int64_t gotHeader = file.Read(area.Get(), kSaveHeaderAreaSize);
    // A short header skips the body and leaves gotBody at 0, so the result is Short; a failed read
    // gives Unreadable.
    const std::int64_t gotBody = gotHeader == kSaveHeaderAreaSize ? ReadBody(file, body.Get()) : 0;
    file.Close();
    if (gotHeader < 0 || gotBody < 0) return SaveSlotRead::Unreadable;
    if (gotHeader != kSaveHeaderAreaSize || gotBody != kSaveBodySize) return SaveSlotRead::Short;
    if (!UnscrambleSaveSlot(area.Get(), nullptr) || !BodyIsPlain(body.Get())) return SaveSlotRead::Damaged;
    SSaveSlotHeader header;
    InitSaveHeader(header);
    if (!ReadSaveHeader(header, area.Get()) || !IsSaveHeaderValid(header)) return SaveSlotRead::Damaged;
    if (!SaveHeaderAreaChecksumMatches(area.Get())) return SaveSlotRead::BadChecksum;

    // The checks all lie above, so a refused slot leaves an earlier pending load untouched. The
    // release must precede the new values because it resets all three, and without Take the block
    // would free the body on return.
    ReleasePendingLoad();
    PendingLoadScenario = header.scenarioNo;
    PendingLoadBuffer = body.Take();
    PendingLoadSize = kSaveBodySize;
    return SaveSlotRead::Loaded;
}

bool ReadSaveSlot(int slot) { return ReadSaveSlotFile(slot) == SaveSlotRead::Loaded; }

int ScanSaveSlots() {
    int count = 0;
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        SSaveSlotHeader header;
        // Counted by the header's magic alone: version, checksum and body are not tested, so a
        // counted slot can still fail to load.
        if (ProbeSaveSlot(slot, &header)) ++count;
    }
    return count;
}
