// Windows that fade (and some slide) into view when their layer is switched on and out of view
// when it is switched off. A concrete window class T is wrapped in CCmnAnimeWindowBase<T>, which
// adds the pair of transform controls that stand before and after the window on its layer, the
// animation's parameters and four flags, and replaces T's visibility test, set visible and
// per-frame update. The animation state itself lives in a plain core (CAnimeWindowState) so the
// template only forwards to it and to T's own operations.
#pragma once

#include <cstdint>
#include <type_traits>

#include "ui/toolkit/window.h"

// The layer state the step reads of a layer index: that layer's for 0-18, steady otherwise.
[[nodiscard]] int GetAnimeLayerState(int layer);

class CAnimeWindowState {
public:
    CAnimeWindowState() = default;
    // The reset control points at this object's own set control: never copied.
    CAnimeWindowState(const CAnimeWindowState&) = delete;
    CAnimeWindowState& operator=(const CAnimeWindowState&) = delete;

    // No parent or a visible parent, the own flag on and not closed.
    [[nodiscard]] bool IsAnimeVisible(const CCmnView& window) const;
    // After T's own set visible: showing a closed window (while it reacts only when shown) ends
    // the closed state at rest.
    void AfterSetVisible(bool on);
    // The animation step of one frame (before T's own update): the window's layer state starts
    // an open or a close, a finished close turns closed, and the window's animating flag follows
    // the running animation.
    void Step(CCmnView& window);
    // Starts an animation of the kind with the window's start values.
    void StartAnimation(int kind, int duration);
    // An animation runs: a kind and a step counter below its duration.
    [[nodiscard]] bool IsAnimationRunning() const;
    // The window's own open and close, started only while the window is shown: the update then
    // follows them, not the layer, until they end.
    void OwnOpen(const CCmnView& window);
    void OwnClose(const CCmnView& window);
    // At rest, as built: no animation, neither closing nor closed. A window set up again (the
    // next game's screen) does not finish a close that the last one left half done.
    void ResetAnimation();

    CCmnSetVSTrans2D setTransform;
    CCmnResetVSTrans2D resetTransform{&setTransform};
    std::int32_t openDuration = 15;
    std::int32_t closeDuration = 15;
    float startAlpha = 0.0f;
    float startScale = 1.0f;
    float startOffsetX = 0.0f;
    float startOffsetY = 0.0f;
    std::uint8_t ownAnimation = 0;
    std::uint8_t closing = 0;
    std::uint8_t closed = 0;
    std::uint8_t reactOnlyWhenShown = 1;
};

template <class T>
class CCmnAnimeWindowBase : public T, public CAnimeWindowState {
public:
    [[nodiscard]] bool IsVisible() const override { return IsAnimeVisible(*this); }
    void SetVisible(bool on) override {
        T::SetVisible(on);
        AfterSetVisible(on);
    }
    void Update() override {
        Step(*this);
        T::Update();
    }
    // T's own input, kept from running while the window animates.
    void Input() override {
        if (this->IsBusy()) return;
        T::Input();
    }

protected:
    // The transform bracket around T's operation: the set control before everything the
    // operation appends to the window's layer, the reset control after it.
    template <class Op>
    auto Bracket(Op op) {
        ResetControlTransform(setTransform);
        this->AddChild(&setTransform, kWindowLayerCount);
        if constexpr (std::is_void_v<decltype(op())>) {
            op();
            this->AddChild(&resetTransform, kWindowLayerCount);
        } else {
            auto result = op();
            this->AddChild(&resetTransform, kWindowLayerCount);
            return result;
        }
    }
    // Its mirror: the reset control off, T's operation, the set control off.
    template <class Op>
    void Unbracket(Op op) {
        ResetControlTransform(setTransform);
        this->RemoveChild(&resetTransform);
        op();
        this->RemoveChild(&setTransform);
    }

    void SetStartOffset(float x, float y) {
        openDuration = 15;
        closeDuration = 15;
        startAlpha = 0.0f;
        startScale = 1.0f;
        startOffsetX = x;
        startOffsetY = y;
    }
};

// The modal runs. A run's loop is T's own, reached through a plain function over the window.
using AnimeRunLoop = bool (*)(void* window);

