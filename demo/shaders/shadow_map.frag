// The demo shadow-map library's pixel program: the caster's light-space depth, in red for a float
// map or packed into the four eight-bit channels (PACK: depth = r + g / 255 + b / 255^2 + a / 255^3).
// For a depth texture map (DEPTH) the rasteriser writes the depth and the colour is not written;
// the alpha goes out as 1, or as the texture's for the device's alpha test.
// Alpha-tested casters (ALPHA) drop the pixels whose texture alpha is not above the mapper's
// alpha reference, the fourth component of sbias.
//
//@ sampler sStage0 0 if ALPHA
//@ float4 sbias if ALPHA

#ifdef ALPHA
uniform sampler2D sStage0;
#endif

void main() {
#ifdef DEPTH
#ifdef ALPHA
    o_color0 = vec4(0.0, 0.0, 0.0, texture(sStage0, v_texcoord0.xy).a);
#else
    o_color0 = vec4(0.0, 0.0, 0.0, 1.0);
#endif
#else
#ifdef ALPHA
    if (texture(sStage0, v_texcoord0.xy).a <= sbias.w) discard;
#endif
    float depth = clamp(v_texcoord1.x / v_texcoord1.y, 0.0, 1.0);
#ifdef PACK
    vec4 bytes = fract(depth * vec4(1.0, 255.0, 65025.0, 16581375.0));
    bytes -= bytes.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
    o_color0 = bytes;
#else
    o_color0 = vec4(depth, 0.0, 0.0, 1.0);
#endif
#endif
}
