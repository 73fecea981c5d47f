// The model-object channel: the per-frame skeleton work of many model objects (motion, hierarchy,
// draw palettes, cloth) runs on a worker thread. The main thread writes command records into one
// of two buffers while the worker runs the other; a kick flips them. Cloth commands go on to the
// cloth channel, whose jobs the kick also waits for.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "engine/channel/channel_records.h"
#include "engine/system/resource.h"
#include "engine/system/system.h"
#include "platform/sync.h"

namespace vhgl {

class CClothChannel;
class CModelObject;
class IMemoryAllocator;

// The highest opcode with a meaning; higher ones read nothing and do nothing.
inline constexpr std::uint32_t kModelObjectOpcodeCount = 31;
// Operand words of each opcode 0-30.
inline constexpr std::array<std::uint8_t, kModelObjectOpcodeCount> kModelObjectOperandCounts = {
    0, 7, 6, 5, 3, 2, 0, 2, 3, 2, 2, 0, 0, 2, 4, 1, 2, 1, 2, 5, 4, 3, 4, 3, 2, 0, 2, 2, 3, 2, 0};
[[nodiscard]] constexpr std::uint32_t OperandCountOf(std::uint8_t opcode) {
    return opcode < kModelObjectOpcodeCount ? kModelObjectOperandCounts[opcode] : 0u;
}
// The operand words a record's opcodes read (up to the first 0).
[[nodiscard]] std::uint32_t RecordOperandCount(const S_MODEL_OBJECT_RECORD& head);

// The largest number of each kind of command the game queues in one frame; the first count is
// the number of records.
inline constexpr std::size_t kModelObjectBudgetCounts = 29;
struct S_MODEL_OBJECT_CHANNEL_BUDGET {
    std::array<std::uint32_t, kModelObjectBudgetCounts> counts{};
};
// Operand words per count (the first is the record head, counted apart).
inline constexpr std::array<std::uint8_t, kModelObjectBudgetCounts> kModelObjectBudgetWeights = {
    8, 3, 6, 7, 2, 3, 2, 2, 1, 0, 2, 0, 2, 2, 3, 4, 5, 2, 2, 1, 2, 5, 2, 3, 4, 2, 2, 2, 3};
// Bytes of one command buffer for a budget: a head per record plus the weighted operand words,
// rounded up to 16.
[[nodiscard]] std::uint64_t ModelObjectBufferSize(const S_MODEL_OBJECT_CHANNEL_BUDGET& budget);

// The game's draw-palette routine, handed to the channel (the engine knows no game).
using PrepareDrawPaletteFunction = void (*)(CModelObject& temporary);

struct S_MODEL_OBJECT_CHANNEL_DESC {
    ThreadJob entry = nullptr;  // null: ModelObjectWorkerMain
    std::uint32_t stackSize = 0;
    int priority = 4;
    std::int32_t processor = 1;
    std::uint32_t workAreaEntries = 128;  // 48-byte node transforms of a pose
    PrepareDrawPaletteFunction prepareDrawPalette = nullptr;
};

struct S_COMMAND_BUFFER {
    std::uint8_t* start = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t used = 0;
    std::atomic<std::uint32_t> records{0};
};

struct S_MODEL_OBJECT_CHANNEL_HEAD {
    char tag[4] = {'O', 'M', '0', '0'};
    std::atomic<std::uint32_t> current{0};  // the buffer the worker runs
    std::atomic<std::uint32_t> started{0};
    CDX9SimpleThread* thread = nullptr;
    S_COMMAND_BUFFER buffers[2];
};

class CModelObjectChannel final : public CResource {
public:
    // Slot 2: StopModelObjectChannel.
    void OnLastRelease() override;

    // Main thread: sleeps until the worker has run its buffer and every cloth job it posted is
    // done, then flips the buffers and wakes the worker when the written one holds records.
    void Kick();

    // Appends a record with its operands to the write buffer. False, writing nothing, when the
    // operands do not match the opcodes or the record does not fit (kick, then write again).
    [[nodiscard]] bool AppendRecord(const S_MODEL_OBJECT_RECORD& head, std::span<const CommandWord> operands);

    // Bytes queued in the write buffer (the game spreads its figures by it).
    [[nodiscard]] std::uint32_t GetQueuedBytes() const { return write_->used; }
    [[nodiscard]] std::uint32_t GetQueuedRecords() const { return write_->records.load(); }
    [[nodiscard]] std::int32_t GetPendingClothJobs() const { return pending_.count.load(); }
    [[nodiscard]] S_MODEL_OBJECT_CHANNEL_HEAD& Head() { return *head_; }
    [[nodiscard]] CClothChannel* GetClothChannel() const { return clothChannel_; }

    // Runs one record on the calling thread; returns where the next record starts.
    const std::uint8_t* RunModelObjectCommands(const std::uint8_t* record);

private:
    friend CModelObjectChannel* CreateModelObjectChannel(const S_MODEL_OBJECT_CHANNEL_BUDGET&, CClothChannel*,
                                                          const S_MODEL_OBJECT_CHANNEL_DESC&, IMemoryAllocator*);
    friend std::uint32_t ModelObjectWorkerMain(CDX9SimpleThread*, void*);
    CModelObjectChannel() = default;
    ~CModelObjectChannel() override;

    IMemoryAllocator* allocator_ = nullptr;
    S_MODEL_OBJECT_CHANNEL_HEAD* head_ = nullptr;
    CClothChannel* clothChannel_ = nullptr;
    S_CLOTH_JOB_COUNTER pending_;
    S_COMMAND_BUFFER* write_ = nullptr;
    std::uint8_t* workArea_ = nullptr;
    std::uint32_t workAreaEntries_ = 0;
    PrepareDrawPaletteFunction prepareDrawPalette_ = nullptr;
    // Set by the worker when it has run a buffer and by the last cloth job of a kick: the kick
    // sleeps on it.
    platform::Event idle_{platform::ResetMode::Auto};
    // Set by the worker once it runs: creation sleeps on it.
    platform::Event ready_{platform::ResetMode::Manual};
};

// The worker's entry: runs each kicked buffer; a kicked buffer without records ends it.
std::uint32_t ModelObjectWorkerMain(CDX9SimpleThread* thread, void* channel);

// The system's default allocator when none is given. Null without an allocator, block or thread.
[[nodiscard]] CModelObjectChannel* CreateModelObjectChannel(const S_MODEL_OBJECT_CHANNEL_BUDGET& budget,
                                                            CClothChannel* clothChannel,
                                                            const S_MODEL_OBJECT_CHANNEL_DESC& desc,
                                                            IMemoryAllocator* allocator);

}  // namespace vhgl
