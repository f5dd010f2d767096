// Fonts by the names screens ask for ("Arial", "Verdana-Bold", the system
// font), mapped onto the free fonts Debian ships:
//
//   Arial, ArialMT, Helvetica, HelveticaNeue  -> Liberation Sans
//   Verdana, the system font                  -> DejaVu Sans
//   Courier, CourierNew                       -> Liberation Mono
//   Georgia                                   -> DejaVu Serif
//
// A "-Bold", "-Italic", "-Oblique", "-BoldItalic", "-BoldMT" ... suffix picks
// the weight and slant. An unknown family falls back to the system font, so a
// screen never ends up with an empty label.
#pragma once

#include <string>
#include <string_view>

namespace gfx {

struct Font {
    std::string family = "DejaVu Sans";  // the installed family that draws it
    double size = 17;                   // in points
    bool bold = false;
    bool italic = false;

    // The font of that name, e.g. named("Arial-BoldMT", 13).
    static Font named(std::string_view name, double size);
    static Font system(double size);
    static Font boldSystem(double size);
    static Font italicSystem(double size);

    Font withSize(double newSize) const {
        Font f = *this;
        f.size = newSize;
        return f;
    }
    bool operator==(const Font&) const = default;
};

// Asks fontconfig for the file that renders `font` (empty when fontconfig has
// nothing at all). Used to check the installed fonts, and by diagnostics.
std::string fontFilePath(const Font& font);
// The family fontconfig picks for `font`, e.g. "Liberation Sans".
std::string matchedFamily(const Font& font);

}  // namespace gfx
