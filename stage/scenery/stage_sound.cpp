/*
 * Plays the sound of rivers and of the sea around the listener, with two voices for each of the
 * two sources. Init loads the river points and lines, taking heights from the ground. Update then
 * places both sources and steps their fades: placing leaves a position and a fade request, and
 * UpdateVolumes turns the request into a state, a counter and volumes. A voice handle of 0 means
 * no voice and lets the placing code start one. SetActive begins with an update and ends by
 * stopping the four voices.
 */
#include "stage/scenery/stage_sound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/app_main.h"
#include "app/archive.h"
#include "render/view_set.h"
#include "sound/game_sound.h"
#include "sound/library/se_player.h"
#include "sound/se_manager.h"
#include "sound/sound_entry.h"
#include "sound/sound_environment.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/core/stage_file.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

// A stored position step of the file in world units (32 to a cell).
constexpr float kStageSoundUnit = 7.8125f;
// The second voices' request: priority (note) 60 at the default gain.
constexpr std::uint32_t kStageSoundFarNote = 60;

// Doubles, because PlaceRiverSound works with fourth powers of distances: 1000 units already give
// 1e12, where a float can no longer hold the 1.0 added to it.
struct SStageSoundVec {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

SStageSoundVec operator+(SStageSoundVec a, SStageSoundVec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
SStageSoundVec operator-(SStageSoundVec a, SStageSoundVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
SStageSoundVec operator*(SStageSoundVec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(SStageSoundVec a, SStageSoundVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

SStageSoundVec StageSoundVecOf(const CStageSound::SPoint& p) { return {p.x, p.y, p.z}; }
// The fourth component, which the stored positions set to 1, is dropped.
SStageSoundVec StageSoundVecOf(const std::array<float, 4>& p) { return {p[0], p[1], p[2]}; }

// The listener's position and up vector; the origin and +y without a sound environment.
void StageSoundListener(SStageSoundVec* position, SStageSoundVec* up) {
    *position = {};
    *up = {0.0, 1.0, 0.0};
    if (const CSoundEnvironment* environment = GetSoundEnvironment()) {
        const vhsl::SVhslListenerParams& listener = environment->Listener();
        *position = {listener.position.x, listener.position.y, listener.position.z};
        *up = {listener.top.x, listener.top.y, listener.top.z};
    }
}

// The distance the sources are heard to: 1.8 times the main view's eye-to-target distance.
double StageSoundHearingRange() {
    const CView& view = GetMainView();
    const SStageSoundVec eye{view.eye.x, view.eye.y, view.eye.z};
    const SStageSoundVec target{view.target.x, view.target.y, view.target.z};
    const SStageSoundVec d = eye - target;
    // An eye 1000 away from its target gives a range of 1800. An eye on its target gives 0, a case
    // StepStageSoundFade treats apart because it divides by the range.
    return CStageSound::kHearingFactor * std::sqrt(Dot(d, d));
}

// From this zoom level on, both placing methods stop their voices and return before they look for
// a source.
bool StageSoundSilentZoom() { return GetZoomLevel(GetStage().cameraCtrl.distance) >= CStageSound::kSilentZoomLevel; }

// Stops a voice that still plays and lets it go; nothing without an enabled effect manager.
void StopStageSoundVoice(std::uint32_t handle) {
    CSeManager* se = GetActiveSeManager();
    if (se == nullptr || handle == 0) return;
    vhsl::CSePlayer* player = se->Player();
    std::uint32_t state = 0;
    // Bit 0 of the state must be set for the voice to be stopped, and a failed query ends the call
    // too. The handle comes by value, so clearing it is left to the caller.
    if (player == nullptr || player->GetVoiceState(handle, &state) != 0 || (state & 1u) == 0) return;
    // The voice is released only after a stop that worked.
    if (player->SetVoiceStop(handle, vhsl::kSeStopAtOnce, 0) == 0) (void)player->ReleaseVoice(handle);
}

// A source's second voice, started when it is missing, the game goes on and effects are on.
void StartStageSoundFarVoice(int number, std::uint32_t* handle) {
    CSeManager* se = GetActiveSeManager();
    // A handle other than 0 counts as a running voice, so the placing methods first clear the
    // handles of voices that have ended.
    if (*handle != 0 || se == nullptr || IsQuitRequested()) return;
    SSeRequest request;
    request.number = number;
    request.volume = 1.0f;
    request.gain = kSeDefaultGain;
    request.note = kStageSoundFarNote;
    request.flags = 0;
    // The request carries the address of the caller's own handle, which therefore has to stay
    // valid during the call.
    request.handle = handle;
    (void)se->PlaySe(request);
}

// A source found in range: the voice moves there (a fading one fades in again), or plays there
// anew with a fade-in; then its second voice.
void PlaceStageSoundSource(int number, int farNumber, const std::array<float, 4>& at, std::uint32_t* voice,
                           std::uint32_t* farVoice, std::int32_t state, std::int32_t* request) {
    if (*voice != 0) {
        if (CSeManager* se = GetActiveSeManager()) (void)se->SetSePosition(*voice, at);
        // Asked for only out of a fade-out: the same request in the steady state would drop a
        // sounding voice to 0 and fade it in again.
        if (state == CStageSound::kFadeOut) *request = CStageSound::kFadeIn;
    } else {
        (void)PlaySe3D(number, at[0], at[1], at[2], voice, 1.0f);
        *request = CStageSound::kFadeIn;
    }
    // Tried on both paths, so a second voice that has ended is started again while the first one
    // still plays.
    StartStageSoundFarVoice(farNumber, farVoice);
}

// One source's fade and volumes for this frame; nothing while it has no voice.
void StepStageSoundFade(std::uint32_t voice, std::uint32_t farVoice, const std::array<float, 4>& position,
                        SStageSoundVec listener, double range, std::int32_t* counter, float* volume, std::int32_t* state,
                        std::int32_t* request) {
    if (voice == 0) return;
    *counter = std::max(*counter - 1, 0);
    // The counter was taken down before this test, so a new fade starts at its full count N: a
    // fade-in at 1 - N / N = 0, a fade-out at N / N = 1.
    if (*request != *state) {
        *state = *request;
        if (*state == CStageSound::kFadeIn) *counter = CStageSound::kFadeInFrames;
        if (*state == CStageSound::kFadeOut) *counter = CStageSound::kFadeOutFrames;
    }
    const SStageSoundVec d = StageSoundVecOf(position) - listener;
    const double distance = std::sqrt(Dot(d, d));
    // An eye on its target hears nothing from afar.
    const double far = range > 0.0 ? std::clamp(distance / range, 0.0, 1.0) : (distance > 0.0 ? 1.0 : 0.0);
    // The second voice grows with distance, from 0 at the listener to 1 at the hearing range. At
    // half the range and with a quarter of the fade-in left, near is 0.75 and second is 0.5 * 0.75
    // = 0.375.
    double near = *volume;
    double second = far;
    if (*state == CStageSound::kFadeIn) {
        near = 1.0 - static_cast<double>(*counter) / CStageSound::kFadeInFrames;
        second = far * near;
        if (*counter == 0) {
            *volume = 1.0f;
            *request = CStageSound::kSteady;
        }
    } else if (*state == CStageSound::kFadeOut) {
        near = static_cast<double>(*counter) / CStageSound::kFadeOutFrames;
        second = far * near;
        // Only the request turns steady here; the state would follow on the next call. While the
        // source is out of range, the placing code asks for a fade-out again before that, so the
        // state stays kFadeOut at volume 0 and PlaceStageSoundSource can tell that a return into
        // range needs a fade-in.
        if (*counter == 0) {
            *volume = 0.0f;
            *request = CStageSound::kSteady;
        }
    }
    CSeManager* se = GetActiveSeManager();
    // Counter and state have moved on by now, so a fade keeps its timing even while no manager is
    // there.
    if (se == nullptr) return;
    (void)se->SetSeVolume(voice, static_cast<float>(near));
    if (farVoice != 0) (void)se->SetSeVolume(farVoice, static_cast<float>(second));
}

// The ground cell of a world offset over a cell's size, truncated and kept on the grid.
std::uint32_t StageSoundCellIndex(float offset, float size, std::uint32_t count) {
    const float q = offset / size;
    // Negative offsets and NaNs take the first cell.
    if (!(q > 0.0f)) return 0;
    // Tested before the cast, because converting a float too large for the integer is undefined.
    // The count must not be 0, or count - 1 wraps. With 4 cells of size 250, an offset of 600
    // gives 2.4 and so cell 2, while 1100 gives 4.4 and is held to cell 3.
    if (q >= static_cast<float>(count)) return count - 1;
    return std::min(static_cast<std::uint32_t>(q), count - 1);
}

}  // namespace

bool CStageSound::Init(CStageDesc* grid) {
    NoteStageStep("CStageSound::Setup");
    // Set before Load runs, because ReadBody asks the ground for the height of the points.
    ground = grid;
    // The handles are zeroed without stopping anything, so voices from an earlier use have to be
    // ended with SetActive(false) first.
    riverVoice = 0;
    seaVoice = 0;
    riverPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    seaPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    riverFadeCounter = 0;
    seaFadeCounter = 0;
    riverVolume = 1.0f;
    seaVolume = 1.0f;
    riverFadeState = kSteady;
    riverFadeRequest = kSteady;
    seaFadeState = kSteady;
    seaFadeRequest = kSteady;
    riverFarVoice = 0;
    seaFarVoice = 0;
    active = false;
    // A failed load leaves the lists empty. The river then finds no segment, while the sea can
    // still sound, as it needs the ground alone.
    return Load();
}

bool CStageSound::Load() {
    ClearLists();
    CStageFile file;
    if (!file.Open(kStageSoundEntry) || !file.header.Is("WGTS", "0001")) return false;
    return ReadBody(file.archive);
}

// Does for bytes in memory what Load does for the archive entry. The ground has to be set
// beforehand for the points to get heights.
bool CStageSound::Read(const std::uint8_t* data, std::uint32_t size) {
    ClearLists();
    CStageFile file;
    if (!file.OpenBytes(data, size) || !file.header.Is("WGTS", "0001")) return false;
    return ReadBody(file.archive);
}

void CStageSound::ClearLists() {
    pointsA.clear();
    pointsB.clear();
    riverLines.clear();
}

bool CStageSound::ReadBody(CArchive& archive) {
    // The lists are built aside and kept only when the whole body reads; every count is held to
    // the bytes that are left.
    const auto points = [this, &archive](std::vector<SPoint>* out) {
        std::uint32_t count = 0;
        archive.Transfer32(count);
        // A point takes four bytes, so 40 bytes left allow at most 10 points. The check comes
        // before reserve, which a damaged count could otherwise ask for a huge block.
        if (archive.Failed() || count > archive.Remaining() / 4) return false;
        out->reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint16_t x = 0;
            std::uint16_t z = 0;
            archive.Transfer16(x);
            archive.Transfer16(z);
            SPoint p;
            // A stored 32 becomes 32 * 7.8125 = 250, one cell.
            p.x = static_cast<float>(x) * kStageSoundUnit;
            p.z = static_cast<float>(z) * kStageSoundUnit;
            // The file stores just x and z; without a ground the points lie at height 0.
            p.y = ground != nullptr ? ground->GetTerrainHeightAt(p.x, p.z) : 0.0f;
            out->push_back(p);
        }
        return !archive.Failed();
    };
    std::vector<SPoint> a;
    std::vector<SPoint> b;
    if (!points(&a) || !points(&b)) return false;
    std::uint32_t lineCount = 0;
    archive.Transfer32(lineCount);
    // A line holds at least its attribute and its count.
    if (archive.Failed() || lineCount > archive.Remaining() / 8) return false;
    std::vector<SRiverLine> lines(lineCount);
    for (SRiverLine& line : lines) {
        std::uint32_t count = 0;
        archive.Transfer32(line.attribute);
        archive.Transfer32(count);
        if (archive.Failed() || count > archive.Remaining() / 4) return false;
        // The indices are not compared with the points here; PlaceRiverSound does that as it walks
        // the lines.
        line.indices.resize(count);
        // An empty run is not transferred, since a return of 0 counts as a failure.
        if (count != 0 && archive.TransferRun32(line.indices.data(), count) == 0) return false;
    }
    pointsA = std::move(a);
    pointsB = std::move(b);
    riverLines = std::move(lines);
    return true;
}

void CStageSound::SetActive(bool on) {
    // A repeated call with the same value does nothing, so it neither updates nor stops voices
    // again.
    if (on == active) return;
    active = on;
    if (on) {
        // The sources are placed at once instead of at the next call of Update.
        Update();
        return;
    }
    for (std::uint32_t* voice : {&riverVoice, &riverFarVoice, &seaVoice, &seaFarVoice}) {
        StopStageSoundVoice(*voice);
        *voice = 0;
    }
}

void CStageSound::Update() {
    // Placing comes first, because UpdateVolumes acts on the positions and requests it leaves
    // behind. `active` is not tested here; that is up to the caller.
    PlaceRiverSound();
    PlaceSeaSound();
    UpdateVolumes();
}

void CStageSound::PlaceRiverSound() {
    if (StageSoundSilentZoom()) {
        // The handles stay until the voices are found stopped.
        StopStageSoundVoice(riverVoice);
        StopStageSoundVoice(riverFarVoice);
        return;
    }
    // The handle of an ended voice goes to 0, which lets PlaceStageSoundSource start a new one.
    if (!IsSePlaying(riverVoice)) riverVoice = 0;
    if (!IsSePlaying(riverFarVoice)) riverFarVoice = 0;
    SStageSoundVec listener;
    SStageSoundVec up;
    StageSoundListener(&listener, &up);

    // Every segment pulls the source towards its nearest point, the nearer ones far harder.
    SStageSoundVec sum;
    double nearest = std::numeric_limits<double>::infinity();
    bool seen = false;
    const auto count = static_cast<std::int64_t>(pointsA.size());
    for (const SRiverLine& line : riverLines) {
        // A line needs a valid first point and at least one more index. Further on, a negative
        // index ends the line, and one past the list is skipped, so that the points before and
        // after it are joined by a segment.
        if (line.indices.size() < 2 || line.indices[0] < 0 || line.indices[0] >= count) continue;
        SStageSoundVec p = StageSoundVecOf(pointsA[static_cast<std::size_t>(line.indices[0])]);
        for (std::size_t k = 1; k < line.indices.size(); ++k) {
            const std::int32_t index = line.indices[k];
            if (index < 0) break;
            if (index >= count) continue;
            const SStageSoundVec q = StageSoundVecOf(pointsA[static_cast<std::size_t>(index)]);
            const SStageSoundVec pq = q - p;
            const double length2 = Dot(pq, pq);
            SStageSoundVec c = p;
            // The closest point of the segment, its share held to the two ends: from 0 to 10, a
            // listener at 4 gives 0.4 and one at 13 gives 1. Two equal points would mean a
            // division by 0, so c stays at p.
            if (length2 > 0.0) c = p + pq * std::clamp(Dot(listener - p, pq) / length2, 0.0, 1.0);
            const SStageSoundVec d = c - listener;
            const double d2 = Dot(d, d);
            // The weight falls with the fourth power of the distance: a segment 1 away pulls with
            // 1 / 2, one 3 away with 3 / 82. The added 1.0 keeps the division finite when the
            // listener stands on the river.
            sum = sum + d * (1.0 / (d2 * d2 + 1.0));
            nearest = std::min(nearest, d2);
            seen = true;
            p = q;
        }
    }
    const double range = StageSoundHearingRange();
    // nearest is a squared distance, so the range is squared as well. riverPosition keeps its last
    // value, and the fade-out goes on from there.
    if (!seen || nearest > range * range) {
        riverFadeRequest = kFadeOut;
        return;
    }

    // The source lies as far from the listener as the nearest river does.
    sum = sum * (nearest * nearest + 1.0);
    // The scaling just done undoes the weight of the nearest segment. With a single segment, sum
    // is d again, apart from rounding, and its squared length is nearest.
    const double s2 = Dot(sum, sum);
    SStageSoundVec source;
    if (s2 == nearest) {
        source = listener + sum;
    } else if (s2 > nearest) {
        // Pulls that add up reach too far: the direction stays and the length is cut to the
        // nearest distance.
        source = listener + sum * (std::sqrt(nearest) / std::sqrt(s2));
    } else {
        // Pulls from opposite sides cancel, so the source is raised along up until its distance
        // fits. t is the part of sum along up and s2 - t * t the squared rest, so the root is the
        // height needed and t the height already there. Rivers 3 away on both sides give a sum of
        // 0 and a source 3 above the listener. This takes up to be of unit length.
        const double t = Dot(sum, up);
        source = listener + sum + up * (std::sqrt(nearest - (s2 - t * t)) - t);
    }
    riverPosition = {static_cast<float>(source.x), static_cast<float>(source.y), static_cast<float>(source.z), 1.0f};
    PlaceStageSoundSource(kRiverSe, kRiverFarSe, riverPosition, &riverVoice, &riverFarVoice, riverFadeState,
                          &riverFadeRequest);
}

void CStageSound::PlaceSeaSound() {
    if (StageSoundSilentZoom()) {
        StopStageSoundVoice(seaVoice);
        StopStageSoundVoice(seaFarVoice);
        return;
    }
    if (!IsSePlaying(seaVoice)) seaVoice = 0;
    if (!IsSePlaying(seaFarVoice)) seaFarVoice = 0;
    // The sea has no stored points: it sounds from the main view's target while that lies over the
    // sea.
    const vhgl::S_VECTOR4 target = GetMainView().target;
    bool sea = false;
    // Cell counts of 0 have to be kept out, since StageSoundCellIndex subtracts 1 from them.
    if (ground != nullptr && ground->cells != nullptr && ground->cellsX != 0 && ground->cellsZ != 0) {
        const float h = GetTerrainCellHeight(*ground, target.x, target.z);
        const float g = ground->GetTerrainHeightAt(target.x, target.z);
        const std::uint32_t column = StageSoundCellIndex(target.x - ground->originX, ground->cellWidth, ground->cellsX);
        const std::uint32_t row = StageSoundCellIndex(target.z - ground->originZ, ground->cellDepth, ground->cellsZ);
        // Cells are stored column by column, cellsZ to a column: with cellsZ at 64, column 2 and
        // row 5 give cell 2 * 64 + 5 = 133.
        const CTerrainCell& cell = ground->cells[static_cast<std::size_t>(column) * ground->cellsZ + row];
        // The kind alone is not enough: ground that reaches the cell's height or rises above it is
        // silent even in a sea cell.
        sea = g < h && cell.kind == kSeaCellKind;
    }
    if (!sea) {
        // seaPosition is left as it was, so the fade-out is heard from the last place over the sea
        // and not from the new target.
        seaFadeRequest = kFadeOut;
        return;
    }
    seaPosition = {target.x, target.y, target.z, 1.0f};
    PlaceStageSoundSource(kSeaSe, kSeaFarSe, seaPosition, &seaVoice, &seaFarVoice, seaFadeState, &seaFadeRequest);
}

// Also needed for a source that was not placed in this update, as it is what carries its fade-out
// to the end.
void CStageSound::UpdateVolumes() {
    SStageSoundVec listener;
    SStageSoundVec up;
    StageSoundListener(&listener, &up);
    const double range = StageSoundHearingRange();
    StepStageSoundFade(riverVoice, riverFarVoice, riverPosition, listener, range, &riverFadeCounter, &riverVolume,
                       &riverFadeState, &riverFadeRequest);
    StepStageSoundFade(seaVoice, seaFarVoice, seaPosition, listener, range, &seaFadeCounter, &seaVolume, &seaFadeState,
                       &seaFadeRequest);
}
