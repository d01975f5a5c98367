#include "engine/render/Shaders.h"

namespace tw::shaders {

// Soft toon lighting: half-lambert squared with a gentle step, hemisphere ambient, a rim light
// from behind the silhouette, then emission and distance fog. All of it is worked out per vertex:
// our models are low-poly with flat faces, so per-pixel lighting looked the same and cost most of
// the frame on software rasterisers. The fragment only multiplies the albedo and adds the rest
// (colour = albedo * vMul + vAdd), then mixes in the fog. Untextured materials (nearly all) need
// not even that: the vertex hands over the lit colour. Both are compiled twice, once with
// TEXTURED defined; the renderer puts the version line first.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;
uniform mat4 uViewProj;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform bool uUnlit;
uniform vec3 uLightDir;     // direction the light travels
uniform vec3 uLightColor;   // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uRimColor;
uniform float uRimStrength;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;     // start, end
uniform bool uFog;
#ifdef TEXTURED
out vec4 vAlbedo;
out vec3 vMul;
out vec3 vAdd;
out vec2 vUv;
#else
out vec4 vColor;
#endif
out float vFog;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 mul = vec3(1.0);
  vec3 add = uEmission;
  if (!uUnlit) {
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vec3 v = normalize(uCameraPos - world.xyz);
    float h = dot(n, -uLightDir) * 0.5 + 0.5;
    float diffuse = h * h * 0.62 + smoothstep(0.42, 0.58, h) * 0.16;
    vec3 ambient = uAmbient * mix(0.75, 1.1, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRimStrength * (0.4 + 0.6 * h);
    mul = ambient + uLightColor * diffuse;
    add += uRimColor * rim;
  }
  // Fog leaves the vertex unclamped, so it still interpolates closely across a long road quad
  // whose ends lie either side of the fog's start and end; the fragment clamps it.
  vFog = uFog ? (distance(uCameraPos, world.xyz) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001) : 0.0;
#ifdef TEXTURED
  vAlbedo = aColor * uBaseColor;
  vMul = mul;
  vAdd = add;
  vUv = aUv;
#else
  vec4 albedo = aColor * uBaseColor;
  vColor = vec4(albedo.rgb * mul + add, albedo.a);
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
precision mediump float;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
#ifdef TEXTURED
in vec4 vAlbedo;
in vec3 vMul;
in vec3 vAdd;
in vec2 vUv;
uniform sampler2D uTexture;
void main() {
  vec4 albedo = vAlbedo * texture(uTexture, vUv);
  fragColor = vec4(mix(albedo.rgb * vMul + vAdd, uFogColor, clamp(vFog, 0.0, 1.0)), albedo.a);
}
#else
in vec4 vColor;
void main() { fragColor = vec4(mix(vColor.rgb, uFogColor, clamp(vFog, 0.0, 1.0)), vColor.a); }
#endif
)";

// Drawn after the opaque objects at the far plane with the depth test, so it shades only the
// pixels nothing else covers.
const char* const kSkyVertex = R"(#version 300 es
uniform vec3 uForward;
uniform vec3 uRight;  // scaled by tan(half fov) * aspect
uniform vec3 uUp;     // scaled by tan(half fov)
uniform float uBottom;  // screen y (-1..1) below which every ray points down: the cleared horizon colour
out vec3 vRay;
void main() {
  // A strip across the screen from uBottom to the top.
  vec2 p = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, (gl_VertexID & 2) != 0 ? 1.0 : uBottom);
  vRay = uForward + uRight * p.x + uUp * p.y;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uTop;
out vec4 fragColor;
void main() {
  float t = smoothstep(0.0, 0.55, normalize(vRay).y);
  fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

const char* const kEffectVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;
uniform bool uFog;
out vec2 vUv;
out vec4 vColor;
out float vFog;
out float vHeight;
out float vDistance;
void main() {
  vUv = aUv;
  vColor = aColor;
  vHeight = aPosition.y;
  vDistance = distance(uCameraPos, aPosition);
  vFog = uFog ? clamp((distance(uCameraPos, aPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) : 0.0;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// uMode 0: soft round puff (uv 0..1 across the quad); 1: alpha texture (glyphs).
// uFogFade: fade by fog instead of tinting (shadows, additive sparks).
// uSoft: (ground, near): a large puff fades out over this height above the road and this distance
// from the camera, so it never shows the hard line where it cuts the road or the near plane.
const char* const kEffectFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vFog;
in float vHeight;
in float vDistance;
uniform int uMode;
uniform bool uFogFade;
uniform vec2 uSoft;
uniform vec3 uFogColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  float a;
  if (uMode == 0) {
    float d = length(vUv * 2.0 - 1.0);
    a = 1.0 - smoothstep(0.25, 1.0, d);
  } else {
    a = texture(uTexture, vUv).a;
  }
  if (uSoft.x > 0.0) a *= smoothstep(0.0, uSoft.x, vHeight);
  if (uSoft.y > 0.0) a *= smoothstep(0.0, uSoft.y, vDistance);
  vec4 c = vec4(vColor.rgb, vColor.a * a);
  if (uFogFade) c.a *= 1.0 - vFog;
  else c.rgb = mix(c.rgb, uFogColor, vFog);
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

// World text's outline in one pass (kEffectVertex): eight taps of the glyph coverage at the
// eight shifted copies the outline stands for (axes and full diagonals), each counted only
// inside its copy's glyph box (red, see Font), blended as eight passes of one colour would be.
const char* const kEffectOutlineFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
uniform sampler2D uTexture;
uniform vec2 uOutline;  // the shift in uv units per axis
out vec4 fragColor;
float tap(vec2 uv) {
  vec4 t = texture(uTexture, uv);
  return t.r >= 0.5 ? vColor.a * t.a : 0.0;
}
void main() {
  vec2 o = uOutline;
  float keep = 1.0;  // what is left of the background after every copy
  keep *= 1.0 - tap(vUv + vec2(o.x, 0.0));
  keep *= 1.0 - tap(vUv - vec2(o.x, 0.0));
  keep *= 1.0 - tap(vUv + vec2(0.0, o.y));
  keep *= 1.0 - tap(vUv - vec2(0.0, o.y));
  keep *= 1.0 - tap(vUv + o);
  keep *= 1.0 - tap(vUv - o);
  keep *= 1.0 - tap(vUv + vec2(o.x, -o.y));
  keep *= 1.0 - tap(vUv + vec2(-o.x, o.y));
  float a = 1.0 - keep;
  if (a < 0.004) discard;
  fragColor = vec4(mix(vColor.rgb, uFogColor, vFog), a);
}
)";

const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uCanvas;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uCanvas.x * 2.0 - 1.0, 1.0 - aPosition.y / uCanvas.y * 2.0, 0.0, 1.0);
}
)";

// Three fragment programs rather than one branching on the texture kind: a software
// rasteriser runs every branch for every pixel, so solid shapes would pay for a texture fetch.
const char* const kUiSolidFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// An alpha-only atlas (glyphs): colour from the vertex, coverage from the texture.
const char* const kUiCoverageFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).a); }
)";

