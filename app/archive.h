// The serialisation archive: a cursor over a buffer that the caller owns, moving values field
// by field between the game's objects and the bytes of a save, a slot header, the system or
// edit data, or the rows of a scenario table. Every record has one transfer routine that runs
// unchanged in both directions; the archive's mode decides which way each byte goes.
//
// Every transfer checks the room left. A transfer that would pass the capacity (or any use of a
// closed archive) moves nothing and fails the archive; a failed archive refuses every later
// transfer until it is opened again, so a caller tests Failed() once at the end, and the next
// section tag of a failed archive never matches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Direction and byte order. Modes 0 and 2 write; 1 and 3 read; 2 and 3 keep the most
// significant byte first in the stream.
enum class ArchiveMode : std::uint32_t {
    Write = 0,
    Read = 1,
    WriteSwapped = 2,
    ReadSwapped = 3,
    Closed = 4,
};

class CArchive {
public:
    // Closed: no buffer, capacity 0.
    CArchive() = default;
    // Back to the closed state; the buffer is the caller's and is left alone.
    virtual ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    // Attaches a buffer of `capacity` bytes in a writing or reading mode, with the cursor at its
    // start and the failure cleared. The writing modes fill the whole buffer with zeros. False
    // (and the archive left closed) for a null buffer or the mode Closed.
    [[nodiscard]] bool Open(ArchiveMode mode, std::uint32_t capacity, void* buffer);
    // The same for a buffer that must not be written: false for the writing modes.
    [[nodiscard]] bool OpenReadOnly(ArchiveMode mode, std::uint32_t capacity, const void* buffer);

    [[nodiscard]] ArchiveMode Mode() const { return mode_; }
    // True in modes 1 and 3 only.
    [[nodiscard]] bool IsReading() const { return mode_ == ArchiveMode::Read || mode_ == ArchiveMode::ReadSwapped; }
    // True in modes 2 and 3: 16- and 32-bit values travel most significant byte first.
    [[nodiscard]] bool IsSwapped() const {
        return mode_ == ArchiveMode::WriteSwapped || mode_ == ArchiveMode::ReadSwapped;
    }

    // True once a transfer was refused; stays set until the next Open.
    [[nodiscard]] bool Failed() const { return failed_; }
    // Marks the stream as damaged, for a record routine that finds a value it cannot accept.
    void Fail() { MarkFailed(); }

    // Bytes between the buffer start and the cursor, the buffer's size, and what is left.
    [[nodiscard]] std::uint32_t Position() const { return static_cast<std::uint32_t>(cursor_ - buffer_); }
    [[nodiscard]] std::uint32_t Capacity() const { return capacity_; }
    [[nodiscard]] std::uint32_t Remaining() const { return capacity_ - Position(); }

    // Move one value between the field and the cursor and return its size in bytes, or 0 when
    // the archive refuses (the field and the cursor then stay as they were). Signed and float
    // fields travel as their bit patterns.
    std::uint32_t Transfer8(std::uint8_t& value) { return Move(value); }
    std::uint32_t Transfer8(std::int8_t& value) { return Move(value); }
    std::uint32_t Transfer8(char& value) { return Move(value); }
    std::uint32_t Transfer16(std::uint16_t& value) { return Move(value); }
    std::uint32_t Transfer16(std::int16_t& value) { return Move(value); }
    std::uint32_t Transfer32(std::uint32_t& value) { return Move(value); }
    std::uint32_t Transfer32(std::int32_t& value) { return Move(value); }
    std::uint32_t Transfer32(float& value) { return Move(value); }

    // Move `count` values of one width between consecutive fields and the cursor in one step,
    // with the same bytes in the stream as that many single transfers; return the bytes moved,
    // or 0 when the archive refuses. A run either moves whole or not at all: one that would pass
    // the capacity moves nothing and fails the archive. A count of 0 moves nothing and succeeds
    // on an archive that is open and has not failed.
    std::uint32_t TransferRun8(std::uint8_t* values, std::uint32_t count);
    std::uint32_t TransferRun8(std::int8_t* values, std::uint32_t count);
    std::uint32_t TransferRun8(char* values, std::uint32_t count);
    std::uint32_t TransferRun16(std::uint16_t* values, std::uint32_t count);
    std::uint32_t TransferRun16(std::int16_t* values, std::uint32_t count);
    std::uint32_t TransferRun32(std::uint32_t* values, std::uint32_t count);
    std::uint32_t TransferRun32(std::int32_t* values, std::uint32_t count);
    std::uint32_t TransferRun32(float* values, std::uint32_t count);

