/*
 * Shows full-screen still pictures with a back and a front effect each, and cross-fades between
 * them. Two slots hold the pictures, ids and effects: currentSlot is the one shown or fading in,
 * and while switchPending is set the other supplies the old picture. The operations edit the stack
 * of wanted ids, pick a slot and load through SwitchTo. Draw drives the fades by lowering counter,
 * so code that waits for a fade has to run frames, while Update starts the current slot's effects
 * and lets go of the other's.
 */
#include "ui/system/still_bg_win_mgr.h"

#include <algorithm>
#include <new>

#include "app/data_archive.h"
#include "app/field_operate.h"
#include "app/frame_services.h"
#include "app/game_heap.h"
#include "app/run_frame.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "stage/core/play_services.h"
#include "stage/scenery/city_view.h"
#include "ui/prims/draw_context.h"
#include "ui/system/fade_filter.h"
#include "ui/texture_pack.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kEffectLayerBack = 11;
constexpr int kEffectLayerFront = 12;

CStillBgWinMgr* g_manager = nullptr;
alignas(CStillBgWinMgr) unsigned char g_testStorage[sizeof(CStillBgWinMgr)];
CStillBgWinMgr* g_testManager = nullptr;

bool ValidId(int id) { return id >= 0 && id <= kStillBgLastId; }

// The background's picture: a texture pack whose first texture holds the 1280 x 720 picture at
// its top-left corner. Null when the entry cannot be loaded or read.
vhgl::CDX9TexContext* LoadStillPicture(int id) {
    if (!ValidId(id)) return nullptr;
    const int entry = kStillBgFirstEntry + id;
    void* data = LoadArchiveEntry(entry, nullptr, 0, 0);
    if (data == nullptr) return nullptr;
    vhgl::CDX9TexContext* pack = LoadTexturePackFromMemory(data, GetArchiveEntrySize(entry));
    // Freed whether or not the pack could be read, so the pack must not refer to this memory
    // afterwards.
    GameHeapFree(data);
    return pack;
}

void ReleasePack(vhgl::CDX9TexContext*& pack) {
    if (pack != nullptr) pack->Release();
    pack = nullptr;
}

}  // namespace

// Each id has a pair of neighbouring kinds: id 5 gives 367 and 368. Id 30 breaks the pattern for
// the first kind only, sharing 397 with id 20 where the formula would give 417; its second kind is
// still 418.
int StillBgEffectKindA(int id) { return id == 30 ? 397 : 357 + 2 * id; }
int StillBgEffectKindB(int id) { return 358 + 2 * id; }
// The band is 59 pixels at a height of 720 and grows by one for each 12 more: 1080 gives 59 + 30 =
// 89.
float StillBgBandHeight(int screenHeight) { return 59.0f + static_cast<float>(screenHeight - 720) / 12.0f; }

// ---------------------------------------------------------------------------------------------
// The manager's base

CStillBgWinMgrBase::CStillBgWinMgrBase() {
    layer = kStillBgLayer;
    visible = 0;
    frontWindow.parent = this;
    frontWindow.layer = kStillBgLayer;
    eventEffectWin.parent = this;
    eventEffectWin.layer = kStillBgEventEffectLayer;
    eventFrame.layer = kStillBgEventFrameLayer;
    eventFrame.manager = this;
    eventFrame.visible = 0;
}

// The views leave their layers before the effects and pictures they draw from are released.
CStillBgWinMgrBase::~CStillBgWinMgrBase() {
    DetachFromLayer(&eventFrame);
    DetachFromLayer(&eventEffectWin);
    DetachFromLayer(&frontWindow);
    DetachFromLayer(this);
    ReleaseAll();
}

// The handle is taken by reference because its own address is the owner mark that Update gave when
// it started the effect. A copy of the pointer would fail the ownership test.
void CStillBgWinMgrBase::LetGo(CEffectSlot*& handle) {
    if (handle == nullptr) return;
    // A slot that has gone to another owner is only forgotten. The kept effect fades away by
    // itself; any other is stopped at once. Either is freed once it has gone.
    if (handle->IsOwnedBy(&handle)) StopEffectSlot(handle, handle->kind == kStillBgKeptEffect, true);
    handle = nullptr;
}

void CStillBgWinMgrBase::LetGoSlot(int slot) {
    LetGo(effectsB[slot]);
    LetGo(effectsA[slot]);
}

void CStillBgWinMgrBase::ReleaseAll() {
    for (int slot = 0; slot < 2; ++slot) {
        LetGoSlot(slot);
        ReleasePack(slotPictures[slot]);
        // An id of -1 fails ValidId, so neither Update nor Draw touches the slot until SwitchTo
        // fills it.
        slotIds[slot] = -1;
    }
    stack.clear();
}