// How a run over the dimming filter treats the filter, one row per named run.
enum class EFilterPartsWhen : std::uint8_t {
    kShownHere,             // this run showed the manager and it is still shown after the loop
    kLoopFalse,             // the loop returned false
    kAlways,
    kAnimatedInOrShownHere,  // the run animated in, or it showed the manager
    kShownHereOrLoopFalseNotAnimatedIn,  // it showed the manager, or the loop returned false in a
                                         // run that did not animate in
    kShownHereAndLoopFalse               // it showed the manager and the loop returned false
};
struct SFilteredRunPolicy {
    bool animateInByCaller = false;  // false: always animated in
    bool returnOnTrue = false;       // a true loop result returns at once, nothing closed
    EFilterPartsWhen closeParts = EFilterPartsWhen::kShownHere;
    EFilterPartsWhen hideManager = EFilterPartsWhen::kShownHere;
    bool returnOnTrueOnlyNotAnimatedIn = false;  // the return on true only in a run that did not animate in
    bool alwaysTrue = false;                     // the loop's result is dropped and the run gives true
};
inline constexpr SFilteredRunPolicy kFilterRun{};
inline constexpr SFilteredRunPolicy kKeepFilterRun{false, false, EFilterPartsWhen::kLoopFalse,
                                                   EFilterPartsWhen::kLoopFalse};
inline constexpr SFilteredRunPolicy kMenuRun{true, true, EFilterPartsWhen::kAlways,
                                             EFilterPartsWhen::kAnimatedInOrShownHere};
inline constexpr SFilteredRunPolicy kNoResultRun{false, false, EFilterPartsWhen::kShownHere,
                                                 EFilterPartsWhen::kShownHere, false, true};
inline constexpr SFilteredRunPolicy kFilterUntilFalseRun{false, false, EFilterPartsWhen::kShownHereAndLoopFalse,
                                                         EFilterPartsWhen::kShownHereAndLoopFalse};
inline constexpr SFilteredRunPolicy kOpenedRun{true, true, EFilterPartsWhen::kShownHereOrLoopFalseNotAnimatedIn,
                                               EFilterPartsWhen::kShownHere, true, false};

// Calls RunFrame while the window's, the filter window's or the caption window's animation
// runs (in that order); a nonzero RunFrame ends the wait at once. Either may be null.
void WaitAnimeWindows(const CAnimeWindowState* window, bool withFilter);
// The plain run: own open, wait, the loop, and (when asked) own close and wait.
[[nodiscard]] bool RunAnimeModal(CAnimeWindowState& state, const CCmnView& window, bool closeAfter, AnimeRunLoop loop,
                                 void* self);
// The run over the dimming filter and its caption, by the policy; without the filter's manager,
// the window's own open, loop and close by the same policy.
[[nodiscard]] bool RunFilteredModal(const SFilteredRunPolicy& policy, CAnimeWindowState& state,
                                    const CCmnView& window, bool animateIn, AnimeRunLoop loop, void* self);
// The selection run: layers 8 and 1 on and layer 2 forced on (when asked), own open, T's
// selection, the minimap by the screen mode, the layers off again, own close.
[[nodiscard]] bool RunSelectStageModal(CAnimeWindowState& state, const CCmnView& window, bool showMapLayers,
                                       AnimeRunLoop selection, void* self);

// Opened and closed with its layer's transform bracket round the window.
template <class T>
class CCmnAnimeWindow : public CCmnAnimeWindowBase<T> {
public:
    void Open() override {
        this->Bracket([this] { T::Open(); });
    }
    void Close() override {
        this->Unbracket([this] { T::Close(); });
    }
    // Opens with its own animation, runs T's loop and returns its result; closes with its own
    // animation when asked to. The window stays on its layer: the caller closes it.
    bool RunModal(bool closeAfter = true) {
        return RunAnimeModal(*this, *this, closeAfter, &CCmnAnimeWindow::CallRunLoop, this);
    }

protected:
    static bool CallRunLoop(void* self) { return static_cast<CCmnAnimeWindow*>(self)->T::RunLoop(); }
};

// A modal dialog over the dimming filter: the outermost run brings the filter and caption in
// with the window and takes them out with it.
template <class T>
class CCmnAnimeWindowWithFilter : public CCmnAnimeWindow<T> {
public:
    bool RunModal() { return Run(kFilterRun, true); }
    // Leaves the filter up when the loop returns true.
    bool RunModalKeepFilter() { return Run(kKeepFilterRun, true); }
    // A chosen entry returns at once, without a close; animateIn false plays no open.
    bool RunMenuModal(bool animateIn) { return Run(kMenuRun, animateIn); }
    // The plain run whose loop leaves its choice in the window: always true.
    bool RunModalNoResult() { return Run(kNoResultRun, true); }
    // The plain run, or, for a window its caller has already opened, no open; a true result then
    // returns at once and leaves the window and the filter as they are, and a false one takes
    // the filter's two windows out even when the filter was up before.
    bool RunModalOpened(bool alreadyOpen) { return Run(kOpenedRun, !alreadyOpen); }
    // The plain run that takes the filter it showed away only when the loop returns false.
    bool RunModalUntilFalse() { return Run(kFilterUntilFalseRun, true); }

private:
    bool Run(const SFilteredRunPolicy& policy, bool animateIn) {
        return RunFilteredModal(policy, *this, *this, animateIn, &CCmnAnimeWindowWithFilter::CallRunLoop,
                                static_cast<CCmnAnimeWindow<T>*>(this));
    }
};
// A map-target selection window: three main-screen layers shown around the selection (when
// asked), and the minimap set by the selection kind. T's selection is its own RunPick, called
// without the virtual call, so that a final class may make its run the pick slot.
template <class T>
class CCmnAnimeWindowSelectStage : public CCmnAnimeWindow<T> {
public:
    // A selection window destroyed while open closes here, through its transform bracket, while
    // the bracket's controls still live (T's own destructor runs after them).
    ~CCmnAnimeWindowSelectStage() override {
        if constexpr (requires(const T& t) { t.IsSelectionOpen(); }) {
            if (T::IsSelectionOpen()) this->Close();
        }
    }
    bool RunModal(bool showMapLayers) {
        return RunSelectStageModal(*this, *this, showMapLayers, &CCmnAnimeWindowSelectStage::CallRunPick,
                                   static_cast<CCmnAnimeWindowSelectStage*>(this));
    }

private:
    static bool CallRunPick(void* self) { return static_cast<CCmnAnimeWindowSelectStage*>(self)->T::RunPick(); }
};

