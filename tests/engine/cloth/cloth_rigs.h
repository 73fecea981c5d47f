// Rigs of the cloth kinds on one synthetic model: a root bone, a four-bone strand, three bones the
// skinned cloth hangs from, nine bones it drives, a three-bone chain and a bone carrying a sphere
// of radius 5 that a test can swing through the cloth. The cloth records are those the model
// reader leaves: a 3 x 4 sheet with 3 pins, a 4-segment ponytail, a 3 x 3 Verlet cloth with 3
// fixed particles and a 3 x 3 skinned cloth with a "0WLB" chunk and a range.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/cloth/chain_cloth.h"
#include "engine/cloth/cloth_helpers.h"
#include "engine/cloth/skinned_cloth.h"
#include "engine/scene/model_object.h"
#include "engine/system/matrix.h"
#include "engine/system/rotation.h"

namespace zorel::test {

// Copies value into a record held as raw words or bytes. The offset counts bytes even when head
// points at 32-bit words, and the caller keeps the whole value inside the record. Callers name T
// because it fixes the width: Put<std::uint8_t>(h, 75, 1) writes one byte, where a deduced int
// would write four.
template <typename T>
void Put(void* head, std::uint32_t offset, T value) {
    std::memcpy(static_cast<std::uint8_t*>(head) + offset, &value, sizeof value);
}

// Picks which cloth records the rig's constructor builds; a kind left false keeps its list in data
// as CModelData made it.
struct RigKinds {
    bool sheet = false, ponytail = false, verlet = false, skinned = false;
};

// Owns everything the model data points at: data, the records and their arrays all lead to members
// of this object. It therefore has to outlive any cloth built from data and stay where it was
// constructed.
class ClothRig {
public:
    // First node of each group, each one the previous start plus that group's size: strand 1 to 4,
    // attachment bones 5 to 7, driven bones 8 to 16, chain 17 to 19, ball 20.
    enum : int { kRoot = 0, kStrand = 1, kAttach = 5, kDriven = 8, kChain = 17, kBall = 20, kNodes = 21 };
    static constexpr float kBallRadius = 5.0f;

