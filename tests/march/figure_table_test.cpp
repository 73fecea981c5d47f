// The figures' source as the demo builder reads it (a cloth's technique, the faults it names by
// line), and the stage objects' draw entries.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "march/stage_draw_entry.h"
#include "tools/databuild/unit_figure_models.h"

namespace zorel::test {
namespace {

// ---------------------------------------------------------------------------------------------
// The figures' source

// A figure with a cloth is drawn by the cloth technique, whose program shows the figure's texture;
// one without keeps the stage's.
TEST(FigureSourceTest, AFigureWithAClothIsDrawnByTheClothTechnique) {
    // Both runs parse the same figure and differ only in the final line, so the technique can
    // change for no other reason.
    for (const bool cloth : {false, true}) {
        std::vector<databuild::UnitFigureModel> figures;
        std::string error;
        // The second bone is itself named cloth and is present in both runs. Only the separate
        // cloth line, which refers to that bone by name, may switch the technique; a bone's name
        // alone must not.
        const std::string text = std::string("figure 53 flag\nbone pole - 0 300 0 6 300 6 6a4a2a\nbone cloth pole 54 0 0 100 50 3 f0f0f0\n") +
                                 (cloth ? "cloth cloth\n" : "");
        ASSERT_TRUE(databuild::ParseUnitFigures(text, &figures, &error)) << error;
        ASSERT_EQ(figures.size(), 1u);
        // The search result is compared with the flag, so the text must be there with a cloth and
        // must be absent without one.
        EXPECT_EQ(figures[0].plain.find("USTD-C") != std::string::npos, cloth) << "cloth " << cloth;
    }
}

// Lines are counted from 1, and each text breaks exactly one rule, on its last line. Parsing has
// to return false and also leave a message that holds the line's number.
TEST(FigureSourceTest, ASourceFaultNamesItsLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* line;
    };
    // A parent of "-" makes a bone a root. In the repeated model the names a and b differ and only
    // the number 1 recurs, so it is the number that has to be unique.
    const Case cases[] = {
        {"a bone before a figure", "bone a - 0 0 0 1 1 1 ffffff\n", "line 1"},
        {"an unknown parent", "figure 1 a\nbone a - 0 0 0 1 1 1 ffffff\nbone b c 0 0 0 1 1 1 ffffff\n", "line 3"},
        {"a second root", "figure 1 a\nbone a - 0 0 0 1 1 1 ffffff\nbone b - 0 0 0 1 1 1 ffffff\n", "line 3"},
        {"a bad colour", "figure 1 a\nbone a - 0 0 0 1 1 1 red\n", "line 2"},
        {"a model twice", "figure 1 a\nbone a - 0 0 0 1 1 1 ffffff\nfigure 1 b\n", "line 3"},
        {"a key without the walk", "figure 1 a\nbone a - 0 0 0 1 1 1 ffffff\nturn walk a 0 0 0 0\n", "line 3"},
        {"a cloth of no bone", "figure 1 a\nbone a - 0 0 0 1 1 1 ffffff\ncloth b\n", "line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<databuild::UnitFigureModel> figures;
        std::string error;
        EXPECT_FALSE(databuild::ParseUnitFigures(c.text, &figures, &error));
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}

// ---------------------------------------------------------------------------------------------
// The stage objects' draw entries

class StageDrawEntryTest : public ::testing::Test {
protected:
    // Sizes heads_ and is handed over as the list count, so valid lists are 0 to 3 and kLists
    // itself is the first bad index.
    static constexpr std::uint32_t kLists = 4;

    void SetUp() override {
        arena_.begin = words_.data();
        arena_.write = words_.data();
        // Capacity is counted in 32-bit words, not bytes: 1024 here.
        arena_.capacity = static_cast<std::uint32_t>(words_.size());
        // Starts far above the depths used here, which reach 0.75 at most, so a real entry's depth
        // can replace it as the minimum.
        buckets_.depthMin = 1e30f;
        context_.arena = &arena_;
        context_.depthStep = 0.25f;
        context_.buckets = &buckets_;
        context_.heads = heads_.data();
        context_.listCount = kLists;
        model_.sortValues = sortValues_.data();
        model_.sortValueCount = static_cast<std::uint32_t>(sortValues_.size());
    }

    // An entry keeps the address of its mesh, so callers must store the returned mesh in something
    // that outlives their use of the entry.
    SStageDrawMesh Mesh(std::uint8_t blendA, std::uint8_t blendB) {
        SStageDrawMesh mesh;
        mesh.model = &model_;
        mesh.materialSlot = 1;
        mesh.blend[0] = blendA;
        mesh.blend[1] = blendB;
        mesh.state[0] = 0x11;
        mesh.state[1] = 0x22;
        mesh.subIndex = 2;
        mesh.shader = &shader_;
        return mesh;
    }

    alignas(16) std::array<std::uint32_t, 1024> words_{};
    vhgl::S_SG_COMMAND_AREA arena_;
    vhgl::CoordinatorSort buckets_;
    // Null heads mean empty lists; the first entry of a list is then the end of its chain.
    std::array<SStageDrawEntry*, kLists> heads_{};
    SStageDrawListContext context_;
    std::array<std::uint32_t, 3> sortValues_{{0x10, 0x20, 0x30}};
    SStageDrawModel model_;
    SStageShaderRecord shader_;
};

TEST_F(StageDrawEntryTest, ThePassIsSixOnlyForTwoBlendBytesOfOne) {
    struct Case {
        std::uint8_t a;
        std::uint8_t b;
        std::uint8_t pass;
    };
    // {2, 2} shows that equal bytes are not enough, and {1, 2} that two non-zero bytes are not
    // enough either.
    const Case cases[] = {{1, 1, 6}, {1, 0, 3}, {0, 1, 3}, {0, 0, 3}, {2, 2, 3}, {1, 2, 3}};
    std::vector<SStageDrawMesh> meshes;
    meshes.reserve(std::size(cases));
    // All meshes are in place before the first entry is added, because entries point into this
    // vector and a later reallocation would leave them dangling.
    for (const Case& c : cases) meshes.push_back(Mesh(c.a, c.b));
    std::uint32_t blended = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const SStageDrawEntry* e = AddStageDrawEntry(context_, meshes[i], 1, SStageDrawParameters{3, {7, 8}}, nullptr);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->pass, cases[i].pass);
        // The entry's blend is the first byte alone: {1, 0} gives 1 and {0, 1} gives 0, though
        // both land in pass 3.
        EXPECT_EQ(e->blend, cases[i].a);
        if (e->pass == kStageDrawPassBlended) ++blended;
    }
    // Translucent and opaque entries are counted per list, and here the two counts for list 1 add
    // up to the six in counted.
    EXPECT_EQ(buckets_.translucentCounts[1], blended);
    EXPECT_EQ(buckets_.opaqueCounts[1], std::size(cases) - blended);
    EXPECT_EQ(buckets_.counted, std::size(cases));
}

TEST_F(StageDrawEntryTest, AnEntryCarriesTheMeshTheCallerAndItsListsDepth) {
    // Different elements of sortValues_ serve as the three mesh pointers, so a mix-up between the
    // slots would show.
    SStageMeshSubRecord sub{&sortValues_[2]};
    SStageDrawMesh mesh = Mesh(0, 0);
    int user = 0;
    mesh.material = &user;
    mesh.vertices = &sortValues_[0];
    mesh.subRecord = &sub;
    mesh.indices = &sortValues_[1];
    const SStageDrawEntry* e = AddStageDrawEntry(context_, mesh, 3, SStageDrawParameters{5, {0x1234, 0xBEEF}}, &user);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->sortValue, 0x20u) << "the material slot's sort value";
    EXPECT_EQ(e->state[0], 0x11);
    EXPECT_EQ(e->state[1], 0x22);
    EXPECT_EQ(e->kind, 5);
    EXPECT_EQ(e->subIndex, 2);
    EXPECT_EQ(e->zero, 0);
    // Depth is the list index times the context's step: 3 * 0.25 = 0.75.
    EXPECT_FLOAT_EQ(e->depth, 0.75f);
    EXPECT_EQ(e->parameters[0], 0x1234);
    EXPECT_EQ(e->parameters[1], 0xBEEF);
    EXPECT_EQ(e->user, &user);
    EXPECT_EQ(e->material, &user);
    EXPECT_EQ(e->meshPointers[0], &sortValues_[0]);
    EXPECT_EQ(e->meshPointers[1], &sortValues_[2]) << "taken through the sub-record";
    EXPECT_EQ(e->meshPointers[2], &sortValues_[1]);
    EXPECT_EQ(e->mesh, &mesh);
    EXPECT_FLOAT_EQ(buckets_.depthMax, 0.75f);

