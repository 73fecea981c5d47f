/*
 * Decides whether two vertex descriptions can share a shader variant, checking the headers first
 * and then selected fields of each element.
 */
#include "engine/shader/vertex_input.h"

#include <initializer_list>

namespace vhgl {
namespace {

bool SameFields(const S_VERTEX_INPUT_ELEMENT& a, const S_VERTEX_INPUT_ELEMENT& b, std::initializer_list<int> fields) {
    for (const int f : fields) {
        if (a.field[f] != b.field[f]) return false;
    }
    return true;
}

}  // namespace

bool VertexInputEquals(const S_VERTEX_INPUT& a, const S_VERTEX_INPUT& b) {
    for (int f = 0; f < 3; ++f) {
        if (a.header[f] != b.header[f]) return false;
    }
    // The headers already agree, so the count of a serves both; the cap keeps the loop inside the
    // arrays.
    const std::uint32_t count = a.header[0] < kMaxVertexInputElements ? a.header[0] : kMaxVertexInputElements;
    const std::uint32_t special = a.header[1];
    if (count == 0) return true;
    if (!SameFields(a.elements[0], b.elements[0], {3})) return false;
    for (std::uint32_t i = 1; i < count; ++i) {
        // With special = 3, elements 1 and 2 use the first list and element 3 onwards the second.
        const bool same = i < special ? SameFields(a.elements[i], b.elements[i], {1, 3, 4, 5})
                                      : SameFields(a.elements[i], b.elements[i], {1, 2, 3});
        if (!same) return false;
    }
    return true;
}

}  // namespace vhgl