    // The order matters: the bind poses come before Pose, which reads them, and BuildGrid comes
    // before the sheet and the Verlet cloth, which take its pins and counts.
    explicit ClothRig(RigKinds kinds) {
        const float s = 0.70710678f;
        for (int i = 0; i < kNodes; ++i) {
            // Node i is bone i, so the records below can use the enum's values directly.
            map_[i] = static_cast<std::int16_t>(i);
            // Unit scale, no turn, no offset and parent 0: a node hangs at the root's origin
            // unless a line below moves it.
            bind_[i] = vhgl::S_BIND_POSE_RECORD{{1, 1, 1}, 0, {0, 0, 0, 1}, {0, 0, 0}, 0};
        }
        bind_[kRoot].parent = -1;
        // The strand and the chain hang down their bones' x axes.
        for (int first : {static_cast<int>(kStrand), static_cast<int>(kChain)}) {
            const int count = first == kStrand ? 4 : 3;
            // The quaternion (0, 0, -s, s), with s the root of one half, is a quarter turn about z
            // that takes +x to -y. Only the first bone is turned; the others inherit it through
            // their parents.
            bind_[first].rotation[2] = -s;
            bind_[first].rotation[3] = s;
            for (int k = 1; k < count; ++k) {
                // Each bone hangs 10 along its parent's x axis, so strand bone k rests at (0,
                // -10k, 0) in root space. A parent's index stays below its child's, as Pose needs.
                bind_[first + k].parent = first + k - 1;
                bind_[first + k].translation[0] = 10.0f;
            }
        }
        // The bones stand at x = 0, 10 and 20, exactly where the top row of the 3 x 3 cloth rests.
        for (int c = 0; c < 3; ++c) bind_[kAttach + c].translation[0] = 10.0f * static_cast<float>(c);
        sets_[0] = vhgl::S_MODEL_SKELETON_SET{kNodes, map_.data(), kNodes, bind_.data(), 0, nullptr};
        collider_.fill(0);
        Put<std::int32_t>(collider_.data(), vhgl::kColliderNodeOffset, kBall);
        vhgl::S_MATRIX local = vhgl::MatrixIdentity();
        // Scales only the three axes; the translation row stays that of the identity, so the
        // sphere is centred on the ball's bone.
        for (int r = 0; r < 3; ++r) local.m[r][r] = kBallRadius;
        std::memcpy(collider_.data() + vhgl::kColliderMatrixOffset, &local, sizeof local);
        group_ = vhgl::S_COLLIDER_GROUP{1, 1, collider_.data()};
        boneList_.fill(0);  // one entry: bind matrix 0, node 0
        boneList_[0] = 1;
        boneLists_[0] = reinterpret_cast<const std::uint8_t*>(boneList_.data());
        bindMatrices_[0] = vhgl::MatrixIdentity();
        data.skeletonSetCount = 1;
        data.skeletonSets = sets_.data();
        data.colliderGroupCount = 1;
        data.colliderGroups = &group_;
        data.boneListCount = 1;
        data.boneLists = boneLists_.data();
        data.matrixCount = 1;
        data.matrices = bindMatrices_.data();
        // Runs for every combination of kinds, because the Verlet cloth borrows these pins even
        // when no sheet is built.
        BuildGrid(3, 4, 3);
        if (kinds.sheet) BuildSheet();
        if (kinds.ponytail) BuildPonytail();
        if (kinds.verlet) BuildVerlet();
        if (kinds.skinned) BuildSkinned();
        // The cloths rest in the plane z = 0, so a ball of radius 5 at z = 100 stays 95 clear of
        // them until a test moves it.
        Pose(vhgl::MatrixIdentity(), {0, 0, 100, 1});
    }

    // World matrices of every node for the root's matrix and the ball's centre in root space.
    void Pose(const vhgl::S_MATRIX& root, const vhgl::S_VECTOR4& ball) {
        root_ = root;
        bind_[kBall].translation[0] = ball.x;
        bind_[kBall].translation[1] = ball.y;
        bind_[kBall].translation[2] = ball.z;
        // Ascending order is required: a child multiplies by its parent's world matrix, which must
        // already belong to this pose.
        for (int i = 0; i < kNodes; ++i) {
            const vhgl::S_BIND_POSE_RECORD& b = bind_[i];
            vhgl::S_MATRIX local{};
            vhgl::MatrixFromScaleRotationTranslation(local, {b.scale[0], b.scale[1], b.scale[2]},
                                                     {b.rotation[0], b.rotation[1], b.rotation[2], b.rotation[3]},
                                                     {b.translation[0], b.translation[1], b.translation[2]});
            // The local matrix goes on the left and the parent's on the right. Entries are shifted
            // by one, so node i is in nodes_[i + 1] and nodes_[0] is not written here.
            nodes_[i + 1] = vhgl::MatrixMultiply(local, b.parent < 0 ? root : nodes_[b.parent + 1]);
        }
    }
    // Points at node 0, one entry into the array. Pose rewrites the matrices in place, so the
    // pointer stays good while its contents follow the latest pose.
    [[nodiscard]] vhgl::S_MATRIX* Nodes() { return nodes_.data() + 1; }
    [[nodiscard]] const vhgl::S_MATRIX& Root() const { return root_; }
    // The centre last given to Pose, still in root space and not moved by the root's matrix; w is
    // 1 whatever was passed in.
    [[nodiscard]] vhgl::S_VECTOR4 Ball() const {
        return {bind_[kBall].translation[0], bind_[kBall].translation[1], bind_[kBall].translation[2], 1};
    }