// A colour image tinted by the vertex colour.
const char* const kUiImageFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Text outline in one pass: eight shifted taps of the glyph coverage, blended over each other
// in the order eight passes would be (the fill is drawn on top in its own plain pass, so a
// glyph's outline never covers its neighbour's fill). The result leaves unpremultiplied for
// the usual blend.
const char* const kUiOutlineFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec2 uOutline;  // tap radius in uv units per axis
out vec4 fragColor;
// Coverage of one shifted copy; red marks texels inside a glyph's box (see Font), outside it
// the copy's quad would have drawn nothing.
float tap(vec2 uv) {
  vec4 t = texture(uTexture, uv);
  return t.r >= 0.5 ? vColor.a * t.a : 0.0;
}
void main() {
  const float d = 0.70710678;
  vec2 o = uOutline;
  float keep = 1.0;  // what is left of the background after every tap
  keep *= 1.0 - tap(vUv - vec2(o.x, 0.0));
  keep *= 1.0 - tap(vUv - vec2(d * o.x, d * o.y));
  keep *= 1.0 - tap(vUv - vec2(0.0, o.y));
  keep *= 1.0 - tap(vUv - vec2(-d * o.x, d * o.y));
  keep *= 1.0 - tap(vUv + vec2(o.x, 0.0));
  keep *= 1.0 - tap(vUv + vec2(d * o.x, d * o.y));
  keep *= 1.0 - tap(vUv + vec2(0.0, o.y));
  keep *= 1.0 - tap(vUv + vec2(-d * o.x, d * o.y));
  float a = 1.0 - keep;
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// A soft shadow in one pass: counts how many of the nested rounded rects the pixel lies in and
// blends that many layers at once. Every layer's corner radius grows with its size, so all of
// them share one distance to the base rect.
const char* const kUiShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
uniform vec2 uCanvas;
out vec2 vPos;
out vec4 vColor;
void main() {
  vPos = aPosition;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uCanvas.x * 2.0 - 1.0, 1.0 - aPosition.y / uCanvas.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiShadowFragment = R"(#version 300 es
precision highp float;
in vec2 vPos;
in vec4 vColor;
uniform vec2 uCentre;
uniform vec2 uHalf;
uniform float uRadius;
uniform float uStep;
uniform int uLayers;
out vec4 fragColor;
void main() {
  vec2 q = abs(vPos - uCentre) - uHalf + uRadius;
  float rounded = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
  float layers = float(uLayers);
  // Layer i holds the pixel when rounded <= i * uStep.
  float inside = clamp(layers + 1.0 - max(1.0, ceil(rounded / uStep)), 0.0, layers);
  if (inside <= 0.0) discard;
  fragColor = vec4(vColor.rgb, 1.0 - pow(1.0 - vColor.a, inside));
}
)";

}  // namespace tw::shaders
