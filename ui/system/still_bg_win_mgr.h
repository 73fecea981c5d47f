// The still backgrounds: one of 33 full-screen pictures (ids 0-32), each with two animated render
// effects over it, shown while the game covers the map with a full-screen scene. Callers push a
// background when a scene begins and pop it when it ends; the manager keeps the pushed ids on a
// stack, cross-fades between its two picture slots, silences the map's ambient sound while a
// background is up and restarts it when the last one goes. It also owns the event frame, the
// letterbox bands that the story events and the turn processing slide in at the top and bottom.
//
// An id above 32 stays on the stack but is never shown. Timers count ticks of 1/60 s, 2 a frame:
// a fade of 50 lasts 25 frames. Main thread only; the pictures load on it.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/instances/prim_frame.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/anime_window.h"

class CEffectSlot;

namespace vhgl {
class CDX9TexContext;
}

inline constexpr int kStillBgLastId = 32;
inline constexpr int kStillBgFirstEntry = 541;
inline constexpr int kStillBgLayer = 4;
inline constexpr int kStillBgWindowId = 16;
inline constexpr std::uint32_t kStillBgFade = 50;
inline constexpr int kStillBgEventEffectLayer = 6;
inline constexpr int kStillBgEventFrameLayer = 15;
// The render-effect layers: under the picture, over it (drawn into render texture 31), events.
inline constexpr std::uint32_t kStillBgBackMask = 2048;
inline constexpr std::uint32_t kStillBgFrontMask = 4096;
inline constexpr std::uint32_t kStillBgEventMask = 8192;
inline constexpr int kStillBgFrontTexture = 31;
// The effect kind the slots leave running.
inline constexpr int kStillBgKeptEffect = 423;
// The most frames a wait of the manager pumps.
inline constexpr int kStillBgWaitFrames = 60;

// Effect A (layer 11): kind 357 + 2n, background 30 taking 20's; effect B (layer 12): 358 + 2n.
[[nodiscard]] int StillBgEffectKindA(int id);
[[nodiscard]] int StillBgEffectKindB(int id);
// The letterbox band's height at a screen height: 59 + (H - 720) / 12.
[[nodiscard]] float StillBgBandHeight(int screenHeight);

struct SStillBgEntry {
    std::int32_t id = -1;
    std::int32_t value = 0;  // kept with the id, never read
};

class CStillBgWinMgrBase : public CCmnWindow {
public:
    // A slot's picture and the prim after it that draws effect layer 11.
    struct SSlotPrims {
        SSlotPrims() { effect.mask = kStillBgBackMask; }
        CPrimFrame<CPrimSprt> picture;
        CPrimEffectEventBack effect;
    };
    // Shows effect layer 12, drawn into render texture 31, over the whole screen.
    class CStillBgFrontWinBase : public CCmnWindow {
    public:
        bool Init();
        void DrawPass() override;
        void Draw() override;
        CPrimSprt sprite;
    };
    // Queues effect layer 13 while visible and the post effects draw.
    class CEventEffectWin : public CCmnControl {
    public:
        CEventEffectWin() { prim.mask = kStillBgEventMask; }
        void Draw() override;
        CPrimEffectEventEffect prim;
    };
    // The letterbox bands: 160 x 120 tiles every 160 units (at most 12 a band) and an edge line
    // along each band's inner edge.
    class CEvent_Frame : public CCmnControl {
    public:
        static constexpr int kTiles = 12;
        // Slides the bands in or out; nothing when already so. Hiding while the manager is hidden
        // waits for the slide.
        void SetShown(bool on);
        void Draw() override;

        struct SBand {
            CPrimSprt tiles[kTiles];
            CPrimStretch3 edge;
        };
        SBand bands[2];  // 0 bottom, 1 top
        bool shown = false;
        bool slidingOut = false;
        std::uint32_t counter = 0;
        CCmnView* manager = nullptr;
    };

    CStillBgWinMgrBase();
    ~CStillBgWinMgrBase() override;
    CStillBgWinMgrBase(const CStillBgWinMgrBase&) = delete;
    CStillBgWinMgrBase& operator=(const CStillBgWinMgrBase&) = delete;

    // The set-up open of a frame: everything released and emptied, the manager and its windows
    // opened inactive, the manager hidden.
    bool Init();
    void Update() override;
    void Draw() override;

