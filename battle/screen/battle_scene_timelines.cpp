// The timelines of the battle presentations: what each prim shows, where, and how its items run.
// Times are presentation-clock values (2 a frame).
#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/frame_services.h"
#include "app/screen_settings.h"
#include "battle/ai/unit_contacts.h"
#include "battle/battle_records.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/war_field.h"
#include "battle/unit_passes.h"
#include "battle/war_unit.h"
#include "data/bushou.h"
#include "engine/system/math_types.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "rules/army_command.h"
#include "sound/game_sound.h"
#include "sound/situation_music.h"
#include "sound/sound_entry.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/battle_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/sprite_setters.h"

namespace {

// This number goes through GetSituationTrack before PlayBgm sees it, so it need not be the track
// that plays.
constexpr int kTimelineResultMusic = 30;
constexpr int kTimelineEffectLayerMiddle = 9;
constexpr int kTimelineEffectLayerAfter = 10;

[[nodiscard]] float TimelineW() { return static_cast<float>(GetScreenWidth()); }
[[nodiscard]] float TimelineH() { return static_cast<float>(GetScreenHeight()); }

void TimelineSe(int number, std::uint32_t* handle = nullptr) {
    // After a quit request nothing is played and the handle is not written, so a caller that reads
    // it later must give it a value first.
    if (frame_services::IsQuitRequested()) return;
    (void)PlaySe(number, 1.0f, handle);
}

// A banner sprite: the atlas sprite at the rectangle, alpha 0, shown; the filter nibble set and,
// for a glow copy, blend 1.
void TimelineSprite(CPrimSprt& prim, int sprite, float x, float y, float w, float h, bool glow) {
    prim.SetBox({x, y}, {w, h});
    SetPrimSpriteRect(g_RscStationTable, &prim, static_cast<RSC_SPRITE_ID>(sprite), {x, y}, {w, h});
    prim.SetScaleMode(2);
    prim.SetBlendIndex(glow ? 1 : 0);
    // The sprite starts transparent and depends on its track's Alpha items to be seen. A sprite
    // set up without a playing track would stay invisible.
    prim.colour = WithAlpha(prim.colour, 0);
    prim.SetHidden(false);
}

// A face prim: its rectangle, alpha 0, shown; the face is drawn into it each frame.
void TimelineFace(CPrimSprt& prim, float x, float y, float w, float h, bool glow) {
    prim.SetBox({x, y}, {w, h});
    prim.SetBlendIndex(glow ? 1 : 0);
    prim.colour = WithAlpha(prim.colour, 0);
    prim.SetHidden(false);
}

// The dimmer is a plain black fill that halves the screen: without a texture of its own it must
// not sample the picture bound last (a font page, say, when a text was drawn just before it), and
// it blends by its own alpha, not by the frame's, which the field leaves at 0 or 1 and which
// turned the field's bright parts black while leaving the rest undimmed.
void TimelineDimmer(CPrimSprt& prim) {
    prim.texture = nullptr;
    prim.SetPixelIndex(kPixelIndexUntextured);
    prim.SetBox({0.0f, 0.0f}, {TimelineW(), TimelineH()});
    prim.SetBlendIndex(kBlendAlpha);
    // Zero is black with alpha 0; the s0 track then raises the alpha to 0.5, which gives the
    // half-dark screen.
    prim.colour = 0;
    prim.SetHidden(false);
}

// The width is the caller's, but the height is fixed at 128. SetNameParts supplies the position
// and the fades.
void TimelinePlate(CPrimStretch3& prim, float x, float y, float w) {
    prim.SetBox({x, y}, {w, 128.0f});
    SetBattleSerifuPlate(&prim, {x, y}, w, 0);
    prim.colour = WithAlpha(prim.colour, 0);
    prim.SetHidden(false);
}

// A font prim carries its alpha in a field of its own, so it cannot use WithAlpha on a colour as
// the sprites do.
void TimelineFont(CPrimFont& prim) {
    prim.alpha = 0;
    prim.SetHidden(false);
}

// The effect on the screen layer at a scale, with its vertical offset when asked.
CEffectSlot* TimelineScreenEffect(int kind, int layer, float scale, bool offset, float offsetY) {
    CRenderManager* manager = GetRenderManager();
    // The result is null without a render manager, and the play call's own result may be null too.
    // Callers store it unchecked, because TimelineFadeEffect accepts null.
    if (manager == nullptr) return nullptr;
    CEffectSlot* slot = manager->PlayEffectAtPositionScaled(kind, vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f}, nullptr, layer, scale);
    if (slot != nullptr && offset) {
        slot->overrideBOn = true;
        slot->overrideB = offsetY;
    }
    return slot;
}

