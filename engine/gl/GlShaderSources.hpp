/*
 * Holds the renderer's shader texts, which fit together by concatenation and by matching in and
 * out names. kFragmentCommon has no main and declares o_color, fog and lighting, so it must stand
 * before kMeshFragment and kParticleFragment, which use them; the other fragment shaders declare
 * their own o_color and stand alone. Mesh, particle and sky shaders turn display colours into
 * linear light before writing them. The passes that read a finished picture take v_uv from
 * kFullscreenVertex, 0 to 1 across the viewport, and map it to their part of the source through
 * u_rect.
 */
#pragma once
// GLSL bodies shared by the desktop (330 core) and GLES 3 builds: the version line and the
// defines are put in front at compile time. Only the common subset is used: explicit
// attribute and output locations, texture(), no integer attributes, bones as vec4 rows.
namespace engine::gl::shaders {

// Mesh vertex shader. Defines: SKINNED, INSTANCED.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_joints;
layout(location = 5) in vec4 a_weights;
layout(location = 6) in vec4 a_instance0;
layout(location = 7) in vec4 a_instance1;
layout(location = 8) in vec4 a_instance2;
layout(location = 9) in vec4 a_instance3;

uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform vec4 u_uvTransform;  // xy scale, zw offset
uniform float u_time;        // seconds, for wind
uniform float u_wind;        // sway of foliage in metres per metre of height (0: rigid)
#ifdef SKINNED
// Three rows of each bone's affine matrix: 64 bones in 192 vectors fit GLES 3's minimum.
uniform vec4 u_bones[192];
#endif

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_rawUv;
out vec4 v_color;

#ifdef SKINNED
vec3 boneApply(int b, vec4 p) {
    return vec3(dot(u_bones[b * 3], p), dot(u_bones[b * 3 + 1], p), dot(u_bones[b * 3 + 2], p));
}
#endif

void main() {
    vec4 pos = vec4(a_position, 1.0);
    vec4 nrm = vec4(a_normal, 0.0);
#ifdef SKINNED
    ivec4 j = ivec4(a_joints + 0.5);
    vec4 w = a_weights;
    float total = w.x + w.y + w.z + w.w;
    if (total < 1e-4) { w = vec4(1.0, 0.0, 0.0, 0.0); } else { w /= total; }
    vec3 sp = w.x * boneApply(j.x, pos) + w.y * boneApply(j.y, pos) +
              w.z * boneApply(j.z, pos) + w.w * boneApply(j.w, pos);
    vec3 sn = w.x * boneApply(j.x, nrm) + w.y * boneApply(j.y, nrm) +
              w.z * boneApply(j.z, nrm) + w.w * boneApply(j.w, nrm);
    pos = vec4(sp, 1.0);
    nrm = vec4(sn, 0.0);
#endif
    mat4 model = u_model;
#ifdef INSTANCED
    model = u_model * mat4(a_instance0, a_instance1, a_instance2, a_instance3);
#endif
    vec4 world = model * pos;
    if (u_wind > 0.0) {
        // Grass and leaves sway with their height above the plant's root; each plant has its
        // own phase from where it stands, and gusts come and go over the field.
        vec3 root = model[3].xyz;
        float height = max(world.y - root.y, 0.0);
        float phase = dot(root.xz, vec2(0.37, 0.21));
        float gust = 0.6 + 0.4 * sin(u_time * 0.7 + root.x * 0.05);
        vec2 sway = vec2(sin(u_time * 1.9 + phase), cos(u_time * 1.3 + phase * 1.7)) * 0.5 +
                    vec2(sin(u_time * 4.1 + phase * 3.0 + world.y)) * 0.15;
        world.xz += sway * u_wind * gust * height;
    }
    v_worldPos = world.xyz;
    v_normal = mat3(model) * nrm.xyz;
    v_rawUv = a_uv;
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

// Shared fragment helpers: fog, lighting, texture lookup with mesh UVs (v up).
inline constexpr const char* kFragmentCommon = R"(
uniform vec3 u_cameraPos;
uniform float u_fogOn;
uniform vec4 u_fogColor;
uniform float u_fogDensity;
uniform vec4 u_ambient;
uniform vec3 u_sunDir;
uniform vec4 u_sunColor;

layout(location = 0) out vec4 o_color;

// Images are stored top row first; mesh UVs have v = 0 at the bottom of the picture.
vec4 sampleMesh(sampler2D tex, vec2 uv) { return texture(tex, vec2(uv.x, 1.0 - uv.y)); }

// Colours of materials, textures, fog and sky are display values (sRGB); light is added up,
// blended and fogged as linear light, which the frame stores sRGB-encoded.
vec3 toLinear(vec3 c) {
    c = max(c, vec3(0.0));
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}

// The fog of a linear colour at this place: toward the fog's colour with distance, so the
// far hills end in the same colour as the sky's horizon.
vec3 applyFog(vec3 color, vec3 worldPos) {
    float d = u_fogDensity * length(worldPos - u_cameraPos);
    float visibility = exp(-d * d);
    return mix(toLinear(u_fogColor.rgb), color, mix(1.0, visibility, u_fogOn));
}

// Sun shadows: one depth layer per cascade, nearest cascade first.
uniform highp sampler2DArrayShadow u_shadowMap;
uniform mat4 u_shadowMatrix[3];  // world to the layer's texture space (xy) and depth (z)
uniform vec4 u_cascadeFar;       // view distance where each cascade ends
uniform vec4 u_cascadeTexel;     // world size of one texel in each cascade
uniform float u_shadowCount;     // cascades drawn this pass (0: no shadows)
uniform float u_shadowTexel;     // one texel in texture space

float cascadeShadow(int c, vec3 worldPos, vec3 n, float ndl) {
    // Pushed along the normal by about a texel, more on grazing faces: no acne, no gap.
    vec3 p = worldPos + n * u_cascadeTexel[c] * (1.0 + 1.5 * (1.0 - ndl));
    vec4 s = u_shadowMatrix[c] * vec4(p, 1.0);
    if (s.z >= 1.0) return 1.0;
    // Nine bilinear taps make a soft edge about three texels wide.
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(u_shadowMap,
                           vec4(s.xy + vec2(float(x), float(y)) * u_shadowTexel, float(c), s.z));
    return sum / 9.0;
}

float sunShadow(vec3 worldPos, vec3 n, float ndl) {
    int count = int(u_shadowCount + 0.5);
    if (count == 0 || ndl <= 0.0) return 1.0;
    float d = length(worldPos - u_cameraPos);
    int c = 0;
    if (d > u_cascadeFar.x) c = 1;
    if (d > u_cascadeFar.y) c = 2;
    if (c >= count) return 1.0;
    float shadow = cascadeShadow(c, worldPos, n, ndl);
    // The last cascade fades out toward its far end instead of stopping at a line.
    float end = u_cascadeFar[count - 1];
    return mix(shadow, 1.0, smoothstep(end * 0.85, end, d));
}

// Light is rolled off by a filmic curve, so sunlit faces keep their colour instead of clipping
// to white, and shade falls off as it does outdoors.
vec3 filmic(vec3 x) {
    x *= 1.1;  // exposure: mid-grey in sun reads as it did before the curve
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

// A sunlit surface of this colour (display values): its linear light after the filmic curve.
vec3 shade(vec3 albedo, vec3 n, vec3 worldPos) {
    float sun = max(dot(n, -u_sunDir), 0.0);
    // A little more ambient from above than from below reads as sky light.
    vec3 ambient = toLinear(u_ambient.rgb) * (0.8 + 0.2 * n.y);
    vec3 light = ambient + toLinear(u_sunColor.rgb) * sun * sunShadow(worldPos, n, sun);
    return filmic(toLinear(albedo) * light);
}
)";

// Mesh fragment shader. One of KIND_LIT, KIND_UNLIT, KIND_TRANSPARENT, KIND_EMISSIVE,
// KIND_SCOPE, KIND_TERRAIN is defined.
inline constexpr const char* kMeshFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_rawUv;
in vec4 v_color;

uniform vec4 u_color;
uniform vec4 u_emission;
uniform sampler2D u_mainTex;
uniform float u_cutoff;
uniform float u_alphaToCoverage;
uniform float u_rim;
uniform samplerCube u_cube;
uniform float u_hasCube;
uniform float u_reflectivity;
uniform mat3 u_cubeBasis;
#ifdef KIND_TRANSPARENT
uniform float u_water;        // 1: a water surface (ripple, fresnel, sky reflection)
uniform float u_waterTime;
uniform vec4 u_skyZenith;     // the scene sky's colours, for what the water mirrors
uniform vec4 u_skyHorizon;

// A slope field of small wind waves: a few crossing trains, summed as a normal map would be.
vec3 rippleNormal(vec2 p, float t) {
    vec2 slope = vec2(0.0);
    vec2 dirs[4] = vec2[4](vec2(1.0, 0.2), vec2(-0.4, 1.0), vec2(0.7, -0.7), vec2(-1.0, -0.3));
    float freq[4] = float[4](0.9, 1.7, 3.1, 5.3);
    float speed[4] = float[4](0.8, 1.1, 1.6, 2.2);
    for (int i = 0; i < 4; ++i) {
        vec2 d = normalize(dirs[i]);
        float a = 0.06 / freq[i];
        slope += d * a * freq[i] * cos(dot(d, p) * freq[i] + t * speed[i]);
    }
    return normalize(vec3(-slope.x, 1.0, -slope.y));
}

vec4 waterColor(vec4 base, vec3 n) {
    vec3 wn = rippleNormal(v_worldPos.xz, u_waterTime);
    wn = normalize(mix(n, wn, 0.9));
    vec3 view = normalize(v_worldPos - u_cameraPos);
    vec3 r = reflect(view, wn);
    vec3 sky;
    if (u_hasCube > 0.5) sky = texture(u_cube, u_cubeBasis * r).rgb;
    else sky = mix(u_skyHorizon.rgb, u_skyZenith.rgb, pow(clamp(r.y, 0.0, 1.0), 0.6));
    sky = toLinear(sky);
    float cosTheta = clamp(dot(-view, wn), 0.0, 1.0);
    float fresnel = 0.02 + 0.98 * pow(1.0 - cosTheta, 5.0);
    // The sun's glint on the ripple.
    float glint = pow(max(dot(r, -u_sunDir), 0.0), 180.0) * 2.0;
    vec3 body = shade(base.rgb, vec3(0.0, 1.0, 0.0), v_worldPos);
    vec3 color = mix(body, sky, fresnel) + toLinear(u_sunColor.rgb) * glint;
    // Looked at from above the water shows what lies under it; at a grazing angle it mirrors.
    float alpha = mix(base.a, 1.0, fresnel);
    return vec4(color, clamp(alpha, 0.0, 1.0));
}
#endif

#ifdef KIND_TERRAIN
uniform sampler2D u_layer0;
uniform sampler2D u_layer1;
uniform sampler2D u_layer2;
uniform sampler2D u_layer3;
uniform sampler2D u_splat;
uniform vec4 u_layerColor[4];
uniform vec4 u_layerTiling;
uniform vec4 u_layerOn;       // which layers exist
uniform float u_useSplat;
uniform vec4 u_heightBlend;   // x..y high layer (2) fades in, z..w low layer (3) fades out
uniform vec2 u_slopeBlend;    // steep layer (1) fades in between these slopes (1 - n.y)

vec3 layer(sampler2D tex, int i) {
    return sampleMesh(tex, v_rawUv * u_layerTiling[i]).rgb * u_layerColor[i].rgb;
}
#endif

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
#ifdef KIND_TERRAIN
    vec3 albedo = layer(u_layer0, 0);
    vec4 w;
    if (u_useSplat > 0.5) {
        w = sampleMesh(u_splat, v_rawUv);
        float sum = w.x + w.y + w.z + w.w;
        w = sum > 1e-4 ? w / sum : vec4(1.0, 0.0, 0.0, 0.0);
        w *= u_layerOn;
        albedo = albedo * w.x + layer(u_layer1, 1) * w.y + layer(u_layer2, 2) * w.z +
                 layer(u_layer3, 3) * w.w + albedo * (1.0 - (w.x + w.y + w.z + w.w));
    } else {
        float slope = 1.0 - n.y;
        float steep = smoothstep(u_slopeBlend.x, u_slopeBlend.y, slope) * u_layerOn.y;
        float high = smoothstep(u_heightBlend.x, u_heightBlend.y, v_worldPos.y) * u_layerOn.z;
        float low = (1.0 - smoothstep(u_heightBlend.z, u_heightBlend.w, v_worldPos.y)) *
                    u_layerOn.w;
        albedo = mix(albedo, layer(u_layer3, 3), low);
        albedo = mix(albedo, layer(u_layer2, 2), high);
        albedo = mix(albedo, layer(u_layer1, 1), steep);
    }
    vec3 color = shade(albedo * u_color.rgb, n, v_worldPos);
    o_color = vec4(applyFog(color, v_worldPos), 1.0);
#else
    vec4 base = sampleMesh(u_mainTex, v_uv) * u_color * v_color;
#if defined(KIND_LIT) || defined(KIND_TRANSPARENT)
    if (u_alphaToCoverage > 0.5) {
        // Alpha sharpened to about one pixel around the cut: the samples covered draw the edge.
        float a = (base.a - u_cutoff) / max(fwidth(base.a), 1e-4) + 0.5;
        if (a <= 0.0) discard;
        base.a = clamp(a, 0.0, 1.0);
    } else if (base.a < u_cutoff) {
        discard;
    }
    vec3 color = shade(base.rgb, n, v_worldPos) + toLinear(u_emission.rgb);
    float alpha = base.a;
#ifdef KIND_TRANSPARENT
    if (u_water > 0.5) {
        vec4 w = waterColor(base, n);
        color = w.rgb;
        alpha = w.a;
    }
#endif
    o_color = vec4(applyFog(color, v_worldPos), alpha);
#elif defined(KIND_UNLIT)
    if (base.a < u_cutoff) discard;
    o_color = vec4(applyFog(toLinear(base.rgb), v_worldPos), base.a);
#elif defined(KIND_EMISSIVE)
    vec3 view = normalize(u_cameraPos - v_worldPos);
    float rim = pow(1.0 - abs(dot(n, view)), 2.0) * u_rim;
    o_color = vec4(toLinear(base.rgb + u_emission.rgb + rim * (u_emission.rgb + vec3(0.25))),
                   base.a);
#elif defined(KIND_SCOPE)
    vec3 view = normalize(v_worldPos - u_cameraPos);
    vec3 r = u_cubeBasis * reflect(view, n);
    vec3 reflection = texture(u_cube, r).rgb * u_hasCube;
    float fresnel = u_reflectivity + (1.0 - u_reflectivity) * pow(1.0 - abs(dot(n, -view)), 5.0);
    o_color = vec4(toLinear(mix(base.rgb, reflection, clamp(fresnel, 0.0, 1.0))), base.a);
#endif
#endif
}
)";

