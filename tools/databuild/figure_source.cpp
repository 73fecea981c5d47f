/*
 * Builds a demo figure from two plain texts, one for its bones, weapon and motions and one for its
 * cloth. LoadDemoFigure reads the files and ParseFigureSource does the rest: it collects the lines
 * into lists first, then makes the skeleton, bind matrices, box geometry, cloth, weapon, motions
 * and textures from them. A bone's place in the source order ties the parts together, as its
 * skeleton index, its matrix index and the node its motion channels name. Lines must therefore
 * name only bones and motions declared above them.
 */
#include "tools/databuild/figure_source.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/device/vertex_decl.h"
#include "tools/databuild/cloth_source.h"
#include "tools/databuild/g1t_writer.h"

namespace databuild {

namespace {

// One bone line of the source, with the box that is drawn for it.
struct Bone {
    std::string name;
    int parent = -1;
    // Counts from 0 in source order and never falls from one bone to the next, so a group's bones
    // lie together in the list.
    int group = 0;
    std::array<float, 3> translation{};
    // Width, height and depth; the box is centred on the bone in x and z and hangs down from it in
    // y.
    std::array<float, 3> box{};
    std::uint32_t colour = 0;
    // The bone's place in the figure's space: its own translation added to its parent's place,
    // with no rotation in the bind pose.
    std::array<float, 3> world{};
};

constexpr std::uint32_t kNoRigidNode = 0xFFFF;  // palette entries always take their inverse bind
constexpr std::uint32_t kStride = 24;           // position, colour, blend weights, blend indices
constexpr std::uint32_t kBlendWeights = 3;      // the highest blend weight a vertex program reads

// Copies the raw memory, so numbers land in the byte order of the machine that runs the tool.
std::string Bytes(const void* p, std::size_t n) { return std::string(static_cast<const char*>(p), n); }

// Eight corners of a box hanging below `at`, each with the colour and the palette entry.
void AddBox(const std::array<float, 3>& at, const std::array<float, 3>& size, std::uint32_t colour, std::uint8_t entry,
            G1mVertexBuffer& vertices, std::vector<std::uint32_t>& indices) {
    // Vertices already in the shared buffer; after one box it holds 192 bytes, so the second box's
    // indices start at 192 / 24 = 8.
    const auto base = static_cast<std::uint32_t>(vertices.data.size() / kStride);
    for (int i = 0; i < 8; ++i) {
        // The bits of the corner number choose the side: 1 for +x, 2 for the bottom, 4 for +z.
        // Corner 5 is thus +x, top, +z.
        const float p[3] = {at[0] + ((i & 1) != 0 ? 0.5f : -0.5f) * size[0], at[1] - ((i & 2) != 0 ? size[1] : 0.0f),
                            at[2] + ((i & 4) != 0 ? 0.5f : -0.5f) * size[2]};
        // Source colours carry only red, green and blue, so full alpha is set here.
        const std::uint32_t argb = 0xFF000000u | colour;
        const std::uint8_t weights[4] = {255, 0, 0, 0};  // the whole vertex on its box's bone
        const std::uint8_t blend[4] = {entry, 0, 0, 0};
        // The order and sizes of these four pieces must match kStride and the element offsets in
        // Geometry's layout.
        vertices.data += Bytes(p, 12) + Bytes(&argb, 4) + Bytes(weights, 4) + Bytes(blend, 4);
    }
    // Two triangles a side, in the order -z, +z, top, bottom, -x, +x. All twelve wind the same
    // way, clockwise seen from outside in right-handed axes; a changed triangle must keep that or
    // culling would treat it differently from the rest.
    static const int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (int k : kFaces) indices.push_back(base + static_cast<std::uint32_t>(k));
}

// Makes one submesh and one bone palette for each group, all drawing from a single vertex and
// index buffer. The figure and its weapon both go through here; only the figure asks for the
// second draw list.
G1mGeometry Geometry(const std::vector<Bone>& bones, int groups, const std::string shaders[2], bool shadowList,
                     const std::vector<G1mBoneMapEntry>& pinMap = {}) {
    G1mGeometry g;
    g.version = "4400";
    g.meshStates = {std::array<std::uint32_t, 16>{}};
    g.materials = {G1mMaterial{1, -1, {G1mTextureEntry{}}}};  // texture 0 of the figure's pack
    g.parameterSets = {{G1mParameter{"fBW", 2, 1, 1, std::string(4, '\0')}}};
    G1mVertexBuffer vertices;
    vertices.stride = kStride;
    std::vector<std::uint32_t> indices;
    g.boneMaps.resize(static_cast<std::size_t>(groups));
    // Inverted limits, so that the first box replaces them.
    float lo[3] = {1e9f, 1e9f, 1e9f};
    float hi[3] = {-1e9f, -1e9f, -1e9f};
    for (int group = 0; group < groups; ++group) {
        G1mSubmesh s;
        s.boneMap = static_cast<std::uint32_t>(group);
        s.blendWeight = kBlendWeights;
        // Each group's indices form one run. With two boxes in group 0 and three in group 1, the
        // runs are 0 with 72 indices and 72 with 108.
        const auto first = static_cast<std::uint32_t>(indices.size());
        for (std::size_t b = 0; b < bones.size(); ++b) {
            if (bones[b].group != group) continue;
            // Vertices hold the place within the group's palette, not the bone number: the first
            // bone of group 1 gets entry 0 even when it is bone 12.
            const auto entry = static_cast<std::uint8_t>(g.boneMaps[static_cast<std::size_t>(group)].size());
            // The bone number serves as matrix and as bone index, which holds because
            // ParseFigureSource adds one bind matrix per bone in the same order.
            g.boneMaps[static_cast<std::size_t>(group)].push_back(
                G1mBoneMapEntry{static_cast<std::uint32_t>(b), kNoRigidNode, static_cast<std::uint32_t>(b)});
            AddBox(bones[b].world, bones[b].box, bones[b].colour, entry, vertices, indices);
            for (int c = 0; c < 3; ++c) {
                // The whole box size is taken to both sides, so the bounds are wider than the box.
                // A bone at y 10 with a box 4 high fills 6 to 10 but counts as 6 to 14.
                lo[c] = std::min(lo[c], bones[b].world[static_cast<std::size_t>(c)] - bones[b].box[static_cast<std::size_t>(c)]);
                hi[c] = std::max(hi[c], bones[b].world[static_cast<std::size_t>(c)] + bones[b].box[static_cast<std::size_t>(c)]);
            }
        }
        s.drawCalls = {G1mDrawCall{3, 0, 0, first, static_cast<std::uint32_t>(indices.size()) - first}};
        g.submeshes.push_back(s);
    }
    const auto vertexCount = static_cast<std::uint32_t>(vertices.data.size() / kStride);
    // The submeshes share the vertex buffer, so each draw call gets the full count, known only
    // after the last group.
    for (G1mSubmesh& s : g.submeshes) s.drawCalls[0].vertexCount = vertexCount;
    g.vertexBuffers = {vertices};
    g.layouts = {G1mLayout{{0},
                           {G1mElement{0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
                            G1mElement{0, 12, vhgl::kElementColor, 0, vhgl::kUsageColor, 0},
                            G1mElement{0, 16, vhgl::kElementUByte4Norm, 0, vhgl::kUsageBlendWeight, 0},
                            G1mElement{0, 20, vhgl::kElementUByte4, 0, vhgl::kUsageBlendIndices, 0}}}};
    g.indexBuffers = {G1mIndexBuffer{16, 0, indices}};
    std::vector<std::uint32_t> all;
    for (std::uint32_t i = 0; i < g.submeshes.size(); ++i) all.push_back(i);
    G1mGroup list0;
    list0.bindingCountA = 1;
    list0.bindings = {G1mBinding{shaders[0], 0, 0, 0, 0, all}};
    g.groups = {list0};
    if (shadowList) {
        // The second list draws the same submeshes and differs only in its list word and shader.
        G1mGroup list1 = list0;
        list1.listWord = 1;
        list1.bindings[0].shader = shaders[1];
        g.groups.push_back(list1);
    }
    // The cloth's pin palette follows the groups' (no submesh draws with it).
    if (!pinMap.empty()) g.boneMaps.push_back(pinMap);
    std::memcpy(g.boundsMin.data(), lo, 12);
    std::memcpy(g.boundsMax.data(), hi, 12);
    return g;
}

// The inverse bind matrix of a bone that is only moved, never turned: the negated place in the
// last row, for row vectors.
std::array<float, 16> Translation(const std::array<float, 3>& t) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -t[0], -t[1], -t[2], 1};
}

// The figure's texture pack: one 8 x 8 light weave (white, every fourth row and column a little
// grey) that the boxes' colours are multiplied with.
bool FigureTextures(std::string* bytes) {
    G1tPack pack;
    G1tTexture t;
    t.format = 1;  // A8R8G8B8
    t.log2Width = 3;
    t.log2Height = 3;
    t.mipFilter = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Darkens rows and columns 0 and 4 of the eight, so the weave repeats without a seam.
            const std::uint32_t argb = (x % 4 == 0 || y % 4 == 0) ? 0xFFE4E4E4u : 0xFFFFFFFFu;
            t.image += Bytes(&argb, 4);
        }
    }
    pack.textures.push_back(t);
    return WriteG1t(pack, bytes);
}