// The battle unit (0-19) whose leader or one of two deputies is the officer; -1 none.
[[nodiscard]] int TimelineUnitOfOfficer(int officer) {
    // The search returns the first match in index order and passes over empty indexes and units
    // without a record.
    for (int i = 0; i < 20; ++i) {
        const CWarUnit* unit = FindWarUnitByIndex(i);
        if (unit == nullptr || unit->record == nullptr) continue;
        if (GetBattleButaiLeader(unit->record) == officer || GetBattleButaiDeputy(unit->record, 0) == officer ||
            GetBattleButaiDeputy(unit->record, 1) == officer)
            return i;
    }
    return -1;
}

// The slot is taken by reference and set to null, so a second call on the same slot does nothing
// and no pointer to a fading effect is kept.
void TimelineFadeEffect(CEffectSlot*& slot) {
    if (slot != nullptr) slot->FadeOut();
    slot = nullptr;
}

// Before each frame of the victory scene: the music once the fanfare ends, the two effects.
void BeforeVictoryFrame(CBattleSceneWin& w) {
    if (w.musicStarted == 0) {
        // Without a sound manager the fanfare counts as over, so the music is not held back.
        // StartResultMusic sets musicStarted, which keeps this from running again on later frames.
        const bool fanfareOver = GetActiveSeManager() == nullptr || !IsSePlaying(w.fanfareHandle);
        if (fanfareOver) w.StartResultMusic();
    }
    // The clock moves in steps, so the test is "past 30" with a flag and not "equal to 30"; the
    // flag makes it happen once per scene.
    if (w.clock > 30 && w.effectsStarted == 0) {
        const float h = TimelineH();
        // The first effect is fitted to the screen height: at 1080 the scale is 720 / 1080 = 0.667
        // and the offset -(360 x 0.0365 x 0.5) = -6.57, while at 720 they are 1 and 0. The second
        // effect takes neither adjustment.
        w.effects[0] = TimelineScreenEffect(251, kTimelineEffectLayerAfter, 720.0f / h, true, -(h - 720.0f) * 0.0365f * 0.5f);
        w.effects[1] = TimelineScreenEffect(252, kTimelineEffectLayerMiddle, 1.0f, false, 0.0f);
        w.effectsStarted = 1;
    }
    // The effects start to fade at about the time the scene's banner, disc and plate do. Setting
    // effectsStopped tells PlayVictoryScene that it has no clean-up left to do.
    if (w.clock > 268 && w.effectsStopped == 0) {
        TimelineFadeEffect(w.effects[0]);
        TimelineFadeEffect(w.effects[1]);
        w.effectsStopped = 1;
    }
}

// Like the victory version, but with one effect, started after 70, and no music to wait for.
void BeforeDefeatFrame(CBattleSceneWin& w) {
    if (w.clock > 70 && w.effectsStarted == 0) {
        const float h = TimelineH();
        w.effects[0] = TimelineScreenEffect(253, kTimelineEffectLayerAfter, 720.0f / h, true, -(h - 720.0f) * 0.0365f * 0.5f);
        w.effectsStarted = 1;
    }
    if (w.clock > 268 && w.effectsStopped == 0) {
        TimelineFadeEffect(w.effects[0]);
        w.effectsStopped = 1;
    }
}

}  // namespace

