// The demo fog-volume mask's vertex program: the unit sphere placed by mL2W (three rows, as in
// material.vert) and seen through mW2P.
//
//@ float4 mL2W 3
//@ matrix mW2P

void main() {
    vec4 p = vec4(a_position.xyz, 1.0);
    vec3 world = vec3(dot(p, mL2W[0]), dot(p, mL2W[1]), dot(p, mL2W[2]));
    gl_Position = vec4(world, 1.0) * mW2P;
}
