// Brightness and contrast: every colour channel scaled by ccSc and moved by ccOff (the functor
// derives both from cBrightness, cContrast and cAverage).
//
//@ sampler sSrc 0
//@ float3 ccSc
//@ float3 ccOff

uniform sampler2D sSrc;

void main() {
    vec4 c = texture(sSrc, v_texcoord0.xy);
    o_color0 = vec4(c.rgb * ccSc + ccOff, c.a);
}
