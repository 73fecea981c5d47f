// The demo water library's vertex program: a rigid surface (mL2W as in material.vert) seen
// through mW2P. The ripples' texture coordinate is the world point across the surface (x and z),
// one tile of the ripples map over 32 times the animation's scale: stream water scrolls by the
// offset swTrs.zw; calm water scales by cwTrs.x and slides by the phase, one way for the ripples
// (v_texcoord0.xy) and the other for a second copy (v_texcoord0.zw). The world point through
// wtW2T, the world to the reflection's texture, goes to the pixel program in v_texcoord2 (its z the
// w of the projection, which the pixel divides by), the world point itself in v_texcoord1.
// (wtW2E and the light model are the pixel program's: one name cannot be a constant of both
// programs.) RIVER: the river's vertex colour goes along, its alpha the fade of a river's open end.
//
//@ float4 mL2W 3
//@ matrix mW2P
//@ float4 wtW2T 3
//@ float4 swTrs unless CALM
//@ float4 cwTrs if CALM

void main() {
    vec4 p = vec4(a_position.xyz, 1.0);
    vec4 world = vec4(dot(p, mL2W[0]), dot(p, mL2W[1]), dot(p, mL2W[2]), 1.0);
    gl_Position = world * mW2P;
    const float kRippleTile = 32.0;
#ifdef CALM
    vec2 s = world.xz * (cwTrs.x / kRippleTile);
    v_texcoord0 = vec4(s + vec2(cwTrs.y, 0.0), s.yx + vec2(cwTrs.z, 0.0));
#else
    vec2 t = world.xz / (kRippleTile * max(swTrs.x, 1.0));
    v_texcoord0 = vec4(t + swTrs.zw, t.yx + 0.5 * swTrs.wz);
#endif
    v_texcoord1 = world;
    v_texcoord2 = vec4(dot(world, wtW2T[0]), dot(world, wtW2T[1]), dot(world, wtW2T[2]), 1.0);
#ifdef RIVER
    v_color0 = a_color0;
#endif
}
