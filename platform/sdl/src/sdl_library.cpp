#include "sdl/sdl_library.h"

#include "foundation/shared_library.h"

namespace sdl {

namespace {

const Library* open() {
    void* handle = foundation::openSharedLibrary("libSDL2-2.0.so.0");
    if (!handle) return nullptr;
    static Library table;
    bool complete = true;
#define ZORVEX_SDL_BIND(name) \
    complete = foundation::bindFunction(handle, "SDL_" #name, table.name) && complete;
    ZORVEX_SDL_FUNCTIONS(ZORVEX_SDL_BIND)
#undef ZORVEX_SDL_BIND
    return complete ? &table : nullptr;
}

}  // namespace

const Library* library() {
    static const Library* const table = open();
    return table;
}

const char* missing() {
    return "libSDL2-2.0.so.0 cannot be opened";
}

}  // namespace sdl
