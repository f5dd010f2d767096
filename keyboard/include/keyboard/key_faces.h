// What each key shows: a short text (or a small icon drawn from a text) per
// key code. The strip generator draws these faces into the skin strips, so
// every keyboard of the table gets its pictures from one place.
#pragma once

#include <string_view>

// The face of a key code; empty for a code no keyboard shows.
std::string_view KeyFaceText(int code);

// How a key reads at a glance; decides the cap and ink of its picture.
enum class KeyFaceKind { Digit, Operator, Function, Memory, Command, Equals };
KeyFaceKind KeyFaceKindOf(int code);
