// The program's folder from SDL, which reads the executable's real path.
#include "platform/program_folder.h"

#include <SDL.h>

namespace platform {

std::string ProgramFolder() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return {};
  std::string folder(base);
  SDL_free(base);
  return folder;
}

}  // namespace platform
