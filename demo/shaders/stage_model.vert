// The demo stage model library's vertex program: a rigid mesh placed by bone 0 of the palette
// (mL2W: the columns of its 4 x 3 world matrix), its face colour lit by a fixed sun.
//
// The lit colour is the vertex colour times (0.55 + 0.45 max(0, n . l)), l the direction towards
// the sun; alpha is the vertex's. With SHADOW, v_texcoord5 is the shadow-texture coordinate
// (mW2S: world to shadow texture, x and y in 0..1, z the light-space depth).
//
//@ float4 mL2W 3
//@ matrix mW2P
//@ matrix mW2S if SHADOW

vec3 Place(vec4 p) {
    return vec3(dot(p, mL2W[0]), dot(p, mL2W[1]), dot(p, mL2W[2]));
}

void main() {
    vec3 world = Place(vec4(a_position.xyz, 1.0));
    vec3 normal = normalize(Place(vec4(a_normal.xyz, 0.0)));
    gl_Position = vec4(world, 1.0) * mW2P;
    vec3 toSun = normalize(vec3(0.45, 0.8, -0.4));
    float light = 0.55 + 0.45 * max(0.0, dot(normal, toSun));
    v_color0 = vec4(a_color0.rgb * light, a_color0.a);
    v_texcoord0 = vec4(0.0, 0.0, 0.0, 1.0);
    v_fog = 1.0;
#ifdef SHADOW
    v_texcoord5 = vec4(world, 1.0) * mW2S;
#endif
}
