// The figures' deferred model work: a model component does not run the graphics library's model
// operations itself but queues them for one model object, and the queue is encoded into the
// command stream of one of three model-object worker channels when it is flushed. A command
// record holds at most eight commands; a longer queue carries the skeleton over to the next
// record of the same channel through that channel's skeleton buffer. The model work of a frame
// is spread over the channels by their load in nodes, the least loaded first.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/channel/channel_records.h"
#include "engine/system/math_types.h"

namespace vhgl {
struct S_CLOTH_SET;
class CClothChannel;
class CModelObject;
class CModelObjectChannel;
class CMotionData2;
}  // namespace vhgl

// The opcodes the figures write.
inline constexpr std::uint8_t kUnitOpHierarchy = 7;
inline constexpr std::uint8_t kUnitOpHierarchyScaled = 8;
inline constexpr std::uint8_t kUnitOpDrawPalette = 10;
inline constexpr std::uint8_t kUnitOpApplySkeleton = 11;
inline constexpr std::uint8_t kUnitOpSimulateCloth = 13;
inline constexpr std::uint8_t kUnitOpClothAndPalette = 14;
inline constexpr std::uint8_t kUnitOpBlendingPalette = 17;
inline constexpr std::uint8_t kUnitOpSkeletonStore = 18;
inline constexpr std::uint8_t kUnitOpApplyMotion = 24;
inline constexpr std::uint8_t kUnitOpDefaultMotion = 25;

inline constexpr int kUnitModelChannels = 3;
inline constexpr int kUnitModelBlockCommands = 8;
inline constexpr std::uint32_t kUnitSkeletonBufferBytes = 6144;
// The queue holds the longest sequence a figure asks for at once (its body's skeleton, hierarchy,
// cloth and palettes with a weapon's), with room to spare.
inline constexpr int kUnitModelOpCapacity = 32;

// One queued operation: its opcode and operand words.
struct SUnitModelOp {
    std::uint8_t opcode = 0;
    std::uint8_t wordCount = 0;
    std::array<vhgl::CommandWord, 4> words{};
};

// The operations of the figures' model work.
[[nodiscard]] SUnitModelOp UnitOpCalcHierarchy(std::uint8_t nodeSet, const vhgl::S_MATRIX* root, const float* nodeScales);
[[nodiscard]] SUnitModelOp UnitOpDrawMatrixPalette(void* palette, std::uint8_t nodeSetA, std::uint8_t nodeSetB);
[[nodiscard]] SUnitModelOp UnitOpBlendingPalette(void* shaderParameters);
[[nodiscard]] SUnitModelOp UnitOpApplySkeleton();
[[nodiscard]] SUnitModelOp UnitOpDefaultMotion();
[[nodiscard]] SUnitModelOp UnitOpApplyMotion(const vhgl::CMotionData2* motion, float seconds);
[[nodiscard]] SUnitModelOp UnitOpSkeletonLoad(void* buffer);
[[nodiscard]] SUnitModelOp UnitOpSkeletonSave(void* buffer);
[[nodiscard]] SUnitModelOp UnitOpSimulateCloth(void* clothSet, float step);
[[nodiscard]] SUnitModelOp UnitOpClothAndPalette(void* palette, void* clothSet, float step);

// After an object's hierarchy, on its record: its skinning palette drawn from the nodes when it
// draws through a matrix palette (somewhere to draw it); nothing otherwise.
class CUnitModelOpQueue;
void AppendDrawPalette(CUnitModelOpQueue& queue, const vhgl::CModelObject& object);
// After an object's hierarchy, on its record: its cloth stepped by the step on the cloth workers,
// from the nodes just computed (taken for the step now, and the cloth's last results handed to
// the draw). An object drawn through a matrix palette has the palette drawn after the step: by
// the cloth worker when the cloth drives bones, else on the record right after the step is handed
// on.
void AppendClothStep(CUnitModelOpQueue& queue, const vhgl::CModelObject& object, vhgl::S_CLOTH_SET& cloth, float step);

