// Gauss codes of the pretzel knots K(p, q, r).
//
// The diagram: three twist regions side by side, the strands of each crossing
// alternately over and under. Following the knot, the strand first runs down
// the three regions in one sense (crossings 1..a, then the second region
// backwards, then the third), which brings it to the other end of the third
// region when c is odd and back to its start when c is even; the second
// half of the code then passes every crossing a second time, with the other
// sign. With at most one even parameter, rotated into third place, the walk
// closes after 2(a + b + c) passages into one component.
//
// Within a run of one twist region the signs alternate (the diagram is
// alternating), and the first sign of a run is fixed by the sign of the
// parameter: a negative twist region is the mirror of a positive one.
#include "research/pretzel_knot_codes.h"

#include <cstdlib>

#include "foundation/output.h"

namespace {

constexpr int kLargestTwist = 10000;
constexpr int kLargestParameter = 15;

// Appends the crossings from..to (either direction) with alternating signs,
// the first with sign `first`.
void AppendRun(std::string& text, int from, int to, int first) {
  const int step = from <= to ? 1 : -1;
  int sign = first;
  for (int x = from;; x += step) {
    text += std::to_string(sign * x);
    text += ' ';
    sign = -sign;
    if (x == to) break;
  }
}

// The first sign of a run: with plusWhenNonPositive, +1 for a parameter
// <= 0 and -1 for a positive one; without it, the reverse.
int FirstSign(int parameter, bool plusWhenNonPositive) {
  const bool nonPositive = parameter <= 0;
  return nonPositive == plusWhenNonPositive ? 1 : -1;
}

}  // namespace

std::string WritePretzelKnotLinkCode(int a, int b, int c, int type) {
  if (type < 0 || type > 2) return std::string();
  const int ua = std::abs(a);
  const int ub = std::abs(b);
  const int uc = std::abs(c);
  if (ua < 1 || ub < 1 || uc < 1 || ua > kLargestTwist || ub > kLargestTwist || uc > kLargestTwist)
    return std::string();
  int p = a, q = b, r = c;
  if (type == 1) {
    p = b, q = c, r = a;
  } else if (type == 2) {
    p = c, q = a, r = b;
  }
  std::string text = "K(" + std::to_string(p) + "," + std::to_string(q) + "," + std::to_string(r) + ") link code ";
  AppendRun(text, 1, ua, FirstSign(a, true));
  AppendRun(text, ua + ub, ua + 1, FirstSign(b, false));
  AppendRun(text, ua + ub + 1, ua + ub + uc, FirstSign(c, true));
  if (uc % 2 != 0) {
    AppendRun(text, ua, 1, FirstSign(a, false));
    AppendRun(text, ua + 1, ua + ub, FirstSign(b, true));
    AppendRun(text, ua + ub + uc, ua + ub + 1, FirstSign(c, false));
  } else {
    AppendRun(text, ua + ub, ua + 1, FirstSign(b, true));
    AppendRun(text, 1, ua, FirstSign(a, false));
    AppendRun(text, ua + ub + uc, ua + ub + 1, FirstSign(c, true));
  }
  text += "end\r\n";
  return text;
}

std::string PretzelKnotCodes() {
  std::string text;
  for (int i = 1; i <= kLargestParameter; ++i) {
    for (int j = i; j <= kLargestParameter; ++j) {
      for (int k = j; k <= kLargestParameter; ++k) {
        const int even = (i % 2 == 0) + (j % 2 == 0) + (k % 2 == 0);
        if (even > 1) continue;  // two even parameters give a link
        if (i % 2 == 0) {
          text += WritePretzelKnotLinkCode(j, k, i, 2);
        } else if (j % 2 == 0) {
          text += WritePretzelKnotLinkCode(k, i, j, 1);
        } else {
          text += WritePretzelKnotLinkCode(i, j, k, 0);
        }
      }
    }
  }
  return text;
}

void WritePretzelKnots(TOutput& output) { output.AppendText(PretzelKnotCodes().c_str()); }
