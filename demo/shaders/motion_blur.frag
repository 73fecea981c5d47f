// The demo motion-blur library's pixel program: the screen motion since the previous frame
// (half the clip-space move, so a move across the whole screen is 1), weighted by its length
// (full at 1/16 of the screen) and premultiplied for the blend of one over inverse source alpha.
// TRAIL: the blur texture's colour instead of the encoded motion.
//
//@ sampler sStage0 0 if TRAIL

#ifdef TRAIL
uniform sampler2D sStage0;
#endif

void main() {
    vec2 now = v_texcoord1.xy / v_texcoord1.w;
    vec2 before = v_texcoord2.xy / v_texcoord2.w;
    vec2 motion = (now - before) * 0.5;
    float amount = clamp(length(motion) * 16.0, 0.0, 1.0);
#ifdef TRAIL
    vec2 uv = vec2(now.x * 0.5 + 0.5, 0.5 - now.y * 0.5);
    o_color0 = vec4(texture(sStage0, uv).rgb * amount, amount);
#else
    o_color0 = vec4(vec3(motion * 0.5 + 0.5, 0.0) * amount, amount);
#endif
}
