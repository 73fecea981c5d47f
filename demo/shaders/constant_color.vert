// The demo constant-colour library's vertex program: the surface (mL2W as in material.vert) seen
// through mW2P, its vertex colour passed on for the faded form and its texture coordinate for the
// textured one.
//
//@ float4 mL2W 3
//@ matrix mW2P

void main() {
    vec4 p = vec4(a_position.xyz, 1.0);
    vec3 world = vec3(dot(p, mL2W[0]), dot(p, mL2W[1]), dot(p, mL2W[2]));
    gl_Position = vec4(world, 1.0) * mW2P;
    v_color0 = a_color0;
#ifdef TEXTURED
    v_texcoord0 = a_texcoord0;
#endif
}
