/*
 * Hands shadow fits from the game to one worker through a lock-guarded ring of job copies.
 * BeginShadowFrame picks the result, AddLeadingEntry and AddCaster fill it, and SubmitShadowJob
 * queues it; the worker then owns its contents until the result's event is set and
 * ApplyShadowMapResult may read them. RunJob resets the bounds, lets Gather widen them caster by
 * caster, and turns them into matrices. Bounds, light matrix and keys are worker state in the
 * channel, so jobs run one at a time.
 */
#include "engine/channel/shadow_map_channel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "engine/channel/channel_wait.h"
#include "engine/channel/cloth_channel.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

constexpr const char* kShadowMapChannelName = "shadow-map channel";
std::atomic<void (*)()> g_hook{nullptr};

std::size_t ShadowRoundUp16(std::size_t n) { return (n + 15u) & ~std::size_t{15}; }

// Perspective and sphere tests share the corner pass; the perspective one may reject.
bool CornerTest(float farLimit, float& largestX, float& largestY, float& nearest, float& farthest, std::uint32_t& found,
                const S_MATRIX& caster, const S_MATRIX& light, bool reject, float keyStart, float* key) {
    S_VECTOR4 corners[8];
    TransformBoxCorners(corners, MatrixMultiply(caster, light));
    float smallest = corners[0].z;
    bool allBeyond = true;
    for (const S_VECTOR4& c : corners) {
        smallest = std::min(smallest, c.z);
        allBeyond = allBeyond && c.z > farLimit;
    }
    // Rejection comes before any bound is touched, so a caster wholly past farLimit cannot widen
    // the fit. One corner at or inside the limit keeps it.
    if (reject && allBeyond) return false;
    *key = std::min(std::min(smallest, keyStart), farLimit);
    if (!reject) *key = std::min(smallest, keyStart);
    for (const S_VECTOR4& c : corners) {
        // Corners with almost no depth would blow up the ratios, so they count for the depth range
        // only. The sign is dropped: x = 3 at z = -2 gives 1.5.
        if (std::fabs(c.z) > 1.1920929e-5f) {
            largestX = std::max(largestX, std::fabs(c.x / c.z));
            largestY = std::max(largestY, std::fabs(c.y / c.z));
        }
        nearest = std::min(nearest, c.z);
        farthest = std::max(farthest, c.z);
    }
    found = 1;
    return true;
}

}  // namespace

void SetShadowWorkerHook(void (*hook)()) { g_hook.store(hook); }

// Quicksort over the inclusive range first to last, swapping keys and ids together. A range of one
// element or none is left alone. Keys 3, 1, 2 become 2, 1, 3 around pivot 3, then the range 0 to 1
// becomes 1, 2.
void SortByKey(std::uint32_t* ids, float* keys, std::int32_t first, std::int32_t last) {
    // Ranges still to sort; the smaller part of each split is sorted first, so at most
    // log2(n) ranges wait.
    std::pair<std::int32_t, std::int32_t> pending[64];
    int depth = 0;
    pending[depth++] = {first, last};
    while (depth > 0) {
        auto [lo, hi] = pending[--depth];
        while (lo < hi) {
            const float pivot = keys[lo];
            std::int32_t split = lo;
            // During the pass, slots lo + 1 to split hold keys at or below the pivot and the later
            // ones seen hold larger keys, so keys[split] can change places with the pivot.
            for (std::int32_t j = lo + 1; j <= hi; ++j) {
                if (keys[j] <= pivot) {
                    ++split;
                    std::swap(keys[split], keys[j]);
                    std::swap(ids[split], ids[j]);
                }
            }
            std::swap(keys[lo], keys[split]);
            std::swap(ids[lo], ids[split]);
            // The pivot is in place; it belongs to neither part.
            if (split - lo < hi - split) {
                pending[depth++] = {split + 1, hi};
                hi = split - 1;
            } else {
                pending[depth++] = {lo, split - 1};
                lo = split + 1;
            }
        }
    }
}

