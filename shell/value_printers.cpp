/*
 * Formats numbers and composite values as text and appends each result to a TOutput. Scalars go
 * through AppendFormatted, which uses snprintf into a fixed buffer. Composite printers build a
 * std::string with std::to_string and append it once. Laurent polynomial terms and the single
 * t-term share PolynomialTermText. Rationals are printed from their numerator and denominator as
 * 64-bit values, and sigma combinations print their coefficients through PrintRational.
 */
#include "shell/value_printers.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void AppendFormatted(TOutput& output, const char* format, auto... values) {
  // snprintf truncates to 63 characters. Every format used here fits; the longest, four int32
  // values in "(%d %d) (%d %d)", is at most 50 characters.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, values...);
  output.AppendText(buffer);
}

}  // namespace

void AppendInt(TOutput& output, std::int32_t value) { AppendFormatted(output, "%d", value); }
void AppendUnsigned(TOutput& output, std::uint32_t value) { AppendFormatted(output, "%u", value); }
void AppendLong(TOutput& output, std::int32_t value) { AppendFormatted(output, "%d", value); }
void AppendInt64(TOutput& output, std::int64_t value) {
  AppendFormatted(output, "%lld", static_cast<long long>(value));
}
void AppendChar(TOutput& output, char value) { AppendFormatted(output, "%c", value); }
void AppendUnsignedLong(TOutput& output, std::uint32_t value) {
  AppendFormatted(output, "%u", value);
}
void AppendUInt64(TOutput& output, std::uint64_t value) {
  AppendFormatted(output, "%llu", static_cast<unsigned long long>(value));
}
// %.16g keeps 16 significant digits and drops trailing zeros, so 0.1 prints as "0.1".
void AppendReal(TOutput& output, double value) { AppendFormatted(output, "%.16g", value); }

void AppendMatrix2x2(TOutput& output, std::int32_t a, std::int32_t b, std::int32_t c,
                     std::int32_t d) {
  AppendFormatted(output, "(%d %d) (%d %d)", a, b, c, d);
}

void PrintRational(TOutput& output, const TRational& value) {
  AppendInt64(output, value.Numerator().ToLongLong());
  // A denominator of 1 prints the numerator alone: 3/1 gives "3", and -1/2 gives "-1/2".
  if (value.Denominator().ToLongLong() != 1) {
    output.AppendText("/");
    AppendInt64(output, value.Denominator().ToLongLong());
  }
}

namespace {

// One term c x^d in the printers' notation: the coefficient alone at degree 0
// (and for a zero coefficient), a unit coefficient as its sign only, and a
// negative exponent in braces.
std::string PolynomialTermText(std::int64_t coefficient, long long degree, char letter) {
  // A zero coefficient gives "0" whatever the degree. Degree 1 gets the bare letter. Examples:
  // (-1, -2, 't') gives "-t^{-2}", (3, 2) gives "3t^2", and (1, 0) gives "1".
  if (coefficient == 0 || degree == 0) return std::to_string(coefficient);
  std::string text;
  if (coefficient == -1) {
    text += '-';
  } else if (coefficient != 1) {
    text += std::to_string(coefficient);
  }
  text += letter;
  if (degree < 0) {
    text += "^{" + std::to_string(degree) + "}";
  } else if (degree >= 2) {
    text += "^" + std::to_string(degree);
  }
  return text;
}

}  // namespace

void PrintTPolynomialTerm(TOutput& output, std::int64_t coefficient, std::int32_t exponent) {
  output.AppendText(PolynomialTermText(coefficient, exponent, 't').c_str());
}

