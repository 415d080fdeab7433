// The skeletons of the library shaders and their uniforms.
#ifndef XECORIX_LORISK_LIBRARY_H
#define XECORIX_LORISK_LIBRARY_H

#include <xecorix/lorisk-shader.h>

typedef struct {
  const char *name;
  const char *const *sets;
  const LoriskUniformDefinition *definitions;
  guint n_definitions;
  const char *vertex_text;
  const char *fragment_text;
} LoriskLibraryShader;

extern const LoriskLibraryShader lorisk_library_shaders[];
extern const guint lorisk_library_shader_count;

#endif
