// The demo unit cloth library's vertex program: as stage_model.vert (a rigid mesh placed by bone 0
// of the palette, its face colour lit by a fixed sun), and the mesh's texture coordinates passed
// on.
//
//@ float4 mL2W 3
//@ matrix mW2P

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
    v_texcoord0 = vec4(a_texcoord0.xy, 0.0, 1.0);
    v_fog = 1.0;
}