inline constexpr float kAnimeSlide = 50.0f;

template <class T>
class CCmnAnimeWindowLeft : public CCmnAnimeWindow<T> {
public:
    CCmnAnimeWindowLeft() { this->SetStartOffset(-kAnimeSlide, 0.0f); }
};
template <class T>
class CCmnAnimeWindowRight : public CCmnAnimeWindow<T> {
public:
    CCmnAnimeWindowRight() { this->SetStartOffset(kAnimeSlide, 0.0f); }
};
template <class T>
class CCmnAnimeWindowUpper : public CCmnAnimeWindow<T> {
public:
    CCmnAnimeWindowUpper() { this->SetStartOffset(0.0f, -kAnimeSlide); }
};
template <class T>
class CCmnAnimeWindowLower : public CCmnAnimeWindow<T> {
public:
    CCmnAnimeWindowLower() { this->SetStartOffset(0.0f, kAnimeSlide); }
};

// Set up once inside its bracket and then only shown and hidden: T's Init sets the window up and
// opens it hidden; Term takes it off again through T's Close.
template <class T>
class CCmnInitAnimeWindow : public CCmnAnimeWindowBase<T> {
public:
    bool Init() {
        this->ResetAnimation();
        return this->Bracket([this] { return T::Init(); });
    }
    void Term() {
        this->Unbracket([this] { T::Close(); });
    }
};

// Its transform controls stand on no layer: it drives them itself around its step.
template <class T>
class CCmnInitAnimeWindowWithoutControl : public CCmnAnimeWindowBase<T> {
public:
    // T's Init at rest; the controls take the window as parent and its layer, and join no list.
    void Init() {
        this->ResetAnimation();
        (void)T::Init();
        for (CCmnControl* control : {static_cast<CCmnControl*>(&this->setTransform),
                                     static_cast<CCmnControl*>(&this->resetTransform)}) {
            control->parent = this;
            if (this->layer >= 0 && this->layer < kWindowLayerCount) control->layer = this->layer;
        }
    }
    // Taken down: the controls lose their owner, T's entry list is emptied (T::ClearEntryList)
    // and the window closes as a plain window.
    void Detach() {
        this->setTransform.parent = nullptr;
        this->resetTransform.parent = nullptr;
        T::ClearEntryList();
        this->CCmnWindow::Close();
    }
    void Update() override {
        this->setTransform.Update();
        CCmnAnimeWindowBase<T>::Update();
        this->resetTransform.Update();
    }
    void Draw() override {
        this->setTransform.Draw();
        CCmnAnimeWindowBase<T>::Draw();
        this->resetTransform.Draw();
    }
    void DrawPass() override {
        this->setTransform.DrawPass();
        CCmnAnimeWindowBase<T>::DrawPass();
        this->resetTransform.DrawPass();
    }
    void Input() override {
        this->setTransform.Input();
        CCmnAnimeWindowBase<T>::Input();
        this->resetTransform.Input();
    }
};

template <class T>
class CCmnInitAnimeWindowLeft : public CCmnInitAnimeWindow<T> {
public:
    CCmnInitAnimeWindowLeft() { this->SetStartOffset(-kAnimeSlide, 0.0f); }
};
template <class T>
class CCmnInitAnimeWindowRight : public CCmnInitAnimeWindow<T> {
public:
    CCmnInitAnimeWindowRight() { this->SetStartOffset(kAnimeSlide, 0.0f); }
};
template <class T>
class CCmnInitAnimeWindowUpper : public CCmnInitAnimeWindow<T> {
public:
    CCmnInitAnimeWindowUpper() { this->SetStartOffset(0.0f, -kAnimeSlide); }
};
