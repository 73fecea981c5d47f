// The scene with the glow (texGlow, half the screen's size) added, through the look's tone map.
//
//@ sampler sScene 0
//@ sampler sGlow 1
//@ sampler sDark 2
//@ float fExposure
//@ float fGamma
//@ float fSaturate
//@ float fValue

uniform sampler2D sScene;
uniform sampler2D sGlow;
uniform sampler2D sDark;

vec3 ToneMap(vec3 c) {
    vec3 x = clamp(c * (fExposure / 3.0), 0.0, 1.0);
    float grey = dot(x, vec3(0.299, 0.587, 0.114));
    x = mix(vec3(grey), x, fSaturate) * fValue;
    return pow(clamp(x, 0.0, 1.0), vec3(fGamma));
}

void main() {
    vec4 c = texture(sScene, v_texcoord0.xy);
    vec3 glow = texture(sGlow, v_texcoord0.xy).rgb;
    float dark = mix(0.85, 1.0, texture(sDark, v_texcoord0.xy).r);
    o_color0 = vec4(ToneMap(c.rgb + glow) * dark, c.a);
}
