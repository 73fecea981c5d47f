// The pages of an element: taking and returning particles, freeing pages that ran empty,
// restarts, counts, and the attachments of particles.
#include <cstring>

#include "engine/effect/attach_frame.h"
#include "engine/effect/attachment_service.h"
#include "engine/effect/block_pool.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/attribute_program.h"
#include "engine/effect/effect_random.h"
#include "engine/effect/group_element.h"
#include "engine/effect/particle_effect.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

void WriteU32(std::uint8_t* at, std::uint32_t v) { std::memcpy(at, &v, sizeof v); }

// Marks the pages that restarts and the release of empty pages leave in the chain.
bool IsKept(const S_PARTICLE_PAGE* page) { return (page->blockFlags & kBlockReleaseAll) != 0; }

std::uint32_t Capacity(const S_EFFECT_ELEMENT* e) {
    // Multiplied in 64 bits so that large dimensions cannot wrap around before the limit is
    // applied: 300 by 300 is 90000 and becomes 65535.
    const std::uint64_t n = std::uint64_t{e->pageRows} * e->pageColumns;
    return n > 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(n);
}

// A block of the element's page size from its pool, under the pool's lock when it has one.
S_PARTICLE_PAGE* PoolPage(S_EFFECT_ELEMENT* e) {
    S_EFFECT_BLOCK* pool = e->poolManager;
    if (pool == nullptr) return nullptr;
    const std::uint64_t bytes = std::uint64_t{Capacity(e)} * e->RecordSize() + 32;
    // Finds the smallest power of two that holds the page, never below kMinBlockOrder. 100 records
    // of 48 bytes need 4832 bytes, hence order 13 (8192) unless the minimum is higher.
    int order = kMinBlockOrder;
    while (order <= 30 && (std::uint64_t{1} << order) < bytes) ++order;
    // Also keeps the shift and the order passed to AllocBlock within range; the caller sees this
    // as a failed page.
    if (order > 30) return nullptr;
    S_POOL_HEADER* header = PoolHeaderOf(pool);
    CDX9CriticalSection* lock = (pool->blockFlags & kBlockReleaseAll) == 0 && header->hasLock != 0 ? header->lock : nullptr;
    if (lock != nullptr) lock->Enter();
    S_EFFECT_BLOCK* block = AllocBlock(RootOf(pool), order);
    // The lock covers just the allocation. The page is filled in afterwards, when the block
    // already belongs to this element.
    if (lock != nullptr) lock->Leave();
    if (block == nullptr) return nullptr;
    auto* page = static_cast<S_PARTICLE_PAGE*>(block);
    if ((e->elementFlags & (kElementGrowOwnPages | kElementGrowFromPool)) != 0) {
        (void)InitPoolPage(page, e);
    } else {
        (void)InitPage(page, e, Capacity(e), e->RecordSize());
    }
    return page;
}

// Needs a non-null page, since the first step already reads its link.
S_PARTICLE_PAGE* LastPage(S_PARTICLE_PAGE* page) {
    while (page->NextPage() != nullptr) page = page->NextPage();
    return page;
}

// The page taken out of the chain and given back.
void UnlinkAndFree(S_EFFECT_ELEMENT* e, S_PARTICLE_PAGE* page) {
    S_PARTICLE_PAGE* prev = page->PrevPage();
    S_PARTICLE_PAGE* next = page->NextPage();
    // The neighbours are joined and the head moved before the page's own links are cleared. A
    // cursor left on this page would dangle, so it is dropped, and KillParticle then searches the
    // chain instead.
    if (prev != nullptr) prev->SetNextPage(next);
    if (next != nullptr) next->SetPrevPage(prev);
    if (e->pages == page) e->pages = next;
    if (e->pageCursor == page) e->pageCursor = nullptr;
    page->SetPrevPage(nullptr);
    page->SetNextPage(nullptr);
    FreeBlock(page);
}

