// The army figure manager (see gunzei_manager.h).
#include "march/figures/gunzei_manager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/game.h"
#include "engine/scene/camera.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_squad.h"
#include "march/gunzei_func.h"
#include "march/road_walk.h"
#include "march/route.h"
#include "rules/bushou_getters.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/focus_moves.h"
#include "stage/core/render_helpers.h"
#include "stage/core/stage_position.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/sprite_setters.h"

// Owns the pool of army formations and runs their whole life, from being taken for an army to
// fading out and going back. A formation sits either on the free chain or on the doubly linked
// active list, and the visible list is a second chain of nodes that points at formations in view.
// Update moves the formations by the clock, while UpdateVisibility rebuilds the visible list from
// the camera, sorts it nearest first and draws it. Markers, picking and bounds then work from the
// camera, zoom and visible list which that pass left behind, so their answers are as old as its
// last run.
std::uint8_t ArmyMarkersShown = 1;

namespace {

constexpr vhgl::S_ALLOC_TAG kFigureManagerTag{vhgl::kAllocCategoryScene, 0};
// Beyond this distance from the eye a formation near the camera is not shown.
constexpr float kFigureNearReach = 60000.0f;
// Formations whose map points are closer than this (Manhattan) are numbered as neighbours.
constexpr std::int32_t kFigureNeighbourReach = 410;
// Two pick distances this close count as equal.
constexpr float kFigurePickTie = 0.0000119209f;
constexpr float kFigureBoundsScale = 0.9016666f;
// Either bit is enough to count an army as out of action, because users test the mask with != 0.
constexpr std::uint16_t kFigureOutOfAction = static_cast<std::uint16_t>(gunzei_flag::kWipedOut | gunzei_flag::kMerged);
constexpr int kFigureTravellerSize = 32;
constexpr std::uint32_t kFigureTravellerFace = 2;

std::unique_ptr<CGunzeiManager> g_gunzeiManager;

// The army followed when it is active.
CGunzeiFunc* ActiveArmyOf(const CGunzeiFormation* formation) {
    // The formation may outlive its army's active state, for instance while it fades out, so
    // callers must expect null here even when the army pointer is set.
    CGunzeiFunc* army = formation->army;
    return army != nullptr && army->IsActive() ? army : nullptr;
}

SGridPoint MapPointOf(const CGunzeiFunc& army) {
    SGridPoint p;
    army.GetPosition(&p.x, &p.z);
    return p;
}

// The point through the view-projection onto the screen in effect: (pixel x, pixel y, depth, w).
vhgl::S_VECTOR4 ProjectToScreen(const vhgl::S_VECTOR4& world, const vhgl::CCamera& camera) {
    const vhgl::S_VECTOR4 h = vhgl::Vec4Transform(world, camera.viewProjection);
    // A zero w is replaced by 1 so that the divisions hold, but the untouched w is returned. On a
    // 1920 x 1080 screen, x / w = 0.5 and y / w = 0.5 give pixel (1440, 270): y is negated because
    // screen rows grow downward.
    const float w = h.w != 0.0f ? h.w : 1.0f;
    const float halfWidth = static_cast<float>(GetScreenWidth()) * 0.5f;
    const float halfHeight = static_cast<float>(GetScreenHeight()) * 0.5f;
    return {h.x / w * halfWidth + halfWidth, -h.y / w * halfHeight + halfHeight, h.z / w, h.w};
}

// Inside the view: x and y strictly between -1 and 1, z strictly between 0 and 1.
bool IsInsideView(const vhgl::S_VECTOR4& world, const vhgl::CCamera& camera) {
    const vhgl::S_VECTOR4 h = vhgl::Vec4Transform(world, camera.viewProjection);
    // A point with w of zero has no projection and counts as outside, which also keeps the
    // divisions below from dividing by zero.
    if (h.w == 0.0f) return false;
    const float x = h.x / h.w;
    const float y = h.y / h.w;
    const float z = h.z / h.w;
    return x > -1.0f && x < 1.0f && y > -1.0f && y < 1.0f && z > 0.0f && z < 1.0f;
}

float Distance3(const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// An army with a leader, active and not out of action.
bool IsArmyGone(const CGunzeiFunc* army) {
    // True when any one condition fails the army: null, inactive, leaderless, wiped out or merged.
    // This is wider than ActiveArmyOf, so an army can be active and still gone; when this returns
    // false, ActiveArmyOf on the same formation is not null.
    return army == nullptr || !army->IsActive() || army->GetLeader() == nullptr ||
           (army->flags & kFigureOutOfAction) != 0;
}

// One of the road links around the army's node is open: an army on restricted roads only, or
// without a node, is not shown.
bool HasOpenRoadAround(const CGunzeiFunc& army) {
    const CNode* node = army.GetCurrentNode();
    if (node == nullptr) return false;
    RouteList routes;
    ListNodeRoutes(node, &routes);
    // A single unrestricted link is enough. Null entries are skipped, and a node without links
    // gives false.
    for (const CRouteData* route : routes) {
        if (route != nullptr && (route->Flags() & CRouteData::kRestricted) == 0) return true;
    }
    return false;
}

bool IsFormationFading(const CGunzeiFormation& formation) { return (formation.flags & formation_flag::kFading) != 0; }

void StartFigureFadeOut(CGunzeiFormation& formation) {
    // UpdateVisibility asks for the fade-out again on every pass while the army is gone or out of
    // sight. The guard lets the fade that is already running go on instead of starting it over.
    if (!IsFormationFading(formation)) formation.StartFadeOut();
}

}  // namespace

CGunzeiManager::CGunzeiManager() = default;

CGunzeiManager::~CGunzeiManager() = default;

bool CGunzeiManager::Reset() {
    CUnitManagerBase::Reset();
    return true;
}

// ---- pools

bool CGunzeiManager::Init(vhgl::IMemoryAllocator* allocator) {
    pickedArmy = nullptr;
    markerCount = 0;
    markerPhase = 0;
    markersSuspended = 0;
    if (allocator == nullptr) return false;
    // Giving back the earlier pools first lets Init run again on a live manager. It must come
    // before allocator_ is set, because Release clears that field.
    Release();
    allocator_ = allocator;
    if (!CreateSoldierPool(allocator)) return false;
    if (!CreateSquadPool(allocator)) return false;

    formations = SGunzeiFormationList{};
    formations.allocator = allocator;
    void* block = allocator->AllocAligned(static_cast<std::int32_t>(sizeof(CGunzeiFormation) * kGunzeiFormationCapacity),
                                          alignof(CGunzeiFormation) < 16 ? 16 : static_cast<std::int32_t>(alignof(CGunzeiFormation)),
                                          kFigureManagerTag);
    // A failure here or further down leaves the parts already built in place. Each list records
    // its allocator before it allocates, so a later Release can still return them.
    if (block == nullptr) return false;
    formations.pool = static_cast<CGunzeiFormation*>(block);
    // The block is raw memory, so each formation is constructed in place, and Release must call
    // the destructors by hand before it frees the block.
    for (std::uint32_t i = 0; i < kGunzeiFormationCapacity; ++i) new (&formations.pool[i]) CGunzeiFormation();
    for (std::uint32_t i = 0; i < kGunzeiFormationCapacity; ++i) {
        // The free chain uses the next links only; previous has a meaning only on the active list.
        formations.pool[i].next = i + 1 < kGunzeiFormationCapacity ? &formations.pool[i + 1] : nullptr;
    }
    formations.freeHead = &formations.pool[0];

    visible = SGunzeiVisibleList{};
    visible.allocator = allocator;
    visible.pool = static_cast<SGunzeiVisibleNode*>(
        allocator->AllocZero(static_cast<std::int32_t>(sizeof(SGunzeiVisibleNode) * kGunzeiFormationCapacity), kFigureManagerTag));
    // There are as many nodes as formations, and UpdateVisibility appends each formation at most
    // once after clearing the list, so every active formation can have a node.
    if (visible.pool == nullptr) return false;
    for (std::uint32_t i = 0; i < kGunzeiFormationCapacity; ++i) {
        visible.pool[i] = SGunzeiVisibleNode{};
        visible.pool[i].next = i + 1 < kGunzeiFormationCapacity ? &visible.pool[i + 1] : nullptr;
    }
    visible.freeHead = &visible.pool[0];

    if (!CreateSoldierOffsetTable(allocator)) return false;
    for (const SIntVector offset : kSoldierOffsets) AddSoldierOffset(offset);
    ResetClock();
    tickPending = 0;
    steppedSinceCamera = 0;
    return true;
}

// The order matters: formations are detached while the squad and soldier pools still exist, since
// detaching gives squads back to them, and the pools themselves go last. It can be called twice or
// before Init, because the lists are reset to empty and null pools are skipped.
void CGunzeiManager::Release() {
    ReleaseSoldierOffsetTable();
    if (visible.pool != nullptr && visible.allocator != nullptr) visible.allocator->Free(visible.pool);
    visible = SGunzeiVisibleList{};
    if (formations.pool != nullptr) {
        for (CGunzeiFormation* f = formations.head; f != nullptr; f = f->next) {
            // The back link is cleared only when the army still points at this formation; an army
            // that has meanwhile taken another one keeps it.
            if (f->army != nullptr && f->army->figure == f) f->army->figure = nullptr;
            f->Detach();
        }
        // The loop above covers only active formations, but all slots were constructed, so all of
        // them are destroyed here, free ones included.
        for (std::uint32_t i = 0; i < kGunzeiFormationCapacity; ++i) formations.pool[i].~CGunzeiFormation();
        if (formations.allocator != nullptr) formations.allocator->Free(formations.pool);
    }
    formations = SGunzeiFormationList{};
    ReleaseAllFormationSlots();
    ReleaseSquadPool();
    ReleaseSoldierPool();
    pickedArmy = nullptr;
    markerCount = 0;
    allocator_ = nullptr;
}

// Moves a formation from the active list to the front of the free chain. It must be on the active
// list: for one already free, the unlinking would overwrite the list's head and tail. Detaching is
// left to the caller. Afterwards next leads along the free chain, so a loop over active formations
// must not follow it.
void CGunzeiManager::FreeFormation(CGunzeiFormation* formation) {
    if (formation == nullptr) return;
    // The visible node has to go first, or the visible list would keep pointing at a formation
    // that may soon serve another army.
    RemoveVisible(formation);
    if (formation->previous != nullptr) formation->previous->next = formation->next; else formations.head = formation->next;
    if (formation->next != nullptr) formation->next->previous = formation->previous; else formations.tail = formation->previous;
    formation->previous = nullptr;
    formation->next = formations.freeHead;
    formations.freeHead = formation;
    if (formations.count > 0) --formations.count;
}

// Takes a formation from the free chain, appends it to the active list and attaches the army.
// Returns null when the chain is empty.
CGunzeiFormation* CGunzeiManager::AcquireFormation(CGunzeiFunc* army) {
    if (army != nullptr && army->figure != nullptr) {
        CGunzeiFormation* old = army->figure;
        army->figure = nullptr;
        // The old formation goes back before a new one is taken. Pool formations return to the
        // front of the free chain, so an army that already had one gets a slot even when all the
        // others are in use, and it is that same slot.
        ReleaseFormation(old);
    }
    CGunzeiFormation* formation = formations.freeHead;
    if (formation == nullptr) return nullptr;
    formations.freeHead = formation->next;
    formation->next = nullptr;
    formation->previous = formations.tail;
    if (formations.tail != nullptr) formations.tail->next = formation; else formations.head = formation;
    formations.tail = formation;
    ++formations.count;
    formation->Attach(army);
    return formation;
}

void CGunzeiManager::ReleaseFormation(CGunzeiFormation* formation) {
    if (formation == nullptr) return;
    formation->StopSounds();
    formation->Detach();
    // Only a formation of the pool goes back to its free chain.
    const bool pooled = formations.pool != nullptr && formation >= formations.pool &&
                        formation < formations.pool + kGunzeiFormationCapacity;
    // Sounds are stopped and squads given back for any formation, but one from outside the pool
    // must not enter the free chain, because its memory does not belong to the block.
    if (pooled) FreeFormation(formation);
}

// ---- the visible list

void CGunzeiManager::ClearVisibleList() {
    // Before Init or after Release there is no pool, and the list is already empty.
    if (visible.pool == nullptr) return;
    while (visible.head != nullptr) {
        SGunzeiVisibleNode* node = visible.head;
        visible.head = node->next;
        *node = SGunzeiVisibleNode{};
        node->next = visible.freeHead;
        visible.freeHead = node;
    }
    visible.tail = nullptr;
    visible.count = 0;
}

bool CGunzeiManager::AppendVisible(CGunzeiFormation* formation) {
    SGunzeiVisibleNode* node = visible.freeHead;
    // With no node left the formation is simply not listed; UpdateVisibility then gives its squads
    // back.
    if (node == nullptr) return false;
    visible.freeHead = node->next;
    node->formation = formation;
    node->next = nullptr;
    node->previous = visible.tail;
    if (visible.tail != nullptr) visible.tail->next = node; else visible.head = node;
    visible.tail = node;
    ++visible.count;
    return true;
}

void CGunzeiManager::RemoveVisible(CGunzeiFormation* formation) {
    for (SGunzeiVisibleNode* node = visible.head; node != nullptr; node = node->next) {
        if (node->formation != formation) continue;
        if (node->previous != nullptr) node->previous->next = node->next; else visible.head = node->next;
        if (node->next != nullptr) node->next->previous = node->previous; else visible.tail = node->previous;
        *node = SGunzeiVisibleNode{};
        node->next = visible.freeHead;
        visible.freeHead = node;
        --visible.count;
        // A formation has at most one node, so the search ends at the first match. A formation
        // that is not listed changes nothing.
        return;
    }
}

// An insertion sort by camera distance that keeps the order of equal distances.
void CGunzeiManager::SortVisibleList() {
    if (visible.head == nullptr) return;
    SGunzeiVisibleNode* sorted = nullptr;
    SGunzeiVisibleNode* sortedTail = nullptr;
    SGunzeiVisibleNode* node = visible.head;
    while (node != nullptr) {
        // The next node is read first because linking the current one into the sorted chain
        // overwrites its next pointer.
        SGunzeiVisibleNode* next = node->next;
        const float d = node->formation->cameraDistance;
        // The search runs backward from the farthest node and passes only strictly greater
        // distances. With 5, 3, 5 the 3 moves ahead of the first 5, and the second 5 stops behind
        // the first, so equal distances do not swap places from frame to frame.
        SGunzeiVisibleNode* after = sortedTail;
        while (after != nullptr && after->formation->cameraDistance > d) after = after->previous;
        node->previous = after;
        node->next = after != nullptr ? after->next : sorted;
        if (node->next != nullptr) node->next->previous = node; else sortedTail = node;
        if (after != nullptr) after->next = node; else sorted = node;
        node = next;
    }
    visible.head = sorted;
    visible.tail = sortedTail;
}

// ---- the frame

bool CGunzeiManager::Update(std::uint32_t stepMs, vhgl::CCamera* /*camera*/) {
    const bool ticked = StepClock(stepMs);
    // With steppedSinceCamera set, a step that consumed no march tick ends here and leaves every
    // formation untouched.
    if (steppedSinceCamera != 0 && !ticked) return false;
    // Dismissed formations leave before the numbering, so they take no neighbour number, and the
    // numbers are fresh when the formations update.
    RemoveDismissedFormations();
    NumberNeighbourFormations();
    for (CGunzeiFormation* f = formations.head; f != nullptr; f = f->next) f->Update(ticked);
    return ticked;
}

bool CGunzeiManager::UpdateSeconds(float stepSeconds, vhgl::CCamera* camera) {
    // The fraction of a millisecond is cut off: 0.0166 s becomes 16 ms, and anything below 1 ms
    // becomes 0.
    return Update(static_cast<std::uint32_t>(stepSeconds * 1000.0f), camera);
}

void CGunzeiManager::UpdateCamera(vhgl::CCamera* camera) {
    CUnitManagerBase::UpdateCamera(camera);
    for (SGunzeiVisibleNode* node = visible.head; node != nullptr; node = node->next) node->formation->DrawPopupText();
}

void CGunzeiManager::OnMarchTick() {
    tickPending = 1;
    // The tick is run with an eighth of the summed recent steps. A sum of 128 gives 16 ms and 16
    // gives 2 ms, while 15 or less gives 1 ms, so the step handed on is never 0.
    std::uint32_t sum = 0;
    for (const std::uint32_t step : recentSteps) sum += step;
    (void)Update(sum > 15 ? sum / 8 : 1, nullptr);
}

void CGunzeiManager::RemoveDismissedFormations() {
    CGunzeiFormation* f = formations.head;
    while (f != nullptr) {
        const bool dismissed = (f->flags & formation_flag::kDismissed) != 0;
        // A dismissed formation may go once it is no longer visible or its fade-out has reached
        // alpha 0. Until then it stays on the list so that the fade can be seen.
        const bool gone = (f->flags & formation_flag::kVisible) == 0 ||
                          (IsFormationFading(*f) && GetFigureFadeAlpha(*f) == 0);
        if (!dismissed || !gone) {
            f = f->next;
            continue;
        }
        if (f->army != nullptr && f->army->figure == f) f->army->figure = nullptr;
        f->Detach();
        FreeFormation(f);
        // Freeing has turned the next link into a free chain link, so the walk starts again at the
        // head. It ends because each restart has one formation fewer.
        f = formations.head;
    }
}

void CGunzeiManager::PruneFormations() {
    if (ArmyMarkersShown == 0) {
        DestroyAllFigures();
        return;
    }
    RemoveDismissedFormations();
    for (CGunzeiFormation* f = formations.head; f != nullptr; f = f->next) f->CheckIdleSound();
}

void CGunzeiManager::DestroyAllFigures() {
    // Only what the formations show and play is stopped; they stay on the active list with their
    // armies.
    for (CGunzeiFormation* f = formations.head; f != nullptr; f = f->next) f->StopAll();
}

// Greedy grouping: the first formation left in the work array leads with number 0, and those near
// it are numbered 1, 2 and so on and leave the array. With x at 0, 300, 600 and 900 and equal z,
// the first leads and the second gets 1; the third then leads and the fourth gets 1. The second
// and third are only 300 apart but are never compared.
void CGunzeiManager::NumberNeighbourFormations() {
    std::array<CGunzeiFormation*, kGunzeiFormationCapacity> work{};
    std::uint32_t count = 0;
    for (CGunzeiFormation* f = formations.head; f != nullptr && count < work.size(); f = f->next) work[count++] = f;
    std::uint32_t first = 0;
    while (first < count) {
        CGunzeiFormation* leader = work[first++];
        leader->neighbourNumber = 0;
        if (!leader->HasValidArmy() || first >= count) continue;
        std::uint8_t counter = 1;
        std::uint32_t kept = first;
        for (std::uint32_t i = first; i < count; ++i) {
            CGunzeiFormation* other = work[i];
            const bool candidate = other->HasValidArmy() && other->formationSlot != kNoFormationSlot &&
                                   (other->flags & (formation_flag::kHidden | formation_flag::kNearCity)) == 0;
            // Formations that cannot be neighbours get 0 and leave the array, so they do not lead
            // a later group either.
            if (!candidate) {
                other->neighbourNumber = 0;
                continue;
            }
            const std::int32_t d = std::abs(other->position.x - leader->position.x) +
                                   std::abs(other->position.z - leader->position.z);
            if (d < kFigureNeighbourReach) {
                other->neighbourNumber = counter;
                counter = static_cast<std::uint8_t>(counter + 1);
                continue;
            }
            // Formations too far from this leader are packed to the front in their old order. kept
            // never passes i, so no unread entry is overwritten.
            work[kept++] = other;
        }
        count = kept;
    }
}

// Decides for each formation whether it is shown, fades it in or out, and rebuilds the visible
// list; then it sorts, sets the detail, places and draws. With a null camera the list is left
// empty, while camera_ and zoom_ keep their earlier values.
void CGunzeiManager::UpdateVisibility(vhgl::CCamera* camera) {
    ClearVisibleList();
    markerCount = 0;
    if (camera == nullptr) return;
    camera_ = camera;
    const vhgl::S_VECTOR4 eye = camera->eye;
    const float cameraDistance = Distance3(camera->target, eye);
    zoom_ = GetZoomLevel(cameraDistance);
    const bool far = zoom_ == 4 || zoom_ == 5;
    // At the far zoom levels distance does not hide an army; nearer in, the reach applies.
    const float reach = far ? FLT_MAX : kFigureNearReach;

    for (CGunzeiFormation* f = formations.head; f != nullptr; f = f->next) {
        if ((f->flags & formation_flag::kHidden) != 0) {
            f->ReleaseSquads(true);
            continue;
        }
        CGunzeiFunc* army = ActiveArmyOf(f);
        SGridPoint point{f->displayPosition.x, f->displayPosition.z};
        // Visibility is judged at the army's own map point; the displayed position serves when
        // there is no active army.
        if (army != nullptr) point = MapPointOf(*army);
        vhgl::S_VECTOR4 world{};
        GridToWorldPosition(&world, point);
        const float d = Distance3(world, eye);
        f->cameraDistance = d;
        const bool inView = IsInsideView(world, *camera);

        const bool gone = IsArmyGone(f->army);
        bool shownNow = false;
        if (gone) {
            // A gone army's formation keeps the visibility it had, so one in sight fades out where
            // it stands and one out of sight does not appear.
            shownNow = (f->flags & formation_flag::kVisible) != 0;
            StartFigureFadeOut(*f);
        } else if (ArmyMarkersShown != 0) {
            shownNow = d < reach && (inView || IsMapFocusMoving());
            if (shownNow && army != nullptr) {
                const CGunzei* record = army->GetRecord();
                // The open road test applies only to armies that the player is not in and that are
                // not in battle; the others are shown without it.
                if (!IsPlayerInGunzei(record) && !army->IsInBattleState()) shownNow = HasOpenRoadAround(*army);
            }
        }

        // The sound limit follows the zoom: with the camera 1000 from its target, a formation
        // falls silent from 1800 on, or as soon as it leaves the view.
        if (d >= 1.8f * cameraDistance || !inView) StopFormationMarchSound(f);

        if (shownNow) {
            f->flags |= formation_flag::kVisible;
        } else {
            f->flags &= static_cast<std::uint16_t>(~formation_flag::kVisible);
        }
        if (shownNow && far) {
            f->flags |= formation_flag::kFar;
        } else {
            f->flags &= static_cast<std::uint16_t>(~formation_flag::kFar);
        }
        if (shownNow) {
            // A cell height above the ground height means water over the ground. The flag is
            // refreshed only while the formation is shown, so a hidden one keeps its last value.
            if (GetTerrainCellHeight(world.x, world.z) > GetTerrainHeightAt(world.x, world.z)) {
                f->flags |= formation_flag::kAfloat;
            } else {
                f->flags &= static_cast<std::uint16_t>(~formation_flag::kAfloat);
            }
        }

        bool visibleNow = shownNow;
        if (!gone) {
            const bool wasShown = (f->flags & formation_flag::kShown) != 0;
            // This also catches a formation that comes back in the middle of its fade-out: it is
            // put at the army's present place and faded in again, rather than gliding there from
            // where it was left.
            if (visibleNow && (!wasShown || IsFormationFading(*f))) {
                f->PlaceAtArmy(army);
                f->flags |= formation_flag::kPlaced;
                f->StartFadeIn();
            } else if (wasShown && !visibleNow) {
                StartFigureFadeOut(*f);
                // An army leaving sight stays listed and drawn until its alpha is 0. During that
                // time kShown is set although kVisible is already clear.
                visibleNow = GetFigureFadeAlpha(*f) > 0;
            }
        }
        if (visibleNow) {
            f->flags |= formation_flag::kShown;
        } else {
            f->flags &= static_cast<std::uint16_t>(~formation_flag::kShown);
        }

        if (visibleNow && (f->flags & formation_flag::kHidden) == 0 && AppendVisible(f)) {
            if (f->HasValidArmy()) {
                // The size grows with distance so that figures stay readable: 0.5 up to distance
                // 30, 2.4 at 165 and 4.3 from 300 on.
                f->scale = 0.5f + (std::clamp(d, 30.0f, 300.0f) - 30.0f) * 3.8f / 270.0f;
            } else {
                // Without a valid army the figures shrink by 2 percent a pass, to about half after
                // 34 passes.
                f->scale *= 0.98f;
            }
        } else {
            f->ReleaseSquads(true);
        }
    }

    SortVisibleList();

    // Detail 0 gives the squads back and detail 1 assigns them where there is no slot. Detail 2
    // does neither, so squads already held are kept for the return to a nearer zoom. Because the
    // list is sorted by now, the nearest formations ask for squads first.
    const std::uint8_t detail = far ? 0 : zoom_ == 6 ? 2 : 1;
    for (SGunzeiVisibleNode* node = visible.head; node != nullptr; node = node->next) {
        CGunzeiFormation* f = node->formation;
        if (detail == 0) {
            f->ReleaseSquads(true);
        } else if (detail == 1 && f->formationSlot == kNoFormationSlot) {
            (void)f->AssignSquads();
        }
        f->detail = detail;
        // Runs after the squads are assigned, so that new ones are placed too. Setting the
        // previous and displayed positions to the present one leaves no old point to interpolate
        // from, so the formation does not slide across the map.
        if ((f->flags & formation_flag::kPlaced) != 0) {
            f->previousPosition = f->position;
            f->displayPosition = f->position;
            f->UpdateWorldPosition();
            f->displayHeading = f->heading;
            f->PlaceSquads(f->position, f->heading);
            f->flags &= static_cast<std::uint16_t>(~formation_flag::kPlaced);
        }
    }

    if (visible.head != nullptr) {
        for (SGunzeiVisibleNode* node = visible.head; node != nullptr; node = node->next) node->formation->DrawFigures();
        // The phase runs 0, 2, up to 58 and back to 0, one round in 30 passes, and it stands still
        // while nothing is visible.
        markerPhase = (markerPhase + 2) % 60;
    }
}

// ---- markers

void CGunzeiManager::DrawGunzeiMarker(CGunzeiFunc* army) {
    // Needs the camera and zoom that UpdateVisibility stored. While markers are suspended the
    // count falls back to 0 on each call, so the array does not fill up.
    if (markersSuspended != 0) markerCount = 0;
    if (markerCount >= kGunzeiMarkerCapacity || army == nullptr) return;
    const std::int32_t mode = GetStrategyWinMgr().m_ScreenMode;
    if (mode != 0 && mode != 9) return;
    vhgl::CCamera* camera = camera_;
    if (camera == nullptr) return;
    vhgl::S_VECTOR4 world{};
    GridToWorldPosition(&world, MapPointOf(*army));
    const vhgl::S_VECTOR4 screen = ProjectToScreen(world, *camera);
    SArmyMarkerPrims& marker = markers[markerCount++];
    // The slot still holds an earlier frame's marker and the array is queued as one run. Hiding
    // both parts first means that the early returns below leave an empty slot, not an old marker.
    marker.base.SetHidden(true);
    marker.overlay.SetHidden(true);
    float x = screen.x;
    float y = screen.y;
    const CGunzei* record = army->GetRecord();
    const bool playerIn = IsPlayerInGunzei(record);
    if (playerIn && army->IsTravellingParty()) {
        if (zoom_ >= 5) {
            // At these zoom levels the marker is kept between the header and the bottom window.
            // With the header anchor at 50, y is at least 110; with the bottom at 900, a y above
            // 880 becomes 860.
            y = std::max(y, static_cast<float>(GetHeaderWinAnchor().y + 60));
            x = std::max(x, 0.0f);
            const float bottom = static_cast<float>(GetBottomLeftWinAnchor(0).y);
            if (y + 20.0f > bottom) y = bottom - 40.0f;
        }
        const float half = kFigureTravellerSize / 2.0f;
        const SPrimPoint at{x - half, y - half};
        const SPrimPoint size{static_cast<float>(kFigureTravellerSize), static_cast<float>(kFigureTravellerSize)};
        CPrimSprt& frame = travellerMarker[0];
        CPrimSprt& face = travellerMarker[1];
        CPrimSprt& third = travellerMarker[2];
        if (g_RscStationTable != nullptr) {
            SetPrimSpriteRect(g_RscStationTable, &frame, kTravellerFrameSprite, at, size);
            frame.SetHidden(false);
        }
        const CBushou* officer = GetPlayerBushou();
        const int faceId = officer != nullptr ? GetBushouKaoIdById(officer->id, kFigureTravellerFace) : -1;
        face.SetHidden(!DrawBushouFace(&face, faceId, at, size));
        face.colour = 0xFFFFFFFFu;
        third.SetHidden(true);
        // Tells the next FlushArmyMarkers that the traveller marker was drawn, so it is not hidden
        // there.
        travellerMarkerIdle = 0;
        return;
    }
    const int force = GetGunzeiForceId(record);
    // The id indexes the forces table further down, so anything outside 0 to 59 ends here, with
    // the slot left hidden.
    if (force < 0 || force >= 60) return;
    if (zoom_ >= 5) {
        y = std::max(y, static_cast<float>(GetHeaderWinAnchor().y + 72));
        x = std::max(x, 0.0f);
        const float bottom = static_cast<float>(GetBottomLeftWinAnchor(0).y);
        if (y + 28.0f > bottom) y = bottom - 14.0f;
    }
    bool warning = false;
    if (record != nullptr) {
        const CButai* first = FindButai(ReadGunzeiId(record->butaiId[0]));
        warning = first != nullptr && first->counter == 0;
    }
    const int colorId = GetGameData().forces[static_cast<std::size_t>(force)].colorId;
    DrawArmyMapMarker(&marker, {x, y}, playerIn, warning, colorId, markerPhase);
}

void CGunzeiManager::FlushArmyMarkers() {
    // Markers collected at any other zoom level are dropped without being queued.
    if (zoom_ != 4 && zoom_ != 5) markerCount = 0;
    if (markerCount > 0 && markersSuspended == 0) {
        if (g_Prim2DContext != nullptr) {
            // The markers go out as one contiguous run that starts at the first base, so
            // SArmyMarkerPrims must begin with base and hold nothing but prims.
            g_Prim2DContext->QueuePrims(&markers[0].base, sizeof(SArmyMarkerPrims) * markerCount, kDrawKeyDefault);
        }
        markerCount = 0;
        if (g_Prim2DContext != nullptr && g_Prim2DContext->RangeCount() < kDrawListMaxRanges) {
            g_Prim2DContext->QueuePrims(&travellerMarker[0], sizeof(CPrimSprt) * travellerMarker.size(), kDrawKeyDefault);
        }
    }
    const CBushou* officer = GetPlayerBushou();
    if ((officer != nullptr && officer->state != 3) || travellerMarkerIdle != 0) {
        for (CPrimSprt& sprite : travellerMarker) sprite.SetHidden(true);
    }
    // Set on every flush and cleared only when DrawGunzeiMarker draws the traveller. If no such
    // draw falls between two flushes, the second one hides the sprites.
    travellerMarkerIdle = 1;
}

// ---- picking

CGunzeiFunc* CGunzeiManager::PickArmy(int x, int y) {
    std::array<CGunzeiFunc*, kGunzeiFormationCapacity> candidates{};
    std::array<float, kGunzeiFormationCapacity> distances{};
    std::uint32_t count = 0;
    vhgl::CCamera* camera = camera_;
    pickedArmy = nullptr;
    if (camera == nullptr) return nullptr;
    const SScreenPoint point{x, y};
    for (const SGunzeiVisibleNode* node = visible.head; node != nullptr; node = node->next) {
        CGunzeiFormation* f = node->formation;
        // Formations fading out cannot be picked, even though they are still drawn.
        if (IsFormationFading(*f)) continue;
        CGunzeiFunc* army = ActiveArmyOf(f);
        if (army == nullptr) continue;
        // An army already among the candidates is passed over before the costlier hit test.
        if (std::find(candidates.begin(), candidates.begin() + count, army) != candidates.begin() + count) continue;
        if (!f->HitTest(*camera, point)) continue;
        candidates[count] = army;
        distances[count] = Distance3(f->worldPosition, camera->eye);
        ++count;
    }
    if (count == 0) return nullptr;
    if (count == 1) {
        pickedArmy = candidates[0];
        return pickedArmy;
    }
    bool anyPreferred = false;
    // Armies the player controls beat all others whatever the distance: with another army at 10
    // and a controlled one at 30 under the pointer, the one at 30 is picked.
    for (std::uint32_t i = 0; i < count; ++i) anyPreferred = anyPreferred || candidates[i]->IsPlayerControlled();
    int best = -1;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (anyPreferred && !candidates[i]->IsPlayerControlled()) continue;
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const float db = distances[static_cast<std::size_t>(best)];
        const float di = distances[i];
        // At practically equal distances the lower army index wins, so the choice does not depend
        // on the order of the list.
        if (std::fabs(di - db) <= kFigurePickTie) {
            if (candidates[i]->GetIndex() < candidates[static_cast<std::size_t>(best)]->GetIndex()) best = static_cast<int>(i);
        } else if (di < db) {
            best = static_cast<int>(i);
        }
    }
    pickedArmy = candidates[static_cast<std::size_t>(best)];
    return pickedArmy;
}

