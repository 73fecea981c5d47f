/*
 * Loads the stage's texture packs by entry number, makes the reflection targets and the territory
 * map, and wires their contexts into the sampler lists of the ground, water, river and sea.
 * CreateTextures does the first loading; RestoreMapGround and SetBattleGround then switch the
 * ground list between land map and battle field, and SwitchSeason swaps the season's packs. Some
 * lists copy slots from others (river from water, sea from ground), so the source list has to be
 * filled first and the copies renewed after it changes. Slots are borrowed pointers, while the
 * members hold the references that ReleaseRef drops.
 */
#include "stage/scenery/stage_resource.h"

#include <cstring>

#include "app/graphics_system.h"
#include "app/shared_services.h"
#include "data/game.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "platform/sync.h"
#include "stage/core/stage_position.h"

namespace {

// Sampler codes of the device's tables.
constexpr std::uint16_t kAddressWrap = 0;
constexpr std::uint16_t kAddressClamp = 1;
constexpr std::uint8_t kFilterPoint = 0;
constexpr std::uint8_t kMipNone = 0;
constexpr std::uint8_t kMipPoint = 1;
constexpr std::uint8_t kAnisotropyMost = 7;

// The ground, far ground and sea packs step by four per season: season 2 gives 361, 363 and 364.
// The river has two packs only, 489 for seasons 0 and 1 and 490 for seasons 2 and 3.
constexpr int kSeasonGround[4] = {353, 357, 361, 365};
constexpr int kSeasonFarGround[4] = {355, 359, 363, 367};
constexpr int kSeasonSea[4] = {356, 360, 364, 368};
constexpr int kSeasonRiver[4] = {489, 489, 490, 490};

// Rows: the gate field, the river field, castles 0-15, fields 0-10. Columns: KH, CG, SH, HS, KS,
// GE, NB. Every season has the same light maps.
constexpr int kLightMaps[kLightMapRows][kBattleTerrains] = {
    {425, 423, 426, 424, -1, -1, -1},   // gate 0
    {429, 427, -1, -1, 430, 428, -1},   // river 0
    {432, 431, 435, -1, 433, -1, 434},  // castle 0
    {439, 436, 442, 438, 440, 437, 441},
    {445, 443, 447, -1, 446, 444, -1},
    {450, 448, -1, -1, 451, 449, 452},
    {455, 453, -1, -1, 456, 454, 457},
    {461, 459, 462, 460, -1, 458, -1},
    {466, 463, -1, 465, 467, 464, -1},
    {471, 468, -1, 470, -1, 469, -1},
    {475, 472, 477, 474, 476, 473, -1},
    {-1, 478, -1, -1, -1, -1, -1},
    {479, -1, 480, -1, -1, -1, -1},
    {-1, 481, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, 483, 482, -1},
    {-1, -1, 484, -1, -1, -1, -1},
    {-1, -1, -1, 485, -1, -1, -1},
    {-1, -1, -1, -1, -1, 486, -1},  // castle 15
    {406, 405, -1, -1, -1, -1, -1},  // field 0
    {-1, -1, -1, 408, -1, 407, 409},
    {-1, 410, -1, -1, 412, 411, -1},
    {413, -1, 415, -1, 414, -1, -1},
    {416, -1, -1, -1, -1, -1, -1},
    {-1, 417, -1, -1, -1, -1, -1},
    {-1, -1, 418, -1, -1, -1, -1},
    {-1, -1, -1, -1, 419, -1, -1},
    {-1, -1, -1, -1, -1, 420, -1},
    {-1, -1, -1, 421, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, 422},  // field 10
};

// Together with the gate and river rows these make up the table: 2 + 16 + 11 = 29 = kLightMapRows.
// Adding a castle or a field means changing the table, this count and the row offsets in
// LightMapRow together.
constexpr std::uint32_t kCastles = 16;
constexpr std::uint32_t kOpenFields = 11;

// Also turns down the -1 that marks an empty light-map cell.
bool IsValidTextureEntry(int entry) { return entry >= 0 && entry < kStageTextureEntryEnd; }

// Keeps the index inside the four-element season tables: -1 reads as 0 and 7 as 3.
int ClampSeason(int season) { return season < 0 ? 0 : (season > 3 ? 3 : season); }

// Takes the pointer by reference so that it is null afterwards. Releasing the same member again
// then does nothing, which lets Release run after a partly failed set-up or a second time.
template <typename T>
void ReleaseRef(T*& resource) {
    if (resource != nullptr) resource->Release();
    resource = nullptr;
}

// Changes the pack's own context, so the setting has to be made again each time the pack is loaded
// again. A missing pack or texture is passed over.
void SetSrgb(vhgl::CDX9TexContext* set, std::uint32_t i) {
    if (vhgl::S_DX9_GD_TEX_CTX* entry = TextureOf(set, i)) entry->sampler.srgb = 1;
}

// Writes one code into the two lowest nibbles and keeps the third; anything above that is cleared.
// Clamp on 0x333 gives 0x311.
void SetAddress(vhgl::S_DX9_GD_TEX_CTX* entry, std::uint16_t code) {
    if (entry != nullptr) entry->sampler.address = static_cast<std::uint16_t>(code | code << 4 | (entry->sampler.address & 0xF00u));
}

void SetSlot(vhgl::CDX9TexContext* list, std::uint32_t slot, vhgl::S_DX9_GD_TEX_CTX* entry) {
    if (list != nullptr) list->SetEntry(slot, entry);
}

void ClearSlots(vhgl::CDX9TexContext* list, std::initializer_list<std::uint32_t> slots) {
    for (std::uint32_t slot : slots) SetSlot(list, slot, nullptr);
}

// The caller owns the list returned; null means that there is no device or that the device made
// none.
vhgl::CDX9TexContext* NewList(std::uint32_t slots) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    return device != nullptr ? device->CreateTexContextList(slots, 0, 0) : nullptr;
}

