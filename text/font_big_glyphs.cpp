/*
 * Keeps a small set of textures filled with the large glyphs that labels ask for. A request copies
 * its text, writes one wanted key per glyph into the label's slots and draws only if those slots
 * already hold these keys. PollGlyphLoadJob starts GlyphLoadJob when a wanted key differs from the
 * loaded one; the job unpacks the picture, uploads it and then publishes the key. InitTextRenderer
 * must succeed before requests have an effect, and ReleaseTextRenderer must first get the job out
 * of the way, because both sides share the slots.
 */
#include "text/font_big_glyphs.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "app/archive_pack.h"
#include "app/background_jobs.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/graphics_system.h"
#include "app/shared_services.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/io/zp_image.h"
#include "platform/gfx/device.h"
#include "platform/kernel.h"
#include "platform/sync.h"
#include "text/big5_text.h"
#include "text/font_glyph_table.h"
#include "text/font_layout.h"

namespace {

constexpr std::uint32_t kBigGlyphFormatCode = vhgl::kFormatCodeDxt5;

// One texture and the two keys that the main thread and the job exchange. Only the keys are
// atomic; width is written and read outside the job.
struct SBigGlyphSlot {
    std::atomic<int> wanted{-1};
    std::atomic<int> loaded{-1};
    int width = kBigGlyphSize;
    vhgl::CDX9Texture* texture = nullptr;
    vhgl::CDX9TexContext* context = nullptr;
};

// Single-character labels keep two bytes and a terminator, the long ones twenty bytes and a
// terminator, enough for ten double-byte characters.
struct CTextRenderer {
    char group1[22][3] = {};
    char group2[20][3] = {};
    char group3[2][21] = {};
    SBigGlyphSlot slots[kBigGlyphSlots];
    CArchivePack pack;
    bool ready = false;
};

CTextRenderer& Renderer() {
    static CTextRenderer renderer;
    return renderer;
}

// Also undoes a half-built cache, hence the null tests. The job must not be running, since it
// writes to these textures and reads the pack.
void ReleaseSlots(CTextRenderer& r) {
    for (SBigGlyphSlot& slot : r.slots) {
        if (slot.context != nullptr) slot.context->Release();
        if (slot.texture != nullptr) slot.texture->Release();
        slot.context = nullptr;
        slot.texture = nullptr;
        slot.wanted.store(-1, std::memory_order_relaxed);
        slot.loaded.store(-1, std::memory_order_relaxed);
        slot.width = kBigGlyphSize;
    }
    r.pack.Release();
    std::memset(r.group1, 0, sizeof r.group1);
    std::memset(r.group2, 0, sizeof r.group2);
    std::memset(r.group3, 0, sizeof r.group3);
    r.ready = false;
}

// A one-entry context whose entry shows the slot's texture.
vhgl::CDX9TexContext* BindContext(vhgl::CDX9GraphicsDevice* device, vhgl::CDX9Texture* texture) {
    vhgl::CDX9TexContext* context = device->CreateTexContextList(1, 1, 0);
    if (context == nullptr) return nullptr;
    vhgl::S_DX9_GD_TEX_CTX* entry = context->GetEntry(0);
    if (entry == nullptr) {
        context->Release();
        return nullptr;
    }
    *entry = texture->entry;
    // The entry copied above shares the platform texture, so this second holder takes a reference
    // of its own.
    if (entry->platformTexture != nullptr) entry->platformTexture->AddRef();
    return context;
}

// The acquire pairs with the job's release store, so a matching key also means that the finished
// texture is visible.
bool IsLoaded(const SBigGlyphSlot& slot, int key) { return slot.loaded.load(std::memory_order_acquire) == key; }

// Wants the label's keys in slots first..first+count-1; true when every one is loaded.
bool WantLabel(const char* text, int first, int count) {
    CTextRenderer& r = Renderer();
    const char* cursor = text;
    bool ready = true;
    for (int i = 0; i < count; ++i) {
        int width = kBigGlyphSize;
        const int key = NextGlyphKey(&cursor, &width);
        if (key < 0) break;
        SBigGlyphSlot& slot = r.slots[first + i];
        // Stored even when an earlier glyph was not ready, so that one job run can load the whole
        // label.
        slot.wanted.store(key, std::memory_order_relaxed);
        slot.width = width;
        ready = ready && IsLoaded(slot, key);
    }
    return ready;
}

int Request(char* buffer, std::size_t bufferSize, std::size_t maxBytes, int first, int count, CPrimFont* primitive,
            const char* text, float maxWidth) {
    if (!Renderer().ready) return 0;
    if (bufferSize == 0) return 0;
    // The kept text ends at a character boundary.
    const std::size_t n = GetWholeCharacterBytes(text, std::min(maxBytes, bufferSize - 1));
    if (n > 0) std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    if (!WantLabel(buffer, first, count)) return 0;
    return DrawBigText(primitive, buffer, first, maxWidth);
}

// Both ends are included, and a slot that wants nothing counts as ready.
bool SlotsNeedNoLoad(int from, int to) {
    for (int s = from; s <= to; ++s) {
        if (BigGlyphSlotNeedsLoad(s)) return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and release

bool InitTextRenderer() {
    CTextRenderer& r = Renderer();
    if (r.ready) return true;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return false;
    for (SBigGlyphSlot& slot : r.slots) {
        slot.texture = device->CreateTexture(kBigGlyphSize, kBigGlyphSize, 1, kBigGlyphFormatCode, 0);
        slot.context = slot.texture != nullptr ? BindContext(device, slot.texture) : nullptr;
        if (slot.context == nullptr) {
            ReleaseSlots(r);
            return false;
        }
    }
    if (!r.pack.OpenIndex(kBigFontEntry)) {
        ReleaseSlots(r);
        return false;
    }
    // Set last, so requests and the job ignore the cache until textures, contexts and index are
    // all there.
    r.ready = true;
    return true;
}

void ReleaseTextRenderer() {
    // A job that is not running is removed at once; a running one is waited for and polled, and
    // the loop then looks again. Only after that may the slots go.
    while (IsBackgroundJobRegistered(&GlyphLoadJob)) {
        if (GetBackgroundJobState(&GlyphLoadJob) != kJobRunning) {
            RemoveBackgroundJob(&GlyphLoadJob);
        } else {
            WaitForBackgroundJob(&GlyphLoadJob);
            PollBackgroundJobs();
        }
    }
    ReleaseSlots(Renderer());
}

bool IsTextRendererReady() { return Renderer().ready; }

// ---------------------------------------------------------------------------------------------
// Keys and labels

int NextGlyphKey(const char** cursor, int* width) {
    // The loop below runs until it meets a glyph or the end of the text. For the bytes 1B 43 35
    // 41, ESC C with its argument is passed and 'A' gives 13982 + 65 = 14047.
    if (width != nullptr) *width = kBigGlyphSize;
    if (cursor == nullptr || *cursor == nullptr) return -1;
    const auto* p = reinterpret_cast<const std::uint8_t*>(*cursor);
    int key = -1;
    while (*p != 0) {
        const std::uint8_t b = *p;
        if (b == '\n') {
            ++p;
            continue;
        }
        if (b == 0x1B) {
            const std::uint8_t letter = p[1];
            if (letter == 0) {
                ++p;
                break;
            }
            // These five letters take one argument byte, as in the layout's Walk; both must agree,
            // or label slots and drawn glyphs would drift apart.
            const bool argument = letter == 'A' || letter == 'C' || letter == 'E' || letter == 'M' || letter == 'P';
            if (argument && p[2] == 0) {
                // Stops on the terminator itself, so the next call returns -1.
                p += 2;
                break;
            }
            p += argument ? 3 : 2;
            continue;
        }
        if (IsBig5LeadByte(b)) {
            if (p[1] == 0) {  // a lone lead byte ends the text
                ++p;
                break;
            }
            bool found = false;
            const std::uint16_t glyph = GlyphIndexOf(static_cast<std::uint16_t>(b << 8 | p[1]), &found);
            p += 2;
            // Code 0xA140 gives key 0; a code without an entry has no picture, so the search goes
            // on behind it.
            if (!found) continue;
            key = glyph;
            break;
        }
        key = kSingleByteKeyBase + (b >= 0x20 && b <= 0x7F ? b : '*');
        ++p;
        break;
    }
    *cursor = reinterpret_cast<const char*>(p);
    return key;
}

int RequestBigChar(int n, CPrimFont* primitive, const char* text, float maxWidth) {
    if (n < 0 || n >= 22) return 0;
    // Labels 0 to 21 map to slots 1 to 22; slot 0 belongs to no label.
    return Request(Renderer().group1[n], sizeof Renderer().group1[n], 2, n + 1, 1, primitive, text, maxWidth);
}

int RequestBigChar2(int n, CPrimFont* primitive, const char* text, float maxWidth) {
    if (n < 0 || n >= 20) return 0;
    return Request(Renderer().group2[n], sizeof Renderer().group2[n], 2, n + 23, 1, primitive, text, maxWidth);
}

int RequestBigString(int n, CPrimFont* primitive, const char* text, float maxWidth) {
    if (n < 0 || n >= 2) return 0;
    // Label 1 starts at slot 53 and takes the ten slots up to 62.
    return Request(Renderer().group3[n], sizeof Renderer().group3[n], 20, 43 + 10 * n, 10, primitive, text, maxWidth);
}

bool BigGlyphSlotNeedsLoad(int s) {
    CTextRenderer& r = Renderer();
    if (s >= kBigGlyphSlots) {
        for (int i = 0; i < kBigGlyphSlots; ++i) {
            if (BigGlyphSlotNeedsLoad(i)) return true;
        }
        return false;
    }
    if (s < 0) return false;
    const int wanted = r.slots[s].wanted.load(std::memory_order_relaxed);
    // A slot that wants nothing, key -1, needs no load.
    return wanted >= 0 && !IsLoaded(r.slots[s], wanted);
}

bool IsBigCharGroupReady(int n) { return n >= 0 && n < 22 ? SlotsNeedNoLoad(n + 1, n + 2) : SlotsNeedNoLoad(1, 23); }

bool IsBigChar2GroupReady(int n) {
    return n >= 0 && n < 20 ? SlotsNeedNoLoad(n + 23, n + 24) : SlotsNeedNoLoad(23, 43);
}

// ---------------------------------------------------------------------------------------------
// The load job

void PollGlyphLoadJob(bool start) {
    // A finished job stays registered until it is removed here, and the removing call starts no
    // new one, so the next run begins with a later call at the earliest.
    if (IsBackgroundJobRegistered(&GlyphLoadJob)) {
        if (GetBackgroundJobState(&GlyphLoadJob) == kJobDone) RemoveBackgroundJob(&GlyphLoadJob);
        return;
    }
    if (start && Renderer().ready && BigGlyphSlotNeedsLoad(kBigGlyphSlots)) {
        (void)RegisterBackgroundJob(&GlyphLoadJob, nullptr);
    }
}

void GlyphLoadJob() {
    CTextRenderer& r = Renderer();
    if (!r.ready) return;
    void* item = GameHeapAlloc(16, kBigGlyphItemLimit);
    void* image = GameHeapAlloc(16, kBigGlyphImageLimit);
    if (item != nullptr && image != nullptr) {
        for (SBigGlyphSlot& slot : r.slots) {
            // The key is read once: the main thread may want another meanwhile, which the next
            // run loads.
            const int key = slot.wanted.load(std::memory_order_relaxed);
            // The job alone sets loaded while it runs, so a relaxed read is enough.
            if (key < 0 || key == slot.loaded.load(std::memory_order_relaxed)) continue;
            const auto index = static_cast<std::uint32_t>(key);
            const std::uint32_t itemSize = r.pack.GetItemSize(index);
            // Checked before LoadItem writes the item into a buffer of that limit.
            if (itemSize < vhgl::kZpHeaderSize || itemSize > kBigGlyphItemLimit) continue;
            if (r.pack.LoadItem(index, item) == nullptr) continue;
            vhgl::SZpImageInfo info;
            if (!vhgl::ReadZpHeader(item, itemSize, itemSize, &info) || info.totalSize > kBigGlyphImageLimit) continue;
            if (!DecompressZpImage(item, itemSize, image, info.totalSize)) continue;
            // Under both locks, the device's first: the upload takes the device's lock inside.
            LockGraphicsSystem();
            const bool filled = CreateTextureFromG1tImage(image, info.totalSize, slot.texture, 0);
            UnlockGraphicsSystem();
            // An earlier failure leaves loaded as it was, so the slot still needs a load and a
            // later run tries it again.
            if (filled) slot.loaded.store(key, std::memory_order_release);
        }
    }
    GameHeapFree(item);
    GameHeapFree(image);
}

// ---------------------------------------------------------------------------------------------
// Inspection

const vhgl::S_DX9_GD_TEX_CTX* BigGlyphSlotTexture(int s, float* width) {
    CTextRenderer& r = Renderer();
    // Set first, so a slot out of range still reports width 128.
    if (width != nullptr) *width = static_cast<float>(kBigGlyphSize);
    if (s < 0 || s >= kBigGlyphSlots || r.slots[s].texture == nullptr) return nullptr;
    if (width != nullptr) *width = static_cast<float>(r.slots[s].width);
    return &r.slots[s].texture->entry;
}

int BigGlyphWantedKey(int s) {
    return s >= 0 && s < kBigGlyphSlots ? Renderer().slots[s].wanted.load(std::memory_order_relaxed) : -2;
}

int BigGlyphLoadedKey(int s) {
    return s >= 0 && s < kBigGlyphSlots ? Renderer().slots[s].loaded.load(std::memory_order_acquire) : -2;
}