// Shadow casters: depth only; alpha-tested leaves cut their shape out of the shadow.
inline constexpr const char* kDepthFragment = R"(
in vec2 v_uv;
uniform sampler2D u_mainTex;
uniform vec4 u_color;
uniform float u_cutoff;
layout(location = 0) out vec4 o_color;
void main() {
    if (u_cutoff > 0.0 && texture(u_mainTex, vec2(v_uv.x, 1.0 - v_uv.y)).a * u_color.a < u_cutoff)
        discard;
    o_color = vec4(1.0);
}
)";

// A triangle covering the viewport, without vertex buffers.
inline constexpr const char* kFullscreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Each pixel is unprojected at the far plane and the camera position subtracted, which gives its
// view direction; the middle of the viewport, v_uv 0.5, becomes clip position 0. Cube or gradient
// is mixed in display values and made linear at the end. The sun is compared by cosine: with
// u_sunSize 0.01 the disc starts at 0.99 and is full from 0.995. With u_fogHorizon 0.1 a direction
// with y 0.05 takes half the fog, and everything at or below the horizon takes all of it. Both
// sizes must be above 0, since smoothstep is undefined for equal edges.
inline constexpr const char* kSkyFragment = R"(
in vec2 v_uv;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform samplerCube u_cube;
uniform float u_hasCube;
uniform mat3 u_cubeBasis;
uniform vec4 u_tint;
uniform vec4 u_skyColor;
uniform vec4 u_horizonColor;
uniform vec4 u_groundColor;
uniform float u_exponent;
uniform vec3 u_sunDir;
uniform vec4 u_sunColor;
uniform float u_sunSize;
uniform float u_fogOn;
uniform vec4 u_fogColor;
uniform float u_fogHorizon;
layout(location = 0) out vec4 o_color;

