// The sum being made in standard input, kept with the number shown: the
// values under that number, the operators and brackets still pending, and
// whether an operator was the last key (45.5 + waits for its right operand).
// A quit or a crash finds it again; a change of input mode drops it, as the
// change drops the pending operations.
#pragma once

#include <optional>

#include "engine/zorvex_core.h"
#include "foundation/value.h"

// The engine's pending chain as a dictionary; nullopt when nothing is
// pending (a number alone needs no chain) or a value is complex.
std::optional<foundation::Dictionary> StandardChainOf(const ZorvexCore& core);

// Puts the chain back under the number on top of the engine's stack (the
// number shown, entered again already). False, leaving the engine as it
// was, when the dictionary holds no chain that fits (a damaged file).
bool RestoreStandardChain(ZorvexCore& core, const foundation::Dictionary& chain);