    void SwitchTo(int id, bool animate);
    // Replaces the stack by the list and shows its last id of 32 or less at once.
    void SetBackgroundList(const std::vector<SStillBgEntry>& list);

    SSlotPrims slots[2];
    CCmnInitAnimeWindow<CStillBgFrontWinBase> frontWindow;
    CEventEffectWin eventEffectWin;
    std::int32_t slotIds[2] = {-1, -1};
    std::vector<SStillBgEntry> stack;
    vhgl::CDX9TexContext* slotPictures[2] = {};
    CEffectSlot* effectsA[2] = {};
    CEffectSlot* effectsB[2] = {};
    CEvent_Frame eventFrame;
    bool switchPending = false;
    int currentSlot = 0;
    std::uint32_t counter = 0;
    std::uint32_t duration = 0;
    bool hiding = false;
    bool replaceMode = false;

protected:
    [[nodiscard]] int OtherSlot() const { return 1 - currentSlot; }
    [[nodiscard]] bool InSlot(int slot, int id) const { return slotIds[slot] == id; }
    static void LetGo(CEffectSlot*& handle);
    void LetGoSlot(int slot);
    void ReleaseAll();
    // The last id of 32 or less from the end of the stack; -1 when none.
    [[nodiscard]] int LastShownId() const;
    // Calls RunFrame until the counter is 0 or RunFrame gives nonzero, at most kStillBgWaitFrames
    // times; the last result.
    int WaitFade() const;
    void RestartAmbientUnlessLeaving() const;
    // Whether quit has been asked, or the strategy loop is leaving (mode 3 or more).
    [[nodiscard]] static bool Leaving();

private:
    void DrawSlot(int slot, std::uint32_t alpha);
};

class CStillBgWinMgr : public CCmnInitAnimeWindow<CStillBgWinMgrBase> {
public:
    // Pushes and shows a background and waits for its fade-in: the last RunFrame result.
    int PushBackground(int id, int value);
    // Pops the top: the last one fades out, hides the manager and restarts the ambient sound (true
    // when quit was asked, false when the loop is leaving, else the restart's result); otherwise
    // the next id of 32 or less cross-fades in (no wait; false).
    bool PopBackground();
    // The top of the stack becomes the id (a push on an empty stack).
    int ReplaceTopBackground(int id);
    // The first call since the last pop pushes and turns the replace mode on; later calls replace
    // the top, cross-fading when asked.
    int PushEventBackground(int id, bool crossFade);
    void PopEventBackground();
    // Empties the stack, fades out (the wait stops on a nonzero RunFrame), hides, lets go of both
    // slots and restarts the ambient sound unless leaving.
    void ClearBackgrounds();
    // Visible and the current slot holds background 0-3 or 28-30.
    [[nodiscard]] bool IsBackground0To3Or28To30() const;
    // A scene's background is up: the stack holds one.
    [[nodiscard]] bool HasSceneBackground() const { return !stack.empty(); }
    void SetEventFrameShown(bool on) { eventFrame.SetShown(on); }
    // The front window shown or hidden with its transition; hiding runs frames until it ends (at
    // most kStillBgWaitFrames, or until RunFrame gives nonzero).
    void SetFrontShown(bool on);
    // The front window shown with its transition and frames run until that ends, as a hiding
    // waits (a bond's cut-in plays over it).
    void ShowFrontAndWait();
    [[nodiscard]] bool IsFrontInTransition() const { return frontWindow.IsAnimationRunning(); }

    // The manager on its window layer: the transform-set control placed, the manager's own open,
    // the transform-reset control after it (the open's result); and off it again in the mirror
    // order around its own close.
    bool PutOnLayer() { return Init(); }
    void TakeOffLayer() { Term(); }
    // The frame steps: set up on the frame entered, taken off the frame left.
    void AttachToFrame();
    void DetachFromFrame();

private:
    int Show(int id, bool crossFade);
    void PopCommon(bool eventForm);
};

// Start-up's step: the manager from the game heap, once; false when the heap has no room.
[[nodiscard]] bool CreateStillBgWinMgr();
// Shutdown's step.
void ReleaseStillBgWinMgr();
// The one manager; null before CreateStillBgWinMgr.
[[nodiscard]] CStillBgWinMgr* GetStillBgWinMgr();
// For tests: a fresh manager in place of any before.
void ResetStillBgWinMgr();
