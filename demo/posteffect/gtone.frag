// The look's tone map: the scene scaled by the exposure (3 is neutral), held below white, its
// saturation, value and gamma applied; the corners darkened a little by texDark.
//
//@ sampler sScene 0
//@ sampler sDark 1
//@ float fExposure
//@ float fGamma
//@ float fSaturate
//@ float fValue

uniform sampler2D sScene;
uniform sampler2D sDark;

vec3 ToneMap(vec3 c) {
    vec3 x = clamp(c * (fExposure / 3.0), 0.0, 1.0);
    float grey = dot(x, vec3(0.299, 0.587, 0.114));
    x = mix(vec3(grey), x, fSaturate) * fValue;
    return pow(clamp(x, 0.0, 1.0), vec3(fGamma));
}

void main() {
    vec4 c = texture(sScene, v_texcoord0.xy);
    float dark = mix(0.85, 1.0, texture(sDark, v_texcoord0.xy).r);
    o_color0 = vec4(ToneMap(c.rgb) * dark, c.a);
}