// The plate and both texts: shown at alpha 0, fading in at `in` over `inFor` and out at `out`
// over `outFor`, each with its own two items.
void CBattleSceneWin::SetNameParts(CPrimStretch3& plate, CPrimFont& name, CPrimFont& line, float plateWidth, int in,
                                   int inFor, int out, int outFor) {
    // The left edge is worked out for a 940 plate whatever plateWidth is: on a 1280 screen it is
    // (1280 - 940) / 2 = 170, so a 900 plate ends 40 sooner on the right.
    TimelinePlate(plate, (TimelineW() - 940.0f) / 2.0f, TimelineH() - 171.0f, plateWidth);
    s9.Begin(&plate);
    s9.Alpha(in, inFor, 0.0f, 1.0f);
    s9.Alpha(out, outFor, 1.0f, 0.0f);
    s9.Play();
    // The name runs on s10 and the line on s11. Together with s9 these tracks are begun and played
    // here, so a presentation that calls this must not use them for other prims or list them in
    // its own Play loop.
    for (auto [font, track] : {std::pair{&name, &s10}, std::pair{&line, &s11}}) {
        TimelineFont(*font);
        track->Begin(font);
        track->Alpha(in, inFor, 0.0f, 1.0f);
        track->Alpha(out, outFor, 1.0f, 0.0f);
        track->Play();
    }
}

// The portrait disc growing from nothing and its brighter copy swelling away.
void CBattleSceneWin::SetDiscParts(CPrimSprt& disc, CPrimSprt& flash, int out) {
    // Uses s1 and s2 and plays them itself. The disc grows from 10 to 18, and the flash starts at
    // 18, when the disc has just reached full size, so it seems to swell out of it to 1.5 times
    // while fading.
    TimelineFace(disc, 299.0f, 19.0f, 683.0f, 683.0f, false);
    s1.Begin(&disc);
    s1.Alpha(10, 8, 0.0f, 1.0f);
    s1.Alpha(out, 8, 1.0f, 0.0f);
    s1.Scale(10, 8, 0.0f, 1.0f, 683.0f, 683.0f);
    s1.Play();
    TimelineFace(flash, 299.0f, 19.0f, 683.0f, 683.0f, true);
    s2.Begin(&flash);
    s2.Alpha(18, 20, 1.0f, 0.0f);
    s2.Scale(18, 20, 1.0f, 1.5f, 683.0f, 683.0f);
    s2.Play();
}

// ---------------------------------------------------------------------------------------------
// The battle start (kinds 0 and 7) and the plain banner (kind 6)

