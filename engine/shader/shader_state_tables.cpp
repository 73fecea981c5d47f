/*
 * Constant tables describe the shader parameters by name, one table for each group the state
 * manager shares, and a lookup turns a common parameter's name into its position. The last number
 * of a row is the array length in elements, 0 for a single value. The tables are read-only, so
 * lookups change no state.
 */
#include "engine/shader/shader_state_tables.h"

#include <cstring>

namespace vhgl {

// Both palettes take three float4 rows per bone, so 384 rows hold 128 bones. These lengths have to
// agree with the manager's own arrays, such as mL2W_ and mW2S_.
const S_PARAMETER_DESC kTransformParameters[kTransformParameterCount] = {
    {"mL2W", 0x01, 4, 384}, {"mW2P", 0x1F, 7, 0}, {"mW2S", 0x0B, 7, 4}, {"mP2S", 0x03, 7, 4},
    {"mL2WPrev", 0x01, 4, 384},
};

const S_PARAMETER_DESC kMaterialParameters[kMaterialParameterCount] = {
    {"cDiff", 0x03, 4, 0},    {"cAmb", 0x03, 4, 0},    {"cSpec", 0x03, 4, 0}, {"cEmis", 0x03, 4, 0},
    {"vDiffSrc", 0x03, 4, 0}, {"vMatSrc", 0x03, 4, 0}, {"bSpec", 0x03, 6, 0},
};

// Array lengths fit eight lights per group: litDir serves directional, spot and hemisphere lights
// (3 x 8 = 24), litCol all four groups (32), litCos spots alone (8).
const S_PARAMETER_DESC kLightingParameters[kLightingParameterCount] = {
    {"ambLit", 0x03, 4, 0},  {"fog", 0x13, 4, 0},     {"cFog", 0x03, 4, 0},
    {"litDir", 0x13, 4, 24}, {"litPos", 0x03, 4, 16}, {"litCol", 0x03, 4, 32},
    {"litAmb", 0x03, 4, 24}, {"litAtt", 0x03, 4, 16}, {"litCos", 0x03, 4, 8},
};

const S_PARAMETER_DESC kEyeParameters[kEyeParameterCount] = {
    {"vEye", 0x1F, 4, 0},
    {"vCamD", 0x03, 4, 0},
};

// Row order matters, because FindCommonParameter returns the row's position: texBlend is 7, and
// inserting a row above it shifts it to 8.
const S_PARAMETER_DESC kCommonParameters[kCommonParameterCount] = {
    {"mL2P", 0x01, 7, 0},      {"mL2WT", 0x01, 4, 3},     {"bSkin", 0x01, 6, 3},    {"nBLoop", 0x01, 5, 0},
    {"wmask", 0x01, 4, 2},     {"nStageNum", 0x03, 1, 0}, {"texIdx", 0x03, 4, 2},   {"texBlend", 0x02, 4, 21},
    {"vSpMap", 0x02, 4, 0},    {"vSAMap", 0x02, 4, 0},    {"bSM", 0x02, 6, 3},      {"bMatIdx", 0x01, 1, 0},
    {"bNN", 0x01, 6, 0},       {"vCtrl", 0x01, 4, 1},     {"txTrs01", 0x01, 4, 0},  {"txTrs23", 0x01, 4, 0},
    {"txTrs45", 0x01, 4, 0},   {"txTrs67", 0x01, 4, 0},   {"vDithAlp", 0x02, 4, 0}, {"nDirLit", 0x03, 5, 0},
    {"nPtLit", 0x03, 5, 0},    {"nSpotLit", 0x03, 5, 0},  {"nHemiLit", 0x03, 5, 0}, {"nSSLoop", 0x02, 5, 0},
    {"jitter", 0x02, 4, 0},    {"Scat", 0x13, 4, 4},      {"sdplane", 0x02, 4, 0},  {"scSM", 0x02, 4, 0},
    {"scSM2", 0x02, 4, 0},     {"vLPlane", 0x02, 4, 12},  {"vTimer", 0x00, 4, 0},   {"vS2VZ", 0x02, 4, 0},
    {"vSMDF", 0x02, 4, 0},     {"vSMOf", 0x02, 4, 4},     {"vCbW2S", 0x03, 4, 2},   {"mWV", 0x23, 4, 3},
    {"vATest", 0x02, 1, 0},    {"vS2LZ", 0x02, 4, 8},     {"fLSize", 0x02, 1, 0},   {"scSMD", 0x02, 4, 4},
    {"scSM2D", 0x02, 4, 4},    {"nSFilter", 0x02, 5, 0},  {"fogParam1For3PL", 0x03, 4, 0},
    {"fogParam2For3PL", 0x02, 4, 0},
};

// Lengths count float4 registers, not lights: a 96-byte spot record takes six, so 48 holds eight
// spots. MainLit's six fit one record of the largest kind.
const S_PARAMETER_DESC kLightArrayParameters[kLightArrayParameterCount] = {
    {"DirLit", 0x00, 4, 16}, {"PointLit", 0x00, 4, 32}, {"SpotLit", 0x00, 4, 48},
    {"HemiLit", 0x00, 4, 24}, {"MainLit", 0x00, 4, 6},
};

// Matching is exact and case-sensitive. A null or unknown name gives -1, so check the result
// before indexing with it.
int FindCommonParameter(const char* name) {
    if (name == nullptr) return -1;
    for (std::uint32_t i = 0; i < kCommonParameterCount; ++i) {
        if (std::strcmp(kCommonParameters[i].name, name) == 0) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace vhgl
