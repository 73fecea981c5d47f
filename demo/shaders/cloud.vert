// The demo cloud-plane library's vertex program. A grid vertex (u, v) lands at the grid's corner
// plus (u, v) times its size; the plane bows down away from its centre (vRange.w high at the
// centre, falling by vRange.z times the squared distance) and fades out towards the extent
// (vRange.x is 1 / size squared). The two layers' coordinates are the grid coordinate times the
// layer's scale plus its offset.
//
//@ matrix mW2P
//@ float4 vPosOf
//@ float4 vTexOf 2
//@ float4 vRange
//@ float4 cDif

void main() {
    vec2 uv = a_position.xy;
    vec2 xz = vec2(vPosOf.z, vPosOf.w) + uv * vPosOf.xy;
    vec2 centre = vec2(vPosOf.z, vPosOf.w) + 0.5 * vPosOf.xy;
    vec2 d = xz - centre;
    float r2 = dot(d, d);
    float y = vRange.w + vRange.z * r2;
    gl_Position = vec4(xz.x, y, xz.y, 1.0) * mW2P;
    float edge = clamp(1.0 - r2 * vRange.x, 0.0, 1.0);
    v_color0 = vec4(cDif.rgb, cDif.a * vRange.y * edge);
    v_texcoord0 = vec4(uv * vTexOf[0].xy + vTexOf[1].xy, uv * vTexOf[0].zw + vTexOf[1].zw);
    v_fog = 1.0;
}
