// Words where a reader expects nothing more.
//
// A document holds one presentation. Words after its end (a second code, a
// stray column, "hello world") would otherwise be dropped unseen and the
// first presentation answered alone, so the readers look for them and refuse
// the text, naming the word and its line. Comments never count.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct TStrayWord {
  unsigned line = 0;        // 1-based line of the original text
  std::size_t offset = 0;   // where the word starts in the text
  std::string word;         // cut to 64 characters (then "...")
};

// The first word at or after `from`, comments left out; nothing when only
// blanks and comments follow. With passTriangulationBlock a block that opens
// with the word "triangulation" first on its line and runs to the next word
// "end" is passed over too: the signature reports append such a
// block, and a report must read back. Cost: linear in the text.
std::optional<TStrayWord> FindStrayWord(std::string_view text, std::size_t from,
                                        bool passTriangulationBlock = false);

// The 1-based line of a position: LF, CR LF and a lone CR each end a line.
unsigned LineOfPosition(std::string_view text, std::size_t position);
