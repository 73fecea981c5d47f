// The demo motion-blur library's vertex program: the vertex through the current palette (mL2W
// as in material.vert) and view-projection, and through the previous frame's palette and
// view-projection; both clip positions go to the pixel program (v_texcoord1 now, v_texcoord2
// before).
//
//@ float4 mL2W 3 unless SKIN
//@ float4 mL2W 96 if SKIN
//@ matrix mW2P
//@ float4 wmask 2 if SKIN
//@ float4 mPrevL2W 96
//@ matrix mPrevW2P

vec3 Now(int bone, vec4 p) {
    return vec3(dot(p, mL2W[3 * bone]), dot(p, mL2W[3 * bone + 1]), dot(p, mL2W[3 * bone + 2]));
}

vec3 Before(int bone, vec4 p) {
    return vec3(dot(p, mPrevL2W[3 * bone]), dot(p, mPrevL2W[3 * bone + 1]), dot(p, mPrevL2W[3 * bone + 2]));
}

void main() {
    vec4 p = vec4(a_position.xyz, 1.0);
#ifdef SKIN
    vec3 now = vec3(0.0);
    vec3 before = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        float w = a_blendweight[k] * wmask[0][k];
        int bone = int(a_blendindices[k] + 0.5);
        now += w * Now(bone, p);
        before += w * Before(bone, p);
    }
#else
    vec3 now = Now(0, p);
    vec3 before = Before(0, p);
#endif
    gl_Position = vec4(now, 1.0) * mW2P;
    v_texcoord0 = a_texcoord0;
    v_texcoord1 = gl_Position;
    v_texcoord2 = vec4(before, 1.0) * mPrevW2P;
}
