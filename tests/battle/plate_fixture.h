// A battle field for the plates: the stage fixture's units under a camera that looks straight
// down, one pixel for each 100 world units (screen x = x / 100, y = z / 100, depth 0.5), its eye
// 20000 above the target.
#pragma once

#include <gtest/gtest.h>

#include "battle/war_field.h"
#include "render/view.h"
#include "render/view_set.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {

class PlateFieldTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        CView& view = GetMainView();
        saved_ = view;
        view.worldToPixel = vhgl::S_MATRIX{};
        view.worldToPixel.m[0][0] = 0.01f;
        view.worldToPixel.m[2][1] = 0.01f;
        view.worldToPixel.m[3][2] = 0.5f;
        view.worldToPixel.m[3][3] = 1.0f;
        view.target = vhgl::S_VECTOR4{30000.0f, 0.0f, 30000.0f, 1.0f};
        view.eye = vhgl::S_VECTOR4{30000.0f, 20000.0f, 30000.0f, 1.0f};
    }
    void TearDown() override {
        GetMainView() = saved_;
        WarGridTest::TearDown();
    }
    [[nodiscard]] CWarField& Root() { return *GetWarField(); }

    CView saved_;
};

}  // namespace zorel::test