// Searches from the top down and passes over ids above kStillBgLastId, which have no picture of
// their own, so the picture beneath them stays in use. Gives -1 when no entry has one.
int CStillBgWinMgrBase::LastShownId() const {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (it->id <= kStillBgLastId) return it->id;
    }
    return -1;
}

// Runs whole frames, since only Draw lowers the counter. The frame limit ends the wait if Draw is
// not reached, and a nonzero result of RunFrame ends it early and is passed on.
int CStillBgWinMgrBase::WaitFade() const {
    int result = 0;
    for (int frames = 0; counter != 0 && frames < kStillBgWaitFrames; ++frames) {
        result = RunFrame();
        if (result != 0) break;
    }
    return result;
}

bool CStillBgWinMgrBase::Leaving() { return frame_services::IsQuitRequested() || StrategyLoopMode >= kLoopLeave; }

void CStillBgWinMgrBase::RestartAmbientUnlessLeaving() const {
    if (!Leaving()) (void)RestartStageAmbientSe();
}

bool CStillBgWinMgrBase::Init() {
    ReleaseAll();
    switchPending = false;
    hiding = false;
    replaceMode = false;
    currentSlot = 0;
    counter = duration = 0;
    SetIdAndRect(kStillBgWindowId, SViewRect{});
    CCmnWindow::Open();
    SetActive(false);
    (void)frontWindow.Init();
    CWindowLayerSet& layers = GetWindowLayers();
    eventEffectWin.SetActive(false);
    layers.AddView(&eventEffectWin);
    eventFrame.SetActive(false);
    eventFrame.shown = false;
    eventFrame.counter = 0;
    eventFrame.visible = 0;
    layers.AddView(&eventFrame);
    SetVisible(false);
    return true;
}

// Makes id the picture of the current slot. If it is there already and visible, only a pending
// switch ends; if it is in the other slot, that slot becomes current; otherwise it goes into the
// current slot. A caller that wants a cross-fade to a new picture must therefore turn currentSlot
// first, or the old picture is overwritten.
void CStillBgWinMgrBase::SwitchTo(int id, bool animate) {
    if (InSlot(currentSlot, id)) {
        if (IsVisible()) {
            switchPending = false;
            return;
        }
        duration = counter = kStillBgFade;
    } else if (InSlot(OtherSlot(), id)) {
        currentSlot = OtherSlot();
        duration = counter = kStillBgFade;
    } else if (id <= kStillBgLastId) {
        slotIds[currentSlot] = id;
        duration = counter = kStillBgFade;
    }
    // A counter of 0 is a finished fade, so the next Draw shows the picture at full alpha.
    if (!animate) counter = 0;
    // Only the other slot's effects go. Its picture stays loaded, because Draw needs it under the
    // new one during a cross-fade.
    LetGoSlot(OtherSlot());
    ReleasePack(slotPictures[currentSlot]);
    // A slot without a background of 0-32 loads nothing (no entry stands before the first).
    slotPictures[currentSlot] = LoadStillPicture(slotIds[currentSlot]);
}

void CStillBgWinMgrBase::SetBackgroundList(const std::vector<SStillBgEntry>& list) {
    // The city sound stops only when the stack goes from empty to filled, as in PushBackground;
    // the ambient sound is restarted once the stack is empty again.
    if (stack.empty() && !list.empty()) StopCityViewSound();
    stack = list;
    if (!stack.empty()) {
        const int id = LastShownId();
        if (id < 0) return;
        SwitchTo(id, false);
        SetVisible(true);
        return;
    }
    SetVisible(false);
    LetGoSlot(currentSlot);
    (void)RestartStageAmbientSe();
}

void CStillBgWinMgrBase::Update() {
    const int slot = currentSlot;
    const int id = slotIds[slot];
    // Nothing is started while the manager fades out, since the effects are about to be let go.
    if (!IsVisible() || hiding || !ValidId(id) || slotPictures[slot] == nullptr) return;
    CRenderManager* effects = GetRenderManager();
    // An effect is started only while its handle is null, so calling this each frame does not
    // start it twice.
    if (effectsA[slot] == nullptr && effects != nullptr) {
        effectsA[slot] = effects->PlayEffectAtOrigin(StillBgEffectKindA(id), &effectsA[slot], kEffectLayerBack);
    }
    LetGo(effectsB[OtherSlot()]);
    if (effectsB[slot] == nullptr && effects != nullptr) {
        effectsB[slot] = effects->PlayEffectAtOrigin(StillBgEffectKindB(id), &effectsB[slot], kEffectLayerFront);
    }
    LetGo(effectsA[OtherSlot()]);
}

