// The map screen's plates each frame: which are placed and where, how the city labels are pushed
// apart over the whole map, how the plates of armies that cover one another are stacked, in
// which order the plates are drawn, and which one the pointer is on or clicked.
#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "app/screen_settings.h"
#include "data/game.h"
#include "engine/system/matrix.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_manager.h"
#include "march/gunzei_func.h"
#include "march/state_stack.h"
#include "march/target_func.h"
#include "render/picking.h"
#include "render/view.h"
#include "render/view_set.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/overlay/balloon_manager.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The zoom levels the plates tell apart (0-3 near, 4 the region, 5 the whole map).
constexpr int kPlateZoomRegion = 4;
constexpr int kPlateZoomWhole = 5;
constexpr float kPlateNearRange = 50000.0f;
constexpr float kPlateNoRange = std::numeric_limits<float>::max();
// Places: cities 0-59, towns 60-359, gates 360-379.
constexpr int kPlateFirstTown = 60;
constexpr int kPlateFirstGate = 360;
constexpr int kPlatePlaces = 380;
// Army plates: the step of a stack, the height of a row and the overlap share that still stacks.
constexpr float kPlateStackStep = 48.0f;
constexpr float kPlateRowStep = 49.0f;
constexpr float kPlateStackShare = 0.2f;
// The label spreading's move limit.
constexpr int kPlateSpreadMoveLimit = 1000;
// The virtual button that picks a pointed road node.
constexpr std::uint32_t kPlateEnterButton = 0x2000;

// The map's information layer, where the plates and balloons live.
constexpr int kPlateInfoLayer = 2;

int g_PlateSpreadMoves = 0;

// The information layer is held off: the screen's flag, or the layer's own counter, which a
// dialog raises even while a focused city keeps only the army plates up (the flag then stays
// clear).
bool IsPlateLayerOff(const CStrategyWinMgr& screen) {
    return screen.m_InfoLayerOff || GetWindowLayers().DisableCounter(kPlateInfoLayer) > 0;
}

int PlateZoomLevel() { return std::min(GetStage().cameraCtrl.ZoomLevel(), kPlateZoomWhole); }

SScreenRect PlateScreenRect() {
    return {0.0f, static_cast<float>(GetScreenWidth()), 0.0f, static_cast<float>(GetScreenHeight())};
}

// The point through the main view; true inside the screen and the depth range.
bool ProjectPlatePoint(const vhgl::S_VECTOR4& world, vhgl::S_VECTOR4* out) {
    return ProjectToScreen(GetMainView().worldToPixel, world, PlateScreenRect(), *out);
}

