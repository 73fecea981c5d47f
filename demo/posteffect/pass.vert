// The pass vertex program of every sampling kind: the screen quad moved by g_vPosOffset, its
// texture coordinate scaled and offset by g_vTexParam, and SAMPLES vectors of offsets (two sample
// coordinates each) added to it, one vector per output. The builder adds g_vUVOffsetSampling
// with SAMPLES vectors for the sampling kinds and defines SAMPLES.
//
//@ float4 g_vPosOffset
//@ float4 g_vTexParam

void main() {
    vec2 p = a_position.xy + g_vPosOffset.xy;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.5, 1.0);
    vec4 uv = (a_texcoord0.xy * g_vTexParam.xy + g_vTexParam.zw).xyxy;
#if SAMPLES == 0
    v_texcoord0 = uv;
#else
    v_texcoord0 = uv + g_vUVOffsetSampling[0];
#endif
#if SAMPLES > 1
    v_texcoord1 = uv + g_vUVOffsetSampling[1];
#endif
#if SAMPLES > 2
    v_texcoord2 = uv + g_vUVOffsetSampling[2];
#endif
#if SAMPLES > 3
    v_texcoord3 = uv + g_vUVOffsetSampling[3];
#endif
#if SAMPLES > 4
    v_texcoord4 = uv + g_vUVOffsetSampling[4];
#endif
#if SAMPLES > 5
    v_texcoord5 = uv + g_vUVOffsetSampling[5];
#endif
#if SAMPLES > 6
    v_texcoord6 = uv + g_vUVOffsetSampling[6];
#endif
#if SAMPLES > 7
    v_texcoord7 = uv + g_vUVOffsetSampling[7];
#endif
}