    // A run of a fixed number of values, as the TransferRun calls give it: the common case (the
    // machine's byte order, room left) is copied in place, the others take the general path.
    template <typename T, std::size_t N>
    std::uint32_t TransferFixedRun(T* values) {
        constexpr std::size_t kBytes = sizeof(T) * N;
        if constexpr (kBytes != 0) {
            if (reinterpret_cast<std::uintptr_t>(cursor_) + kBytes <= readLimit_) {
                std::memcpy(values, cursor_, kBytes);
                cursor_ += kBytes;
                return static_cast<std::uint32_t>(kBytes);
            }
            if (reinterpret_cast<std::uintptr_t>(cursor_) + kBytes <= writeLimit_) {
                std::memcpy(WriteCursor(), values, kBytes);
                cursor_ += kBytes;
                return static_cast<std::uint32_t>(kBytes);
            }
        }
        return TransferRun(values, static_cast<std::uint32_t>(N), sizeof(T));
    }

    // In a reading mode in the machine's byte order, the next `size` bytes where they lie in the
    // buffer, the cursor moved past them: a reader of a fixed row takes its fields from there,
    // with no copy of the row first. Null, with nothing moved and no failure, in any other mode,
    // on a failed archive or with fewer bytes left.
    [[nodiscard]] const std::uint8_t* TakeInPlace(std::uint32_t size) {
        if (reinterpret_cast<std::uintptr_t>(cursor_) + size > readLimit_) return nullptr;
        const std::uint8_t* at = cursor_;
        cursor_ += size;
        return at;
    }

private:
    // A record's fields go one by one, a scenario table's rows and a save's records by the
    // thousand, so the common case (the machine's byte order, room left) is copied in place and
    // only the others take the general path.
    template <typename T>
    std::uint32_t Move(T& value) {
        if (reinterpret_cast<std::uintptr_t>(cursor_) + sizeof(T) <= readLimit_) {
            std::memcpy(&value, cursor_, sizeof(T));
            cursor_ += sizeof(T);
            return sizeof(T);
        }
        if (reinterpret_cast<std::uintptr_t>(cursor_) + sizeof(T) <= writeLimit_) {
            std::memcpy(WriteCursor(), &value, sizeof(T));
            cursor_ += sizeof(T);
            return sizeof(T);
        }
        using Raw = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                                       std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint32_t>>;
        static_assert(sizeof(T) == sizeof(Raw), "a field of 8, 16 or 32 bits");
        Raw raw = 0;
        std::memcpy(&raw, &value, sizeof(T));
        std::uint32_t bits = raw;
        const std::uint32_t moved = TransferBits(bits, sizeof(T));
        raw = static_cast<Raw>(bits);
        std::memcpy(&value, &raw, sizeof(T));
        return moved;
    }
    void MarkFailed() {
        failed_ = true;
        readLimit_ = 0;
        writeLimit_ = 0;
    }
    // The cursor's byte in the writing buffer (the same bytes as buffer_ in the writing modes).
    [[nodiscard]] std::uint8_t* WriteCursor() const { return writable_ + (cursor_ - buffer_); }
    // True when `size` more bytes fit; otherwise fails the archive.
    bool Reserve(std::uint32_t size);
    std::uint32_t TransferBits(std::uint32_t& bits, std::uint32_t size);
    // A run of `count` values of `width` bytes each at `values`.
    std::uint32_t TransferRun(void* values, std::uint32_t count, std::uint32_t width);
    void Reset();

    std::uint8_t* writable_ = nullptr;    // the buffer in the writing modes, else null
    const std::uint8_t* buffer_ = nullptr;
    // The next byte to move: buffer_ plus the position (null while closed).
    const std::uint8_t* cursor_ = nullptr;
    std::uint32_t capacity_ = 0;
    ArchiveMode mode_ = ArchiveMode::Closed;
    bool failed_ = false;
    // Open in a mode whose stream order is the machine's: values are copied as they stand.
    bool direct_ = false;
    // While the archive is direct and has not failed, the address of its end in the direction
    // it moves values, else 0: a field whose end lies within it is copied in place, with one test
    // for the mode, the failure and the room, against the cursor as it stands in a register.
    std::uintptr_t readLimit_ = 0;
    std::uintptr_t writeLimit_ = 0;
};

// Moves the cursor to the next multiple of 32 bytes from the buffer start (nothing when it is on
// one already), writing the skipped bytes as zeros or passing over them when reading. A boundary
// beyond the capacity fails the archive and moves nothing.
void AlignArchive(CArchive& archive);

// The 32-byte tag that opens every section: the name padded with NULs. Writing stores it;
// reading takes 32 bytes and compares them with the name. False for a null name or one of 32 or
// more characters (nothing moves), for a tag that does not match, and for a failed archive.
// In the swapped modes the stream holds the whole block in reverse byte order.
[[nodiscard]] bool TransferSectionTag(CArchive& archive, const char* name);

// Every element of a fixed array of 8-, 16- or 32-bit fields, from index 0, as one run.
template <typename T, std::size_t N>
std::uint32_t TransferRun(CArchive& archive, std::array<T, N>& values) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4, "a field of 8, 16 or 32 bits");
    static_assert(N <= 0xFFFFFFFFu / sizeof(T), "a run the stream can hold");
    static_assert(std::is_arithmetic_v<T>, "a run of plain numbers");
    return archive.TransferFixedRun<T, N>(values.data());
}