void CBattleSceneWin::PlayBattleStartPresentation() {
    // 70 is also when the plate and texts begin to fade in below.
    BeginRun(70, true);
    // Phase -1 is used by the presentations with a single run; the result presentations use 0 for
    // the title and 1 for the scene.
    phase = -1;
    TimelineSe(256);
    const bool chosen = request.kind == kSceneChosenStart;
    const int spriteA = chosen ? 739 : 727;
    const int spriteB = chosen ? 740 : 728;
    const float W = TimelineW();
    const float H = TimelineH();
    SSceneStartPrims& p = start;
    TimelineDimmer(p.dimmer);
    s0.Begin(&p.dimmer);
    s0.Alpha(0, 8, 0.0f, 0.5f);
    // The last fade ends at 112 + 8 = 120, the length given to RunLoop. At 2 a frame that is 60
    // frames. Moving an item later means lengthening the loop as well.
    s0.Alpha(112, 8, 0.5f, 0.0f);
    SetDiscParts(p.disc, p.flash, 112);
    const float bx = (W - 400.0f) / 2.0f;
    const float by = H - 289.0f;
    TimelineSprite(p.bannerA, spriteA, bx, by, 400.0f, 128.0f, false);
    s4.Begin(&p.bannerA);
    s4.Alpha(30, 8, 0.0f, 1.0f);
    s4.Alpha(102, 6, 1.0f, 0.0f);
    // The banner comes in four times as wide and closes to its normal width by 38. On the way out
    // it stretches to five times, but its alpha is gone by 108, well before the stretch ends at
    // 120.
    s4.ScaleWH(30, 8, 4.0f, 1.0f, 1.0f, 1.0f, 400.0f, 128.0f);
    s4.ScaleWH(102, 18, 1.0f, 1.0f, 5.0f, 1.0f, 400.0f, 128.0f);
    TimelineSprite(p.bannerAGlow, spriteA, bx, by, 400.0f, 128.0f, true);
    s5.Begin(&p.bannerAGlow);
    // Glow and burst start at 40, just after the banner has settled at 38. The glow fades in
    // place, while the burst doubles in size.
    s5.Alpha(40, 28, 1.0f, 0.0f);
    TimelineSprite(p.bannerABurst, spriteA, bx, by, 400.0f, 128.0f, true);
    s6.Begin(&p.bannerABurst);
    s6.Alpha(40, 28, 1.0f, 0.0f);
    s6.Scale(40, 28, 1.0f, 2.0f, 400.0f, 128.0f);
    // The second sprite has no steady banner; it appears only as this burst when the first one
    // leaves at 102.
    TimelineSprite(p.bannerBBurst, spriteB, bx, by, 400.0f, 128.0f, true);
    s7.Begin(&p.bannerBBurst);
    s7.Alpha(102, 18, 1.0f, 0.0f);
    s7.Scale(102, 18, 1.0f, 5.0f, 400.0f, 128.0f);
    TimelineSprite(p.emblemBurst, 729, (W - 256.0f) / 2.0f, H - 353.0f, 256.0f, 256.0f, true);
    s8.Begin(&p.emblemBurst);
    s8.Alpha(102, 18, 1.0f, 0.0f);
    s8.Scale(102, 18, 0.0f, 5.0f, 256.0f, 256.0f);
    SetNameParts(p.plate, p.name, p.line, 940.0f, 70, 6, 102, 18);
    // Only the tracks begun directly in this method are started here; s1, s2 and s9 to s11 are
    // already playing from the two helpers.
    for (SSpriteTrack* t : {&s0, &s4, &s5, &s6, &s7, &s8}) t->Play();
    RunLoop(120);
    EndRun();
}

void CBattleSceneWin::PlayPlainBanner() {
    BeginRun(0, false);
    voiceStarted = 1;  // no voice
    phase = -1;
    TimelineSe(262);
    const SPrimPoint size = GetSpriteSize(742);
    const float W = TimelineW();
    const float H = TimelineH();
    // The banner takes its size from the sprite, so it stays centred if the picture changes; the
    // other banners have their sizes written out.
    const float x = W / 2.0f - size.x / 2.0f;
    const float y = H / 2.0f - size.y / 2.0f;
    SScenePlainPrims& p = plain;
    TimelineDimmer(p.dimmer);
    s0.Begin(&p.dimmer);
    s0.Alpha(0, 8, 0.0f, 0.5f);
    s0.Alpha(178, 8, 0.5f, 0.0f);
    TimelineSprite(p.banner, 742, x, y, size.x, size.y, false);
    s4.Begin(&p.banner);
    s4.Alpha(10, 8, 0.0f, 1.0f);
    s4.Alpha(168, 18, 1.0f, 0.0f);
    s4.ScaleWH(10, 8, 3.0f, 1.0f, 1.0f, 1.0f, size.x, size.y);
    // The banner leaves by widening to three times while its height falls to nothing, so it closes
    // into a line.
    s4.ScaleWH(168, 18, 1.0f, 1.0f, 3.0f, 0.0f, size.x, size.y);
    TimelineSprite(p.glow, 742, x, y, size.x, size.y, true);
    s5.Begin(&p.glow);
    s5.Alpha(20, 28, 1.0f, 0.0f);
    TimelineSprite(p.burst, 742, x, y, size.x, size.y, true);
    s6.Begin(&p.burst);
    s6.Alpha(20, 28, 1.0f, 0.0f);
    s6.Scale(20, 28, 1.0f, 2.0f, size.x, size.y);
    for (SSpriteTrack* t : {&s0, &s4, &s5, &s6}) t->Play();
    // 186 is where both closing fades end: 168 + 18 for the banner and 178 + 8 for the dimmer.
    RunLoop(186);
    EndRun();
}

