/*
 * Merges play, stop, pause and volume calls for one stream into a single command block, m_block,
 * and posts it to the engine on commit. Bits in m_block.flags and the group and filter masks say
 * which fields count; a value whose bit is clear is a leftover. A pending start holds a reference
 * on its file, released if the start is replaced, stopped or destroyed before a commit takes it.
 * m_lock guards the block, and where m_lifeLock is needed too it is taken second.
 */
#include "sound/library/stream_player.h"

#include <algorithm>
#include <new>

namespace vhsl {

namespace {

// NaN fails both comparisons, so it is rejected like a value outside 0 to 1.
bool InUnit(float v) { return v >= 0.0f && v <= 1.0f; }

}  // namespace

// --- creation ------------------------------------------------------------------------------------

std::size_t CStreamPlayer::GetMemorySize(const SStreamPlayerCreateParams&) { return sizeof(CStreamPlayer); }

// Builds the player in the caller's memory, which must be aligned for CStreamPlayer and outlive
// it. On failure *out stays null and the memory may be used again.
int CStreamPlayer::Create(CStreamPlayer** out, CVhslDeviceCore* core, const SStreamPlayerCreateParams* params,
                          void* memory, std::size_t size) {
    if (out == nullptr) return kVhslBadArgument;
    *out = nullptr;
    if (core == nullptr || params == nullptr || memory == nullptr || size < GetMemorySize(*params)) {
        return kVhslBadArgument;
    }
    auto* player = new (memory) CStreamPlayer(core);
    int result = kVhslOk;
    {
        COrderedGuard state(player->m_lock);
        COrderedGuard life(player->m_lifeLock);
        result = player->m_engine.StartUp(core, params->buffer, params->bufferSize,
                                          static_cast<std::uint8_t>(params->category & 0xFFu));
    }
    // The registration takes the core's state lock, which goes before the player's.
    std::uint32_t index = 0;
    if (result == kVhslOk) result = core->RegisterStreamPlayer(player, &index);
    if (result != kVhslOk) {
        // The memory belongs to the caller, so the destructor is called by hand and nothing is
        // freed.
        player->~CStreamPlayer();
        return result;
    }
    {
        COrderedGuard state(player->m_lock);
        player->m_index = static_cast<int>(index);
    }
    *out = player;
    return kVhslOk;
}

void CStreamPlayer::Destroy(CStreamPlayer* player) {
    if (player == nullptr) return;
    // The index is non-negative only once Create has registered the player.
    if (player->m_index >= 0) (void)player->m_core->Unregister(player);
    player->~CStreamPlayer();
}

CStreamPlayer::~CStreamPlayer() {
    {
        // The pending file must be released before ClearBlock, which overwrites the pointer
        // without a release. The scope ends first, so the engine shuts down with both locks free.
        COrderedGuard state(m_lock);
        COrderedGuard life(m_lifeLock);
        m_index = -1;
        ReleasePendingStart();
        ClearBlock();
    }
    m_engine.ShutDown();
}

void CStreamPlayer::ClearBlock() { m_block = SStreamCommandBlock{}; }

void CStreamPlayer::ReleasePendingStart() {
    // The block owns a file reference only while kEngineStart is set. Clearing the pointer and the
    // bit makes a second call do nothing.
    if ((m_block.flags & kEngineStart) != 0 && m_block.file != nullptr) (void)m_block.file->Release();
    m_block.file = nullptr;
    m_block.flags &= ~kEngineStart;
}

// --- the entry points ------------------------------------------------------------------------------

int CStreamPlayer::Play(CVhslStrFile* file, std::uint64_t offset, const SStreamPlayRecord* record) {
    if (file == nullptr || record == nullptr) return kVhslBadArgument;
    // Volume and pitch are checked only when their flag says they are used. The negated range test
    // also turns away a NaN pitch.
    if (((record->flags & kStartVolume) != 0 && !InUnit(record->volume)) ||
        ((record->flags & kStartPitch) != 0 && !(record->pitch >= -2.0f && record->pitch <= 1.0f)) ||
        record->fadeIn > kVhslMaxTimeMs) {
        return kVhslBadArgument;
    }
    COrderedGuard guard(m_lock);
    SStreamCommandBlock& b = m_block;
    ReleasePendingStart();
    file->AddRef();
    b.file = file;
    b.offset = offset;
    SStreamStartRecord& s = b.start;
    s = SStreamStartRecord{};
    // The send level and cut-off are flagged on each start, with the zeros set below.
    s.flags = record->flags | kStartSendLevel | kStartCutoff;
    s.category = record->category & 0xFFu;
    s.position = record->position;
    s.fadeIn = record->fadeIn;
    // A curve outside 1 to 4 falls back to linear instead of failing the call.
    s.curve = record->curve >= 1 && record->curve <= 4 ? record->curve : kCurveLinear;
    s.volume = record->volume;
    s.pitch = record->pitch;
    s.sendLevel = 0.0f;
    s.cutoff = 0;
    s.loopCount = record->loopCount;
    s.pairCount = 0;
    s.pairs = nullptr;
    b.flags |= kEngineStart;
    // The new start overrides earlier transport commands; whether it begins paused comes from the
    // record's own flags.
    b.flags &= ~(kEngineStop | kEnginePause | kEngineResume);

    // Pending changes without a fade go into the start.
    if ((b.flags & kEngineVolume) != 0 && b.volumeFade == 0) {
        // The record's own volume wins over the pending one, which is dropped either way. With 0.5
        // pending and 0.8 flagged in the record, the start keeps 0.8. A change with a fade stays a
        // separate command.
        if ((s.flags & kStartVolume) == 0) {
            s.volume = b.volume;
            s.flags |= kStartVolume;
        }
        b.flags &= ~kEngineVolume;
    }
    if ((b.flags & kEnginePitch) != 0 && b.pitchFade == 0) {
        if ((s.flags & kStartPitch) == 0) {
            s.pitch = b.pitch;
            s.flags |= kStartPitch;
        }
        b.flags &= ~kEnginePitch;
    }
    if ((b.flags & kEngineGroupVolumes) != 0) {
        for (std::uint32_t i = 0; i < kChannelGroups; ++i) {
            // Groups with a fade stay behind in the mask. With groupMask 3 and a fade on group 1
            // only, group 0 becomes the first pair, the mask drops to 2 and the group flag stays
            // set.
            if ((b.groupMask & (1u << i)) == 0 || b.groupFades[i] != 0) continue;
            b.pairStorage[s.pairCount++] = SGroupVolume{i, b.groupVolumes[i]};
            b.groupMask &= ~(1u << i);
        }
        if (b.groupMask == 0) b.flags &= ~kEngineGroupVolumes;
    }
    // The cut-off becomes filter 0: none at 0.
    SFilterParameters& filter = b.filters[0];
    if (s.cutoff == 0) {
        filter = SFilterParameters{0, 1000.0f, 0.7071f, 1.0f};
    } else {
        filter = SFilterParameters{1, std::clamp(static_cast<float>(s.cutoff), 20.0f, 20000.0f), 0.7071f, 1.0f};
    }
    b.filterMask |= 1u;
    b.flags |= kEngineFilters;
    return kVhslOk;
}

int CStreamPlayer::Stop(const SStreamStopRecord* record) {
    if (record == nullptr || record->fade > kVhslMaxTimeMs) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    SStreamCommandBlock& b = m_block;
    // A start that was not yet posted is withdrawn. Its volume, pitch, send level and group
    // volumes go back to being separate changes, so later starts still get them; a volume, pitch
    // or send level already pending takes precedence.
    if ((b.flags & kEngineStart) != 0) {
        const SStreamStartRecord s = b.start;
        ReleasePendingStart();
        if ((s.flags & kStartVolume) != 0 && (b.flags & kEngineVolume) == 0) {
            b.volume = s.volume;
            b.volumeFade = 0;
            b.flags |= kEngineVolume;
        }
        if ((s.flags & kStartPitch) != 0 && (b.flags & kEnginePitch) == 0) {
            b.pitch = s.pitch;
            b.pitchFade = 0;
            b.flags |= kEnginePitch;
        }
        if ((s.flags & kStartSendLevel) != 0 && (b.flags & kEngineSendLevel) == 0) {
            b.sendLevel = s.sendLevel;
            b.flags |= kEngineSendLevel;
        }
        for (std::uint32_t i = 0; i < s.pairCount; ++i) {
            const SGroupVolume& pair = b.pairStorage[i];
            b.groupMask |= 1u << pair.group;
            b.groupVolumes[pair.group] = pair.volume;
            b.groupFades[pair.group] = 0;
            b.flags |= kEngineGroupVolumes;
        }
        b.start = SStreamStartRecord{};
        // The requested fade is dropped here: the stop is immediate, and is still posted for
        // whatever the engine already plays.
        b.stop = SStreamStopRecord{0, 0, record->curve};
        b.flags |= kEngineStop;
        return kVhslOk;
    }
    // When both stops fade, the rule decides: 0 takes the new one, 1 keeps the longer, 2 the
    // shorter and 3 the earlier. With 500 ms pending and 200 ms requested, rule 1 returns
    // unchanged and rule 2 replaces. If either fade is 0, the new stop replaces the old.
    if ((b.flags & kEngineStop) != 0 && b.stop.fade != 0 && record->fade != 0) {
        const std::uint32_t rule = record->rule & 3u;
        if (rule == 3 || (rule == 1 && record->fade < b.stop.fade) || (rule == 2 && record->fade > b.stop.fade)) {
            return kVhslOk;
        }
    }
    b.stop = *record;
    b.stop.rule &= 3u;
    b.flags |= kEngineStop;
    return kVhslOk;
}

int CStreamPlayer::Pause(std::uint32_t fade) {
    if (fade > kVhslMaxTimeMs) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    m_block.pauseFade = fade;
    m_block.flags |= kEnginePause;
    m_block.flags &= ~kEngineResume;
    // An unfaded pause also marks the pending start, so GetState reports 11 instead of 3.
    if (fade == 0 && (m_block.flags & kEngineStart) != 0) m_block.start.flags |= kStartPaused;
    return kVhslOk;
}

int CStreamPlayer::Resume(std::uint32_t fade) {
    if (fade > kVhslMaxTimeMs) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    m_block.resumeFade = fade;
    m_block.flags |= kEngineResume;
    m_block.flags &= ~kEnginePause;
    // No pending start is needed here, since Play rebuilds the flags from its record.
    if (fade == 0) m_block.start.flags &= ~kStartPaused;
    return kVhslOk;
}

int CStreamPlayer::SetVolume(float volume, std::uint32_t fade) {
    if (!InUnit(volume) || fade > kVhslMaxTimeMs) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    m_block.volume = volume;
    m_block.volumeFade = fade;
    m_block.flags |= kEngineVolume;
    // The pending start gets the value too, but kEngineVolume stays set, so the change is also
    // posted as its own command.
    if (fade == 0) m_block.start.volume = volume;
    return kVhslOk;
}

int CStreamPlayer::SetMasterVolume(float volume, std::uint32_t fade) {
    if (!InUnit(volume) || fade > kVhslMaxTimeMs) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    m_block.masterVolume = volume;
    m_block.masterFade = fade;
    m_block.flags |= kEngineMasterVolume;
    return kVhslOk;
}

int CStreamPlayer::SetGroupVolumes(std::uint32_t count, const SGroupVolume* pairs, std::uint32_t fade) {
    if (fade > kVhslMaxTimeMs || (count > 0 && pairs == nullptr) || count > kChannelGroups) return kVhslBadArgument;
    // The whole list is checked before the block is touched, so one bad pair leaves every group
    // unchanged.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (pairs[i].group >= kChannelGroups || !InUnit(pairs[i].volume)) return kVhslBadArgument;
    }
    COrderedGuard guard(m_lock);
    SStreamCommandBlock& b = m_block;
    for (std::uint32_t i = 0; i < count; ++i) {
        const SGroupVolume& pair = pairs[i];
        b.groupMask |= 1u << pair.group;
        b.groupVolumes[pair.group] = pair.volume;
        b.groupFades[pair.group] = fade;
        // An unfaded change also updates the pending start's pair list, in place or at its end. If
        // the list holds only group 1, a change to group 1 rewrites entry 0, and one to group 0 is
        // appended as entry 1.
        if (fade != 0 || (b.flags & kEngineStart) == 0) continue;
        std::uint32_t at = 0;
        while (at < b.start.pairCount && b.pairStorage[at].group != pair.group) ++at;
        if (at < kChannelGroups) {
            b.pairStorage[at] = pair;
            if (at == b.start.pairCount) ++b.start.pairCount;
        }
    }
    b.flags |= kEngineGroupVolumes;
    return kVhslOk;
}

