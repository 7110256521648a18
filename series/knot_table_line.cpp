// Reading the lines of a knot table (knot_table_line.h).
#include "series/knot_table_line.h"

#include <algorithm>

#include "foundation/text_scanners.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool ReadKnotTableLine(std::string_view line, TKnotTableLine& knot) {
  // A comment ("%" to the line end) is no part of the code.
  const std::string copy(line.substr(0, std::min(line.size(), line.find('%'))));
  const char* at = copy.c_str();
  const char* end = at;
  const bool gauss = copy.find('_') != std::string::npos;
  int n = 0;
  int m = 0;
  if (ParseInteger(n, end, at) == 0) return false;
  at = end;
  if (gauss) {
    if (*at != '_') return false;
    ++at;
  } else if (!IsBlank(*at)) {
    return false;
  }
  if (ParseInteger(m, end, at) == 0) return false;
  at = end;
  if (!IsBlank(*at)) return false;
  while (IsBlank(*at)) ++at;
  std::string code(at);
  while (!code.empty() && IsBlank(code.back())) code.pop_back();
  if (code.empty()) return false;
  knot.n = n;
  knot.m = m;
  knot.code = code;
  const char* form = code.find(',') != std::string::npos ? "_" : code.find('-') != std::string::npos ? "N" : "A";
  knot.name = "K" + std::to_string(n) + form + std::to_string(m);
  knot.linkText = std::string("link\r\n") + (gauss ? "code " : "DowkerCode ") + code + "\r\nend\r\n";
  return true;
}