// ---------------------------------------------------------------------------------------------
// The officer banners (kinds 3, 4, 5 and 8)

void CBattleSceneWin::PlayOfficerBanner(int bannerSprite) {
    // Shared by the officer presentations, which differ in the banner sprite and in what they do
    // before and after. The officer and side come from request, so these must be set before the
    // call.
    BeginRun(50, true);
    phase = -1;
    TimelineSe(256);
    // Everything stands on the screen in effect, the plate as the banner.
    const float W = TimelineW();
    const float H = TimelineH();
    SSceneBannerPrims& p = banner;
    TimelineDimmer(p.dimmer);
    s0.Begin(&p.dimmer);
    s0.Alpha(0, 8, 0.0f, 0.5f);
    s0.Alpha(172, 8, 0.5f, 0.0f);
    const float bx = (W - 572.0f) / 2.0f;
    const float by = H - 289.0f;
    TimelineSprite(p.banner, bannerSprite, bx, by, 572.0f, 128.0f, false);
    s4.Begin(&p.banner);
    s4.Alpha(10, 8, 0.0f, 1.0f);
    s4.Alpha(162, 6, 1.0f, 0.0f);
    s4.ScaleWH(10, 8, 3.0f, 1.0f, 1.0f, 1.0f, 572.0f, 128.0f);
    s4.ScaleWH(162, 18, 1.0f, 1.0f, 3.0f, 0.0f, 572.0f, 128.0f);
    TimelineSprite(p.glow, bannerSprite, bx, by, 572.0f, 128.0f, true);
    s5.Begin(&p.glow);
    s5.Alpha(20, 28, 1.0f, 0.0f);
    TimelineSprite(p.burst, bannerSprite, bx, by, 572.0f, 128.0f, true);
    s6.Begin(&p.burst);
    s6.Alpha(20, 28, 1.0f, 0.0f);
    s6.Scale(20, 28, 1.0f, 2.0f, 572.0f, 128.0f);
    // Side 1 has its portrait at the left and any other side at 860, to the right; the mapping
    // then fits the rectangle to the actual screen.
    const SSceneRect r = MapPortraitRect(request.side == 1 ? 0.0f : 860.0f, 300.0f, 422.0f, 600.0f, GetScreenWidth(),
                                         GetScreenHeight());
    // The portrait prims lie on one another in the same rectangle, each with its own s3 track but
    // identical times, so they fade as one picture.
    for (std::size_t i = 0; i < p.portrait.size(); ++i) {
        TimelineFace(p.portrait[i], r.x, r.y, r.w, r.h, false);
        s3[i].Begin(&p.portrait[i]);
        s3[i].Alpha(50, 18, 0.0f, 1.0f);
        s3[i].Alpha(172, 8, 1.0f, 0.0f);
        s3[i].Play();
    }
    SetNameParts(p.plate, p.name, p.line, 940.0f, 50, 6, 162, 18);
    for (SSpriteTrack* t : {&s0, &s4, &s5, &s6}) t->Play();
    // The banner, plate and texts end at 162 + 18 = 180 and the portrait and dimmer at 172 + 8 =
    // 180, so the loop stops as the last of them is gone.
    RunLoop(180);
    EndRun();
}

