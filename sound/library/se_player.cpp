/*
 * Collects sound-effect requests in a fixed set of handle records and passes them to the
 * sound-effect core at a commit. The play and voice methods write into a record under m_lock;
 * CommitPrepare turns what has gathered there into core calls, and CommitPost ticks the core and
 * lets Recycle return finished records to their pool. Bank changes and the master volume reach the
 * core at once instead. Where several locks are needed, the device's call lock comes first, then
 * its state lock, and m_lock last.
 */
#include "sound/library/se_player.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

namespace vhsl {

namespace se = impl::se;

namespace {

constexpr std::size_t Round16(std::size_t n) { return (n + 15) & ~std::size_t{15}; }

constexpr std::uint16_t kStatePlaying = 1u << 0;
constexpr std::uint16_t kState3D = 1u << 5;
constexpr std::uint16_t kStateHeld = 1u << 6;
constexpr std::uint16_t kStateAllocated = 1u << 7;
constexpr std::uint16_t kRequestChanges = 0x7FF;
constexpr std::uint16_t kRequestHold = 1u << 8;
constexpr std::uint16_t kRequestStart = 1u << 14;
constexpr std::uint16_t kRequestStop = 1u << 15;

// The library's handle generations: never 0 in the low 16 bits.
std::atomic<std::uint32_t> g_generation{0};

// Skips counter values whose low 16 bits are 0, so the result runs from 1 to 65535. Take puts it
// in the upper half of a handle, so no handle equals 0, the value Play and Play3D store on
// failure.
std::uint32_t NextGeneration() {
    std::uint32_t g = 0;
    do {
        g = g_generation.fetch_add(1) + 1;
    } while ((g & 0xFFFFu) == 0);
    return g & 0xFFFFu;
}

// NaN fails both comparisons, so it is refused like a value out of range; the same holds for
// ValidSend.
bool InUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }
bool ValidSend(float v) { return v >= 0.0f && v <= 10.0f; }

se::SSePlayRequest RequestOf(const SSePlayRecord& r, std::uint32_t flags) {
    se::SSePlayRequest q;
    q.category = r.category;
    q.slot = r.slot;
    q.cue = r.cue;
    q.note = r.note;
    q.flags = flags;
    q.volume = r.volume;
    q.pitch = r.pitch;
    q.sendLevel = r.sendLevel;
    q.cutoff = r.cutoff;
    q.outputKind = static_cast<std::uint8_t>(r.outputKind);
    q.startOffset = r.startOffset;
    return q;
}

}  // namespace

// Deriving from the list links lets the list walks cast a link back to its record. With one set of
// links, a record can be in one list at a time: its free pool or m_active.
struct CSePlayer::SHandleRecord : se::SListLinks {
    std::uint32_t handle = 0;
    std::uint16_t state = 0;
    std::uint16_t requests = 0;
    std::uint32_t commits = 0;
    std::uint32_t stopMode = 0;
    std::uint32_t stopFade = 0;
    se::SSePlayRequest request;
};

// The terms follow the order in which Create divides the block: player, core, records, activity
// bytes. The last part has one byte per record, so 17 records take 20 bytes after rounding to 4
// and 32 after rounding to 16. A term changed here must change in Create too.
std::size_t CSePlayer::GetMemorySize(const SSePlayerCreateParams& params) {
    const std::size_t records = std::size_t{params.handles2D} + params.handles3D;
    const std::size_t activity = Round16((records + 3) & ~std::size_t{3});
    return Round16(sizeof(CSePlayer)) +
           Round16(se::CSeCore::RequiredMemory({params.categories, params.bankSlots, params.voices})) +
           Round16(sizeof(SHandleRecord) * records) + activity;
}

