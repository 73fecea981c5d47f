// The flag texture manager's device side: the slots' texture lists and render textures, the
// painting pass that gives each taken slot its force's colour, and the name character drawn into
// a large flag's (or a piece's) texture once its big glyph is loaded.
#include <array>
#include <cstring>

#include "battle/figures/flag_textures.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "platform/gfx/device.h"
#include "text/font_big_glyphs.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim_stretch.h"

namespace {

// The lists must be long enough for the places RenderFlagTextures points at a slot's own textures:
// 0 and 1 for a large flag, 0 for a small one, and 0, 2 and 4 for a piece. The other places keep
// the base list's contexts.
constexpr int kFlagListContexts = 6;
constexpr int kSmallFlagListContexts = 3;
constexpr int kPieceListContexts = 6;
// The 2-D draw list's key under which the name character waits for its texture.
constexpr std::int32_t kFlagTextDrawKey = 8;
// Blend words: normal alpha blending, replacement, and the pieces' blend by the target's alpha.
constexpr std::uint32_t kFlagBlendAlpha = 0x554400;
constexpr std::uint32_t kFlagBlendReplace = 0x1100;
constexpr std::uint32_t kPieceBlend = 0x998800;
constexpr std::uint32_t kFlagStageModulate = 3;
constexpr std::uint32_t kFlagOpaqueWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kPieceOpaqueBlack = 0xFF000000u;
// Officers 0 to 1299 can have a name character. PrepareFlagText passes over -1, the mark of no
// officer, and everything from 1300 up.
constexpr int kFlagNamedOfficers = 1300;
// Large flag slots from which on the textures are half size and share the first flag text slot.
constexpr int kSmallLargeFlagSlot = kLargeFlagBaseSlots;
// The pieces' colours by style: the 64 x 64 texture's and the 16 x 16 one's.
constexpr std::array<std::uint32_t, 4> kPieceFaceColours = {0xFFFF1400u, 0xFF3C6400u, 0xFF0000FFu, 0xFF00FFFFu};
constexpr std::array<std::uint32_t, 4> kPieceMarkColours = {0xFFFFFFD2u, 0xFFFFFFBEu, 0xFFEBEBFFu, 0xFF00235Fu};
// Indexed by piece style like the two tables above. A further style needs an entry in all three,
// and the "< 4" checks in PaintPiece and PrepareFlagText have to move with them.
constexpr std::array<int, 4> kPieceTextColours = {9, 9, 9, 31};

// Takes the pointer by reference so that it can be set to null, which makes a second call on the
// same variable do nothing.
void FlagReleaseResource(auto*& resource) {
    if (resource != nullptr) resource->Release();
    resource = nullptr;
}

// Points a list's context at an entry (a texture's own or a base list's), holding its texture.
void FlagPointContext(vhgl::CDX9TexContext* list, int index, const vhgl::S_DX9_GD_TEX_CTX* source) {
    vhgl::S_DX9_GD_TEX_CTX* entry = list != nullptr ? list->GetEntry(static_cast<std::uint32_t>(index)) : nullptr;
    if (entry == nullptr || source == nullptr || entry == source) return;
    // RenderFlagTextures points every list again on each pass. When the entry already shows the
    // texture this returns early, and the reference counts stay as they are.
    if (entry->platformTexture == source->platformTexture && entry->platformTexture != nullptr) return;
    // The struct copy below carries the platform texture's pointer into the entry without counting
    // it, so the new holder is counted here, before the entry's former texture is let go.
    if (source->platformTexture != nullptr) source->platformTexture->AddRef();
    if (entry->platformTexture != nullptr) entry->platformTexture->Release();
    *entry = *source;
}

// A list of `count` contexts, each the base list's context of the same place while it has one.
vhgl::CDX9TexContext* FlagMakeList(vhgl::CDX9GraphicsDevice* device, const vhgl::CDX9TexContext* base, int count) {
    // The list comes back with a reference that the caller owns. Places beyond the end of the base
    // list are left as the device made them, since FlagPointContext ignores a null source.
    vhgl::CDX9TexContext* list = device->CreateTexContextList(static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(count), 0);
    if (list == nullptr) return nullptr;
    for (int k = 0; k < count; ++k) FlagPointContext(list, k, base->GetEntry(static_cast<std::uint32_t>(k)));
    return list;
}

vhgl::CDX9Texture* FlagMakeTarget(vhgl::CDX9GraphicsDevice* device, std::uint32_t width, std::uint32_t height) {
    return device->CreateTextureWithSurfaces(width, height, 1, vhgl::kFormatCodeA8R8G8B8, 0, 0);
}

// The first character (two bytes of a Big5 name) of the officer's family name.
void FlagFirstNameCharacter(int officer, char (&out)[3]) {
    const char* name = GetBushouFamilyName(officer);
    out[0] = out[1] = out[2] = '\0';
    if (name == nullptr || name[0] == '\0') return;
    out[0] = name[0];
    // The cast matters where char is signed: a lead byte of 0xA4 would compare as -92 and the
    // second byte would be lost. Bytes A4 FD give A4 FD 00, while a plain "L" gives 4C 00 00, so
    // the result is terminated either way.
    if (static_cast<unsigned char>(name[0]) >= 0x80) out[1] = name[1];
}

}  // namespace