void CBattleSceneWin::PlayUnitRoutedPresentation() {
    PlayOfficerBanner(731);
    // The effects stand at the unit once the banner has gone, skipped or not.
    if (CRenderManager* manager = GetRenderManager()) {
        const vhgl::S_VECTOR4 at{worldPosition[0], worldPosition[1], worldPosition[2], 1.0f};
        const vhgl::S_VECTOR4 above{worldPosition[0], worldPosition[1] + 500.0f, worldPosition[2], 1.0f};
        const vhgl::S_VECTOR4 facing{0.0f, 0.0f, 1.0f, 0.0f};
        (void)manager->PlayEffectAt(7, at, facing, 1.0f, 1.0f, nullptr, 0);
        (void)manager->PlayEffectAt(commanderUnit != 0 ? 130 : 80, above, facing, 1.0f, 1.0f, nullptr, 0);
    }
    // The list holds effect numbers, not slots, and is filled even when there was no render
    // manager to play them.
    routedEffects.push_back(7);
    routedEffects.push_back(commanderUnit != 0 ? 130 : 80);
    // The position is used up here, so it has to be set again before the next rout is shown.
    worldPosition = {};
}

void CBattleSceneWin::PlayReinforcementPresentation(int side) {
    // Cleared first, so an empty arrival list leaves no officer from an earlier request and the
    // method returns without a banner.
    request.officer = -1;
    // Side 1 reads list 0 and any other side list 1, the reverse of what the numbers suggest.
    const std::size_t s = side == 1 ? 0 : 1;
    if (!arrivedOfficers[s].empty()) {
        std::vector<CBushou*> candidates;
        // The cast only fits the pointers to the vector type that SelectTopBushou takes.
        for (const CBushou* b : arrivedOfficers[s]) candidates.push_back(const_cast<CBushou*>(b));
        request.officer = SelectTopBushou(candidates);
    }
    if (request.officer < 0 || request.officer >= 1300) {
        request.officer = -1;
        return;
    }
    PlayOfficerBanner(741);
    // The unit is looked up after the banner's frames have run. If the officer belongs to none of
    // the units 0 to 19, the banner has still been shown, but no marker is added and pingedUnit
    // keeps its old value.
    const int index = TimelineUnitOfOfficer(request.officer);
    if (index < 0 || index > 19) return;
    CWarField* root = GetWarField();
    const CWarUnit* unit = FindWarUnitByIndex(index);
    if (root == nullptr || unit == nullptr) return;
    float at[4] = {};
    GetWarUnitPosition(unit, at);
    AddWarMinimapMarker(at[0], at[1], at[2]);
    pingedUnit = index;
}

// ---------------------------------------------------------------------------------------------
// Victory and defeat (kinds 1 and 2)

void CBattleSceneWin::StartResultMusic() {
    // The player's choice of victory music when the music holds that track, else track 30;
    // without a music manager the call plays nothing.
    musicStarted = 1;
    // By now musicStarted is set, so BeforeVictoryFrame will not start the music a second time.
    PlayBgm(GetSituationTrack(kTimelineResultMusic), 0.5f);
}

void CBattleSceneWin::PlayVictoryPresentation() {
    BeginRun(0, true);
    PlayResultTitle();
    // A quit ends the whole presentation; a skip leaves only the music.
    if (quitSeen == 0 && skip != 0) StartResultMusic();
    // The flags are read after the title's loop, so they tell how the title ended. The scene runs
    // only if it was neither skipped nor quit.
    if (quitSeen == 0 && skip == 0) PlayVictoryScene();
    phase = -1;
    EndRun();
}

void CBattleSceneWin::PlayDefeatPresentation() {
    BeginRun(0, true);
    PlayResultTitle();
    // A skipped title ends the whole defeat presentation, and unlike victory no music is started
    // in its place.
    if (skip == 0 && quitSeen == 0) PlayDefeatScene();
    phase = -1;
    EndRun();
}

