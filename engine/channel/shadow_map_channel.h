// The shadow-map channel: a worker fits the light's shadow projection to each frame's casters.
// The game begins a result (one per display-list buffer), writes the light-volume entry and the
// casters into it, and submits the camera and the light; the worker tests, keeps and sorts the
// casters, fits the light's matrices, writes them into the result and sets the result's event,
// which the draw of that buffer waits on.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/shader/shadow_fit.h"
#include "engine/system/math_types.h"
#include "engine/system/resource.h"
#include "platform/sync.h"

namespace vhgl {

class CDX9CriticalSection;
class CDX9SimpleThread;
class IMemoryAllocator;
class CShadowMapChannelResult;

// The camera parameter block's size.
inline constexpr std::uint32_t kCameraBlockSize = 336;

struct S_SHADOW_MAP_RESULT_PARAMS {
    std::uint32_t mode = 0;
    std::uint8_t light[96] = {};  // the job's light description and the 64 bytes after it
    S_MATRIX view{};
    S_MATRIX projection{};
    float values[8] = {};
    std::uint32_t found = 0;
    std::uint8_t pad[24] = {};
};
static_assert(sizeof(S_SHADOW_MAP_RESULT_PARAMS) == 288);

struct S_SHADOW_JOB {
    std::uint8_t camera[kCameraBlockSize];
    std::uint32_t mode;
    std::uint32_t leadingCount;
    std::uint32_t casterCount;
    std::uint32_t sortFlag;
    S_VECTOR4 light[2];
    std::uint8_t reserved[64];  // zero: they reach the result's parameter block
    CShadowMapChannelResult* result;
};
static_assert(offsetof(S_SHADOW_JOB, reserved) == 384 && offsetof(S_SHADOW_JOB, result) == 448);

class CShadowMapChannelResult final : public CResource {
public:
    // Slot 2: closes the event, gives the block back.
    void OnLastRelease() override;

    IMemoryAllocator* allocator = nullptr;
    S_MATRIX* matrices = nullptr;  // the leading entries, then one per caster
    std::uint32_t* splitCounts = nullptr;
    std::uint32_t* splitOffsets = nullptr;
    std::uint32_t* casterIds = nullptr;  // with one split also the caster list
    std::uint32_t* casterList = nullptr;
    S_SHADOW_MAP_RESULT_PARAMS* params = nullptr;
    platform::Event event{platform::ResetMode::Auto};
    std::uint32_t casterCount = 0;
    std::uint32_t leadingCount = 0;

private:
    friend class CUniformShadowMapChannel;
    CShadowMapChannelResult() = default;
    ~CShadowMapChannelResult() override;
};

struct S_SHADOW_MAP_CHANNEL_DESC {
    std::uint32_t largestCasters = 512;
    std::uint32_t ringCapacity = 1;
    int priority = 3;
    std::int32_t processor = 2;
    std::uint32_t stackSize = 0;
};

// Sorts ids by their keys, ascending (equal keys in any order), without recursion.
void SortByKey(std::uint32_t* ids, float* keys, std::int32_t first, std::int32_t last);

// The caster tests of the three modes: accepted, and the key.
[[nodiscard]] bool ShadowCasterTestBox(S_SHADOW_BOUNDS_BOX& record, const S_MATRIX& caster, const S_MATRIX& light, float* key);
[[nodiscard]] bool ShadowCasterTestPerspective(S_SHADOW_BOUNDS_PERSPECTIVE& record, const S_MATRIX& caster,
                                               const S_MATRIX& light, float* key);
[[nodiscard]] bool ShadowCasterTestSphere(S_SHADOW_BOUNDS_SPHERE& record, const S_MATRIX& caster, const S_MATRIX& light,
                                          float* key);

class CUniformShadowMapChannel final : public CResource {
public:
    void OnLastRelease() override;

