// The depth-of-field merge: the weight of the scene's depth, looked up in the one-row weight
// table, written to the scene's alpha (the functor masks the colour).
//
//@ sampler sDepth 0
//@ sampler sWeight 1

uniform sampler2D sDepth;
uniform sampler2D sWeight;

void main() {
    float depth = texture(sDepth, v_texcoord0.xy).r;
    o_color0 = vec4(0.0, 0.0, 0.0, texture(sWeight, vec2(depth, 0.5)).r);
}