vhgl::S_VECTOR4 PlateTranslation(const CArtificialObject& object) {
    const vhgl::S_MATRIX& m = object.GetMatrix(0);
    return {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
}

int PlateTruncate(float v) { return static_cast<int>(v); }

// The box under the matrices lies wholly outside one plane of the view volume (clip space:
// -w <= x, y <= w, 0 <= z <= w).
bool IsPlateBoxOutOfView(const vhgl::S_VECTOR4& low, const vhgl::S_VECTOR4& high, const vhgl::S_MATRIX& matrix) {
    std::array<vhgl::S_VECTOR4, 8> clip{};
    for (int i = 0; i < 8; ++i) {
        const vhgl::S_VECTOR4 corner{(i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y,
                                     (i & 4) != 0 ? high.z : low.z, 1.0f};
        clip[static_cast<std::size_t>(i)] = vhgl::Vec4Transform(corner, matrix);
    }
    const auto allOutside = [&clip](auto outside) {
        return std::all_of(clip.begin(), clip.end(), outside);
    };
    return allOutside([](const vhgl::S_VECTOR4& c) { return c.x < -c.w; }) ||
           allOutside([](const vhgl::S_VECTOR4& c) { return c.x > c.w; }) ||
           allOutside([](const vhgl::S_VECTOR4& c) { return c.y < -c.w; }) ||
           allOutside([](const vhgl::S_VECTOR4& c) { return c.y > c.w; }) ||
           allOutside([](const vhgl::S_VECTOR4& c) { return c.z < 0.0f; }) ||
           allOutside([](const vhgl::S_VECTOR4& c) { return c.z > c.w; });
}

// One army figure seen this frame.
struct SPlateArmyEntry {
    CGunzeiFunc* army = nullptr;
    float sx = 0.0f;
    float sy = 0.0f;
    float depth = 0.0f;
    float w = 1.0f;
    int force = -1;
    bool single = false;
    int state = -1;
    int order = 0;  // in the manager's walk
};

// The tests of the army walk: an army that is alive, not being removed and not hidden.
CGunzeiFunc* PlateArmyOf(const CGunzeiFormation* figure) {
    CGunzeiFunc* army = figure->army;
    if (army == nullptr || !army->IsActive() || army->GetRecord() == nullptr) return nullptr;
    if ((army->flags & gunzei_flag::kDisband) != 0 || army->IsOutOfAction()) return nullptr;
    return army;
}

bool IsPlateSingleOfficer(const CGunzeiFunc* army) { return army->GetRecord()->mode != 0; }

// The army's grid point: its figure's while the figure was placed, else the army's own.
vhgl::S_VECTOR4 PlateArmyWorld(const CGunzeiFormation* figure, const CGunzeiFunc* army) {
    SGridPoint grid;
    if ((figure->flags & formation_flag::kPlaced) != 0) {
        grid = {figure->displayPosition.x, figure->displayPosition.z};
    } else {
        army->GetPosition(&grid.x, &grid.z);
    }
    vhgl::S_VECTOR4 world{};
    GridToWorldPosition(&world, grid);
    return world;
}

// Two armies' plates stack: both forces real, and one of them without a ruler, the same force,
// or an agreement between them.
bool DoPlateForcesStack(int earlier, int current) {
    if (earlier < 0 || earlier >= 60 || current < 0 || current >= 60) return false;
    const CGame& game = GetGameData();
    const CForce& fe = game.forces[static_cast<std::size_t>(earlier)];
    const CForce& fc = game.forces[static_cast<std::size_t>(current)];
    if (fe.rulerId >= CBushou::kCount || fc.rulerId >= CBushou::kCount || earlier == current) return true;
    return fe.diploValue1[static_cast<std::size_t>(current)] != 0 || fe.diploValue2[static_cast<std::size_t>(current)] != 0;
}

// The town display: the town switch is on and usable, or the display is forced.
bool IsPlateTownDisplayOn(const CStrategyWinMgr& screen) { return screen.IsTownDisplayOn(); }

// The army plates already placed this frame, by the square of one stack step they stand in, so
// that a plate meets only the earlier plates near it. Each square keeps its plates in the order
// they were placed. The buffers stay from frame to frame: the map's frame allocates nothing once
// it has seen its largest count.
class CPlateStackGrid {
public:
    void Begin(float width, float height, std::size_t capacity) {
        columns_ = std::max(1, static_cast<int>(width / kPlateStackStep) + 1);
        rows_ = std::max(1, static_cast<int>(height / kPlateStackStep) + 1);
        head_.assign(static_cast<std::size_t>(columns_ * rows_), -1);
        tail_.assign(head_.size(), -1);
        next_.clear();
        at_.clear();
        force_.clear();
        next_.reserve(capacity);
        at_.reserve(capacity);
        force_.reserve(capacity);
    }
    [[nodiscard]] bool Empty() const { return at_.empty(); }
    void Add(float x, float y, int force) {
        const int index = static_cast<int>(at_.size());
        at_.push_back({x, y});
        force_.push_back(force);
        next_.push_back(-1);
        const std::size_t cell = Cell(Column(x), Row(y));
        if (tail_[cell] < 0) {
            head_[cell] = index;
        } else {
            next_[static_cast<std::size_t>(tail_[cell])] = index;
        }
        tail_[cell] = index;
    }
    // The stack over (x, y): the earlier plates are met in the order they were placed, each one
    // close enough, overlapping little enough and of a force that stacks moving the point to
    // itself; the count met and the last point.
    int Stack(float x, float y, int force, float* outX, float* outY) const {
        float bx = x;
        float by = y;
        int k = 0;
        int last = -1;
        for (;;) {
            const int found = FirstAfter(last, bx, by, force);
            if (found < 0) break;
            ++k;
            last = found;
            bx = at_[static_cast<std::size_t>(found)][0];
            by = at_[static_cast<std::size_t>(found)][1];
        }
        *outX = bx;
        *outY = by;
        return k;
    }

private:
    [[nodiscard]] int Column(float x) const {
        return std::clamp(static_cast<int>(std::floor(x / kPlateStackStep)), 0, columns_ - 1);
    }
    [[nodiscard]] int Row(float y) const { return std::clamp(static_cast<int>(std::floor(y / kPlateStackStep)), 0, rows_ - 1); }
    [[nodiscard]] std::size_t Cell(int column, int row) const { return static_cast<std::size_t>(row * columns_ + column); }
    [[nodiscard]] bool Meets(int i, float bx, float by, int force) const {
        const auto& p = at_[static_cast<std::size_t>(i)];
        const float dx = std::fabs(p[0] - bx);
        const float dy = std::fabs(p[1] - by);
        if (dx > kPlateStackStep || dy > kPlateStackStep) return false;
        if (dx * dy / (kPlateStackStep * kPlateStackStep) >= kPlateStackShare) return false;
        return DoPlateForcesStack(force_[static_cast<std::size_t>(i)], force);
    }
    // The first plate placed after `last` that the point meets (-1 none). A plate within one
    // step of the point stands in the point's square or one next to it.
    [[nodiscard]] int FirstAfter(int last, float bx, float by, int force) const {
        const int c = Column(bx);
        const int r = Row(by);
        int best = -1;
        for (int row = std::max(0, r - 1); row <= std::min(rows_ - 1, r + 1); ++row) {
            for (int column = std::max(0, c - 1); column <= std::min(columns_ - 1, c + 1); ++column) {
                for (int i = head_[Cell(column, row)]; i >= 0 && (best < 0 || i < best); i = next_[static_cast<std::size_t>(i)]) {
                    if (i <= last) continue;
                    if (Meets(i, bx, by, force)) {
                        best = i;
                        break;
                    }
                }
            }
        }
        return best;
    }

    int columns_ = 1;
    int rows_ = 1;
    std::vector<int> head_;
    std::vector<int> tail_;
    std::vector<int> next_;
    std::vector<std::array<float, 2>> at_;
    std::vector<int> force_;
};

// The placement's and the drawing's lists, kept from frame to frame (main thread only).
std::vector<CArtificialObject*> g_PlateCandidates;
std::vector<SPlateArmyEntry> g_PlateArmyEntries;
CPlateStackGrid g_PlateStackGrid;
struct SPlateDrawEntry {
    CStrategyInfoWindow* plate = nullptr;
    bool hovered = false;
    int order = 0;
};
std::vector<SPlateDrawEntry> g_PlateDrawOrder;

// One run for each pass; a frame draws the plates once.
std::array<CPrimRangeRun, 2> g_PlateRuns;

// Draws each plate's pass and gathers the ranges it queued under the default key into the pass's
// run, queued once in their place. A plate that queues under another key ends the gathering, and
// the ranges from there on stay on the list as queued.
template <class DrawPlate>
void DrawPlatesAsOneRun(CPrimRangeRun& run, const std::vector<SPlateDrawEntry>& plates, DrawPlate draw) {
    run.ranges.clear();
    Prim2DContext* const context = g_Prim2DContext;
    if (context == nullptr) {
        for (const SPlateDrawEntry& e : plates) draw(*e.plate);
        return;
    }
    const int start = context->RangeCount();
    bool gathering = true;
    for (const SPlateDrawEntry& e : plates) {
        const int before = context->RangeCount();
        draw(*e.plate);
        if (!gathering) continue;
        for (int i = before; i < context->RangeCount(); ++i) {
            if (context->Entry(i).key != kDrawKeyDefault) gathering = false;
        }
        // The ranges of plates drawn before this one are already in the run.
        if (gathering) context->TakeRangesFrom(std::max(before, start), &run.ranges);
    }
    if (run.ranges.empty()) return;
    // The run goes where its first range stood; the ranges of a plate that ended the gathering
    // follow it.
    std::vector<SDrawListEntry> after;
    context->TakeRangesFrom(start, &after);
    context->QueuePrims(&run, sizeof(run), kDrawKeyDefault);
    for (const SDrawListEntry& e : after) {
        context->QueuePrims(e.first, static_cast<std::size_t>(static_cast<const std::byte*>(e.end) -
                                                              reinterpret_cast<const std::byte*>(e.first)),
                            e.key);
    }
}

}  // namespace

int GetLastSpreadMoveCount() { return g_PlateSpreadMoves; }

// ---------------------------------------------------------------------------------------------
// Placement

void CStrategyWinMgr::UpdateOnMapInfoWins() {
    if (!m_OnMapInfoShown) return;
    m_ShownCityCount = 0;
    m_ShownTownCount = 0;
    m_ShownGunzeiCount = 0;
    m_ShownBushouCount = 0;
    const bool townsAllowed = !((m_ScreenMode >= 15 && m_ScreenMode <= 22) || m_ScreenMode == 31);
    const int z = PlateZoomLevel();
    const bool nearView = z < kPlateZoomWhole;
    CStage& stage = GetStage();
    const CView& view = GetMainView();

    // The candidates: the near view's objects, or the place objects within reach.
    std::vector<CArtificialObject*>& candidates = g_PlateCandidates;
    candidates.clear();
    if (z < 3) {
        candidates.assign(stage.drawList.begin(), stage.drawList.end());
    } else {
        const float range = z == 3 ? kPlateNearRange : kPlateNoRange;
        CollectPickModels(view, stage.cityObjects, &candidates, range, nearView ? 1 : 0);
        if (z != kPlateZoomWhole) CollectPickModels(view, stage.buildingObjects, &candidates, range, 1);
    }
    COnMapTownInfoWinBase::PrepareFrame();

    const int player = GetPlayerBushouId();
    const int playerForce = player >= 0 ? GetBushouForceIdById(static_cast<std::uint32_t>(player)) : -1;
    const bool townDisplay = IsPlateTownDisplayOn(*this);
    const CGame& game = GetGameData();
    std::bitset<kPlatePlaces> placed;
    int gates = 0;
    for (CArtificialObject* object : candidates) {
        vhgl::S_VECTOR4 q{};
        const bool inside = ProjectPlatePoint(PlateTranslation(*object), &q);
        if (!inside && nearView) continue;
        const int p = object->placeIndex;
        if (p >= kPlatePlaces || placed.test(static_cast<std::size_t>(p))) continue;
        if (p < kPlateFirstTown) {
            placed.set(static_cast<std::size_t>(p));
            auto& plate = m_CityInfoWins[static_cast<std::size_t>(p)];
            m_ShownCityWins[static_cast<std::size_t>(m_ShownCityCount++)] = &plate;
            if (z < kPlateZoomRegion) {
                plate.x = PlateTruncate(q.x - 100.0f);
                plate.y = PlateTruncate(q.y - 70.0f);
            } else if (z == kPlateZoomRegion) {
                plate.x = PlateTruncate(q.x - 14.0f);
                plate.y = PlateTruncate(q.y - 28.0f);
            } else {
                const SLabelRect r = ClampLabelRect({q.x - 10.0f, q.y - 26.0f, q.z, q.w}, true);
                plate.x = PlateTruncate(r.x);
                plate.y = PlateTruncate(r.y);
            }
            plate.depthKey = q.z;
            plate.SetCity(p);
            plate.Open();
            plate.Update();
        } else if (p < kPlateFirstGate) {
            if (!townsAllowed || m_ScreenMode == 30) continue;
            const int t = p - kPlateFirstTown;
            const CTown& town = game.towns[static_cast<std::size_t>(t)];
            if (town.townCode != 1) continue;
            const bool ownShare = playerForce >= 0 && std::any_of(town.shareCityId.begin(), town.shareCityId.end(),
                                                                  [playerForce](std::uint8_t f) { return f == playerForce; });
            if (!townDisplay && !ownShare && m_ScreenMode != 9) continue;
            placed.set(static_cast<std::size_t>(p));
            auto& plate = m_TownInfoWins[static_cast<std::size_t>(t)];
            m_ShownTownWins[static_cast<std::size_t>(m_ShownTownCount++)] = &plate;
            plate.SetZoomLevel(z);
            plate.x = PlateTruncate(q.x);
            plate.y = PlateTruncate(q.y - 70.0f);
            plate.depthKey = q.z;
            plate.SetRecord(t);
            plate.Refresh();
            const bool shownMode = townDisplay || m_ScreenMode == 9 || m_ScreenMode == 11 || m_ScreenMode == 14;
            if (z < kPlateZoomRegion && !m_CityFocusOn && shownMode) {
                plate.Open();
            } else {
                plate.SetVisible(false);
            }
            plate.Update();
        } else {
            if (!townsAllowed || m_ScreenMode == 30 || z >= kPlateZoomRegion) continue;
            placed.set(static_cast<std::size_t>(p));
            auto& plate = m_GateInfoWins[static_cast<std::size_t>(p - kPlateFirstGate)];
            m_ShownGateWins[static_cast<std::size_t>(gates++)] = &plate;
            plate.SetZoomLevel(z);
            plate.x = PlateTruncate(q.x);
            plate.y = PlateTruncate(q.y - 70.0f);
            plate.depthKey = q.z;
            plate.SetRecord(p - kPlateFirstGate);
            plate.Refresh();
            plate.Open();
            plate.Update();
        }
    }
    m_ShownGateCount = gates;

    if (z >= kPlateZoomWhole) SpreadCityLabels(m_ShownCityWins.data(), m_ShownCityCount);
    for (auto& plate : m_BushouInfoWins)
        if (plate.visibilityHold == 0) plate.SetVisible(false);
    int journeys = 0;

    // The armies: an entry for each figure on the screen, in the manager's order.
    CGunzeiManager& figures = GetGunzeiManager();
    std::vector<SPlateArmyEntry>& entries = g_PlateArmyEntries;
    entries.clear();
    entries.reserve(figures.FormationCount());
    for (CGunzeiFormation* figure = figures.FirstFormation(); figure != nullptr; figure = figure->next) {
        CGunzeiFunc* army = PlateArmyOf(figure);
        if (army == nullptr) continue;
        const int index = army->GetIndex();
        const bool single = IsPlateSingleOfficer(army);
        vhgl::S_VECTOR4 world = PlateArmyWorld(figure, army);
        if (single) {
            if (z >= kPlateZoomRegion) continue;
            world.y += 400.0f;
        } else {
            world.y += z == 0 ? 120.0f : 300.0f;
        }
        vhgl::S_VECTOR4 q{};
        if (!ProjectPlatePoint(world, &q)) {
            if (!single && index >= 0 && index < static_cast<int>(kMapArmyPlates)) {
                m_GunzeiInfoWins[static_cast<std::size_t>(index)].SetVisible(false);
            }
            continue;
        }
        if (!single && (index < 0 || index >= static_cast<int>(kMapArmyPlates))) continue;
        entries.push_back({army, q.x, q.y, q.z, q.w, GetGunzeiForceId(army->GetRecord()), single, army->CurrentState(),
                           static_cast<int>(entries.size())});
    }
    // Up the screen's diagonal; equal keys keep the walk's order.
    std::sort(entries.begin(), entries.end(), [](const SPlateArmyEntry& a, const SPlateArmyEntry& b) {
        const float ka = a.sx + a.sy;
        const float kb = b.sx + b.sy;
        if (ka < kb) return true;
        if (kb < ka) return false;
        return a.order < b.order;
    });

    // Each entry's plate, stacked on the earlier friendly plates it covers.
    CPlateStackGrid& stacked = g_PlateStackGrid;
    stacked.Begin(static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight()), entries.size());
    int shown = 0;
    for (const SPlateArmyEntry& e : entries) {
        if (e.single) {
            // Each journey on the screen its own plate, while the pool lasts.
            if (journeys >= static_cast<int>(kMapJourneyPlates)) continue;
            auto& officer = m_BushouInfoWins[static_cast<std::size_t>(journeys++)];
            officer.SetRecord(e.army->GetIndex());
            officer.Refresh();
            officer.SetZoomLevel(z);
            officer.x = PlateTruncate(e.sx);
            officer.y = PlateTruncate(e.sy - 28.0f);
            officer.depthKey = e.depth;
            officer.SetActive(true);
            if (officer.visibilityHold == 0) officer.SetVisible(true);
            officer.Update();
            continue;
        }
        auto& plate = m_GunzeiInfoWins[static_cast<std::size_t>(e.army->GetIndex())];
        m_ShownGunzeiWins[static_cast<std::size_t>(shown++)] = &plate;
        plate.SetRecord(e.army->GetIndex());
        plate.Refresh();
        plate.SetZoomLevel(z);
        float px = e.sx;
        float py = e.sy - kPlateRowStep;
        if (z >= kPlateZoomRegion || e.state == kStateRecoverOfficers) {
            if (z != 0) {
                px = e.sx - 10.0f;
                py = e.sy - 10.0f;
            }
        } else if (!stacked.Empty()) {
            float bx = e.sx;
            float by = e.sy;
            const int k = stacked.Stack(e.sx, e.sy, e.force, &bx, &by);
            if (k > 0) {
                const float f = z == 3 ? 0.5f : 1.0f;
                px = bx + static_cast<float>(k % 3) * kPlateStackStep;
                py = by - static_cast<float>(k / 3) * kPlateRowStep * f - kPlateRowStep;
            }
        }
        if (e.state == kStateHoldTown) py -= static_cast<float>(3 * z + 48);
        plate.x = PlateTruncate(px);
        plate.y = PlateTruncate(py);
        plate.depthKey = e.depth;
        plate.Open();
        plate.Update();
        stacked.Add(e.sx, e.sy, e.force);
    }

    // The shown armies: this frame's plates at zoom level 3, else every army the walk passes.
    if (z != 3) {
        shown = 0;
        for (CGunzeiFormation* figure = figures.FirstFormation(); figure != nullptr; figure = figure->next) {
            CGunzeiFunc* army = PlateArmyOf(figure);
            if (army == nullptr || IsPlateSingleOfficer(army)) continue;
            const int index = army->GetIndex();
            if (index < 0 || index >= static_cast<int>(kMapArmyPlates)) continue;
            m_ShownGunzeiWins[static_cast<std::size_t>(shown++)] = &m_GunzeiInfoWins[static_cast<std::size_t>(index)];
        }
    }
    m_ShownGunzeiCount = shown;
    m_ShownBushouCount = journeys;
}

