// The demo material library's vertex program. Lines starting with "//@" list the constants the
// program reads (type, name, elements), optionally only "if" or "unless" a variant word is set;
// the builder numbers their registers in this order.
//
// Register meanings the library fixes:
// - mL2W holds the bone palette, three float4 per bone: the columns of the bone's 4 x 3 world
//   matrix, so a point's world x is dot((p, 1), mL2W[3 b]); a rigid mesh uses bone 0;
// - litDir[i] is the direction a directional light shines in (from the light into the scene),
//   litCol[i] its colour; point lights take litPos[i] (their position), the colour after the
//   directional ones in litCol, and litAtt[i] = (a0, a1, a2, 0): the light is divided by
//   a0 + a1 d + a2 d^2 at distance d;
// - the lit colour is cDiff x (ambLit + the sum over the lights of max(0, n . l) x colour),
//   alpha cDiff.a;
// - with fog, v_fog is the visibility clamp(fog.x x d + fog.y, 0, 1) at the eye distance d.
//
//@ float4 mL2W 3 unless SKIN
//@ float4 mL2W 192 if SKIN
//@ matrix mW2P
//@ float4 vEye
//@ float4 cDiff
//@ float4 ambLit
//@ float4 fog if FOG
//@ float4 litDir 4 if SUN
//@ float4 litCol 4 if SUN
//@ int nDirLit if SUN
//@ float4 litPos 4 if LAMP
//@ float4 litCol 4 if LAMP
//@ float4 litAtt 4 if LAMP
//@ int nPtLit if LAMP
//@ float4 wmask 2 if SKIN

vec3 Palette(int bone, vec4 p) {
    return vec3(dot(p, mL2W[3 * bone]), dot(p, mL2W[3 * bone + 1]), dot(p, mL2W[3 * bone + 2]));
}

void main() {
    vec4 p = vec4(a_position.xyz, 1.0);
    vec4 n = vec4(a_normal.xyz, 0.0);
#ifdef SKIN
    vec3 world = vec3(0.0);
    vec3 normal = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        float w = a_blendweight[k] * wmask[0][k];
        int bone = int(a_blendindices[k] + 0.5);
        world += w * Palette(bone, p);
        normal += w * Palette(bone, n);
    }
#else
    vec3 world = Palette(0, p);
    vec3 normal = Palette(0, n);
#endif
    normal = normalize(normal);
    gl_Position = vec4(world, 1.0) * mW2P;
    vec3 light = ambLit.rgb;
#ifdef SUN
    for (int i = 0; i <= nDirLit && i < 4; ++i) {
        light += max(0.0, dot(normal, -litDir[i].xyz)) * litCol[i].rgb;
    }
#endif
#ifdef LAMP
    for (int i = 0; i <= nPtLit && i < 4; ++i) {
        vec3 toLight = litPos[i].xyz - world;
        float d = length(toLight);
        float attenuation = litAtt[i].x + litAtt[i].y * d + litAtt[i].z * d * d;
        light += max(0.0, dot(normal, toLight / max(d, 1e-6))) * litCol[i].rgb / max(attenuation, 1e-6);
    }
#endif
    v_color0 = vec4(cDiff.rgb * light, cDiff.a);
    v_texcoord0 = a_texcoord0;
    v_texcoord1 = vec4(reflect(normalize(world - vEye.xyz), normal), 0.0);
#ifdef FOG
    v_fog = clamp(fog.x * length(world - vEye.xyz) + fog.y, 0.0, 1.0);
#else
    v_fog = 1.0;
#endif
}
