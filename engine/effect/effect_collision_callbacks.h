// The effect system's two collision callbacks: holders of a member function of the effect
// collision handler together with the arguments of its call. They are plain static objects that
// the start-up builds before the entry runs; nothing fills or calls them yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

namespace vhgl {
class CCollisionBpPair;
class CEffectCollisionHandler;
class CEffectParticleManagerTable;
struct S_CE_BNP_INPUT;
struct S_CE_BNP_OUTPUT;
}  // namespace vhgl

namespace gp {

// One call held for later: an object, a member function and the call's arguments.
template <class Object, class Result, class... Args>
class LazyConcreteFunctionoid {
public:
    using Member = Result (Object::*)(Args...);

    void Bind(Object* object, Member member, Args... args) {
        object_ = object;
        member_ = member;
        args_ = std::tuple<Args...>(args...);
    }
    // The function on the object with the stored arguments; a value-initialised result while
    // nothing is bound.
    Result Invoke() const {
        if (object_ == nullptr || member_ == nullptr) return Result{};
        return std::apply([this](Args... a) { return (object_->*member_)(a...); }, args_);
    }
    // The address and size of stored argument k (0-2); null and 0 for any other k.
    [[nodiscard]] std::pair<const void*, std::size_t> Argument(std::size_t k) const {
        if (k > 2 || k >= sizeof...(Args)) return {nullptr, 0};
        return ArgumentAt(k, std::index_sequence_for<Args...>{});
    }
    [[nodiscard]] bool IsBound() const { return object_ != nullptr && member_ != nullptr; }

private:
    template <std::size_t... I>
    std::pair<const void*, std::size_t> ArgumentAt(std::size_t k, std::index_sequence<I...>) const {
        const std::pair<const void*, std::size_t> all[] = {{&std::get<I>(args_), sizeof(std::get<I>(args_))}...};
        return all[k];
    }

    Object* object_ = nullptr;
    Member member_ = nullptr;
    std::tuple<Args...> args_{};
};

}  // namespace gp

namespace vhgl {

using EffectCollisionInputCallback =
    gp::LazyConcreteFunctionoid<CEffectCollisionHandler, std::uint8_t, std::uint32_t, S_CE_BNP_INPUT*,
                                S_CE_BNP_OUTPUT*, CEffectParticleManagerTable*>;
using EffectCollisionPairCallback = gp::LazyConcreteFunctionoid<CEffectCollisionHandler, std::uint8_t, std::uint32_t,
                                                                CCollisionBpPair*, CEffectParticleManagerTable*>;

// Built and destroyed by the start-up's row; null outside it.
void BuildEffectCollisionCallbacks();
void DestroyEffectCollisionCallbacks();
[[nodiscard]] EffectCollisionInputCallback* GetEffectCollisionInputCallback();
[[nodiscard]] EffectCollisionPairCallback* GetEffectCollisionPairCallback();

}  // namespace vhgl