// Returns how many armies match and writes their indices; with a null out it only counts. There is
// no limit argument, so out must have room for every visible formation. The edges of the rectangle
// count as inside.
int CGunzeiManager::SelectArmiesInRect(std::int32_t* out, int x, int y, int width, int height) {
    int count = 0;
    vhgl::CCamera* camera = camera_;
    if (camera == nullptr) return 0;
    for (const SGunzeiVisibleNode* node = visible.head; node != nullptr; node = node->next) {
        const CGunzeiFormation* f = node->formation;
        CGunzeiFunc* army = ActiveArmyOf(f);
        if (army == nullptr || (army->flags & kFigureOutOfAction) != 0 || army->IsTravellingParty() ||
            !army->IsPlayerControlled() || army->HasOfficerAway() || army->CurrentState() == 13)
            continue;
        vhgl::S_VECTOR4 world{};
        GridToWorldPosition(&world, SGridPoint{f->position.x, f->position.z});
        const vhgl::S_VECTOR4 screen = ProjectToScreen(world, *camera);
        const bool inside = screen.x >= static_cast<float>(x) && screen.x <= static_cast<float>(x + width) &&
                            screen.y >= static_cast<float>(y) && screen.y <= static_cast<float>(y + height);
        if (inside && army->IsPlayerForceArmy()) {
            if (out != nullptr) out[count] = army->GetIndex();
            ++count;
        }
    }
    return count;
}