void PrintLaurentPolynomial(TOutput& output, int lowest, int highest,
                            std::span<const std::int64_t> coefficients, char letter) {
  if (highest < lowest) {
    output.AppendText("EmptyObject");
    return;
  }
  std::string text;
  bool written = false;
  // The degree is a long long, so degree - lowest cannot overflow, and the loop still ends when
  // highest is INT_MAX.
  for (long long degree = lowest; degree <= highest; ++degree) {
    const std::size_t index = static_cast<std::size_t>(degree - lowest);
    // Indices past the end of the span read as zero, so a short coefficient list leaves out the
    // higher terms.
    const std::int64_t c = index < coefficients.size() ? coefficients[index] : 0;
    if (c == 0) continue;
    // A negative term carries its own "-", so only positive terms need "+". Example: lowest -2,
    // highest 3, {-1,0,2,0,0,1} gives "-t^{-2}+2+t^3".
    if (c > 0 && written) text += '+';
    text += PolynomialTermText(c, degree, letter);
    written = true;
  }
  output.AppendText(written ? text.c_str() : "0");
}

void PrintSigmaCombination(TOutput& output, std::span<const TRational> coefficients,
                           bool latex) {
  if (coefficients.empty()) {
    output.AppendText("Empty object");
    return;
  }
  bool written = false;
  // The post-decrement test walks d from size - 1 down to 0 without the unsigned value wrapping.
  for (std::size_t d = coefficients.size(); d-- > 0;) {
    TRational c = coefficients[d];
    const long long numerator = c.Numerator().ToLongLong();
    if (numerator == 0) continue;
    // The sign is written here and the coefficient made absolute, so PrintRational does not print
    // a second minus.
    if (numerator < 0) {
      output.AppendText("-");
      c.MakeAbsolute();
    } else if (written) {
      output.AppendText("+");
    }
    const bool one = c.Numerator().ToLongLong() == 1 && c.Denominator().ToLongLong() == 1;
    // A unit coefficient is left out except at d = 0, where it is the constant term. Example: {1,
    // -1/2, 1} gives "s_2 -1/2s_1 +1".
    if (!one || d == 0) PrintRational(output, c);
    if (d > 0) {
      const std::string index = std::to_string(d);
      output.AppendText((latex ? "\\sigma_{" + index + "} " : "s_" + index + " ").c_str());
    }
    written = true;
  }
  if (!written) output.AppendText("0");
}

void PrintTInt64List(TOutput& output, std::span<const std::int64_t> values) {
  std::string text = "{";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(values[i]);
  }
  text += '}';
  output.AppendText(text.c_str());
}

void PrintDigitCounter(TOutput& output, const TDigitCounter* counter) {
  if (counter == nullptr) {
    output.AppendText("NotInitialized");
    return;
  }
  // Example: radix 2 and length 3 with digits 1, 0, 1 give "[2,3](1,0,1)".
  std::string text = "[" + std::to_string(counter->Radix()) + "," +
                     std::to_string(counter->Length()) + "](";
  for (int i = 0; i < counter->Length(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(counter->Digit(i));
  }
  text += ')';
  output.AppendText(text.c_str());
}

void PrintPermutation(TOutput& output, const TPermutation& permutation) {
  permutation.Print(output);
}

// A null pointer and an empty vector differ: the empty vector prints "Coloring{0:}".
void PrintColoring(TOutput& output, const std::vector<std::int32_t>* coloring) {
  if (coloring == nullptr) {
    output.AppendText("Empty object");
    return;
  }
  std::string text = "Coloring{" + std::to_string(coloring->size()) + ":";
  for (std::size_t i = 0; i < coloring->size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string((*coloring)[i]);
  }
  text += '}';
  output.AppendText(text.c_str());
}

void PrintMatrixRows(TOutput& output, const TIntMatrix& matrix) {
  // Only a matrix without rows prints "EmptyObject"; a row of length zero prints as "()".
  if (matrix.Rows() == 0) {
    output.AppendText("EmptyObject");
    return;
  }
  std::string text;
  for (std::uint32_t i = 0; i < matrix.Rows(); ++i) {
    text += i > 0 ? " (" : "(";
    const std::int32_t* row = matrix.Row(i);
    for (std::uint32_t j = 0; j < matrix.RowLength(i); ++j) {
      if (j > 0) text += ' ';
      text += std::to_string(row[j]);
    }
    text += ')';
  }
  output.AppendText(text.c_str());
}

void PrintEpsilonNumber(TOutput& output, const TEpsilonNumber& value) { value.Print(output); }
