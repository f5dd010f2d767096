// Length rules of the LaTeX texts: every result must fit the views'
// kLatexTextSize-char buffers.
#pragma once

#include <cstddef>
#include <string>

#include "engine/zorvex_core.h"

namespace engine_detail {

constexpr std::size_t kLatexTextSize = ZorvexCore::kLatexTextSize;
// Work texts may grow past the buffer while a conversion runs. Once one is
// twice the buffer, what a left-to-right conversion has finished already
// fills the buffer, and the rest would be cut anyway: conversions stop there.
constexpr std::size_t kLatexWorkLimit = 2 * kLatexTextSize;

// Cuts text so that it fits capacity chars (NUL included): never inside a
// UTF-8 sequence or a command name, and with the braces the cut leaves open
// closed again, so that the rest still typesets.
void FitLatexText(std::string* text, std::size_t capacity);

// Writes text, fitted, into a buffer of kLatexTextSize chars.
void StoreLatexText(char* buffer, std::string text);

}  // namespace engine_detail