vec3 toLinear(vec3 c) {
    c = max(c, vec3(0.0));
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}

void main() {
    vec4 far = u_invViewProj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_cameraPos);
    vec3 color;
    if (u_hasCube > 0.5) {
        color = texture(u_cube, u_cubeBasis * dir).rgb * u_tint.rgb;
    } else {
        float up = dir.y;
        if (up >= 0.0) color = mix(u_horizonColor.rgb, u_skyColor.rgb, pow(up, u_exponent));
        else color = mix(u_horizonColor.rgb, u_groundColor.rgb, pow(-up, 0.5));
        float sun = max(dot(dir, -u_sunDir), 0.0);
        color += u_sunColor.rgb * smoothstep(1.0 - u_sunSize, 1.0 - u_sunSize * 0.5, sun);
    }
    // Fogged terrain meets the sky without a seam: the band above the horizon takes the fog.
    float band = (1.0 - smoothstep(0.0, u_fogHorizon, dir.y)) * u_fogOn;
    o_color = vec4(mix(toLinear(color), toLinear(u_fogColor.rgb), band), 1.0);
}
)";

// Billboards (PARTICLES: quad corner + per-instance attributes) and trails (plain vertices).
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_position;   // particles: corner in xy; trails: world position
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 6) in vec4 a_center;     // particles: world position, size
layout(location = 7) in vec4 a_instColor;
layout(location = 8) in vec4 a_spin;       // particles: x = rotation
layout(location = 9) in vec4 a_stretch;    // particles: world streak vector (rain), or 0
uniform mat4 u_viewProj;
uniform vec3 u_camRight;
uniform vec3 u_camUp;
uniform vec3 u_cameraPos;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_color;
void main() {
#ifdef PARTICLES
    vec3 world;
    v_uv = a_position.xy + 0.5;
    float streak = length(a_stretch.xyz);
    if (streak > 1e-5) {
        // A streak along its motion, turned about that line to face the camera.
        vec3 along = a_stretch.xyz / streak;
        vec3 across = cross(along, u_cameraPos - a_center.xyz);
        float l = length(across);
        across = l > 1e-5 ? across / l : u_camRight;
        world = a_center.xyz + across * (a_position.x * a_center.w) +
                along * (a_position.y * (streak + a_center.w));
        v_uv.y = 0.5;  // soft across the streak only
    } else {
        float c = cos(a_spin.x), s = sin(a_spin.x);
        vec2 corner = vec2(c * a_position.x - s * a_position.y, s * a_position.x + c * a_position.y);
        world = a_center.xyz + (u_camRight * corner.x + u_camUp * corner.y) * a_center.w;
    }
    v_color = a_instColor;
#else
    vec3 world = a_position;
    v_uv = a_uv;
    v_color = a_color;
#endif
    v_worldPos = world;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// Needs kFragmentCommon in front for sampleMesh, applyFog, toLinear and o_color, and PARTICLES
// defined the same way as in the vertex stage, since v_uv means something different for a trail.
// Without a texture the alpha falls off with the square of the distance from the middle: halfway
// out, r is 0.5 and three quarters remain; in a quad's corners r is about 1.41 and the clamp gives
// 0. Streaks arrive with v_uv.y at 0.5, so r depends on x alone and they stay even along their
// length. Fog changes the colour and leaves alpha alone.
inline constexpr const char* kParticleFragment = R"(
in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
uniform float u_hasTexture;
uniform vec4 u_color;
void main() {
    vec4 c = v_color * u_color;
    if (u_hasTexture > 0.5) {
        c *= sampleMesh(u_mainTex, v_uv);
    } else {
#ifdef PARTICLES
        // Soft round dot: snow flakes, puffs and glows need no texture.
        float r = length(v_uv * 2.0 - 1.0);
        c.a *= clamp(1.0 - r * r, 0.0, 1.0);
#else
        // Ribbons fade toward both edges.
        float e = abs(v_uv.y * 2.0 - 1.0);
        c.a *= clamp(1.0 - e * e, 0.0, 1.0);
#endif
    }
    o_color = vec4(applyFog(toLinear(c.rgb), v_worldPos), c.a);
}
)";

