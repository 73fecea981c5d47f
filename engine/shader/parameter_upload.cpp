// The program side of parameter blocks: taking the handles and registers of a binding table, the
// upload of what changed, and register reservation.
#include <algorithm>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/shader/binding_table.h"
#include "engine/shader/parameter_block.h"
#include "engine/system/math_types.h"
#include "platform/gfx/device.h"
#include "platform/gfx/shader_program.h"

namespace vhgl {

namespace {

namespace gfx = platform::gfx;

// The fields of one side of a record.
struct Side {
    // True picks the pixel fields of a record and false the vertex fields, so Bind and Reserve are
    // each written once and run for either side.
    bool pixel;
    std::uint32_t& Handle(S_SHADER_PARAMETER& p) const { return pixel ? p.pixelHandle : p.vertexHandle; }
    std::int32_t& Register(S_SHADER_PARAMETER& p) const { return pixel ? p.pixelRegister : p.vertexRegister; }
    std::uint16_t& Elements(S_SHADER_PARAMETER& p) const { return pixel ? p.pixelElements : p.vertexElements; }
    std::int16_t Slot(const S_SHADER_PARAMETER& p) const { return pixel ? p.pixelSlot : p.vertexSlot; }
    // Either a handle or a register counts as bound, because Reserve gives a record a register
    // without touching its handle.
    bool OtherSideBound(const S_SHADER_PARAMETER& p) const {
        return pixel ? (p.vertexHandle != 0 || p.vertexRegister != kNoRegister)
                     : (p.pixelHandle != 0 || p.pixelRegister != kNoRegister);
    }
};

// The changed, active and enabled masks hold 64 parameters. A shift by 64 or more is undefined, so
// a larger index yields 0, which turns both setting and clearing a bit into a no-op.
std::uint64_t Bit(std::uint32_t index) { return index < 64 ? std::uint64_t{1} << index : 0; }

// The declared count decides, not the bound one: a count of 1 is still an array, while a count of
// 0 or a missing description means a single value.
bool IsArray(const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index) {
    const S_PARAMETER_DESC* desc = FindParameterDesc(block.declarations, index);
    return desc != nullptr && desc->count != 0;
}

// Walks the records, looks each one up at firstSlot plus its own slot for this side, and takes
// over handle, register and element count. Along the way it works out which elements Upload has to
// send. Force makes the full range pending even where the register stayed the same.
void Bind(S_SHADER_PARAMETER_BLOCK& block, const S_BINDING_TABLE* binding, std::uint32_t firstSlot, bool force,
          Side side) {
    // A table without a program, or one that ends before firstSlot, is treated like no table: the
    // enabled records with a slot on this side are then unbound.
    const bool reaches = binding != nullptr && binding->program != nullptr && firstSlot < binding->slotCount;
    for (std::uint32_t i = 0; i < block.count; ++i) {
        S_SHADER_PARAMETER& p = block.parameters[i];
        // A negative slot means the parameter does not exist on this side. Such records, like
        // disabled ones, keep whatever an earlier bind left in them.
        if (side.Slot(p) < 0 || !IsParameterEnabled(block, i)) continue;
        const std::uint32_t slot = firstSlot + static_cast<std::uint32_t>(side.Slot(p));
        if (!reaches || slot >= binding->slotCount) {
            side.Handle(p) = 0;
            side.Register(p) = kNoRegister;
            side.Elements(p) = 0;
            // The active bit is shared by both sides, so it may only fall when the other side
            // holds nothing either. Clearing it outright would stop uploads to a shader that still
            // uses the parameter.
            if (!side.OtherSideBound(p)) block.active &= ~Bit(i);
            continue;
        }
        const S_BINDING_SLOT& s = binding->slots[slot];
        side.Handle(p) = s.handle;
        if (s.handle != 0) {
            // The code word packs the element count in the high 16 bits and the register code in
            // the low 16. For an array, 0x00082010 reads as 8 elements at code 0x2010; for a
            // single value the count is taken as 0.
            const std::uint32_t e = IsArray(block, i) ? s.code >> 16 : 0;
            const std::int32_t code = (s.code & 0xFFFF) == kNoRegisterCode ? kNoRegister
                                                                           : static_cast<std::int32_t>(s.code & 0xFFFF);
            const std::uint16_t old = side.Elements(p);
            // A forced bind, a moved register or a slot without a register leaves nothing to rely
            // on in the device, so the range restarts at element 0. It is capped by the elements
            // the record has.
            if (force || code == kNoRegister || code != side.Register(p)) {
                p.pendingFirst = 0;
                p.pendingCount = static_cast<std::uint16_t>(std::min<std::uint32_t>(e, p.elements));
                // A record that was given no value yet has nothing to send, so its range is set
                // but its changed bit is not raised here.
                if (p.storage != kParameterNoValue) block.changed |= Bit(i);
                side.Register(p) = code;
            } else if (old < e) {
                // Same register but more elements than before: the earlier ones are already in
                // place, so only the tail becomes pending. With old 4, e 8 and 6 elements in the
                // record, first is 4, end is 6 and the count is 2. If a range is already pending,
                // its start is kept and the range is stretched to the new end.
                const std::uint32_t first = p.pendingCount == 0 ? std::min<std::uint32_t>(old, p.elements)
                                                                : p.pendingFirst;
                const std::uint32_t end = std::min<std::uint32_t>(e, p.elements);
                p.pendingFirst = static_cast<std::uint16_t>(first);
                p.pendingCount = static_cast<std::uint16_t>(end > first ? end - first : 0);
                if (p.pendingCount != 0) block.changed |= Bit(i);
            }
            // Stored after the comparison above, which needs the previous count. It may also
            // shrink here, unlike in Reserve.
            side.Elements(p) = static_cast<std::uint16_t>(e);
            block.active |= Bit(i);
        } else {
            // The slot exists but the program does not use the parameter, so this side is cleared
            // just as for a slot outside the table.
            side.Register(p) = kNoRegister;
            side.Elements(p) = 0;
            if (!side.OtherSideBound(p)) block.active &= ~Bit(i);
        }
    }
    // For a common block the active mask is cut back to the enabled one, which also drops bits
    // that an earlier bind left on parameters disabled since.
    if (block.common) block.active &= block.enabled;
    (side.pixel ? block.pixelProgram : block.vertexProgram) = binding != nullptr ? binding->program : nullptr;
}

// The value's bytes: the record's own when held inline, else the bound memory.
const void* ValueOf(const S_SHADER_PARAMETER& p) {
    // Bound memory may be null, so the callers test the result before they read from it.
    return p.storage == kParameterInline ? static_cast<const void*>(p.value) : p.data;
}

// Elements are four bytes apart. The copy avoids reading the float storage through an integer
// pointer, and a record without memory gives 0.
std::int32_t IntOf(const S_SHADER_PARAMETER& p, std::uint32_t element) {
    std::int32_t v = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(ValueOf(p));
    if (bytes != nullptr) std::memcpy(&v, bytes + 4 * std::size_t{element}, 4);
    return v;
}

// Copies the 64 bytes so that the source needs no particular alignment; the assertion keeps the
// copy in step with the platform type.
gfx::Matrix4 ToMatrix4(const void* bytes) {
    gfx::Matrix4 m{};
    static_assert(sizeof m == 64);
    std::memcpy(&m, bytes, 64);
    return m;
}

// Through the program's constant table.
void UploadThroughTable(const S_SHADER_PARAMETER& p, const CDX9ShaderConstTable* program, std::uint32_t handle,
                        std::uint32_t c, gfx::Device* device) {
    // Without a program there is no constant table, and the upload is dropped without an error.
    const gfx::ConstantTable* table = program == nullptr ? nullptr : program->GetConstantTable();
    const void* value = ValueOf(p);
    if (table == nullptr || value == nullptr) return;
    const auto* f = static_cast<const float*>(value);
    const auto* ints = static_cast<const std::int32_t*>(value);
    // The caller passes 0 for anything that is not an array. The pending range plays no part on
    // this path: the single value goes up whole.
    if (c == 0) {
        switch (p.kind) {
            case kParameterFloat: (void)table->SetFloat(device, handle, f[0]); break;
            // SetValue counts in bytes, hence 8 for two floats and 12 for three.
            case kParameterFloat2: (void)table->SetValue(device, handle, f, 8); break;
            case kParameterFloat3: (void)table->SetValue(device, handle, f, 12); break;
            case kParameterFloat4: (void)table->SetVector(device, handle, gfx::Vector4{f[0], f[1], f[2], f[3]}); break;
            case kParameterInt: (void)table->SetInt(device, handle, ints[0]); break;
            case kParameterBool: (void)table->SetBool(device, handle, ints[0] != 0); break;
            case kParameterMatrix: (void)table->SetMatrix(device, handle, ToMatrix4(value)); break;
            default: break;
        }
        return;
    }
    // The table calls start writing at element 0, so n is the end of the pending range and not its
    // length. With pendingFirst 2, pendingCount 3 and c 8, n is 5, and elements 0 and 1 are sent
    // again along with the changed ones.
    std::uint32_t n = std::min<std::uint32_t>(c, std::uint32_t{p.pendingFirst} + p.pendingCount);
    // Limits the count to whole elements present in the bound memory: 40 bytes of 16-byte elements
    // allow 2. The inner max avoids a division by zero for a kind whose element size is 0.
    if (p.storage != kParameterInline) n = std::min(n, p.dataBytes / std::max<std::uint32_t>(ParameterElementBytes(p.kind), 1));
    if (p.storage == kParameterInline) n = std::min<std::uint32_t>(n, 4);
    if (n == 0) return;
    switch (p.kind) {
        case kParameterFloat: (void)table->SetFloatArray(device, handle, f, n); break;
        case kParameterFloat2: (void)table->SetValue(device, handle, f, 8 * n); break;
        case kParameterFloat3: (void)table->SetValue(device, handle, f, 12 * n); break;
        case kParameterFloat4:
            (void)table->SetVectorArray(device, handle, static_cast<const gfx::Vector4*>(value), n);
            break;
        case kParameterInt: (void)table->SetIntArray(device, handle, ints, n); break;
        case kParameterBool: (void)table->SetBoolArray(device, handle, ints, n); break;
        case kParameterMatrix:
            (void)table->SetMatrixArray(device, handle, static_cast<const gfx::Matrix4*>(value), n);
            break;
        default: break;
    }
}

// The last argument counts registers of four floats, so values must point at 4 * registers floats.
void SetFloatRegisters(gfx::Device* device, bool pixel, std::uint32_t first, const float* values,
                       std::uint32_t registers) {
    (void)(pixel ? device->SetPixelShaderConstantF(first, values, registers)
                 : device->SetVertexShaderConstantF(first, values, registers));
}

// Sends one integer or bool to the register bank that the code names. The top four bits are the
// bank and reg is the index inside it, so the same value may have to go up as a float, an integer
// or a bool.
void UploadScalarRegister(const S_SHADER_PARAMETER& p, std::uint32_t element, std::uint32_t code, std::uint32_t reg,
                          gfx::Device* device, bool pixel) {
    const std::int32_t v = IntOf(p, element);
    const float asFloat[4] = {static_cast<float>(v), static_cast<float>(v), static_cast<float>(v),
                              static_cast<float>(v)};
    if (p.kind == kParameterInt) {
        // Code 0x2003 is float register 3, so the integer is converted and repeated in all four
        // components.
        if (code >= 0x2000 && code <= 0x2FFF) {
            SetFloatRegisters(device, pixel, reg, asFloat, 1);
        } else {
            // An integer register that drives a shader loop is read as iteration count, start
            // value and step, so v becomes the count of a loop from 0 in steps of 1.
            const std::int32_t i4[4] = {v, 0, 1, 0};
            (void)(pixel ? device->SetPixelShaderConstantI(reg, i4, 1) : device->SetVertexShaderConstantI(reg, i4, 1));
        }
        return;
    }
    // Bank 0 holds the bool registers: code 0x0003 goes to bool register 3, while 0x2003 gets the
    // value as a float in every component.
    if ((code & 0xF000) == 0) {
        (void)(pixel ? device->SetPixelShaderConstantB(reg, &v, 1) : device->SetVertexShaderConstantB(reg, &v, 1));
    } else {
        SetFloatRegisters(device, pixel, reg, asFloat, 1);
    }
}

// Writes the transpose into four consecutive registers, because nothing on this route rearranges
// the matrix later. m.m[3][0], for instance, lands in t[3], the last component of the first
// register.
void UploadMatrixRegisters(const void* matrix, std::uint32_t reg, gfx::Device* device, bool pixel) {
    S_MATRIX m;
    std::memcpy(&m, matrix, 64);
    float t[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) t[4 * r + c] = m.m[c][r];
    }
    SetFloatRegisters(device, pixel, reg, t, 4);
}

// Straight into registers of the code.
void UploadThroughRegisters(const S_SHADER_PARAMETER& p, std::uint32_t code, std::uint32_t c, bool isArray,
                            gfx::Device* device, bool pixel) {
    const void* value = ValueOf(p);
    if (value == nullptr) return;
    // The low 12 bits are the register index; the bank bits above them are still needed by
    // UploadScalarRegister, which therefore gets the whole code.
    const std::uint32_t base = code & 0xFFF;
    const auto* f = static_cast<const float*>(value);
    if (!isArray) {
        switch (p.kind) {
            case kParameterFloat:
            case kParameterFloat2:
            case kParameterFloat3:
            case kParameterFloat4: SetFloatRegisters(device, pixel, base, p.value, 1); break;
            case kParameterInt:
            case kParameterBool: UploadScalarRegister(p, 0, code, base, device, pixel); break;
            case kParameterMatrix: UploadMatrixRegisters(value, base, device, pixel); break;
            default: break;
        }
        return;
    }
    // The program's elements end before the pending range begins. Leaving here also keeps the
    // unsigned subtraction below from wrapping.
    if (c < p.pendingFirst) return;
    std::uint32_t n = std::min<std::uint32_t>(c - p.pendingFirst, p.pendingCount);
    const std::uint32_t elementBytes = std::max<std::uint32_t>(ParameterElementBytes(p.kind), 1);
    const std::uint32_t held = p.storage == kParameterInline ? 4 : p.dataBytes / elementBytes;
    if (p.pendingFirst >= held) return;
    // The range is cut by what the program takes and by what the storage holds. Pending elements 2
    // to 6 with c 6 and 5 held give n = 4, then 3, so elements 2, 3 and 4 are sent.
    n = std::min(n, held - p.pendingFirst);
    for (std::uint32_t j = 0; j < n; ++j) {
        const std::uint32_t e = p.pendingFirst + j;
        // The index e counts from the start of the array, so a partial upload writes its elements
        // to their own registers and leaves the ones before them alone.
        const std::uint32_t reg = base + e * ParameterElementRegisters(p.kind);
        switch (p.kind) {
            case kParameterFloat: {
                // A lone float is repeated in all four components, so the shader may read it from
                // any of them.
                const float v[4] = {f[e], f[e], f[e], f[e]};
                SetFloatRegisters(device, pixel, reg, v, 1);
                break;
            }
            case kParameterFloat2: {
                const float v[4] = {f[2 * e], f[2 * e + 1], 0.0f, 0.0f};
                SetFloatRegisters(device, pixel, reg, v, 1);
                break;
            }
            case kParameterFloat3: {
                const float v[4] = {f[3 * e], f[3 * e + 1], f[3 * e + 2], 0.0f};
                SetFloatRegisters(device, pixel, reg, v, 1);
                break;
            }
            case kParameterFloat4:
                // Four-float elements lie in memory just as the registers want them, so the first
                // pass of the loop sends the whole range in one call and returns.
                SetFloatRegisters(device, pixel, reg, f + 4 * std::size_t{e}, n);
                return;
            case kParameterInt:
            case kParameterBool: UploadScalarRegister(p, e, code, reg, device, pixel); break;
            case kParameterMatrix:
                UploadMatrixRegisters(static_cast<const std::uint8_t*>(value) + 64 * std::size_t{e}, reg, device, pixel);
                break;
            default: break;
        }
    }
}

// Sends the parameters that are both changed and active to the requested sides, then resets the
// change tracking. The registers flag allows the direct register route for records that have no
// handle.
void Upload(S_SHADER_PARAMETER_BLOCK& block, CDX9GraphicsDevice* device, bool vertexSide, bool pixelSide,
            bool registers) {
    gfx::Device* native = device == nullptr ? nullptr : device->GetPlatformDevice();
    const std::uint64_t due = block.changed & block.active;
    // Stops at 64 because due has no bits beyond that, and a wider shift would be undefined.
    for (std::uint32_t i = 0; i < block.count && i < 64; ++i) {
        if ((due >> i & 1) == 0 || !IsParameterEnabled(block, i)) continue;
        S_SHADER_PARAMETER& p = block.parameters[i];
        if (native != nullptr) {
            const bool isArray = IsArray(block, i);
            if (vertexSide) {
                // A handle wins over a register. Records bound by Bind take the table route, while
                // those that only went through Reserve have a register alone and need the direct
                // route.
                if (p.vertexHandle != 0) {
                    UploadThroughTable(p, block.vertexProgram, p.vertexHandle, isArray ? p.vertexElements : 0, native);
                } else if (registers && p.vertexRegister != kNoRegister) {
                    UploadThroughRegisters(p, static_cast<std::uint32_t>(p.vertexRegister), p.vertexElements, isArray,
                                           native, false);
                }
            }
            if (pixelSide) {
                if (p.pixelHandle != 0) {
                    UploadThroughTable(p, block.pixelProgram, p.pixelHandle, isArray ? p.pixelElements : 0, native);
                } else if (registers && p.pixelRegister != kNoRegister) {
                    UploadThroughRegisters(p, static_cast<std::uint32_t>(p.pixelRegister), p.pixelElements, isArray,
                                           native, true);
                }
            }
        }
        // The range is cleared even without a native device, so such a call still consumes the
        // change.
        p.pendingFirst = 0;
        p.pendingCount = 0;
    }
    // Drops every bit, including those of inactive or disabled parameters and of a side this call
    // did not serve. A later Bind can raise them again.
    block.changed = 0;
}

// Ranges clash only within one bank, and their ends are exclusive: 0x2004 with 4 registers meets
// 0x2007 but not 0x2008, nor anything at 0x0004.
bool Overlaps(std::uint32_t a, std::uint32_t aCount, std::uint32_t b, std::uint32_t bCount) {
    return (a & 0xF000) == (b & 0xF000) && (a & 0xFFF) < (b & 0xFFF) + bCount && (b & 0xFFF) < (a & 0xFFF) + aCount;
}

// Claims in the map the registers that a program expects for this block. The result is -1 on
// success, otherwise the index of the first parameter that could not have its register. Parameters
// handled before that one keep what they claimed.
int Reserve(S_SHADER_PARAMETER_BLOCK& block, const S_BINDING_TABLE* binding, std::uint32_t firstSlot,
            S_REGISTER_MAP& map, Side side) {
    if (binding == nullptr) return -1;
    for (std::uint32_t i = 0; i < block.count; ++i) {
        S_SHADER_PARAMETER& p = block.parameters[i];
        if (side.Slot(p) < 0 || !IsParameterEnabled(block, i)) continue;
        const std::uint32_t slot = firstSlot + static_cast<std::uint32_t>(side.Slot(p));
        if (slot >= binding->slotCount || binding->slots[slot].handle == 0) continue;
        const std::uint32_t word = binding->slots[slot].code;
        const std::uint32_t code = word & 0xFFFF;
        // The program uses the parameter but gives it no register, so there is nothing to reserve
        // and the call fails on it.
        if (code == kNoRegisterCode) return static_cast<int>(i);
        const std::uint32_t n = IsArray(block, i) ? word >> 16 : 0;
        const std::uint32_t per = ParameterElementRegisters(p.kind);
        // A single value counts as one element. Three elements of 4 registers each need 12.
        const std::uint32_t needed = std::max<std::uint32_t>(n, 1) * per;
        // The registers that are new to this parameter.
        std::uint32_t newFirst = code;
        std::uint32_t newCount = needed;
        if (side.Register(p) != kNoRegister) {
            // A parameter can hold just one register per side, so a program that expects it
            // elsewhere conflicts with the earlier reservation.
            if (static_cast<std::uint32_t>(side.Register(p)) != code) return static_cast<int>(i);
            // Registers this parameter already holds may be marked in the map by its own earlier
            // reservation, so only the growth is tested. At code 0x2010 with 4 held and 6 needed,
            // the test covers 2 registers from 0x2014.
            const std::uint32_t had = std::max<std::uint32_t>(side.Elements(p), 1) * per;
            newFirst = code + had;
            newCount = needed > had ? needed - had : 0;
        }
        if (newCount != 0) {
            if (IsRegisterRangeUsed(map, newFirst, newCount)) return static_cast<int>(i);
            // The map does not know registers that Bind gave to other parameters, since Bind does
            // not mark it, so the records are compared as well.
            for (std::uint32_t j = 0; j < block.count; ++j) {
                S_SHADER_PARAMETER& other = block.parameters[j];
                if (j == i || side.Register(other) == kNoRegister) continue;
                const std::uint32_t otherCount =
                    std::max<std::uint32_t>(side.Elements(other), 1) * ParameterElementRegisters(other.kind);
                if (Overlaps(newFirst, newCount, static_cast<std::uint32_t>(side.Register(other)), otherCount)) {
                    return static_cast<int>(i);
                }
            }
        }
        // The count only grows, so across several programs the reservation covers the longest use
        // of the array.
        if (side.Register(p) == kNoRegister || n > side.Elements(p)) side.Elements(p) = static_cast<std::uint16_t>(n);
        side.Register(p) = static_cast<std::int32_t>(code);
        MarkRegisterRange(map, code, needed);
    }
    return -1;
}

}  // namespace

