// Banks of device buffers for what the terrain and the calm water rebuild many times a second:
// a vertex bank holds vertex streams, an index bank index streams, each in a few size classes of
// fixed-size buffers made once at set-up. A bank hands out a free buffer of the first class large
// enough for a request, keeps a bit per buffer while it is out and takes it back by pointer.
//
// Every bank is kept in the list of its kind, so that the stage can drop every bank's buffers
// when the device is lost and make them again after the reset. The bitmaps stay as they are over
// both: the owners give back what they hold before the buffers are used again.
//
// The arrays and the lists live in the stage heap. Main thread only.
#pragma once

#include <cstdint>

namespace vhgl {
class CResource;
class CDX9VertexStream;
class CDX9IndexStream;
}  // namespace vhgl

// One size class of a bank's configuration.
struct SStreamBankClassSize {
    std::uint32_t bufferSize = 0;  // bytes
    std::uint32_t bufferCount = 0;
};

struct SStreamBankConfig {
    std::uint32_t classCount = 0;
    const SStreamBankClassSize* classes = nullptr;
};

// The buffers of one class, the bits of those handed out, where the next search starts and the
// most ever out at once.
struct SStreamBankClass {
    vhgl::CResource** buffers = nullptr;
    std::uint8_t* used = nullptr;
    std::uint32_t next = 0;
    std::uint32_t peak = 0;
};

class StreamBank {
public:
    StreamBank() = default;
    virtual ~StreamBank();
    StreamBank(const StreamBank&) = delete;
    StreamBank& operator=(const StreamBank&) = delete;

    // Takes a buffer back; a pointer the bank does not hold is ignored.
    void Return(const void* buffer);
    // Drops the bank's reference on every buffer (the device is lost); the bits stay.
    void ReleaseBuffers();

    [[nodiscard]] std::uint32_t ClassCount() const { return classCount_; }
    [[nodiscard]] const SStreamBankClassSize& ClassSize(std::uint32_t c) const { return sizes_[c]; }
    [[nodiscard]] const SStreamBankClass& Class(std::uint32_t c) const { return classes_[c]; }
    [[nodiscard]] bool IsUsed(std::uint32_t c, std::uint32_t j) const;

protected:
    // The table copied and every class's arrays made; false when the stage heap has no room (what
    // was made is given back).
    bool InitClasses(const SStreamBankConfig& config);
    void* AcquireFrom(std::uint32_t size, std::uint32_t firstClass);
    // The arrays given back, class count 0.
    void FreeClasses();

private:
    void UpdatePeak(std::uint32_t c);

    std::uint32_t classCount_ = 0;
    SStreamBankClassSize* sizes_ = nullptr;
    SStreamBankClass* classes_ = nullptr;
};

// The banks of one kind, in the order they were made: a growable array in the stage heap, made on
// the first bank and given back with the last one.
template <typename Bank>
class CStreamBankList {
public:
    [[nodiscard]] Bank** begin() const { return items_; }
    [[nodiscard]] Bank** end() const { return items_ + count_; }
    [[nodiscard]] std::uint32_t Count() const { return count_; }
    [[nodiscard]] bool IsAllocated() const { return items_ != nullptr; }
    // False when the stage heap cannot grow the array.
    bool Add(Bank* bank);
    void Remove(Bank* bank);

private:
    Bank** items_ = nullptr;
    std::uint32_t count_ = 0;
    std::uint32_t capacity_ = 0;
};

class CVSBank final : public StreamBank {
public:
    CVSBank() = default;
    ~CVSBank() override;

    // Listed, the table copied, the arrays made and the buffers created; false only when the stage
    // heap has no room.
    bool Init(const SStreamBankConfig& config);
    // Every class's buffers: dynamic vertex streams of the class size (null where one fails).
    void CreateBuffers();
    // A free buffer of the first class from firstClass on that is large enough; null when none.
    [[nodiscard]] vhgl::CDX9VertexStream* Acquire(std::uint32_t size, std::uint32_t firstClass);
    void Destroy();
};

class CISBank final : public StreamBank {
public:
    CISBank() = default;
    ~CISBank() override;

    bool Init(const SStreamBankConfig& config);
    // Dynamic 16-bit index streams.
    void CreateBuffers();
    [[nodiscard]] vhgl::CDX9IndexStream* Acquire(std::uint32_t size);
    void Destroy();
};

[[nodiscard]] CStreamBankList<CVSBank>& GetVSBankList();
[[nodiscard]] CStreamBankList<CISBank>& GetISBankList();