// What the manager holds on the device. Each list, texture and base pointer stands for one
// reference, from its creation or, for the three bases, from the AddRef in InitFlagTextures. The
// destructor gives them all back and skips nulls, so a half-filled SDevice can simply be dropped.
struct CFlagTextureManager::SDevice {
    std::array<vhgl::CDX9TexContext*, kLargeFlagSlots> largeLists{};
    std::array<vhgl::CDX9TexContext*, kSmallFlagSlots> smallLists{};
    std::array<vhgl::CDX9TexContext*, kPieceSlots> pieceLists{};
    std::array<std::array<vhgl::CDX9Texture*, 2>, kLargeFlagSlots> largeTextures{};
    std::array<vhgl::CDX9Texture*, kSmallFlagSlots> smallTextures{};
    std::array<std::array<vhgl::CDX9Texture*, 2>, kPieceSlots> pieceTextures{};
    // Kept for as long as the slots' textures, because every painting pass samples the base lists'
    // contexts.
    vhgl::CDX9TexContext* largeBase = nullptr;
    vhgl::CDX9TexContext* smallBase = nullptr;
    vhgl::CDX9TexContext* pieceBase = nullptr;
    CPrimFont namePrim;
    char nameText[3] = {};
    // The pending character was laid out this frame (its glyph was loaded when it was asked for).
    bool nameDrawn = false;

    // The loops set only their own copies of the pointers to null. The arrays keep the old values,
    // which is harmless here because they end with this object.
    ~SDevice() {
        for (auto* list : largeLists) FlagReleaseResource(list);
        for (auto* list : smallLists) FlagReleaseResource(list);
        for (auto* list : pieceLists) FlagReleaseResource(list);
        for (auto& pair : largeTextures)
            for (auto* texture : pair) FlagReleaseResource(texture);
        for (auto* texture : smallTextures) FlagReleaseResource(texture);
        for (auto& pair : pieceTextures)
            for (auto* texture : pair) FlagReleaseResource(texture);
        FlagReleaseResource(largeBase);
        FlagReleaseResource(smallBase);
        FlagReleaseResource(pieceBase);
    }
};

// Made and destroyed where the device's part is complete.
CFlagTextureManager::CFlagTextureManager() { ResetFlagKeys(); }

CFlagTextureManager::~CFlagTextureManager() { ReleaseFlagTextures(); }

