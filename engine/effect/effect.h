// The base of every effect kind that stands in an effect container, the typed value cell that
// carries values to effects, and the layout of the 32-bit message code.
//
// An effect lives in memory of the allocator it keeps (it never comes from the global heap): its
// kind's Release destroys it and gives the memory back. Its common head is a local matrix inside
// its container and a 16-byte timing block, read from and copied to the effect file in one piece.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

class IMemoryAllocator;
class IInputStream;
class CEffectContainer;
class CEffectMeshContainer;
class IEffectEngine;
struct S_EFFECT_CAMERA;
struct S_EFFECT_BLOCK;

// A message argument: a plain 32-bit value or the address of a value cell or record.
using EffectArgument = std::uintptr_t;

// time, start delay, end time (negative: none), state bits, in this order (file layout).
struct S_EFFECT_TIMING {
    float time;
    float startDelay;
    float endTime;
    std::uint32_t state;
};
static_assert(sizeof(S_EFFECT_TIMING) == 16);

inline constexpr std::uint32_t kEffectEnabled = 1;  // container: active
inline constexpr std::uint32_t kEffectStarted = 2;
inline constexpr S_EFFECT_TIMING kDefaultTiming{0.0f, 0.0f, -1.0f, kEffectEnabled};

inline constexpr int kParticleEffectKind = 1;

// Message codes: byte 0 the operation, byte 1 the addressee, byte 2 carried, byte 3 the index in
// the addressee's list (0xFF: all of them).
inline constexpr std::uint32_t kMessageToEffect = 0x80;
inline constexpr std::uint32_t kMessageAllItems = 0xFF;
[[nodiscard]] constexpr std::uint32_t MessageOperation(std::uint32_t code) { return code & 0xFF; }
[[nodiscard]] constexpr std::uint32_t MessageAddressee(std::uint32_t code) { return (code >> 8) & 0xFF; }
[[nodiscard]] constexpr std::uint32_t MessageItem(std::uint32_t code) { return code >> 24; }

// The typed value cell.
struct S_EFFECT_VALUE {
    enum Type : std::uint16_t {
        kInteger = 0,
        kFloat = 1,
        kWord = 2,
        kVector = 3,  // by pointer
        kMatrix = 4,  // by pointer
        kByte = 5,
        kInt16 = 7,
    };
    // Produces the value in the size and type already written into the cell.
    using Callback = void* (*)(S_EFFECT_VALUE* cell, void* out);

    std::uint32_t id = 0;
    std::uint16_t size = 4;
    std::uint16_t type = kInteger;
    union {
        std::int32_t integer;
        float real;
        std::uint32_t word;
        const void* pointer;
    } value{};
    Callback callback = nullptr;
};

// Readers of a cell: without a callback, an integer cell (type 0) or a float one (any other type)
// converted; with one, the cell gets the requested size and type and the callback fills out.
// Float to integer truncates toward zero; a float no integer can hold gives the integer
// 0x80000000 (then its low bytes).
std::uint8_t* ReadValueAsByte(S_EFFECT_VALUE& cell, std::uint8_t* out);
std::int16_t* ReadValueAsInt16(S_EFFECT_VALUE& cell, std::int16_t* out);
std::int32_t* ReadValueAsInt32(S_EFFECT_VALUE& cell, std::int32_t* out);
float* ReadValueAsFloat(S_EFFECT_VALUE& cell, float* out);
std::uint32_t* ReadValueAsWord(S_EFFECT_VALUE& cell, std::uint32_t* out);
S_MATRIX* ReadValueAsMatrix(S_EFFECT_VALUE& cell, S_MATRIX* out);
S_VECTOR4* ReadValueAsVector(S_EFFECT_VALUE& cell, S_VECTOR4* out);
// Float: truncation of value x 255 + 0.5.
std::uint8_t* ReadValueAsColourByte(S_EFFECT_VALUE& cell, std::uint8_t* out);

class CEffect {
public:
    // Owner and second owner the container, timing (0, 0, -1, 1), the kind; the allocator and the
    // local matrix are for the reader or the copy to fill.
    CEffect(int kindNumber, CEffectContainer* container);
    CEffect(const CEffect&) = default;
    CEffect& operator=(const CEffect&) = delete;

    // Slot 0: stores the allocator, reads the local matrix and the timing block; false at the
    // first short read.
    virtual bool ReadFromStream(IInputStream* stream, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool);
    // Slot 1: the same from an image; returns the image advanced by 80 bytes.
    virtual const std::uint8_t* ReadFromImage(const std::uint8_t* image, IMemoryAllocator* memory,
                                              S_EFFECT_BLOCK* pool);
    // Slot 2: frees nothing (the memory is the allocator's).
    virtual ~CEffect();
    // Slot 3: not started, time 0.
    virtual void Restart();
    // Slot 4.
    virtual void WarmUp();
    // Slot 5: null detaches.
    virtual void SetMeshContainer(CEffectMeshContainer* meshes) = 0;
    // Slot 6: a kind destroys itself and gives its memory back.
    virtual void Release();
    // Slot 7.
    virtual void Advance(float seconds);
    // Slot 8.
    virtual void RegisterDraw(IEffectEngine* displayList, S_EFFECT_CAMERA* camera);
    // Slot 9: adds to both counts without clearing them.
    virtual void CountParticles(std::int32_t* live, std::int32_t* bytes);
    // Slot 10: effect-level messages (below).
    virtual int HandleMessage(std::uint32_t code, EffectArgument argument, int extra);
    // Slots 11-15.
    virtual void MessageOp2(EffectArgument argument);
    virtual void MessageOp3(EffectArgument argument);
    virtual void MessageOp4(float count);
    virtual void MessageOp5(EffectArgument argument);
    virtual void MessageOp6(EffectArgument argument);
    // Slots 16, 17.
    virtual void FadeOut();
    virtual void SetFadeLevel(float level);
    // Slot 18: whether the effect still shows or will show something.
    [[nodiscard]] virtual bool IsBusy() = 0;
    // Slots 19-26 keep their places for the slots after them; nobody calls them.
    [[nodiscard]] virtual bool Reserved19() = 0;
    [[nodiscard]] virtual int Reserved20();
    [[nodiscard]] virtual bool Reserved21(EffectArgument a, EffectArgument b, EffectArgument c);
    [[nodiscard]] virtual bool Reserved22(EffectArgument a, EffectArgument b);
    virtual void Reserved23(EffectArgument a);
    virtual void Reserved24(EffectArgument a);
    [[nodiscard]] virtual int Reserved25(EffectArgument a, EffectArgument b);
    [[nodiscard]] virtual int Reserved26(EffectArgument a, EffectArgument b);
    // Slots 27, 28: counts the effect object sums over its effects.
    [[nodiscard]] virtual int CountA();
    [[nodiscard]] virtual int CountB();
    // Slot 29: a playing copy that belongs to the container, or null.
    [[nodiscard]] virtual CEffect* Clone(CEffectContainer* container, IMemoryAllocator* memory,
                                         S_EFFECT_BLOCK* pool) = 0;

    IMemoryAllocator* allocator = nullptr;
    CEffectContainer* owner;
    CEffectContainer* ownerCopy;
    S_MATRIX localMatrix;
    S_EFFECT_TIMING timing;
    int kind;
};

}  // namespace vhgl
