/*
 * Produces pseudo-random numbers and the repeating noise built on them. One shared 32-bit state
 * drives EffectRandom, which also fills a value table and a gradient table, each once until a
 * reset. The noise functions hash integer lattice coordinates through a fixed permutation, pick
 * table entries with the result and blend them over several octaves. They read the tables without
 * locking or checking, so the matching table must be seeded first; until then its entries are all
 * zero. A reference-counted lock guards the random state and the seeding once AcquireEffectLock
 * has created it.
 */
#include "engine/effect/effect_random.h"

#include <cmath>
#include <cstring>

#include "engine/system/matrix.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

constexpr int kPermutation[256] = {
    225, 155, 210, 108, 175, 199, 221, 144, 203, 116, 70, 213, 69, 158, 33, 252,
    5, 82, 173, 133, 222, 139, 174, 27, 9, 71, 90, 246, 75, 130, 91, 191,
    169, 138, 2, 151, 194, 235, 81, 7, 25, 113, 228, 159, 205, 253, 134, 142,
    248, 65, 224, 217, 22, 121, 229, 63, 89, 103, 96, 104, 156, 17, 201, 129,
    36, 8, 165, 110, 237, 117, 231, 56, 132, 211, 152, 20, 181, 111, 239, 218,
    170, 163, 51, 172, 157, 47, 80, 212, 176, 250, 87, 49, 99, 242, 136, 189,
    162, 115, 44, 43, 124, 94, 150, 16, 141, 247, 32, 10, 198, 223, 255, 72,
    53, 131, 84, 57, 220, 197, 58, 50, 208, 11, 241, 28, 3, 192, 62, 202,
    18, 215, 153, 24, 76, 41, 15, 179, 39, 46, 55, 6, 128, 167, 23, 188,
    106, 34, 187, 140, 164, 73, 112, 182, 244, 195, 227, 13, 35, 77, 196, 185,
    26, 200, 226, 119, 31, 123, 168, 125, 249, 68, 183, 230, 177, 135, 160, 180,
    12, 1, 243, 148, 102, 166, 38, 238, 251, 37, 240, 126, 64, 74, 161, 40,
    184, 149, 171, 178, 101, 66, 29, 59, 146, 61, 254, 107, 42, 86, 154, 4,
    236, 232, 120, 21, 233, 209, 45, 98, 193, 114, 78, 19, 206, 14, 118, 127,
    48, 79, 147, 85, 30, 207, 219, 54, 88, 234, 190, 122, 95, 67, 143, 109,
    137, 214, 145, 93, 92, 100, 245, 0, 216, 186, 60, 83, 105, 97, 204, 52,
};

// Cube roots of 1, 2 and 4, indexed by the exponent remainder in CubeRoot.
constexpr float kCubeRootOfTwoPowers[3] = {1.0f, 1.2599211f, 1.587401f};

// Null until the first successful AcquireEffectLock; scopes then run without locking.
CDX9CriticalSection* g_effectLock = nullptr;
std::uint32_t g_randomState = 1;
bool g_valueTableReady = false;
bool g_gradientTableReady = false;
float g_valueTable[256] = {};
S_VECTOR4 g_gradientTable[256] = {};

// Holds the effect lock for a scope when it exists.
class EffectLockScope {
public:
    // Keeps its own copy of the pointer, so the destructor leaves the same lock that was entered
    // even if the global has been cleared in between.
    EffectLockScope() : lock_(g_effectLock) {
        if (lock_ != nullptr) lock_->Enter();
    }
    ~EffectLockScope() {
        if (lock_ != nullptr) lock_->Leave();
    }
    // A copy would leave the lock a second time.
    EffectLockScope(const EffectLockScope&) = delete;
    EffectLockScope& operator=(const EffectLockScope&) = delete;

private:
    CDX9CriticalSection* lock_;
};

// The mask lets callers pass sums and negative indexes directly: -1 reads entry 255. It also makes
// the noise repeat every 256 lattice cells.
int P(int i) { return kPermutation[i & 0xFF]; }
float V(int i) { return g_valueTable[i & 0xFF]; }
const S_VECTOR4& G(int i) { return g_gradientTable[i & 0xFF]; }