std::uint8_t* FrameRefSlot(const S_EFFECT_ELEMENT* e, std::uint8_t* particle) {
    // A negative offset means the element's particles do not carry this attribute.
    const std::int32_t offset = e->Attribute(kSlotFrameRef);
    return offset >= 0 ? particle + offset : nullptr;
}

}  // namespace

S_PARTICLE_PAGE* PageOfParticle(const S_EFFECT_ELEMENT* element, const std::uint8_t* particle) {
    for (S_PARTICLE_PAGE* page = element->pages; page != nullptr; page = page->NextPage()) {
        const std::uint8_t* first = page->Records();
        // The range spans the page's capacity rather than its live count, so a free record is
        // found as well.
        if (particle >= first && particle < first + std::size_t{page->capacity} * element->RecordSize()) return page;
    }
    return nullptr;
}

std::uint8_t* TakeParticle(S_EFFECT_ELEMENT* e) {
    // The first page is made on demand, so an element without pages can still spawn as long as its
    // pool provides one.
    if (e->pages == nullptr) {
        if (Capacity(e) == 0) return nullptr;
        e->pages = PoolPage(e);
        if (e->pages == nullptr) return nullptr;
    }
    S_PARTICLE_PAGE* from = nullptr;
    S_PAGE_RECORD* record = TakeRecord(e->pages, &from);
    if (record == nullptr) {
        S_PARTICLE_PAGE* grown = nullptr;
        // Growth from the pool needs a pool; without one a page of its own may still be made.
        if ((e->elementFlags & kElementGrowFromPool) != 0 && e->poolManager != nullptr) {
            // If the pool cannot supply a page, the take fails; it does not fall back to a page of
            // the element's own.
            grown = PoolPage(e);
        } else if ((e->elementFlags & kElementGrowOwnPages) != 0 && Capacity(e) != 0) {
            grown = CreatePage(PoolHeaderOf(e->pages)->allocator, e, Capacity(e));
        }
        if (grown == nullptr) return nullptr;
        S_PARTICLE_PAGE* last = LastPage(e->pages);
        // New pages go to the end, so the head stays in place and its pool header can go on
        // supplying the allocator for growth.
        last->SetNextPage(grown);
        grown->SetPrevPage(last);
        record = TakeRecord(grown, &from);
        if (record == nullptr) return nullptr;
    }
    // Remembers where the record came from, so that KillParticle can usually find the page without
    // a search.
    e->pageCursor = from;
    return reinterpret_cast<std::uint8_t*>(record);
}

std::uint8_t* SpawnParticle(S_EFFECT_ELEMENT* e, const void* emitter, const S_MATRIX* placement,
                            const S_VECTOR4* position, std::uintptr_t spawnArgument, float t) {
    std::uint8_t* particle = TakeParticle(e);
    if (particle == nullptr) return nullptr;
    // The template's fields (its birth-frame slot holds none), then the birth program.
    std::memcpy(particle + kParticleHead, e->Template() + kParticleHead, e->RecordSize() - kParticleHead);
    // KillParticle lowers the count of any frame named here, so the slot must be null unless the
    // birth program sets it. The copy above starts past kParticleHead to leave the record's list
    // links intact.
    if (std::uint8_t* slot = FrameRefSlot(e, particle)) std::memset(slot, 0, sizeof(void*));
    const S_SPAWN_REQUEST request{static_cast<const S_PARTICLE_EMITTER*>(emitter), placement, position,
                                  reinterpret_cast<S_ATTACH_FRAME*>(spawnArgument)};
    RunBirthProgram(AttributeProgramOf(e), e, particle, request);
    const std::int32_t shuffle = e->Attribute(kSlotShuffle);
    // The attribute stays zero through the first step; its permuted value is written only after
    // stepParticle has returned.
    if (shuffle >= 0) WriteU32(particle + shuffle, 0);
    ElementFuncs(e).stepParticle(e, particle, t);
    if (shuffle >= 0) {
        const std::size_t slot = static_cast<std::size_t>(particle - e->pages->Records()) / e->RecordSize();
        // Only the low byte of the index is used, so 300 gives the same result as 44.
        WriteU32(particle + shuffle, static_cast<std::uint32_t>(Permute(static_cast<int>(slot & 0xFF))));
    }
    return particle;
}

