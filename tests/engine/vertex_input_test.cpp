// Whether two vertex-input descriptions select the same shader variant: which header and element
// fields count, and that the offsets the vertex data is shifted by never do.
#include <gtest/gtest.h>

#include <functional>

#include "engine/shader/vertex_input.h"

namespace {

using vhgl::S_VERTEX_INPUT;

// Five elements, the first three special; every field a different value.
S_VERTEX_INPUT Description() {
    // The header counts five elements and makes the first three special; the cases below lower
    // either count by one to show that both are compared.
    S_VERTEX_INPUT d;
    d.header[0] = 5;
    d.header[1] = 3;
    d.header[2] = 7;
    d.header[3] = 9;
    for (int i = 0; i < 5; ++i) {
        // Every value written is nonzero, from 1 in element 0 to 46 in field 5 of element 4, so a
        // case that puts 0 into one of these fields makes a real change.
        for (int f = 0; f < 6; ++f) d.elements[i].field[f] = static_cast<std::uint16_t>(10 * i + f + 1);
    }
    return d;
}

struct Case {
    const char* what;
    std::function<void(S_VERTEX_INPUT&)> change;
    bool equal;
};

TEST(VertexInputEquals, ComparesTheFieldsThatChooseTheVariant) {
    // The cases tell elements apart by index. Element 0 has a rule of its own, elements 1 and 2
    // lie below the special count of 3, elements 3 and 4 are plain, and index 5 is past the count
    // of 5.
    const Case cases[] = {
        {"the same description", [](S_VERTEX_INPUT&) {}, true},
        {"every offset shifted",
         [](S_VERTEX_INPUT& d) {
             // Field 0 is the offset. The loop shifts the whole array, elements past the count
             // included; element 0 goes from 1 to 65.
             for (auto& e : d.elements) e.field[0] = static_cast<std::uint16_t>(e.field[0] + 64);
         },
         true},
        {"header: the element count", [](S_VERTEX_INPUT& d) { d.header[0] = 4; }, false},
        {"header: the special count", [](S_VERTEX_INPUT& d) { d.header[1] = 2; }, false},
        {"header: field 2", [](S_VERTEX_INPUT& d) { d.header[2] = 8; }, false},
        {"header: field 3 is not compared", [](S_VERTEX_INPUT& d) { d.header[3] = 0; }, true},
        {"element 0: field 3", [](S_VERTEX_INPUT& d) { d.elements[0].field[3] = 0; }, false},
        {"element 0: field 1 is not compared", [](S_VERTEX_INPUT& d) { d.elements[0].field[1] = 0; }, true},
        {"element 0: field 5 is not compared", [](S_VERTEX_INPUT& d) { d.elements[0].field[5] = 0; }, true},
        {"special element: field 1", [](S_VERTEX_INPUT& d) { d.elements[1].field[1] = 0; }, false},
        {"special element: field 2 is not compared", [](S_VERTEX_INPUT& d) { d.elements[2].field[2] = 0; }, true},
        {"special element: field 3", [](S_VERTEX_INPUT& d) { d.elements[2].field[3] = 0; }, false},
        {"special element: field 4", [](S_VERTEX_INPUT& d) { d.elements[1].field[4] = 0; }, false},
        {"special element: field 5", [](S_VERTEX_INPUT& d) { d.elements[2].field[5] = 0; }, false},
        {"plain element: field 1", [](S_VERTEX_INPUT& d) { d.elements[3].field[1] = 0; }, false},
        {"plain element: field 2", [](S_VERTEX_INPUT& d) { d.elements[4].field[2] = 0; }, false},
        {"plain element: field 3", [](S_VERTEX_INPUT& d) { d.elements[3].field[3] = 0; }, false},
        {"plain element: field 4 is not compared", [](S_VERTEX_INPUT& d) { d.elements[4].field[4] = 0; }, true},
        {"plain element: field 5 is not compared", [](S_VERTEX_INPUT& d) { d.elements[3].field[5] = 0; }, true},
        {"an element past the count", [](S_VERTEX_INPUT& d) { d.elements[5].field[1] = 99; }, true},
    };
    const S_VERTEX_INPUT base = Description();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        S_VERTEX_INPUT changed = base;
        c.change(changed);
        EXPECT_EQ(vhgl::VertexInputEquals(base, changed), c.equal);
        // Asked both ways round, because the answer must not depend on which description comes
        // first, for example when one counts 4 elements and the other 5.
        EXPECT_EQ(vhgl::VertexInputEquals(changed, base), c.equal);
    }
}

TEST(VertexInputEquals, NoSpecialElementsComparesElementZeroByFieldThreeAlone) {
    S_VERTEX_INPUT a = Description();
    a.header[1] = 0;
    S_VERTEX_INPUT b = a;
    b.elements[0].field[1] = 0;
    b.elements[0].field[2] = 0;
    EXPECT_TRUE(vhgl::VertexInputEquals(a, b));
    // Field 2 of element 1 goes from 13 to 0. A special element would ignore that, but with a
    // special count of 0 it must count. The two edits of element 0 are still in b and have just
    // compared equal, so this change alone decides the result.
    b.elements[1].field[2] = 0;
    EXPECT_FALSE(vhgl::VertexInputEquals(a, b)) << "element 1 is a plain one";
}

TEST(VertexInputEquals, ACountAboveTheMaximumStopsAtTheLastElement) {
    S_VERTEX_INPUT a = Description();
    // The count is far above the array bound, so the comparison has to limit it by itself; reading
    // 200 elements would run past the description.
    a.header[0] = 200;
    S_VERTEX_INPUT b = a;
    EXPECT_TRUE(vhgl::VertexInputEquals(a, b));
    // The last element the array can hold is still compared, so the limit must not stop one short.
    b.elements[vhgl::kMaxVertexInputElements - 1].field[1] = 1;
    EXPECT_FALSE(vhgl::VertexInputEquals(a, b));
}

}  // namespace
