// A one-on-one scene's look on the post effects (see match_look.h).
#include "events/match/match_look.h"

#include "app/screen_settings.h"
#include "app/shared_services.h"
#include "render/post_effect_manager.h"

namespace event_match {

namespace {

// Puts a duel's or a debate's look on the shared post-effect manager and gives the map its own
// look back afterwards. SMatchLookKeeper::Keep has to run before the first ApplyMatchSceneLook and
// PutBack after the last, since they work on the same manager fields. Each scene's look is one
// static object, so its rows and pending change outlive the scene.
constexpr std::uint16_t kMatchLookToneOnly = 0x84;
constexpr int kMatchLookQualityToneOnly = 2;

}  // namespace

SMatchSceneLook& GetDuelSceneLook() {
    static SMatchSceneLook look(kLookDuel);
    return look;
}

SMatchSceneLook& GetDebateSceneLook() {
    static SMatchSceneLook look(kLookDebate);
    return look;
}

std::uint16_t MatchLookSelector() {
    return GetScreenSettings().cgQuality >= kMatchLookQualityToneOnly ? kMatchLookToneOnly : kPfxDefaultSelector;
}

void ApplyMatchSceneLook(SMatchSceneLook& look) {
    CPostEffectManager* manager = GetPostEffectManager();
    if (manager == nullptr) return;
    manager->pfx.techniqueSelector = MatchLookSelector();
    // The rows are read once, as soon as the tables are there.
    if (!look.read) look.read = manager->ReadToneRow(look.tone, look.row) && manager->ReadShaftRow(look.shaft, look.row);
    // A change stays pending while the rows cannot be read, because changed is cleared only past
    // this test; the selector above is written regardless.
    if (!look.changed || !look.read) return;
    look.changed = false;
    if (manager->IsInitialised()) {
        manager->toneRecord = look.tone;
        manager->toneDirty = true;
    }
    (void)manager->SetLightShaftRecord(look.shaft);
}

void SMatchLookKeeper::Keep() {
    CPostEffectManager* manager = GetPostEffectManager();
    kept = manager != nullptr;
    if (!kept) return;
    manager->pfx.KeepLookValues(values);
    tone = manager->toneRecord;
    shaft = manager->shaftRecord;
    toneDirty = manager->toneDirty;
    shaftDirty = manager->shaftDirty;
}

void SMatchLookKeeper::PutBack() {
    CPostEffectManager* manager = GetPostEffectManager();
    if (!kept || manager == nullptr) return;
    // Cleared so that a second call without a new Keep does not overwrite what the map has set
    // since.
    kept = false;
    manager->pfx.PutBackLookValues(values);
    manager->toneRecord = tone;
    manager->shaftRecord = shaft;
    manager->toneDirty = toneDirty;
    manager->shaftDirty = shaftDirty;
}

}  // namespace event_match