// The viewport being drawn decides where the picture lands, u_rect which part of the source is
// read. For the right half of the source u_rect is (0.5, 0, 0.5, 1), so the middle of the viewport
// reads at (0.75, 0.5). The tint, blur and focus shaders use the same mapping. Colour and alpha go
// through as sampled, with no conversion in the shader, so any encoding is left to the texture and
// framebuffer formats. The source must not be the texture being drawn into: reading and writing
// the same texels is undefined in GL.
inline constexpr const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec4 u_rect;  // viewport in texture coordinates: x, y, w, h
layout(location = 0) out vec4 o_color;
void main() { o_color = texture(u_source, u_rect.xy + v_uv * u_rect.zw); }
)";

// The order matters: saturation first, then the multiply by u_tint, then u_add, all on display
// values, and only then back to linear light. Saturation 0 leaves grey, 1 changes nothing, and
// above 1 pushes colours away from grey. For a shown colour of (0.8, 0.4, 0.2) the grey is about
// 0.497, so saturation 0.5 gives about (0.648, 0.448, 0.348). Light above 1 is clipped on the way
// in, negative results become 0 on the way out, and alpha is kept. White tint, zero add and
// saturation 1 return the input, apart from that clipping and rounding.
inline constexpr const char* kTintFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec4 u_rect;
uniform vec4 u_tint;
uniform vec4 u_add;
uniform float u_saturation;
layout(location = 0) out vec4 o_color;
// The tint's colours are display values: it works on the picture as the player sees it.
vec3 toDisplay(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
vec3 toLinear(vec3 c) {
    c = max(c, vec3(0.0));
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}
void main() {
    vec4 c = texture(u_source, u_rect.xy + v_uv * u_rect.zw);
    vec3 shown = toDisplay(c.rgb);
    float grey = dot(shown, vec3(0.299, 0.587, 0.114));
    vec3 rgb = mix(vec3(grey), shown, u_saturation) * u_tint.rgb + u_add.rgb;
    o_color = vec4(toLinear(rgb), c.a);
}
)";

