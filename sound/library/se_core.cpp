/*
 * Plays sound effects from loaded banks, using instances, voices, categories and bank slots all
 * laid out in one memory block that the caller supplies. A play request passes its limits, takes
 * voices from the free list and joins the active list with a start pending; Tick later carries out
 * pending changes and frees instances without a live voice. Setting up, shutting down, loading,
 * unloading and the master fade run through the device's worker, while playing, updating and
 * stopping act directly on the calling thread. InitCore has to succeed before sounds can be
 * played, and the memory block must stay in place until shutdown.
 */
#include "sound/library/se_core.h"

#include <cstring>
#include <new>

#include "platform/sync.h"

namespace vhsl::impl::se {

namespace pa = platform::audio;

namespace {

// Rounds up to a multiple of 16: 1 gives 16, 16 stays 16, 17 gives 32. Every part of the memory
// block thus keeps the alignment of the block's start.
constexpr std::size_t Round16(std::size_t n) { return (n + 15) & ~std::size_t{15}; }

// A plain downcast without a check, so it may be used only on links from a list of instances, such
// as m_active.
CSeInstance* AsInstance(SListLinks* links) { return static_cast<CSeInstance*>(links); }

// Stops at 255 instead of going on. The count is of instances, not voices, and Sweep rebuilds it
// from zero.
void RaiseCount(SSeCategory& category) {
    if (category.active < 255) ++category.active;
}

}  // namespace

// Shared by several worker calls, each filling only the fields its function reads. It lives on the
// caller's stack, so the worker must be done with it before CallOnWorker returns.
struct CSeCore::SLoadArguments {
    CSeCore* core = nullptr;
    std::uint32_t category = 0;
    std::uint32_t slot = 0;
    SBankData bank;
    const SSeCoreParams* params = nullptr;
    void* memory = nullptr;
    std::size_t size = 0;
    float target = 0.0f;
    std::uint32_t time = 0;
};

// Runs on whichever thread destroys the core, unlike ShutdownCore, which goes through the worker.
CSeCore::~CSeCore() { ShutdownHere(); }

// Must add up the same parts, with the same rounding, that InitHere lays out; change the two
// together. The block starts with instances, then voices, then each category followed directly by
// its own slots.
std::size_t CSeCore::RequiredMemory(const SSeCoreParams& params) {
    return Round16(sizeof(CSeInstance) * params.voices) + Round16(sizeof(CSeVoice) * params.voices) +
           params.categories * (Round16(sizeof(SSeCategory)) + Round16(sizeof(SSeBankSlot) * params.bankSlots));
}

// --- worker calls ---------------------------------------------------------------------------

pa::Result CSeCore::InitOnWorker(void* arguments) {
    auto* a = static_cast<SLoadArguments*>(arguments);
    return a->core->InitHere(*a->params, a->memory, a->size);
}

pa::Result CSeCore::ShutdownOnWorker(void* self) {
    static_cast<CSeCore*>(self)->ShutdownHere();
    return 0;
}

// The old bank is unloaded before the new one is checked, so a rejected bank leaves the slot
// empty. LoadBank has already checked the indices, which is why Slot's result is used without a
// test.
pa::Result CSeCore::LoadOnWorker(void* arguments) {
    auto* a = static_cast<SLoadArguments*>(arguments);
    CSeCore* core = a->core;
    (void)core->UnloadHere(a->category, a->slot);
    if (!HasBankMagic(a->bank) || !CheckBank(a->bank)) return kSeBadBank;
    SSeBankSlot* slot = core->Slot(a->category, a->slot);
    slot->bank = a->bank;
    // 255 in each entry means that no variation has been chosen yet; PlayCommon tests for it.
    std::memset(slot->lastChoice, 255, sizeof slot->lastChoice);
    slot->outputKind = OutputKindOfCode(ReadBankHeader(a->bank.block).outputCode);
    return 0;
}

pa::Result CSeCore::UnloadOnWorker(void* arguments) {
    auto* a = static_cast<SLoadArguments*>(arguments);
    return a->core->UnloadHere(a->category, a->slot);
}

pa::Result CSeCore::FadeOnWorker(void* arguments) {
    auto* a = static_cast<SLoadArguments*>(arguments);
    CSeCore* core = a->core;
    std::uint32_t time = a->time;
    // A fade to the value already reached needs no ramp.
    if (a->target == core->m_master.value) time = 0;
    core->m_master.Begin(a->target, time, core->Now(), true);
    // Makes Tick restart the ramp at its own time, so the fade is counted from the next tick and
    // not from this call.
    core->m_master.waiting = true;
    for (std::uint32_t i = 0; i < core->m_categoryCount; ++i) {
        // Each category is followed by its bank slots: step through them with the category stride.
        SSeCategory& category = *core->Category(i);
        if (category.masterFade != core->m_master.value) {
            category.masterFade = core->m_master.value;
            category.changed = 1;
        }
    }
    return 0;
}

int CSeCore::InitCore(CVhslDeviceCore* device, const SSeCoreParams& params, void* memory, std::size_t size) {
    if (device == nullptr) return kVhslBadArgument;
    m_device = device;
    SLoadArguments a;
    a.core = this;
    a.params = &params;
    a.memory = memory;
    a.size = size;
    return device->CallOnWorker(&CSeCore::InitOnWorker, &a);
}

int CSeCore::InitHere(const SSeCoreParams& params, void* memory, std::size_t size) {
    // The limits are tested before RequiredMemory is evaluated, so the size is computed only from
    // accepted counts. Refusal comes before ShutdownHere, so a bad call leaves the existing lists
    // and voices as they were.
    if (memory == nullptr || params.categories == 0 || params.categories > kMaxSeCategories ||
        params.bankSlots == 0 || params.bankSlots > kMaxSeBankSlots || params.voices == 0 ||
        params.voices > kMaxSeVoices || size < RequiredMemory(params)) {
        return kVhslBadArgument;
    }
    // Old voices have to be destroyed first, since the new objects may be built in the very same
    // memory.
    ShutdownHere();
    auto* bytes = static_cast<std::uint8_t*>(memory);
    m_instances = reinterpret_cast<CSeInstance*>(bytes);
    bytes += Round16(sizeof(CSeInstance) * params.voices);
    m_voices = reinterpret_cast<CSeVoice*>(bytes);
    bytes += Round16(sizeof(CSeVoice) * params.voices);
    // There are as many instances as voices. That is enough, because PlayCommon gives each
    // instance at least one voice.
    for (std::uint32_t i = 0; i < params.voices; ++i) {
        m_freeInstances.Push(new (&m_instances[i]) CSeInstance());
        m_freeVoices.Push(new (&m_voices[i]) CSeVoice());
    }
    // Points at the first category only. The next one lies behind this one's slots, so plain
    // indexing of m_categories would land in slot data; Category does the stepping.
    m_categories = reinterpret_cast<SSeCategory*>(bytes);
    for (std::uint32_t c = 0; c < params.categories; ++c) {
        auto* category = new (bytes) SSeCategory();
        bytes += Round16(sizeof(SSeCategory));
        category->index = static_cast<std::uint8_t>(c);
        category->slots = reinterpret_cast<SSeBankSlot*>(bytes);
        category->slotCount = params.bankSlots;
        for (std::uint32_t s = 0; s < params.bankSlots; ++s) new (&category->slots[s]) SSeBankSlot();
        bytes += Round16(sizeof(SSeBankSlot) * params.bankSlots);
    }
    m_categoryCount = params.categories;
    m_slotCount = params.bankSlots;
    m_voiceCount = params.voices;
    m_master = SLinearRamp{};
    m_master.waiting = true;
    return 0;
}

// Without a device nothing was ever set up, and that counts as success.
int CSeCore::ShutdownCore() {
    if (m_device == nullptr) return 0;
    return m_device->CallOnWorker(&CSeCore::ShutdownOnWorker, this);
}

// A null m_voices marks a core that is not set up, so repeated calls do nothing.
void CSeCore::ShutdownHere() {
    if (m_voices == nullptr) return;
    for (std::uint32_t i = 0; i < m_voiceCount; ++i) {
        m_voices[i].Destroy();
        m_voices[i].~CSeVoice();
        m_instances[i].~CSeInstance();
    }
    m_instances = nullptr;
    m_voices = nullptr;
    m_categories = nullptr;
    // With the counts at zero, Category and Slot return null for every index, so later requests
    // are refused. The lists are emptied as well because their links point into the caller's
    // memory.
    m_voiceCount = m_categoryCount = m_slotCount = 0;
    m_freeInstances = {};
    m_active = {};
    m_freeVoices = {};
}

SSeCategory* CSeCore::Category(std::uint32_t index) {
    if (index >= m_categoryCount) return nullptr;
    // Steps in bytes by one category plus its rounded slots, the same stride InitHere used.
    auto* bytes = reinterpret_cast<std::uint8_t*>(m_categories);
    return reinterpret_cast<SSeCategory*>(bytes + index * (Round16(sizeof(SSeCategory)) +
                                                           Round16(sizeof(SSeBankSlot) * m_slotCount)));
}

SSeBankSlot* CSeCore::Slot(std::uint32_t category, std::uint32_t slot) const {
    if (category >= m_categoryCount || slot >= m_slotCount) return nullptr;
    // Both indices were checked above, so Category can't return null here.
    return &const_cast<CSeCore*>(this)->Category(category)->slots[slot];
}

// Needs m_device, so it may be called only after InitCore has stored one.
std::uint64_t CSeCore::Now() const { return m_device->TimeMs(); }

// --- banks -------------------------------------------------------------------------------------

int CSeCore::LoadBank(std::uint32_t category, std::uint32_t slot, const SBankData& bank) {
    // The slot keeps these pointers and PlayCommon reads cues through them later, so the data must
    // stay in place until the bank is unloaded.
    if (Slot(category, slot) == nullptr || bank.block == nullptr || bank.waveData == nullptr) return kVhslBadArgument;
    SLoadArguments a;
    a.core = this;
    a.category = category;
    a.slot = slot;
    a.bank = bank;
    return m_device->CallOnWorker(&CSeCore::LoadOnWorker, &a);
}

int CSeCore::UnloadBank(std::uint32_t category, std::uint32_t slot) {
    if (Slot(category, slot) == nullptr) return kVhslBadArgument;
    SLoadArguments a;
    a.core = this;
    a.category = category;
    a.slot = slot;
    return m_device->CallOnWorker(&CSeCore::UnloadOnWorker, &a);
}

// Stops each sound that uses the slot, sweeps, waits for a pass and looks again. It ends only when
// a full scan of the active list finds no match, so no instance still refers to the bank when its
// record is cleared.
int CSeCore::UnloadHere(std::uint32_t category, std::uint32_t slot) {
    SSeBankSlot* bankSlot = Slot(category, slot);
    if (bankSlot == nullptr) return kVhslBadArgument;
    for (;;) {
        bool found = false;
        for (SListLinks* l = m_active.head; l != nullptr; l = l->next) {
            CSeInstance* instance = AsInstance(l);
            if (instance->category != category || instance->slot != slot) continue;
            found = true;
            // A release of zero is set along with the stop so that the sound's own release doesn't
            // lengthen the unload.
            instance->pending |= kPendingStop;
            instance->release = 0;
            instance->UpdateInstance(m_device, Now(), m_device->Listener(), pa::kCommitNow);
        }
        if (!found) break;
        Sweep(pa::kCommitNow);
        // The wait follows even a sweep that freed the last match, so the bank's record is not
        // cleared straight after its voices are stopped.
        WaitForPass();
    }
    bankSlot->bank = SBankData{};
    return 0;
}

// Waits until the pass count moves, in at most five steps. Comparing the count catches a pass that
// ended before the wait began, and a wake-up without a new pass just uses up a step. It gives no
// sign when the steps run out, so callers can't rely on a pass having happened.
void CSeCore::WaitForPass() {
    const std::uint32_t start = m_device->PassCount();
    for (int step = 0; step < 5 && m_device->PassCount() == start; ++step) {
        (void)m_device->PassEvent()->Wait(20);
    }
}

int CSeCore::GetBank(std::uint32_t category, std::uint32_t slot, SBankData* out) const {
    const SSeBankSlot* bankSlot = Slot(category, slot);
    if (bankSlot == nullptr || out == nullptr) return kVhslBadArgument;
    *out = bankSlot->bank;
    return 0;
}

// --- playing -------------------------------------------------------------------------------------

int CSeCore::Play(const SSePlayRequest& request) { return PlayCommon(request, false); }

int CSeCore::Play3D(const SSePlayRequest& request) { return PlayCommon(request, true); }

// Makes room for one more sound of the same cue or group in this bank slot. Walking from the tail,
// it spares limit - 1 matches and marks the rest to stop: with limit 2 and matches A, B from head
// to tail, B is spared and A is marked. The limit must not be zero.
bool CSeCore::ApplyLimit(const SSePlayRequest& request, std::uint32_t limit, bool doNotSteal, bool group,
                         std::uint8_t groupId) {
    std::uint32_t count = 0;
    bool marking = false;
    for (SListLinks* l = m_active.tail; l != nullptr; l = l->prev) {
        CSeInstance* instance = AsInstance(l);
        if (instance->category != request.category || instance->slot != request.slot) continue;
        if (group ? instance->group != groupId : instance->cue != request.cue) continue;
        if (marking) {
            instance->pending |= kPendingStop;
            continue;
        }
        if (++count < limit) continue;
        // Refusal comes before anything is marked, so a cue that may not steal never stops another
        // sound here.
        if (doNotSteal) return false;
        marking = true;
        instance->pending |= kPendingStop;
    }
    return true;
}

// Doesn't go below zero, which would otherwise be possible after RaiseCount stopped at its
// ceiling.
void CSeCore::LowerCount(std::uint8_t category) {
    SSeCategory* record = Category(category);
    if (record != nullptr && record->active > 0) --record->active;
}

// Returns the voices and the instance to their free lists. It leaves the category's count alone:
// PlayCommon lowers it after freeing an active sound, while Sweep counts afresh.
void CSeCore::FreeInstance(CSeInstance* instance) {
    instance->StopInstanceVoices();
    for (CSeVoice* v = instance->voices; v != nullptr;) {
        // The next pointer is read before it is cleared, or the walk would end at the first voice.
        CSeVoice* next = v->nextInInstance;
        v->nextInInstance = nullptr;
        m_freeVoices.Push(v);
        v = next;
    }
    instance->voices = nullptr;
    // The active and free lists use the same links in the instance, so it must leave one before it
    // joins the other.
    m_active.Remove(instance);
    m_freeInstances.Push(instance);
}

// Returns 0 when the sound was started, but also when a limit turned it away; a caller can't tell
// the two apart. Errors mean an unknown cue or empty slot, or that voices, entries or the start
// itself failed.
int CSeCore::PlayCommon(const SSePlayRequest& request, bool is3D) {
    SSeBankSlot* bankSlot = Slot(request.category, request.slot);
    if (bankSlot == nullptr || bankSlot->bank.block == nullptr) return kVhslBadArgument;
    SSeCategory& category = *Category(request.category);
    const std::uint8_t* block = bankSlot->bank.block;
    const std::uint32_t cueOffset = CueOffset(block, request.cue);
    if (cueOffset == 0) return kVhslBadArgument;
    const SCueRecord cue = ReadCue(block, cueOffset);
    if (cue.entryCount == 0) return kVhslBadArgument;
    const bool doNotSteal = (cue.flags & kCueDoNotSteal) != 0;

    if (cue.limit != 0 && !ApplyLimit(request, cue.limit, doNotSteal, false, 0)) return 0;
    if (cue.group != 0 && cue.groupLimit != 0 && !ApplyLimit(request, cue.groupLimit, doNotSteal, true, cue.group)) {
        return 0;
    }
    // The sum is cut to 16 bits, so it has to stay within 0 to 65535 to keep its order: 100 + 10 +
    // 5 gives 115.
    const auto priority =
        static_cast<std::uint16_t>(cue.priority + ReadBankHeader(block).priorityBias + category.priorityBias);

    if (category.voiceLimit != 0) {
        while (category.active >= category.voiceLimit) {
            // Picks the lowest priority in this category; among equals, the one nearest the head.
            CSeInstance* lowest = nullptr;
            for (SListLinks* l = m_active.head; l != nullptr; l = l->next) {
                CSeInstance* instance = AsInstance(l);
                if (instance->category != request.category) continue;
                if (lowest == nullptr || instance->priority < lowest->priority) lowest = instance;
            }
            // The count can be higher than the list bears out; without this exit the loop would
            // never end.
            if (lowest == nullptr) break;
            // If the lowest priority is 100, a newcomer with 100 replaces it, but one that may not
            // steal needs 101. The test applies only when the category is exactly at its limit;
            // above it, the lowest goes regardless.
            const std::uint32_t bar = lowest->priority + (doNotSteal ? 1u : 0u);
            if (category.active == category.voiceLimit && priority < bar) return 0;
            FreeInstance(lowest);
            LowerCount(request.category);
        }
    }

    // Which entries play.
    SEntryMask mask;
    std::uint32_t used = 0;
    // With variations a choice is a group of entries; without them each entry is a choice of its
    // own.
    const std::uint32_t choices = cue.variations != 0 ? cue.variations : cue.entryCount;
    if ((cue.flags & kCueChooseVariation) == 0 || choices <= 1) {
        for (std::uint32_t i = 0; i < cue.entryCount; ++i) mask.Set(i);
        used = cue.entryCount;
    } else {
        // Cues at or beyond kLastChoiceCues have no memory, so each play of them counts as the
        // first.
        const std::uint32_t last = request.cue < kLastChoiceCues ? bankSlot->lastChoice[request.cue] : 255u;
        std::uint32_t w = 0;
        switch (CueVariationMode(cue.flags)) {
        case 0: w = m_random.Integer(0, choices - 1); break;
        case 1:
            // Moves on by at least one and by less than a full round, so the last choice is not
            // repeated: with 4 choices and last 2, the result is 3, 0 or 1. At least two choices
            // are certain here, so choices - 2 can't wrap.
            w = last == 255 ? m_random.Integer(0, choices - 1) : (last + 1 + m_random.Integer(0, choices - 2)) % choices;
            break;
        // Goes round in order: with 3 choices 0, 1, 2, then 0 again.
        case 2: w = last == 255 ? 0 : (last + 1) % choices; break;
        default: w = 0; break;
        }
        // Stored before the entries are matched, so a variation without entries fails this play
        // but the round still moves past it.
        if (request.cue < kLastChoiceCues) bankSlot->lastChoice[request.cue] = static_cast<std::uint8_t>(w);
        if (cue.variations != 0) {
            for (std::uint32_t i = 0; i < cue.entryCount; ++i) {
                // The low five bits of an entry's byte 29 hold its variation number.
                if ((EntryAddress(block, cue, i)[29] & 0x1Fu) == w) {
                    mask.Set(i);
                    ++used;
                }
            }
            if (used == 0) return kVhslPlatformFailed;
        } else {
            mask.Set(w);
            used = 1;
        }
    }

    // Takes voices from any category, walking from the head and stopping once enough are free.
    // Instances without a live voice go whatever their priority; the others only if theirs is not
    // higher, or strictly lower when the cue may not steal. Those freed stay freed even if there
    // are still too few voices.
    if (m_freeVoices.count < used) {
        for (SListLinks* l = m_active.head; l != nullptr && m_freeVoices.count < used;) {
            CSeInstance* instance = AsInstance(l);
            // Step on first, because FreeInstance relinks the instance into another list.
            l = l->next;
            if (!instance->HasLiveVoice()) {
                FreeInstance(instance);
                LowerCount(instance->category);
            } else if (doNotSteal ? instance->priority < priority : instance->priority <= priority) {
                FreeInstance(instance);
                LowerCount(instance->category);
            }
        }
        if (m_freeVoices.count < used) return kVhslPlatformFailed;
    }

    auto* instance = static_cast<CSeInstance*>(m_freeInstances.Pop());
    if (instance == nullptr) return kVhslPlatformFailed;
    // link points at the place where the next voice belongs, so the chain keeps the order of
    // popping. The earlier count check means these pops can't run dry.
    CSeVoice** link = &instance->voices;
    for (std::uint32_t i = 0; i < used; ++i) {
        auto* voice = static_cast<CSeVoice*>(m_freeVoices.Pop());
        voice->nextInInstance = nullptr;
        *link = voice;
        link = &voice->nextInInstance;
    }
    // Must come before StartInstance, because the failure path calls FreeInstance, which takes the
    // instance off the active list.
    m_active.Push(instance);
    // Zero in the request means that the bank's own output kind applies.
    const std::uint8_t kind = request.outputKind != 0 ? request.outputKind : bankSlot->outputKind;
    if (instance->StartInstance(m_random, mask, category.volume * category.masterFade, request, is3D, kind, block,
                                bankSlot->bank.waveData, cue, priority) < 0) {
        FreeInstance(instance);
        return kVhslPlatformFailed;
    }
    // Counted only after a successful start, which is why the failure path above doesn't lower the
    // count.
    RaiseCount(category);
    if (is3D) {
        instance->emitter.position = request.position;
        instance->emitter.velocity = request.velocity;
        if ((request.flags & kRequestDistances) != 0) {
            instance->emitter.minDistance = request.minDistance;
            instance->emitter.maxDistance = request.maxDistance;
            instance->emitter.unitPending = 0;
        }
    }
    // Only marks the start; an update from Tick or Sweep acts on it.
    instance->pending |= kPendingStart;
    return 0;
}

// Changes each active sound with the same key and owner. Finding none is still success.
int CSeCore::UpdateSounds(const SSePlayRequest& request, std::uint32_t flags) {
    if (request.category >= m_categoryCount) return kVhslBadArgument;
    for (SListLinks* l = m_active.head; l != nullptr; l = l->next) {
        CSeInstance* i = AsInstance(l);
        if (!i->SameKey(request) || i->owner != request.owner) continue;
        auto store = [i](auto& field, auto value, std::uint16_t bit) {
            // The pending bit is set only for a value that differs, so repeating the same request
            // causes no extra voice work.
            if (field != value) i->pending |= bit;
            field = value;
        };
        if ((flags & kChangeVolume) != 0) store(i->volume, request.volume, kPendingVolume);
        if ((flags & kChangePitch) != 0) store(i->pitch, request.pitch, kPendingPitch);
        if ((flags & kChangePan) != 0) store(i->pan, request.pan, kPendingPan);
        if ((flags & kChangeCutoff) != 0) store(i->cutoff, request.cutoff, kPendingCutoff);
        if ((flags & kChangeSendLevel) != 0) store(i->sendLevel, request.sendLevel, kPendingSendLevel);
        if ((flags & kChangePosition) != 0) i->emitter.position = request.position;
        if ((flags & kChangeVelocity) != 0) i->emitter.velocity = request.velocity;
        // Every bit of kChangeDistances must be set; a part of it changes nothing.
        if ((flags & kChangeDistances) == kChangeDistances) {
            i->emitter.minDistance = request.minDistance;
            i->emitter.maxDistance = request.maxDistance;
            i->emitter.unitPending = 0;
        }
        // Pause and resume cancel each other. If a request carries both, resume is handled last
        // and wins.
        if ((flags & kChangePause) != 0) i->pending = static_cast<std::uint16_t>((i->pending | kPendingPause) & ~kPendingResume);
        if ((flags & kChangeResume) != 0) i->pending = static_cast<std::uint16_t>((i->pending | kPendingResume) & ~kPendingPause);
    }
    return 0;
}

void CSeCore::StopSounds(const SSePlayRequest& request, std::uint32_t mode, std::uint32_t releaseMs) {
    for (SListLinks* l = m_active.head; l != nullptr; l = l->next) {
        CSeInstance* i = AsInstance(l);
        if (!i->SameKey(request) || i->owner != request.owner) continue;
        // No release wins if both modes are given; with neither, the instance keeps the release it
        // has. The sound stays on the active list until a sweep finds it without a live voice.
        if ((mode & kStopNoRelease) != 0) {
            i->release = 0;
        } else if ((mode & kStopWithRelease) != 0) {
            i->release = releaseMs;
        }
        i->pending |= kPendingStop;
    }
}

int CSeCore::SetMasterFade(float target, std::uint32_t timeMs) {
    SLoadArguments a;
    a.core = this;
    a.target = target;
    a.time = timeMs;
    return m_device->CallOnWorker(&CSeCore::FadeOnWorker, &a);
}

// --- the pass ------------------------------------------------------------------------------------

void CSeCore::Sweep(std::uint32_t operationSet) {
    // Counts are rebuilt from the surviving instances, so any drift from plays since the last
    // sweep ends here.
    for (std::uint32_t c = 0; c < m_categoryCount; ++c) Category(c)->active = 0;
    const std::uint64_t now = Now();
    for (SListLinks* l = m_active.head; l != nullptr;) {
        CSeInstance* instance = AsInstance(l);
        l = l->next;
        instance->UpdateInstance(m_device, now, m_device->Listener(), operationSet);
        if (!instance->HasLiveVoice()) {
            FreeInstance(instance);
        } else {
            RaiseCount(*Category(instance->category));
        }
    }
}

int CSeCore::Tick() {
    // Ticks before setup or after shutdown do nothing.
    if (m_voices == nullptr) return 0;
    const std::uint64_t now = Now();
    if (m_master.waiting) m_master.Restart(now);
    if (m_master.Evaluate(now)) {
        for (std::uint32_t c = 0; c < m_categoryCount; ++c) {
            SSeCategory& category = *Category(c);
            if (category.masterFade != m_master.value) {
                category.masterFade = m_master.value;
                category.changed = 1;
            }
        }
    }
    for (std::uint32_t c = 0; c < m_categoryCount; ++c) {
        SSeCategory& category = *Category(c);
        if (category.changed == 0) continue;
        // A volume of 0.5 under a master fade of 0.8 gives 0.4. Only instances holding a different
        // product are marked, so the others need no volume update.
        const float product = category.volume * category.masterFade;
        for (SListLinks* l = m_active.head; l != nullptr; l = l->next) {
            CSeInstance* instance = AsInstance(l);
            if (instance->category != c || instance->categoryProduct == product) continue;
            instance->categoryProduct = product;
            instance->pending |= kPendingVolume;
        }
        category.changed = 0;
    }
    // Voice changes of this tick are gathered under one set and committed together below. Sweep
    // updates each instance a second time with the same set, so UpdateInstance has to bear two
    // calls in a tick.
    const std::uint32_t set = m_device->NewOperationSet();
    for (SListLinks* l = m_active.head; l != nullptr; l = l->next) {
        AsInstance(l)->UpdateInstance(m_device, now, m_device->Listener(), set);
    }
    Sweep(set);
    if (pa::Engine* engine = m_device->AcquireEngine(); engine != nullptr) {
        (void)engine->CommitChanges(set);
        engine->Release();
    }
    return 0;
}

// Only writes ones, so the caller must clear the mask first. With firstOwner 100 and count 8,
// owner 103 sets mask[3] and owner 108 is passed over. Sounds waiting to start or stop count too.
int CSeCore::GetSoundingMask(std::uint8_t* mask, std::uint32_t count, std::uint32_t firstOwner) const {
    if (mask == nullptr) return kVhslBadArgument;
    for (const SListLinks* l = m_active.head; l != nullptr; l = l->next) {
        const auto* instance = static_cast<const CSeInstance*>(l);
        // The first comparison keeps the unsigned subtraction from wrapping for lower owners.
        if (instance->owner >= firstOwner && instance->owner - firstOwner < count) mask[instance->owner - firstOwner] = 1;
    }
    return 0;
}

}  // namespace vhsl::impl::se
