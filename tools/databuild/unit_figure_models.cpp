// The army figures' models: boxes on a skeleton, one submesh a box (with an index buffer of its
// own) drawn through the palette by its own bone, with a colour and a normal per face (the stage's
// model programs), and their walk motions.
#include "tools/databuild/unit_figure_models.h"

#include <array>
#include <cstring>
#include <map>
#include <sstream>
#include <utility>

#include "engine/device/vertex_decl.h"
#include "tools/databuild/cloth_source.h"
#include "tools/databuild/g1m_writer.h"
#include "tools/databuild/g2a_writer.h"
#include "tools/databuild/stage_models.h"

namespace databuild {
namespace {

// The technique the stage's models are drawn with (the instanced form is found from it).
constexpr const char* kUnitFigureTechnique = "STD";
constexpr std::uint32_t kUnitFigureStride = 28;  // position, normal, colour
// A figure with a cloth: its vertices also carry texture coordinates, and it is drawn by the
// figures' cloth technique, whose program shows the figure's texture on the cloth.
constexpr std::uint32_t kUnitFigureClothStride = 36;
constexpr const char* kUnitFigureClothTechnique = "USTD-C";
// A figure that receives the sun's shadow (the floor of a one-on-one scene) is drawn by the
// stage's shadowed model technique.
constexpr const char* kUnitFigureShadowedTechnique = "STD-N";
// Palette entries take their inverse bind.
constexpr std::uint32_t kUnitFigureNoRigidNode = 0xFFFF;
constexpr std::uint32_t kUnitFigureWhite = 0xFFFFFFFFu;

struct FigureBone {
    std::string name;
    int parent = -1;
    std::array<float, 3> translation{};
    std::array<float, 3> box{};
    std::array<float, 3> world{};
    // Where the box hangs from, from the bone (a root bone at the figure's origin carries the box
    // of the part it stands for this far up).
    std::array<float, 3> at{};
    bool force = false;
    bool cloth = false;
    std::uint32_t colour = 0;
};

struct FigureKeys {
    std::vector<std::uint16_t> frames[2];
    std::vector<std::array<float, 3>> values[2];
};

struct FigureSource {
    int number = -1;
    std::string name;
    std::vector<FigureBone> bones;
    bool hasWalk = false;
    bool textured = false;
    bool shadowed = false;
    G2aMotion walk;
    std::map<int, FigureKeys> keys;
    // The cloth source lines of the ponytails and skinned strips that drive its bones.
    std::string cloth;
};

// A ponytail's segments run along their bones' x axes: the bones it drives hang, turned a quarter
// about z so that x points down the chain (their boxes keep their places at rest).
constexpr float kUnitFigureHalfRoot2 = 0.70710678f;
std::vector<bool> FigureHangingBones(const FigureSource& figure) {
    std::vector<bool> hanging(figure.bones.size(), false);
    std::istringstream lines(figure.cloth);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string word;
        std::string root;
        if (!(in >> word >> root) || word != "ponytail") continue;
        std::string name;
        while (in >> name) {
            for (std::size_t i = 0; i < figure.bones.size(); ++i) {
                if (figure.bones[i].name == name) hanging[i] = true;
            }
        }
    }
    return hanging;
}

// The figure's cloth chunks from its cloth lines (none without them); false with the fault.
bool FigureClothChunks(const FigureSource& figure, std::vector<G1mChunk>* chunks, std::string* error) {
    chunks->clear();
    if (figure.cloth.empty()) return true;
    std::vector<FigureClothBone> bones;
    for (const FigureBone& b : figure.bones) bones.push_back(FigureClothBone{b.name, b.world});
    // Ponytails and strips pin no point to a bone: no pin map or matrix is asked for.
    FigureCloth cloth;
    if (!ParseFigureCloth(figure.cloth, bones, 0, 0, &cloth, error)) return false;
    *chunks = std::move(cloth.chunks);
    return true;
}

std::string UnitFigureBytes(const void* p, std::size_t n) { return std::string(static_cast<const char*>(p), n); }

// The six faces of a box hanging below `at`, four corners each with the face's normal. In a
// textured figure every corner has texture coordinates too: a cloth's front and back show the
// whole texture (its left edge by the parent), every other face the texture's top-left corner.
void AddFigureBox(const FigureBone& bone, std::uint32_t colour, bool textured, G1mVertexBuffer& vertices,
                  std::vector<std::uint32_t>& indices, std::array<float, 3>& lo, std::array<float, 3>& hi) {
    const float hx = bone.world[0] + bone.at[0], hy = bone.world[1] + bone.at[1], hz = bone.world[2] + bone.at[2];
    const float x0 = hx - bone.box[0] * 0.5f, x1 = hx + bone.box[0] * 0.5f;
    const float y0 = hy - bone.box[1], y1 = hy;
    const float z0 = hz - bone.box[2] * 0.5f, z1 = hz + bone.box[2] * 0.5f;
    struct Face {
        std::array<float, 3> normal;
        std::array<std::array<float, 3>, 4> corners;
    };
    const Face faces[6] = {
        {{0, 0, -1}, {{{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}}},
        {{0, 0, 1}, {{{x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}}}},
        {{-1, 0, 0}, {{{x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}}}},
        {{1, 0, 0}, {{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}}},
        {{0, 1, 0}, {{{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}}},
        {{0, -1, 0}, {{{x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}}}},
    };
    const std::uint32_t stride = textured ? kUnitFigureClothStride : kUnitFigureStride;
    for (const Face& f : faces) {
        const auto first = static_cast<std::uint32_t>(vertices.data.size() / stride);
        for (const auto& c : f.corners) {
            vertices.data += UnitFigureBytes(c.data(), 12) + UnitFigureBytes(f.normal.data(), 12) + UnitFigureBytes(&colour, 4);
            if (textured) {
                std::array<float, 2> uv{0.0f, 0.0f};
                if (bone.cloth && f.normal[2] != 0.0f) uv = {(c[0] - x0) / (x1 - x0), (y1 - c[1]) / (y1 - y0)};
                vertices.data += UnitFigureBytes(uv.data(), 8);
            }
            for (int k = 0; k < 3; ++k) {
                lo[static_cast<std::size_t>(k)] = std::min(lo[static_cast<std::size_t>(k)], c[static_cast<std::size_t>(k)]);
                hi[static_cast<std::size_t>(k)] = std::max(hi[static_cast<std::size_t>(k)], c[static_cast<std::size_t>(k)]);
            }
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + i);
    }
}

// The model of the figure's boxes of one kind (the force boxes white), on the whole skeleton;
// empty when no box is of that kind.
std::string FigureModel(const FigureSource& figure, bool force) {
    G1mSkeleton skeleton;
    skeleton.groupTable = {static_cast<std::int16_t>(figure.bones.size() - 1)};
    std::vector<std::array<float, 16>> binds;
    const std::vector<bool> hanging = FigureHangingBones(figure);
    for (std::size_t i = 0; i < figure.bones.size(); ++i) {
        const FigureBone& b = figure.bones[i];
        skeleton.idMap.push_back(static_cast<std::int16_t>(i));
        G1mBone bone;
        bone.parent = b.parent;
        bone.translation = b.parent < 0 ? b.world : b.translation;
        // Under a hanging parent the offset is along the parent's own axes.
        if (b.parent >= 0 && hanging[static_cast<std::size_t>(b.parent)]) {
            bone.translation = {-b.translation[1], b.translation[0], b.translation[2]};
        }
        const std::array<float, 3>& w = b.world;
        if (hanging[i]) {
            bone.rotation = {0.0f, 0.0f, -kUnitFigureHalfRoot2, kUnitFigureHalfRoot2};
            binds.push_back({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, w[1], -w[0], -w[2], 1});
        } else {
            binds.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -w[0], -w[1], -w[2], 1});
        }
        skeleton.bones.push_back(bone);
    }
    G1mGeometry g;
    g.version = "4400";
    g.materials = {G1mMaterial{}};
    g.parameterSets = {{}};
    g.meshStates = {std::array<std::uint32_t, 16>{}};
    const std::uint32_t stride = figure.textured ? kUnitFigureClothStride : kUnitFigureStride;
    G1mVertexBuffer vertices;
    vertices.stride = stride;
    std::array<float, 3> lo{1e30f, 1e30f, 1e30f};
    std::array<float, 3> hi{-1e30f, -1e30f, -1e30f};
    const char* technique = figure.textured   ? kUnitFigureClothTechnique
                            : figure.shadowed ? kUnitFigureShadowedTechnique
                                              : kUnitFigureTechnique;
    G1mBinding binding{technique, 0, 0, 0, 0, {}};
    for (std::size_t i = 0; i < figure.bones.size(); ++i) {
        const FigureBone& b = figure.bones[i];
        // A bone of no size (a node others hang on) has no box.
        if (b.force != force || b.box == std::array<float, 3>{}) continue;
        // Each box has an index buffer of its own: an instanced draw draws its bound index buffer
        // whole, so a box sharing one with the others would draw them all by its own bone.
        std::vector<std::uint32_t> indices;
        AddFigureBox(b, force ? kUnitFigureWhite : 0xFF000000u | b.colour, figure.textured, vertices, indices, lo, hi);
        G1mSubmesh sub;
        sub.flags = 1;
        sub.boneMap = static_cast<std::uint32_t>(g.boneMaps.size());
        sub.indexBuffer = static_cast<std::uint32_t>(g.indexBuffers.size());
        sub.drawCalls = {G1mDrawCall{3, 0, 0, 0, static_cast<std::uint32_t>(indices.size())}};
        g.indexBuffers.push_back(G1mIndexBuffer{16, 0, std::move(indices)});
        g.boneMaps.push_back({G1mBoneMapEntry{static_cast<std::uint32_t>(i), kUnitFigureNoRigidNode, static_cast<std::uint32_t>(i)}});
        binding.submeshes.push_back(static_cast<std::uint32_t>(g.submeshes.size()));
        g.submeshes.push_back(sub);
    }
    if (g.submeshes.empty()) return {};
    const auto count = static_cast<std::uint32_t>(vertices.data.size() / stride);
    for (G1mSubmesh& s : g.submeshes) s.drawCalls[0].vertexCount = count;
    g.vertexBuffers = {vertices};
    g.layouts = {G1mLayout{{0},
                           {G1mElement{0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
                            G1mElement{0, 12, vhgl::kElementFloat3, 0, vhgl::kUsageNormal, 0},
                            G1mElement{0, 24, vhgl::kElementColor, 0, vhgl::kUsageColor, 0}}}};
    if (figure.textured) g.layouts[0].elements.push_back(G1mElement{0, 28, vhgl::kElementFloat2, 0, vhgl::kUsageTexCoord, 0});
    G1mGroup group;
    group.bindingCountA = 1;
    group.bindings = {binding};
    g.groups = {group};
    std::memcpy(g.boundsMin.data(), lo.data(), 12);
    std::memcpy(g.boundsMax.data(), hi.data(), 12);
    G1mFile file;
    file.chunks = {SkeletonChunk(skeleton), MatrixChunk(binds), GeometryChunk(g)};
    std::vector<G1mChunk> cloth;
    if (FigureClothChunks(figure, &cloth, nullptr)) file.chunks.insert(file.chunks.end(), cloth.begin(), cloth.end());
    return WriteG1m(file);
}

bool UnitFigureFail(std::string* error, int line, const std::string& what) {
    if (error != nullptr) *error = "unit figure source line " + std::to_string(line) + ": " + what;
    return false;
}

std::uint32_t UnitFigureColour(const std::string& word, bool* ok) {
    *ok = word.size() == 6 && word.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    return *ok ? static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)) : 0;
}

}  // namespace