int CSePlayer::Create(CSePlayer** out, CVhslDeviceCore* core, const SSePlayerCreateParams* params, void* memory,
                      std::size_t size) {
    if (out == nullptr) return kVhslBadArgument;
    *out = nullptr;
    if (core == nullptr || params == nullptr || memory == nullptr) return kVhslBadArgument;
    const std::uint32_t total = params->handles2D + params->handles3D;
    // Each handle count is checked by itself as well as in the sum, because the 32-bit sum could
    // wrap round to a small value. The size is compared last, once those counts are in range.
    if (params->categories == 0 || params->bankSlots == 0 || params->handles2D > kMaxSeHandles ||
        params->handles3D > kMaxSeHandles || total == 0 || total > kMaxSeHandles || size < GetMemorySize(*params)) {
        return kVhslBadArgument;
    }
    if (!core->IsInitialised()) return kVhslNotInitialised;
    auto* bytes = static_cast<std::uint8_t*>(memory);
    auto* player = new (bytes) CSePlayer(core);
    bytes += Round16(sizeof(CSePlayer));
    int result = 0;
    {
        COrderedGuard call(core->CallLock());
        COrderedGuard guard(player->m_lock);
        player->m_params = *params;
        const se::SSeCoreParams coreParams{params->categories, params->bankSlots, params->voices};
        const std::size_t coreSize = Round16(se::CSeCore::RequiredMemory(coreParams));
        result = player->m_core.InitCore(core, coreParams, bytes, coreSize);
        bytes += coreSize;
        if (result == 0) {
            player->m_records = reinterpret_cast<SHandleRecord*>(bytes);
            player->m_recordCount = total;
            bytes += Round16(sizeof(SHandleRecord) * total);
            player->m_activity = bytes;
            std::memset(player->m_activity, 0, total);
            for (std::uint32_t i = 0; i < total; ++i) {
                // The first handles2D records go to the 2-D pool and the rest to the 3-D pool:
                // with 16 and 4, indexes 0-15 and 16-19. PoolOf relies on this split.
                SHandleRecord* record = new (&player->m_records[i]) SHandleRecord();
                (i < params->handles2D ? player->m_free2D : player->m_free3D).Push(record);
            }
        }
    }
    // Registration takes the core's state lock, so it comes outside the player's own.
    if (result == 0) result = core->RegisterSePlayer(player);
    if (result != 0) {
        {
            COrderedGuard call(core->CallLock());
            COrderedGuard guard(player->m_lock);
            player->CleanUp();
        }
        // The guards' block has ended by now, because a guard must not release m_lock after the
        // destructor has run.
        player->~CSePlayer();
        return result;
    }
    player->m_registration = 0;
    *out = player;
    return 0;
}

void CSePlayer::Destroy(CSePlayer* player) {
    if (player == nullptr) return;
    CVhslDeviceCore* core = player->m_device;
    if (player->m_registration == 0) (void)core->Unregister(player);
    player->m_registration = -1;
    {
        COrderedGuard call(core->CallLock());
        COrderedGuard guard(player->m_lock);
        player->CleanUp();
    }
    player->~CSePlayer();
}

CSePlayer::~CSePlayer() = default;

// Expects the caller to hold the call lock and m_lock. The lists are reset, not emptied record by
// record, as the records live in the caller's block. Afterwards Find refuses every handle and
// Recycle returns at once.
void CSePlayer::CleanUp() {
    (void)m_core.ShutdownCore();
    m_free2D = {};
    m_free3D = {};
    m_active = {};
    m_records = nullptr;
    m_recordCount = 0;
}

// --- banks -------------------------------------------------------------------------------------

void CSePlayer::DropRequests(std::uint32_t category, std::uint32_t slot) {
    // Clears starts, changes and stops alike, so no request made against the old bank reaches its
    // replacement. Records that never started and are not held then return to their pool in the
    // Recycle that follows.
    for (se::SListLinks* l = m_active.head; l != nullptr; l = l->next) {
        auto* record = static_cast<SHandleRecord*>(l);
        if (record->request.category == category && record->request.slot == slot) record->requests = 0;
    }
}

