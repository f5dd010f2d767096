// Libraries opened when first needed rather than linked into the program.
// A library linked in is loaded, with every library it needs in turn, before
// main() runs; some bring dozens (a network stack, display servers, sound
// servers, codecs) that most starts never use. Opening them on first use
// keeps that work off the way to the first frame.
//
//   static const Api* const table = [] {
//       void* library = foundation::openSharedLibrary("libfoo.so.1");
//       if (!library || !foundation::bindFunction(library, "foo_open", api.open)) return nullptr;
//       ...
//   }();
#pragma once

namespace foundation {

// The library by its versioned file name (as the loader finds it), opened
// for the rest of the process; nullptr when it is not installed.
void* openSharedLibrary(const char* soname);

// The address of `name` in the opened library; nullptr when it has none.
void* sharedLibrarySymbol(void* library, const char* name);

// Points `slot` at the library's function `name`; false when it has none.
template <class Function>
bool bindFunction(void* library, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(sharedLibrarySymbol(library, name));
    return slot != nullptr;
}

}  // namespace foundation