    // A mesh may have no sub-record; its middle pointer is then null instead of being read through
    // it.
    mesh.subRecord = nullptr;
    const SStageDrawEntry* second = AddStageDrawEntry(context_, mesh, 3, SStageDrawParameters{}, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->meshPointers[1], nullptr);
    EXPECT_EQ(heads_[3], second) << "a new entry heads its list";
    EXPECT_EQ(second->next, e);
}

TEST_F(StageDrawEntryTest, TheModelsDrawStateCountsEachCallerKindAndSubIndex) {
    SStageDrawMesh a = Mesh(0, 0);
    SStageDrawMesh b = Mesh(1, 1);
    b.subIndex = 7;
    SStageDrawModel otherModel;
    SStageDrawMesh c = Mesh(0, 0);
    c.model = &otherModel;
    // Set before the first add, since the flag decides whether that entry gets a draw state at
    // all.
    shader_.keepsModelStates = true;
    const SStageDrawEntry* first = AddStageDrawEntry(context_, a, 0, SStageDrawParameters{1, {}}, nullptr);
    ASSERT_NE(first, nullptr);
    SStageModelDrawState* state = first->drawState;
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->index, -1);
    (void)AddStageDrawEntry(context_, a, 2, SStageDrawParameters{1, {}}, nullptr);
    (void)AddStageDrawEntry(context_, b, 1, SStageDrawParameters{1, {}}, nullptr);
    (void)AddStageDrawEntry(context_, a, 1, SStageDrawParameters{4, {}}, nullptr);
    // Kinds and sub-indexes beyond the counters count in the total only.
    (void)AddStageDrawEntry(context_, a, 1, SStageDrawParameters{kStageDrawKinds, {}}, nullptr);
    // The counters are indexed by kind, then sub-index, across all lists. Mesh a with kind 1 went
    // to lists 0 and 2, giving 2; b adds one under sub-index 7 and kind 4 adds one more. With the
    // out-of-range kind the total is 2 + 1 + 1 + 1 = 5.
    EXPECT_EQ(state->counts[1][2], 2);
    EXPECT_EQ(state->counts[1][7], 1);
    EXPECT_EQ(state->counts[4][2], 1);
    EXPECT_EQ(state->total, 5);
    const SStageDrawEntry* other = AddStageDrawEntry(context_, c, 0, SStageDrawParameters{1, {}}, nullptr);
    ASSERT_NE(other->drawState, nullptr);
    EXPECT_NE(other->drawState, state) << "a draw state per model";
    EXPECT_EQ(other->drawState->total, 1);
    // The shader record chains its states newest first, so the second model's state now leads to
    // the first's.
    EXPECT_EQ(shader_.states, other->drawState);
    EXPECT_EQ(shader_.states->next, state);

    // A shader record that keeps none gives none.
    shader_.keepsModelStates = false;
    EXPECT_EQ(AddStageDrawEntry(context_, a, 0, SStageDrawParameters{1, {}}, nullptr)->drawState, nullptr);
    // The entry added with the flag off is not counted, even though the model's earlier state
    // still exists.
    EXPECT_EQ(state->total, 5);
}

