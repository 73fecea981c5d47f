// The demo's model link packs: boxes with hipped roofs put together into walls, towers, houses,
// farms, a pagoda and a camp, with a colour per face and a normal per face.
#include "tools/databuild/stage_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "tools/databuild/archive_writer.h"
#include "tools/databuild/g1m_writer.h"
#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/zp_writer.h"

namespace databuild {
namespace {

constexpr std::uint8_t kFloat3 = 2;
constexpr std::uint8_t kColorWord = 14;
constexpr std::uint8_t kUsagePosition = 0;
constexpr std::uint8_t kUsageNormal = 3;
constexpr std::uint8_t kUsageColor = 10;
constexpr std::uint32_t kStride = 28;
// The technique the stage's models are drawn with: the view's "STD", which the stage's shader
// link file serves.
constexpr const char* kModelTechnique = "STD";

struct Vec {
    float x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Normalised(Vec v) {
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 0.0f ? Vec{v.x / n, v.y / n, v.z / n} : Vec{0.0f, 1.0f, 0.0f};
}

// Colours as A8R8G8B8 words.
constexpr std::uint32_t kWallStone = 0xFFB8B0A0u;
// A battle gate's walls: a warmer, sandier stone than the towns', never the grey of an arrow's trail.
constexpr std::uint32_t kGateStone = 0xFFB89C70u;
constexpr std::uint32_t kRoofTile = 0xFF40485Cu;
constexpr std::uint32_t kPlaster = 0xFFE8E0CCu;
constexpr std::uint32_t kThatch = 0xFFB08C48u;
constexpr std::uint32_t kField = 0xFF6C9A3Cu;
constexpr std::uint32_t kRedLacquer = 0xFFA83828u;
constexpr std::uint32_t kCanvas = 0xFFD8CCA8u;
constexpr std::uint32_t kBark = 0xFF5A3220u;
constexpr std::uint32_t kLeaf = 0xFF3C8A32u;
constexpr std::uint32_t kAutumnLeaf = 0xFFC8702Au;
constexpr std::uint32_t kPineNeedle = 0xFF24603Au;
constexpr std::uint32_t kFirNeedle = 0xFF2E6E4Cu;
constexpr std::uint32_t kBamboo = 0xFF8CB04Cu;
constexpr std::uint32_t kBambooLeaf = 0xFF6AA03Cu;
constexpr std::uint32_t kBushLeaf = 0xFF4E8A3Au;
constexpr float kTreeTrunkSide = 5.0f;
constexpr std::uint32_t kPalisade = 0xFF7A5430u;
constexpr std::uint32_t kCharred = 0xFF3A3028u;

class MeshBuilder {
public:
    // One triangle, its normal from its winding.
    void Triangle(Vec a, Vec b, Vec c, std::uint32_t colour) { Face({a, b, c}, colour); }
    // Four corners of one plane: two triangles over four vertices.
    void Quad(Vec a, Vec b, Vec c, Vec d, std::uint32_t colour) { Face({a, b, c, d}, colour); }
    // The four sides of a box standing on y0 (x, z its centre, w along x, d along z).
    void Walls(float x, float z, float y0, float w, float d, float h, std::uint32_t colour) {
        const float x0 = x - w / 2, x1 = x + w / 2, z0 = z - d / 2, z1 = z + d / 2, y1 = y0 + h;
        Quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, colour);
        Quad({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, colour);
        Quad({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, colour);
        Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, colour);
    }
    // A hipped roof over a box's top at y0: the ridge along the longer side, the eaves a little
    // beyond the walls.
    void HippedRoof(float x, float z, float y0, float w, float d, float r, std::uint32_t colour) {
        const float ew = w * 0.6f, ed = d * 0.6f;
        const float x0 = x - ew, x1 = x + ew, z0 = z - ed, z1 = z + ed, top = y0 + r;
        if (w >= d) {
            const float half = std::max(ew - ed, 0.0f);
            const Vec ra{x - half, top, z}, rb{x + half, top, z};
            Quad({x0, y0, z0}, ra, rb, {x1, y0, z0}, colour);
            Quad({x1, y0, z1}, rb, ra, {x0, y0, z1}, colour);
            Triangle({x0, y0, z1}, ra, {x0, y0, z0}, colour);
            Triangle({x1, y0, z0}, rb, {x1, y0, z1}, colour);
        } else {
            const float half = std::max(ed - ew, 0.0f);
            const Vec ra{x, top, z - half}, rb{x, top, z + half};
            Quad({x1, y0, z0}, ra, rb, {x1, y0, z1}, colour);
            Quad({x0, y0, z1}, rb, ra, {x0, y0, z0}, colour);
            Triangle({x0, y0, z0}, ra, {x1, y0, z0}, colour);
            Triangle({x1, y0, z1}, rb, {x0, y0, z1}, colour);
        }
    }
    void Building(float x, float z, float w, float d, float h, float r, std::uint32_t wall, std::uint32_t roof) {
        Walls(x, z, 0.0f, w, d, h, wall);
        HippedRoof(x, z, h, w, d, r, roof);
    }

