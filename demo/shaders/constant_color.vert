// The demo constant-colour library's vertex program: the surface (mL2W as in material.vert) seen
// through mW2P. The coloured form passes on the vertex's colour where the material takes it
// (vDiffSrc.x), its first texture coordinate, and the fog's visibility at the eye's distance.
//
//@ float4 mL2W 3
//@ matrix mW2P
//@ float4 vDiffSrc if COLOURED
//@ float4 vEye if COLOURED
//@ float4 fog if COLOURED

void main() {
    vec4 p = vec4(a_position.xyz, 1.0);
    vec3 world = vec3(dot(p, mL2W[0]), dot(p, mL2W[1]), dot(p, mL2W[2]));
    gl_Position = vec4(world, 1.0) * mW2P;
#ifdef COLOURED
    v_color0 = mix(vec4(1.0), a_color0, vDiffSrc.x);
    v_texcoord0 = a_texcoord0;
    v_fog = clamp(fog.x * length(world - vEye.xyz) + fog.y, 0.0, 1.0);
#else
    v_color0 = a_color0;
#endif
}