int CStreamPlayer::SetGroupVolume(std::uint32_t group, float volume, std::uint32_t fade) {
    const SGroupVolume pair{group, volume};
    return SetGroupVolumes(1, &pair, fade);
}

std::uint32_t CStreamPlayer::GetState() {
    std::uint32_t state = 0;
    {
        COrderedGuard guard(m_lock);
        if ((m_block.flags & kEngineStart) != 0) {
            state = (m_block.start.flags & kStartPaused) != 0 ? kPlayerStartPendingPaused : kPlayerStartPending;
        }
    }
    // The pending bits are added to the engine's, so a stream still playing shows through. The
    // player lock is already released here.
    return state | m_engine.State();
}

void CStreamPlayer::CommitPost() {
    COrderedGuard guard(m_lock);
    if (m_block.flags == 0) return;
    // On failure the block is kept whole; later calls go on merging into it and the next commit
    // tries again.
    if (m_engine.Post(m_block, false, nullptr) != kVhslOk) return;  // the slot is still taken
    m_block.flags = 0;
    // The pointer is dropped without a release, as the start's reference went along with the
    // posted block.
    m_block.file = nullptr;
    m_block.groupMask = 0;
    m_block.filterMask = 0;
    m_block.start.pairCount = 0;
}

SStreamCommandBlock CStreamPlayer::PendingBlock() {
    COrderedGuard guard(m_lock);
    return m_block;
}

}  // namespace vhsl