void CStillBgWinMgrBase::DrawSlot(int slot, std::uint32_t alpha) {
    SSlotPrims& prims = slots[slot];
    CPrimFrame<CPrimSprt>& picture = prims.picture;
    const PrimTexture texture = GetPackTexture(slotPictures[slot], 0);
    picture.texture = texture;
    picture.uvLeft = 0.0f;
    picture.uvTop = 0.0f;
    // The picture covers only part of its texture: 1280 pixels in a texture 2048 wide give a right
    // edge of 0.625. With no texture or a zero size the division is avoided.
    picture.uvRight = texture != nullptr && texture->width != 0 ? kDesignFrameWidth / texture->width : 1.0f;
    picture.uvBottom = texture != nullptr && texture->height != 0 ? kDesignFrameHeight / texture->height : 1.0f;
    picture.SetBox({0.0f, 0.0f}, {kDesignFrameWidth, kDesignFrameHeight});
    picture.colour = WithAlpha(0xFFFFFFFFu, alpha);
    // A pack without its picture leaves the slot undrawn rather than stretching whatever texture
    // was bound last over the screen.
    picture.SetHidden(texture == nullptr);
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&prims.picture, sizeof(SSlotPrims), kDrawKeyDefault);
}

void CStillBgWinMgrBase::Draw() {
    // Counted down even while hidden, so that a wait on the counter still ends.
    counter = counter > 1 ? counter - 2 : 0;
    // A switch ends with its fade, whether the manager is shown, hides at the fade's end or is
    // hidden: a hidden manager has none pending, so the next push shows its first picture at once.
    if (counter == 0) switchPending = false;
    if (!IsVisible()) return;
    // The duration is 0 until the first fade, which would divide by zero below. With duration 40
    // and counter 10, a is 63: alpha is 192 for a picture coming in and 63 for one going out.
    const std::uint32_t d = std::max<std::uint32_t>(duration, 1);
    const std::uint32_t a = std::min(counter, d) * 255 / d;
    const std::uint32_t alpha = hiding ? a : 255 - a;
    if (hiding && alpha == 0) {
        SetVisible(false);
        hiding = false;
        return;
    }
    auto drawable = [this](int slot) { return ValidId(slotIds[slot]) && slotPictures[slot] != nullptr; };
    if (switchPending) {
        if (drawable(OtherSlot())) {
            // The old picture stays opaque underneath while the new one gains alpha over it, so
            // the scene behind does not shine through halfway.
            DrawSlot(OtherSlot(), 255);
            if (drawable(currentSlot)) DrawSlot(currentSlot, alpha);
        }
    } else if (drawable(currentSlot)) {
        DrawSlot(currentSlot, alpha);
    }
    BackdropPrim::Queue(kDrawKeyDefault);
}

// ---------------------------------------------------------------------------------------------
// The manager's operations

int CStillBgWinMgr::Show(int id, bool crossFade) {
    // SwitchTo comes before SetVisible because it returns early for a picture already visible in
    // its slot. The other way round, a hidden manager would skip the reload and the fade.
    SwitchTo(id, crossFade);
    SetVisible(true);
    return WaitFade();
}

// Showing returns at once and hiding waits for the window's animation; ShowFrontAndWait is the
// form that waits on the way in.
void CStillBgWinMgr::SetFrontShown(bool on) {
    frontWindow.SetVisible(on);
    if (on) return;
    for (int frames = 0; frames < kStillBgWaitFrames && frontWindow.IsAnimationRunning(); ++frames)
        if (RunFrame() != 0) return;
}

void CStillBgWinMgr::ShowFrontAndWait() {
    frontWindow.SetVisible(true);
    for (int frames = 0; frames < kStillBgWaitFrames && frontWindow.IsAnimationRunning(); ++frames)
        if (RunFrame() != 0) return;
}

int CStillBgWinMgr::PushBackground(int id, int value) {
    if (stack.empty()) StopCityViewSound();
    hiding = false;
    // A cross-fade needs an old picture on screen, no switch already running and an id that is in
    // neither slot. Turning to the other slot here makes SwitchTo load there and keep the old
    // picture. Otherwise Show gets false and the picture appears without a fade.
    if (!switchPending && IsVisible() && !InSlot(0, id) && !InSlot(1, id)) {
        switchPending = true;
        currentSlot = OtherSlot();
    }
    stack.push_back({id, value});
    return Show(id, switchPending);
}

int CStillBgWinMgr::ReplaceTopBackground(int id) {
    if (stack.empty()) return PushBackground(id, 0);
    hiding = false;
    if (!switchPending && IsVisible() && !InSlot(0, id) && !InSlot(1, id)) {
        switchPending = true;
        currentSlot = OtherSlot();
    }
    // Only the id changes; the entry keeps its value and the stack its depth.
    stack.back().id = id;
    return Show(id, switchPending);
}

