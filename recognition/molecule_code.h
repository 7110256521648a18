// The compound code of a labeled molecule and the order of molecule vertices.
//
// A compound code (type 5) describes a graph manifold by the codes of its
// atoms and the graph that joins them. Behind its header (word 13 the number
// of virtual atoms, word 16 the number n of vertices, word 17 the number e of
// edges) come the vertices' piece codes as a table of 15 rows by n columns:
// row j (j = 12 to 26) holds word j of every vertex code. The vertex codes are
// the codes the vertices hold, or BuildPieceCode (vertex, 2), which keeps a
// Seifert atom's twist (its pair (1, e)) out of its code.
//
// Mode 1, the code with gluings, 18 + sum (vertex code size - 12) + 17e +
// 2n + 1 words, takes the vertices in the order of their numbers and adds:
//   - the first components of every vertex's pairs;
//   - the 17-word record of every edge (BuildEdgeRecord) in the order of the
//     edges' numbers; an open torus whose coordinates are forgotten adds no
//     record, and the missing records are -1 words at the end of the part;
//   - the twists: the largest |v_i|, then |v_i| for every vertex, then v_i
//     for every vertex, v_i the second component of the vertex's last pair
//     with first component 1 (0 when there is none);
//   - the second components of every vertex's pairs (its code's words).
// The twists come after the edges, so that among the presentations of one
// manifold the least code is decided by the gluings first and by where the
// twist sits only between equal gluings.
//
// Mode 2, the shape (18 + 2e + 15n words), takes the vertices in table order
// and adds only the edges as pairs of vertex positions (1-based, smaller
// first, the pairs sorted): the shape of the molecule, as the Seifert-atom
// code needs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/object_table.h"
#include "recognition/piece_code.h"

// The comparison record of a molecule edge:
//   word 0      1 for a true edge, 0 for an open torus (virtual edge);
//   words 1-3   end 1: its number, its number of boundary tori (edge ends),
//               and for a table atom the torus the edge meets (its place
//               at the atom; 0 for an atom of one torus), else 32767;
//   words 4-6   the same for end 2;
//   word 7      the sign of the gluing's determinant;
//   word 8      the subtractive Euclid steps of (|M11| + |M12|, |M21| + |M22|),
//               at most 2^31 - 1;
//   words 9-12  |M11|, |M12|, |M21|, |M22|;
//   words 13-16 -M11, -M12, -M21, -M22.
// Records are ordered word by word (CompareCodeHeads): true edges after the
// open tori, then by their ends' numbers.
inline constexpr int kEdgeRecordWords = 17;
using TEdgeRecord = std::array<std::int32_t, kEdgeRecordWords>;

// What a record says of one end of an edge.
struct TEdgeEndWords {
  std::int32_t number = 0;
  std::int32_t tori = 0;
  std::int32_t torus = 0;
};
// The torus word of an end that is no table atom.
inline constexpr std::int32_t kNotTableTorus = 32767;

TEdgeRecord MakeEdgeRecord(bool trueEdge, const TEdgeEndWords& end1, const TEdgeEndWords& end2,
                           const std::int64_t m[4]);
// The twist part of a mode-1 code: the largest |v_i|, then every |v_i|, then
// every v_i, the twists given in the order of the vertices' numbers.
void AppendTwistWords(std::vector<std::int32_t>& words, const std::vector<std::int32_t>& twists);
// The words of end 1 or 2 of a molecule edge, read from the molecule.
TEdgeEndWords EdgeEndWords(const TObjectHeader* edge, int end);
void BuildEdgeRecord(TEdgeRecord& record, const TObjectHeader* edge);

// Numbers the edges 1, 2, ... in the order of their records, the least
// first, equal records in table order.
void NumberEdgesByRecords(TObjectTable& molecule);

// BuildMoleculeCode (molecule, mode): mode 1 or 2 as above. With mode 1,
// `recordOpenTori` lists the records of the virtual edges too (boundary
// coordinates created and not ignored).
TPieceCode BuildMoleculeCode(const TObjectTable& molecule, int mode, bool recordOpenTori = false);

// The words of a mode-1 code that do not depend on the gluings, the twists
// or the order among atoms of equal codes: those before the edge records
// (from word 16: the counts, the vertex table, the first components) and
// those after the twists (the second components).
struct TMoleculeCodeFrame {
  std::vector<std::int32_t> before;
  std::vector<std::int32_t> after;
  int virtualAtoms = 0;
  bool zeroPair = false;
};
TMoleculeCodeFrame MoleculeCodeFrame(const TObjectTable& molecule);
// The mode-1 code of a frame and the words between: the edge records with
// their fill, then the twists (AppendTwistWords).
TPieceCode AssembleMoleculeCode(const TMoleculeCodeFrame& frame, const std::vector<std::int32_t>& varying);

// The number of words of the mode-1 code of the molecule.
int MoleculeCodeSize(const TObjectTable& molecule);

// The compared words from word 16 on of the code that the program's earlier
// releases made from a molecule (tables saved then still load, see
// RemakeEarlierCompoundCodes): the numbers n of vertices and e of edges;
// per vertex in the order of the numbers its code from word 12 (BuildPieceCode
// mode 2) and its twist (the second component of its last pair (1, v), 0
// when none); per edge seven words: the numbers of its two ends, its type
// and its gluing (M11, M12, M21, M22), the edges as
// NormaliseEarlierEdgeWords puts them.
std::vector<std::int32_t> EarlierMoleculeCodeWords(const TObjectTable& molecule);
inline constexpr int kEarlierEdgeWords = 7;
// The edges of such a code (their seven words from `from` to the end) each
// read from its end of the smaller number (an edge read from its other end
// has the inverse gluing, det times the adjugate), then sorted: so that the
// edges of two codes of one molecule compare equal whatever order and
// direction they were written in. Throws Out_of_Range when an inverse
// leaves the 32-bit range.
void NormaliseEarlierEdgeWords(std::vector<std::int32_t>& words, std::size_t from);

// Orders two molecule vertices (1 less, 2 equal, 3 greater): by their piece
// codes when both hold one; otherwise a table atom (type 4) is greater than
// any other atom and two table atoms go by their record index; a virtual atom
// is less than any other and two virtual atoms are equal; all other pairs by
// the codes BuildPieceCode (vertex, 1).
int CompareMoleculeVertices(const TObjectHeader* a, const TObjectHeader* b);
