// The depth-of-field composite: the sharp scene and the blurred one mixed by the scene's alpha
// (the merge pass's weight: 0.5 at the focus, towards 0 in front and 1 behind).
//
//@ sampler sScene 0
//@ sampler sLayer 1

uniform sampler2D sScene;
uniform sampler2D sLayer;

void main() {
    vec4 c = texture(sScene, v_texcoord0.xy);
    float blur = abs(c.a - 0.5) * 2.0;
    o_color0 = vec4(mix(c.rgb, texture(sLayer, v_texcoord0.xy).rgb, blur), 1.0);
}