namespace {

// The painting on the device: every texture into its own render target.
class CFlagDevicePainter final : public CFlagTextureManager::IPainter {
public:
    // Keeps the contexts as plain pointers into the base lists, so those lists must outlive the
    // painter. RenderFlagTextures makes one painter per pass, while SDevice holds the lists.
    CFlagDevicePainter(vhgl::CDX9GraphicsDevice* device, const CFlagTextureManager& manager,
                       const vhgl::S_DX9_GD_TEX_CTX* large, const vhgl::S_DX9_GD_TEX_CTX* small,
                       const vhgl::S_DX9_GD_TEX_CTX* pieceFace, const vhgl::S_DX9_GD_TEX_CTX* pieceMark)
        : device_(device), manager_(manager), large_(large), small_(small), pieceFace_(pieceFace), pieceMark_(pieceMark) {}

    // The painting methods share one shape: Begin pushes and clears the target, the rectangles are
    // drawn between Begin2D and End2D, and the target is popped. The pop stands outside the
    // Begin2D branch because the push has to be undone even when nothing was drawn.
    bool PaintLargeFlag(int slot, int texture, std::uint32_t colour) override {
        if (!Begin(manager_.LargeFlagTexture(slot, texture), kFlagOpaqueWhite, true)) return false;
        // Has to agree with the target sizes chosen in InitFlagTextures. Slot 21 is drawn at 256 x
        // 128, slot 22 at 128 x 64.
        const float k = slot >= kSmallLargeFlagSlot ? 0.5f : 1.0f;
        if (device_->Begin2D()) {
            States(true, large_);
            // Texture 0 gets the white hem and pole loop; texture 1 is covered by the colour from
            // edge to edge.
            if (texture == 0) {
                Cloth(k, colour);
            } else {
                Rect(0.0f, 0.0f, 256.0f * k, 128.0f * k, 0.0f, 0.0f, 1.0f, 1.0f, colour);
            }
            device_->End2D();
        }
        device_->PopRenderTargets();
        return true;
    }
    bool PaintSmallFlag(int slot, std::uint32_t colour) override {
        if (!Begin(manager_.SmallFlagTexture(slot), kFlagOpaqueWhite, true)) return false;
        if (device_->Begin2D()) {
            States(true, small_);
            Cloth(1.0f, colour);
            device_->End2D();
        }
        device_->PopRenderTargets();
        return true;
    }
    bool PaintPiece(int slot, int texture, int style) override {
        if (!Begin(manager_.PieceTexture(slot, texture), kPieceOpaqueBlack, false)) return false;
        // A style outside 0 to 3 is painted as style 0, and PrepareFlagText picks the text colour
        // by the same rule, so face and character stay matched.
        const auto s = static_cast<std::size_t>(style >= 0 && style < 4 ? style : 0);
        if (device_->Begin2D()) {
            States(false, texture == 0 ? pieceFace_ : pieceMark_);
            // Must come after States, which sets the flags' alpha blend mode.
            device_->SetBlendMode(kPieceBlend);
            // The sizes of the two targets InitFlagTextures makes for a piece, so the rectangle
            // covers the whole texture.
            const float size = texture == 0 ? 64.0f : 16.0f;
            Rect(0.0f, 0.0f, size, size, 0.0f, 0.0f, 1.0f, 1.0f, texture == 0 ? kPieceFaceColours[s] : kPieceMarkColours[s]);
            device_->End2D();
        }
        device_->PopRenderTargets();
        return true;
    }

private:
    // The texture becomes the render target, cleared; false when it cannot be set.
    bool Begin(vhgl::CDX9Texture* texture, std::uint32_t clear, bool /*flag*/) {
        // A true result means a target was pushed and the caller owes a PopRenderTargets. After
        // false nothing was pushed, and the slot's texture stays marked as unpainted.
        vhgl::CDX9Surface* surface = texture != nullptr ? texture->GetSurface(0) : nullptr;
        if (surface == nullptr || !device_->PushRenderTargets(&surface, 1, true, 0, 0)) return false;
        device_->Clear(vhgl::kClearColor, clear, 1.0f, 0);
        return true;
    }
    // Sets everything the rectangles depend on, since the pass starts from default states and not
    // from a flag's. With both shaders null the fixed pipeline draws, and the stage mode decides
    // how colour and texture combine.
    void States(bool blend, const vhgl::S_DX9_GD_TEX_CTX* texture) {
        device_->SetDepthTest(0);
        device_->SetDepthWrite(0);
        device_->SetColorWriteEnable(0, 1, 1);
        device_->SetDeviceVertexShader(nullptr);
        device_->SetDevicePixelShader(nullptr);
        // The rectangles' colour times the texture's, alpha too.
        device_->SetTextureStageMode(kFlagStageModulate, nullptr);
        device_->SetAlphaBlendEnable(0, blend ? 1 : 0);
        device_->SetBlendMode(kFlagBlendAlpha);
        device_->SetTexture(0, texture);
    }
    // A flag's cloth in the colour beside its white hem and pole loop (coordinates times k).
    void Cloth(float k, std::uint32_t colour) {
        // Four rectangles tile the texture without overlapping. The texture coordinates are the
        // unscaled positions divided by 256 x 128, for example 24 / 256 = 0.09375 and 52 / 128 =
        // 0.40625, so k changes only the positions and a half-size flag shows the same picture.
        Rect(24.0f * k, 0.0f, 256.0f * k, 128.0f * k, 0.09375f, 0.0f, 1.0f, 1.0f, colour);
        Rect(12.0f * k, 52.0f * k, 24.0f * k, 128.0f * k, 0.046875f, 0.40625f, 0.09375f, 1.0f, colour);
        // The white parts replace what is in the target instead of blending with it. The alpha
        // mode is put back at the end, so the caller finds the mode that States had set.
        device_->SetBlendMode(kFlagBlendReplace);
        Rect(0.0f, 0.0f, 12.0f * k, 128.0f * k, 0.0f, 0.0f, 0.046875f, 1.0f, kFlagOpaqueWhite);
        Rect(12.0f * k, 0.0f, 24.0f * k, 52.0f * k, 0.046875f, 0.0f, 0.09375f, 0.40625f, kFlagOpaqueWhite);
        device_->SetBlendMode(kFlagBlendAlpha);
    }
    // A rectangle in the colour (ARGB; the device's vertex colours are ABGR).
    void Rect(float l, float t, float r, float b, float u0, float v0, float u1, float v1, std::uint32_t colour) {
        // Alpha and green keep their places while red and blue change over: 0xFF3C6400 becomes
        // 0xFF00643C.
        const std::uint32_t abgr = (colour & 0xFF00FF00u) | ((colour >> 16) & 0xFFu) | ((colour & 0xFFu) << 16);
        device_->DrawRect2D(vhgl::S_DX9_RECT2D{l, t, r, b}, vhgl::S_DX9_RECT2D{u0, v0, u1, v1}, abgr, 0.0f);
    }

