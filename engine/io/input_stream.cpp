/*
 * Supplies fallbacks built on ReadByte for streams that implement nothing more, and a memory
 * stream that replaces them with block operations. The memory stream keeps position_ at or below
 * size_, and Skip, Read and Remaining rely on that when they subtract the two unchecked. Until
 * Open succeeds, and again after Reset, both are 0, so a read reports the end.
 */
#include "engine/io/input_stream.h"

#include <cassert>
#include <cstring>

namespace vhgl {

IInputStream::~IInputStream() = default;

void IInputStream::Reset() {}

std::uint32_t IInputStream::Skip(std::uint32_t n) {
    std::uint32_t skipped = 0;
    std::uint8_t discard = 0;
    while (skipped < n && ReadByte(&discard) == 1) ++skipped;
    return skipped;
}

std::uint32_t IInputStream::Read(void* buffer, std::uint32_t offset, std::uint32_t n) {
    if (n == 0) return 0;
    assert(buffer != nullptr);
    std::uint8_t* out = static_cast<std::uint8_t*>(buffer) + offset;
    std::uint32_t done = 0;
    while (done < n && ReadByte(out + done) == 1) ++done;
    return done;
}

std::uint64_t IInputStream::Remaining() const { return kUnknownRemaining; }

CByteArrayInputStream::~CByteArrayInputStream() = default;

bool CByteArrayInputStream::Open(const void* buffer, std::uint32_t offset, std::uint32_t size) {
    if (buffer == nullptr) return false;
    base_ = static_cast<const std::uint8_t*>(buffer) + offset;
    size_ = size;
    position_ = 0;
    return true;
}

void CByteArrayInputStream::Reset() {
    base_ = nullptr;
    size_ = 0;
    position_ = 0;
}

std::uint32_t CByteArrayInputStream::Skip(std::uint32_t n) {
    const std::uint32_t left = size_ - position_;
    // Comparing n with what is left, instead of adding it to position_, cannot wrap in 32 bits.
    // With size_ 10 and position_ 8, n = 5 gives left = 2 and skips 2.
    const std::uint32_t count = n < left ? n : left;
    position_ += count;
    return count;
}

std::uint32_t CByteArrayInputStream::ReadByte(std::uint8_t* destination) {
    if (position_ >= size_) return 0;
    assert(destination != nullptr);
    *destination = base_[position_];
    ++position_;
    return 1;
}

std::uint32_t CByteArrayInputStream::Read(void* buffer, std::uint32_t offset, std::uint32_t n) {
    const std::uint32_t left = size_ - position_;
    const std::uint32_t count = n < left ? n : left;
    // Leaves before the assert and the copy, so a detached stream with its null base_ never
    // reaches memcpy.
    if (count == 0) return 0;
    assert(buffer != nullptr);
    std::memcpy(static_cast<std::uint8_t*>(buffer) + offset, base_ + position_, count);
    position_ += count;
    return count;
}

std::uint64_t CByteArrayInputStream::Remaining() const { return size_ - position_; }

}  // namespace vhgl