bool ParseUnitFigures(const std::string& text, std::vector<UnitFigureModel>* out, std::string* error) {
    std::vector<FigureSource> figures;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto boneIndex = [](const FigureSource& f, const std::string& name) {
        for (std::size_t i = 0; i < f.bones.size(); ++i) {
            if (f.bones[i].name == name) return static_cast<int>(i);
        }
        return -1;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        if (word == "figure") {
            FigureSource f;
            if (!(in >> f.number >> f.name) || f.number < 0 || f.number > 0xFFFF) {
                return UnitFigureFail(error, number, "figure <model number> <name>");
            }
            for (const FigureSource& other : figures) {
                if (other.number == f.number) return UnitFigureFail(error, number, "model " + std::to_string(f.number) + " again");
            }
            figures.push_back(f);
            continue;
        }
        if (figures.empty()) return UnitFigureFail(error, number, "a figure line must come first");
        FigureSource& f = figures.back();
        if (word == "bone") {
            FigureBone b;
            std::string parent;
            std::string colour;
            if (!(in >> b.name >> parent >> b.translation[0] >> b.translation[1] >> b.translation[2] >> b.box[0] >> b.box[1] >>
                  b.box[2] >> colour)) {
                return UnitFigureFail(error, number, "a bone needs a name, a parent, a translation, a box and a colour");
            }
            if (std::string at; in >> at) {
                if (at != "at" || !(in >> b.at[0] >> b.at[1] >> b.at[2])) {
                    return UnitFigureFail(error, number, "after the colour only: at <x> <y> <z>");
                }
            }
            b.parent = parent == "-" ? -1 : boneIndex(f, parent);
            if (parent != "-" && b.parent < 0) return UnitFigureFail(error, number, "the parent must be an earlier bone");
            if (parent == "-" && !f.bones.empty()) return UnitFigureFail(error, number, "a figure has one root, its first bone");
            if (colour == "force") {
                b.force = true;
            } else {
                bool ok = false;
                b.colour = UnitFigureColour(colour, &ok);
                if (!ok) return UnitFigureFail(error, number, "a colour is rrggbb or force");
            }
            b.world = b.translation;
            if (b.parent >= 0) {
                for (std::size_t c = 0; c < 3; ++c) b.world[c] += f.bones[static_cast<std::size_t>(b.parent)].world[c];
            }
            f.bones.push_back(b);
        } else if (word == "cloth") {
            std::string bone;
            if (!(in >> bone) || boneIndex(f, bone) < 0) return UnitFigureFail(error, number, "cloth <an earlier bone>");
            f.bones[static_cast<std::size_t>(boneIndex(f, bone))].cloth = true;
            f.textured = true;
        } else if (word == "ponytail" || word == "skinned") {
            // Checked whole once the figure's bones are read.
            f.cloth += line + '\n';
            std::vector<G1mChunk> chunks;
            std::string fault;
            if (!FigureClothChunks(f, &chunks, &fault)) return UnitFigureFail(error, number, fault);
        } else if (word == "shadowed") {
            f.shadowed = true;
        } else if (word == "motion") {
            std::string name;
            if (!(in >> name >> f.walk.frameCount >> f.walk.framesPerSecond) || name != "walk" || f.hasWalk) {
                return UnitFigureFail(error, number, "motion walk <frames> <fps>, once a figure");
            }
            f.hasWalk = true;
        } else if (word == "turn" || word == "move") {
            std::string motion;
            std::string bone;
            int frame = 0;
            std::array<float, 3> v{};
            if (!(in >> motion >> bone >> frame >> v[0] >> v[1] >> v[2]) || motion != "walk" || !f.hasWalk ||
                boneIndex(f, bone) < 0 || frame < 0 || frame > f.walk.frameCount) {
                return UnitFigureFail(error, number, "a key needs the walk motion, a known bone, a frame and three values");
            }
            FigureKeys& keys = f.keys[boneIndex(f, bone)];
            const int kind = word == "turn" ? 0 : 1;
            keys.frames[kind].push_back(static_cast<std::uint16_t>(frame));
            keys.values[kind].push_back(v);
        } else {
            return UnitFigureFail(error, number, "unknown word " + word);
        }
    }
    std::vector<UnitFigureModel> models;
    for (FigureSource& f : figures) {
        if (f.bones.empty()) return UnitFigureFail(error, number, "figure " + f.name + " has no bones");
        UnitFigureModel m;
        m.number = f.number;
        m.name = f.name;
        m.plain = FigureModel(f, false);
        m.force = FigureModel(f, true);
        if (f.hasWalk) {
            for (auto& [bone, k] : f.keys) {
                G2aChannel channel;
                channel.node = static_cast<std::uint16_t>(bone);
                for (int kind = 0; kind < 2; ++kind) {
                    if (!k.frames[kind].empty()) {
                        channel.curves.push_back(LinearG2aCurve(static_cast<std::uint16_t>(kind), k.frames[kind], k.values[kind]));
                    }
                }
                f.walk.channels.push_back(channel);
            }
            m.walk = WriteG2a(f.walk);
        }
        models.push_back(std::move(m));
    }
    *out = std::move(models);
    return true;
}

}  // namespace databuild
