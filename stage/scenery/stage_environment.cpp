/*
 * Holds the parameters of 38 environment sets and turns the current one into the renderer's pass
 * lights and fog block. The constructor fills built-in values, and a successful read replaces the
 * blocks found in the archive entry. Selecting a set only moves indices: lights and fog follow at
 * the next build, while the water, terrain, grass and sun copies keep the old set's values until
 * their Update method runs. Both builders start from the set's record, adjust it by the distance
 * between eye and look-at point, then add the records of nearby local sources, weighted by
 * distance and camera height.
 */
#include "stage/scenery/stage_environment.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "app/archive.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "data/game.h"
#include "engine/shader/shader_state_manager.h"
#include "render/view.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/terrain/stage_data.h"

namespace {

void Set4(float* to, float a, float b, float c, float d) {
    to[0] = a;
    to[1] = b;
    to[2] = c;
    to[3] = d;
}

// The map's own light: the sun 30 degrees high at azimuth 75 degrees, warm light, a bluish sky.
void DefaultLightSet(SStageLightSet& set) {
    // All eight quads are written again below, so none of the initialiser's values survive here.
    InitStageLightSet(set);
    Set4(set.light0Direction, -0.8365f, -0.5f, -0.2241f, 0.0f);
    Set4(set.light0Color, 2.5f, 2.3f, 2.2f, 1.0f);
    Set4(set.light1Direction, 0.0f, 0.0f, 0.0f, 0.0f);
    Set4(set.light1Color, 0.0f, 0.0f, 0.0f, 0.0f);
    Set4(set.ambient, 0.4f, 0.47f, 0.55f, 1.0f);
    // The exact opposite of light 0's direction, already of unit length. The two are stored
    // separately, so a change of the sun's position has to be made in both.
    Set4(set.sunDirection, 0.8365f, 0.5f, 0.2241f, 0.0f);
    Set4(set.quadA, 0.05f, 0.0f, 0.0f, 0.0f);
    Set4(set.quadB, 0.45f, 0.5f, 0.5f, 1.0f);
}

// Index 10 and 11 are the start and end factors BuildFog works with. The same table also supplies
// the local fog records, through LocalFogSlot.
constexpr float kDefaultFog[SStageFogSet::kCount] = {
    30000.0f, 52500.0f, 0.1254902f, 0.7176471f, 1.0f,         1.0f,         0.0f,       1.0f,
    1.0f,     1.0f,     12000.0f,   40000.0f,   0.3f,         0.3f,         1.0f,       0.0f,
    0.1f,     0.14f,    0.3f,       0.0f,       0.98f,        10.0f,        1.0f,       0.015686275f,
    0.015686275f, 0.22352941f, 1.0f, 0.45490196f, 0.74509805f, 0.9882353f, 1.0f};

// Where value i of a local fog record sits in a fog set.
constexpr int LocalFogSlot(int i) { return i < 8 ? i + 2 : i + 4; }

constexpr float kDefaultTerrain[16] = {1, 1, 1, 1, 0.3f, 0.3f, 0.3f, 1, 1, 1, 1, 1, 0, 0, 0, 0};
constexpr float kDefaultGrass[16] = {1, 1, 1, 1, 0.015f, 0.7f, 0.15f, 1, 1, 1, 1, 1, 0, 0, 0, 0};
constexpr float kDefaultWater[SStageWaterParams::kCount] = {0.01f, 0.02f, 0.05f, 0.9f, 0.65f, 0.7f, 0.8f, 1.0f,
                                                            0.3f,  0.38f, 0.5f,  45.0f, 0.0f,  0.0f, 0.0f, 1.0f,
                                                            60.0f, 4.0f,  0.0f,  0.0f,  1.0f,  1.0f, 1.0f};
constexpr float kDefaultCloud[12] = {1, 1, 1, 1, 0.7f, 0.75f, 0.8f, 1, 0.5f, 0.3f, 0.3f, 0};
constexpr float kDefaultExtraA[8] = {1, 0.95f, 3, 0.01f, 0.1f, 10, 100, 1};

// The five places the local effects brighten (the sixth record is kept but not used).
constexpr float kDefaultSources[6][3] = {{240000, 0, 65000},  {121500, 0, 107500}, {91250, 0, 166500},
                                         {189000, 0, 182500}, {285500, 0, 152500}, {185000, 0, 110000}};

// How near 0 a water record's angle in the file must be to count as missing.
constexpr float kWaterAngleTolerance = 1.1920929e-5f;

bool IsEventSet(int set) {
    return set >= CStageEnvironment::kFirstEventSet && set <= CStageEnvironment::kLastEventSet;
}

// Indices are checked with this before they are cast to size_t, because a negative set would
// otherwise turn into a huge array index.
bool IsSet(int set) { return set >= 0 && set < CStageEnvironment::kSetCount; }

// A light's direction pointing down (a positive y negated), w 0 and of unit length; a zero
// direction stays zero.
void MakeDownward(float* direction) {
    direction[3] = 0.0f;
    if (direction[1] > 0.0f) direction[1] = -direction[1];
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (length > 0.0f) {
        for (int i = 0; i < 3; ++i) direction[i] /= length;
    }
}

void MakeDirectionsDownward(SStageLightSet& set) {
    MakeDownward(set.light0Direction);
    MakeDownward(set.light1Direction);
}

// The w components are ignored, so it does not matter what a view or a source record stores there.
float Distance(const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Distance(const vhgl::S_VECTOR4& a, const SStageLocalSource& b) { return Distance(a, vhgl::S_VECTOR4{b.x, b.y, b.z, b.w}); }

// The sun's colour as the camera pulls out: three bands of a distance and a colour per season;
// band 0 is the season's own set.
constexpr float kSunBandDistance[3] = {48000.0f, 174000.0f, 300000.0f};
// Indexed by band minus 1, then by season. Band 0 has no row, since its colour comes from the
// light sets.
constexpr float kSunBandColor[2][4][4] = {
    {{3.5f, 3.3f, 3.2f, 1.0f}, {3.3f, 3.1f, 3.0f, 1.0f}, {3.5f, 3.3f, 3.2f, 1.0f}, {3.5f, 3.3f, 3.2f, 1.0f}},
    {{4.0f, 3.8f, 3.7f, 1.0f}, {3.7f, 3.5f, 3.4f, 1.0f}, {4.0f, 3.8f, 3.2f, 1.0f}, {4.0f, 3.8f, 3.7f, 1.0f}},
};
constexpr float kFarSunDistance = 47000.0f;

// One control point of the fog curve. BuildFog interpolates the three values linearly between
// neighbouring points, so a table of these must be in ascending order of distance.
struct FogBand {
    float distance;
    float start;
    float end;
    float factor21;
};

constexpr float kFogNearLimit = 25199.998f;

// A record of 32-bit values, moved as one run (the same bytes as one transfer a value).
template <typename T>
void TransferFloats(CArchive& archive, T& record) {
    static_assert(sizeof(T) % 4 == 0);
    archive.TransferRun32(reinterpret_cast<float*>(&record), static_cast<std::uint32_t>(sizeof(T) / 4));
}

// The holder is separate from the object so that a reset can destroy the environment and a later
// request can build another one.
std::unique_ptr<CStageEnvironment>& EnvironmentHolder() {
    static std::unique_ptr<CStageEnvironment> environment;
    return environment;
}

}  // namespace

CStageEnvironment::CStageEnvironment() {
    for (auto& group : lightSets) {
        for (SStageLightSet& set : group) DefaultLightSet(set);
    }
    for (auto& season : localLights) {
        for (SStageLightSet& set : season) DefaultLightSet(set);
    }
    for (int i = 0; i < 6; ++i) {
        // Each source starts with w 1, full strength within 22500 and nothing beyond 45000. The
        // sixth record is filled too because it is part of the file's layout.
        localSources[static_cast<std::size_t>(i)] = {kDefaultSources[i][0], kDefaultSources[i][1],
                                                     kDefaultSources[i][2], 1.0f, 22500.0f, 45000.0f};
    }
    localLowerHeight = 12000.0f;
    localUpperHeight = 290000.0f;
    for (auto& pair : sparePairs) pair = {0.004f, 1.0f};
    for (SStageFogSet& set : fogSets) {
        InitStageFogSet(set);
        std::memcpy(set.values, kDefaultFog, sizeof kDefaultFog);
    }
    for (auto& season : localFog) {
        for (SStageLocalFog& record : season) {
            ClearStageEnvironmentRecord(record);
            // The local records begin with the same numbers as the full fog sets, picked by slot:
            // value 8, for instance, takes entry 12 of the table, 0.3.
            for (int i = 0; i < 27; ++i) record.values[i] = kDefaultFog[LocalFogSlot(i)];
        }
    }
    for (auto& vectors : vectorSets) {
        for (auto& vector : vectors) vector = {0.0f, 0.0f, 0.0f};
    }
    for (int set = 0; set < kSetCount; ++set) {
        const auto s = static_cast<std::size_t>(set);
        std::copy(std::begin(kDefaultTerrain), std::end(kDefaultTerrain), terrainParams[s].begin());
        std::copy(std::begin(kDefaultGrass), std::end(kDefaultGrass), grassParams[s].begin());
        for (SStageWaterParams& water : waterParams[s]) std::memcpy(water.values, kDefaultWater, sizeof kDefaultWater);
        std::copy(std::begin(kDefaultCloud), std::end(kDefaultCloud), cloudParams[s].begin());
        InitStageEnvironmentSet(sun[s]);
        std::copy(std::begin(kDefaultExtraA), std::end(kDefaultExtraA), extraA[s].begin());
        extraB[s] = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    // The current sun gets usable values at once. The current water, terrain and grass copies are
    // still zero after construction and are filled by their Update methods, which a successful
    // read also calls.
    InitStageEnvironmentSet(currentSun);
}

void CStageEnvironment::SelectSeasonSet(int set, float time) {
    SelectSet(set >= 0 && set < kSeasons ? set : 0, time);
}

// Only one earlier set is remembered. Going from 2 to 33 and then to 34 leaves 33 as the previous
// set, so a restore no longer reaches 2. Selecting the set that is already current likewise makes
// both indices equal.
void CStageEnvironment::SelectSet(int set, float /*time*/) {
    if (!IsSet(set)) return;
    previousSet = currentSet;
    transitionSourceSet = currentSet;
    currentSet = set;
    transitionTime = 0.0f;
    elapsedTime = 0.0f;
}

// This is a swap and not a pop: after 2 was replaced by 33, one call makes 2 current and 33
// previous, and a second call brings 33 back. The current copies are not refreshed here.
void CStageEnvironment::RestorePreviousSet(float /*time*/) {
    const std::int32_t old = currentSet;
    currentSet = previousSet;
    previousSet = old;
    transitionSourceSet = old;
    transitionTime = 0.0f;
    elapsedTime = 0.0f;
}

// The size is compared before anything is loaded, so a wrong entry costs no allocation. The loaded
// buffer belongs to this method, which frees it whether or not the read succeeded; by then the
// values have been copied into the members.
bool CStageEnvironment::LoadFile() {
    const std::uint32_t size = GetArchiveEntrySize(kStageEnvironmentEntry);
    if (size != kStageEnvironmentFileSize) return false;
    void* bytes = LoadArchiveEntry(kStageEnvironmentEntry, nullptr, 0, 0);
    if (bytes == nullptr) return false;
    const bool read = ReadFile(static_cast<const std::uint8_t*>(bytes), size);
    GameHeapFree(bytes);
    return read;
}

bool CStageEnvironment::ReadFile(const std::uint8_t* data, std::uint32_t size) {
    // Every block has a fixed size, so a file of the right length always reads whole.
    if (data == nullptr || size != kStageEnvironmentFileSize) return false;
    CArchive archive;
    if (!archive.OpenReadOnly(ArchiveMode::Read, size, data)) return false;
    return Serialize(archive);
}

// The order of the transfers is the file format, for reading and writing alike, so moving, adding
// or resizing a block breaks existing files. The blocks add up to the fixed file size: 29184 bytes
// of light sets, 2560 of local lights, 144 of sources, 8 of heights, 4712 and 2160 of fog, 1824 of
// vectors, 10488 of water, 2432 each of terrain and grass, 1824 of cloud, 2660 of sun, then 1216
// and 608.
bool CStageEnvironment::Serialize(CArchive& archive) {
    // The file runs set by set with the six groups inside, whereas the array in memory has the
    // group as its outer index. The loops therefore cannot be replaced by one run over the array.
    for (int set = 0; set < kSetCount; ++set) {
        for (int group = 0; group < kGroupCount; ++group) {
            TransferFloats(archive, lightSets[static_cast<std::size_t>(group)][static_cast<std::size_t>(set)]);
        }
    }
    for (auto& season : localLights) {
        for (SStageLightSet& set : season) TransferFloats(archive, set);
    }
    for (SStageLocalSource& source : localSources) TransferFloats(archive, source);
    archive.Transfer32(localLowerHeight);
    archive.Transfer32(localUpperHeight);
    for (SStageFogSet& set : fogSets) TransferFloats(archive, set);
    for (auto& season : localFog) {
        for (SStageLocalFog& record : season) TransferFloats(archive, record);
    }
    // The vector sets go by component: the four x, the four y, the four z.
    for (auto& vectors : vectorSets) {
        for (int axis = 0; axis < 3; ++axis) {
            for (auto& vector : vectors) archive.Transfer32(vector[static_cast<std::size_t>(axis)]);
        }
    }
    for (auto& records : waterParams) {
        for (SStageWaterParams& water : records) TransferFloats(archive, water);
    }
    for (auto& values : terrainParams) TransferRun(archive, values);
    for (auto& values : grassParams) TransferRun(archive, values);
    for (auto& values : cloudParams) TransferRun(archive, values);
    // Moved field by field because a set takes 70 bytes in the file, 64 of floats and 6 flags, but
    // 80 in memory. The spare bytes and the alignment padding are not transferred.
    for (SStageSunParams& set : sun) {
        archive.TransferRun32(&set.color[0][0], 12);
        archive.TransferRun32(set.size, 3);
        archive.Transfer32(set.elevation);
        archive.TransferRun8(set.showMain, 3);
        archive.TransferRun8(set.showReflection, 3);
    }
    for (auto& values : extraA) TransferRun(archive, values);
    for (auto& values : extraB) TransferRun(archive, values);
    if (archive.Failed()) return false;
    // Replacing values and refreshing copies belongs to reading only; writing must leave the
    // records as they are. The replacement comes first so that the current water copy already
    // contains it.
    if (archive.IsReading()) {
        for (auto& records : waterParams) {
            for (SStageWaterParams& water : records) {
                if (std::fabs(water.values[11]) <= kWaterAngleTolerance) {
                    water.values[8] = water.values[9] = water.values[10] = 0.4f;
                    water.values[11] = 45.0f;
                }
            }
        }
        UpdateWaterParams();
        UpdateTerrainParams();
        UpdateGrassParams();
        UpdateSunParams();
    }
    return true;
}

void CStageEnvironment::UpdateWaterParams() {
    if (IsSet(currentSet)) currentWater = waterParams[static_cast<std::size_t>(currentSet)];
}

void CStageEnvironment::UpdateTerrainParams() {
    if (IsSet(currentSet)) currentTerrain = terrainParams[static_cast<std::size_t>(currentSet)];
}

void CStageEnvironment::UpdateGrassParams() {
    if (IsSet(currentSet)) currentGrass = grassParams[static_cast<std::size_t>(currentSet)];
}

void CStageEnvironment::UpdateSunParams() {
    if (IsSet(currentSet)) currentSun = sun[static_cast<std::size_t>(currentSet)];
}

// Beyond 47000 the light 0 colour is taken from distance bands that follow the frame's season, not
// the current set. The other values still come from the current set, or from set 0 when the index
// is out of range.
void CStageEnvironment::GetSunLightSet(const SStageEnvironmentFrame& frame, SStageLightSet& out) const {
    out = lightSets[0][static_cast<std::size_t>(IsSet(currentSet) ? currentSet : 0)];
    const float d = Distance(frame.eye, frame.lookAt);
    if (d > kFarSunDistance) {
        const int season = frame.season >= 0 && frame.season < kSeasons ? frame.season : 0;
        const auto bandColor = [&](int band) -> const float* {
            return band == 0 ? lightSets[0][static_cast<std::size_t>(season)].light0Color
                             : kSunBandColor[band - 1][season];
        };
        for (int band = 0; band < 3; ++band) {
            // Each band reaches 1000 past its nominal distance, so up to 49000 the season's own
            // colour is used. At 111000 band 1 applies with f = (111000 - 48000) / 126000 = 0.5,
            // halfway to its table colour. Within the extra 1000, f goes slightly above 1: 174500
            // gives about 1.004.
            if (!(kSunBandDistance[band] + 1000.0f > d)) continue;
            const int before = std::max(band - 1, 0);
            const float f =
                band == 0 ? 0.0f
                          : (d - kSunBandDistance[before]) / (kSunBandDistance[band] - kSunBandDistance[before]);
            const float* from = bandColor(before);
            const float* to = bandColor(band);
            for (int i = 0; i < 4; ++i) out.light0Color[i] = from[i] * (1.0f - f) + to[i] * f;
            break;
        }
    }
    MakeDirectionsDownward(out);
}

// A group outside 0-5 leaves the output untouched, so the caller must not rely on it being
// written.
void CStageEnvironment::GetLightSet(int group, SStageLightSet& out) const {
    if (group < 0 || group >= kGroupCount) return;
    const int set = IsSet(currentSet) ? currentSet : 0;
    out = lightSets[static_cast<std::size_t>(group)][static_cast<std::size_t>(set)];
    if (group != 3) MakeDirectionsDownward(out);
}

// A true result also guarantees that the current set is 0-3, which lets the callers index the
// per-season arrays without another check. The weights are cleared first, so they are valid on
// every return.
bool CStageEnvironment::LocalWeights(const SStageEnvironmentFrame& frame, float* weights) const {
    for (int i = 0; i < kLocalSources; ++i) weights[i] = 0.0f;
    if (frame.stageMode == kStageModeBattle || currentSet < 0 || currentSet >= kSeasons) return false;
    const float h = frame.eye.y;
    const float lower = localLowerHeight;
    const float upper = localUpperHeight;
    // Above the upper height the local effects still count as applicable, but all weights stay 0
    // and the callers add nothing.
    if (h > upper) return true;
    // Full weight below the lower height, then a linear fade: with the default limits of 12000 and
    // 290000, an eye at 151000 gives 139000 / 278000 = 0.5. The second test avoids dividing by
    // zero or a negative span when the limits are equal or swapped.
    const float heightWeight = h < lower || !(upper > lower) ? 1.0f : (upper - h) / (upper - lower);
    for (int i = 0; i < kLocalSources; ++i) {
        const SStageLocalSource& source = localSources[static_cast<std::size_t>(i)];
        const float d = Distance(frame.lookAt, source);
        float sourceWeight = 0.0f;
        if (d < source.innerRadius) {
            sourceWeight = 1.0f;
        } else if (source.outerRadius > source.innerRadius) {
            // With the default radii, a look-at point 33750 away gives 11250 / 22500 = 0.5. If the
            // outer radius does not exceed the inner one, this branch is skipped and the source
            // ends abruptly at the inner radius.
            sourceWeight = std::max(0.0f, source.outerRadius - d) / (source.outerRadius - source.innerRadius);
        }
        weights[i] = sourceWeight * heightWeight;
    }
    return true;
}

void CStageEnvironment::BuildPassLights(SStageLightSet* out) const {
    BuildPassLights(CurrentStageEnvironmentFrame(), out);
}

void CStageEnvironment::BuildPassLights(const SStageEnvironmentFrame& frame, SStageLightSet* out) const {
    GetSunLightSet(frame, out[0]);
    GetLightSet(1, out[1]);
    GetLightSet(2, out[2]);
    GetLightSet(3, out[3]);
    GetLightSet(4, out[4]);
    GetLightSet(5, out[5]);
    // Entry 7 receives the same sun set as entry 0.
    GetSunLightSet(frame, out[7]);

    float weights[kLocalSources];
    if (!LocalWeights(frame, weights)) return;
    const auto& season = localLights[static_cast<std::size_t>(currentSet)];
    // Local light is added on top and not blended in, so overlapping sources accumulate and
    // nothing is clamped. A colour of 2.5 with a local 2.5 at weight 0.5 becomes 3.75. Directions
    // and light 1 stay unchanged. The loop covers entry 6 as well, which gets no base set above,
    // so its starting values are the caller's.
    for (int pass = 0; pass < kPassLights; ++pass) {
        SStageLightSet& light = out[pass];
        for (int k = 0; k < kLocalSources; ++k) {
            const float w = weights[k];
            const SStageLightSet& local = season[static_cast<std::size_t>(k)];
            for (int i = 0; i < 4; ++i) {
                light.light0Color[i] += w * local.light0Color[i];
                light.ambient[i] += w * local.ambient[i];
                light.quadA[i] += w * local.quadA[i];
                light.quadB[i] += w * local.quadB[i];
            }
        }
    }
}

void CStageEnvironment::BuildFog(const SStageView& view, SStageFogSet& record, vhgl::S_FOG_PARAM& out) const {
    // The stage mode and season still come from the running game; only the eye and look-at point
    // are replaced by those of the given view.
    SStageEnvironmentFrame frame = CurrentStageEnvironmentFrame();
    frame.eye = view.eye;
    frame.lookAt = view.lookAt;
    BuildFog(frame, record, out);
}

void CStageEnvironment::BuildFog(const SStageEnvironmentFrame& frame, SStageFogSet& record,
                                 vhgl::S_FOG_PARAM& out) const {
    const int set = IsSet(currentSet) ? currentSet : 0;
    record = fogSets[static_cast<std::size_t>(set)];
    const float d = Distance(frame.eye, frame.lookAt);

    const float s = record.values[SStageFogSet::kStartFactor];
    const float e = record.values[SStageFogSet::kEndFactor];
    const float f = record.values[SStageFogSet::kFactor21];
    // Both event points carry the set's own factors, so the interpolation gives constant values at
    // any distance. The map points use the set's start factor only up to 24000 and fixed numbers
    // otherwise.
    const FogBand eventBands[] = {{12000.0f, s, e, f}, {48000.0f, s, e, f}};
    const FogBand mapBands[] = {{3700.0f, s, 60000.0f, 8.0f},        {11000.0f, s, 50000.0f, 9.0f},
                                {24000.0f, s, 40000.0f, 10.0f},      {48000.0f, 40000.0f, 1500.0f, 10.0f},
                                {174000.0f, 90000.0f, 2000.0f, 10.0f}, {300000.0f, 250000.0f, 800.0f, 10.0f}};
    const bool eventSet = IsEventSet(set);
    const FogBand* bands = eventSet ? eventBands : mapBands;
    const int bandCount = eventSet ? 2 : 6;
    // The last point is the starting value, so views beyond the table keep its factors.
    FogBand band = bands[bandCount - 1];
    for (int i = 0; i < bandCount; ++i) {
        if (!(d < bands[i].distance)) continue;
        // For the first point the predecessor is the point itself, which makes the span 0 and t 0,
        // so the values are constant below it. With a start factor of 12000, a map view at 36000
        // lies halfway between 24000 and 48000 and gets start 26000, end factor 20750 and factor
        // 21 of 10.
        const FogBand& before = bands[i == 0 ? 0 : i - 1];
        const float span = bands[i].distance - before.distance;
        const float t = span > 0.0f ? (d - before.distance) / span : 0.0f;
        band.start = before.start + (bands[i].start - before.start) * t;
        band.end = before.end + (bands[i].end - before.end) * t;
        band.factor21 = before.factor21 + (bands[i].factor21 - before.factor21) * t;
        break;
    }
    // Must come before the local fog is added: slot 21 is one of those the local records raise,
    // and a later assignment would discard their share.
    record.values[SStageFogSet::kFactor21] = band.factor21;

    float start = 0.0f;
    float end = 0.0f;
    // Close up, the start grows in proportion to the distance and reaches the band's full value at
    // the limit, while the end follows a power of 0.7. At 12000 the end is 100 to the power 0.7,
    // about 25.1, times the band's end value.
    if (d < kFogNearLimit) {
        start = d * band.start / kFogNearLimit;
        end = std::pow(d / 120.0f, 0.7f) * band.end;
    } else {
        start = band.start;
        end = d * band.end / 120.0f;
    }
    // Keeps the fog range from being empty or reversed. With eye and look-at point in the same
    // place both values are 0, and the end becomes 0.1.
    if (!(end > start)) end = start + 0.1f;

    float weights[kLocalSources];
    // LocalWeights is called last and fills the weights only when the earlier tests pass. When it
    // returns true, `set` equals the current set and is 0-3, so the index into the local fog is in
    // range.
    if (frame.stageMode != kStageModeBattle && !eventSet && LocalWeights(frame, weights)) {
        const auto& season = localFog[static_cast<std::size_t>(set)];
        for (int k = 0; k < kLocalSources; ++k) {
            const SStageLocalFog& local = season[static_cast<std::size_t>(k)];
            for (int i = 0; i < 27; ++i) record.values[LocalFogSlot(i)] += weights[k] * local.values[i];
        }
    }

    // Read after the local fog was added, so the block receives the tinted colours. Only the first
    // three components of each colour are passed on. The start and end are unaffected by local
    // fog, as LocalFogSlot never yields slots 10 and 11.
    const float* a = &record.values[SStageFogSet::kColorA];
    const float* b = &record.values[SStageFogSet::kColorB];
    out.mode = 4;
    out.start = start;
    out.end = end;
    out.params[0] = record.values[SStageFogSet::kFactor22];
    out.params[1] = b[0];
    out.params[2] = b[1];
    out.params[3] = b[2];
    out.params[4] = record.values[SStageFogSet::kFactor21];
    out.params[5] = a[0];
    out.params[6] = a[1];
    out.params[7] = a[2];
    out.params[8] = record.values[SStageFogSet::kFactor20];
}

CStageEnvironment& GetStageEnvironment() {
    std::unique_ptr<CStageEnvironment>& environment = EnvironmentHolder();
    if (environment == nullptr) environment = std::make_unique<CStageEnvironment>();
    return *environment;
}

// Destroys the object, so references obtained earlier from GetStageEnvironment become invalid and
// must be fetched again. The set selection and anything read from the file are lost with it.
void ResetStageEnvironment() { EnvironmentHolder().reset(); }

// Returns a snapshot by value that does not follow later camera changes. The season is passed on
// unchecked; GetSunLightSet replaces an out-of-range one with 0.
SStageEnvironmentFrame CurrentStageEnvironmentFrame() {
    SStageEnvironmentFrame frame;
    const CView& camera = GetMainView();
    frame.eye = {camera.eye.x, camera.eye.y, camera.eye.z, camera.eye.w};
    frame.lookAt = {camera.target.x, camera.target.y, camera.target.z, camera.target.w};
    frame.stageMode = GetStage().StageMode();
    frame.season = GetGameData().GetSeason();
    return frame;
}

void InitStageLightSet(SStageLightSet& set) {
    Set4(set.light0Direction, 0.0f, -1.0f, 0.0f, 0.0f);
    Set4(set.light0Color, 0.0f, 0.0f, 0.0f, 0.0f);
    Set4(set.light1Direction, 0.0f, -1.0f, 0.0f, 0.0f);
    Set4(set.light1Color, 0.0f, 0.0f, 0.0f, 0.0f);
    Set4(set.ambient, 0.1f, 0.1f, 0.1f, 0.0f);
    Set4(set.sunDirection, 0.0f, 1.0f, 0.0f, 0.0f);
    Set4(set.quadA, 0.0f, 0.0f, 0.0f, 0.0f);
    Set4(set.quadB, 0.5f, 0.5f, 0.5f, 0.5f);
}

void InitStageFogSet(SStageFogSet& set) {
    static constexpr float kInitial[SStageFogSet::kCount] = {
        30.0f, 3000.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 30.0f, 3000.0f, 1.0f, 1.0f, 1.0f, 0.0f,
        0.0f,  0.0f,    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f,    1.0f, 1.0f, 0.0f};
    std::memcpy(set.values, kInitial, sizeof kInitial);
}

void InitStageEnvironmentSet(SStageSunParams& set) {
    set = SStageSunParams{{{2.9f, 2.6f, 2.1f, 1.0f}, {3.2f, 2.6f, 2.1f, 1.0f}, {1.5f, 1.5f, 1.3f, 1.0f}},
                          {2.0f, 12.0f, 35.0f},
                          10.0f,
                          {0, 0, 1},
                          {0, 1, 1},
                          {0, 0}};
}

void ClearStageEnvironmentRecord(SStageLocalFog& record) { record = SStageLocalFog{}; }
