/*
 * Reads and writes the letter codes of edge-coloured graphs. FindCodeLine isolates the first line
 * that holds code and strips its blanks and comments. IsCrystallizationText and ReadGraphCodeLine
 * check the line's shape (word count, positions of "*") and pass it to ReadWords, which reads each
 * word through ReadWord against CodeAlphabet. CrystallizationCodeText writes a graph back as
 * letters. CodeAdjacency and AdjacencyCode convert between the w x n code graph and the (w + 1) x
 * 2n adjacency form.
 */
#include "presentations/crystallizations/crystallization_code.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/comment_rules.h"
#include "foundation/string_table.h"

namespace {

constexpr int kAlphabetTextId = 183;
// Used when the string table has no text of that id or its text is not 26 characters long.
constexpr const char* kFallbackAlphabet = "abcdefghijklmnopqrstuvwxyz";

unsigned LineNumberAt(const char* text, std::size_t offset) {
  unsigned line = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    // A lone CR ends a line, but a CR followed by LF is counted once, at the LF.
    if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n')) ++line;
  }
  return line;
}

// Reads one word of n letters into values (n entries): each of the first n
// letters once.
bool ReadWord(std::string_view word, std::size_t n, std::int32_t* values) {
  const std::string_view alphabet = CodeAlphabet();
  // The word length must equal n, and n must fit the alphabet; any other word is rejected before a
  // letter is read.
  if (word.size() != n || n == 0 || n > alphabet.size()) return false;
  std::vector<bool> seen(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t letter = alphabet.find(word[i]);
    // With n = 3, "cab" gives 2, 0, 1; "aab" fails on the repeated a, and "abd" fails because d's
    // index 3 is not below n.
    if (letter == std::string_view::npos || letter >= n || seen[letter]) return false;
    seen[letter] = true;
    if (values != nullptr) values[i] = static_cast<std::int32_t>(letter);
  }
  return true;
}

// Reads `count` words of n letters, separated by single "*", from the code;
// each must be a permutation of the first n letters. Writes the matrix only
// when every word is valid.
bool ReadWords(std::string_view code, std::uint32_t count, std::uint32_t n, TIntMatrix* graph) {
  if (n == 0 || n > 26) return false;
  std::vector<std::int32_t> values(static_cast<std::size_t>(count) * n);
  for (std::uint32_t word = 0; word < count; ++word) {
    // Word w starts at w (n + 1), one past the "*" that ends word w - 1; with n = 4 the words
    // start at 0, 5 and 10.
    const std::size_t begin = static_cast<std::size_t>(word) * (n + 1);
    if (word > 0 && code[begin - 1] != '*') return false;
    if (!ReadWord(code.substr(begin, n), n, values.data() + static_cast<std::size_t>(word) * n)) return false;
  }
  // All words are read before the matrix is built, so a failing word leaves *graph untouched.
  if (graph != nullptr) {
    TIntMatrix result(count, n);
    result.FillFrom(values);
    *graph = std::move(result);
  }
  return true;
}

}  // namespace

bool IsCodeWord(std::string_view word, std::size_t n) { return ReadWord(word, n, nullptr); }

const char* CodeAlphabet() {
  // The static is built once, on the first call, and the returned pointer stays valid for the rest
  // of the program.
  static const std::string alphabet = [] {
    const std::optional<std::string_view> text = StringTableText(kAlphabetTextId);
    return std::string(text && text->size() == 26 ? *text : kFallbackAlphabet);
  }();
  return alphabet.c_str();
}

bool FindCodeLine(const char* text, TCodeLine& line) {
  if (text == nullptr) return false;
  std::string copy(text);
  // Comments are blanked in place in the copy, so offsets into the copy are also offsets into
  // text.
  BlankOutComments(copy.data());
  std::size_t start = 0;
  while (start < copy.size() && IsBlankCharacter(copy[start])) ++start;
  if (start == copy.size()) return false;
  std::size_t end = start;
  while (end < copy.size() && copy[end] != '\r' && copy[end] != '\n') ++end;
  // The limit applies to the raw line, blanks and comments included, before they are stripped.
  if (end - start > kMaxCodeLineLength) return false;
  line.code.clear();
  for (std::size_t i = start; i < end; ++i) {
    if (!IsBlankCharacter(copy[i])) line.code.push_back(copy[i]);
  }
  line.start = start;
  line.end = end;
  // Counted in the original text, so line breaks inside blanked comments still count.
  line.lineNumber = LineNumberAt(text, start);
  return true;
}

