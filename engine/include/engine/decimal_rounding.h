// Decimal rounding of doubles as printing with "%.Nf" and reading back would
// give, without the text (and its length limits) on the common path.
#pragma once

namespace engine_detail {

// The double nearest to v rounded to `places` decimals (ties to even on the
// exact binary value). A negative value that rounds to zero gives -0; NaN and
// infinities pass unchanged. places is 0 to 22.
double RoundToDecimalPlaces(double v, int places);

}  // namespace engine_detail
