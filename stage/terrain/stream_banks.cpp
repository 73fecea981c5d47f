/*
 * Keeps pools of vertex and index buffers, grouped in size classes, so that meshes can borrow and
 * return them without creating device objects each time. Init enters the bank in a global list,
 * allocates its tables from the stage allocator and creates the buffers. Acquire then marks a free
 * buffer as used and Return clears the mark. The bank keeps ownership throughout, so a borrower
 * returns a buffer and does not release it. Both kinds of bank share this bookkeeping and differ
 * in the stream they create.
 */
#include "stage/terrain/stream_banks.h"

#include <bit>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "stage/core/stage_allocator.h"

namespace {

// A missing allocator and a size of zero both give null, so callers handle them like a failed
// allocation.
void* StageAlloc(std::uint32_t size) {
    CStageAllocator* allocator = GetStageAllocator();
    return allocator != nullptr && size != 0 ? allocator->Alloc(size) : nullptr;
}

// Accepts null, which lets the clean-up after a half-finished set-up free everything without
// testing each pointer.
void StageFree(void* pointer) {
    CStageAllocator* allocator = GetStageAllocator();
    if (allocator != nullptr && pointer != nullptr) allocator->Free(pointer);
}

// Rounds up to whole bytes: 8 buffers need 1 byte, 9 need 2.
std::uint32_t BitmapBytes(std::uint32_t buffers) { return (buffers + 7) / 8; }

CStreamBankList<CVSBank> g_vertexBanks;
CStreamBankList<CISBank> g_indexBanks;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The lists

template <typename Bank>
bool CStreamBankList<Bank>::Add(Bank* bank) {
    if (count_ == capacity_) {
        // Capacity runs 8, 16, 32 and so on. The old array is freed only after the new one is
        // filled, so a failed allocation leaves the list intact.
        const std::uint32_t capacity = capacity_ == 0 ? 8 : capacity_ * 2;
        auto** items = static_cast<Bank**>(StageAlloc(capacity * sizeof(Bank*)));
        if (items == nullptr) return false;
        if (count_ != 0) std::memcpy(items, items_, count_ * sizeof(Bank*));
        StageFree(items_);
        items_ = items;
        capacity_ = capacity;
    }
    items_[count_++] = bank;
    return true;
}

template <typename Bank>
void CStreamBankList<Bank>::Remove(Bank* bank) {
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (items_[i] != bank) continue;
        // Closes the gap and keeps the order: removing the second of three banks moves 3 - 1 - 1 =
        // 1 pointer. A bank that is not in the list changes nothing.
        std::memmove(items_ + i, items_ + i + 1, (count_ - i - 1) * sizeof(Bank*));
        --count_;
        break;
    }
    // The lists are globals, so the array goes back with the last bank and no stage memory stays
    // held by an empty list.
    if (count_ == 0 && items_ != nullptr) {
        StageFree(items_);
        items_ = nullptr;
        capacity_ = 0;
    }
}

// The template's members are defined in this file, so both list types are instantiated here for
// other files to link against.
template class CStreamBankList<CVSBank>;
template class CStreamBankList<CISBank>;

CStreamBankList<CVSBank>& GetVSBankList() { return g_vertexBanks; }
CStreamBankList<CISBank>& GetISBankList() { return g_indexBanks; }

// ---------------------------------------------------------------------------------------------
// Either kind

StreamBank::~StreamBank() = default;