// Without a graphics device (the headless programs and tests that play without one) there is
// nothing to load textures into: the stage goes on with empty sets and draws nothing.
bool HasNoDevice() { return vhgl::GetGraphicsDevice() == nullptr; }

// The texture context of a plain texture (a target or the territory map).
vhgl::S_DX9_GD_TEX_CTX* EntryOf(vhgl::CDX9Texture* texture) { return texture != nullptr ? &texture->entry : nullptr; }

}  // namespace

int SeasonGroundEntry(int season) { return kSeasonGround[ClampSeason(season)]; }
int SeasonFarGroundEntry(int season) { return kSeasonFarGround[ClampSeason(season)]; }
int SeasonSeaEntry(int season) { return kSeasonSea[ClampSeason(season)]; }
int SeasonRiverEntry(int season) { return kSeasonRiver[ClampSeason(season)]; }

// The number is added unchecked: castle 5 gives 376 + 5 = 381, but castle 16 would run into the
// open fields' packs at 392. SetBattleGround therefore puts the number through LightMapRow first.
int BattleNormalEntry(std::uint32_t kind, std::uint32_t number) {
    switch (kind) {
    case kBattleFieldCastle: return kBattleCastleNormalEntry + static_cast<int>(number);
    case kBattleFieldOpen: return kBattleFieldNormalEntry + static_cast<int>(number);
    case kBattleFieldRiver: return kBattleRiverNormalEntry;
    case kBattleFieldGate: return kBattleGateNormalEntry;
    default: return kBattleCastleNormalEntry;
    }
}

// Doubles as the test of whether a field exists. Castle 15 lands on row 17 and open field 0 on row
// 18, so the two ranges meet without overlapping.
int LightMapRow(std::uint32_t kind, std::uint32_t number) {
    switch (kind) {
    case kBattleFieldCastle: return number < kCastles ? 2 + static_cast<int>(number) : -1;
    case kBattleFieldOpen: return number < kOpenFields ? 18 + static_cast<int>(number) : -1;
    case kBattleFieldRiver: return number == 0 ? 1 : -1;
    case kBattleFieldGate: return number == 0 ? 0 : -1;
    default: return -1;
    }
}

// The season is only checked for range and does not affect the choice. Castle 5 uses row 7:
// terrain 3 gives 460, while terrain 4 has -1 there and falls back to the row's first entry, 461.
// A terrain of 7 or more takes the same fallback.
int BattleLightEntry(std::uint32_t kind, std::uint32_t number, std::uint32_t terrain, std::uint32_t season) {
    const int row = LightMapRow(kind, number);
    if (row < 0 || season >= kBattleSeasons) return -1;
    const int* cells = kLightMaps[row];
    if (terrain < kBattleTerrains && IsValidTextureEntry(cells[terrain])) return cells[terrain];
    for (std::uint32_t t = 0; t < kBattleTerrains; ++t) {
        if (IsValidTextureEntry(cells[t])) return cells[t];
    }
    return -1;
}

