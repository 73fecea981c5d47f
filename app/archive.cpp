/*
 * Moves values between memory and a byte stream, with the direction inside each transfer chosen by
 * whether writable_ is set. Open or OpenReadOnly has to attach a buffer first; both also set the
 * limit that lets the header's inline copies serve the common case, while the other byte order and
 * refusals reach TransferBits and TransferRun. Those two pass through Reserve, whose failure lasts
 * until the next opening. AlignArchive and TransferSectionTag are built on the public transfers.
 */
#include "app/archive.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint32_t kSectionAlignment = 32;
constexpr std::uint32_t kTagSize = 32;
// 32 / 4 = 8 words. The tag size has to stay a multiple of 4, or the word loop would leave out the
// end of the block.
constexpr std::uint32_t kTagWords = kTagSize / 4;

// Closed is neither a writing nor a reading mode, which is how the open calls come to reject it.
bool IsWritingMode(ArchiveMode mode) { return mode == ArchiveMode::Write || mode == ArchiveMode::WriteSwapped; }

bool IsReadingMode(ArchiveMode mode) { return mode == ArchiveMode::Read || mode == ArchiveMode::ReadSwapped; }

// The stream keeps the least significant byte first unless swapped; where that is the machine's
// own order, a value's bytes go as they lie.
bool IsDirect(ArchiveMode mode) {
    const bool swapped = mode == ArchiveMode::WriteSwapped || mode == ArchiveMode::ReadSwapped;
    // On a little-endian machine the right side is false, so the unswapped modes 0 and 1 are
    // direct; on a big-endian one modes 2 and 3 are.
    return swapped == (std::endian::native == std::endian::big);
}

// Built from single bytes, so the result depends on neither the machine's byte order nor the
// alignment of p.
std::uint32_t LoadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void StoreLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

CArchive::~CArchive() { Reset(); }

// Zero limits also shut the header's inline copies, so a closed archive falls through to Reserve
// and is refused there.
void CArchive::Reset() {
    writable_ = nullptr;
    buffer_ = nullptr;
    cursor_ = nullptr;
    capacity_ = 0;
    mode_ = ArchiveMode::Closed;
    failed_ = false;
    direct_ = false;
    readLimit_ = 0;
    writeLimit_ = 0;
}

bool CArchive::Open(ArchiveMode mode, std::uint32_t capacity, void* buffer) {
    // Resetting before the checks means that a refused opening also detaches the previous buffer.
    Reset();
    if (buffer == nullptr || !(IsWritingMode(mode) || IsReadingMode(mode))) return false;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    if (IsWritingMode(mode)) {
        std::memset(bytes, 0, capacity);
        writable_ = bytes;
    }
    buffer_ = bytes;
    capacity_ = capacity;
    mode_ = mode;
    direct_ = IsDirect(mode);
    cursor_ = buffer_;
    // Only one limit is set, and only in a direct mode. The other stays 0, so the inline test
    // "cursor + size <= limit" fails for it and the value takes the general path.
    if (direct_) (IsReading() ? readLimit_ : writeLimit_) = reinterpret_cast<std::uintptr_t>(buffer_ + capacity);
    return true;
}

bool CArchive::OpenReadOnly(ArchiveMode mode, std::uint32_t capacity, const void* buffer) {
    Reset();
    if (buffer == nullptr || !IsReadingMode(mode)) return false;
    // writable_ stays null here, which sends each transfer down its reading branch and keeps the
    // const buffer from being written.
    buffer_ = static_cast<const std::uint8_t*>(buffer);
    capacity_ = capacity;
    mode_ = mode;
    direct_ = IsDirect(mode);
    cursor_ = buffer_;
    if (direct_) (IsReading() ? readLimit_ : writeLimit_) = reinterpret_cast<std::uintptr_t>(buffer_ + capacity);
    return true;
}

bool CArchive::Reserve(std::uint32_t size) {
    // The mode is tested by itself because a closed archive has 0 bytes remaining, and a run of
    // size 0 would otherwise pass the room test.
    if (failed_ || mode_ == ArchiveMode::Closed || Remaining() < size) {
        MarkFailed();
        return false;
    }
    return true;
}

// The value's low `size` bytes, least significant first in the stream unless swapped.
std::uint32_t CArchive::TransferBits(std::uint32_t& bits, std::uint32_t size) {
    // On refusal bits is untouched, so Move copies the field's old value back into it.
    if (!Reserve(size)) return 0;
    // Where the stream's order is the machine's, the bytes are copied as they stand.
    const bool sameOrder = IsSwapped() == (std::endian::native == std::endian::big);
    // The copy takes the first bytes of a 32-bit word, and these are the low ones only on a
    // little-endian machine. A big-endian machine uses the shifts below even when the orders
    // agree.
    if (sameOrder && std::endian::native == std::endian::little) {
        if (writable_ != nullptr) {
            std::memcpy(WriteCursor(), &bits, size);
        } else {
            // Starts at zero so that a value of 1 or 2 bytes leaves the upper bytes clear.
            std::uint32_t value = 0;
            std::memcpy(&value, cursor_, size);
            bits = value;
        }
        cursor_ += size;
        return size;
    }
    const bool swapped = IsSwapped();
    if (writable_ != nullptr) {
        std::uint8_t* out = WriteCursor();
        for (std::uint32_t i = 0; i < size; ++i) {
            // For bits 0x1234 and size 2, swapped gives shifts 8 then 0 and the bytes 12 34;
            // unswapped gives 34 12.
            const std::uint32_t shift = 8 * (swapped ? size - 1 - i : i);
            out[i] = static_cast<std::uint8_t>(bits >> shift);
        }
    } else {
        const std::uint8_t* in = cursor_;
        std::uint32_t value = 0;
        for (std::uint32_t i = 0; i < size; ++i) {
            const std::uint32_t shift = 8 * (swapped ? size - 1 - i : i);
            value |= static_cast<std::uint32_t>(in[i]) << shift;
        }
        bits = value;
    }
    cursor_ += size;
    return size;
}

