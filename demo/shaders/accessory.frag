// The demo accessory library's pixel program: the stage-0 texture, times the colour
// controller's multiplied colour, plus its added colour.
//
//@ sampler sStage0 0
//@ float3 ccrACol
//@ float3 ccrMCol

uniform sampler2D sStage0;

void main() {
    vec4 c = texture(sStage0, v_texcoord0.xy);
    o_color0 = vec4(c.rgb * ccrMCol + ccrACol, c.a);
}