int CSePlayer::AddBank(std::uint32_t category, std::uint32_t slot, const se::SBankData* bank) {
    if (bank == nullptr) return kVhslBadArgument;
    COrderedGuard call(m_device->CallLock());
    COrderedGuard guard(m_lock);
    DropRequests(category, slot);
    const int result = m_core.LoadBank(category, slot, *bank);
    Recycle();
    return result;
}

int CSePlayer::RemoveBank(std::uint32_t category, std::uint32_t slot) {
    COrderedGuard call(m_device->CallLock());
    COrderedGuard guard(m_lock);
    DropRequests(category, slot);
    const int result = m_core.UnloadBank(category, slot);
    Recycle();
    return result;
}

int CSePlayer::GetBankInfo(std::uint32_t category, std::uint32_t slot, se::SBankData* out) {
    COrderedGuard guard(m_lock);
    return m_core.GetBank(category, slot, out);
}

// --- records -----------------------------------------------------------------------------------

se::SIntrusiveList& CSePlayer::PoolOf(const SHandleRecord* record) {
    return static_cast<std::uint32_t>(record - m_records) < m_params.handles2D ? m_free2D : m_free3D;
}

CSePlayer::SHandleRecord* CSePlayer::Take(bool is3D, std::uint32_t* handle) {
    auto* record = static_cast<SHandleRecord*>((is3D ? m_free3D : m_free2D).Pop());
    if (record == nullptr) return nullptr;
    m_active.Push(record);
    const auto index = static_cast<std::uint32_t>(record - m_records);
    // Generation above, index below: generation 5 and index 3 give 0x00050003. A reused record
    // gets a new generation, so its old handle no longer matches.
    record->handle = (NextGeneration() << 16) | index;
    record->state = kStateAllocated;
    record->commits = 0;
    record->requests = static_cast<std::uint16_t>((record->requests | kRequestStart) & ~(0x100u | 0x200u | kRequestStop));
    // A caller who passes no handle pointer cannot address the sound later, so the record is not
    // marked as held and Recycle may free it without a ReleaseVoice.
    if (handle != nullptr) {
        *handle = record->handle;
        record->state |= kStateHeld;
    }
    return record;
}

CSePlayer::SHandleRecord* CSePlayer::Find(std::uint32_t handle) {
    const std::uint32_t index = handle & 0xFFFFu;
    if (index >= m_recordCount) return nullptr;
    SHandleRecord* record = &m_records[index];
    // The whole handle is compared, as the index alone would also match a later use of the record.
    // A released handle is refused at once, even while its sound goes on.
    if ((record->state & kStateHeld) == 0 || record->handle != handle) return nullptr;
    return record;
}

int CSePlayer::Play(std::uint32_t flags, const SSePlayRecord* record, std::uint32_t* handle) {
    if (handle != nullptr) *handle = 0;
    if (record == nullptr) return kVhslBadArgument;
    if ((flags & kSeSendLevel) != 0 && !ValidSend(record->sendLevel)) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    SHandleRecord* taken = Take(false, handle);
    if (taken == nullptr) return kVhslNoFreeVoice;
    taken->request = RequestOf(*record, flags);
    // The core gets the record's index as owner, and Recycle looks up the activity byte at that
    // same index.
    taken->request.owner = static_cast<std::uint32_t>(taken - m_records);
    taken->request.pan = record->pan;
    return 0;
}

