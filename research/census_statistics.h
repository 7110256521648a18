// Statistics and cleaning of census texts.
//
// A census text lists manifolds in sections, each headed "ty N" (the
// complexity N) and closed by a line of "=="; every manifold line carries its
// first homology as "H_1=...". Two questions a researcher asks of such a
// text: how many different homology groups occur up to a complexity, and how
// often each occurs (the groups spread out as the complexity grows); and the
// same text without the entries of certain link families.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The homology groups tallied, in report order: H_1=0; Z_c for c = 2..200;
// Z_p+Z_c for p = 2..20, c = p..200; Z; Z_p+Z for p = 2..20; Z+Z.
const std::vector<std::string>& CensusHomologyNames();

// The report of homology tallies: for each bound q = 8..32 the line
// "q<TAB>r<TAB>s<TAB>s/r" (r the number of groups that occur in the sections
// ty 8 .. ty q, s the number of their occurrences; s/r is 0 when r is 0), then
// for every group that occurs its counts per section ("n;" or ";" when none)
// and its total. A section begins at the first "ty N" (N not followed by a
// digit) after the end of the section before, and ends at the next "==" (or
// the end of the text); a group counts where its name stands followed by a
// blank, a tab or a line end. Polls the stop flag.
std::string PrintHomologyTypes(std::string_view text);

// A word of a census text that no tally counts, with its line (from 1).
struct TUntalliedCensusWord {
  unsigned line = 0;
  std::string word;
};

// The words that count in no tally however the sections fall, in text order:
// every "H_1=..." that is no homology group (a sum of "Z" and "Z_n" terms with
// n below 2^31, or "0"), and every heading "ty N" whose N is beyond 2^31,
// which no section number can match. The tallies pass over them as they pass
// over groups off their list; these are worth a note to the reader. Polls
// the stop flag.
std::vector<TUntalliedCensusWord> UntalliedCensusWords(std::string_view text);

// The dropped-line patterns, in the order they are tried.
const std::vector<std::string>& CleanedLinkPatterns();

struct TCleanedText {
  std::string text;              // the kept lines, each ended by CR LF
  std::vector<unsigned> dropped;  // per pattern of CleanedLinkPatterns(), then "Type2"
  unsigned kept = 0;
};

// The text without the lines that hold "Type2", or whose first pattern found
// (in the order of CleanedLinkPatterns) is followed at once by a number of
// at most 20. Reads LF and CR LF line ends. Polls the stop flag.
TCleanedText CleanTableText(std::string_view text);
