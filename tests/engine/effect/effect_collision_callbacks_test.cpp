// The collision callback holders: a bound call runs the member function with the stored
// arguments; arguments 0-2 are answered, any other is not.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/effect/effect_collision_callbacks.h"

namespace zorel::test {
namespace {

// Binds a member function into the callback holder, invokes it, and checks the result and the
// stored arguments; a second test follows the two global holders from build to destroy. The
// handler leaves the id it was given in a field, which shows that the call reached the object.
struct Handler {
    std::uint8_t Collide(std::uint32_t id, int* a, int* b, int* c) {
        seen = id;
        return static_cast<std::uint8_t>(*a + *b + *c);
    }
    std::uint32_t seen = 0;
};

TEST(EffectCollisionCallbacks, ABoundCallRunsWithItsStoredArguments) {
    gp::LazyConcreteFunctionoid<Handler, std::uint8_t, std::uint32_t, int*, int*, int*> call;
    EXPECT_EQ(call.Invoke(), 0u) << "nothing bound";
    Handler handler;
    int a = 1, b = 2, c = 4;
    // The holder stores the three addresses, so a, b and c have to outlive the Invoke; 1 + 2 + 4
    // gives the 7 expected.
    call.Bind(&handler, &Handler::Collide, 9u, &a, &b, &c);
    EXPECT_EQ(call.Invoke(), 7u);
    EXPECT_EQ(handler.seen, 9u);
    const auto first = call.Argument(0);
    EXPECT_EQ(*static_cast<const std::uint32_t*>(first.first), 9u);
    EXPECT_EQ(first.second, 4u);
    // Index 0 is the id, so index 2 is b. The answer points at the stored pointer, hence the extra
    // level of indirection.
    EXPECT_EQ(*static_cast<int* const*>(call.Argument(2).first), &b);
    EXPECT_EQ(call.Argument(3).first, nullptr) << "only arguments 0-2 are answered";
    EXPECT_EQ(call.Argument(3).second, 0u);
}

TEST(EffectCollisionCallbacks, TheTwoHoldersExistBetweenBuildAndDestroy) {
    vhgl::BuildEffectCollisionCallbacks();
    ASSERT_NE(vhgl::GetEffectCollisionInputCallback(), nullptr);
    EXPECT_FALSE(vhgl::GetEffectCollisionPairCallback()->IsBound());
    // The size of an argument is answered even though nothing is bound.
    EXPECT_EQ(vhgl::GetEffectCollisionPairCallback()->Argument(0).second, sizeof(std::uint32_t));
    vhgl::DestroyEffectCollisionCallbacks();
    EXPECT_EQ(vhgl::GetEffectCollisionInputCallback(), nullptr);
}

}  // namespace
}  // namespace zorel::test