// floor as an int; lattice indexes use only their low 8 bits, so far coordinates wrap instead of
// overflowing.
int FloorIndex(float c) {
    const float f = std::floor(c);
    // Converting a float outside the int range is undefined, so such values give cell 0. The
    // negated comparison sends NaN the same way.
    if (!(std::fabs(f) < 2147483520.0f)) return 0;
    return static_cast<int>(f);
}

void AddScaled(S_VECTOR4& out, const S_VECTOR4& v, float s) {
    out.x += v.x * s;
    out.y += v.y * s;
    out.z += v.z * s;
    out.w += v.w * s;
}

S_VECTOR4 Scaled(const S_VECTOR4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }

float ValueOctaves(float x, int octaves, bool signedValues) {
    float sum = 0.0f;
    float a = 1.0f;
    // Each octave has half the amplitude and twice the frequency of the one before. The sum is not
    // normalised: four octaves of unsigned noise can reach 1.875. Zero or fewer octaves give 0.
    for (int k = 0; k < octaves; ++k) {
        // There are 16 cells per unit of x. For x = 0.1, c is 1.6, so the cell is 1, f is 0.6 and
        // the smoothed weight s is 1.8 * 0.36 = 0.648.
        const float c = 16.0f * x;
        const int X = FloorIndex(c);
        const float f = c - std::floor(c);
        const float s = (3.0f - 2.0f * f) * f * f;
        // The signed form maps the blended value from 0..1 to -1..1; the weights add up to 1, so
        // subtracting 1 once is enough.
        const float v = signedValues ? 2.0f * V(P(X)) * (1.0f - s) + 2.0f * V(P(X + 1)) * s - 1.0f
                                     : V(P(X)) * (1.0f - s) + V(P(X + 1)) * s;
        sum += a * v;
        a *= 0.5f;
        x *= 2.0f;
    }
    return sum;
}

// One octave of LatticeNoise.
S_VECTOR4 LatticeOctave(const S_VECTOR4& p, int d) {
    const float c[4] = {16.0f * p.x, 16.0f * p.y, 16.0f * p.z, 16.0f * p.w};
    int lower[4] = {};
    int index[4] = {};
    float w[4] = {};
    bool atLower[4] = {};
    for (int j = 0; j < d; ++j) {
        lower[j] = FloorIndex(c[j]);
        index[j] = lower[j];
        // Starts as the weight of the lower corner, which is 1 at the lattice point and falls
        // linearly towards the next one.
        w[j] = 1.0f - (c[j] - std::floor(c[j]));
        atLower[j] = true;
    }
    S_VECTOR4 out{};
    const int corners = 1 << d;
    for (int corner = 0; corner < corners; ++corner) {
        float weight = 1.0f;
        for (int j = 0; j < d; ++j) weight *= w[j];
        // Folds the coordinates one at a time through the permutation, so each corner's entry
        // depends on its cell position in all d dimensions.
        int h = index[0];
        for (int j = 1; j < d; ++j) h = P(h) + index[j];
        AddScaled(out, G(P(h)), weight);
        // Next corner, counting in binary from dimension 0.
        for (int j = 0; j < d; ++j) {
            // Flipping the weight switches between the lower and upper corner in either direction.
            // A dimension already at its upper corner returns to the lower one and carries on to
            // the next; in two dimensions the order is (0,0), (1,0), (0,1), (1,1).
            w[j] = 1.0f - w[j];
            if (atLower[j]) {
                atLower[j] = false;
                index[j] = lower[j] + 1;
                break;
            }
            atLower[j] = true;
            index[j] = lower[j];
        }
    }
    return out;
}

// One octave of DifferenceNoise4.
S_VECTOR4 DifferenceOctave(const S_VECTOR4& p) {
    const int X = FloorIndex(16.0f * p.x);
    const int Y = FloorIndex(16.0f * p.y);
    const int Z = FloorIndex(16.0f * p.z);
    const int W = FloorIndex(16.0f * p.w);
    const float f = 16.0f * p.w - std::floor(16.0f * p.w);
    // The hash takes z first, then y, x and w. Changing that order would give a different pattern
    // from the same table.
    auto v = [](int x, int y, int z, int w) { return V(P(P(P(P(z) + y) + x) + w)); };
    S_VECTOR4 out{};
    // Only w is interpolated, between its two neighbouring layers. In x, y and z the result is the
    // step to the next lattice value, so it stays constant across a cell in those directions.
    const int layers[2] = {W + 1, W};
    const float weights[2] = {f, 1.0f - f};
    for (int l = 0; l < 2; ++l) {
        const int wl = layers[l];
        const float base = v(X, Y, Z, wl);
        out.x += (v(X + 1, Y, Z, wl) - base) * weights[l];
        out.y += (v(X, Y + 1, Z, wl) - base) * weights[l];
        out.z += (v(X, Y, Z + 1, wl) - base) * weights[l];
    }
    out.w = 0.0f;
    return out;
}

}  // namespace

