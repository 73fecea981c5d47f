// A draw context over a vertex area and record list of the test's size, for the element draw
// callbacks: the camera at (0, 0, -10) looking down +z (right +x, up +y).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/effect/effect_draw_context.h"

namespace zorel::test {

struct DrawArea {
    void Reset(std::uint32_t vertices, std::uint32_t recordCount) {
        context = {};
        vhgl::InitDrawContext(&context);
        area.assign(std::size_t{vertices} * sizeof(vhgl::S_EFFECT_VERTEX), 0);
        records.assign(recordCount, vhgl::S_EFFECT_DRAW_RECORD{});
        list = {};
        list.records = records.data();
        list.capacity = recordCount;
        context.header.right = {1, 0, 0, 0};
        context.header.up = {0, 1, 0, 0};
        context.header.forward = {0, 0, 1, 0};
        context.header.eye = {0, 0, -10, 1};
        vhgl::EncodeCameraVectors(&context.header);
        vhgl::ResetDrawBudget(&context, area.data(), static_cast<std::uint32_t>(area.size()), &list);
    }
    [[nodiscard]] vhgl::S_EFFECT_VERTEX Vertex(std::uint32_t i) const {
        vhgl::S_EFFECT_VERTEX v;
        std::memcpy(&v, area.data() + std::size_t{i} * sizeof v, sizeof v);
        return v;
    }

    vhgl::S_EFFECT_DRAW_CONTEXT context{};
    vhgl::S_EFFECT_RECORD_LIST list{};
    std::vector<std::uint8_t> area;
    std::vector<vhgl::S_EFFECT_DRAW_RECORD> records;
};

}  // namespace zorel::test