    // A 3-link chain cloth on the chain bones, free at its end.
    [[nodiscard]] vhgl::S_CHAIN_CLOTH_DATA ChainData() {
        // The returned data points at these member links, and each call fills them afresh, undoing
        // changes a test made to them.
        for (int k = 0; k < 3; ++k) chainLinks_[k] = vhgl::S_CHAIN_CLOTH_LINK_DATA{kChain + k, {0, 0, 0}, 10.0f, 1.0f, 1.0f, 1.0f};
        return {-1, 3, chainLinks_.data()};
    }
    [[nodiscard]] vhgl::S_CHAIN_CLOTH_PARAMS ChainParams() const {
        vhgl::S_CHAIN_CLOTH_PARAMS p;
        p.rate = 60.0f;
        p.drag = 0.05f;
        p.damping = 0.02f;
        p.stretch = 1.0f;
        p.iterations = 4;
        p.slide = 0.5f;
        p.warmUp = 0.2f;
        p.warmUpStep = 1.0f / 60;
        p.groupCount = 1;
        p.groups = kGroups;
        return p;
    }

    // Adds a second skeleton set that lacks one node.
    void AddSetWithout(int node) {
        // Copies the full map and blanks one entry, so the two sets share the bind poses and
        // differ only in this node. The node must lie in 0 to 20. A second call replaces set 1
        // rather than adding a third.
        shortMap_ = map_;
        shortMap_[node] = -1;
        sets_[1] = vhgl::S_MODEL_SKELETON_SET{kNodes, shortMap_.data(), kNodes, bind_.data(), 0, nullptr};
        data.skeletonSetCount = 2;
    }

    vhgl::CModelData data;
    // The sheet's arrays (a test may change them before the cloth is built).
    std::vector<vhgl::S_VECTOR4> rest;
    // Changing elements in place shows through the sheet record's pointers. Changing a vector's
    // size can move its storage and leaves the header's counts behind, so BuildSheet has to run
    // again afterwards.
    std::vector<vhgl::S_CLOTH_TOPOLOGY> topology;
    std::vector<std::array<std::uint8_t, 48>> pins;
    std::vector<std::int32_t> starts;
    vhgl::S_CLOTH_SHEET_RECORD sheet{};
    vhgl::S_PONYTAIL_RECORD ponytail{};
    vhgl::S_VERLET_CLOTH_RECORD verlet{};
    vhgl::S_SKINNED_CLOTH_RECORD skinned{};
    std::array<std::array<std::uint8_t, 32>, 4> segments{};
    std::vector<vhgl::S_VECTOR4> gridRest;  // 3 x 3
    std::vector<vhgl::S_CLOTH_TOPOLOGY> gridLinks;
    std::vector<vhgl::S_SKINNED_CLOTH_PARTICLE> particles;
    std::array<std::int32_t, 9> driven{};
    std::array<vhgl::S_SKINNED_CLOTH_ATTACHMENT, 3> attachments{};
    std::array<std::uint8_t, 32> chunkTable{};
    std::array<float, 18> chunkData{};
    std::array<vhgl::S_SKINNED_CLOTH_RANGE, 1> ranges{};

    // One list serves every cloth kind here: it names collider group 0, the group holding the
    // ball.
    static constexpr std::int32_t kGroups[1] = {0};