void CBattleSceneWin::PlayResultTitle() {
    // The clock is reset because title and scene are two runs inside one BeginRun and EndRun pair,
    // each timed from 0.
    clock = 0;
    phase = 0;
    voiceStarted = 0;
    voiceTime = 0;
    TimelineSe(264);
    const int sprite = request.extra == 1 ? 734 : 733;
    const float W = TimelineW();
    const float H = TimelineH();
    SSceneTitlePrims& p = title;
    TimelineDimmer(p.dimmer);
    s0.Begin(&p.dimmer);
    // The dimmer gets no fade-out here: the screen stays half dark at the end of the title, and
    // the scene that follows takes over from there.
    s0.Alpha(0, 8, 0.0f, 0.5f);
    TimelineSprite(p.title, sprite, W / 2.0f - 310.0f, H / 2.0f - 50.0f, 620.0f, 100.0f, false);
    s5.Begin(&p.title);
    s5.Alpha(10, 8, 0.0f, 1.0f);
    s5.Alpha(98, 10, 1.0f, 0.0f);
    s5.Scale(10, 8, 0.0f, 1.0f, 620.0f, 100.0f);
    TimelineSprite(p.glow, sprite, W / 2.0f - 310.0f, H / 2.0f - 50.0f, 620.0f, 100.0f, true);
    s6.Begin(&p.glow);
    s6.Alpha(20, 8, 0.0f, 1.0f);
    s6.Alpha(28, 10, 1.0f, 0.0f);
    TimelineSprite(p.line, 735, W / 2.0f - 64.0f, H / 2.0f + 40.0f, 128.0f, 20.0f, false);
    s4.Begin(&p.line);
    // Going from 1 to 1 in a single step makes the line appear at once at 10 instead of fading in.
    s4.Alpha(10, 1, 1.0f, 1.0f);
    s4.Alpha(98, 10, 1.0f, 0.0f);
    // The line shoots out from 128 to 15 x 128 = 1920 wide by 14, then draws back to 6 x 128 = 768
    // by 38. Its height stays at 20.
    s4.ScaleWH(10, 4, 1.0f, 1.0f, 15.0f, 1.0f, 128.0f, 20.0f);
    s4.ScaleWH(14, 24, 15.0f, 1.0f, 6.0f, 1.0f, 128.0f, 20.0f);
    for (SSpriteTrack* t : {&s0, &s4, &s5, &s6}) t->Play();
    titleShown = sprite;
    RunLoop(108);
}