    vhgl::CDX9GraphicsDevice* device_;
    const CFlagTextureManager& manager_;
    const vhgl::S_DX9_GD_TEX_CTX* large_;
    const vhgl::S_DX9_GD_TEX_CTX* small_;
    const vhgl::S_DX9_GD_TEX_CTX* pieceFace_;
    const vhgl::S_DX9_GD_TEX_CTX* pieceMark_;
};

}  // namespace

bool CFlagTextureManager::InitFlagTextures(vhgl::CDX9TexContext* largeBase, vhgl::CDX9TexContext* smallBase,
                                           vhgl::CDX9TexContext* pieceBase) {
    // The old resources go first, so after any false return HasFlagTextures is false as well.
    ReleaseFlagTextures();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr || largeBase == nullptr || smallBase == nullptr || pieceBase == nullptr) return false;
    auto d = std::make_unique<SDevice>();
    (void)largeBase->AddRef();
    d->largeBase = largeBase;
    (void)smallBase->AddRef();
    d->smallBase = smallBase;
    (void)pieceBase->AddRef();
    d->pieceBase = pieceBase;
    bool made = true;
    for (int i = 0; i < kLargeFlagSlots && made; ++i) {
        const auto n = static_cast<std::size_t>(i);
        // The height is half of this, which gives 256 x 128 up to slot 21 and 128 x 64 from slot
        // 22 on.
        const std::uint32_t w = i < kSmallLargeFlagSlot ? 256 : 128;
        d->largeLists[n] = FlagMakeList(device, largeBase, kFlagListContexts);
        d->largeTextures[n][0] = FlagMakeTarget(device, w, w / 2);
        d->largeTextures[n][1] = FlagMakeTarget(device, w, w / 2);
        // Checked once per slot, and the loop conditions then stop this loop and skip the ones
        // after it.
        made = d->largeLists[n] != nullptr && d->largeTextures[n][0] != nullptr && d->largeTextures[n][1] != nullptr;
    }
    for (int i = 0; i < kSmallFlagSlots && made; ++i) {
        const auto n = static_cast<std::size_t>(i);
        d->smallLists[n] = FlagMakeList(device, smallBase, kSmallFlagListContexts);
        d->smallTextures[n] = FlagMakeTarget(device, 256, 128);
        made = d->smallLists[n] != nullptr && d->smallTextures[n] != nullptr;
    }
    for (int i = 0; i < kPieceSlots && made; ++i) {
        const auto n = static_cast<std::size_t>(i);
        d->pieceLists[n] = FlagMakeList(device, pieceBase, kPieceListContexts);
        d->pieceTextures[n][0] = FlagMakeTarget(device, 64, 64);
        d->pieceTextures[n][1] = FlagMakeTarget(device, 16, 16);
        made = d->pieceLists[n] != nullptr && d->pieceTextures[n][0] != nullptr && d->pieceTextures[n][1] != nullptr;
    }
    // Leaving here destroys d, which releases whatever was made so far and the three base
    // references. Only a complete set is moved into device_, so the rest of the class need not
    // expect a half-made one.
    if (!made) return false;
    device_ = std::move(d);
    pendingLargeFlag_ = pendingLargeTexture_ = pendingPiece_ = -1;
    largeUsers_.fill(0);
    smallUsers_.fill(0);
    largeCapacity_ = kLargeFlagSlots;
    // The new targets hold no picture yet, so marks left from earlier textures must not count.
    MarkFlagsDirty();
    return true;
}

