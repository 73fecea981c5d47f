// One pass of a star line: eight samples along the line, each tinted by its star weight, the sum
// scaled by the merge weight.
//
//@ sampler sSrc 0
//@ float4 g_vStarWeight 8
//@ float g_fStarMergeWeight

uniform sampler2D sSrc;

void main() {
    vec4 c = texture(sSrc, v_texcoord0.xy) * g_vStarWeight[0] + texture(sSrc, v_texcoord0.zw) * g_vStarWeight[1] +
             texture(sSrc, v_texcoord1.xy) * g_vStarWeight[2] + texture(sSrc, v_texcoord1.zw) * g_vStarWeight[3] +
             texture(sSrc, v_texcoord2.xy) * g_vStarWeight[4] + texture(sSrc, v_texcoord2.zw) * g_vStarWeight[5] +
             texture(sSrc, v_texcoord3.xy) * g_vStarWeight[6] + texture(sSrc, v_texcoord3.zw) * g_vStarWeight[7];
    o_color0 = vec4(c.rgb * g_fStarMergeWeight, 1.0);
}