// Accepts a box that overlaps the receivers in x and y and starts before their far depth. Nothing
// is compared with receiverMin.z, so a caster in front of all receivers still counts. Boxes that
// only touch are refused, and refused casters leave the bounds alone.
bool ShadowCasterTestBox(S_SHADOW_BOUNDS_BOX& record, const S_MATRIX& caster, const S_MATRIX& light, float* key) {
    S_BOX b{};
    CasterBoxToLightSpace(b, caster, light, record.matrix);
    if (!(b.low.z < record.receiverMax.z)) return false;
    if (!(b.low.x < record.receiverMax.x && b.high.x > record.receiverMin.x)) return false;
    if (!(b.low.y < record.receiverMax.y && b.high.y > record.receiverMin.y)) return false;
    record.casterMin = S_VECTOR4{std::min(record.casterMin.x, b.low.x), std::min(record.casterMin.y, b.low.y),
                                 std::min(record.casterMin.z, b.low.z), std::min(record.casterMin.w, b.low.w)};
    record.casterMax = S_VECTOR4{std::max(record.casterMax.x, b.high.x), std::max(record.casterMax.y, b.high.y),
                                 std::max(record.casterMax.z, b.high.z), std::max(record.casterMax.w, b.high.w)};
    record.found = 1;
    *key = b.low.z;
    return true;
}

bool ShadowCasterTestPerspective(S_SHADOW_BOUNDS_PERSPECTIVE& r, const S_MATRIX& caster, const S_MATRIX& light, float* key) {
    return CornerTest(r.farLimit, r.largestX, r.largestY, r.nearestDepth, r.farthestDepth, r.found, caster, light, true,
                      r.farLimit, key);
}