int IsCrystallizationText(const char* text, TIntMatrix* graph) {
  TCodeLine line;
  if (!FindCodeLine(text, line)) return 0;
  const std::size_t length = line.code.size();
  // A crystallization code is L = 3n + 2 characters, three words and two stars. For example,
  // "badc*cdab*dcba" has L = 14, so n = 4 and the stars sit at 4 and 9; lengths up to 4 are
  // rejected, so n is at least 1.
  if (length <= 4 || length % 3 != 2) return 0;
  const std::size_t n = (length - 2) / 3;
  if (line.code[n] != '*' || line.code[2 * n + 1] != '*') return 0;
  return ReadWords(line.code, 3, static_cast<std::uint32_t>(n), graph) ? 1 : 0;
}

int ReadGraphCodeLine(const char* text, TIntMatrix* graph, const char** next) {
  TCodeLine line;
  if (!FindCodeLine(text, line)) return 0;
  const std::size_t length = line.code.size();
  // A graph code is L = 2n + 1 characters; "bca*cab" has L = 7, so n = 3 and the star is at 3.
  if (length <= 2 || length % 2 != 1) return 0;
  const std::size_t n = (length - 1) / 2;
  if (line.code[n] != '*') return 0;
  if (!ReadWords(line.code, 2, static_cast<std::uint32_t>(n), graph)) return 0;
  // line.end is an offset in the copy, which keeps the positions of text, so next points at that
  // line's CR, LF or NUL in text.
  if (next != nullptr) *next = text + line.end;
  return 1;
}

std::string CrystallizationCodeText(const TIntMatrix& graph) {
  const char* alphabet = CodeAlphabet();
  std::string text;
  for (std::uint32_t r = 0; r < graph.Rows(); ++r) {
    if (r > 0) text.push_back('*');
    const std::int32_t* row = graph.Row(r);
    for (std::uint32_t i = 0; i < graph.RowLength(r); ++i) text.push_back(alphabet[row[i]]);
  }
  return text;
}

TIntMatrix CodeAdjacency(const TIntMatrix& graph) {
  const std::uint32_t words = graph.Rows();
  const std::uint32_t n = graph.Columns();
  TIntMatrix adjacency(words + 1, 2 * n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::int32_t even = static_cast<std::int32_t>(2 * i);
    // With word entries 1, 0, 2, colour 1 joins 0 with 3, 2 with 1 and 4 with 5, each edge written
    // at both of its ends.
    adjacency.Row(0)[even] = even + 1;
    adjacency.Row(0)[even + 1] = even;
    for (std::uint32_t c = 1; c <= words; ++c) {
      const std::int32_t odd = 2 * graph.Row(c - 1)[i] + 1;
      adjacency.Row(c)[even] = odd;
      adjacency.Row(c)[odd] = even;
    }
  }
  return adjacency;
}

TIntMatrix AdjacencyCode(const TIntMatrix& adjacency) {
  const std::uint32_t words = adjacency.Rows() - 1;
  const std::uint32_t n = adjacency.Columns() / 2;
  TIntMatrix graph(words, n);
  for (std::uint32_t c = 1; c <= words; ++c) {
    // Inverts CodeAdjacency: neighbour 2k + 1 of vertex 2t gives (2k + 1 - 1) / 2 = k, so
    // neighbour 3 gives letter index 1. Odd columns are not read.
    for (std::uint32_t t = 0; t < n; ++t) graph.Row(c - 1)[t] = (adjacency.Row(c)[2 * t] - 1) / 2;
  }
  return graph;
}