// Packs and sampler lists share one type, so this and SlotOf make the same call; the two names
// tell whether the index is a pack's texture or a list's slot.
vhgl::S_DX9_GD_TEX_CTX* TextureOf(const vhgl::CDX9TexContext* set, std::uint32_t i) {
    return set != nullptr ? set->GetEntry(i) : nullptr;
}

vhgl::S_DX9_GD_TEX_CTX* SlotOf(const vhgl::CDX9TexContext* list, std::uint32_t slot) {
    return list != nullptr ? list->GetEntry(slot) : nullptr;
}

// The array has no initialiser of its own, so without the fill its slots would hold indeterminate
// values instead of the no-shader mark.
CStageResource::CStageResource() { shaderSlots.fill(kNoStageShader); }

// Only the highlight sets' containers are left to go.
CStageResource::~CStageResource() = default;

// The order carries dependencies: the ground list exists before anything is bound to it, and the
// water list is filled before LoadRiver copies it. Ground slots 0, 1 and 3 to 6 stay empty here
// until RestoreMapGround fills them.
bool CStageResource::CreateTextures() {
    NoteStageStep("CStageResource::CreateTextures");
    if (HasNoDevice()) return true;
    const int season = GetGameData().GetSeason();
    // 1. The terrain's sampler set with the common ground, the territory map and the main ground.
    groundTextures = NewList(kGroundTextureSlots);
    groundCommon = LoadTextureEntry(kGroundCommonEntry, false);
    SetSlot(groundTextures, 2, TextureOf(groundCommon, 0));
    (void)CreateTerritoryMap();
    groundMain = LoadTextureEntry(kGroundMainEntry, true);
    // The three results are tested together because SetSlot and TextureOf accept null. The
    // territory map is not among them: set-up goes on without it.
    if (groundTextures == nullptr || groundCommon == nullptr || groundMain == nullptr) return false;
    // 2. The far ground.
    farGround = LoadTextureEntry(SeasonFarGroundEntry(season), true);
    if (farGround == nullptr) return false;
    // 3. The reflection's targets.
    (void)CreateRenderTargets();
    // 4. The sea.
    if (!LoadSeaGround(season)) return false;
    // 5. The water and its sampler set.
    water = LoadTextureEntry(kWaterTextureEntry, true);
    if (water == nullptr) return false;
    SetSrgb(water, 2);
    waterTextures = NewList(kWaterTextureSlots);
    if (waterTextures == nullptr) return false;
    SetSlot(waterTextures, 0, TextureOf(water, 0));
    SetSlot(waterTextures, 1, TextureOf(water, 1));
    // The pack's third texture goes to slot 3, not 2, because slot 2 is kept for the reflection
    // target that BindReflectionTarget puts there.
    SetSlot(waterTextures, 3, TextureOf(water, 2));
    // 6. The road.
    road = LoadTextureEntry(kRoadTextureEntry, true);
    if (road == nullptr) return false;
    SetSrgb(road, 0);
    // 7. The river with its sampler set.
    if (!LoadRiver(season)) return false;
    // 8-11. The lens flare, the grass, the sky and the far clouds.
    lensFlare = LoadTextureEntry(kLensFlareEntry, false);
    if (lensFlare == nullptr) return false;
    grass = LoadTextureEntry(kGrassTextureEntry, false);
    if (grass == nullptr) return false;
    SetSrgb(grass, 0);
    natureSky = LoadTextureEntry(kNatureSkyEntry, true);
    if (natureSky == nullptr) return false;
    SetSrgb(natureSky, 0);
    farCloud = LoadTextureEntry(kFarCloudEntry, true);
    if (farCloud == nullptr) return false;
    // 12. The sea's sampler set, filled when the land map is bound.
    seaTextures = NewList(kSeaTextureSlots);
    if (seaTextures == nullptr) return false;
    // 13. The colour blend.
    colorBlend = LoadTextureEntry(kColorBlendEntry, false);
    // Bound before the result is tested; if the load failed, this merely leaves slot 7 empty.
    SetSlot(groundTextures, 7, TextureOf(colorBlend, 0));
    return colorBlend != nullptr;
}