// The counter is both input and output: boxes are stored in bounds_ from its present value on, and
// it ends one past the last box, stopping at kGunzeiBoundsLimit. It must not be negative, since it
// is used as an index.
void CGunzeiManager::CollectFormationBounds(SOrientedBoxList* list, int* counter) {
    if (list == nullptr || counter == nullptr) return;
    for (const SGunzeiVisibleNode* node = visible.head; node != nullptr && *counter < kGunzeiBoundsLimit; node = node->next) {
        const CGunzeiFormation* f = node->formation;
        if (ActiveArmyOf(f) == nullptr) continue;
        const float s = f->HasValidArmy() ? f->scale * kFigureBoundsScale : f->scale;
        const vhgl::S_VECTOR4& p = f->worldPosition;
        SBoundingBox& box = bounds_[static_cast<std::size_t>(*counter)];
        // The box stands on the ground point, 3 times s wide and deep and 5.25 times s high; with
        // s = 2 that is 6 by 6 by 10.5.
        box.min = {p.x - 1.5f * s, p.y, p.z - 1.5f * s, 1.0f};
        box.max = {p.x + 1.5f * s, p.y + 5.25f * s, p.z + 1.5f * s, 1.0f};
        box.orientation = nullptr;
        (void)AddBoundingBox(list, box);
        ++*counter;
    }
}

