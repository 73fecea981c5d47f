// The scene with an effect layer added, the layer scaled by cLayerScale.
//
//@ sampler sScene 0
//@ sampler sLayer 1
//@ float cLayerScale

uniform sampler2D sScene;
uniform sampler2D sLayer;

void main() {
    vec4 c = texture(sScene, v_texcoord0.xy);
    o_color0 = vec4(c.rgb + texture(sLayer, v_texcoord0.xy).rgb * cLayerScale, c.a);
}
