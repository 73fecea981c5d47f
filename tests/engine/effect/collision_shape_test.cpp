// Effect collision shapes: parameters by kind, and placements that stay orthonormal.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/effect/collision_shape.h"
#include "engine/system/matrix.h"

namespace {

using vhgl::S_COLLISION_SHAPE;
using vhgl::S_MATRIX;

struct alignas(8) Item {
    std::uint8_t head[16] = {};
    S_COLLISION_SHAPE shape{};
};

// Body values fill from the front and the rest stay zero. The item can be returned by value
// because ops points into a global table, not into the item.
Item Bound(std::uint32_t kind, std::initializer_list<float> body) {
    Item item;
    item.shape.kind = kind;
    item.shape.size = vhgl::CollisionShapeSize(kind);
    int i = 0;
    for (const float v : body) item.shape.body[i++] = v;
    vhgl::BindCollisionShapeOps(reinterpret_cast<std::uint8_t*>(&item));
    return item;
}

// The dot product of a row with itself must be 1 and with another row 0; the fourth column is left
// out.
void ExpectOrthonormal(const S_MATRIX& m, const char* what) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const float dot = m.m[i][0] * m.m[j][0] + m.m[i][1] * m.m[j][1] + m.m[i][2] * m.m[j][2];
            EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, 1e-5f) << what << " rows " << i << j;
        }
    }
}

TEST(CollisionShape, ParametersByKind) {
    // Position in body 0 to 3, three axes in 4 to 15, half sizes from 16. Parameters are full
    // sizes, so 2.5 reads as 5.
    Item box = Bound(0, {1, 2, 3, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 1.5f, 2.5f});
    EXPECT_EQ(box.shape.ops, &vhgl::g_CollisionShapeOps[0]);
    EXPECT_EQ(box.shape.ops->paramCount(&box.shape), 3);
    EXPECT_EQ(box.shape.ops->parameter(&box.shape, 2), 5.0f);
    Item sphere = Bound(1, {1, 2, 3, 0, 4});
    EXPECT_EQ(sphere.shape.ops->paramCount(&sphere.shape), 1);
    EXPECT_EQ(sphere.shape.ops->parameter(&sphere.shape, 0), 4.0f);
    for (std::uint32_t kind : {2u, 3u}) {
        // The radius 0.5 at body 8 is reported doubled, the 3 at body 9 as it is, and an index
        // past the count gives 0.
        Item body = Bound(kind, {0, 0, 0, 0, 0, 1, 0, 0, 0.5f, 3});
        EXPECT_EQ(body.shape.ops->paramCount(&body.shape), 2);
        EXPECT_EQ(body.shape.ops->parameter(&body.shape, 0), 1.0f);
        EXPECT_EQ(body.shape.ops->parameter(&body.shape, 1), 3.0f);
        EXPECT_EQ(body.shape.ops->parameter(&body.shape, 2), 0.0f);
        EXPECT_EQ(body.shape.ops->registerBody(&body.shape), 0) << "no service takes bodies";
    }
    Item empty = Bound(4, {7});
    EXPECT_EQ(empty.shape.ops->parameter(&empty.shape, 0), 7.0f);
    S_MATRIX m{};
    empty.shape.ops->placement(&empty.shape, &m);
    EXPECT_EQ(m.m[3][3], 1.0f);
    std::uint8_t bytes[40] = {};
    // Byte 4 holds the kind, and 5 is one past the last. Kind 1 needs exactly 36 bytes, so 35 is
    // refused.
    bytes[4] = 5;
    EXPECT_FALSE(vhgl::CheckCollisionShape(bytes, sizeof bytes));
    bytes[4] = 1;
    EXPECT_TRUE(vhgl::CheckCollisionShape(bytes, 36));
    EXPECT_FALSE(vhgl::CheckCollisionShape(bytes, 35));
}

TEST(CollisionShape, PlacementsFromAnyMatrixAreOrthonormal) {
    // A rotation about a slanted axis with some scale and shear in it.
    S_MATRIX m = vhgl::MatrixRotationAxis({1, 2, 3}, 0.7f);
    // Scaling one element and shifting another leaves rows that are neither unit length nor
    // perpendicular, so copying them unchanged would fail the check.
    m.m[0][0] *= 1.5f;
    m.m[1][0] += 0.2f;
    m.m[3][0] = 4;
    m.m[3][1] = 5;
    m.m[3][2] = 6;
    for (std::uint32_t kind : {0u, 2u}) {
        Item item = Bound(kind, {});
        item.shape.ops->placeFrom(&item.shape, &m);
        S_MATRIX placed{};
        item.shape.ops->placement(&item.shape, &placed);
        ExpectOrthonormal(placed, kind == 0 ? "box" : "axis body");
        EXPECT_FLOAT_EQ(placed.m[3][0], 4.0f);
        EXPECT_FLOAT_EQ(placed.m[3][2], 6.0f);
        EXPECT_EQ(item.shape.body[3], 0.0f) << "the position's w";
    }
    // A pure rotation comes back as itself.
    const S_MATRIX r = vhgl::MatrixRotationAxis({0, 1, 1}, 1.1f);
    Item box = Bound(0, {});
    box.shape.ops->placeFrom(&box.shape, &r);
    S_MATRIX back{};
    box.shape.ops->placement(&box.shape, &back);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(back.m[i][j], r.m[i][j], 1e-5f) << i << j;
    }
    // A sphere keeps only the position: even from the skewed matrix its axes come back as the
    // identity's.
    Item sphere = Bound(1, {});
    sphere.shape.ops->placeFrom(&sphere.shape, &m);
    S_MATRIX at{};
    sphere.shape.ops->placement(&sphere.shape, &at);
    EXPECT_EQ(at.m[0][0], 1.0f);
    EXPECT_EQ(at.m[3][1], 5.0f);
}

}  // namespace