bool AcquireEffectLock() {
    // Each successful call needs its own ReleaseEffectLock, whether it created the lock or only
    // added a reference.
    if (g_effectLock != nullptr) {
        (void)g_effectLock->AddRef();
        return true;
    }
    CDX9System* system = GetSystem();
    if (system == nullptr) return false;
    g_effectLock = system->CreateCriticalSection();
    return g_effectLock != nullptr;
}

void ReleaseEffectLock() {
    if (g_effectLock == nullptr) return;
    // Kept locally because the global may be null by the time of the final Release.
    CDX9CriticalSection* lock = g_effectLock;
    // The count is lowered under the global resource lock; at 0 the pointer is cleared first, so
    // nobody enters a lock that is going.
    bool last = false;
    {
        platform::CriticalSection& resource = GetGlobalResourceLock();
        resource.Enter();
        last = lock->GetRefCount() == 1;
        if (last) g_effectLock = nullptr;
        resource.Leave();
    }
    (void)lock->Release();
}

CDX9CriticalSection* GetEffectLock() { return g_effectLock; }

float EffectRandom() {
    // The seeding functions call this while holding the lock, so it must allow the same thread to
    // enter again.
    const EffectLockScope scope;
    // The state wraps modulo 2^32. Only the high 16 bits are returned, as the low bits of such a
    // generator repeat after short periods. From state 1 the next is 69070, whose high half is 1,
    // giving 1/65535. Both 0 and 1 can be returned.
    g_randomState = g_randomState * 69069u + 1u;
    return static_cast<float>(g_randomState >> 16) / 65535.0f;
}

std::uint32_t GetEffectRandomState() { return g_randomState; }

void SeedValueTable(std::uint32_t seed) {
    // Once the table is ready, a further call changes nothing, not even the random state, whatever
    // its seed.
    if (g_valueTableReady) return;
    const EffectLockScope scope;
    // Restarts the sequence that EffectRandom shares with its other callers; they continue from
    // wherever the filling ends.
    g_randomState = seed;
    g_valueTableReady = true;
    for (float& v : g_valueTable) v = EffectRandom();
}

void SeedGradientTable(std::uint32_t seed) {
    if (g_gradientTableReady) return;
    const EffectLockScope scope;
    g_randomState = seed;
    g_gradientTableReady = true;
    S_VECTOR4 sum{};
    for (S_VECTOR4& g : g_gradientTable) {
        // Three separate statements fix the order of the draws, so a given seed gives the same
        // table.
        const float u1 = EffectRandom();
        const float u2 = EffectRandom();
        const float u3 = EffectRandom();
        // Volume grows with the cube of the radius, so the cube root spreads the points evenly
        // through the unit ball: 0.125 gives a radius of 0.5. An even z with an even angle does
        // the same over directions.
        const float r = CubeRoot(u1);
        const float angle = u2 * 6.2831855f;
        const float z = (u3 - 0.5f) * 2.0f;
        const float s = std::sqrt(1.0f - z * z);
        float sine = 0.0f;
        float cosine = 0.0f;
        SinCos(angle, &sine, &cosine);
        g = {r * s * sine, r * s * cosine, r * z, 0.0f};
        AddScaled(sum, g, 1.0f);
    }
    // The factor is 1/256. Subtracting the mean makes the entries add up to about zero, so the
    // noise has no built-in drift; a vector may end up slightly longer than 1.
    const S_VECTOR4 mean = Scaled(sum, 0.00390625f);
    for (S_VECTOR4& g : g_gradientTable) AddScaled(g, mean, -1.0f);
}

bool IsValueTableReady() { return g_valueTableReady; }
bool IsGradientTableReady() { return g_gradientTableReady; }
float ValueTableEntry(int i) { return V(i); }
S_VECTOR4 GradientTableEntry(int i) { return G(i); }