    // A grid of columns x rows along +x and -y, 10 apart; the first pinned particles bound to the
    // root's bone.
    void BuildGrid(int columns, int rows, int pinned) {
        // Starting from empty vectors lets a test call this again with another size. BuildSheet
        // must then be repeated, and BuildVerlet too if that cloth is used, since both store
        // pointers into these vectors.
        rest.clear();
        topology.clear();
        pins.clear();
        starts.clear();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Particles are numbered row by row and -1 marks a missing neighbour. With 3
                // columns and 4 rows, r = 1 and c = 2 give particle 5 at (20, -10, 0), with
                // neighbours 4, none, 2 and 8.
                const int i = r * columns + c;
                rest.push_back({10.0f * static_cast<float>(c), -10.0f * static_cast<float>(r), 0, 1});
                topology.push_back({c > 0 ? i - 1 : -1, c + 1 < columns ? i + 1 : -1, r > 0 ? i - columns : -1,
                                    r + 1 < rows ? i + columns : -1, 10.0f, 10.0f});
            }
        }
        // The bindings are identical and hold no particle number, so their order alone ties
        // binding i to particle i.
        for (int i = 0; i < pinned; ++i) {
            std::array<std::uint8_t, 48> b{};
            Put<float>(b.data(), 8, 1.0f);   // normal +z
            Put<float>(b.data(), 16, 1.0f);  // weight
            Put<std::uint32_t>(b.data(), 32, 1);
            pins.push_back(b);
        }
        // Column starts come first, then row starts: a 3 x 4 grid gives 0, 1, 2 and then 3, 6, 9.
        for (int c = 0; c < columns; ++c) starts.push_back(c);
        // Row chains start below the pinned row (a row of pins joined by a chain has nothing to solve).
        for (int r = 1; r < rows; ++r) starts.push_back(r * columns);
        columns_ = columns;
        rows_ = rows;
        pinned_ = pinned;
    }

    void BuildSheet() {
        std::uint32_t* h = sheet.head;
        Put<std::int32_t>(h, 0, kRoot);
        Put<std::uint32_t>(h, 4, static_cast<std::uint32_t>(rest.size()));
        Put<std::uint32_t>(h, 8, static_cast<std::uint32_t>(pinned_));
        Put<std::uint32_t>(h, 12, static_cast<std::uint32_t>(columns_));
        // One less than the rows, because starts has no entry for the pinned row. Together with
        // the column count this must equal the size of starts: 3 + 3 = 6.
        Put<std::uint32_t>(h, 16, static_cast<std::uint32_t>(rows_ - 1));
        Put<std::uint32_t>(h, 20, 1);
        Put<std::int32_t>(h, 32, 0);
        Put<float>(h, 36, 1.0f);
        Put<float>(h, 40, 0.1f);
        Put<float>(h, 44, 0.05f);
        Put<float>(h, 48, 0.5f);
        Put<float>(h, 52, 0.5f);
        Put<float>(h, 56, 0.1f);
        Put<float>(h, 60, 1.1f);
        Put<float>(h, 64, 0.5f);
        Put<float>(h, 68, 1.0f);
        // This field and the next share one 32-bit word, so their exact widths matter; byte 74
        // stays 0.
        Put<std::uint16_t>(h, 72, 60);
        Put<std::uint8_t>(h, 75, 1);
        Put<float>(h, 76, 0.5f);
        Put<float>(h, 80, 1.0f / 60);
        Put<float>(h, 92, 0.5f);
        sheet.arrays[0] = rest.data();
        sheet.arrays[1] = topology.data();
        sheet.arrays[2] = pins.data();
        sheet.arrays[3] = starts.data();
        // The cast only satisfies the record's pointer type. The list is constant, so nothing may
        // write through it.
        sheet.arrays[4] = const_cast<std::int32_t*>(kGroups);
        data.sheets = {1, &sheet};
    }

    void BuildPonytail() {
        std::uint32_t* h = ponytail.head;
        Put<std::int32_t>(h, 0, kRoot);
        Put<std::int32_t>(h, 4, -1);
        Put<std::uint32_t>(h, 8, 4);
        Put<std::uint32_t>(h, 12, 1);
        Put<float>(h, 16, 1.0f);
        Put<float>(h, 20, 0.05f);
        Put<float>(h, 28, 1.0f);
        Put<float>(h, 32, 1.0f);
        Put<float>(h, 36, 1.0f);
        Put<float>(h, 40, 1.1f);
        Put<float>(h, 44, 0.5f);
        Put<float>(h, 48, 60.0f);
        Put<std::uint8_t>(h, 52, 1);
        Put<float>(h, 56, 0.2f);
        Put<float>(h, 60, 1.0f / 60);
        for (int k = 0; k < 4; ++k) {
            Put<std::int32_t>(segments[k].data(), 0, kStrand + k);
            // The same 10 that the constructor puts between the strand's bones.
            Put<float>(segments[k].data(), 16, 10.0f);
            Put<float>(segments[k].data(), 20, 1.0f);
            Put<float>(segments[k].data(), 24, 1.0f);
        }
        ponytail.arrays[0] = segments.data();
        ponytail.arrays[1] = const_cast<std::int32_t*>(kGroups);
        data.ponytails = {1, &ponytail};
    }

    void BuildSquare() {
        // With both Verlet and skinned cloths this runs twice. Clearing keeps the vectors'
        // capacity and the same nine entries go back, so the pointers BuildVerlet stored stay
        // valid.
        gridRest.clear();
        gridLinks.clear();
        particles.clear();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                const int i = r * 3 + c;
                gridRest.push_back({10.0f * static_cast<float>(c), -10.0f * static_cast<float>(r), 0, 1});
                // The centre particle, 4, links to 3, 5, 1 and 7.
                const vhgl::S_CLOTH_TOPOLOGY t{c > 0 ? i - 1 : -1, c < 2 ? i + 1 : -1, r > 0 ? i - 3 : -1, r < 2 ? i + 3 : -1,
                                              10.0f, 10.0f};
                gridLinks.push_back(t);
                // Repeats the links in the skinned cloth's own particle form. The flag is 1 on the
                // top row, the three particles BuildSkinned gives attachments.
                particles.push_back({t.firstPrevious, t.firstNext, t.secondPrevious, t.secondNext, 10.0f, 10.0f,
                                     r == 0 ? 1u : 0u, 0});
            }
        }
    }

    void BuildVerlet() {
        BuildSquare();
        std::uint32_t* h = verlet.head;
        Put<std::int32_t>(h, 0, kRoot);
        Put<std::uint32_t>(h, 4, 9);
        // Three bindings fit here because the grid that made the pins is also 3 wide, so particles
        // 0 to 2 are the top row in both.
        Put<std::uint32_t>(h, 8, 3);
        Put<std::uint32_t>(h, 12, 1);
        Put<std::int32_t>(h, 16, 0);
        Put<float>(h, 20, 1.0f);
        Put<float>(h, 24, 0.1f);
        Put<float>(h, 28, 0.05f);
        Put<float>(h, 32, 0.02f);
        Put<float>(h, 36, 1.0f);
        Put<float>(h, 40, 1.0f);
        Put<float>(h, 44, 0.5f);
        Put<float>(h, 72, 0.5f);
        Put<float>(h, 76, 60.0f);
        Put<float>(h, 80, 0.2f);
        Put<float>(h, 84, 1.0f / 60);
        Put<std::uint8_t>(h, 96, 1);
        Put<std::uint8_t>(h, 98, 4);
        verlet.arrays[0] = gridRest.data();
        verlet.arrays[1] = gridLinks.data();
        verlet.arrays[2] = pins.data();  // the first three bindings of the grid's pins
        verlet.arrays[3] = const_cast<std::int32_t*>(kGroups);
        data.verlets = {1, &verlet};
    }

    void BuildSkinned() {
        BuildSquare();
        std::uint32_t* h = skinned.head;
        Put<std::uint32_t>(h, 0, kRoot);
        Put<std::uint32_t>(h, 4, 9);
        Put<std::uint32_t>(h, 8, 6);
        Put<std::uint32_t>(h, 12, 1);
        // This count and the three after it must follow the arrays filled below: 3 attachments, 2
        // chunk entries, 18 floats or 72 bytes of chunk data, and 1 range.
        Put<std::uint32_t>(h, 16, 3);
        Put<std::uint32_t>(h, 20, 2);
        Put<std::uint32_t>(h, 24, static_cast<std::uint32_t>(sizeof chunkData));
        Put<std::uint32_t>(h, 28, 1);
        // From here the values repeat BuildVerlet's, with its byte b at p + b - 20: the 60 at byte
        // 76 there is at p + 56 here. A change to one cloth's settings needs the same change in
        // the other if they are to stay alike.
        const std::uint32_t p = 48;
        Put<float>(h, p + 0, 1.0f);
        Put<float>(h, p + 4, 0.1f);
        Put<float>(h, p + 8, 0.05f);
        Put<float>(h, p + 12, 0.02f);
        Put<float>(h, p + 16, 1.0f);
        Put<float>(h, p + 20, 1.0f);
        Put<float>(h, p + 24, 0.5f);
        Put<float>(h, p + 52, 0.5f);
        Put<float>(h, p + 56, 60.0f);
        Put<float>(h, p + 60, 0.2f);
        Put<float>(h, p + 64, 1.0f / 60);
        Put<std::uint8_t>(h, p + 76, 1);
        Put<std::uint8_t>(h, p + 78, 4);
        // Nodes 8 to 16, one per particle. Their bind poses all sit at the root's origin, so Pose
        // does not spread them out like the cloth.
        for (int i = 0; i < 9; ++i) driven[i] = kDriven + i;
        // Particle c hangs from bone kAttach + c alone with full weight; the other three slots
        // stay 0.
        for (int c = 0; c < 3; ++c) attachments[c] = vhgl::S_SKINNED_CLOTH_ATTACHMENT{c, 1, {kAttach + c, 0, 0, 0}, {1, 0, 0, 0}, {0, 0}};
        // Two blend-weight chunks: the first all 0, the second (which wins) all 1.
        std::memcpy(chunkTable.data(), "0WLB", 4);
        std::memcpy(chunkTable.data() + 16, "0WLB", 4);
        Put<std::uint32_t>(chunkTable.data(), 4, 0);
        // Byte 36 is nine 4-byte floats in, so the second chunk starts at chunkData[9].
        Put<std::uint32_t>(chunkTable.data(), 20, 36);
        // The first nine floats keep their initial 0, so weights read from the wrong chunk would
        // show up as 0 instead of 1.
        for (int i = 0; i < 9; ++i) chunkData[9 + i] = 1.0f;
        // 3 is the first particle below the top row and 8 the last of the nine.
        ranges[0] = {3, 8};
        skinned.arrays[0] = gridRest.data();
        skinned.arrays[1] = particles.data();
        skinned.arrays[2] = driven.data();
        skinned.arrays[3] = const_cast<std::int32_t*>(kGroups);
        skinned.arrays[4] = attachments.data();
        skinned.arrays[5] = chunkTable.data();
        skinned.arrays[6] = chunkData.data();
        skinned.arrays[7] = ranges.data();
        data.skinned = {1, &skinned};
    }

private:
    std::array<std::int16_t, kNodes> map_{};
    std::array<vhgl::S_BIND_POSE_RECORD, kNodes> bind_{};
    std::array<std::int16_t, kNodes> shortMap_{};
    // The constructor already points data at both slots; slot 1 counts only once AddSetWithout
    // raises the set count to 2.
    std::array<vhgl::S_MODEL_SKELETON_SET, 2> sets_{};
    std::array<std::uint8_t, vhgl::kColliderDefinitionSize> collider_{};
    vhgl::S_COLLIDER_GROUP group_{};
    std::array<std::uint32_t, 4> boneList_{};
    std::array<const std::uint8_t*, 1> boneLists_{};
    std::array<vhgl::S_MATRIX, 1> bindMatrices_{};
    std::array<vhgl::S_MATRIX, kNodes + 1> nodes_{};
    std::array<vhgl::S_CHAIN_CLOTH_LINK_DATA, 3> chainLinks_{};
    vhgl::S_MATRIX root_{};
    // The latest grid's size, kept for the counts BuildSheet writes into its header.
    int columns_ = 0, rows_ = 0, pinned_ = 0;
};

}  // namespace zorel::test
