// One line of a knot table: a knot's name and code, read into a link text.
//
// Two forms, one knot per line:
//   3_1 1, -2, 3, -1, 2, -3      Gauss form: "n_m", then the Gauss code
//   5 2 4 8 10 2 6               Dowker form: n and m, then the Dowker code
// (n the crossing number, m the knot's number in the table). The Gauss form
// becomes "link / code <code> / end", the Dowker form "link / DowkerCode
// <code> / end". The name is K<n>_<m> when the code holds a comma (Gauss
// codes in the table's own notation), else K<n>N<m> when it holds a minus sign
// (a non-alternating Dowker code), else K<n>A<m>. A "%" starts a comment
// that runs to the line end.
#pragma once

#include <string>
#include <string_view>

struct TKnotTableLine {
  int n = 0;
  int m = 0;
  std::string code;      // as written, from its first character to the line end
  std::string name;      // K3_1, K5A2, K5N2
  std::string linkText;  // the link text to load
};

// Reads a line (without its line end). False for a line that is no knot;
// then *error (when given) says why, or is empty when the line holds nothing
// but blanks and a comment. A code must have one entry per crossing (Dowker
// form) or two (Gauss form), so that a line whose numbers do not agree is
// never named and recognised as another knot.
bool ReadKnotTableLine(std::string_view line, TKnotTableLine& knot, std::string* error = nullptr);
