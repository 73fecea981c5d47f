// Stream sets: a G1L sound list ("_L1G") with the stream file its entries point into. Music sets
// read a file through the library's file system; voice sets read a block of memory. A set lives
// while its creator holds it and, with one more reference, while the sound library holds its file.
#pragma once

#include <cstdint>

#include "engine/system/allocator.h"
#include "engine/system/resource.h"
#include "sound/library/str_file.h"

namespace vhgl {

class IInputStream;
class CSoundDevice;

inline constexpr std::uint32_t kSoundListHeaderSize = 24;

// A platform error code of a file-system result, and a stream-file kind of a file's device code.
[[nodiscard]] std::uint32_t SoundFileErrorOfFs(int code);
[[nodiscard]] std::uint32_t SoundFileKindOfDevice(std::int32_t deviceCode);

// A stream file whose bytes come from memory or from the file system (handle 0 = none).
class CSoundStreamFile : public vhsl::CVhslStrFile {
public:
    CSoundStreamFile() = default;
    ~CSoundStreamFile() override;

    int OpenFile(const char* path, std::uint32_t* error) override;
    int Close(std::uint32_t* error) override;
    int Read(void* buffer, std::uint32_t bytes, std::uint32_t offsetLow, std::uint32_t offsetHigh,
             std::uint32_t* error) override;
    bool IsOpen() const override;
    // The file mode: 0, 1, 3, 4 as set, 2 for anything else or without a handle.
    int Reserved12() override;
    // Sets the file mode (0 to 4).
    int Reserved14(std::uint32_t mode) override;

    // A byte window of an open file-system file: words 0-1 the source handle, 2-3 the window's
    // offset, 4-5 its size, 6 the open flags, 7 the request priority.
    int OpenRange(const std::uint32_t words[8], std::uint32_t* error);
    int OpenThroughFileSystem(const char* path, std::uint32_t flags, int priority, int openValue,
                              std::uint32_t* error);
    // Takes a handle that stays its owner's: never closed here. -5 when one is held or it is 0.
    int Attach(std::uint64_t handle);
    // Drops an attached handle without closing it.
    void Detach();

    [[nodiscard]] std::uint64_t Handle() const { return handle_; }
    [[nodiscard]] bool IsAttached() const { return attached_; }

private:
    std::uint64_t handle_ = 0;
    bool attached_ = false;
    std::uint8_t modeCode_ = 0;  // the mode code kept for the handle
};

class CSoundStreamset final : public CSafeResource {
public:
    class CMySoundStreamFile final : public CSoundStreamFile {
    public:
        int OnFirstReference() override;
        int OnLastRelease() override;

    private:
        friend class CSoundStreamset;
        CSoundStreamset* set_ = nullptr;
    };

    void OnLastRelease() override;

    [[nodiscard]] CSoundStreamFile* File() { return &file_; }
    [[nodiscard]] const std::uint8_t* List() const { return list_; }
    [[nodiscard]] std::uint32_t EntryCount() const;
    // The byte offset of stream i in the file; false past the last entry.
    [[nodiscard]] bool EntryOffset(std::uint32_t i, std::uint32_t* offset) const;

private:
    friend CSoundStreamset* ReadSoundListFile(CSoundDevice*, IInputStream*, const char*, const void*, std::uint32_t,
                                              int, std::uint32_t, std::uint32_t, IMemoryAllocator*);
    CSoundStreamset() { file_.set_ = this; }
    ~CSoundStreamset() override;

    CSoundDevice* device_ = nullptr;
    const std::uint8_t* list_ = nullptr;
    IMemoryAllocator* allocator_ = nullptr;
    CMySoundStreamFile file_;
};

// Reads a list and builds its set (one reference), or none. One source is used, in this order: the
// file name; the memory block; the file-system handle (low, high; 0, 0 = none); the list's own file,
// read whole. The allocator (none: the device's) must be thread-safe. A list without entries, or
// whose list size cannot hold its entries, gives none.
[[nodiscard]] CSoundStreamset* ReadSoundListFile(CSoundDevice* device, IInputStream* list, const char* fileName,
                                                 const void* memory, std::uint32_t memorySize, int openValue,
                                                 std::uint32_t handleLow, std::uint32_t handleHigh,
                                                 IMemoryAllocator* allocator);

}  // namespace vhgl
