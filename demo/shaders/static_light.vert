// The demo static-illumination library's vertex program: a rigid surface (mL2W as in
// material.vert) seen through mW2P, with its shadow-texture coordinate (mW2S: world to shadow
// texture, x and y in 0..1, z the light-space depth) in v_texcoord1.
//
//@ float4 mL2W 3
//@ matrix mW2P
//@ matrix mW2S

void main() {
    vec4 p = vec4(a_position.xyz, 1.0);
    vec3 world = vec3(dot(p, mL2W[0]), dot(p, mL2W[1]), dot(p, mL2W[2]));
    gl_Position = vec4(world, 1.0) * mW2P;
    v_texcoord0 = a_texcoord0;
    v_texcoord1 = vec4(world, 1.0) * mW2S;
}