    // The faces from here on hang from this node of a tree's skeleton (0, the trunk, 1 and 2 the
    // lower crowns, 3 the top), each node's faces one submesh.
    void Part(std::uint32_t node) {
        parts_.push_back({node, static_cast<std::uint32_t>(indices_.size())});
        nodes_ = std::max(nodes_, node + 1);
    }
    // A place the city hangs its districts and quarters on: the next node after the root, a child
    // of the root moved by (x, y, z) in the model's own frame. The faces stay on the root.
    void Anchor(float x, float y, float z) {
        if (parts_.empty()) Part(0);
        anchors_.push_back({x, y, z});
        nodes_ = std::max(nodes_, static_cast<std::uint32_t>(anchors_.size()) + 1);
    }
    // A cone of eight sides standing on the ring at y0, closed below.
    void Cone(float x, float z, float y0, float r, float y1, std::uint32_t colour) {
        constexpr int kSides = 8;
        const Vec apex{x, y1, z};
        const Vec centre{x, y0, z};
        for (int i = 0; i < kSides; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / kSides;
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSides;
            const Vec p0{x + r * std::cos(a0), y0, z + r * std::sin(a0)};
            const Vec p1{x + r * std::cos(a1), y0, z + r * std::sin(a1)};
            Triangle(p0, apex, p1, colour);
            Triangle(centre, p0, p1, colour);
        }
    }