// Returns false in every case so that a caller can report and leave in one statement; a null error
// drops the message.
bool Fail(std::string* error, int line, const std::string& what) {
    if (error != nullptr) *error = "figure source line " + std::to_string(line) + ": " + what;
    return false;
}

}  // namespace

// Reads all lines before building anything, since palettes, bounds and matrices need the full bone
// list. The result is moved to out only at the very end, so a reported fault leaves out as it was.
bool ParseFigureSource(const std::string& text, const std::string& clothText, DemoFigure* out, std::string* error) {
    std::vector<Bone> bones;
    std::string shaders[2] = {"opaque", "opaque"};
    struct Weapon {
        std::string name;
        int hand = -1;
        std::array<float, 3> box{};
        std::uint32_t colour = 0;
    } weapon;
    // Index 0 holds the turns and 1 the moves, the same numbers that are later given to the
    // curves.
    struct Keys {
        std::vector<std::uint16_t> frames[2];
        std::vector<std::array<float, 3>> values[2];
    };
    std::map<std::string, std::pair<G2aMotion, std::map<int, Keys>>> motions;
    // The map sorts by name; this list keeps the order of the source for the finished motions.
    std::vector<std::string> motionOrder;
    // Stays -1 until the first group line, which is how a bone without a group is noticed.
    // Afterwards it is the last group's index, so the count is group + 1.
    int group = -1;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Gives the first bone of that name, or -1. As it sees only bones already added, a parent,
    // hand or key cannot refer to a later line.
    auto boneIndex = [&](const std::string& name) {
        for (std::size_t i = 0; i < bones.size(); ++i) {
            if (bones[i].name == name) return static_cast<int>(i);
        }
        return -1;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Cuts off the comment before any word is read, so a colour must be written as bare hex
        // digits without a leading hash.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        if (word == "group") {
            ++group;
        } else if (word == "bone") {
            Bone b;
            std::string parent;
            std::string colour;
            if (!(in >> b.name >> parent >> b.translation[0] >> b.translation[1] >> b.translation[2] >> b.box[0] >>
                  b.box[1] >> b.box[2] >> colour) || group < 0) {
                return Fail(error, number, "a bone needs a group, a name, a parent, a translation, a box and a colour");
            }
            b.group = group;
            b.parent = parent == "-" ? -1 : boneIndex(parent);
            if (parent != "-" && (b.parent < 0 || bones[static_cast<std::size_t>(b.parent)].group != group)) {
                return Fail(error, number, "the parent must be an earlier bone of the same group");
            }
            b.colour = static_cast<std::uint32_t>(std::stoul(colour, nullptr, 16));
            b.world = b.translation;
            if (b.parent >= 0) {
                // The parent's place is already complete because parents come first. A child moved
                // by -3 in y under a parent at 10 stands at 7.
                for (int c = 0; c < 3; ++c) b.world[static_cast<std::size_t>(c)] += bones[static_cast<std::size_t>(b.parent)].world[static_cast<std::size_t>(c)];
            }
            bones.push_back(b);
        } else if (word == "shader") {
            int list = -1;
            std::string name;
            if (!(in >> list >> name) || list < 0 || list > 1 || name.size() > 15) return Fail(error, number, "shader <0|1> <name>");
            shaders[list] = name;
        } else if (word == "weapon") {
            std::string hand;
            std::string colour;
            if (!(in >> weapon.name >> hand >> weapon.box[0] >> weapon.box[1] >> weapon.box[2] >> colour)) {
                return Fail(error, number, "weapon <name> <hand> <box> <colour>");
            }
            // A hand of -1 means that the source has no weapon, so the weapon's chunks are built
            // only once this is set.
            weapon.hand = boneIndex(hand);
            if (weapon.hand < 0) return Fail(error, number, "no bone " + hand);
            weapon.colour = static_cast<std::uint32_t>(std::stoul(colour, nullptr, 16));
        } else if (word == "motion") {
            std::string name;
            G2aMotion m;
            if (!(in >> name >> m.frameCount >> m.framesPerSecond)) return Fail(error, number, "motion <name> <frames> <fps>");
            motions[name].first = m;
            motionOrder.push_back(name);
        } else if (word == "turn" || word == "move") {
            std::string motion;
            std::string bone;
            int frame = 0;
            std::array<float, 3> v{};
            if (!(in >> motion >> bone >> frame >> v[0] >> v[1] >> v[2]) || motions.count(motion) == 0 || boneIndex(bone) < 0) {
                return Fail(error, number, "a key needs a known motion and bone, a frame and three values");
            }
            Keys& keys = motions[motion].second[boneIndex(bone)];
            const int kind = word == "turn" ? 0 : 1;
            // Keys stay in source order; nothing here sorts them by frame.
            keys.frames[kind].push_back(static_cast<std::uint16_t>(frame));
            keys.values[kind].push_back(v);
        } else {
            return Fail(error, number, "unknown word " + word);
        }
    }
    if (bones.empty()) return Fail(error, number, "no bones");

    DemoFigure figure;
    G1mSkeleton skeleton;
    skeleton.flags = static_cast<std::uint32_t>(group) << 1;
    for (int g = 0; g <= group; ++g) {
        int count = 0;
        for (const Bone& b : bones) count += b.group == g ? 1 : 0;
        // Stores the bone count less one: groups of three and two bones give 2 and 1.
        skeleton.groupTable.push_back(static_cast<std::int16_t>(count - 1));
    }
    std::vector<std::array<float, 16>> binds;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        skeleton.idMap.push_back(static_cast<std::int16_t>(i));
        G1mBone b;
        b.parent = bones[i].parent;
        b.translation = bones[i].parent < 0 ? bones[i].world : bones[i].translation;
        skeleton.bones.push_back(b);
        binds.push_back(Translation(bones[i].world));
        figure.boneNames.push_back(bones[i].name);
    }
    FigureCloth cloth;
    // An empty cloth text leaves the cloth without pins or chunks, and the figure is built from
    // its bones alone.
    if (!clothText.empty()) {
        std::vector<FigureClothBone> places;
        for (const Bone& b : bones) places.push_back(FigureClothBone{b.name, b.world});
        // The two numbers are the places the cloth's pins will take: their palette follows the
        // group palettes in Geometry, and their matrices follow the bones' in binds.
        if (!ParseFigureCloth(clothText, places, static_cast<std::uint32_t>(group + 1),
                              static_cast<std::uint32_t>(binds.size()), &cloth, error)) {
            return false;
        }
        // Appended after the bones' matrices, so bone numbers remain valid matrix indices; it must
        // happen before MatrixChunk takes the list.
        binds.insert(binds.end(), cloth.pinMatrices.begin(), cloth.pinMatrices.end());
    }
    figure.figure.chunks = {SkeletonChunk(skeleton), MatrixChunk(binds),
                            GeometryChunk(Geometry(bones, group + 1, shaders, true, cloth.pinEntries))};
    figure.figure.chunks.insert(figure.figure.chunks.end(), cloth.chunks.begin(), cloth.chunks.end());

    if (weapon.hand >= 0) {
        G1mSkeleton blade;
        blade.idMap = {0};
        blade.groupTable = {0};
        G1mBone root;
        // The parent is a bone of the figure, not of this one-bone skeleton; the high bit sets it
        // apart from a local index, so hand 5 becomes 0x80000005.
        root.parent = static_cast<std::int32_t>(0x80000000u | static_cast<std::uint32_t>(weapon.hand));
        blade.bones = {root};
        // Its place stays at zero and its group at 0, so the box hangs from the hand's origin and
        // falls in the single group asked for below.
        Bone b;
        b.box = weapon.box;
        b.colour = weapon.colour;
        figure.weapon.chunks = {SkeletonChunk(blade), MatrixChunk({Translation({0, 0, 0})}),
                                GeometryChunk(Geometry({b}, 1, shaders, false))};
    }
    for (const std::string& name : motionOrder) {
        auto& [motion, keys] = motions[name];
        // Channels come out in rising bone order, whatever the order of the key lines.
        for (auto& [bone, k] : keys) {
            G2aChannel channel;
            channel.node = static_cast<std::uint16_t>(bone);
            for (int kind = 0; kind < 2; ++kind) {
                // A bone with only turns gets one curve, and a bone without keys has no channel in
                // the motion.
                if (!k.frames[kind].empty()) channel.curves.push_back(LinearG2aCurve(static_cast<std::uint16_t>(kind), k.frames[kind], k.values[kind]));
            }
            motion.channels.push_back(channel);
        }
        figure.motions.push_back(FigureMotion{name, motion});
    }
    if (!FigureTextures(&figure.textures)) return Fail(error, number, "cannot write the figure's textures");
    *out = std::move(figure);
    return true;
}

// Both files must open, though the cloth file may be empty. They are read as raw bytes; carriage
// returns do no harm, as the parser's word reading skips them as white space.
bool LoadDemoFigure(const std::string& demoFolder, DemoFigure* out, std::string* error) {
    std::string texts[2];
    const char* names[2] = {"/models/figure.txt", "/cloth/figure.txt"};
    for (int i = 0; i < 2; ++i) {
        std::ifstream file(demoFolder + names[i], std::ios::binary);
        if (!file) {
            if (error != nullptr) *error = "cannot read " + demoFolder + names[i];
            return false;
        }
        std::ostringstream text;
        text << file.rdbuf();
        texts[i] = text.str();
    }
    return ParseFigureSource(texts[0], texts[1], out, error);
}

}  // namespace databuild