// Starts by freeing any earlier tables. No classes at all is a valid set-up: the bank is empty and
// AcquireFrom gives null.
bool StreamBank::InitClasses(const SStreamBankConfig& config) {
    FreeClasses();
    if (config.classCount == 0) return true;
    sizes_ = static_cast<SStreamBankClassSize*>(StageAlloc(config.classCount * sizeof(SStreamBankClassSize)));
    classes_ = static_cast<SStreamBankClass*>(StageAlloc(config.classCount * sizeof(SStreamBankClass)));
    if (sizes_ == nullptr || classes_ == nullptr) {
        FreeClasses();
        return false;
    }
    // Counted only once both tables exist, so that the clean-up above never walks a missing or
    // unfilled table.
    classCount_ = config.classCount;
    for (std::uint32_t c = 0; c < classCount_; ++c) {
        sizes_[c] = config.classes[c];
        classes_[c] = SStreamBankClass{};
    }
    // A separate loop, because every record must be reset before the first allocation that can
    // fail; FreeClasses then meets no raw memory in the later classes.
    for (std::uint32_t c = 0; c < classCount_; ++c) {
        const std::uint32_t n = sizes_[c].bufferCount;
        if (n == 0) continue;
        SStreamBankClass& record = classes_[c];
        record.buffers = static_cast<vhgl::CResource**>(StageAlloc(n * sizeof(vhgl::CResource*)));
        record.used = static_cast<std::uint8_t*>(StageAlloc(BitmapBytes(n)));
        if (record.buffers == nullptr || record.used == nullptr) {
            FreeClasses();
            return false;
        }
        // A null slot tells CreateBuffers to fill it, and a zero bit means the buffer is free.
        std::memset(record.buffers, 0, n * sizeof(vhgl::CResource*));
        std::memset(record.used, 0, BitmapBytes(n));
    }
    return true;
}

void StreamBank::FreeClasses() {
    // Comes first, since it finds the buffers through the arrays freed below.
    ReleaseBuffers();
    for (std::uint32_t c = 0; c < classCount_; ++c) {
        StageFree(classes_[c].buffers);
        StageFree(classes_[c].used);
    }
    // A failed set-up may have made the records without counting them.
    StageFree(classes_);
    StageFree(sizes_);
    classes_ = nullptr;
    sizes_ = nullptr;
    classCount_ = 0;
}

bool StreamBank::IsUsed(std::uint32_t c, std::uint32_t j) const {
    if (c >= classCount_ || j >= sizes_[c].bufferCount) return false;
    // Buffer 10 is bit 2 of byte 1. The shift binds tighter than the mask, so the bit is moved
    // down before it is tested.
    return (classes_[c].used[j / 8] >> (j % 8) & 1u) != 0;
}

// Recounts the whole bitmap and keeps the highest number of buffers in use at once. Spare bits in
// the last byte are never set, so they do not distort the count.
void StreamBank::UpdatePeak(std::uint32_t c) {
    SStreamBankClass& record = classes_[c];
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < BitmapBytes(sizes_[c].bufferCount); ++i) count += std::popcount(record.used[i]);
    if (count > record.peak) record.peak = count;
}

// Takes the first class that is large enough, not the tightest, so classes listed by rising size
// waste least. With sizes 1000 and 4000, a request for 2000 gets a 4000 buffer. A full class
// passes the request on to later ones; if none has room the result is null, and no buffer is
// created on demand.
void* StreamBank::AcquireFrom(std::uint32_t size, std::uint32_t firstClass) {
    for (std::uint32_t c = firstClass; c < classCount_; ++c) {
        const std::uint32_t n = sizes_[c].bufferCount;
        if (sizes_[c].bufferSize < size || n == 0) continue;
        SStreamBankClass& record = classes_[c];
        // Searches in a ring from where the last call left off: with 4 buffers and next at 3, the
        // order is 3, 0, 1, 2.
        for (std::uint32_t tries = 0, j = record.next % n; tries < n; ++tries, j = (j + 1) % n) {
            if ((record.used[j / 8] >> (j % 8) & 1u) != 0) continue;
            record.used[j / 8] = static_cast<std::uint8_t>(record.used[j / 8] | 1u << (j % 8));
            UpdatePeak(c);
            record.next = (j + 1) % n;
            return record.buffers[j];
        }
    }
    return nullptr;
}

// Finds the buffer by comparing pointers through every class; one that is not from this bank is
// ignored.
void StreamBank::Return(const void* buffer) {
    if (buffer == nullptr) return;
    for (std::uint32_t c = 0; c < classCount_; ++c) {
        const std::uint32_t n = sizes_[c].bufferCount;
        SStreamBankClass& record = classes_[c];
        for (std::uint32_t j = 0; j < n; ++j) {
            if (record.buffers[j] != buffer) continue;
            record.used[j / 8] = static_cast<std::uint8_t>(record.used[j / 8] & ~(1u << (j % 8)));
            UpdatePeak(c);
            // Puts the returned buffer last in the ring: after buffer 1 of 4 comes back, the
            // search runs 2, 3, 0, 1.
            record.next = (j + 1) % n;
            return;
        }
    }
}

