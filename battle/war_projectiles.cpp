// The flights of a battle and the arrows' quads (see war_projectiles.h).
#include "battle/war_projectiles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "battle/battle_records.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "data/battle.h"
#include "engine/system/math_types.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"

namespace {

// Multiplied by the factors given to Launch. Speed is in world units per second, because flight
// times are divided by 1000 before use, while the lingers, the look-ahead and the trail step are
// in milliseconds.
constexpr float kFlightSpeed = 1200.0f;
constexpr float kFlightGravity = 1000.0f;
constexpr std::int32_t kFlightLinger = 600;
constexpr std::int32_t kFlightLongLinger = 7200;
constexpr std::int32_t kFlightLookAhead = 10;
constexpr float kFlightEpsilon = 1.1920929e-5f;
constexpr std::int32_t kTrailStepMs = 50;
constexpr int kTrailSegments = 14;
constexpr float kTrailLift = 100.0f;
constexpr float kTrailHalfWidth = 2.0f;
constexpr std::uint32_t kTrailGrey = 0xC0C0C0;
constexpr std::uint32_t kTrailHeadAlpha = 0xC0;
constexpr std::uint32_t kTrailTailAlpha = 0xB3;
constexpr int kQuadCorners = 6;

float FlightLength(const SProjectilePoint& a, const SProjectilePoint& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A zero-length input gives the zero vector instead of a division by zero; BuildArrowTrails tests
// for that result when it picks its view direction.
SProjectilePoint Normalised(float x, float y, float z) {
    const float l = std::sqrt(x * x + y * y + z * z);
    if (l <= 0.0f) return {};
    return {x / l, y / l, z / l};
}

// One edge of the trail: sign picks the side of the centre line that o offsets to. The view
// direction c goes in as the second triple, and alpha fills the top byte, so 0xC0 gives
// 0xC0C0C0C0.
CArrowLine::Point TrailPoint(const SProjectilePoint& at, const SProjectilePoint& o, float sign, const SProjectilePoint& c,
                             std::uint32_t alpha) {
    return {at.x + sign * o.x, at.y + sign * o.y + kTrailLift, at.z + sign * o.z, c.x, c.y, c.z, (alpha << 24) | kTrailGrey};
}

}  // namespace

// ---- one flight ----

void CBullet::Setup(const SProjectilePoint& from, const SProjectilePoint& to, float speed, float g, std::int32_t time,
                    std::int32_t lingerMs, std::int32_t kind, std::int32_t siegeIndex) {
    position = start = from;
    end = to;
    step = {to.x - from.x, to.y - from.y, to.z - from.z};
    const float length = FlightLength(from, to);
    // A flight of no length lands at once instead of dividing by its zero time.
    flightTime = length < kShortest || speed <= 0.0f ? 0.0f : length / speed;
    gravity = g;
    // Solves PointAt's height for the end point: start.y + v*T - g*T*T must equal end.y. Gravity
    // is the whole factor of the squared time, with no half. A level flight of 2400 at speed 1200
    // and gravity 1000 takes T = 2 and gets v = 2000, so it peaks 1000 above its start after one
    // second.
    launchSpeed = flightTime > 0.0f ? (g * flightTime * flightTime + (to.y - from.y)) / flightTime : 0.0f;
    // With lastUpdate equal to the start, an Update at the launch's own clock value takes the
    // look-ahead branch and leaves the position alone.
    startTime = lastUpdate = time;
    linger = lingerMs;
    effectKind = kind;
    siege = siegeIndex;
    // A slot still held is let go rather than left owned by a handle that forgets it.
    ReleaseEffect();
    inUse = 1;
}

// Position s seconds after the launch. The ground share is capped at 1, so x and z stay at the end
// point after landing, while the height goes on along the parabola.
SProjectilePoint CBullet::PointAt(float s) const {
    const float u = flightTime > 0.0f ? std::min(s / flightTime, 1.0f) : 1.0f;
    return {start.x + (end.x - start.x) * u, start.y + launchSpeed * s - gravity * s * s, start.z + (end.z - start.z) * u};
}

void CBullet::Update(std::int32_t now) {
    if (inUse == 0) return;
    const std::int32_t d = now - startTime;
    const float e = static_cast<float>(d) / 1000.0f;
    const float flightMs = flightTime * 1000.0f;
    // The landing is reported once per shot, with head[1] of the siege task as the mark. It comes
    // before the expiry test so that a clock jump past both limits still reports it before the
    // task is cleared.
    if (static_cast<float>(d) > flightMs && siege >= 0 && siege < static_cast<int>(CBattle::kTaskCount)) {
        BattleTaskRecord& shot = GetBattleRecord().tasks[static_cast<std::size_t>(siege)];
        if (shot.head[1] == 0) {
            if (CWarHeikiManager* weapons = GetWarHeikiManager()) weapons->OnProjectileLanded(siege);
            shot.head[1] = 1;
        }
    }
    // The flight keeps its slot for the linger after landing: with 2 seconds of flight and a
    // linger of 600 it is freed at the first update later than 2600 ms.
    if (static_cast<float>(d) > static_cast<float>(linger) + flightMs || (flightTime <= 0.0f && d > linger)) {
        startTime = 0;
        inUse = 0;
        ReleaseEffect();
        if (siege >= 0) GetBattleRecord().ClearTask(static_cast<unsigned>(siege));
        return;
    }
    // The clock has not moved, so the difference from the last position would be zero and give no
    // direction. The position stays and the direction is taken towards the point 10 ms ahead.
    if (now == lastUpdate) {
        const SProjectilePoint ahead = PointAt(static_cast<float>(d + kFlightLookAhead) / 1000.0f);
        step = {ahead.x - position.x, ahead.y - position.y, ahead.z - position.z};
    } else {
        SProjectilePoint next = PointAt(e);
        if (flightTime <= 0.0f) next = end;
        step = {next.x - position.x, next.y - position.y, next.z - position.z};
        // After landing, or in a vertical flight, x and z no longer change; a tiny positive value
        // keeps the ground part of the direction from being zero.
        if (std::fabs(step.x) <= kFlightEpsilon) step.x = kFlightEpsilon;
        if (std::fabs(step.z) <= kFlightEpsilon) step.z = kFlightEpsilon;
        position = next;
    }
    lastUpdate = now;
    if (effectKind != -1) ShowEffect();
}

// The address of effectHandle identifies the owner of the slot, so a flight must not be moved or
// copied while it holds one. A null handle is tried again at the next update; a slot that now
// belongs to another owner is left untouched.
void CBullet::ShowEffect() {
    const vhgl::S_MATRIX placed = EffectPlacement({position.x, position.y, position.z, 1.0f}, {step.x, step.y, step.z, 0.0f}, 1.0f, 1.0f, 1.0f);
    if (effectHandle == nullptr) {
        if (CRenderManager* manager = GetRenderManager()) effectHandle = manager->PlayEffect(effectKind, placed, &effectHandle, 0);
    } else if (effectHandle->IsOwnedBy(&effectHandle)) {
        effectHandle->SetMatrix(placed);
    }
}

void CBullet::ReleaseEffect() { ReleaseEffectSlot(effectHandle); }

// ---- the quad batch ----

bool CArrowLine::Init(int pointCount, int indexCount) {
    if (blend != 0) return false;
    pointCapacity = std::max(pointCount, 0);
    indexCapacity = std::max(indexCount, 0);
    runCapacity = pointCapacity / 8;
    points.reserve(static_cast<std::size_t>(pointCapacity));
    runs.reserve(static_cast<std::size_t>(runCapacity));
    blend = 1;
    return true;
}

// Undoes Init: blend doubles as the initialised mark, so only after this can Init set new
// capacities.
void CArrowLine::Clear() {
    points = {};
    runs = {};
    pointCapacity = indexCapacity = runCapacity = 0;
    queuedVertices = queuedIndices = 0;
    blend = 0;
}

// Drops the queued quads but keeps the capacities, for the rebuild at each step.
void CArrowLine::Empty() {
    points.clear();
    runs.clear();
    queuedVertices = queuedIndices = 0;
}

// A quad stores 4 points but counts as 6 vertices and 6 indices, and the vertex count is held
// against pointCapacity: 24 points take 4 quads, not 6. A quad that does not fit is dropped
// silently, before a run is opened for it.
void CArrowLine::AddQuad(const Point& a, const Point& b, const Point& c, const Point& d) {
    if (static_cast<int>(points.size()) + 4 > pointCapacity || queuedVertices + kQuadCorners > pointCapacity ||
        queuedIndices + kQuadCorners > indexCapacity)
        return;
    if (runs.empty() || runs.back().kind != 1) {
        if (static_cast<int>(runs.size()) + 1 >= runCapacity) return;
        runs.push_back({static_cast<std::int32_t>(points.size()), 1});
    }
    points.push_back(a);
    points.push_back(b);
    points.push_back(c);
    points.push_back(d);
    queuedVertices += kQuadCorners;
    queuedIndices += kQuadCorners;
}

// ---- the manager ----

void CWarProjectileManager::OpenLineBatch(int points, int indices) {
    (void)line.Init(points, indices);
    batchOpen = 1;
}

void CWarProjectileManager::ReleaseLineBatch() {
    line.ReleaseDeviceObjects();
    line.Clear();
    batchOpen = 0;
}

bool CWarProjectileManager::Register() {
    registered = 1;
    // Without a graphics device the batch is built all the same and nothing draws it.
    (void)line.CreateDeviceObjects();
    return true;
}

void CWarProjectileManager::Unregister() {
    line.ReleaseDeviceObjects();
    registered = 0;
}

// Takes the first free flight and returns false when all are in use. A startStep of -1 means now;
// another value is a step number turned into milliseconds.
bool CWarProjectileManager::Launch(const SProjectilePoint& start, const SProjectilePoint& end, float gravityFactor, bool longLinger,
                                   int kind, int siege, float startStep, float speedFactor) {
    const auto free = std::find_if(flights.begin(), flights.end(), [](const CBullet& b) { return !b.InUse(); });
    if (free == flights.end()) return false;
    std::int32_t time = 0;
    if (startStep != -1.0f) {
        time = static_cast<std::int32_t>(startStep * static_cast<float>(kMsPerStep));
    } else {
        // Must be the same clock that Step passes to Update for this kind, or the flight's age
        // would be wrong from the start.
        time = static_cast<std::int32_t>(kind == -1 ? clocks[1] : clocks[0]);
    }
    free->Setup(start, end, speedFactor * kFlightSpeed, gravityFactor * kFlightGravity, time,
                longLinger ? kFlightLongLinger : kFlightLinger, kind, siege);
    return true;
}

// The first clock follows the given steps, the second moves one step per call. With steps 0,
// flights with an effect stand still while arrows (kind -1) fly on. The trails come last because
// they start at the updated positions.
void CWarProjectileManager::Step(std::uint32_t steps) {
    clocks[0] += steps * kMsPerStep;
    clocks[1] += kMsPerStep;
    for (CBullet& b : flights) {
        if (b.InUse()) b.Update(static_cast<std::int32_t>(b.effectKind == -1 ? clocks[1] : clocks[0]));
    }
    BuildArrowTrails();
}

void CWarProjectileManager::Clear() {
    for (CBullet& b : flights) {
        // Released first, since the assignment below would forget the handle.
        b.ReleaseEffect();
        b = CBullet{};
    }
    clocks.fill(0);
    line.Empty();
}

void CWarProjectileManager::SetClocks(std::uint32_t ms) { clocks.fill(ms); }

int CWarProjectileManager::CountFlying() const {
    return static_cast<int>(std::count_if(flights.begin(), flights.end(), [](const CBullet& b) { return b.InUse(); }));
}

// Rebuilds the trails of the flights of kind -1 from their paths, so no past positions are stored.
// Here c is the unit vector from the camera's target to its eye, or straight up when the two
// coincide.
void CWarProjectileManager::BuildArrowTrails() {
    line.Empty();
    vhgl::S_VECTOR4 eye{};
    vhgl::S_VECTOR4 target{};
    GetStage().cameraCtrl.GetEyeAndTarget(eye, target);
    SProjectilePoint c = Normalised(eye.x - target.x, eye.y - target.y, eye.z - target.z);
    if (c.x == 0.0f && c.y == 0.0f && c.z == 0.0f) c = {0.0f, 1.0f, 0.0f};
    const float w = kTrailHalfWidth;
    auto quad = [this, &c, w](const SProjectilePoint& head, const SProjectilePoint& tail, std::uint32_t headAlpha,
                              std::uint32_t tailAlpha) {
        const SProjectilePoint k = Normalised(head.x - tail.x, head.y - tail.y, head.z - tail.z);
        const float ck = c.x * k.x + c.y * k.y + c.z * k.z;
        const SProjectilePoint cross{c.y * k.z - c.z * k.y, c.z * k.x - c.x * k.z, c.x * k.y - c.y * k.x};
        // Turns the segment's direction a quarter circle about c and scales it to w. A segment
        // square to the view thus gets a strip 4 wide that faces the camera.
        const SProjectilePoint o{w * (c.x * ck + cross.x), w * (c.y * ck + cross.y), w * (c.z * ck + cross.z)};
        line.AddQuad(TrailPoint(head, o, 1.0f, c, headAlpha), TrailPoint(head, o, -1.0f, c, headAlpha),
                     TrailPoint(tail, o, 1.0f, c, tailAlpha), TrailPoint(tail, o, -1.0f, c, tailAlpha));
    };
    for (const CBullet& b : flights) {
        if (!b.InUse() || b.effectKind != -1) continue;
        const std::int32_t t = static_cast<std::int32_t>(clocks[1]) - b.startTime;
        const float flightMs = b.flightTime * 1000.0f;
        auto within = [flightMs](std::int32_t ms) { return ms >= 0 && static_cast<float>(ms) < flightMs; };
        // The newest segment joins the drawn position to the path 50 ms earlier.
        if (within(t - kTrailStepMs)) {
            quad(b.position, b.PointAt(static_cast<float>(t - kTrailStepMs) / 1000.0f), kTrailHeadAlpha, kTrailTailAlpha);
        }
        // Older segments reach back 700 ms, with alpha falling from 166 at i = 2 to 12 at i = 14.
        // Samples before the launch or after the landing are skipped: at t = 120 only i = 2 is
        // drawn here (70 to 20 ms), and after landing the trail shortens from its head.
        for (int i = 2; i <= kTrailSegments; ++i) {
            const std::int32_t newer = t - kTrailStepMs * (i - 1);
            const std::int32_t older = t - kTrailStepMs * i;
            if (!within(newer) || !within(older)) continue;
            const auto alpha = static_cast<std::uint32_t>((15 - i) * 192 / 15);
            quad(b.PointAt(static_cast<float>(newer) / 1000.0f), b.PointAt(static_cast<float>(older) / 1000.0f), alpha, alpha);
        }
    }
}