int CSePlayer::Play3D(std::uint32_t flags, const SSePlay3DRecord* record, std::uint32_t* handle) {
    if (handle != nullptr) *handle = 0;
    if (record == nullptr) return kVhslBadArgument;
    const SVector4& p = record->position;
    const SVector4& v = record->velocity;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(v.x) ||
        !std::isfinite(v.y) || !std::isfinite(v.z)) {
        return kVhslBadArgument;
    }
    if ((flags & kSeOwnDistances) != 0) {
        const auto inRange = [](float d) { return d >= 1.17549e-37f && d <= 3.4028235e38f; };
        if (!inRange(record->minDistance) || !inRange(record->maxDistance) || record->minDistance > record->maxDistance) {
            return kVhslBadArgument;
        }
    }
    if ((flags & kSeSendLevel) != 0 && !ValidSend(record->sendLevel)) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    SHandleRecord* taken = Take(true, handle);
    if (taken == nullptr) return kVhslNoFreeVoice;
    // Set after Take, which overwrites the whole state. The bit sends the start through the core's
    // Play3D and lets SetVoicePosition accept the handle.
    taken->state |= kState3D;
    se::SSePlayRequest& q = taken->request;
    // Clears what the record's previous sound left behind, including the pan, which a 3-D play
    // record does not supply.
    q = se::SSePlayRequest{};
    q.category = record->category;
    q.slot = record->slot;
    q.cue = record->cue;
    q.note = record->note;
    q.flags = flags;
    q.volume = record->volume;
    q.pitch = record->pitch;
    q.sendLevel = record->sendLevel;
    q.cutoff = record->cutoff;
    q.outputKind = static_cast<std::uint8_t>(record->outputKind);
    q.startOffset = record->startOffset;
    q.position = p;
    q.velocity = v;
    q.minDistance = record->minDistance;
    q.maxDistance = record->maxDistance;
    q.owner = static_cast<std::uint32_t>(taken - m_records);
    return 0;
}

int CSePlayer::GetVoiceState(std::uint32_t handle, std::uint32_t* state) {
    if (state == nullptr) return kVhslBadArgument;
    *state = 0;
    COrderedGuard guard(m_lock);
    const SHandleRecord* record = Find(handle);
    if (record == nullptr) return kVhslStaleHandle;
    std::uint32_t s = record->state;
    // A start still waiting for its commit reports 1 + 2 = 3, so a handle does not look finished
    // before it has begun. Once committed, with just the playing bit set, it reports 1, and after
    // the end 0.
    if ((record->requests & kRequestStart) != 0) s |= 3u;
    if ((s & 1u) == 0) return 0;
    *state = ((s & 8u) != 0 ? 5u : 1u) + ((s & 2u) != 0 ? 2u : 0u);
    return 0;
}

int CSePlayer::SetVoiceStop(std::uint32_t handle, std::uint32_t mode, std::uint32_t fade) {
    if (fade > kVhslMaxTimeMs) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    SHandleRecord* record = Find(handle);
    if (record == nullptr) return kVhslStaleHandle;
    record->stopMode = mode;
    record->stopFade = fade;
    // The stop replaces a pending start, so a voice stopped before its commit never sounds.
    // CommitPrepare can therefore treat start and stop as exclusive.
    record->requests = static_cast<std::uint16_t>((record->requests & ~kRequestStart) | kRequestStop);
    return 0;
}

int CSePlayer::ReleaseVoice(std::uint32_t handle) {
    COrderedGuard guard(m_lock);
    SHandleRecord* record = Find(handle);
    if (record == nullptr) return kVhslStaleHandle;
    // The sound plays on. The record returns to its pool in the first Recycle that finds it
    // neither waiting to start nor sounding.
    record->state = static_cast<std::uint16_t>(record->state & ~kStateHeld);
    return 0;
}

int CSePlayer::StopCategory(std::uint32_t category, std::uint32_t mode, std::uint32_t fade) {
    if (fade > kVhslMaxTimeMs) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    for (se::SListLinks* l = m_active.head; l != nullptr; l = l->next) {
        auto* record = static_cast<SHandleRecord*>(l);
        if (record->request.category != category) continue;
        record->stopMode = mode;
        record->stopFade = fade;
        record->requests = static_cast<std::uint16_t>((record->requests & ~kRequestStart) | kRequestStop);
    }
    return 0;
}

