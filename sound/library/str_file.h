// The source of a stream's bytes: a read-only disk file or a block of memory that already holds
// the whole stream. Players and readers keep a counted reference on it while a stream plays.
#pragma once

#include <cstdint>

#include "platform/file.h"

namespace vhsl {

// Results of the stream file's operations.
inline constexpr int kStrFileOk = 0;
inline constexpr int kStrFileNotOpen = -3;
inline constexpr int kStrFileBadArgument = -5;
inline constexpr int kStrFileAlreadyOpen = -8;
inline constexpr int kStrFileOpenFailed = -9;
inline constexpr int kStrFileReadFailed = -10;
inline constexpr int kStrFileUnsupported = -11;

// What the file lies on.
inline constexpr std::uint32_t kStrFileClosed = 0;
inline constexpr std::uint32_t kStrFileOptical = 1;
inline constexpr std::uint32_t kStrFileMemory = 2;
inline constexpr std::uint32_t kStrFileFixed = 3;
inline constexpr std::uint32_t kStrFileOther = 5;

class CVhslStrFile {
public:
    CVhslStrFile() = default;
    virtual ~CVhslStrFile();
    CVhslStrFile(const CVhslStrFile&) = delete;
    CVhslStrFile& operator=(const CVhslStrFile&) = delete;

    // The memory stays the caller's and must outlive the file's use.
    virtual int OpenMemory(const void* address, std::uint64_t size, std::uint32_t* error);
    virtual int OpenFileWide(const wchar_t* path, std::uint32_t* error);
    virtual int OpenFile(const char* path, std::uint32_t* error);
    virtual int Close(std::uint32_t* error);
    // All the bytes or a failure; nothing is copied on a failure of a memory file.
    virtual int Read(void* buffer, std::uint32_t bytes, std::uint32_t offsetLow, std::uint32_t offsetHigh,
                     std::uint32_t* error);
    virtual std::uint64_t Size() const { return m_size; }
    // Memory files only; null otherwise.
    virtual const std::uint8_t* AddressAt(std::uint32_t offsetLow, std::uint32_t offsetHigh) const;
    virtual std::uint32_t Kind() const { return m_kind; }
    virtual bool IsOpen() const { return m_kind != kStrFileClosed; }
    virtual bool IsReferenced() const;
    virtual bool IsMemory() const { return m_kind == kStrFileMemory; }
    virtual int Reserved12() { return 2; }
    virtual bool Reserved13() { return false; }
    virtual int Reserved14(std::uint32_t) { return kStrFileUnsupported; }
    virtual int Reserved15(std::uint32_t) { return kStrFileUnsupported; }
    // Hooks for derived files: the first reference taken and the last one given back.
    virtual int OnFirstReference() { return 0; }
    virtual int OnLastRelease() { return 0; }

    // Returns the new count.
    std::uint32_t AddRef();
    // The last release returns OnLastRelease's result, others the new count.
    int Release();
    [[nodiscard]] std::uint32_t ReferenceCount() const;

protected:
    // For files that reach their bytes another way: the fields the base operations read.
    void SetFields(std::uint64_t size, const std::uint8_t* address, std::uint32_t kind) {
        m_size = size;
        m_address = address;
        m_kind = kind;
    }
    [[nodiscard]] const std::uint8_t* MemoryAddress() const { return m_address; }

private:
    std::uint64_t m_size = 0;
    const std::uint8_t* m_address = nullptr;
    std::uint32_t m_kind = kStrFileClosed;
    platform::File m_file;
    std::uint32_t m_references = 0;
};

}  // namespace vhsl
