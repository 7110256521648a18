// Link texts of the (2,n) torus knot for tests of long work.
#pragma once

#include <string>

// Surgery with the given framing on the (2, n) torus knot, n odd, in the
// link code: the n crossings passed over in turn, then under. Its spine
// grows linearly with n, and the moves that simplify it take minutes for n
// in the thousands.
inline std::string TorusKnotSurgeryText(int n, int framing) {
  std::string text = "link code";
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 1; i <= n; ++i) text += " " + std::to_string((i % 2 == 1) == (pass == 0) ? i : -i);
  return text + " framing " + std::to_string(framing) + " end\n";
}
