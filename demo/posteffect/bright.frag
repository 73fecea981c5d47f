// The bright pass: what lies above cThreshold, scaled back to 0-1.
//
//@ sampler sSrc 0
//@ float cThreshold

uniform sampler2D sSrc;

void main() {
    vec4 c = texture(sSrc, v_texcoord0.xy);
    o_color0 = vec4(max(c.rgb - cThreshold, 0.0) / max(1.0 - cThreshold, 0.001), 1.0);
}