// Leaves all of the pack's textures clamped, so BindSeaTextures has to follow to turn texture 0
// back to wrap.
bool CStageResource::LoadSeaGround(int season) {
    seaGround = LoadTextureEntry(SeasonSeaEntry(season), true);
    if (seaGround == nullptr) return false;
    SetSrgb(seaGround, 0);
    // Only the first texture wraps, once the sea's set is bound.
    for (std::uint32_t i = 0; i < seaGround->GetCount(); ++i) SetAddress(seaGround->GetEntry(i), kAddressClamp);
    return true;
}

// Needs the water list to be filled already. Expects river and riverTextures to have been
// released, since it overwrites both pointers.
bool CStageResource::LoadRiver(int season) {
    river = LoadTextureEntry(SeasonRiverEntry(season), true);
    if (river == nullptr) return false;
    SetSrgb(river, 0);
    SetSrgb(river, 1);
    riverTextures = NewList(kRiverTextureSlots);
    if (riverTextures == nullptr) return false;
    // Slots 0 to 3 are copied as they stand now, and the river's own textures take 4 to 6. Later
    // changes to the water list do not reach this one, which is why the reflection code treats
    // slot 2 in both lists.
    for (std::uint32_t slot = 0; slot < 4; ++slot) SetSlot(riverTextures, slot, SlotOf(waterTextures, slot));
    for (std::uint32_t i = 0; i < 3; ++i) SetSlot(riverTextures, 4 + i, TextureOf(river, i));
    return true;
}

// Returns true whether or not the device made the targets, and leaves slot 2 unbound;
// BindReflectionTarget puts the new target in.
bool CStageResource::CreateRenderTargets() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return true;
    // Targets that are still there are made again.
    if (SlotOf(waterTextures, 2) == EntryOf(reflectionTarget)) SetSlot(waterTextures, 2, nullptr);
    if (SlotOf(riverTextures, 2) == EntryOf(reflectionTarget)) SetSlot(riverTextures, 2, nullptr);
    // The device's lock before the graphics lock, the order every holder of both keeps.
    LockGraphicsSystem();
    ReleaseRef(reflectionTarget);
    ReleaseRef(reflectionDepth);
    reflectionTarget = device->CreateTextureWithSurfaces(kReflectionTargetSize, kReflectionTargetSize, 1,
                                                         vhgl::kFormatCodeA8R8G8B8, 0, 0);
    reflectionDepth = device->CreateTextureWithSurfaces(kReflectionTargetSize, kReflectionTargetSize, 1,
                                                        vhgl::kFormatCodeD24S8, 0, 0);
    UnlockGraphicsSystem();
    return true;
}

// Makes a new texture with a new context, so BindGroundMain has to run afterwards to fill slot 6
// and set its filters again.
bool CStageResource::CreateTerritoryMap() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return false;
    if (SlotOf(groundTextures, 6) == EntryOf(territoryMap)) SetSlot(groundTextures, 6, nullptr);
    ReleaseRef(territoryMap);
    territoryMap = device->CreateTexture(kTerritoryMapSize, kTerritoryMapSize, 1, vhgl::kFormatCodeA8R8G8B8, 0);
    if (territoryMap == nullptr) return false;
    void* bits = nullptr;
    const std::int32_t pitch = territoryMap->LockRect(&bits, 0, vhgl::kTextureLockPlain);
    // A failed lock only skips the first fill; the texture exists, and the call counts as a
    // success.
    if (bits == nullptr || pitch <= 0) return true;
    // Opaque green: bytes blue, green, red, alpha.
    for (std::uint32_t y = 0; y < kTerritoryMapSize; ++y) {
        // Rows are stepped by the pitch, which may be wider than 256 * 4 = 1024 bytes. With a
        // pitch of 1024, texel x = 2 in row y = 1 starts at byte 1032.
        auto* row = static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
        for (std::uint32_t x = 0; x < kTerritoryMapSize; ++x) {
            row[x * 4 + 0] = 0;
            row[x * 4 + 1] = 255;
            row[x * 4 + 2] = 0;
            row[x * 4 + 3] = 255;
        }
    }
    territoryMap->UnlockRect(0);
    return true;
}

bool CStageResource::ReleaseDeviceTextures() {
    ReleaseRef(reflectionDepth);
    ReleaseRef(reflectionTarget);
    // Nothing may point at the territory map while it is gone.
    if (SlotOf(groundTextures, 6) == EntryOf(territoryMap)) SetSlot(groundTextures, 6, nullptr);
    ReleaseRef(territoryMap);
    // reflectionTarget is already null at this point, so the slots are tested for any content
    // instead of being compared with it.
    if (SlotOf(waterTextures, 2) != nullptr) SetSlot(waterTextures, 2, nullptr);
    if (SlotOf(riverTextures, 2) != nullptr) SetSlot(riverTextures, 2, nullptr);
    return true;
}