// The key tables stay. Until the next InitFlagTextures the list and texture getters return null
// and the device pass returns 0.
void CFlagTextureManager::ReleaseFlagTextures() { device_.reset(); }

// The getters below lend their pointers without adding a reference. They are good until
// ReleaseFlagTextures or the next InitFlagTextures, and a caller that keeps one longer has to hold
// it itself.
vhgl::CDX9TexContext* CFlagTextureManager::LargeFlagList(int slot) const {
    return device_ != nullptr && slot >= 0 && slot < kLargeFlagSlots ? device_->largeLists[static_cast<std::size_t>(slot)] : nullptr;
}

vhgl::CDX9TexContext* CFlagTextureManager::SmallFlagList(int slot) const {
    return device_ != nullptr && slot >= 0 && slot < kSmallFlagSlots ? device_->smallLists[static_cast<std::size_t>(slot)] : nullptr;
}

vhgl::CDX9TexContext* CFlagTextureManager::PieceList(int slot) const {
    return device_ != nullptr && slot >= 0 && slot < kPieceSlots ? device_->pieceLists[static_cast<std::size_t>(slot)] : nullptr;
}

vhgl::CDX9Texture* CFlagTextureManager::LargeFlagTexture(int slot, int texture) const {
    if (device_ == nullptr || slot < 0 || slot >= kLargeFlagSlots || texture < 0 || texture > 1) return nullptr;
    return device_->largeTextures[static_cast<std::size_t>(slot)][static_cast<std::size_t>(texture)];
}

vhgl::CDX9Texture* CFlagTextureManager::SmallFlagTexture(int slot) const {
    return device_ != nullptr && slot >= 0 && slot < kSmallFlagSlots ? device_->smallTextures[static_cast<std::size_t>(slot)] : nullptr;
}

