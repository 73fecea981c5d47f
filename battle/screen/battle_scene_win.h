// The battle presentation window: the full-screen banners of a field battle (its start, a routed
// unit, a fallen camp or broken gate, arriving reinforcements, the victory or defeat at its end).
// One window per battle on layer 16; while a presentation plays it runs the frames itself, the
// battle clock stands and the player can only skip. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/instances/anim_sequence.h"
#include "ui/instances/animators.h"
#include "ui/instances/prim_frame.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window.h"

class CBushou;
class CEffectSlot;
class CWarUnit;

inline constexpr int kBattleSceneLayer = 16;
inline constexpr int kBattleSceneNoLine = 50000;

// The presentation kinds.
enum : int {
    kSceneBattleStart = 0,
    kSceneVictory = 1,
    kSceneDefeat = 2,
    kSceneUnitRouted = 3,
    kSceneCampBanner = 4,
    kSceneGateBanner = 5,
    kScenePlainBanner = 6,
    kSceneChosenStart = 7,
    kSceneReinforcements = 8,
};

struct SPresentationRequest {
    int officer = -1;
    int kind = -1;
    // Officer banners: 1 the portrait at the left, 0 at the right; kind 8: the arrivals' side.
    std::uint8_t side = 1;
    // Kinds 1 and 2: the battle's result code.
    int extra = -1;
};

// The global presentation flag: set while a presentation or the tactic cut-in plays; the battle
// step then stands and the other battle windows hold back.
[[nodiscard]] bool IsBattlePresentationActive();
void SetBattlePresentationActive(bool on);

// One animated role of a presentation: a sequence over one prim and the items it may hold.
template <class T>
struct SSceneTrack {
    AnimSequence sequence;
    std::array<CAnimatorAlpha<T>, 2> alpha{};
    std::array<CAnimatorScale<T>, 2> scale{};
    std::array<CAnimatorScaleWH<T>, 2> scaleWH{};
    int alphas = 0;
    int scales = 0;
    int scalesWH = 0;

    // Re-targeted onto the prim, emptied.
    void Begin(T* prim) {
        sequence.Reset(prim);
        alphas = scales = scalesWH = 0;
    }
    void Alpha(int start, int duration, float from, float to);
    void Scale(int start, int duration, float from, float to, float baseWidth, float baseHeight);
    void ScaleWH(int start, int duration, float fromW, float fromH, float toW, float toH, float baseWidth,
                 float baseHeight);
    // Playing from counter 0; a loop length of 0 plays once.
    void Play(int loopLength = 0) {
        sequence.time = 0;
        sequence.loopLength = loopLength;
        sequence.running = 1;
    }
};

using SSpriteTrack = SSceneTrack<CPrimSprt>;
using SFontTrack = SSceneTrack<CPrimFont>;

// The prim groups, each queued as one range.
struct SSceneStartPrims {
    CPrimSprt dimmer;
    CPrimFrame<CPrimSprt> disc;
    CPrimFrame<CPrimSprt> flash;
    CPrimSprt bannerA;
    CPrimSprt bannerAGlow;
    CPrimSprt bannerABurst;
    CPrimSprt bannerBBurst;
    CPrimSprt emblemBurst;
    CPrimStretch3 plate;
    CPrimFont name;
    CPrimFont line;
};
struct SSceneBannerPrims {
    CPrimSprt dimmer;
    std::array<CPrimSprt, 3> portrait;
    CPrimSprt banner;
    CPrimSprt glow;
    CPrimSprt burst;
    CPrimStretch3 plate;
    CPrimFont name;
    CPrimFont line;
};
struct SSceneTitlePrims {
    CPrimSprt dimmer;
    CPrimSprt line;
    CPrimSprt title;
    CPrimSprt glow;
};
struct SSceneVictoryPrims {
    CPrimSprt dimmer;
    CPrimEffectCutInMiddleUI middle;
    CPrimFrame<CPrimSprt> disc;
    CPrimFrame<CPrimSprt> flash;
    CPrimSprt banner;
    CPrimSprt glow;
    CPrimSprt burst;
    CPrimSprt pulse;
    CPrimEffectCutInAfterUI after;
    CPrimStretch3 plate;
    CPrimFont name;
    CPrimFont line;
};
struct SSceneDefeatPrims {
    CPrimSprt dimmer;
    std::array<CPrimSprt, 3> portrait;
    CPrimSprt banner;
    CPrimEffectCutInAfterUI after;
    CPrimStretch3 plate;
    CPrimFont name;
    CPrimFont line;
};
struct SScenePlainPrims {
    CPrimSprt dimmer;
    CPrimSprt banner;
    CPrimSprt glow;
    CPrimSprt burst;
};

// A rectangle in screen pixels.
struct SSceneRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

class CBattleSceneWin : public CCmnControl {
public:
    CBattleSceneWin();
    ~CBattleSceneWin() override;
    CBattleSceneWin(const CBattleSceneWin&) = delete;
    CBattleSceneWin& operator=(const CBattleSceneWin&) = delete;

    void Update() override;
    void Draw() override;
    void Input() override;

    // Stores the request (kinds 3, 7 and 8 play at once); the kind.
    int RequestPresentation(const SPresentationRequest& request);
    // Plays the stored presentation modally and clears the request.
    void PlayPending();
    // The leader of the unit joins the arrivals of the side (leaders of 1300 or more are not kept).
    void AddArrivedUnit(CWarUnit* unit, int side);
    // A presentation waits to be played.
    [[nodiscard]] bool IsPending() const { return request.kind != -1; }
    void ClearRequest() { request = SPresentationRequest{}; }
    // What a click or the space bar does.
    void Skip();