void BindToVertexProgram(S_SHADER_PARAMETER_BLOCK& block, const S_BINDING_TABLE* binding, std::uint32_t firstSlot,
                         bool force) {
    Bind(block, binding, firstSlot, force, Side{false});
}

void BindToPixelProgram(S_SHADER_PARAMETER_BLOCK& block, const S_BINDING_TABLE* binding, std::uint32_t firstSlot,
                        bool force) {
    Bind(block, binding, firstSlot, force, Side{true});
}

// The only entry point that also writes registers directly, as blocks with reserved registers and
// no handles require.
void UploadBoth(S_SHADER_PARAMETER_BLOCK& block, CDX9GraphicsDevice* device) { Upload(block, device, true, true, true); }

// Reaches only parameters with a vertex handle, yet clears the changed mask for the block as a
// whole.
void UploadVertex(S_SHADER_PARAMETER_BLOCK& block, CDX9GraphicsDevice* device) {
    Upload(block, device, true, false, false);
}

void UploadPixel(S_SHADER_PARAMETER_BLOCK& block, CDX9GraphicsDevice* device) {
    Upload(block, device, false, true, false);
}

// Returns -1 when all is reserved, or the index of the parameter that conflicts.
int ReserveVertexRegisters(S_SHADER_PARAMETER_BLOCK& block, const S_BINDING_TABLE* binding, std::uint32_t firstSlot,
                           S_REGISTER_MAP& map) {
    return Reserve(block, binding, firstSlot, map, Side{false});
}

int ReservePixelRegisters(S_SHADER_PARAMETER_BLOCK& block, const S_BINDING_TABLE* binding, std::uint32_t firstSlot,
                          S_REGISTER_MAP& map) {
    return Reserve(block, binding, firstSlot, map, Side{true});
}

}  // namespace vhgl
