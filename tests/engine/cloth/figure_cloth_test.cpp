// The demo figure's cloth through the model writer and reader: its NUNO, NUNV and NUNS chunks
// build one cloth of each of four kinds, pinned points start and stay on their bones, and a
// second of frames leaves every value finite.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/cloth/cloth_set.h"
#include "engine/cloth/cloth_sheet.h"
#include "engine/cloth/ponytail.h"
#include "engine/cloth/skinned_cloth.h"
#include "engine/cloth/verlet_cloth.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_data.h"
#include "engine/system/matrix.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/figure_source.h"
#include "tools/databuild/g1m_writer.h"

namespace {

using vhgl::S_VECTOR4;

// A NaN or an infinity in x, y or z fails the check. The w component is not looked at.
bool Finite(const S_VECTOR4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float FigureDistance(const S_VECTOR4& a, const S_VECTOR4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class FigureClothTest : public zorel::test::GraphicsDeviceTest {};

TEST_F(FigureClothTest, TheDemoFiguresChunksBuildItsClothSet) {
    databuild::DemoFigure demo;
    std::string error;
    ASSERT_TRUE(databuild::LoadDemoFigure(zorel::test::DemoFolder(), &demo, &error)) << error;
    MakeDevice();
    const std::string bytes = databuild::WriteG1m(demo.figure);
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(reinterpret_cast<const std::uint8_t*>(bytes.data()), 0, static_cast<std::uint32_t>(bytes.size())));
    vhgl::CModelData* data = vhgl::ReadModelDataChunks(&stream, device_, nullptr, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->sheets.count, 1u);
    EXPECT_EQ(data->ponytails.count, 1u);
    EXPECT_EQ(data->verlets.count, 1u);
    EXPECT_EQ(data->skinned.count, 1u);

    // The figure in its bind pose, a metre to the side.
    const vhgl::S_MODEL_SKELETON_SET& skeleton = data->skeletonSets[0];
    // There is one matrix more than there are nodes. The spare one lies in front of node 0, so
    // index -1 of the node matrices is still an identity inside the vector.
    std::vector<vhgl::S_MATRIX> nodes(skeleton.nodeCount + 1, vhgl::MatrixIdentity());
    vhgl::CClothModelObject figure;
    figure.AttachWithCloth(nullptr, data, nullptr, nullptr, nullptr, 0, true, false);
    ASSERT_NE(figure.clothSet, nullptr);
    figure.attach.first.nodeMatrices = nodes.data() + 1;
    // The pose is a copy, so the matrices are built without handing out the model data's own bind
    // pose.
    std::vector<vhgl::S_BIND_POSE_RECORD> pose(skeleton.bindPose, skeleton.bindPose + skeleton.nodeCount);
    figure.TransformsToMatrices(pose.data());
    vhgl::S_MATRIX root = vhgl::MatrixIdentity();
    // Row 3 of a matrix holds its translation, so this moves the root by 1 along x.
    root.m[3][0] = 1.0f;
    figure.UpdateSkeleton(&root);

    vhgl::S_CLOTH_SET& set = *figure.clothSet;
    ASSERT_EQ(set.sheetCount, 1u);
    ASSERT_EQ(set.ponytailCount, 1u);
    ASSERT_EQ(set.verletCount, 1u);
    ASSERT_EQ(set.skinnedCount, 1u);
    for (vhgl::CClothBaseObject** cloth : {set.sheets, set.ponytails, set.verlets, set.skinned}) {
        ASSERT_NE(cloth[0], nullptr);
        EXPECT_EQ(cloth[0]->disabledMask, 0u) << "every bone the cloth names is in the skeleton " << (cloth == set.sheets ? "sheet" : cloth == set.ponytails ? "ponytail" : cloth == set.verlets ? "verlet" : "skinned");
    }
    // The set keeps its cloths as base pointers. The casts rest on each array holding its own
    // kind, and the counts above make sure that element 0 exists.
    auto* sheet = static_cast<vhgl::CClothObject*>(set.sheets[0]);
    auto* verlet = static_cast<vhgl::CVerletClothObject*>(set.verlets[0]);
    auto* strip = static_cast<vhgl::CSkinnedClothObject*>(set.skinned[0]);
    auto* tail = static_cast<vhgl::CPonytailObject*>(set.ponytails[0]);
    EXPECT_EQ(sheet->Count(), 12u);
    EXPECT_EQ(sheet->Pinned(), 3u);
    EXPECT_EQ(tail->segmentCount, 3u);
    EXPECT_EQ(strip->count, 3u);
    EXPECT_NE(strip->blendWeights, nullptr) << "the strip's \"0WLB\" chunk";

    // The first array of a cloth's record holds its points as the source placed them. The pin
    // checks in the loop compare with it directly, without adding the root's shift of 1.
    const auto* sheetRest = static_cast<const S_VECTOR4*>(sheet->record->arrays[0]);
    const auto* verletRest = static_cast<const S_VECTOR4*>(verlet->record->arrays[0]);
    // Thirty steps of 1/30 make one second. The checks run after each step, so a failure names the
    // first bad frame.
    for (int frame = 0; frame < 30; ++frame) {
        vhgl::StepClothSetDirect(set, 1.0f / 30);
        for (std::uint32_t i = 0; i < sheet->Count(); ++i) ASSERT_TRUE(Finite(sheet->positions[i])) << frame;
        for (std::uint32_t i = 0; i < 9; ++i) ASSERT_TRUE(Finite(verlet->current[i])) << frame;
        for (std::uint32_t i = 0; i < strip->count; ++i) ASSERT_TRUE(Finite(strip->current[i])) << frame;
        for (std::uint32_t i = 0; i < tail->segmentCount; ++i) {
            // A ponytail segment keeps a whole frame instead of a point, so its position is taken
            // from the translation row.
            const vhgl::S_MATRIX& f = tail->segments[i].frame;
            ASSERT_TRUE(Finite(S_VECTOR4{f.m[3][0], f.m[3][1], f.m[3][2], 1})) << frame;
        }
        // Pinned and fixed points sit where the source put them, from the cloth's root.
        for (std::uint32_t i = 0; i < 3; ++i) {
            // The first three points are the pinned ones, as the sheet's pin count of 3 says. The
            // bound of 1e-4 leaves room for rounding through the matrices, and a NaN distance
            // would fail too, because no comparison with NaN is true.
            ASSERT_LT(FigureDistance(sheet->positions[i], sheetRest[i]), 1e-4f) << "sheet pin " << i << " frame " << frame;
            ASSERT_LT(FigureDistance(verlet->current[i], verletRest[i]), 1e-4f) << "Verlet pin " << i << " frame " << frame;
        }
    }
    // The figure must let go of the model data first. Only then is the test's own reference the
    // last one, so that the release returns 0.
    figure.ReleaseResources();
    EXPECT_EQ(data->Release(), 0);
}

}  // namespace
