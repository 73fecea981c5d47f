/*
 * Serves a stream's bytes from a disk file or from a caller's memory block through the same calls,
 * with m_kind deciding which way a read goes. An open call needs a closed object and sets the
 * size, the source and the kind; Close puts them back, after which another open may follow.
 * Results come back as codes, while the system's error number goes out through an optional
 * pointer. The reference count stands apart from this: taking or giving back references runs the
 * hooks but does not itself open or close anything.
 */
#include "sound/library/str_file.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/kernel.h"

namespace vhsl {
namespace {

void SetError(std::uint32_t* error, std::uint32_t value) {
    if (error != nullptr) *error = value;
}

// UTF-8 of a wide path (one code point per wide character here).
std::string NarrowPath(const wchar_t* path) {
    std::string out;
    for (; *path != 0; ++path) {
        const auto c = static_cast<std::uint32_t>(*path);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // Two bytes carry 5 and 6 bits: 0xE9 becomes 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | ((c >> 18) & 0x07)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

CVhslStrFile::~CVhslStrFile() {
    m_file.Close();
    m_size = 0;
    m_address = nullptr;
    m_kind = kStrFileClosed;
}

int CVhslStrFile::OpenMemory(const void* address, std::uint64_t size, std::uint32_t* error) {
    SetError(error, 0);
    if (IsOpen()) return kStrFileAlreadyOpen;
    if (address == nullptr) return kStrFileBadArgument;
    m_address = static_cast<const std::uint8_t*>(address);
    m_size = size & 0xFFFFFFFFu;
    m_kind = kStrFileMemory;
    return kStrFileOk;
}

int CVhslStrFile::OpenFileWide(const wchar_t* path, std::uint32_t* error) {
    SetError(error, 0);
    if (IsOpen()) return kStrFileAlreadyOpen;
    if (path == nullptr) return kStrFileBadArgument;
    const std::string narrow = NarrowPath(path);
    return OpenFile(narrow.c_str(), error);
}

int CVhslStrFile::OpenFile(const char* path, std::uint32_t* error) {
    SetError(error, 0);
    if (IsOpen()) return kStrFileAlreadyOpen;
    if (path == nullptr) return kStrFileBadArgument;
    // Opened in a local object and moved into the member only once the size is known, so a failure
    // leaves this object closed.
    platform::File file;
    // Cleared first, so that a number left by some earlier call is not reported as this one's.
    errno = 0;
    const bool opened = file.Open(path, platform::OpenMode::Read);
    SetError(error, static_cast<std::uint32_t>(errno));
    if (!opened) return kStrFileOpenFailed;
    const std::int64_t size = file.Size();
    if (size < 0) {
        SetError(error, static_cast<std::uint32_t>(errno));
        return kStrFileOpenFailed;
    }
    m_size = static_cast<std::uint64_t>(size);
    m_file = std::move(file);
    m_kind = kStrFileOther;
    // Paths here carry no drive letter: the device the file lies on says what kind it is.
    switch (platform::GetDriveKind(path)) {
        case platform::DriveKind::Fixed: m_kind = kStrFileFixed; break;
        case platform::DriveKind::CdRom: m_kind = kStrFileOptical; break;
        default: break;
    }
    return kStrFileOk;
}

int CVhslStrFile::Close(std::uint32_t* error) {
    errno = 0;
    // The reference count plays no part here: outstanding references neither delay the close nor
    // are reset by it.
    m_file.Close();
    SetError(error, static_cast<std::uint32_t>(errno));
    m_size = 0;
    m_address = nullptr;
    m_kind = kStrFileClosed;
    return kStrFileOk;
}

int CVhslStrFile::Read(void* buffer, std::uint32_t bytes, std::uint32_t offsetLow, std::uint32_t offsetHigh,
                       std::uint32_t* error) {
    SetError(error, 0);
    if (!IsOpen()) return kStrFileNotOpen;
    if (buffer == nullptr) return kStrFileBadArgument;
    // An empty read succeeds wherever its offset lies, even beyond the end.
    if (bytes == 0) return kStrFileOk;
    const std::uint64_t offset = (std::uint64_t{offsetHigh} << 32) | offsetLow;
    if (m_kind == kStrFileMemory) {
        if (m_address == nullptr) return kStrFileNotOpen;
        // Compares with what is left instead of adding offset and bytes, a sum that could wrap.
        // With size 100 and offset 90, a read of 20 exceeds the remaining 10 and is refused.
        if (offset > m_size || bytes > m_size - offset) return kStrFileBadArgument;
        std::memcpy(buffer, m_address + offset, bytes);
        return kStrFileOk;
    }
    // ReadAt takes a signed offset, so a larger one would turn negative in the cast.
    if (offset > static_cast<std::uint64_t>(INT64_MAX)) return kStrFileReadFailed;
    errno = 0;
    const std::int64_t done = m_file.ReadAt(static_cast<std::int64_t>(offset), buffer, bytes);
    if (done < 0) {
        SetError(error, static_cast<std::uint32_t>(errno));
        return kStrFileReadFailed;
    }
    // A short read, as at the end of the file, is a failure too, but one with error left at 0; the
    // buffer may already hold the part that arrived.
    return done == std::int64_t{bytes} ? kStrFileOk : kStrFileReadFailed;
}

const std::uint8_t* CVhslStrFile::AddressAt(std::uint32_t offsetLow, std::uint32_t) const {
    if (m_kind != kStrFileMemory || m_address == nullptr) return nullptr;
    // The low word is enough, since OpenMemory keeps a size of 32 bits. The offset is not compared
    // with the size: the caller must stay inside the block.
    return m_address + offsetLow;
}

bool CVhslStrFile::IsReferenced() const {
    // atomic_ref needs a non-const object, hence the cast; the count is only read. Another thread
    // may change it right after.
    return std::atomic_ref<std::uint32_t>(const_cast<std::uint32_t&>(m_references)).load() > 0;
}

std::uint32_t CVhslStrFile::ReferenceCount() const {
    return std::atomic_ref<std::uint32_t>(const_cast<std::uint32_t&>(m_references)).load();
}

std::uint32_t CVhslStrFile::AddRef() {
    const std::uint32_t count = platform::AtomicIncrement(m_references);
    if (count == 1) OnFirstReference();
    return count;
}

int CVhslStrFile::Release() {
    const std::uint32_t count = platform::AtomicDecrement(m_references);
    if (count == 0) return OnLastRelease();
    return static_cast<int>(count);
}

}  // namespace vhsl