int CSePlayer::SetVoiceVolume(std::uint32_t handle, float volume) {
    if (!InUnitRange(volume)) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    SHandleRecord* record = Find(handle);
    if (record == nullptr) return kVhslStaleHandle;
    // The value goes into the stored request, so a start still pending uses it directly; a voice
    // already started gets it through UpdateSounds at the commit.
    record->request.volume = volume;
    record->requests |= se::kChangeVolume;
    return 0;
}

int CSePlayer::SetVoicePosition(std::uint32_t handle, float x, float y, float z) {
    COrderedGuard guard(m_lock);
    SHandleRecord* record = Find(handle);
    if (record == nullptr || (record->state & kState3D) == 0) return kVhslStaleHandle;
    record->request.position = {x, y, z, 0.0f};
    record->requests |= se::kChangePosition;
    return 0;
}

int CSePlayer::SetMasterVolume(float volume, std::uint32_t fade) {
    if (!InUnitRange(volume) || fade > kVhslMaxTimeMs) return kVhslBadArgument;
    // The fade runs on the worker, whose call lock comes before the state lock.
    COrderedGuard call(m_device->CallLock());
    COrderedGuard state(m_device->StateLock());
    COrderedGuard guard(m_lock);
    return m_core.SetMasterFade(volume, fade);
}

// --- the commit ----------------------------------------------------------------------------------

void CSePlayer::CommitPrepare() {
    COrderedGuard guard(m_lock);
    for (se::SListLinks* l = m_active.head; l != nullptr; l = l->next) {
        auto* record = static_cast<SHandleRecord*>(l);
        const std::uint16_t requests = record->requests;
        if (requests != 0) {
            if ((requests & kRequestStart) != 0) {
                // A start on hold stays pending: the continue skips the clearing of requests
                // below, so the next commit looks at it again.
                if ((requests & kRequestHold) != 0) {
                    ++record->commits;
                    continue;
                }
                const int r = (record->state & kState3D) != 0 ? m_core.Play3D(record->request)
                                                              : m_core.Play(record->request);
                // When the core refuses the start, the playing bit stays clear and the request is
                // dropped without a retry. Recycle then frees the record, or a held one reports
                // state 0 until released.
                if (r >= 0) record->state |= kStatePlaying;
            } else {
                if ((requests & kRequestChanges) != 0) (void)m_core.UpdateSounds(record->request, requests & kRequestChanges);
                if ((requests & kRequestStop) != 0) m_core.StopSounds(record->request, record->stopMode, record->stopFade);
            }
            record->requests = 0;
        }
        ++record->commits;
    }
}

void CSePlayer::CommitPost() {
    COrderedGuard guard(m_lock);
    (void)m_core.Tick();
    Recycle();
}

void CSePlayer::Recycle() {
    if (m_records == nullptr) return;
    std::memset(m_activity, 0, m_recordCount);
    (void)m_core.GetSoundingMask(m_activity, m_recordCount, 0);
    for (se::SListLinks* l = m_active.head; l != nullptr;) {
        auto* record = static_cast<SHandleRecord*>(l);
        // The next link is read before Remove and Push, which reuse this record's links.
        l = l->next;
        // A waiting start has no sound yet, and without this test its record would be freed before
        // it was played.
        if ((record->requests & kRequestStart) != 0) continue;
        const auto index = static_cast<std::uint32_t>(record - m_records);
        if ((record->state & kStatePlaying) != 0 && (m_activity[index] & 1u) != 0) continue;
        record->state = static_cast<std::uint16_t>(record->state & ~kStatePlaying);
        // A held record stays in m_active after its sound has ended, so GetVoiceState can still
        // answer 0 instead of kVhslStaleHandle.
        if ((record->state & kStateHeld) != 0) continue;
        m_active.Remove(record);
        record->state = 0;
        record->requests = 0;
        record->commits = 0;
        PoolOf(record).Push(record);
    }
}

}  // namespace vhsl
