#include "platform/sdl/GlContext.h"

#include <SDL.h>

namespace sky {

bool GlContext::IsCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

}  // namespace sky