    // A result for min(requested, largest) casters and one split; null when no memory.
    [[nodiscard]] CShadowMapChannelResult* CreateShadowMapResult(std::uint32_t leadingCount, std::uint32_t requested);
    // Holds the result for this frame and clears the counts; false without a result. The result
    // takes the mapper's light kind as its mode word.
    [[nodiscard]] bool BeginShadowFrame(const S_SHADOW_STATE& mapper, CShadowMapChannelResult* result);
    // The game's writes into the current result: a leading entry, a caster (false when full).
    [[nodiscard]] bool AddLeadingEntry(const S_MATRIX& entry);
    [[nodiscard]] bool AddCaster(const S_MATRIX& matrix, std::uint32_t id);
    // Queues the job (sleeping while the ring is full) and wakes the worker.
    void SubmitShadowJob(const void* camera, const S_VECTOR4 (&light)[2], std::uint32_t sortFlag);
    // The fitted light into the shadow mapper: its light view and view-projection, its depth
    // values, whether to draw (a caster was found), the light kind and the light record. True.
    bool ApplyShadowMapResult(S_SHADOW_STATE& mapper, const CShadowMapChannelResult& result);

    [[nodiscard]] std::uint32_t GetJobsDone() const { return jobsDone_.load(); }

private:
    friend CUniformShadowMapChannel* CreateUniformShadowMapChannel(const S_SHADOW_MAP_CHANNEL_DESC&, IMemoryAllocator*,
                                                                   std::uint32_t, void**);
    friend std::uint32_t ShadowWorkerMain(CDX9SimpleThread*, void*);
    CUniformShadowMapChannel() = default;
    ~CUniformShadowMapChannel() override;

    void RunJob(const S_SHADOW_JOB& job);
    void Gather(CShadowMapChannelResult& result, const S_SHADOW_JOB& job, std::uint32_t split);

    // Thread block.
    CDX9SimpleThread* thread_ = nullptr;
    std::uint16_t wake_ = 1;
    std::atomic<std::uint16_t> quit_{0};
    CShadowMapChannelResult* current_ = nullptr;
    IMemoryAllocator* allocator_ = nullptr;
    // The job ring.
    CDX9CriticalSection* ringLock_ = nullptr;
    std::uint32_t ringCapacity_ = 0;
    std::uint32_t ringRead_ = 0;
    std::uint32_t ringCount_ = 0;
    S_SHADOW_JOB* ring_ = nullptr;
    platform::Event ringRoom_{platform::ResetMode::Auto};
    float* keys_ = nullptr;
    std::uint32_t leadingWritten_ = 0;
    std::uint32_t castersWritten_ = 0;
    std::uint32_t largestCasters_ = 0;
    std::uint32_t submissions_ = 0;
    std::atomic<std::uint32_t> jobsDone_{0};
    // The worker's state.
    S_SHADOW_JOB job_{};
    S_SHADOW_BOUNDS_BOX box_{};
    S_SHADOW_BOUNDS_PERSPECTIVE perspective_{};
    S_SHADOW_BOUNDS_SPHERE sphere_{};
    S_MATRIX light_{};
};

// The system's default allocator when none is given. extra bytes come after the channel in its
// block (their address to extraOut). Null when anything is missing.
[[nodiscard]] CUniformShadowMapChannel* CreateUniformShadowMapChannel(const S_SHADOW_MAP_CHANNEL_DESC& desc,
                                                                      IMemoryAllocator* allocator, std::uint32_t extra,
                                                                      void** extraOut);
[[nodiscard]] inline CUniformShadowMapChannel* CreateShadowMapChannel(const S_SHADOW_MAP_CHANNEL_DESC& desc,
                                                                      IMemoryAllocator* allocator) {
    return CreateUniformShadowMapChannel(desc, allocator, 0, nullptr);
}

// The worker's entry: runs each queued job until the channel ends.
std::uint32_t ShadowWorkerMain(CDX9SimpleThread* thread, void* channel);

// A test hook run by the worker before each job it takes (null: none).
void SetShadowWorkerHook(void (*hook)());

}  // namespace vhgl