    [[nodiscard]] std::string Model() const {
        if (!parts_.empty()) return TreeModel();
        G1mSkeleton skeleton;
        skeleton.idMap = {0};
        skeleton.groupTable = {0};  // one group: the root with no nodes under it
        skeleton.bones.resize(1);
        G1mGeometry g;
        g.version = "4400";
        g.boundsMin = {min_.x, min_.y, min_.z};
        g.boundsMax = {max_.x, max_.y, max_.z};
        g.materials = {G1mMaterial{}};
        g.parameterSets = {{}};
        g.meshStates = {std::array<std::uint32_t, 16>{}};
        // One palette entry: the model's one node as it stands.
        g.boneMaps = {{G1mBoneMapEntry{0, 0, 0}}};
        g.vertexBuffers = {G1mVertexBuffer{kStride, 0, vertices_}};
        g.layouts = {G1mLayout{{0},
                               {G1mElement{0, 0, kFloat3, 0, kUsagePosition, 0}, G1mElement{0, 12, kFloat3, 0, kUsageNormal, 0},
                                G1mElement{0, 24, kColorWord, 0, kUsageColor, 0}}}};
        g.indexBuffers = {G1mIndexBuffer{16, 0, indices_}};
        G1mSubmesh sub;
        // Drawn through the palette: its one entry is the node matrix that places the model.
        sub.flags = 1;
        sub.drawCalls = {G1mDrawCall{3, 0, count_, 0, static_cast<std::uint32_t>(indices_.size())}};
        g.submeshes = {sub};
        G1mGroup group;
        group.bindingCountA = 1;
        group.bindings = {G1mBinding{kModelTechnique, 0, 0, 0, 0, {0}}};
        g.groups = {group};
        G1mFile file;
        // The one node's inverse bind: the identity.
        const std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        file.chunks = {SkeletonChunk(skeleton), MatrixChunk({identity}), GeometryChunk(g)};
        // One bone, material, buffer, layout and mesh: the reader's records take some 1.4 KB,
        // and every model of the registry shares the graphics library's heap.
        file.recordRoom = 2048;
        return WriteG1m(file);
    }

private:
    // A model of several parts, each drawn through the palette by its own node: the nodes in a
    // chain from the root (0), all at rest where the model stands, so that a node turned about
    // the ground point sways what hangs from it and from the nodes after it.
    [[nodiscard]] std::string TreeModel() const {
        G1mSkeleton skeleton;
        skeleton.bones.resize(nodes_);
        for (std::uint32_t n = 0; n < nodes_; ++n) {
            skeleton.idMap.push_back(static_cast<std::int16_t>(n));
            skeleton.bones[n].parent = static_cast<std::int32_t>(n) - 1;
            if (n > 0 && n <= anchors_.size()) {
                const Vec& at = anchors_[n - 1];
                skeleton.bones[n].parent = 0;
                skeleton.bones[n].translation = {at.x, at.y, at.z};
            }
        }
        skeleton.groupTable = {static_cast<std::int16_t>(nodes_ - 1)};
        G1mGeometry g;
        g.version = "4400";
        g.boundsMin = {min_.x, min_.y, min_.z};
        g.boundsMax = {max_.x, max_.y, max_.z};
        g.materials = {G1mMaterial{}};
        g.parameterSets = {{}};
        g.meshStates = {std::array<std::uint32_t, 16>{}};
        for (std::uint32_t n = 0; n < nodes_; ++n) g.boneMaps.push_back({G1mBoneMapEntry{n, n, n}});
        g.vertexBuffers = {G1mVertexBuffer{kStride, 0, vertices_}};
        g.layouts = {G1mLayout{{0},
                               {G1mElement{0, 0, kFloat3, 0, kUsagePosition, 0}, G1mElement{0, 12, kFloat3, 0, kUsageNormal, 0},
                                G1mElement{0, 24, kColorWord, 0, kUsageColor, 0}}}};
        g.indexBuffers = {G1mIndexBuffer{16, 0, indices_}};
        G1mBinding binding{kModelTechnique, 0, 0, 0, 0, {}};
        for (std::size_t p = 0; p < parts_.size(); ++p) {
            const std::uint32_t first = parts_[p].firstIndex;
            const std::uint32_t end = p + 1 < parts_.size() ? parts_[p + 1].firstIndex : static_cast<std::uint32_t>(indices_.size());
            if (end == first) continue;
            G1mSubmesh sub;
            sub.flags = 1;
            sub.boneMap = parts_[p].node;
            sub.drawCalls = {G1mDrawCall{3, 0, count_, first, end - first}};
            binding.submeshes.push_back(static_cast<std::uint32_t>(g.submeshes.size()));
            g.submeshes.push_back(sub);
        }
        G1mGroup group;
        group.bindingCountA = 1;
        group.bindings = {binding};
        g.groups = {group};
        G1mFile file;
        const std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        file.chunks = {SkeletonChunk(skeleton), MatrixChunk(std::vector<std::array<float, 16>>(nodes_, identity)),
                       GeometryChunk(g)};
        file.recordRoom = 4096;
        return WriteG1m(file);
    }

    struct PartStart {
        std::uint32_t node = 0;
        std::uint32_t firstIndex = 0;
    };

    // A flat face of three or four corners, the normal from the first three.
    void Face(std::initializer_list<Vec> corners, std::uint32_t colour) {
        const Vec* p = corners.begin();
        const Vec n = Normalised(Cross(p[1] - p[0], p[2] - p[0]));
        const std::uint32_t first = count_;
        for (const Vec& v : corners) {
            const float values[6] = {v.x, v.y, v.z, n.x, n.y, n.z};
            const std::size_t at = vertices_.size();
            vertices_.resize(at + kStride);
            std::memcpy(&vertices_[at], values, sizeof values);
            std::memcpy(&vertices_[at + 24], &colour, 4);
            min_ = {std::min(min_.x, v.x), std::min(min_.y, v.y), std::min(min_.z, v.z)};
            max_ = {std::max(max_.x, v.x), std::max(max_.y, v.y), std::max(max_.z, v.z)};
            ++count_;
        }
        for (std::uint32_t i : {0u, 1u, 2u}) indices_.push_back(first + i);
        if (corners.size() == 4) {
            for (std::uint32_t i : {0u, 2u, 3u}) indices_.push_back(first + i);
        }
    }