vhgl::CDX9Texture* CFlagTextureManager::PieceTexture(int slot, int texture) const {
    if (device_ == nullptr || slot < 0 || slot >= kPieceSlots || texture < 0 || texture > 1) return nullptr;
    return device_->pieceTextures[static_cast<std::size_t>(slot)][static_cast<std::size_t>(texture)];
}

bool CFlagTextureManager::LargeFlagNamed(int slot, int texture) const {
    if (slot < 0 || slot >= kLargeFlagSlots || texture < 0 || texture > 1) return false;
    return largeNamed_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(texture)] != 0;
}

bool CFlagTextureManager::PieceNamed(int slot) const {
    return slot >= 0 && slot < kPieceSlots && pieceNamed_[static_cast<std::size_t>(slot)] != 0;
}

// Picks at most one texture per call and leaves its indices in the pending members for
// RenderFlagTextures. Nothing is marked as named here, so a character whose glyph is not ready is
// chosen again at the next call.
void CFlagTextureManager::PrepareFlagText() {
    // Cleared ahead of the early returns, so that a call that can queue nothing does not leave an
    // older choice standing.
    pendingLargeFlag_ = pendingLargeTexture_ = pendingPiece_ = -1;
    if (device_ == nullptr) return;
    SDevice& d = *device_;
    d.nameDrawn = false;
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || g_Prim2DContext == nullptr) return;
    const auto queue = [&d](int drawn) {
        // When nothing was laid out, the primitive is queued hidden and nameDrawn keeps
        // RenderFlagTextures from marking the texture as named.
        d.nameDrawn = drawn > 0;
        d.namePrim.alpha = 255;
        d.namePrim.SetHidden(!d.nameDrawn);
        g_Prim2DContext->QueuePrims(&d.namePrim, sizeof d.namePrim, kFlagTextDrawKey);
    };
    for (int i = 0; i < largeCapacity_; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const SLargeFlagSlot& s = tables_.large[n];
        for (int t = 0; t < 2; ++t) {
            // Passes over textures that already have their character and slots without a usable
            // officer. An officer alone is enough; the force decides only the text colour.
            if (largeNamed_[n][static_cast<std::size_t>(t)] != 0 || s.key2 < 0 || s.key2 >= kFlagNamedOfficers) continue;
            FlagFirstNameCharacter(s.key2, d.nameText);
            layout->Init(56.0f, 14.0f, 100.0f, 100.0f, FlagNameColourSlot(s.key), 18);
            // Without the option the texture gets no name.
            if (s.option == 0) continue;
            // Slot 5 uses glyph group 5, slot 30 uses group 0. RenderFlagTextures asks for
            // readiness by the same mapping, so the two must change together. Sharing group 0
            // works because only one texture is pending at a time.
            queue(RequestBigChar(i < kSmallLargeFlagSlot ? i : 0, &d.namePrim, d.nameText, 0.0f));
            pendingLargeFlag_ = i;
            pendingLargeTexture_ = t;
            // One character per call: a slot's texture 0 is named first, and its texture 1 has to
            // wait for a later frame.
            return;
        }
    }
    // Reached only when no large flag is waiting for a character, so the pieces come after all the
    // large flags.
    for (int i = 0; i < kPieceSlots; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const SPieceSlot& s = tables_.pieces[n];
        if (pieceNamed_[n] != 0 || s.key < 0 || s.key >= kFlagNamedOfficers) continue;
        FlagFirstNameCharacter(s.key, d.nameText);
        const auto style = static_cast<std::size_t>(s.style >= 0 && s.style < 4 ? s.style : 0);
        layout->Init(8.0f, 10.0f, 48.0f, 48.0f, kPieceTextColours[style], 18);
        // With the option the character goes through the big glyphs and has to wait for its group.
        // Without it the layout draws it directly, which is why RenderFlagTextures skips the
        // readiness check when option is 0.
        if (s.option != 0) {
            queue(RequestBigChar2(i, &d.namePrim, d.nameText, 0.0f));
        } else {
            queue(layout->Draw(&d.namePrim, d.nameText, 0.0f));
        }
        pendingPiece_ = i;
        return;
    }
}

