// The few SDL_image calls of the window backend, for the browser build, which neither reads
// nor writes PNG files: initialising does nothing and a screenshot reports that it cannot.
#pragma once
#include <SDL.h>

#define IMG_INIT_PNG 2
inline int IMG_Init(int) { return 0; }
inline int IMG_SavePNG(SDL_Surface*, const char*) { return SDL_SetError("no PNG writing in a browser"); }
inline SDL_Surface* IMG_Load(const char*) {
  SDL_SetError("no PNG reading in a browser");
  return nullptr;
}
#define IMG_GetError SDL_GetError
