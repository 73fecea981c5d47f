// The demo instanced stage model program: a rigid mesh placed within its model by bone 0 of the
// palette (mL2W), then on the map by the copy's world matrix (a_texcoord3-5: the columns of its
// 4 x 3 part), its face colour lit by the fixed sun of stage_model.vert and scaled by the copy's
// colour (a_color1).
//
//@ float4 mL2W 3
//@ matrix mW2P

vec3 Place(vec4 p) {
    return vec3(dot(p, mL2W[0]), dot(p, mL2W[1]), dot(p, mL2W[2]));
}

vec3 PlaceCopy(vec4 p) {
    return vec3(dot(p, a_texcoord3), dot(p, a_texcoord4), dot(p, a_texcoord5));
}

void main() {
    vec3 world = PlaceCopy(vec4(Place(vec4(a_position.xyz, 1.0)), 1.0));
    vec3 normal = normalize(PlaceCopy(vec4(Place(vec4(a_normal.xyz, 0.0)), 0.0)));
    gl_Position = vec4(world, 1.0) * mW2P;
    vec3 toSun = normalize(vec3(0.45, 0.8, -0.4));
    float light = 0.55 + 0.45 * max(0.0, dot(normal, toSun));
    v_color0 = vec4(a_color0.rgb * light * a_color1.rgb, a_color0.a);
    v_texcoord0 = vec4(0.0, 0.0, 0.0, 1.0);
    v_fog = 1.0;
}
