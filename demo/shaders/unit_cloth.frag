// The demo unit cloth library's pixel program: the figure's texture (stage 0) at the mesh's
// coordinates times the lit vertex colour, with the highlight's rim colour blended over it by its
// alpha.
//
//@ float4 cRim
//@ sampler sStage0 0

uniform sampler2D sStage0;

void main() {
    vec4 c = texture(sStage0, v_texcoord0.xy) * v_color0;
    o_color0 = vec4(mix(c.rgb, cRim.rgb, clamp(cRim.a, 0.0, 1.0)), v_color0.a);
}