void CStageResource::BindReflectionTarget() {
    SetSlot(waterTextures, 2, EntryOf(reflectionTarget));
    SetSlot(riverTextures, 2, EntryOf(reflectionTarget));
}

// On the land map the ground list holds: 0 and 3 the season pack, 1, 4 and 5 the main pack, 2 the
// common ground, 6 the territory map, 7 the colour blend. A battle field refills 0, 1, 3 and 4,
// leaves 5 and 6 empty and keeps 2 and 7.
void CStageResource::BindGroundMain() {
    if (groundTextures == nullptr) return;
    SetSlot(groundTextures, 1, TextureOf(groundMain, 0));
    SetSlot(groundTextures, 4, TextureOf(groundMain, 1));
    SetSlot(groundTextures, 5, TextureOf(groundMain, 2));
    SetSlot(groundTextures, 6, EntryOf(territoryMap));
    if (vhgl::S_DX9_GD_TEX_CTX* detail = SlotOf(groundTextures, 5)) {
        // The byte holds two filter codes, one in each nibble, and both are set to point.
        detail->sampler.filter = static_cast<std::uint8_t>(kFilterPoint | kFilterPoint << 4);
        detail->sampler.mipFilter = kMipPoint;
        detail->sampler.anisotropy = kAnisotropyMost;
    }
    if (vhgl::S_DX9_GD_TEX_CTX* territory = SlotOf(groundTextures, 6)) {
        // Point sampling keeps neighbouring texels from blending, so the borders between painted
        // colours stay sharp.
        territory->sampler.filter = static_cast<std::uint8_t>(kFilterPoint | kFilterPoint << 4);
        territory->sampler.mipFilter = kMipNone;
    }
}

// Run it after BindGroundMain and LoadSeasonGround: slots 1 and 3 are copied from the ground list,
// and an earlier call would copy whatever was there before.
void CStageResource::BindSeaTextures() {
    if (seaTextures == nullptr) return;
    if (seaGround != nullptr) {
        SetSlot(seaTextures, 0, TextureOf(seaGround, 0));
        SetAddress(SlotOf(seaTextures, 0), kAddressWrap);
    }
    if (groundTextures != nullptr) {
        SetSlot(seaTextures, 1, SlotOf(groundTextures, 1));
        SetSlot(seaTextures, 3, SlotOf(groundTextures, 3));
    }
}

// The sea's set copies the ground's slot 3: neither keeps a context of a released pack.
void CStageResource::ReleaseSeasonGround() {
    ClearSlots(groundTextures, {0, 3});
    // Sea slot 1 is left alone: bound on the land map, it points into groundMain, which stays
    // loaded through season changes and battles.
    ClearSlots(seaTextures, {3});
    ReleaseRef(seasonGround);
}

// Refills the ground list but not the sea's copy in slot 3, so callers follow it with
// BindSeaTextures. It returns nothing; a failed load shows as a null seasonGround, with slots 0
// and 3 left empty.
void CStageResource::LoadSeasonGround(int season) {
    ReleaseSeasonGround();
    seasonGround = LoadTextureEntry(SeasonGroundEntry(season), true);
    if (groundTextures != nullptr && seasonGround != nullptr) {
        SetSlot(groundTextures, 0, TextureOf(seasonGround, 0));
        SetSlot(groundTextures, 3, TextureOf(seasonGround, 1));
    }
}

// Empties 5 and 6 too, which the land map uses, so only slots 2 and 7 survive. Calling it on the
// land map unbinds the terrain until the slots are bound again.
void CStageResource::ReleaseBattleTextures() {
    ClearSlots(groundTextures, {0, 1, 3, 4, 5, 6});
    ReleaseRef(battleGround);
    ReleaseRef(battleNormal);
    ReleaseRef(battleLight);
}

bool CStageResource::RestoreMapGround() {
    NoteStageStep("CStageResource::RestoreMapGround");
    if (HasNoDevice()) return true;
    // Has to come before BindGroundMain, because it would clear the slots that call fills.
    ReleaseBattleTextures();
    if (groundMain == nullptr) return false;
    BindGroundMain();
    LoadSeasonGround(GetGameData().GetSeason());
    BindSeaTextures();
    return groundTextures != nullptr && seasonGround != nullptr;
}