// ---------------------------------------------------------------------------------------------
// City labels over the whole map

SLabelRect CStrategyWinMgr::ClampLabelRect(const SLabelRect& rect, bool compact) const {
    SLabelRect r = rect;
    const float top = static_cast<float>(GetHeaderWinAnchor().y + 72);
    const float bottom = static_cast<float>(GetBottomLeftWinAnchor(64).y);
    const float below = compact ? 38.0f : 42.0f;
    if (r.y + 14.0f < top) r.y = top - 14.0f;
    if (r.x < 0.0f) r.x = 0.0f;
    if (r.y + below > bottom) r.y = bottom - below;
    return r;
}

void CStrategyWinMgr::SpreadCityLabels(COnMapCityInfoWinBase** plates, int count) {
    g_PlateSpreadMoves = 0;
    if (plates == nullptr || count < 2) return;
    struct SLabel {
        float x;
        float y;
        float startX;
        float startY;
    };
    std::vector<SLabel> labels;
    labels.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const SViewPoint at = GetAbsolutePosition(*plates[i]);
        const auto x = static_cast<float>(at.x);
        const auto y = static_cast<float>(at.y);
        labels.push_back({x, y, x, y});
    }
    const bool compact = PlateZoomLevel() >= kPlateZoomWhole;
    const float w = compact ? 20.0f : 28.0f;
    const float h = compact ? 24.0f : 28.0f;
    const auto clamp = [this, compact](SLabel& l) {
        const SLabelRect r = ClampLabelRect({l.x, l.y, 0.0f, 0.0f}, compact);
        l.x = r.x;
        l.y = r.y;
    };
    int moves = 0;
    bool moved = true;
    while (moved && moves < kPlateSpreadMoveLimit) {
        moved = false;
        for (std::size_t e = 0; e < labels.size() && !moved; ++e) {
            for (std::size_t k = 0; k < e; ++k) {
                SLabel& le = labels[e];
                SLabel& lk = labels[k];
                const bool meetX = le.x <= lk.x + w && lk.x <= le.x + w;
                const bool meetY = le.y <= lk.y + h && lk.y <= le.y + h;
                if (!meetX || !meetY) continue;
                const float d = (h - std::fabs(le.y - lk.y)) * 0.5f;
                if (lk.startY > le.startY) {
                    le.y -= d;
                    lk.y += d + 1.0f;
                } else {
                    lk.y -= d;
                    le.y += d + 1.0f;
                }
                clamp(le);
                clamp(lk);
                ++moves;
                moved = true;
                break;
            }
        }
    }
    g_PlateSpreadMoves = moves;
    for (int i = 0; i < count; ++i) {
        const SLabel& l = labels[static_cast<std::size_t>(i)];
        const SViewPoint base = plates[i]->parent != nullptr ? GetAbsolutePosition(*plates[i]->parent) : SViewPoint{};
        plates[i]->x = PlateTruncate(l.x) - base.x;
        plates[i]->y = PlateTruncate(l.y) - base.y;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CStrategyWinMgr::DrawOnMapInfoWins() {
    if (!m_OnMapInfoShown) return;
    if (IsPlateLayerOff(*this) && !m_SelectionOpen && !MapIntroPending) return;
    // The plates in the order the stable sort by ComparePlateDrawOrder gives: the plates not
    // hovered, the farthest first, then the hovered ones, equal plates in the order gathered.
    std::vector<SPlateDrawEntry>& plates = g_PlateDrawOrder;
    plates.clear();
    plates.reserve(static_cast<std::size_t>(m_ShownCityCount + m_ShownTownCount + m_ShownGunzeiCount + m_ShownGateCount + 1));
    const auto gather = [](CStrategyInfoWindow* plate) {
        g_PlateDrawOrder.push_back({plate, plate->IsHovered(), static_cast<int>(g_PlateDrawOrder.size())});
    };
    for (int i = 0; i < m_ShownCityCount; ++i) gather(m_ShownCityWins[static_cast<std::size_t>(i)]);
    for (int i = 0; i < m_ShownTownCount; ++i) gather(m_ShownTownWins[static_cast<std::size_t>(i)]);
    for (int i = 0; i < m_ShownGunzeiCount; ++i) gather(m_ShownGunzeiWins[static_cast<std::size_t>(i)]);
    for (int i = 0; i < m_ShownGateCount; ++i) gather(m_ShownGateWins[static_cast<std::size_t>(i)]);
    for (int i = 0; i < m_ShownBushouCount; ++i) gather(&m_BushouInfoWins[static_cast<std::size_t>(i)]);
    std::sort(plates.begin(), plates.end(), [](const SPlateDrawEntry& a, const SPlateDrawEntry& b) {
        if (a.hovered != b.hovered) return b.hovered;
        if (!a.hovered) {
            if (a.plate->depthKey > b.plate->depthKey) return true;
            if (b.plate->depthKey > a.plate->depthKey) return false;
        }
        return a.order < b.order;
    });
    DrawPlatesAsOneRun(g_PlateRuns[0], plates, [](CStrategyInfoWindow& plate) { plate.Draw(); });
    // The plates' second pass (the army plates' mission marks), in the same order.
    DrawPlatesAsOneRun(g_PlateRuns[1], plates, [](CStrategyInfoWindow& plate) { plate.DrawPass(); });
    GetGunzeiManager().FlushArmyMarkers();
}

bool ComparePlateDepth(const CStrategyInfoWindow* a, const CStrategyInfoWindow* b) {
    return a != nullptr && b != nullptr && b->depthKey > a->depthKey;
}

bool ComparePlateDrawOrder(const CStrategyInfoWindow* a, const CStrategyInfoWindow* b) {
    if (a == nullptr || b == nullptr) return false;
    if (a->IsHovered()) return false;
    return b->IsHovered() || a->depthKey > b->depthKey;
}

// ---------------------------------------------------------------------------------------------
// Pointing

const void* CStrategyWinMgr::GetPointedTargetRecord() const {
    const STargetRef& pointed = GetBalloonManager().current;
    if (CPlaceFunc* place = pointed.GetPlace()) {
        const int p = place->GetIndex();
        if (p >= 0 && p < kPlateFirstTown) return &GetGameData().cities[static_cast<std::size_t>(p)];
        if (p < kPlateFirstGate) return GetPlaceTown(place);
        if (p < kPlatePlaces) return GetPlaceGate(place);
        return nullptr;
    }
    if (CGunzeiFunc* army = pointed.GetArmy()) return army->GetRecord();
    return nullptr;
}

CStrategyInfoWindow* CStrategyWinMgr::FindClickedPlate(bool* firstArmy) {
    if (IsPlateLayerOff(*this) && !m_SelectionOpen) return nullptr;
    // The mouse as this frame found it: pointing a plate may open a window that reads the input
    // states again.
    const CMouseState* mouse = FindMouseState();
    const bool hasMouse = mouse != nullptr;
    const int mx = hasMouse ? PlateTruncate(mouse->x) : -1;
    const int my = hasMouse ? PlateTruncate(mouse->y) : -1;
    const bool clicked = hasMouse && mouse->IsClick(kMouseLeft);
    const bool held = hasMouse && (mouse->held & kMouseLeft) != 0;
    const bool enter = ArePadButtonsPressed(kPlateEnterButton);
    const CGunzeiListWinBase& list = m_GunzeiListWin;
    int listArmy = -1;
    if (list.highlightedRow >= 0 && list.highlightedRow < static_cast<int>(list.rows.size())) {
        const int army = list.rows[static_cast<std::size_t>(list.highlightedRow)];
        if (army >= 0 && army < static_cast<int>(kMapArmyPlates)) listArmy = army;
    }
    const void* pointedRecord = GetPointedTargetRecord();

    std::vector<CStrategyInfoWindow*> hit;
    CStrategyInfoWindow* remembered = nullptr;
    const auto sortOut = [&](CStrategyInfoWindow* plate) {
        if (plate->HitTest(mx, my)) {
            hit.push_back(plate);
        } else {
            plate->SetHovered(false);
            plate->SetPressed(false);
        }
        if (pointedRecord != nullptr && plate->GetRecord() == pointedRecord) remembered = plate;
    };
    for (int i = m_ShownCityCount - 1; i >= 0; --i) sortOut(m_ShownCityWins[static_cast<std::size_t>(i)]);
    for (int i = m_ShownTownCount - 1; i >= 0; --i) sortOut(m_ShownTownWins[static_cast<std::size_t>(i)]);
    for (int i = m_ShownGunzeiCount - 1; i >= 0; --i) sortOut(m_ShownGunzeiWins[static_cast<std::size_t>(i)]);
    for (int i = m_ShownGateCount - 1; i >= 0; --i) sortOut(m_ShownGateWins[static_cast<std::size_t>(i)]);
    if (PlateZoomLevel() <= 3)
        for (int i = m_ShownBushouCount - 1; i >= 0; --i) sortOut(&m_BushouInfoWins[static_cast<std::size_t>(i)]);

    CBalloonManager& balloons = GetBalloonManager();
    CStrategyInfoWindow* front = nullptr;
    if (listArmy >= 0) {
        for (CStrategyInfoWindow* plate : hit) {
            plate->SetHovered(false);
            plate->SetPressed(false);
        }
    } else if (!hit.empty()) {
        std::stable_sort(hit.begin(), hit.end(), ComparePlateDepth);
        front = hit.front();
        const STargetRef target = front->GetMapTarget();
        if (const CPlaceFunc* place = target.GetPlace()) {
            const int p = place->GetIndex();
            const CStrategyInfoWindow* own = nullptr;
            if (p >= 0 && p < kPlateFirstTown) {
                own = &m_CityInfoWins[static_cast<std::size_t>(p)];
            } else if (p >= kPlateFirstTown && p < kPlateFirstGate) {
                own = &m_TownInfoWins[static_cast<std::size_t>(p - kPlateFirstTown)];
            } else if (p >= kPlateFirstGate && p < kPlatePlaces) {
                own = &m_GateInfoWins[static_cast<std::size_t>(p - kPlateFirstGate)];
            }
            if (own != nullptr && own->IsVisible() && own->selectionLock == 0) {
                front->SetHovered(true);
                balloons.ShowFor(target);
            }
        } else {
            front->SetHovered(true);
            balloons.ShowFor(target);
        }
        for (CStrategyInfoWindow* plate : hit) {
            if (plate == front) continue;
            plate->SetHovered(false);
            plate->SetPressed(false);
        }
    }
    if (listArmy < 0 && hit.empty() && remembered != nullptr) {
        remembered->SetHovered(true);
        balloons.ShowFor(remembered->GetMapTarget());
    }
    if (listArmy >= 0) {
        balloons.ShowFor(STargetRef::Army(GetGunzeiFunc(static_cast<std::uint32_t>(listArmy))));
        for (int i = 0; i < m_ShownGunzeiCount; ++i) {
            COnMapGunzeiInfoWinBase* plate = m_ShownGunzeiWins[static_cast<std::size_t>(i)];
            if (plate->ArmyId() != listArmy) continue;
            plate->SetPressed(true);
            plate->SetHovered(true);
        }
    }

    if (front != nullptr && listArmy >= 0 && list.highlightedRow == list.currentRow) {
        ++m_GunzeiListWin.rowOperation;
        front->SetPressed(false);
        if (firstArmy != nullptr) *firstArmy = true;
        return front;
    }
    if (hasMouse && front != nullptr) {
        if (clicked && front->IsEnabled() && front->HitTest(mx, my)) {
            front->SetPressed(false);
            return front;
        }
        if (held) front->SetPressed(true);
    }
    // A pointed road node is picked with the Enter button: the answer is the front plate.
    if (balloons.current.Kind() == TargetKind::GraphNode && enter) return front;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The pick collector

void CollectPickModels(const CView& view, const CArtificialObjectManager& set, std::vector<CArtificialObject*>* out,
                       float range, int flag) {
    if (out == nullptr) return;
    const float dx = view.target.x - view.eye.x;
    const float dz = view.target.z - view.eye.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    range = std::min(range, std::max(0.75f * range, 3.0f * len));
    const float range2 = range * range;
    auto& objects = const_cast<CArtificialObjectManager&>(set);
    for (std::uint32_t i = 0; i < objects.capacity; ++i) {
        CArtificialObject& object = objects.GetObject(i);
        if ((object.flags & CArtificialObject::kInUse) == 0) continue;
        const vhgl::S_MATRIX& matrix = object.GetMatrix(0);
        if (flag == 1 && IsPlateBoxOutOfView(object.boundsMin, object.boundsMax, vhgl::MatrixMultiply(matrix, view.viewProjection))) {
            continue;
        }
        const float mx = view.target.x - matrix.m[3][0];
        const float mz = view.target.z - matrix.m[3][2];
        if (mx * mx + mz * mz < range2) out->push_back(&object);
    }
}