// Separable Gaussian, one direction per pass.
inline constexpr const char* kBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec4 u_rect;
uniform vec2 u_step;     // one texel along the blur direction, times the radius scale
layout(location = 0) out vec4 o_color;
void main() {
    vec2 uv = u_rect.xy + v_uv * u_rect.zw;
    vec2 lo = u_rect.xy, hi = u_rect.xy + u_rect.zw;
    float offsets[4] = float[4](1.3846154, 3.2307692, 5.0769231, 7.0);
    float weights[4] = float[4](0.3162162, 0.0702703, 0.0100000, 0.0010000);
    vec4 sum = texture(u_source, uv) * 0.2270270;
    float total = 0.2270270;
    for (int i = 0; i < 4; ++i) {
        sum += texture(u_source, clamp(uv + u_step * offsets[i], lo, hi)) * weights[i];
        sum += texture(u_source, clamp(uv - u_step * offsets[i], lo, hi)) * weights[i];
        total += 2.0 * weights[i];
    }
    o_color = sum / total;
}
)";

// Mixes the sharp and the blurred picture by distance from the middle of the viewport. Both are
// read at the same uv, so they must hold the same view in the same place. The aspect factor
// measures distance in viewport heights, which makes the sharp area a circle: at 16:9 the side
// edges are about 0.889 away, the top 0.5. With u_focus (0.2, 0.3) the picture is sharp up to 0.2,
// half blurred at 0.35 and fully blurred from 0.5. The lower limit on the falloff keeps the
// smoothstep edges apart, so a falloff of 0 gives a hard border.
inline constexpr const char* kFocusFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform sampler2D u_blurred;
uniform vec4 u_rect;
uniform float u_aspect;
uniform vec2 u_focus;  // sharp radius, falloff (fractions of the viewport height)
layout(location = 0) out vec4 o_color;
void main() {
    vec2 uv = u_rect.xy + v_uv * u_rect.zw;
    vec2 d = (v_uv - 0.5) * vec2(u_aspect, 1.0);
    float amount = smoothstep(u_focus.x, u_focus.x + max(u_focus.y, 1e-4), length(d));
    o_color = mix(texture(u_source, uv), texture(u_blurred, uv), amount);
}
)";

// Places flat interface vertices with one matrix, which alone decides the units and which way y
// runs; an orthographic one over a width of 800 puts x 400 at clip position 0. The attribute slots
// differ from the mesh layout, where slot 1 is the normal, uv sits in slot 2 and colour in slot 3,
// so a mesh's vertex array cannot be used here. Colours are expected as 0 to 1, so byte colours
// have to be set up as normalised. Unlike in sampleMesh, v is not flipped: v = 0 reads the row
// that was uploaded first.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

// Multiplies the vertex colour by the texel, both taken as display values and written without
// toLinear. This fits the display framebuffer after Compose has run with sRGB encoding switched
// off; with encoding on, an sRGB target would encode the colours a second time and make them too
// bright. A plain filled shape needs a white texel to keep its colour. A white texel with alpha
// 0.5, as at the edge of a glyph, leaves the colour and halves the alpha, and the blend state then
// decides how it covers what is below.
inline constexpr const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_uv); }
)";

}  // namespace engine::gl::shaders