// ---- after a reload

void CGunzeiManager::RebuildFormations() {
    CGunzeiFormation* f = formations.head;
    while (f != nullptr) {
        // Saved before the formation can be freed, because freeing redirects its next link to the
        // free chain.
        CGunzeiFormation* next = f->next;
        if (ActiveArmyOf(f) == nullptr) {
            if (f->army != nullptr && f->army->figure == f) f->army->figure = nullptr;
            f->Detach();
            FreeFormation(f);
        }
        f = next;
    }
    // The first loop has left only formations with an active army, so army can be used unchecked
    // here. The passes stay separate so that every army has begun its hour before any of them
    // looks for contacts.
    for (f = formations.head; f != nullptr; f = f->next) f->army->BeginHour();
    for (f = formations.head; f != nullptr; f = f->next) f->army->FindContacts();
    for (f = formations.head; f != nullptr; f = f->next) {
        f->PlaceAtArmy(f->army);
        // With both flags clear, the next UpdateVisibility takes the formation as newly shown, so
        // it is placed afresh and faded in instead of moving over from its old place.
        f->flags &= static_cast<std::uint16_t>(~(formation_flag::kVisible | formation_flag::kShown));
    }
}

// ---- the one manager

CGunzeiManager& ConstructGunzeiManager() {
    // The manager is made on first use and starts without pools; Init must succeed before it can
    // hand out formations. References to it last until ResetGunzeiManager.
    if (!g_gunzeiManager) g_gunzeiManager = std::make_unique<CGunzeiManager>();
    return *g_gunzeiManager;
}

