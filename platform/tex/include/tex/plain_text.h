// A short LaTeX math text (a parameter's symbol such as "\rho" or
// "\Delta t_{0}") as plain text for a sentence or an alert: symbol commands
// become their characters ("ρ", "Δt0"), braces and style commands go, other
// characters stay as typed.
#pragma once

#include <string>
#include <string_view>

std::string TexPlainText(std::string_view tex);
