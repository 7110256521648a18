// Generation of the internal table of hyperbolic atoms from the cusped census.
//
// The census lists every orientable cusped hyperbolic manifold with an ideal
// triangulation of at most eight tetrahedra, one minimal triangulation each,
// by its isomorphism signature. The spine dual to such a triangulation is a
// special spine with one true vertex per tetrahedron and one boundary torus
// per cusp, and its complexity (number of vertices) is the number of
// tetrahedra. The table keeps that spine as the record of the manifold:
//
//   %*** Q<c>_<n> <signature>            (k = 1)   or   %*** Q<c>^<k>_<n> ...
//   %Name="<census name>"
//   1: { 1 2 -3 ... }                    one 2-cell of the spine per line
//   ...
//   %*** End of Q<c>_<n>
//
// with CR LF line ends. Records are ordered by the number k of tori, then by
// complexity c, then by census name (the letters m < s < v < t, then the
// number), which fixes the names: n numbers the records of one (k, c) from 1.
// The signature on the head line is the canonical isomorphism signature of the
// spine, so that the table can be indexed without parsing its spines.
//
// Every entry is checked before it is written: the signature must give a
// spine with as many vertices as tetrahedra and as many boundary tori as
// cusps, and (when asked) the automatic simplification moves must not make
// it smaller. Cost: one parse and thickening per entry, plus the moves when
// checked (the dominant cost).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct TAtomCensusEntry {
  int tetrahedra = 0;
  int cusps = 0;
  std::string name;       // census name, "m004"
  std::string signature;  // isomorphism signature of a minimal triangulation
};

// The entries of a census text (tab-separated: tetrahedra, cusps, name,
// signature, homology; a first line beginning "tetrahedra" is the header).
// A malformed line stops the read: the answer is empty and error names the
// line and the token.
std::vector<TAtomCensusEntry> ReadAtomCensus(std::string_view text, std::string& error);

// The order of census names: the letters m, s, v, t in this order (any other
// letter after them, alphabetically), then the number. True when a < b.
bool CensusNameLess(std::string_view a, std::string_view b);

// A knot exterior among the census manifolds (tests/data/census/
// knot-exteriors.tsv, written by tools/next_lines_generator.py): the record
// it is, the knot's name ("K5_2") and the matrices (a b; c d) that take a
// slope in the record's torus coordinates to the knot's (p meridians, q
// longitudes); the first is the presentation, the others differ from it by
// self-maps of the exterior.
struct TKnotExterior {
  std::string record;  // "Q3_6"
  std::string census;  // "m015"
  std::string knot;    // "K5_2"
  std::vector<std::array<int, 4>> matrices;
};

// The exteriors of a knot-exterior text (tab-separated: record, census name,
// knot name, then one matrix "a b c d" per field; a first line beginning
// "record" is the header). A malformed line stops the read: the answer is
// empty and error names the line and the token. Matrices must be unimodular.
std::vector<TKnotExterior> ReadKnotExteriors(std::string_view text, std::string& error);

// The Type3 Next line of an exterior: "%Next={Type3| K5_2: Free (a b) (c d)"
// with one continuation line "%; 1: Free (a b) (c d)" per further matrix and
// the closing brace, lines ended by CR LF.
std::string KnotNextLines(const TKnotExterior& exterior);

// A further Next line of a record (tests/data/census/next-lines.tsv, written
// by tools/link_lines_generator.py): the record, its census name and the
// line as it stands ("%Next={Type4| L5^2_1 1: Free (a b) (c d) ...}").
struct TRecordNextLine {
  std::string record;  // "Q4^2_2"
  std::string census;  // "m129"
  std::string line;
};

// The lines of a next-line text (tab-separated: record, census name, line;
// a first line beginning "record" is the header). A line must begin
// "%Next={Type", end with "}" and hold no line end. A malformed line stops
// the read: the answer is empty and error names the line and the token.
std::vector<TRecordNextLine> ReadRecordNextLines(std::string_view text, std::string& error);

struct TAtomTableGenerationOptions {
  int maxTetrahedra = 8;   // entries with more tetrahedra are left out
  bool checkMoves = true;  // run the simplification moves on every spine
  // Written under the records of these census names; an exterior whose
  // record name is not the one the table gives is a problem.
  std::vector<TKnotExterior> knotExteriors;
  // Written under the records of these census names, after the knot lines.
  std::vector<TRecordNextLine> nextLines;
};

struct TAtomTableGenerationResult {
  std::string text;                   // the table text
  int records = 0;
  std::vector<std::string> problems;  // entries that failed a check (not written)
};

// The table text of the entries. Polls the stop flag between entries.
TAtomTableGenerationResult GenerateAtomTable(std::vector<TAtomCensusEntry> entries,
                                             const TAtomTableGenerationOptions& options);
