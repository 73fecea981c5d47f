// Input streams: every data reader of the library reads through IInputStream, whether the bytes
// come from a block already in memory or from a file.
#pragma once

#include <cstdint>

namespace vhgl {

// A forward-only source of bytes. Counts are 32-bit; results are numbers of bytes. A read past
// the end returns the short count and reports nothing else.
class IInputStream {
public:
    virtual ~IInputStream();

    // Returns the stream to its initial state. The base does nothing.
    virtual void Reset();
    // Discards up to n bytes and returns how many were discarded. The base reads them one at a
    // time through ReadByte and stops at the first byte it cannot read.
    [[nodiscard]] virtual std::uint32_t Skip(std::uint32_t n);
    // 1 when a byte was read into *destination, 0 at the end.
    [[nodiscard]] virtual std::uint32_t ReadByte(std::uint8_t* destination) = 0;
    // Reads up to n bytes into buffer + offset and returns how many were read. The base calls
    // ReadByte until n bytes are read or a read fails.
    [[nodiscard]] virtual std::uint32_t Read(void* buffer, std::uint32_t offset, std::uint32_t n);
    // How many bytes are still there to read, for readers that must not trust a size a header
    // claims; kUnknownRemaining when the stream cannot tell, which the base answers.
    static constexpr std::uint64_t kUnknownRemaining = ~std::uint64_t{0};
    [[nodiscard]] virtual std::uint64_t Remaining() const;
};

// A stream over a block of memory it does not own. The block must outlive the stream's use.
class CByteArrayInputStream : public IInputStream {
public:
    CByteArrayInputStream() = default;
    ~CByteArrayInputStream() override;

    // Reads `size` bytes from buffer + offset; false (and nothing changed) for a null buffer.
    [[nodiscard]] bool Open(const void* buffer, std::uint32_t offset, std::uint32_t size);

    // Detaches from the block: no data, size 0, position 0.
    void Reset() override;
    [[nodiscard]] std::uint32_t Skip(std::uint32_t n) override;
    [[nodiscard]] std::uint32_t ReadByte(std::uint8_t* destination) override;
    [[nodiscard]] std::uint32_t Read(void* buffer, std::uint32_t offset, std::uint32_t n) override;
    // Exactly: size minus position.
    [[nodiscard]] std::uint64_t Remaining() const override;

    [[nodiscard]] std::uint32_t GetSize() const { return size_; }
    [[nodiscard]] std::uint32_t GetPosition() const { return position_; }

private:
    const std::uint8_t* base_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t position_ = 0;
};

}  // namespace vhgl
