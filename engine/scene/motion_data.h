// G2A motions: quantised cubic curves per node channel, read into one allocation, and the samplers
// that write a skeleton's local transforms or node matrices from them, alone or blended.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/model_data.h"
#include "engine/system/math_types.h"
#include "engine/system/resource.h"

namespace vhgl {

class IInputStream;
class IMemoryAllocator;

// Curve kinds of a channel, in the order a channel stores them.
inline constexpr std::uint16_t kCurveRotation = 0;
inline constexpr std::uint16_t kCurveTranslation = 1;
inline constexpr std::uint16_t kCurveScale = 2;

// Below this length a rotation vector is no rotation.
inline constexpr float kRotationEpsilon = 0.000011920929f;

class CMotionData2 final : public CResource {
public:
    void OnLastRelease() override;

    IMemoryAllocator* allocator = nullptr;
    float framesPerSecond = 0.0f;
    std::uint16_t frameCount = 0;
    std::uint8_t channelFlags = 0;
    std::uint16_t channelCount = 0;
    std::uint32_t mappedIds = 0;  // all bits set: channel node ids are global ids
    std::uint8_t headerFlag = 0;
    const std::uint32_t* channels = nullptr;
    const std::uint8_t* curves = nullptr;
    const std::uint8_t* keys = nullptr;  // 32-byte blocks
    std::uint32_t curveBytes = 0;
    std::uint32_t keyBlockCount = 0;

    // 16.16 frame of a time in seconds (clamped at 0 and at the end).
    [[nodiscard]] std::uint32_t Frame16(float time) const;
    // Evaluates curve `curveIndex` (0-2) of channel `channel` at frame16 into out (three
    // components); its kind, or -1 when the channel has no such curve.
    int EvaluateCurve(std::uint32_t channel, std::uint32_t curveIndex, std::uint32_t frame16, float* out) const;

private:
    friend CMotionData2* ReadMotionData2(IInputStream* stream, IMemoryAllocator* allocator);
    CMotionData2() { SetRefCount(1); }
    ~CMotionData2() override;
};

// Reads a G2A file; null on a bad magic or version, a short read, sizes that do not fit the file,
// a channel or curve that reaches past its tables, or no memory.
[[nodiscard]] CMotionData2* ReadMotionData2(IInputStream* stream, IMemoryAllocator* allocator);

// The samplers: each channel whose node is in the skeleton writes that node's local transform
// (rotation as a rotation vector, or as a quaternion), blends into it with a weight, or writes
// the node matrix scale x rotation x translation. What a channel has no curve for comes from the
// rest pose.
void SampleToTransforms(const S_MODEL_SKELETON_SET& skeleton, S_BIND_POSE_RECORD* transforms,
                        const CMotionData2& motion, float time);
void SampleToQuaternionTransforms(const S_MODEL_SKELETON_SET& skeleton, S_BIND_POSE_RECORD* transforms,
                                  const CMotionData2& motion, float time);
void BlendIntoTransforms(const S_MODEL_SKELETON_SET& skeleton, S_BIND_POSE_RECORD* transforms,
                         const CMotionData2& motion, float time, float weight);
void BlendIntoQuaternionTransforms(const S_MODEL_SKELETON_SET& skeleton, S_BIND_POSE_RECORD* transforms,
                                   const CMotionData2& motion, float time, float weight);
void SampleToNodeMatrices(const S_MODEL_SKELETON_SET& skeleton, S_MATRIX* nodeMatrices, const CMotionData2& motion,
                          float time);
// Per node by local index: mask 2 samples the quaternion transform, 3 blends it with the weight.
void SampleMaskedQuaternionTransforms(const std::uint8_t* mask, const S_MODEL_SKELETON_SET& skeleton,
                                      S_BIND_POSE_RECORD* transforms, const CMotionData2& motion, float time, float weight);
// Samples A as rotation-vector transforms, blends B into them and writes R x S with the
// translation in row 3.
void BlendTwoToNodeMatrices(const S_MODEL_SKELETON_SET& skeleton, S_MATRIX* nodeMatrices, const CMotionData2& a,
                            const CMotionData2& b, float timeA, float timeB, float weight);
// One channel for a caller that is not a skeleton: a rotation curve into rotationOut (w 1), a
// translation curve into translationOut (w 1), a scale curve into x, y, z; any pointer may be null.
void SamplePath(const CMotionData2& motion, S_VECTOR4* rotationOut, S_VECTOR4* translationOut, float* x, float* y,
                float* z, std::uint32_t channel, std::uint32_t frame16);

// Spherical interpolation by a polynomial (the result is not normalised).
void Slerp(S_QUATERNION& out, const S_QUATERNION& a, const S_QUATERNION& b, float weight);
[[nodiscard]] S_QUATERNION QuaternionFromRotationVector(const S_VECTOR3& v);
[[nodiscard]] S_VECTOR3 RotationVectorFromQuaternion(const S_QUATERNION& q);
// Two rotation vectors turned into quaternions (half-angle sine and cosine), slerped with the
// weight and turned back.
[[nodiscard]] S_VECTOR3 SlerpRotationVectors(const S_VECTOR3& a, const S_VECTOR3& b, float weight);

}  // namespace vhgl