// Where a channel's records go: the worker channel itself, or a test's recorder.
class IUnitModelCommandSink {
public:
    virtual ~IUnitModelCommandSink() = default;
    [[nodiscard]] virtual bool Append(const vhgl::S_MODEL_OBJECT_RECORD& head, std::span<const vhgl::CommandWord> words) = 0;
    // Hands the written buffer to the worker (waiting while it still runs the last one).
    virtual void Submit() = 0;
};

class CUnitModelOpQueue {
public:
    CUnitModelOpQueue();
    ~CUnitModelOpQueue();
    CUnitModelOpQueue(const CUnitModelOpQueue&) = delete;
    CUnitModelOpQueue& operator=(const CUnitModelOpQueue&) = delete;

    // One cloth channel (8000, 8000) and three model-object channels over it (32 KiB stacks,
    // priority index 4, 128 entries), and a 6144-byte skeleton buffer for each; false when a
    // channel cannot be made (nothing is kept).
    [[nodiscard]] bool CreateChannels();
    void ReleaseChannels();
    // The records go to these sinks instead (tests); null puts the channels back.
    void UseSinks(std::array<IUnitModelCommandSink*, kUnitModelChannels>* sinks);
    [[nodiscard]] bool HasChannels() const;

    // The channel (0-2; 3 none) and the model object the next operations are for.
    void SetChannel(int channel) { channel_ = channel; }
    [[nodiscard]] int GetChannel() const { return channel_; }
    void SetTarget(const vhgl::S_MODEL_OBJECT_RECORD& head) { target_ = head; }
    // Queues an operation; a full queue drops it (counted).
    bool Append(const SUnitModelOp& op);
    [[nodiscard]] int QueuedCount() const { return count_; }
    // Encodes the queue into the current channel's stream and empties it; nothing without
    // operations. A record the stream has no room for loses its operations (counted).
    void Flush();
    void SubmitAll();
    [[nodiscard]] vhgl::CModelObjectChannel* Channel(int i) const;

    // The operations dropped since the last reset: beyond the queue, or with a record that could
    // not be written.
    [[nodiscard]] std::uint32_t DroppedOperations() const { return dropped_; }
    void ResetDropCount() { dropped_ = 0; }

    // The per-channel loads in nodes of the frame's spread.
    std::array<std::uint32_t, kUnitModelChannels> loads{};
    // The least loaded channel, the lowest among equals.
    [[nodiscard]] int LeastLoadedChannel() const;

private:
    IUnitModelCommandSink* Sink(int i) const;
    bool WriteRecord(const vhgl::S_MODEL_OBJECT_RECORD& head, const std::vector<vhgl::CommandWord>& words, int ops);

    std::array<vhgl::CModelObjectChannel*, kUnitModelChannels> channels_{};
    std::array<void*, kUnitModelChannels> skeletonBuffers_{};
    std::array<IUnitModelCommandSink*, kUnitModelChannels> channelSinks_{};
    std::array<IUnitModelCommandSink*, kUnitModelChannels>* sinks_ = nullptr;
    std::array<SUnitModelOp, kUnitModelOpCapacity> ops_{};
    int count_ = 0;
    int channel_ = kUnitModelChannels;
    vhgl::S_MODEL_OBJECT_RECORD target_{};
    std::uint32_t dropped_ = 0;
};

// The frame's spread of model work over the channels: each job in order goes to the least
// loaded channel, queues its work there and adds its nodes to that channel's load; once a fifth
// of the jobs (rounded down) is given out every channel is submitted, so the workers start
// early; at the end every channel is submitted again. The job's channel and nodes come back from
// the callback.
struct IUnitModelJobList {
    virtual ~IUnitModelJobList() = default;
    [[nodiscard]] virtual int Count() const = 0;
    // Queues job i's work on the channel; the nodes it adds to the channel's load.
    virtual std::uint32_t Enqueue(int i, int channel, CUnitModelOpQueue& queue) = 0;
};
void DistributeModelJobs(IUnitModelJobList& jobs, CUnitModelOpQueue& queue);

// The instanced skeletons' motion time: reduced modulo the motion's length (frames x 60 / rate -
// 1.000715) and turned into seconds.
[[nodiscard]] float InstancedMotionSeconds(const vhgl::CMotionData2* motion, float time);
