#include "foundation/shared_library.h"

#include <dlfcn.h>

namespace foundation {

// Local: the library's names stay out of the program's own lookups, so a
// library opened later cannot change what an earlier one resolved to.
void* openSharedLibrary(const char* soname) {
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void* sharedLibrarySymbol(void* library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

}  // namespace foundation