    std::vector<PartStart> parts_;
    std::vector<Vec> anchors_;
    std::uint32_t nodes_ = 0;
    std::string vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint32_t count_ = 0;
    Vec min_{1e30f, 1e30f, 1e30f};
    Vec max_{-1e30f, -1e30f, -1e30f};
};

// A pagoda of three storeys on the model's origin.
void Pagoda(MeshBuilder& m) {
    float y = 0.0f;
    for (float w : {140.0f, 110.0f, 80.0f}) {
        m.Walls(0.0f, 0.0f, y, w, w, 50.0f, kRedLacquer);
        m.HippedRoof(0.0f, 0.0f, y + 50.0f, w, w, 25.0f, kRoofTile);
        y += 75.0f;
    }
}

// A city's walls: four wall runs round a square of 1200 units, a tower at each corner.
void CityWalls(MeshBuilder& m) {
    constexpr float kHalf = 600.0f;
    m.Building(0.0f, -kHalf, 1100.0f, 40.0f, 90.0f, 20.0f, kWallStone, kRoofTile);
    m.Building(0.0f, kHalf, 1100.0f, 40.0f, 90.0f, 20.0f, kWallStone, kRoofTile);
    m.Building(-kHalf, 0.0f, 40.0f, 1100.0f, 90.0f, 20.0f, kWallStone, kRoofTile);
    m.Building(kHalf, 0.0f, 40.0f, 1100.0f, 90.0f, 20.0f, kWallStone, kRoofTile);
}

// A battle stage's gate, in model units (10 to a stage cell; the stage draws it 25 times as
// large) about its middle cell: a wall eleven cells along x, one cell thick and as high as a wall
// stands on the stage, with a gateway of three cells in the middle between two towers, closed by
// two lacquered leaves on nodes 2 and 3. Each leaf hangs from its hinge at a gateway post and
// swings into the court (+z) as its node turns.
void Gate(MeshBuilder& m) {
    constexpr float kHalfLength = 55.0f;
    constexpr float kHalfWay = 15.0f;
    constexpr float kThick = 10.0f;
    constexpr float kHigh = 41.0f;
    constexpr float kLeafHigh = 32.0f;
    m.Part(0);
    const float run = kHalfLength - kHalfWay;
    for (const float side : {-1.0f, 1.0f}) {
        m.Walls(side * (kHalfWay + run / 2), 0.0f, 0.0f, run, kThick, kHigh, kGateStone);
        // The walk on top, wound to face up on either side.
        const float near = side * kHalfWay;
        const float far = side * kHalfLength;
        const float a = std::min(near, far);
        const float b = std::max(near, far);
        m.Quad({a, kHigh, -kThick / 2}, {a, kHigh, kThick / 2}, {b, kHigh, kThick / 2}, {b, kHigh, -kThick / 2}, kGateStone);
        m.Building(side * (kHalfWay + 4.0f), 0.0f, 8.0f, 14.0f, kHigh + 8.0f, 8.0f, kGateStone, kRoofTile);
    }
    // The lintel over the gateway.
    m.Walls(0.0f, 0.0f, kLeafHigh, 2 * kHalfWay, kThick, kHigh - kLeafHigh, kGateStone);
    m.HippedRoof(0.0f, 0.0f, kHigh, 2 * kHalfWay, kThick + 4.0f, 8.0f, kRoofTile);
    m.Anchor(0.0f, 0.0f, 0.0f);
    m.Anchor(kHalfWay, 0.0f, -kThick / 2);
    m.Anchor(-kHalfWay, 0.0f, -kThick / 2);
    // Node 2's leaf reaches from the right-hand post to the middle, node 3's from the left.
    m.Part(2);
    m.Walls(-kHalfWay / 2, 1.0f, 0.0f, kHalfWay, 2.0f, kLeafHigh, kRedLacquer);
    m.Part(3);
    m.Walls(kHalfWay / 2, 1.0f, 0.0f, kHalfWay, 2.0f, kLeafHigh, kRedLacquer);
}

// The battle map's trees, in model units (the battle map draws them 12.75 times as large): a
// trunk on node 0 and one to three cone crowns on nodes 1-3, bushes and a stand of bamboo. Every
// trunk is 5 units square and bare up to 8 units.
bool TreeKind(const std::string& kind, MeshBuilder& m) {
    const auto trunk = [&m](float height) {
        m.Part(0);
        m.Walls(0.0f, 0.0f, 0.0f, kTreeTrunkSide, kTreeTrunkSide, height, kBark);
    };
    if (kind == "broadleaf" || kind == "autumn") {
        const std::uint32_t leaf = kind == "broadleaf" ? kLeaf : kAutumnLeaf;
        trunk(24.0f);
        m.Part(1);
        m.Cone(0.0f, 0.0f, 12.0f, 20.0f, 42.0f, leaf);
        m.Part(3);
        m.Cone(0.0f, 0.0f, 30.0f, 14.0f, 56.0f, leaf);
    } else if (kind == "pine") {
        trunk(16.0f);
        m.Part(1);
        m.Cone(0.0f, 0.0f, 10.0f, 18.0f, 30.0f, kPineNeedle);
        m.Part(2);
        m.Cone(0.0f, 0.0f, 22.0f, 14.0f, 42.0f, kPineNeedle);
        m.Part(3);
        m.Cone(0.0f, 0.0f, 34.0f, 10.0f, 56.0f, kPineNeedle);
    } else if (kind == "fir") {
        trunk(14.0f);
        m.Part(1);
        m.Cone(0.0f, 0.0f, 10.0f, 15.0f, 62.0f, kFirNeedle);
    } else if (kind == "cypress") {
        trunk(12.0f);
        m.Part(1);
        m.Cone(0.0f, 0.0f, 9.0f, 9.0f, 40.0f, kFirNeedle);
        m.Part(3);
        m.Cone(0.0f, 0.0f, 30.0f, 7.0f, 64.0f, kFirNeedle);
    } else if (kind == "bamboo") {
        m.Part(1);
        for (const auto& [x, z] : {std::pair{-6.0f, -3.0f}, std::pair{5.0f, -5.0f}, std::pair{0.0f, 6.0f},
                                   std::pair{-3.0f, 2.0f}, std::pair{7.0f, 3.0f}}) {
            m.Walls(x, z, 0.0f, 1.5f, 1.5f, 50.0f, kBamboo);
        }
        m.Part(3);
        m.Cone(0.0f, 0.0f, 40.0f, 12.0f, 62.0f, kBambooLeaf);
    } else if (kind == "shrub" || kind == "bush") {
        trunk(10.0f);
        m.Part(1);
        m.Cone(0.0f, 0.0f, 8.0f, kind == "shrub" ? 18.0f : 14.0f, 22.0f, kBushLeaf);
        m.Part(3);
        m.Cone(0.0f, 0.0f, 16.0f, 9.0f, kind == "shrub" ? 30.0f : 26.0f, kBushLeaf);
    } else {
        return false;
    }
    return true;
}

std::string Kind(const std::string& kind) {
    MeshBuilder m;
    if (TreeKind(kind, m)) return m.Model();
    if (kind == "walls") {
        CityWalls(m);
    } else if (kind == "gate") {
        Gate(m);
    } else if (kind == "tower") {
        m.Building(0.0f, 0.0f, 160.0f, 100.0f, 180.0f, 70.0f, kWallStone, kRoofTile);
    } else if (kind == "house") {
        m.Building(0.0f, 0.0f, 120.0f, 80.0f, 50.0f, 40.0f, kPlaster, kRoofTile);
    } else if (kind == "farm") {
        m.Quad({-200.0f, 1.0f, -150.0f}, {-200.0f, 1.0f, 150.0f}, {200.0f, 1.0f, 150.0f}, {200.0f, 1.0f, -150.0f}, kField);
        m.Building(120.0f, 80.0f, 80.0f, 60.0f, 35.0f, 30.0f, kPlaster, kThatch);
    } else if (kind == "pagoda") {
        Pagoda(m);
    } else if (kind == "layout") {
        // A city's layout: its pagoda in the middle and, on a ring inside the walls, the seven
        // places of its districts and quarters (nodes 1-7).
        for (const auto& [x, z] : {std::pair{-280.0f, -220.0f}, std::pair{0.0f, -300.0f}, std::pair{280.0f, -220.0f},
                                   std::pair{300.0f, 60.0f}, std::pair{150.0f, 280.0f}, std::pair{-150.0f, 280.0f},
                                   std::pair{-300.0f, 60.0f}}) {
            m.Anchor(x, 0.0f, z);
        }
        Pagoda(m);
    } else if (kind == "camp") {
        m.HippedRoof(-60.0f, 0.0f, 0.0f, 80.0f, 60.0f, 60.0f, kCanvas);
        m.HippedRoof(60.0f, 0.0f, 0.0f, 80.0f, 60.0f, 60.0f, kCanvas);
    } else if (kind == "main_camp" || kind == "field_camp") {
        // A battle camp at 1/25 of world size, inside its 7 x 7 cells (70 units): a low palisade
        // round four tents, the main camp's command tent in the middle.
        m.Walls(0.0f, 0.0f, 0.0f, 64.0f, 64.0f, 4.0f, kPalisade);
        for (const auto& [x, z] : {std::pair{-18.0f, -18.0f}, std::pair{18.0f, -18.0f}, std::pair{-18.0f, 18.0f},
                                   std::pair{18.0f, 18.0f}}) {
            m.HippedRoof(x, z, 0.0f, 16.0f, 12.0f, 9.0f, kCanvas);
        }
        if (kind == "main_camp") m.Building(0.0f, 0.0f, 20.0f, 14.0f, 5.0f, 8.0f, kRedLacquer, kCanvas);
    } else if (kind == "fallen_camp") {
        // A camp taken: its palisade burnt down to a stump.
        m.Walls(0.0f, 0.0f, 0.0f, 64.0f, 64.0f, 1.5f, kCharred);
    } else if (kind == "town") {
        m.Building(-200.0f, -150.0f, 160.0f, 100.0f, 60.0f, 45.0f, kPlaster, kRoofTile);
        m.Building(180.0f, -120.0f, 140.0f, 90.0f, 55.0f, 40.0f, kPlaster, kRoofTile);
        m.Building(0.0f, 200.0f, 260.0f, 140.0f, 80.0f, 60.0f, kRedLacquer, kRoofTile);
    } else {
        return {};
    }
    return m.Model();
}

// A flat tile of 4 x 4 pixels.
G1tTexture FlatTile(std::uint32_t argb) {
    G1tTexture t;
    t.format = 1;  // A8R8G8B8
    t.mipFilter = 0;
    t.log2Width = 2;
    t.log2Height = 2;
    t.image.resize(4 * 4 * 4);
    for (std::size_t i = 0; i < 16; ++i) std::memcpy(&t.image[i * 4], &argb, 4);
    return t;
}

constexpr std::array<std::uint32_t, 9> kTilePalette = {kWallStone, kRoofTile, kPlaster, kThatch, kField,
                                                       kRedLacquer, kCanvas, 0xFF806040u, 0xFF506878u};

bool TexturePack(std::uint32_t tiles, std::uint32_t shift, std::string* bytes) {
    G1tPack pack;
    for (std::uint32_t i = 0; i < tiles; ++i) pack.textures.push_back(FlatTile(kTilePalette[(i + shift) % kTilePalette.size()]));
    return WriteG1t(pack, bytes);
}

bool ModelPack(const std::vector<std::string>& kinds, std::string* bytes) {
    std::vector<std::string> items;
    items.reserve(kinds.size());
    for (const std::string& kind : kinds) items.push_back(Kind(kind));
    return ZpItemPack(items, bytes);
}

std::vector<std::string> CityModelKinds() {
    std::vector<std::string> kinds;
    // 26 layouts' two main models in full detail, then in low detail.
    for (int detail = 0; detail < 2; ++detail) {
        for (int k = 0; k < 26; ++k) {
            kinds.emplace_back("walls");
            kinds.emplace_back("town");
        }
    }
    kinds.emplace_back("tower");  // the gate
    for (int k = 0; k < 26; ++k) {
        for (const char* part : {"house", "layout", "house", "tower"}) kinds.emplace_back(part);
    }
    for (int i = 0; i < 7; ++i) kinds.emplace_back(i % 2 == 0 ? "house" : "farm");
    kinds.emplace_back("tower");
    kinds.emplace_back("camp");
    return kinds;
}

std::vector<std::string> Cycle(std::size_t n, const std::vector<std::string>& kinds) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(kinds[i % kinds.size()]);
    return out;
}

}  // namespace

std::string StageModelG1m(const std::string& kind) { return Kind(kind); }

bool ZpItemPack(const std::vector<std::string>& items, std::string* pack) {
    std::vector<std::string> images;
    images.reserve(items.size());
    for (const std::string& item : items) {
        std::string image;
        if (item.empty() || !WriteZpImage(item, ZpOptions{}, &image)) return false;
        images.push_back(std::move(image));
    }
    *pack = PackImage(images);
    return true;
}

bool BuildStageModelsEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                           std::string* error) {
    const std::string what = args.size() == 1 || (args.size() == 2 && args[0] == "nature") ? args[0] : std::string();
    bool ok = false;
    if (what == "city") {
        ok = ModelPack(CityModelKinds(), bytes);
    } else if (what == "city_parts") {
        ok = ModelPack(Cycle(28, {"house", "pagoda", "farm", "town"}), bytes);
    } else if (what == "buildings") {
        ok = ModelPack(Cycle(48, {"house", "farm", "pagoda", "tower", "camp"}), bytes);
    } else if (what == "battle_buildings") {
        // Models 300 and 301 are the main camps, 304 and 305 the other camps, 306 either kind's
        // third look and 307 a camp taken (items 6, 7, 10-13); the rest the site's buildings.
        std::vector<std::string> kinds = Cycle(46, {"house", "tower", "camp"});
        kinds[6] = kinds[7] = "main_camp";
        kinds[10] = kinds[11] = kinds[12] = "field_camp";
        kinds[13] = "fallen_camp";
        ok = ModelPack(kinds, bytes);
    } else if (what == "battle_kind") {
        std::vector<std::string> items;
        // Item 8 draws structure kind 21, the gate.
        std::vector<std::string> kinds = Cycle(22, {"tower", "camp", "house", "walls"});
        kinds[8] = "gate";
        for (const std::string& kind : kinds) items.push_back(Kind(kind));
        std::string textures;
        ok = TexturePack(4, 3, &textures);
        items.push_back(textures);
        ok = ok && ZpItemPack(items, bytes);
    } else if (what == "battle_textures" || what == "city_textures") {
        const bool city = what == "city_textures";
        std::vector<std::string> items;
        ok = true;
        for (std::uint32_t i = 0; i < (city ? 24u : 3u) && ok; ++i) {
            std::string set;
            ok = TexturePack(city && i < 18 ? 9 : 2, i, &set);
            items.push_back(set);
        }
        ok = ok && ZpItemPack(items, bytes);
    } else if (what == "nature" && args.size() == 2) {
        // A nature pack: the one tree model of its kind.
        const std::string model = Kind(args[1]);
        ok = !model.empty() && ZpItemPack({model}, bytes);
    } else if (what == "object_textures") {
        ok = TexturePack(16, 0, bytes);
    } else {
        *error = "stage_models city|city_parts|buildings|battle_buildings|battle_kind|battle_textures|object_textures|"
                 "city_textures|nature <tree>";
        return false;
    }
    if (!ok) *error = "the " + what + " pack cannot be written";
    return ok;
}

}  // namespace databuild
