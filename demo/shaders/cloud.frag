// The demo cloud-plane library's pixel program: the two layers, the second weighted by the noise
// scale, tinted and faded by the vertex colour. The trace parameters darken the clouds a little
// where the first layer is thick.
//
//@ sampler sCloud0 0
//@ sampler sCloud1 1
//@ float fNoiseScale
//@ float fAttScale
//@ float4 vTraceParams
//@ float4 vTraceDeltaScale

uniform sampler2D sCloud0;
uniform sampler2D sCloud1;

void main() {
    vec4 a = texture(sCloud0, v_texcoord0.xy);
    vec4 b = texture(sCloud1, v_texcoord0.zw);
    float w = clamp(fNoiseScale, 0.0, 1.0) * 0.5;
    vec4 c = mix(a, b, w);
    float shade = 1.0 - fAttScale * a.a * vTraceParams.w;
    o_color0 = vec4(c.rgb * v_color0.rgb * shade, c.a * v_color0.a);
}