void KillParticle(S_EFFECT_ELEMENT* e, S_PARTICLE_PAGE* page, std::uint8_t* particle) {
    // A particle may have been born outside any frame: only a frame it names gets its unit back.
    if (std::uint8_t* slot = FrameRefSlot(e, particle)) {
        S_ATTACH_FRAME* frame = nullptr;
        std::memcpy(&frame, slot, sizeof frame);
        // Just gives back the reference; the frame is not freed here.
        if (frame != nullptr) --frame->refCount;
    }
    const std::int32_t handleOffset = e->Attribute(kSlotAttachmentHandle);
    if (e->attachmentHost != nullptr && handleOffset >= 0) {
        std::uint32_t handle = 0;
        std::memcpy(&handle, particle + handleOffset, sizeof handle);
        // Zero stands for no attachment. The host lets go of the instance before the service
        // destroys it, and the host's part happens even when there is no service.
        if (handle != 0) {
            e->attachmentHost->RemoveInstance(handle);
            if (IAttachmentService* service = AttachmentService()) service->DestroyInstance(handle);
            WriteU32(particle + handleOffset, 0);
        }
    }
    // Has to come last: once returned, the record may be reused, so its frame and handle must have
    // been read by then.
    ReturnRecord(page, reinterpret_cast<S_PAGE_RECORD*>(particle));
}

void KillParticle(S_EFFECT_ELEMENT* e, std::uint8_t* particle) {
    // The page being walked, unless the particle lies elsewhere.
    S_PARTICLE_PAGE* page = e->pageCursor;
    const std::uint8_t* first = page != nullptr ? page->Records() : nullptr;
    // The cursor is only a hint, so the address is tested against that page before it is trusted.
    if (page == nullptr || particle < first || particle >= first + std::size_t{page->capacity} * e->RecordSize()) {
        page = PageOfParticle(e, particle);
    }
    // A particle that lies in none of the element's pages is ignored.
    if (page != nullptr) KillParticle(e, page, particle);
}

// Without an attachment service nothing is created, placed or destroyed.
void CreateAttachment(S_EFFECT_ELEMENT* e, std::uint8_t* particle) {
    if (AttachmentService() == nullptr || e->attachmentHost == nullptr) return;
    PlaceAttachment(e, particle);
}

void PlaceAttachment(S_EFFECT_ELEMENT* e, std::uint8_t*) {
    if (AttachmentService() == nullptr || e->attachmentHost == nullptr) return;
}

void DetachAll(S_EFFECT_ELEMENT* e, bool unregister) {
    IAttachmentService* service = AttachmentService();
    // An element with no registry slot has nothing to detach, so repeated calls end here.
    if (service == nullptr || e->attachmentHost == nullptr || e->registrySlot == -1) return;
    const std::int32_t handleOffset = e->Attribute(kSlotAttachmentHandle);
    // A missing handle attribute skips this walk but not the unregistering below.
    for (S_PARTICLE_PAGE* page = e->pages; page != nullptr && handleOffset >= 0; page = page->NextPage()) {
        for (S_PAGE_RECORD* r = page->LiveHead(); r != nullptr; r = r->next) {
            auto* particle = reinterpret_cast<std::uint8_t*>(r);
            std::uint32_t handle = 0;
            std::memcpy(&handle, particle + handleOffset, sizeof handle);
            if (handle == 0) continue;
            e->attachmentHost->RemoveInstance(handle);
            service->DestroyInstance(handle);
            // The particle stays alive, so its handle is cleared to keep a later kill from
            // destroying the same instance again.
            WriteU32(particle + handleOffset, 0);
        }
    }
    if (unregister) {
        if (CPointerTable* table = PeekRegistrationTable()) UnregisterPointer(table, e);
        e->registrySlot = -1;
    }
}