void CBattleSceneWin::PlayVictoryScene() {
    clock = 0;
    voiceTime = 90;
    voiceStarted = 0;
    phase = 1;
    // These fields drive BeforeVictoryFrame and must be reset before RunLoop, or marks left from
    // an earlier victory would suppress the music and the effects.
    musicStarted = 0;
    effectsStarted = 0;
    effectsStopped = 0;
    effects = {};
    // Zeroed first because TimelineSe leaves the handle alone when a quit has been requested.
    fanfareHandle = 0;
    TimelineSe(13, &fanfareHandle);
    const float W = TimelineW();
    const float H = TimelineH();
    SSceneVictoryPrims& p = victory;
    TimelineDimmer(p.dimmer);
    s0.Begin(&p.dimmer);
    // Holding 0.5 from the first step carries on the title's dimming, so the screen does not
    // brighten between the two runs.
    s0.Alpha(0, 1, 0.5f, 0.5f);
    s0.Alpha(268, 8, 0.5f, 0.0f);
    SetDiscParts(p.disc, p.flash, 268);
    const float bx = (W - 400.0f) / 2.0f;
    const float by = H - 289.0f;
    TimelineSprite(p.banner, 737, bx, by, 400.0f, 128.0f, false);
    s4.Begin(&p.banner);
    s4.Alpha(30, 8, 0.0f, 1.0f);
    s4.Alpha(268, 8, 1.0f, 0.0f);
    s4.ScaleWH(30, 8, 4.0f, 1.0f, 1.0f, 1.0f, 400.0f, 128.0f);
    TimelineSprite(p.glow, 738, bx, by, 400.0f, 128.0f, true);
    s5.Begin(&p.glow);
    s5.Alpha(40, 28, 1.0f, 0.0f);
    TimelineSprite(p.burst, 738, bx, by, 400.0f, 128.0f, true);
    s6.Begin(&p.burst);
    s6.Alpha(40, 28, 1.0f, 0.0f);
    s6.Scale(40, 28, 1.0f, 2.0f, 400.0f, 128.0f);
    TimelineSprite(p.pulse, 738, bx, by, 400.0f, 128.0f, true);
    s7.Begin(&p.pulse);
    // A second burst at 90, in time with the plate and texts.
    s7.Alpha(90, 28, 1.0f, 0.0f);
    s7.Scale(90, 28, 1.0f, 2.0f, 400.0f, 128.0f);
    // The plate is 900 wide where a 940 plate would stand.
    SetNameParts(p.plate, p.name, p.line, 900.0f, 90, 6, 268, 8);
    for (SSpriteTrack* t : {&s0, &s4, &s5, &s6}) t->Play();
    s7.Play(118);
    RunLoop(276, &BeforeVictoryFrame);
    // A loop that ends before the clock passes 268 leaves the effects running, so they are faded
    // here. After a full run effectsStopped is set and this is passed over.
    if (effectsStarted != 0 && effectsStopped == 0) {
        TimelineFadeEffect(effects[0]);
        TimelineFadeEffect(effects[1]);
    }
}

void CBattleSceneWin::PlayDefeatScene() {
    clock = 0;
    voiceTime = 90;
    voiceStarted = 0;
    // Phase 1 marks the scene after the title, as in victory; musicStarted and the fanfare handle
    // are not touched, since BeforeDefeatFrame reads neither.
    phase = 1;
    effectsStarted = 0;
    effectsStopped = 0;
    effects = {};
    TimelineSe(14);
    // Banner and plate stand on the screen in effect, as in every other presentation.
    const float W = TimelineW();
    const float H = TimelineH();
    SSceneDefeatPrims& p = defeat;
    TimelineDimmer(p.dimmer);
    s0.Begin(&p.dimmer);
    s0.Alpha(0, 1, 0.5f, 0.5f);
    s0.Alpha(268, 8, 0.5f, 0.0f);
    // The portrait always takes the right-hand place here, whatever request.side holds.
    const SSceneRect r = MapPortraitRect(860.0f, 300.0f, 422.0f, 600.0f, GetScreenWidth(), GetScreenHeight());
    for (std::size_t i = 0; i < p.portrait.size(); ++i) {
        TimelineFace(p.portrait[i], r.x, r.y, r.w, r.h, false);
        s3[i].Begin(&p.portrait[i]);
        s3[i].Alpha(90, 18, 0.0f, 1.0f);
        s3[i].Alpha(268, 8, 1.0f, 0.0f);
        s3[i].Play();
    }
    TimelineSprite(p.banner, 736, (W - 400.0f) / 2.0f, H - 289.0f, 400.0f, 128.0f, false);
    s4.Begin(&p.banner);
    // The banner only fades, slowly from 10 to 68 and without any scaling; the effect follows once
    // the clock is past 70.
    s4.Alpha(10, 58, 0.0f, 1.0f);
    s4.Alpha(268, 8, 1.0f, 0.0f);
    SetNameParts(p.plate, p.name, p.line, 900.0f, 90, 6, 268, 8);
    for (SSpriteTrack* t : {&s0, &s4}) t->Play();
    RunLoop(276, &BeforeDefeatFrame);
    // Defeat fills only the first effect slot, so that is the only one to fade after an early end.
    if (effectsStarted != 0 && effectsStopped == 0) TimelineFadeEffect(effects[0]);
}
