/*
 * Plays voices on up to four channels inside one block of memory supplied by the caller. The entry
 * points check their arguments and, under the player's lock, leave requests in the channel
 * records; CommitPrepare hands the listed records to the channel set, and CommitPost posts the
 * command blocks and drops finished channels from the list. The list runs from the oldest start to
 * the newest, which decides the channel taken over when none is free. Create registers the player
 * with the core, and Destroy has to undo that before the memory is reused.
 */
#include "sound/library/voice_player.h"

#include <cmath>
#include <new>

namespace vhsl {

namespace {

// NaN fails both comparisons, so it is refused along with values out of range.
bool IsUnitFraction(float v) { return v >= 0.0f && v <= 1.0f; }
bool Finite3(const SVector4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Rounds up to a multiple of 16: 17 becomes 32, while 16 stays.
std::size_t VoiceRound16(std::size_t bytes) { return (bytes + 15) & ~std::size_t{15}; }

// The checks every play shares; fills the start record.
bool MakeStart(std::uint32_t flags, float volume, float pitch, std::uint32_t position, std::uint32_t fadeIn,
               float sendLevel, std::uint32_t cutoff, std::uint32_t category, SVoiceStartRecord& out) {
    // The pitch, in octaves, is tested in negated form so that NaN is refused too. Nothing is
    // written to the start record until the checks have passed.
    if (!IsUnitFraction(volume) || !(pitch >= -2.0f && pitch <= 1.0f) || fadeIn > kVhslMaxTimeMs || !IsUnitFraction(sendLevel) ||
        cutoff > 24000) {
        return false;
    }
    // The caller's flags are kept and the bits for the values checked above are added, so these
    // are marked as given whatever the caller passed.
    out.flags = flags | kStartVolume | kStartPitch | kStartSendLevel | kStartCutoff;
    out.volume = volume;
    out.pitch = pitch;
    out.position = position;
    out.fadeIn = fadeIn;
    out.sendLevel = sendLevel;
    out.cutoff = cutoff;
    // Keeps the low eight bits: 0x105 becomes category 5.
    out.category = category & 0xFFu;
    out.curve = kCurveLinear;
    return true;
}

}  // namespace

// --- creation ------------------------------------------------------------------------------------

std::size_t CVoicePlayer::GetMemorySize(const SVoicePlayerCreateParams& params) {
    // Too large a count is cut to the limit for the sum alone; Create still refuses it. The layout
    // is the player rounded up to 16 bytes, then the channel set's memory, then the records, and
    // Create has to place them in the same order.
    const std::uint32_t count = params.channelCount <= kMaxVoiceChannels ? params.channelCount : kMaxVoiceChannels;
    return VoiceRound16(sizeof(CVoicePlayer)) + CVhslVoiceChannels::ChannelsRequiredMemory(count, params.bufferSize) +
           count * sizeof(SVhslChannelRecord);
}

int CVoicePlayer::Create(CVoicePlayer** out, CVhslDeviceCore* core, const SVoicePlayerCreateParams* params,
                         void* memory, std::size_t size) {
    if (out == nullptr) return kVhslBadArgument;
    *out = nullptr;
    // The null tests come first because GetMemorySize reads the parameters.
    if (core == nullptr || params == nullptr || memory == nullptr || size < GetMemorySize(*params)) {
        return kVhslBadArgument;
    }
    if (params->channelCount == 0 || params->channelCount > kMaxVoiceChannels) return kVhslBadArgument;
    // The player is built at the start of the caller's memory, which it does not own. That is why
    // failure and Destroy run the destructor but free nothing.
    auto* player = new (memory) CVoicePlayer(core);
    auto* bytes = static_cast<std::uint8_t*>(memory);
    int result = kVhslOk;
    {
        COrderedGuard guard(player->m_lock);
        player->m_count = params->channelCount;
        std::uint8_t* channels = bytes + VoiceRound16(sizeof(CVoicePlayer));
        result = player->m_channels.InitChannels(core, params->channelCount, params->bufferSize,
                                                 static_cast<std::uint8_t>(params->category & 0xFFu), channels);
        std::uint8_t* records =
            channels + CVhslVoiceChannels::ChannelsRequiredMemory(params->channelCount, params->bufferSize);
        player->m_records = reinterpret_cast<SVhslChannelRecord*>(records);
        // The records are built even if InitChannels failed, because the result is tested later
        // and CleanUp goes through m_count records.
        for (std::uint32_t i = 0; i < params->channelCount; ++i) {
            new (&player->m_records[i]) SVhslChannelRecord();
            player->m_records[i].channel = i;
        }
    }
    // The registration takes the core's state lock, which goes before the player's.
    if (result == kVhslOk) result = core->RegisterVoicePlayer(player);
    // The destructor shuts the engines down and ends the records; the caller's pointer stays null.
    if (result != kVhslOk) {
        player->~CVoicePlayer();
        return result;
    }
    // Zero or more marks the player as registered, which tells Destroy to unregister it.
    player->m_registration = 0;
    *out = player;
    return kVhslOk;
}

// Unregisters while the player is still whole, so the core does not keep a pointer to a destroyed
// object. The player's lock is not held here, in keeping with the lock order noted in Create.
void CVoicePlayer::Destroy(CVoicePlayer* player) {
    if (player == nullptr) return;
    if (player->m_registration >= 0) (void)player->m_core->Unregister(player);
    player->m_registration = -1;
    player->~CVoicePlayer();
}

CVoicePlayer::~CVoicePlayer() { CleanUp(); }

void CVoicePlayer::CleanUp() {
    COrderedGuard guard(m_lock);
    // The engines stop before the records let go of the files they play from.
    m_channels.ShutdownChannels();
    if (m_records != nullptr) {
        for (std::uint32_t i = 0; i < m_count; ++i) {
            m_records[i].SetChannelFile(nullptr);
            m_records[i].~SVhslChannelRecord();
        }
    }
    m_records = nullptr;
    m_head = m_tail = nullptr;
    m_listed = 0;
    m_count = 0;
}

// --- the playing list ------------------------------------------------------------------------------

void CVoicePlayer::Unlink(SVhslChannelRecord* record) {
    // The flag makes a repeated call harmless and keeps m_listed exact. At either end of the list
    // the head or tail pointer takes the place of the missing neighbour's link.
    if (!record->listed) return;
    (record->prev != nullptr ? record->prev->next : m_head) = record->next;
    (record->next != nullptr ? record->next->prev : m_tail) = record->prev;
    record->prev = record->next = nullptr;
    record->listed = false;
    --m_listed;
}

// Unlinking first lets a channel that is started again move to the end, so the head remains the
// oldest start.
void CVoicePlayer::Append(SVhslChannelRecord* record) {
    Unlink(record);
    record->prev = m_tail;
    record->next = nullptr;
    (m_tail != nullptr ? m_tail->next : m_head) = record;
    m_tail = record;
    record->listed = true;
    ++m_listed;
}

// Mask 0 stands for every channel. With four channels, 0x12 is cut to 0x2, while 0x10 names none
// that exist and gives 0, which selects nothing.
std::uint32_t CVoicePlayer::MaskOf(std::uint32_t mask) const {
    const std::uint32_t all = (1u << m_count) - 1u;
    return mask == 0 ? all : mask & all;
}

// Takes the lowest free channel the mask allows, otherwise the one started longest ago. With mask
// 0x6 and channel 1 busy the choice is channel 2; with both busy it is whichever stands earlier in
// the list. Null if the mask leaves no channel.
SVhslChannelRecord* CVoicePlayer::ChooseChannel(std::uint32_t mask) {
    const std::uint32_t channels = MaskOf(mask);
    for (std::uint32_t i = 0; i < m_count; ++i) {
        if ((channels & (1u << i)) != 0 && !m_records[i].IsActive()) return &m_records[i];
    }
    for (SVhslChannelRecord* record = m_head; record != nullptr; record = record->next) {
        if ((channels & (1u << record->channel)) != 0) return record;
    }
    return nullptr;
}

// --- the entry points --------------------------------------------------------------------------------

int CVoicePlayer::Play(std::uint32_t mask, CVhslStrFile* file, std::uint64_t offset, const SVoicePlayRecord* record,
                       std::uint32_t* handle) {
    // The file is tested here because PlayOn uses it at once. The negated range test also refuses
    // a NaN pan.
    if (file == nullptr || record == nullptr || !(record->pan >= -1.0f && record->pan <= 1.0f)) {
        return kVhslBadArgument;
    }
    SVoiceStartRecord start;
    if (!MakeStart(record->flags, record->volume, record->pitch, record->position, record->fadeIn, record->sendLevel,
                   record->cutoff, record->category, start)) {
        return kVhslBadArgument;
    }
    return PlayOn(mask, file, offset, start, record->pan, nullptr, handle);
}

int CVoicePlayer::Play3D(std::uint32_t mask, CVhslStrFile* file, std::uint64_t offset,
                         const SVoicePlay3DRecord* record, std::uint32_t* handle) {
    if (file == nullptr || record == nullptr) return kVhslBadArgument;
    const SVoice3D& v = record->values;
    // Refuses zero, negative, infinite and NaN distances; the upper limit is the largest finite
    // float. Equal minimum and maximum distances pass.
    const auto distanceOk = [](float d) { return d >= 1.17549e-37f && d <= 3.4028235e38f; };
    if (!Finite3(v.position) || !Finite3(v.velocity) || !distanceOk(v.minDistance) || !distanceOk(v.maxDistance) ||
        v.minDistance > v.maxDistance) {
        return kVhslBadArgument;
    }
    SVoiceStartRecord start;
    if (!MakeStart(record->flags, record->volume, record->pitch, record->position, record->fadeIn, record->sendLevel,
                   record->cutoff, record->category, start)) {
        return kVhslBadArgument;
    }
    // The non-null values select the 3D start in PlayOn, which then ignores the pan.
    return PlayOn(mask, file, offset, start, 0.0f, &v, handle);
}

int CVoicePlayer::PlayOn(std::uint32_t mask, CVhslStrFile* file, std::uint64_t offset, const SVoiceStartRecord& start,
                         float pan, const SVoice3D* values, std::uint32_t* handle) {
    // Plays only files that are open and held in memory.
    if (!file->IsOpen() || !file->IsMemory()) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    SVhslChannelRecord* chosen = ChooseChannel(mask);
    if (chosen == nullptr) return kVhslBadArgument;
    // CommitPrepare starts from the list's head, so the record has to be linked for its request to
    // be found. A busy channel taken over moves to the end as the newest.
    Append(chosen);
    const std::uint32_t made = values != nullptr ? chosen->RequestStart3D(file, offset, start, *values)
                                                 : chosen->RequestStart(file, offset, start, pan);
    if (handle != nullptr) *handle = made;
    return kVhslOk;
}

int CVoicePlayer::Pause(std::uint32_t mask, std::uint32_t pause, std::uint32_t fade) {
    if (fade > kVhslMaxTimeMs) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    const std::uint32_t channels = MaskOf(mask);
    for (std::uint32_t i = 0; i < m_count; ++i) {
        // Idle channels are passed over without an error, so the call succeeds even when nothing
        // is playing.
        if ((channels & (1u << i)) != 0 && m_records[i].IsActive()) m_records[i].RequestPause(pause != 0, fade);
    }
    return kVhslOk;
}

int CVoicePlayer::SetVolume(std::uint32_t mask, float volume, std::uint32_t fade) {
    if (!IsUnitFraction(volume) || fade > kVhslMaxTimeMs) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    const std::uint32_t channels = MaskOf(mask);
    for (std::uint32_t i = 0; i < m_count; ++i) {
        if ((channels & (1u << i)) != 0 && m_records[i].IsActive()) m_records[i].RequestVolume(volume, fade);
    }
    return kVhslOk;
}

int CVoicePlayer::Stop(std::uint32_t mask, std::uint32_t fade, std::uint32_t curve) {
    if (fade > kVhslMaxTimeMs) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    const std::uint32_t channels = MaskOf(mask);
    for (std::uint32_t i = 0; i < m_count; ++i) {
        // Unlike pause and volume, a stop is requested without asking whether the channel is
        // active.
        if ((channels & (1u << i)) != 0) m_records[i].RequestStop(fade, curve);
    }
    return kVhslOk;
}

int CVoicePlayer::StopHandle(std::uint32_t handle, std::uint32_t fade, std::uint32_t curve) {
    if (fade > kVhslMaxTimeMs) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    // The low byte of a handle is its channel: 0x503 belongs to channel 3. Comparing the whole
    // handle refuses one from an earlier play on that channel, and 0, the value of an unused
    // record, is refused by name.
    const std::uint32_t channel = handle & 0xFFu;
    if (channel >= m_count || m_records[channel].handle != handle || handle == 0) return kVhslBadArgument;
    m_records[channel].RequestStop(fade, curve);
    return kVhslOk;
}

int CVoicePlayer::GetChannelState(std::uint32_t channel, SVoiceChannelState* state, float* level) {
    if (state == nullptr) return kVhslBadArgument;
    COrderedGuard guard(m_lock);
    // A channel out of range still gets a cleared state and level, so the caller does not read
    // leftovers.
    if (channel >= m_count) {
        *state = SVoiceChannelState{};
        if (level != nullptr) *level = 0.0f;
        return kVhslBadArgument;
    }
    SStreamEngineInfo info;
    (void)m_channels.GetChannelInfo(channel, &info);
    SVhslChannelRecord& record = m_records[channel];
    const bool listed = record.listed;
    // Brings the record up to date with the engine before reporting, so a query can take a
    // finished channel off the list without waiting for CommitPost.
    record.SyncChannelState(info.state);
    if (!record.IsActive() && listed) Unlink(&record);
    *state = SVoiceChannelState{};
    // The state word comes from the record, the remaining values from the engine's information.
    state->state = record.state;
    state->volume = info.volume;
    state->pitch = info.pitch;
    state->seconds = info.seconds;
    state->channels = info.format.channels;
    state->sampleRate = info.format.sampleRate;
    state->totalFrames = info.format.totalFrames;
    state->loopStart = info.format.loopStart;
    state->lastFrame = info.format.lastFrame;
    state->position = info.position;
    state->samplesPlayed = info.samplesPlayed;
    // The playing position is fetched for its level only when the caller asks for one.
    if (level != nullptr) {
        SStreamPosition position;
        (void)m_channels.Engine(channel)->Voice().GetPosition(&position);
        *level = position.level;
    }
    return kVhslOk;
}

// --- the commit ------------------------------------------------------------------------------------

void CVoicePlayer::CommitPrepare() {
    COrderedGuard guard(m_lock);
    (void)m_channels.UpdateChannels(m_head, false);
}

void CVoicePlayer::CommitPost() {
    COrderedGuard guard(m_lock);
    // The blocks are posted before the engine states are read below. Posting may wait for an
    // engine's slot, and the player's lock is held meanwhile.
    m_channels.StepChannels(false);
    for (SVhslChannelRecord* record = m_head; record != nullptr;) {
        // Read ahead because Unlink clears the record's own links.
        SVhslChannelRecord* next = record->next;
        record->SyncChannelState(m_channels.Engine(record->channel)->State());
        if (!record->IsActive()) Unlink(record);
        record = next;
    }
}

}  // namespace vhsl
