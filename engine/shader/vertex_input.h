// The vertex-input description a shader is given with its vertex data: a header of four 16-bit
// fields (the element count n, the count m of leading special elements, two more fields) and up
// to kMaxVertexInputElements elements of six 16-bit fields each; field 0 of an element is its
// byte offset in the vertex.
#pragma once

#include <cstdint>

namespace vhgl {

inline constexpr std::uint32_t kMaxVertexInputElements = 16;

struct S_VERTEX_INPUT_ELEMENT {
    std::uint16_t field[6] = {};
};

struct S_VERTEX_INPUT {
    std::uint16_t header[4] = {};  // n, m, then two more fields
    S_VERTEX_INPUT_ELEMENT elements[kMaxVertexInputElements] = {};
};

// Whether two descriptions select the same shader variant: header fields 0, 1 and 2; field 3 of
// element 0; fields 1, 3, 4 and 5 of the special elements 1 to m - 1; fields 1, 2 and 3 of the
// others up to n - 1. The offsets (field 0) are not compared, so a description shifted along the
// vertex equals the original. Element counts above the maximum compare the elements there are.
[[nodiscard]] bool VertexInputEquals(const S_VERTEX_INPUT& a, const S_VERTEX_INPUT& b);

}  // namespace vhgl
