// A blur along the pass's offsets: eight samples, weighted by gBlurWeights.
//
//@ sampler sSrc 0
//@ float4 gBlurWeights 2

uniform sampler2D sSrc;

void main() {
    vec4 c = texture(sSrc, v_texcoord0.xy) * gBlurWeights[0].x + texture(sSrc, v_texcoord0.zw) * gBlurWeights[0].y +
             texture(sSrc, v_texcoord1.xy) * gBlurWeights[0].z + texture(sSrc, v_texcoord1.zw) * gBlurWeights[0].w +
             texture(sSrc, v_texcoord2.xy) * gBlurWeights[1].x + texture(sSrc, v_texcoord2.zw) * gBlurWeights[1].y +
             texture(sSrc, v_texcoord3.xy) * gBlurWeights[1].z + texture(sSrc, v_texcoord3.zw) * gBlurWeights[1].w;
    o_color0 = c;
}
