// Fontconfig, Pango and GLib keep process-wide caches (parsed font
// configuration, font maps, type registrations) that they never free;
// libhyphen's free of a pattern set leaves some of its small strings. Under
// LeakSanitizer those would drown real leaks, so they are suppressed here for
// every program that draws text. Weak, so that a program may supply its own
// list instead.
#include "leak_anchor.h"

namespace gfx::detail {
int leakSuppressionsAnchor = 0;
}  // namespace gfx::detail

extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libhyphen.so\n";
}
