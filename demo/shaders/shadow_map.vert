// The demo shadow-map library's vertex program: the caster through the bone palette (mL2W as in
// material.vert), with INST then by its copy's world matrix, and the light's view-projection
// (mW2P during a shadow pass). The light-space
// depth z / w goes to the pixel program in v_texcoord1.
//
//@ float4 mL2W 3 unless SKIN
//@ float4 mL2W 192 if SKIN
//@ matrix mW2P
//@ float4 wmask 2 if SKIN

vec3 Palette(int bone, vec4 p) {
    return vec3(dot(p, mL2W[3 * bone]), dot(p, mL2W[3 * bone + 1]), dot(p, mL2W[3 * bone + 2]));
}

#ifdef INST
// A copy of a model drawn many at once: placed by its own world matrix, which comes with the
// instance stream (a_texcoord3-5: the columns of its 4 x 3 part).
vec3 PlaceCopy(vec4 p) {
    return vec3(dot(p, a_texcoord3), dot(p, a_texcoord4), dot(p, a_texcoord5));
}
#endif

void main() {
    vec4 p = vec4(a_position.xyz, 1.0);
#ifdef SKIN
    vec3 world = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        float w = a_blendweight[k] * wmask[0][k];
        world += w * Palette(int(a_blendindices[k] + 0.5), p);
    }
#else
    vec3 world = Palette(0, p);
#endif
#ifdef INST
    world = PlaceCopy(vec4(world, 1.0));
#endif
    gl_Position = vec4(world, 1.0) * mW2P;
    v_texcoord0 = a_texcoord0;
    v_texcoord1 = vec4(gl_Position.z, gl_Position.w, 0.0, 1.0);
}
