// SDL2, opened by the first window or the first sound rather than linked: it
// brings some thirty libraries with it (X11, Wayland, the sound servers, the
// GPU's), which a headless start, and a window that has not played a sound
// yet, do not need.
//
//   const sdl::Library* sdl = sdl::library();
//   if (!sdl) return fail(sdl::missing());
//   sdl->Init(SDL_INIT_VIDEO);
//
// Each entry has the type and the name of SDL's own function, less "SDL_".
// The header's types and constants (SDL_Event, SDLK_RETURN, ...) are used as
// they are: they need no library.
#pragma once

#include <SDL.h>

// The functions the window host and the sound device use.
#define ZORVEX_SDL_FUNCTIONS(X)                                                                   \
    X(Init) X(InitSubSystem) X(QuitSubSystem) X(Quit) X(GetError) X(SetHint) X(free)              \
    X(GetCurrentVideoDriver) X(CreateWindow) X(DestroyWindow) X(GetWindowSize) X(SetWindowSize)   \
    X(SetWindowMinimumSize) X(GetWindowFlags) X(RestoreWindow) X(RaiseWindow)                     \
    X(SetWindowFullscreen)                                                                        \
    X(GetWindowDisplayIndex) X(GetDisplayUsableBounds)                                            \
    X(CreateRenderer) X(DestroyRenderer) X(GetRendererOutputSize) X(SetRenderDrawColor)           \
    X(RenderClear) X(RenderCopy) X(RenderPresent)                                                 \
    X(CreateTexture) X(DestroyTexture) X(QueryTexture) X(UpdateTexture)                           \
    X(RegisterEvents) X(PushEvent) X(PollEvent) X(WaitEventTimeout) X(GetModState)                \
    X(StartTextInput) X(HasClipboardText) X(GetClipboardText) X(SetClipboardText)                 \
    X(OpenAudioDevice) X(CloseAudioDevice) X(PauseAudioDevice)

namespace sdl {

struct Library {
#define ZORVEX_SDL_SLOT(name) decltype(&::SDL_##name) name = nullptr;
    ZORVEX_SDL_FUNCTIONS(ZORVEX_SDL_SLOT)
#undef ZORVEX_SDL_SLOT
};

// The library's functions, opened once (thread-safe); nullptr when SDL2 is
// not installed or lacks one of them.
const Library* library();

// Why library() is nullptr, for messages.
const char* missing();

}  // namespace sdl