// Empties the slots but keeps the tables, used bits and peaks, so CreateBuffers can refill the
// same layout. Pointers handed out earlier must not be used after this.
void StreamBank::ReleaseBuffers() {
    for (std::uint32_t c = 0; c < classCount_; ++c) {
        SStreamBankClass& record = classes_[c];
        if (record.buffers == nullptr) continue;
        for (std::uint32_t j = 0; j < sizes_[c].bufferCount; ++j) {
            if (record.buffers[j] != nullptr) record.buffers[j]->Release();
            record.buffers[j] = nullptr;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Vertex banks

CVSBank::~CVSBank() { Destroy(); }

bool CVSBank::Init(const SStreamBankConfig& config) {
    // Listing comes first because it is the cheaper step to undo when the tables cannot be
    // allocated.
    if (!GetVSBankList().Add(this)) return false;
    if (!InitClasses(config)) {
        GetVSBankList().Remove(this);
        return false;
    }
    CreateBuffers();
    return true;
}

void CVSBank::CreateBuffers() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    for (std::uint32_t c = 0; c < ClassCount(); ++c) {
        vhgl::CResource** buffers = Class(c).buffers;
        for (std::uint32_t j = 0; j < ClassSize(c).bufferCount; ++j) {
            // Filled slots are skipped, so a repeated call creates only what is missing. Without a
            // device the slots stay null.
            if (buffers[j] != nullptr) continue;
            buffers[j] = device != nullptr ? device->CreateVertexStream(nullptr, ClassSize(c).bufferSize,
                                                                        vhgl::MakeStreamUsage(vhgl::kStreamKindDynamic, 0))
                                           : nullptr;
        }
    }
}

vhgl::CDX9VertexStream* CVSBank::Acquire(std::uint32_t size, std::uint32_t firstClass) {
    // AcquireFrom returns a CResource pointer as void*, so it is cast back to that type before the
    // step down to the stream. The step is valid because this bank's slots are filled only with
    // vertex streams.
    return static_cast<vhgl::CDX9VertexStream*>(static_cast<vhgl::CResource*>(AcquireFrom(size, firstClass)));
}

// Can be called again, as the destructor does: the tables are null by then and the list ignores an
// absent bank.
void CVSBank::Destroy() {
    FreeClasses();
    GetVSBankList().Remove(this);
}

// ---------------------------------------------------------------------------------------------
// Index banks

CISBank::~CISBank() { Destroy(); }

bool CISBank::Init(const SStreamBankConfig& config) {
    if (!GetISBankList().Add(this)) return false;
    if (!InitClasses(config)) {
        GetISBankList().Remove(this);
        return false;
    }
    CreateBuffers();
    return true;
}

void CISBank::CreateBuffers() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    for (std::uint32_t c = 0; c < ClassCount(); ++c) {
        vhgl::CResource** buffers = Class(c).buffers;
        for (std::uint32_t j = 0; j < ClassSize(c).bufferCount; ++j) {
            if (buffers[j] != nullptr) continue;
            // With 16-bit indices, one buffer can address vertices 0 to 65,535 from its base
            // vertex.
            buffers[j] = device != nullptr ? device->CreateIndexStream(nullptr, ClassSize(c).bufferSize, vhgl::kIndexFormat16,
                                                                       vhgl::MakeStreamUsage(vhgl::kStreamKindDynamic, 0))
                                           : nullptr;
        }
    }
}

// Searches from class 0, with no starting class to choose as there is for vertices.
vhgl::CDX9IndexStream* CISBank::Acquire(std::uint32_t size) {
    return static_cast<vhgl::CDX9IndexStream*>(static_cast<vhgl::CResource*>(AcquireFrom(size, 0)));
}

void CISBank::Destroy() {
    FreeClasses();
    GetISBankList().Remove(this);
}
