#pragma once
// GLSL sources of the renderer, without a #version line (gl_program.h adds it). Each one
// compiles as GLSL 330 core and as GLSL ES 300.

namespace platform::gl::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kFullscreenVertex;
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace platform::gl::shaders