int CStillBgWinMgr::PushEventBackground(int id, bool crossFade) {
    // The first event picture pushes an entry and later ones overwrite it, so a run of event
    // pictures takes up one entry and one PopEventBackground removes it.
    if (!replaceMode) {
        replaceMode = true;
        return PushBackground(id, 0);
    }
    // The mode can still be set with an empty stack, because PopCommon returns before clearing it
    // when the last entry goes; back() below needs an entry.
    if (stack.empty()) return PushBackground(id, 0);
    hiding = false;
    stack.back().id = id;
    const bool fresh = !InSlot(0, id) && !InSlot(1, id);
    if (crossFade && IsVisible() && fresh && !switchPending) {
        switchPending = true;
        currentSlot = OtherSlot();
    }
    return Show(id, crossFade && switchPending);
}

// Takes the top entry off and starts the fade to the picture beneath without waiting for it. When
// the stack becomes empty it stops there, and the caller fades the manager out.
void CStillBgWinMgr::PopCommon(bool eventForm) {
    if (!stack.empty()) stack.pop_back();
    if (stack.empty()) return;
    if (eventForm) {
        if (!replaceMode) return;
        replaceMode = false;
    }
    const int id = LastShownId();
    if (id < 0) return;
    switchPending = true;
    // A picture still in the other slot fades back from there (the switch turns to it); one in
    // neither slot loads into the other slot.
    if (!InSlot(OtherSlot(), id)) currentSlot = OtherSlot();
    SwitchTo(id, true);
}

// Gives false while entries remain. After the last one it fades out, then gives true on a quit
// request, false when the strategy loop is leaving, and otherwise the result of restarting the
// ambient sound.
bool CStillBgWinMgr::PopBackground() {
    replaceMode = false;
    PopCommon(false);
    if (!stack.empty()) return false;
    hiding = true;
    duration = counter = kStillBgFade;
    (void)WaitFade();
    // The effects are let go only after the wait, so they stay up while the picture fades.
    LetGoSlot(currentSlot);
    SetVisible(false);
    if (frame_services::IsQuitRequested()) return true;
    if (StrategyLoopMode >= kLoopLeave) return false;
    return RestartStageAmbientSe();
}

void CStillBgWinMgr::PopEventBackground() {
    PopCommon(true);
    if (!stack.empty()) return;
    hiding = true;
    duration = counter = kStillBgFade;
    (void)WaitFade();
    LetGoSlot(currentSlot);
    SetVisible(false);
    RestartAmbientUnlessLeaving();
}

void CStillBgWinMgr::ClearBackgrounds() {
    // The stack can be emptied before the fade because Draw works from the slots and never reads
    // the stack.
    stack.clear();
    hiding = true;
    duration = counter = kStillBgFade;
    (void)WaitFade();
    SetVisible(false);
    LetGoSlot(0);
    LetGoSlot(1);
    RestartAmbientUnlessLeaving();
}

bool CStillBgWinMgr::IsBackground0To3Or28To30() const {
    const int id = slotIds[currentSlot];
    return IsVisible() && ((id >= 0 && id <= 3) || (id >= 28 && id <= 30));
}

void CStillBgWinMgr::AttachToFrame() { (void)PutOnLayer(); }

void CStillBgWinMgr::DetachFromFrame() {
    TakeOffLayer();
    frontWindow.Term();
    DetachFromLayer(&eventEffectWin);
    DetachFromLayer(&eventFrame);
    ReleaseAll();
}

// ---------------------------------------------------------------------------------------------
// The one manager

bool CreateStillBgWinMgr() {
    if (g_manager != nullptr) return true;
    g_manager = GameNew<CStillBgWinMgr>();
    return g_manager != nullptr;
}

void ReleaseStillBgWinMgr() {
    // The test manager sits in static storage, so only its destructor may run; one from GameNew
    // goes back through GameDelete.
    if (g_manager != nullptr && g_manager == g_testManager) {
        g_testManager->~CStillBgWinMgr();
        g_testManager = nullptr;
    } else {
        GameDelete(g_manager);
    }
    g_manager = nullptr;
}

CStillBgWinMgr* GetStillBgWinMgr() { return g_manager; }

void ResetStillBgWinMgr() {
    // The old manager must be destroyed first, since the new one may be built in the very same
    // storage.
    ReleaseStillBgWinMgr();
    g_testManager = ::new (static_cast<void*>(g_testStorage)) CStillBgWinMgr();
    g_manager = g_testManager;
}