float CubeRoot(float x) {
    const float sign = x < 0.0f ? -1.0f : 1.0f;
    const float a = std::fabs(x);
    // Zero, infinity and NaN are answered early, as they have no mantissa and exponent to work
    // with below.
    if (a == 0.0f) return 0.0f;
    if (!std::isfinite(a)) return x;
    int e = 0;
    const float m = std::frexp(a, &e);  // a = m 2^e, m in [0.5, 1)
    const float t = m - 0.75f;
    // Approximates the cube root of m by a polynomial around 0.75, where t is 0.
    const float c = 0.90856028f + t * (0.40380457f + t * (-0.17946871f + t * (0.13293977f + t * -0.11816869f)));
    // Rounds down for negative exponents as well, so k stays 0, 1 or 2: e = -1 gives q = -1 and k
    // = 2. For x = 8, m is 0.5 and e is 4, so q = 1, k = 1 and the result is about 0.7937 * 1.2599
    // * 2 = 2.
    const int q = e >= 0 ? e / 3 : -((-e + 2) / 3);  // floor(e / 3)
    const int k = e - 3 * q;
    return sign * kCubeRootOfTwoPowers[k] * c * std::ldexp(1.0f, q);
}

int Permute(int i) { return P(i); }

float ValueNoise1(float x, int octaves) { return ValueOctaves(x, octaves, false); }

float SignedValueNoise1(float x, int octaves) { return ValueOctaves(x, octaves, true); }

void GradientNoise1(S_VECTOR4& out, float x, int octaves, int row) {
    auto octave = [row](float c) {
        // The row shifts the lattice index, so one table gives several tracks: in the first
        // octave, row 1 at x equals row 0 at x + 1/16.
        const int X = FloorIndex(c) + row;
        const float f = c - std::floor(c);
        const float s = (3.0f - 2.0f * f) * f * f;
        S_VECTOR4 v = Scaled(G(P(X)), 1.0f - s);
        AddScaled(v, G(P(X + 1)), s);
        return v;
    };
    // The first octave is computed outside the loop, so an octave count below 1 still gives one
    // octave; the two functions below do the same.
    S_VECTOR4 sum = octave(16.0f * x);
    float b = 1.0f;
    float weight = 1.0f;
    for (int k = 1; k < octaves; ++k) {
        b *= 2.0f;
        weight *= 0.5f;
        AddScaled(sum, octave(16.0f * b * x), weight);
    }
    out = sum;
}

void LatticeNoise(S_VECTOR4& out, const S_VECTOR4& p, float amplitude, int octaves, int dimensions) {
    // Limited to 1 to 4, the components a vector has; components beyond the chosen count are
    // ignored.
    const int d = dimensions < 1 ? 1 : (dimensions > 4 ? 4 : dimensions);
    S_VECTOR4 sum = Scaled(LatticeOctave(p, d), amplitude);
    float scale = 1.0f;
    float weight = amplitude;
    for (int k = 1; k < octaves; ++k) {
        scale *= 2.0f;
        weight *= 0.5f;
        AddScaled(sum, LatticeOctave(Scaled(p, scale), d), weight);
    }
    // Written only after the last read of p, so out and p may be the same vector.
    out = sum;
}

void DifferenceNoise4(S_VECTOR4& out, const S_VECTOR4& p, float amplitude, int octaves) {
    S_VECTOR4 sum = Scaled(DifferenceOctave(p), amplitude);
    float scale = 1.0f;
    float weight = amplitude;
    for (int k = 1; k < octaves; ++k) {
        scale *= 2.0f;
        weight *= 0.5f;
        AddScaled(sum, DifferenceOctave(Scaled(p, scale)), weight);
    }
    out = sum;
}

// Clearing the ready flags lets both tables be seeded again. The lock and its references are left
// alone.
void ResetEffectRandom() {
    g_randomState = 1;
    g_valueTableReady = false;
    g_gradientTableReady = false;
    std::memset(g_valueTable, 0, sizeof g_valueTable);
    std::memset(g_gradientTable, 0, sizeof g_gradientTable);
}

namespace test_hooks {

// Sets the state without taking the lock; the next EffectRandom advances from it, so a state of 0
// gives 0.0 next.
void SetEffectRandomState(std::uint32_t state) { g_randomState = state; }

}  // namespace test_hooks

}  // namespace vhgl