int CFlagTextureManager::RenderFlagTextures() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device_ == nullptr || device == nullptr) return 0;
    SDevice& d = *device_;
    vhgl::S_DX9_RENDER_STATE saved;
    // The pass runs in the middle of a frame's drawing and changes depth, blend, shader and
    // texture states. The caller's states are taken here and applied again at the end.
    saved.Assign(device);
    device->SetDefaultRenderStates();
    // The sources are the base lists' contexts, not the slots' own. After the first pass a slot's
    // list shows that slot's render target, and a texture cannot be sampled while it is being
    // drawn into. In the piece list, place 4 is the face and place 0 the mark.
    CFlagDevicePainter painter(device, *this, d.largeBase->GetEntry(0), d.smallBase->GetEntry(0), d.pieceBase->GetEntry(4),
                               d.pieceBase->GetEntry(0));
    // Has to run before the name is drawn: painting clears the target and would wipe out the
    // character.
    const int painted = RenderFlagTextures(painter);
    // The pending name character into its texture once its glyph is loaded.
    vhgl::CDX9Texture* target = nullptr;
    std::uint8_t* named = nullptr;
    // Only one of the two branches can apply, since PrepareFlagText returns after setting either
    // the large flag or the piece as pending.
    if (pendingLargeFlag_ >= 0 && d.nameDrawn &&
        IsBigCharGroupReady(pendingLargeFlag_ < kSmallLargeFlagSlot ? pendingLargeFlag_ : 0)) {
        target = LargeFlagTexture(pendingLargeFlag_, pendingLargeTexture_);
        named = &largeNamed_[static_cast<std::size_t>(pendingLargeFlag_)][static_cast<std::size_t>(pendingLargeTexture_)];
    } else if (pendingPiece_ >= 0 && d.nameDrawn &&
               (tables_.pieces[static_cast<std::size_t>(pendingPiece_)].option == 0 || IsBigChar2GroupReady(pendingPiece_))) {
        target = PieceTexture(pendingPiece_, 0);
        named = &pieceNamed_[static_cast<std::size_t>(pendingPiece_)];
    }
    // The surface stays null when no character is ready. It can be non-null only after one of the
    // branches above set target and named together, so named is valid where it is written below.
    vhgl::CDX9Surface* surface = target != nullptr ? target->GetSurface(0) : nullptr;
    if (surface != nullptr && g_Prim2DContext != nullptr && device->PushRenderTargets(&surface, 1, true, 0, 0)) {
        g_Prim2DContext->FlushDrawList(kFlagTextDrawKey, 1);
        device->PopRenderTargets();
        *named = 1;
    }
    // The lists show their textures.
    for (int i = 0; i < kLargeFlagSlots; ++i) {
        const auto n = static_cast<std::size_t>(i);
        for (int t = 0; t < 2; ++t) {
            // Points at the render textures only after the painting, so the scene drawn next finds
            // this frame's pictures. Places 2 to 5 of a large list still show the base model's
            // textures.
            if (vhgl::CDX9Texture* texture = d.largeTextures[n][static_cast<std::size_t>(t)]) FlagPointContext(d.largeLists[n], t, &texture->entry);
        }
    }
    for (int i = 0; i < kSmallFlagSlots; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (vhgl::CDX9Texture* texture = d.smallTextures[n]) FlagPointContext(d.smallLists[n], 0, &texture->entry);
    }
    for (int i = 0; i < kPieceSlots; ++i) {
        const auto n = static_cast<std::size_t>(i);
        // The same places the painter took its sources from, with the mark shown at place 2 as
        // well as at 0.
        if (vhgl::CDX9Texture* face = d.pieceTextures[n][0]) FlagPointContext(d.pieceLists[n], 4, &face->entry);
        if (vhgl::CDX9Texture* mark = d.pieceTextures[n][1]) {
            FlagPointContext(d.pieceLists[n], 0, &mark->entry);
            FlagPointContext(d.pieceLists[n], 2, &mark->entry);
        }
    }
    saved.Apply(device);
    return painted;
}