// The sphere test alone decides here, as the corner pass accepts everything when its reject flag
// is off. The centre is the translation row and the radius the length of the summed axis rows: an
// unrotated scale of 2 gives (2, 2, 2), about 3.46.
bool ShadowCasterTestSphere(S_SHADOW_BOUNDS_SPHERE& r, const S_MATRIX& caster, const S_MATRIX& light, float* key) {
    const S_MATRIX m = MatrixMultiply(caster, light);
    const S_VECTOR4 centre{m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    const S_VECTOR3 axes{m.m[0][0] + m.m[1][0] + m.m[2][0], m.m[0][1] + m.m[1][1] + m.m[2][1],
                         m.m[0][2] + m.m[1][2] + m.m[2][2]};
    if (!LightVolumeSphereTest(centre, Vec3Length(axes), r.nearValue, r.farLimit)) return false;
    return CornerTest(r.farLimit, r.largestX, r.largestY, r.nearestDepth, r.farthestDepth, r.found, caster, light, false,
                      r.limit, key);
}

CShadowMapChannelResult::~CShadowMapChannelResult() = default;

void CShadowMapChannelResult::OnLastRelease() {
    // Read out before the destructor ends the member's life. The arrays and parameters share this
    // block, so one Free returns them too.
    IMemoryAllocator* owner = allocator;
    this->~CShadowMapChannelResult();
    owner->Free(this);
}

CUniformShadowMapChannel* CreateUniformShadowMapChannel(const S_SHADOW_MAP_CHANNEL_DESC& desc, IMemoryAllocator* allocator,
                                                        std::uint32_t extra, void** extraOut) {
    allocator = ResolveAllocator(allocator);
    CDX9System* system = GetSystem();
    if (allocator == nullptr || system == nullptr || desc.largestCasters > (1u << 20) || desc.ringCapacity > 1024) {
        return nullptr;
    }
    // One block holds the channel, a float key per caster, the ring and the extra bytes, in that
    // order; 512 casters need 2048 key bytes. A ring capacity of 0 becomes 1, since ring indices
    // are taken modulo it.
    const std::size_t channelBytes = ShadowRoundUp16(sizeof(CUniformShadowMapChannel));
    const std::size_t keyBytes = ShadowRoundUp16(std::size_t{4} * desc.largestCasters);
    const std::size_t ringCapacity = std::max(desc.ringCapacity, 1u);
    const std::size_t total = channelBytes + keyBytes + ringCapacity * sizeof(S_SHADOW_JOB) + extra;
    if (total > 0x7FFFFFF0u) return nullptr;
    auto* block = static_cast<std::uint8_t*>(allocator->AllocAlignedZero(static_cast<std::int32_t>(total), 16, kChannelTag));
    if (block == nullptr) return nullptr;
    auto* channel = new (block) CUniformShadowMapChannel();
    channel->SetRefCount(1);
    channel->allocator_ = allocator;
    channel->keys_ = reinterpret_cast<float*>(block + channelBytes);
    channel->ring_ = reinterpret_cast<S_SHADOW_JOB*>(block + channelBytes + keyBytes);
    channel->ringCapacity_ = static_cast<std::uint32_t>(ringCapacity);
    channel->largestCasters_ = desc.largestCasters;
    if (extraOut != nullptr) *extraOut = extra != 0 ? block + total - extra : nullptr;
    // The lock and the fields above must be in place before the thread exists, because the worker
    // may start at once and enters the lock first.
    channel->ringLock_ = system->CreateCriticalSection();
    if (channel->ringLock_ != nullptr) {
        channel->thread_ = system->CreateThread(&ShadowWorkerMain, channel, std::max(desc.stackSize, kChannelThreadStack),
                                                desc.priority, desc.processor, nullptr);
    }
    if (channel->thread_ == nullptr) {
        channel->Release();
        return nullptr;
    }
    return channel;
}

CShadowMapChannelResult* CUniformShadowMapChannel::CreateShadowMapResult(std::uint32_t leadingCount, std::uint32_t requested) {
    const std::uint32_t casters = std::min(requested, largestCasters_);
    if (leadingCount > (1u << 16)) return nullptr;
    const std::size_t head = ShadowRoundUp16(sizeof(CShadowMapChannelResult));
    const std::size_t matrixBytes = std::size_t{leadingCount + casters} * sizeof(S_MATRIX);
    const std::size_t countBytes = ShadowRoundUp16(8);
    const std::size_t idBytes = ShadowRoundUp16(std::size_t{4} * casters);
    const std::size_t total = head + matrixBytes + countBytes + idBytes + sizeof(S_SHADOW_MAP_RESULT_PARAMS);
    auto* block = static_cast<std::uint8_t*>(allocator_->AllocAlignedZero(static_cast<std::int32_t>(total), 16, kChannelTag));
    if (block == nullptr) return nullptr;
    auto* result = new (block) CShadowMapChannelResult();
    result->SetRefCount(1);
    result->allocator = allocator_;
    std::uint8_t* place = block + head;
    result->matrices = reinterpret_cast<S_MATRIX*>(place);
    place += matrixBytes;
    result->splitCounts = reinterpret_cast<std::uint32_t*>(place);
    result->splitOffsets = result->splitCounts + 1;
    place += countBytes;
    result->casterIds = reinterpret_cast<std::uint32_t*>(place);
    result->casterList = result->casterIds;
    place += idBytes;
    result->params = new (place) S_SHADOW_MAP_RESULT_PARAMS();
    result->casterCount = casters;
    result->leadingCount = leadingCount;
    return result;
}

bool CUniformShadowMapChannel::BeginShadowFrame(const S_SHADOW_STATE& mapper, CShadowMapChannelResult* result) {
    if (result == nullptr) return false;
    leadingWritten_ = 0;
    castersWritten_ = 0;
    submissions_ = 0;
    // The new reference is taken before the old one is dropped, so beginning again with the
    // current result cannot free it.
    result->AddRef();
    if (current_ != nullptr) current_->Release();
    current_ = result;
    if (result->params != nullptr) result->params->mode = static_cast<std::uint32_t>(mapper.setup.lightKind);
    return true;
}

bool CUniformShadowMapChannel::AddLeadingEntry(const S_MATRIX& entry) {
    if (current_ == nullptr || leadingWritten_ >= current_->leadingCount) return false;
    current_->matrices[leadingWritten_++] = entry;
    return true;
}

bool CUniformShadowMapChannel::AddCaster(const S_MATRIX& matrix, std::uint32_t id) {
    if (current_ == nullptr || castersWritten_ >= current_->casterCount) return false;
    // Casters start after the reserved leading entries, not after those written so far, so both
    // kinds may be added in any order: with leadingCount 2 the third caster lands in slot 4.
    current_->matrices[current_->leadingCount + castersWritten_] = matrix;
    current_->casterIds[castersWritten_++] = id;
    return true;
}

// Camera and light are copied into the job, so the caller may reuse its memory on return. Jobs
// queued here carry mode 1, the box fit. Without a begun result the worker merely counts the job.
void CUniformShadowMapChannel::SubmitShadowJob(const void* camera, const S_VECTOR4 (&light)[2], std::uint32_t sortFlag) {
    S_SHADOW_JOB job{};
    std::memcpy(job.camera, camera, kCameraBlockSize);
    const float one = 1.0f;
    std::memcpy(job.camera + 12, &one, 4);
    std::memcpy(job.camera + 28, &one, 4);
    job.mode = 1;
    job.leadingCount = leadingWritten_;
    job.casterCount = castersWritten_;
    job.sortFlag = sortFlag;
    job.light[0] = light[0];
    job.light[0].w = 0.0f;
    job.light[1] = light[1];
    job.result = current_;
    submissions_ = 0;
    for (;;) {
        ringLock_->Enter();
        if (ringCount_ < ringCapacity_) {
            ring_[(ringRead_ + ringCount_) % ringCapacity_] = job;
            ++ringCount_;
            ringLock_->Leave();
            break;
        }
        // The lock is given up before the sleep, or the worker could never take a job and make
        // room. The event may still be set from an earlier job, so the loop tests the count again.
        ringLock_->Leave();
        WaitForChannelEvent(ringRoom_, kShadowMapChannelName);
    }
    if (wake_ != 0) thread_->Signal();
}

// Tests the casters in order and packs accepted ids at the front of the list, with keys_ in step.
// The list shares memory with casterIds, which works because count never passes i: ids 5, 6, 7
// with 6 refused become 5, 7, 7 and a count of 2. The ids then no longer match the matrices, so
// refill the result before another job.
void CUniformShadowMapChannel::Gather(CShadowMapChannelResult& result, const S_SHADOW_JOB& job, std::uint32_t split) {
    std::uint32_t* list = result.casterList + result.splitOffsets[split];
    std::uint32_t count = 0;
    const std::uint32_t mode = job.mode;
    const bool active = (mode == 1 && box_.active != 0) || (mode == 2 && perspective_.active != 0) ||
                        (mode == 3 && sphere_.active != 0);
    const std::uint32_t casters = std::min(job.casterCount, result.casterCount);
    for (std::uint32_t i = 0; active && i < casters; ++i) {
        const S_MATRIX& m = result.matrices[result.leadingCount + i];
        const std::uint32_t id = result.casterIds[i];
        float key = 0.0f;
        bool accepted = false;
        if (mode == 1) accepted = ShadowCasterTestBox(box_, m, light_, &key);
        if (mode == 2) accepted = ShadowCasterTestPerspective(perspective_, m, light_, &key);
        if (mode == 3) accepted = ShadowCasterTestSphere(sphere_, m, light_, &key);
        // A caster with id 0 stays off the list, though its test has already widened the bounds
        // and set found.
        if (accepted && id != 0) {
            list[count] = id;
            keys_[result.splitOffsets[split] + count] = key;
            ++count;
        }
    }
    result.splitCounts[split] = count;
}

// The bounds must be reset and begun before Gather tests against them, and finished only after it
// has widened them. A mode outside 1 to 3 gives an empty list, a default fit and found 0, yet the
// event is still set.
void CUniformShadowMapChannel::RunJob(const S_SHADOW_JOB& job) {
    job_ = job;
    CShadowMapChannelResult* result = job.result;
    if (result != nullptr && result->params != nullptr) {
        sphere_.limit = std::bit_cast<float>(result->params->mode);
        light_ = ShadowLightMatrix(job.light[0]);
        const S_MATRIX volume = result->leadingCount > 0 ? result->matrices[0] : MatrixIdentity();
        std::uint32_t found = 0;
        S_SHADOW_FIT fit{};
        switch (job.mode) {
            case 1: InitShadowBoundsBox(box_); BeginShadowFitBox(box_, light_, volume); break;
            case 2: InitShadowBoundsPerspective(perspective_); BeginShadowFitPerspective(perspective_, light_, volume); break;
            case 3: InitShadowBoundsSphere(sphere_); BeginShadowFitSphere(sphere_, light_, volume); break;
            default: break;
        }
        result->splitOffsets[0] = 0;
        Gather(*result, job, 0);
        if (job.sortFlag != 0 && result->splitCounts[0] > 1) {
            SortByKey(result->casterList, keys_, 0, static_cast<std::int32_t>(result->splitCounts[0]) - 1);
        }
        switch (job.mode) {
            case 1: FinishShadowFitBox(box_, light_, fit); found = box_.found; break;
            case 2: FinishShadowFitPerspective(perspective_, light_, fit); found = perspective_.found; break;
            case 3: FinishShadowFitSphere(sphere_, light_, fit); found = sphere_.found; break;
            default: break;
        }
        S_SHADOW_MAP_RESULT_PARAMS& p = *result->params;
        p.mode = job.mode;
        std::memcpy(p.light, job.light, sizeof job.light);
        std::memcpy(p.light + sizeof job.light, job.reserved, sizeof job.reserved);
        p.view = fit.view;
        p.projection = fit.projection;
        std::memcpy(p.values, fit.values, sizeof fit.values);
        p.found = found;
    }
    // Counted before the event is set, so a thread woken by it already finds this job in
    // GetJobsDone.
    jobsDone_.fetch_add(1);
    if (result != nullptr) result->event.Set();
}

std::uint32_t ShadowWorkerMain(CDX9SimpleThread* thread, void* parameter) {
    auto& channel = *static_cast<CUniformShadowMapChannel*>(parameter);
    // The flag is read between jobs: a running job is finished, while jobs still in the ring are
    // left unrun.
    while (channel.quit_.load() == 0) {
        channel.ringLock_->Enter();
        if (channel.ringCount_ == 0) {
            channel.ringLock_->Leave();
            // Nothing queued: sleep until a submission or the channel's end.
            (void)thread->WaitForSignal(platform::kInfinite);
            continue;
        }
        // Copied under the lock, since the slot may be overwritten once the count drops. Room
        // opens when a job is taken, so even a ring of one can hold a job while another runs.
        const S_SHADOW_JOB job = channel.ring_[channel.ringRead_];
        channel.ringRead_ = (channel.ringRead_ + 1) % channel.ringCapacity_;
        --channel.ringCount_;
        channel.ringLock_->Leave();
        channel.ringRoom_.Set();
        if (auto hook = g_hook.load(); hook != nullptr) hook();
        channel.RunJob(job);
    }
    return 0;
}

// Wait on the result's event before calling this, since the worker writes these parameters without
// holding a lock.
bool CUniformShadowMapChannel::ApplyShadowMapResult(S_SHADOW_STATE& mapper, const CShadowMapChannelResult& result) {
    const S_SHADOW_MAP_RESULT_PARAMS& p = *result.params;
    mapper.lightView = p.view;
    mapper.lightViewProjection = MatrixMultiply(p.view, p.projection);
    std::memcpy(mapper.depthParams, p.values, sizeof p.values);
    mapper.drawMask = p.found;
    mapper.setup.lightKind = static_cast<std::int32_t>(p.mode);
    float* light = mapper.setup.light;
    std::memset(light, 0, sizeof mapper.setup.light);
    // Modes 1, 2 and 3 use two, four and six four-float vectors of the light record. The rest
    // keeps the zeros just written, and another mode copies nothing.
    const std::size_t bytes = p.mode == 1 ? 32 : p.mode == 2 ? 64 : p.mode == 3 ? 96 : 0;
    std::memcpy(light, p.light, bytes);
    if (bytes != 0) light[3] = p.mode == 1 ? 0.0f : 1.0f;
    if (p.mode == 3) light[7] = 0.0f;
    FinishShadowMatrices(mapper, p.mode);
    return true;
}

CUniformShadowMapChannel::~CUniformShadowMapChannel() = default;

void CUniformShadowMapChannel::OnLastRelease() {
    if (thread_ != nullptr) {
        // The flag goes up before the signal so that the woken worker sees it and leaves its loop.
        // The join must come before the lock, the result and the block are let go, because the
        // worker uses all three.
        quit_.store(1);
        thread_->Signal();
        (void)thread_->Join();
        thread_->Release();
        thread_ = nullptr;
    }
    if (ringLock_ != nullptr) ringLock_->Release();
    ringLock_ = nullptr;
    if (current_ != nullptr) current_->Release();
    current_ = nullptr;
    IMemoryAllocator* allocator = allocator_;
    this->~CUniformShadowMapChannel();
    allocator->Free(this);
}

}  // namespace vhgl
