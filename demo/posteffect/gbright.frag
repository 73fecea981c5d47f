// What the bloom spreads: the part of the scene above fMaxLum.
//
//@ sampler sSrc 0
//@ float fMaxLum

uniform sampler2D sSrc;

void main() {
    vec4 c = texture(sSrc, v_texcoord0.xy);
    o_color0 = vec4(max(c.rgb - vec3(fMaxLum), vec3(0.0)), 1.0);
}
