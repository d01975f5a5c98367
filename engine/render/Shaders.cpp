#include "engine/render/Shaders.h"

namespace tw::shaders {

const char* const kMeshVertex = R"(#version 300 es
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
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// Soft toon lighting: half-lambert squared with a gentle step, hemisphere ambient, a rim light
// from behind the silhouette, then emission and distance fog.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform bool uUnlit;
uniform bool uHasTexture;
uniform sampler2D uTexture;
uniform vec3 uLightDir;     // direction the light travels
uniform vec3 uLightColor;   // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uRimColor;
uniform float uRimStrength;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;     // start, end
uniform bool uFog;
out vec4 fragColor;
void main() {
  vec4 albedo = vColor * uBaseColor;
  if (uHasTexture) albedo *= texture(uTexture, vUv);
  vec3 color;
  if (uUnlit) {
    color = albedo.rgb;
  } else {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    float h = dot(n, -uLightDir) * 0.5 + 0.5;
    float diffuse = h * h * 0.62 + smoothstep(0.42, 0.58, h) * 0.16;
    vec3 ambient = uAmbient * mix(0.75, 1.1, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRimStrength * (0.4 + 0.6 * h);
    color = albedo.rgb * (ambient + uLightColor * diffuse) + uRimColor * rim;
  }
  color += uEmission;
  if (uFog) {
    float f = clamp((distance(uCameraPos, vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, albedo.a);
}
)";

// The view ray is linear in screen position, so the vertex shader hands it over for interpolation;
// unprojecting the far plane instead loses the ray to cancellation at low precision.
const char* const kSkyVertex = R"(#version 300 es
uniform vec3 uForward;
uniform vec3 uRight;  // scaled by tan(half fov) * aspect
uniform vec3 uUp;     // scaled by tan(half fov)
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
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

// uTexMode 0: solid colour; 1: alpha-only atlas; 2: colour image.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform int uTexMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uTexMode == 1) c.a *= texture(uTexture, vUv).a;
  else if (uTexMode == 2) c *= texture(uTexture, vUv);
  fragColor = c;
}
)";

}  // namespace tw::shaders