    // ---- the timelines (battle_scene_timelines.cpp) ----
    void PlayBattleStartPresentation();
    void PlayPlainBanner();
    void PlayOfficerBanner(int bannerSprite);
    void PlayUnitRoutedPresentation();
    void PlayReinforcementPresentation(int side);
    void PlayVictoryPresentation();
    void PlayDefeatPresentation();
    void PlayResultTitle();
    void PlayVictoryScene();
    void PlayDefeatScene();
    void StartResultMusic();

    // ---- the common run ----
    // The begin steps: the flag, the field's windows closed, the interface layers off (kinds 0, 6
    // and 7), the clock and voice set, the window on its layer between its transforms.
    void BeginRun(int voiceTime, bool withOfficer);
    // The loop until the clock read before a frame reaches end (or a skip has folded the window).
    // Before each frame `beforeFrame` runs, when given.
    void RunLoop(int end, void (*beforeFrame)(CBattleSceneWin&) = nullptr);
    void EndRun();
    // The portrait rectangle of the officer banners in 1280 x 720 units, on the screen.
    [[nodiscard]] static SSceneRect MapPortraitRect(float x, float y, float w, float h, int screenW, int screenH);
    void SetNameParts(CPrimStretch3& plate, CPrimFont& name, CPrimFont& line, float plateWidth, int in, int inFor,
                      int out, int outFor);
    void SetDiscParts(CPrimSprt& disc, CPrimSprt& flash, int out);
    // The name and line texts into the fonts at the plate anchor.
    void DrawTexts(CPrimFont* name, CPrimFont* line, float anchorX, float anchorY);

    SSceneStartPrims start;
    SSceneBannerPrims banner;
    SSceneTitlePrims title;
    SSceneVictoryPrims victory;
    SSceneDefeatPrims defeat;
    SScenePlainPrims plain;

    CCmnSetVSTrans2D transform;
    CCmnResetVSTrans2D transformEnd{&transform};

    SPresentationRequest request;
    std::array<std::vector<const CBushou*>, 2> arrivedOfficers;
    std::array<std::vector<std::pair<CWarUnit*, int>>, 2> arrivedUnits;

    std::int32_t clock = 0;
    std::int32_t voiceTime = 0;
    std::int32_t face = -1;
    std::int32_t lineMessage = kBattleSceneNoLine;
    std::uint8_t voiceStarted = 0;
    std::uint8_t se262Played = 0;
    std::array<float, 4> worldPosition{};
    std::uint8_t commanderUnit = 0;
    std::int32_t phase = -1;
    std::uint8_t skip = 0;
    // A frame of the run returned nonzero (quit).
    std::uint8_t quitSeen = 0;
    std::int32_t voiceHandle = -1;
    std::uint8_t waitForVoice = 0;
    // The victory scene's fanfare, music and effects.
    std::uint32_t fanfareHandle = 0;
    std::uint8_t musicStarted = 0;
    std::uint8_t effectsStarted = 0;
    std::uint8_t effectsStopped = 0;
    std::array<CEffectSlot*, 2> effects{};
    // What the last presentations left behind: the routed unit's effect kinds, the result title's
    // sprite and the unit of the reinforcements pinged on the minimap.
    std::vector<int> routedEffects;
    int titleShown = -1;
    int pingedUnit = -1;

    // S0 to S11 (S3 a row of three).
    SSpriteTrack s0;
    SSpriteTrack s1;
    SSpriteTrack s2;
    std::array<SSpriteTrack, 3> s3;
    SSpriteTrack s4;
    SSpriteTrack s5;
    SSpriteTrack s6;
    SSpriteTrack s7;
    SSpriteTrack s8;
    SSpriteTrack s9;
    SFontTrack s10;
    SFontTrack s11;

private:
    void StepTracks();
    void StartLineVoice();
    [[nodiscard]] bool HoldsForVoice() const;
    void DrawSpeakingPortrait(std::array<CPrimSprt, 3>& layers, int sideFlag);
    void DrawDisc(CPrimSprt* disc, CPrimSprt* flash);
    void DrawStart();
};

// The window of the battle, or none between battles.
[[nodiscard]] CBattleSceneWin* GetBattleSceneWin();
// Builds the window when there is none (from the game heap); null when it cannot be had.
CBattleSceneWin* CreateBattleSceneWin();
void DestroyBattleSceneWin();

// The banner voices: the officer's voice kind (0-42) through table A or B; the line message id
// goes to *message (50000 when none). PlayBannerVoiceB gives the voice handle.
bool PlayBannerVoiceA(int officer, int* message);
int PlayBannerVoiceB(int officer, int* message);
// The voice id of the tables for a voice kind; -1 for a kind of 43 or more.
[[nodiscard]] int BannerVoiceA(int voiceKind);
[[nodiscard]] int BannerVoiceB(int voiceKind);

// The frame step of the presentations and of the tactic cut-in, and the voice test: RunFrame and
// the voice manager unless a test has put its own in.
struct SBattleSceneHooks {
    int (*runFrame)() = nullptr;
    bool (*voiceBusy)(int channel) = nullptr;
};
void InstallBattleSceneHooks(const SBattleSceneHooks& hooks);
[[nodiscard]] int RunBattleSceneFrame();
[[nodiscard]] bool IsBattleSceneVoiceBusy(int channel);