TEST_F(StageDrawEntryTest, AFullArenaOrABadListTakesNothing) {
    const SStageDrawMesh mesh = Mesh(0, 0);
    EXPECT_EQ(AddStageDrawEntry(context_, mesh, kLists, SStageDrawParameters{}, nullptr), nullptr);
    EXPECT_EQ(arena_.used, 0u);
    // Three words cannot hold an entry. The refusal must leave no trace: no words used, no list
    // head changed and nothing counted in the buckets.
    arena_.capacity = 3;
    EXPECT_EQ(AddStageDrawEntry(context_, mesh, 0, SStageDrawParameters{}, nullptr), nullptr);
    EXPECT_EQ(arena_.used, 0u);
    EXPECT_EQ(heads_[0], nullptr);
    EXPECT_EQ(buckets_.counted, 0u);

    // Room for an entry and none for the draw state: the entry goes without one.
    arena_.capacity = static_cast<std::uint32_t>((sizeof(SStageDrawEntry) + 3) / 4 + 1);
    // The capacity just set is the entry's size rounded up to whole words, plus one spare. An
    // entry of 100 bytes, for example, would give 25 + 1 = 26 words.
    shader_.keepsModelStates = true;
    const SStageDrawEntry* e = AddStageDrawEntry(context_, mesh, 0, SStageDrawParameters{}, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->drawState, nullptr);
    EXPECT_LE(arena_.used, arena_.capacity);
}

}  // namespace
}  // namespace zorel::test
