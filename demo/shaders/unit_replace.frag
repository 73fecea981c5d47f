// The demo replace-colour library's pixel program: a far figure's sprite, one frame of its
// sprite picture (stage 0). The quad's coordinates (v_texcoord0.xy, 0-1 across and up) cover one
// 64 x 96 frame whose top-left corner, in pixels of the picture from its top-left, is the copy's
// frame (v_texcoord0.zw). The picture's white coat takes vReplaceColor, the side's colour; the
// rest keeps its own colours; all at the copy's shade (v_color0). The clear ground is not drawn.
//
//@ float4 vReplaceColor
//@ sampler sStage0 0

uniform sampler2D sStage0;

void main() {
    vec2 size = vec2(textureSize(sStage0, 0));
    vec2 p = clamp(v_texcoord0.xy, vec2(0.0), vec2(1.0));
    vec2 at = v_texcoord0.zw + vec2(p.x * 63.0 + 0.5, (1.0 - p.y) * 95.0 + 0.5);
    vec4 c = texture(sStage0, at / size);
    if (c.a < 0.5) discard;
    float coat = smoothstep(0.8, 0.95, min(c.r, min(c.g, c.b)));
    vec3 shade = min(v_color0.rgb, vec3(1.0));
    o_color0 = vec4(mix(c.rgb, vReplaceColor.rgb, coat) * shade, 1.0);
}