// Each old pack is released before its successor is loaded. A failure midway returns at once, with
// the packs already changed kept and the later ones still those of the former season.
bool CStageResource::SwitchSeason() {
    if (HasNoDevice()) return true;
    const int season = GetGameData().GetSeason();
    LoadSeasonGround(season);
    if (seasonGround == nullptr) return false;
    ReleaseRef(farGround);
    farGround = LoadTextureEntry(SeasonFarGroundEntry(season), true);
    if (farGround == nullptr) return false;
    ClearSlots(seaTextures, {0});
    ReleaseRef(seaGround);
    if (!LoadSeaGround(season)) return false;
    ReleaseRef(river);
    // The river list is rebuilt whole, and its old reference is dropped first because LoadRiver
    // overwrites the pointer. The new list copies water slot 2, so a bound reflection target
    // carries over.
    ReleaseRef(riverTextures);
    if (!LoadRiver(season)) return false;
    // Needed for two reasons: LoadSeasonGround emptied sea slot 3, and LoadSeaGround left the
    // first sea texture clamped.
    BindSeaTextures();
    return true;
}

bool CStageResource::SetBattleGround(std::uint32_t kind, std::uint32_t season, std::uint32_t terrain,
                                     std::uint32_t number) {
    // A number outside what its kind has names no field: nothing changes.
    if (number >= kLightMapRows || LightMapRow(kind, number) < 0) return false;
    // Tested after the field's number, so an impossible field is refused even without a device.
    if (HasNoDevice()) return true;
    ReleaseSeasonGround();
    ClearSlots(groundTextures, {1, 4, 5, 6});
    ReleaseRef(battleNormal);
    ReleaseRef(battleGround);
    ReleaseRef(battleLight);
    battleNormal = LoadTextureEntry(BattleNormalEntry(kind, number), false);
    if (battleNormal == nullptr) return false;
    SetSlot(groundTextures, 1, TextureOf(battleNormal, 0));
    // The remainder keeps the entry within the seven ground packs, 369 to 375, just below the
    // first castle normal map at 376.
    battleGround = LoadTextureEntry(kBattleGroundEntry + static_cast<int>(terrain % kBattleTerrains), false);
    if (battleGround == nullptr) return false;
    SetSlot(groundTextures, 0, TextureOf(battleGround, 0));
    SetSlot(groundTextures, 4, TextureOf(battleGround, 1));
    const int light = BattleLightEntry(kind, number, terrain, season);
    // Every row of the table has at least one entry, so for a field accepted above this happens
    // only with a season over 3. The normal map and ground are already bound by then.
    if (light < 0) return false;
    battleLight = LoadTextureEntry(light, true);
    if (battleLight == nullptr) return false;
    SetSlot(groundTextures, 3, TextureOf(battleLight, 0));
    return true;
}

// The members are plain pointers that the destructor does not release, so this has to run before
// the object goes.
void CStageResource::Release() {
    // The ground list is null before set-up and after a first release, so a repeated call is not
    // noted again.
    if (groundTextures != nullptr) NoteStageStep("CStageResource::Release");
    // The shaders go first.
    ReleaseShaders();
    // The ground list outlives the territory map and the colour blend here, so their slots are
    // emptied before each is released.
    SetSlot(groundTextures, 6, nullptr);
    ReleaseRef(territoryMap);
    SetSlot(groundTextures, 7, nullptr);
    ReleaseRef(colorBlend);
    ReleaseRef(lensFlare);
    ReleaseRef(farCloud);
    ReleaseRef(natureSky);
    ReleaseRef(seaTextures);
    ReleaseRef(grass);
    ReleaseRef(river);
    ReleaseRef(riverTextures);
    ReleaseRef(road);
    ReleaseRef(waterTextures);
    ReleaseRef(water);
    ReleaseRef(seaGround);
    ReleaseRef(reflectionDepth);
    ReleaseRef(reflectionTarget);
    ReleaseRef(farGround);
    ReleaseRef(battleGround);
    ReleaseRef(battleNormal);
    ReleaseRef(battleLight);
    ReleaseRef(groundMain);
    ReleaseRef(seasonGround);
    ReleaseRef(groundCommon);
    ReleaseRef(groundTextures);
    ReleaseRef(waterSpare);
}
