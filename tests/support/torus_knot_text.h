// Link texts of the (2,n) torus knot for tests of long work.
#pragma once

#include <string>

// The (2, n) torus knot, n odd, in the link code: the n crossings passed
// over in turn, then under; `tail` ends the text ("end", or a framing and
// "end" for a surgery). Its spine grows linearly with n.
inline std::string TorusKnotText(int n, const std::string& tail = "end") {
  std::string text = "link code";
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 1; i <= n; ++i) text += " " + std::to_string((i % 2 == 1) == (pass == 0) ? i : -i);
  return text + " " + tail + "\n";
}

// Surgery with the given framing on the (2, n) torus knot: the moves that
// simplify its spine take minutes for n in the thousands.
inline std::string TorusKnotSurgeryText(int n, int framing) {
  return TorusKnotText(n, "framing " + std::to_string(framing) + " end");
}