std::uint32_t CArchive::TransferRun(void* values, std::uint32_t count, std::uint32_t width) {
    // The product is kept in 64 bits and compared before it is narrowed: 0x40000001 values of
    // width 4 would wrap to 4 bytes in 32 bits and seem to fit.
    const std::uint64_t total = std::uint64_t{count} * width;
    if (total > Remaining() || !Reserve(static_cast<std::uint32_t>(total))) {
        MarkFailed();
        return 0;
    }
    const auto size = static_cast<std::uint32_t>(total);
    // Comes after Reserve, so an empty run still fails a closed archive, and the null pointer an
    // empty run may bring never reaches memcpy.
    if (size == 0) return 0;
    auto* fields = static_cast<std::uint8_t*>(values);
    // The fields hold their values in the machine's order; the stream holds them least
    // significant byte first, or most significant first when swapped.
    const bool sameOrder = IsSwapped() == (std::endian::native == std::endian::big);
    if (width == 1 || sameOrder) {
        if (writable_ != nullptr) {
            std::memcpy(WriteCursor(), fields, size);
        } else {
            std::memcpy(fields, cursor_, size);
        }
    } else {
        const std::uint8_t* from = writable_ != nullptr ? fields : cursor_;
        std::uint8_t* to = writable_ != nullptr ? WriteCursor() : fields;
        // Reverses the bytes within each value but keeps the values in order: with width 2, 12 34
        // 56 78 becomes 34 12 78 56.
        for (std::uint32_t i = 0; i < size; i += width) {
            for (std::uint32_t b = 0; b < width; ++b) to[i + b] = from[i + width - 1 - b];
        }
    }
    cursor_ += size;
    return size;
}

std::uint32_t CArchive::TransferRun8(std::uint8_t* values, std::uint32_t count) { return TransferRun(values, count, 1); }

std::uint32_t CArchive::TransferRun8(std::int8_t* values, std::uint32_t count) { return TransferRun(values, count, 1); }

std::uint32_t CArchive::TransferRun8(char* values, std::uint32_t count) { return TransferRun(values, count, 1); }

std::uint32_t CArchive::TransferRun16(std::uint16_t* values, std::uint32_t count) {
    return TransferRun(values, count, 2);
}

std::uint32_t CArchive::TransferRun16(std::int16_t* values, std::uint32_t count) {
    return TransferRun(values, count, 2);
}

std::uint32_t CArchive::TransferRun32(std::uint32_t* values, std::uint32_t count) {
    return TransferRun(values, count, 4);
}

std::uint32_t CArchive::TransferRun32(std::int32_t* values, std::uint32_t count) {
    return TransferRun(values, count, 4);
}

std::uint32_t CArchive::TransferRun32(float* values, std::uint32_t count) {
    static_assert(sizeof(float) == 4, "32-bit floats");
    return TransferRun(values, count, 4);
}

void AlignArchive(CArchive& archive) {
    const std::uint32_t offset = archive.Position() % kSectionAlignment;
    if (offset == 0) return;
    // At position 40 the offset is 8 and the skip 24, which leads to 64. The skip is at most 31,
    // so the array of 32 bytes below is large enough.
    const std::uint32_t skip = kSectionAlignment - offset;
    // All or nothing: a boundary beyond the capacity fails the archive without moving it.
    if (archive.Remaining() < skip) {
        archive.Fail();
        return;
    }
    std::array<std::uint8_t, kSectionAlignment> zeros{};
    // When reading, the skipped bytes land in this array and are dropped, whatever they hold.
    archive.TransferRun8(zeros.data(), skip);
}

bool TransferSectionTag(CArchive& archive, const char* name) {
    if (name == nullptr) return false;
    // The bounded length never looks past 32 characters, and refusing 32 keeps at least one NUL in
    // the block.
    const std::size_t length = strnlen(name, kTagSize);
    if (length >= kTagSize) return false;
    if (archive.Failed()) return false;
    // The words move one at a time, so room for all of them is checked first; otherwise a short
    // buffer could take part of a tag.
    if (archive.Mode() == ArchiveMode::Closed || archive.Remaining() < kTagSize) {
        archive.Fail();
        return false;
    }

    std::uint8_t block[kTagSize] = {};
    const bool reading = archive.IsReading();
    if (!reading) std::memcpy(block, name, length);
    // The block travels as eight 32-bit words; swapped, the last word goes first, so that the
    // stream holds the block in reverse byte order.
    const bool swapped = archive.IsSwapped();
    for (std::uint32_t k = 0; k < kTagWords; ++k) {
        // Swapped, "ABCD" sits in the word sent last, and its bytes go out as D C B A, so 'A' ends
        // up in stream byte 31.
        std::uint8_t* word = block + 4 * (swapped ? kTagWords - 1 - k : k);
        std::uint32_t bits = LoadLe32(word);
        archive.Transfer32(bits);
        // Matters when reading, where bits now holds the stream's word; when writing it puts the
        // same bytes back.
        StoreLe32(word, bits);
    }
    if (archive.Failed()) return false;
    if (!reading) return true;
    // A mismatch leaves the cursor 32 bytes further on and does not fail the archive, so the
    // caller has to act on the result.
    return std::strncmp(name, reinterpret_cast<const char*>(block), kTagSize) == 0;
}
