// The bloom laid over the scene, into the glow target: the bright part blurred in a small cross,
// weighted by fBloomWeight; left out while the weight is zero (see gglow.frag).
//
//@ sampler sBright 0
//@ float fBloomWeight

uniform sampler2D sBright;

void main() {
    vec2 uv = v_texcoord0.xy;
    vec3 bloom = vec3(0.0);
#ifdef ZSET_fBloomWeight
    for (int i = -2; i <= 2; ++i) {
        bloom += texture(sBright, uv + vec2(float(i) * 0.004, 0.0)).rgb;
        bloom += texture(sBright, uv + vec2(0.0, float(i) * 0.006)).rgb;
    }
    bloom *= fBloomWeight / 10.0;
#endif
    o_color0 = vec4(bloom, 1.0);
}
