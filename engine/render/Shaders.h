#pragma once
// GLSL ES 3.00 sources of the renderer's programs.

namespace tw::shaders {

// Lit meshes, instanced: model matrix and normal matrix per instance. No version line: compiled
// after "#version 300 es", once plain and once with "#define TEXTURED".
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky gradient behind everything: a full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing quads: particles, blob shadows, world text.
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
extern const char* const kEffectOutlineFragment;
// The UI's 2D lists in canvas pixels.
extern const char* const kUiVertex;
extern const char* const kUiSolidFragment;
extern const char* const kUiCoverageFragment;
extern const char* const kUiImageFragment;
// The UI's one-pass text outline (with kUiVertex) and soft shadow.
extern const char* const kUiOutlineFragment;
extern const char* const kUiShadowVertex;
extern const char* const kUiShadowFragment;

}  // namespace tw::shaders