CGunzeiManager& GetGunzeiManager() { return ConstructGunzeiManager(); }

void PlaceFormationAtArmy(CGunzeiFormation* formation, CGunzeiFunc* army) {
    if (formation == nullptr) return;
    // Clearing the flags makes the next visibility pass treat the formation as new, with a fresh
    // placement and a fade-in.
    formation->flags &= static_cast<std::uint16_t>(~(formation_flag::kVisible | formation_flag::kShown));
    formation->PlaceAtArmy(army);
}

void DismissGunzeiFormation(CGunzeiFunc* army) {
    if (army == nullptr) return;
    army->StopArmyEffects();
    CGunzeiFormation* formation = army->figure;
    if (formation == nullptr) return;
    formation->StopSounds();
    formation->pendingEffect = CGunzeiFormation::kDisbandEffect;
    formation->PlayPendingEffect();
    // Only a formation in sight and not hidden gets a fade-out. It keeps its link with the army
    // until RemoveDismissedFormations finds the fade finished and returns it to the pool; any
    // other is released at once.
    if ((formation->flags & (formation_flag::kVisible | formation_flag::kHidden)) == formation_flag::kVisible) {
        formation->flags |= formation_flag::kDismissed;
        formation->StartFadeOut();
        return;
    }
    army->figure = nullptr;
    GetGunzeiManager().ReleaseFormation(formation);
}

void ResetGunzeiManager() {
    // Release runs before the object is destroyed, because that is where the formations are
    // detached and the pools go back to the allocator.
    if (g_gunzeiManager) g_gunzeiManager->Release();
    g_gunzeiManager.reset();
    ArmyMarkersShown = 1;
}
