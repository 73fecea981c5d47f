// Tolerant comparisons of the engine's vector, quaternion and matrix records for tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/system/math_types.h"

namespace zorel::test {

// EXPECT_NEAR passes when the absolute difference is at most the tolerance, so callers pass 0 to
// demand equal values. A failure is recorded and the next component is still compared.
inline void ExpectVec3Near(const vhgl::S_VECTOR3& actual, const vhgl::S_VECTOR3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectVec4Near(const vhgl::S_VECTOR4& actual, const vhgl::S_VECTOR4& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// Compares the stored components, so q and -q count as different even though they describe the
// same rotation.
inline void ExpectQuaternionNear(const vhgl::S_QUATERNION& actual, const vhgl::S_QUATERNION& expected,
                                 float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

inline void ExpectMatrixNear(const vhgl::S_MATRIX& actual, const vhgl::S_MATRIX& expected, float tolerance) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Both loops run on after a mismatch, so one call can report up to sixteen elements;
            // the indices are row first, then column.
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "element [" << i << "][" << j << "]";
        }
    }
}

}  // namespace zorel::test
