// How big the desktop window draws the phone screen. The scale is window
// pixels per point, in steps of a quarter, chosen at start from the height
// the desktop leaves for windows; the picture is rendered at that scale
// (no resampling, so text stays crisp). A window resized by the user shows
// the phone as large as fits, its shape kept, centred on a plain ground.
#pragma once

namespace host {

inline constexpr double kWindowScaleStep = 0.25;
inline constexpr double kSmallestWindowScale = 0.5;
// The smallest scale the user can zoom out to (Ctrl+minus, a border drag):
// one pixel per point. The smallest text a screen draws is 9 points (no
// label shrinks below it), 9 pixels high here; at 0.75 it would be under 7,
// too small to read. Only a display too small for it starts below it.
inline constexpr double kSmallestReadableWindowScale = 1;
inline constexpr double kLargestWindowScale = 6;
// Room kept for the window's title bar and frame, in pixels.
inline constexpr int kWindowFrameAllowance = 48;

// The scale at start: the one the user chose last (0 when none), else the
// largest step that shows a phone `phoneHeight` points high in
// `usableHeight` pixels with the window's frame; either way no larger than
// fits. Never below kSmallestWindowScale.
double initialWindowScale(int usableHeight, double phoneHeight, double remembered);

// One step up or down from `scale` (Ctrl+plus, Ctrl+minus), on the quarter
// grid and within the limits. A step up goes no further than `largest`, the
// scale the display shows whole (a window already larger keeps its scale):
// zooming in never pushes the phone's lower keys off the screen. A step down
// goes no lower than kSmallestReadableWindowScale (a window already smaller,
// on a small display, keeps its scale).
double steppedWindowScale(double scale, int steps, double largest = kLargestWindowScale);

// A scale asked for on the command line (--zoom), on the quarter grid and
// no larger than what shows the phone whole in the display's usable area
// (`usableWidth` x `usableHeight` pixels, 0 when unknown): a window too
// tall would open with its title bar above the screen.
double askedWindowScale(double asked, int usableWidth, int usableHeight, double phoneWidth, double phoneHeight);

// The smallest window a border drag leaves, in pixels: the phone at
// kSmallestReadableWindowScale, or at `startScale` when the window started
// smaller (a display too small for the readable floor).
struct WindowSize {
    int width, height;
};
WindowSize smallestWindowSize(double phoneWidth, double phoneHeight, double startScale);

// The window's class on X11 (its app id on Wayland): the desktop entry's
// StartupWMClass names the same, so the desktop matches the two.
inline constexpr const char* kWindowClass = "Zorvex";

// Where the phone goes in a window of that many pixels.
struct PhonePlacement {
    double scale;  // pixels per point
    int x, y;      // top left of the phone, pixels
    int width, height;
};
PhonePlacement placePhone(int windowWidth, int windowHeight, double phoneWidth, double phoneHeight);

}  // namespace host