void RestartElement(S_EFFECT_ELEMENT* e) {
    // Comes before the pages are reset, because DetachAll finds the handles through the live
    // lists. The element stays registered.
    DetachAll(e, false);
    if (e->pages != nullptr) {
        ResetPageChain(e->pages, e->RecordSize());
        S_PARTICLE_PAGE* page = e->pages;
        while (page != nullptr) {
            // The next page has to be read first, as UnlinkAndFree clears the links. If no page is
            // kept, the chain ends up empty and TakeParticle builds it again.
            S_PARTICLE_PAGE* next = page->NextPage();
            if (!IsKept(page)) UnlinkAndFree(e, page);
            page = next;
        }
    }
    e->restartCounter = 0;
    ElementFuncs(e).bindElement(e);
    e->elementFlags |= kElementStarted;
}

void ReleaseEmptyPage(S_EFFECT_ELEMENT* e) {
    std::uint32_t freeSlots = 0;
    S_PARTICLE_PAGE* empty = nullptr;
    for (S_PARTICLE_PAGE* page = e->pages; page != nullptr; page = page->NextPage()) {
        freeSlots += page->capacity - page->liveCount;
        // The last empty page found wins, so one call frees at most one page.
        if (page->liveCount == 0 && !IsKept(page)) empty = page;
    }
    if (empty == nullptr) return;
    if (empty->PrevPage() == nullptr && empty->NextPage() == nullptr) {
        UnlinkAndFree(e, empty);
        return;
    }
    const std::uint32_t others = freeSlots - empty->capacity;
    // An empty page goes only if the other pages have more than half its capacity free, which
    // avoids freeing and remaking pages near the limit. For 100 records, 50 free elsewhere keeps
    // it and 51 frees it.
    if (empty->capacity < 2 * others) UnlinkAndFree(e, empty);
}

void UpdateElement(S_EFFECT_ELEMENT* e, float dt, int frameFlag) {
    if ((e->elementFlags & kElementEnabled) != 0) ElementFuncs(e).stepAll(e, dt, frameFlag);
    // Runs for a disabled element too, so its empty pages are still given back.
    ReleaseEmptyPage(e);
}

void ReleaseIdlePages(S_EFFECT_ELEMENT* e) {
    const bool group = e->kind == EK_GROUP || e->kind == EK_PATH_GROUP;
    S_PARTICLE_PAGE* page = e->pages;
    while (page != nullptr && IsKept(page)) page = page->NextPage();
    // Called even when this element has no page to free, and before the chain is released, while
    // `page` is still valid.
    if (group) ReleaseIdleChildPages(e, page);
    if (page == nullptr) return;
    if (S_PARTICLE_PAGE* prev = page->PrevPage()) {
        // Everything from this page on is cut off and freed without a look at live counts or later
        // flags, so kept pages must stand at the front and the particles behind them must be
        // finished with.
        prev->SetNextPage(nullptr);
    } else {
        e->pages = nullptr;
    }
    page->SetPrevPage(nullptr);
    // The cursor may point into the freed part.
    e->pageCursor = nullptr;
    FreePageChain(page);
}

// Adds to the totals, so the caller has to set them first. A page with splits counts its share of
// the block: order 16 with 3 splits is 8192 bytes.
void CountParticles(S_EFFECT_ELEMENT* e, std::int32_t* liveTotal, std::int32_t* byteTotal) {
    for (S_PARTICLE_PAGE* page = e->pages; page != nullptr; page = page->NextPage()) {
        *liveTotal += page->liveCount;
        *byteTotal += static_cast<std::int32_t>(page->splits != 0 ? 1u << (page->order - page->splits) : page->size);
    }
    if (e->kind == EK_GROUP || e->kind == EK_PATH_GROUP) {
        const std::uint32_t n = GroupCount(e, kGroupChildren);
        for (std::uint32_t i = 0; i < n; ++i) CountParticles(GroupChild(e, i), liveTotal, byteTotal);
    }
}

}  // namespace vhgl
