// The compound code of a labeled molecule. See molecule_code.h.
#include "recognition/molecule_code.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/int_matrix.h"
#include "foundation/rational.h"
#include "foundation/stop_poll.h"
#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/vertex.h"

namespace {

// The words of a piece a vertex holds (a record whose word 0 is its size).
TPieceCode CodeOfPiece(const void* piece) {
  // Word 0 of the record is its length and sizes the code; the copy starts at word 1, and a length
  // of 1 or less copies nothing.
  const auto* words = static_cast<const std::int32_t*>(piece);
  TPieceCode code;
  code.Resize(words[0]);
  for (int i = 1; i < words[0]; ++i) code.SetWord(i, words[i]);
  return code;
}

// A code the vertex already holds wins; only a vertex without one has its code built, and only
// then does `mode` matter.
TPieceCode VertexCode(const TObjectHeader* vertex, int mode) {
  const void* piece = TMoleculeVertex::Piece(vertex);
  return piece != nullptr ? CodeOfPiece(piece) : BuildPieceCode(vertex, mode);
}

// The objects of one kind in table order.
std::vector<TObjectHeader*> ObjectsOfKind(const TObjectTable& molecule, int kind) {
  std::vector<TObjectHeader*> out;
  for (int i = 0; i < molecule.Count(); ++i) {
    TObjectHeader* object = molecule.At(i);
    // Empty slots of the table are skipped.
    if (object != nullptr && object->kind == kind) out.push_back(object);
  }
  return out;
}

// The same in the order of their numbers, equal numbers in table order.
std::vector<TObjectHeader*> ObjectsByNumber(const TObjectTable& molecule, int kind) {
  std::vector<TObjectHeader*> out = ObjectsOfKind(molecule, kind);
  std::stable_sort(out.begin(), out.end(),
                   [](const TObjectHeader* a, const TObjectHeader* b) { return ObjectNumber(a) < ObjectNumber(b); });
  return out;
}

// The number of pairs a vertex code lists (word 26).
constexpr int kPairCountWord = 26;
// A vertex code lists its first components from this word on and its second components right after
// them, at word 27 + count.
constexpr int kFirstPairWord = 27;

// The second component of the last pair (1, v) of a vertex, searched from
// the end of its pairs; 0 when it has none.
std::int32_t UnitPairTwist(const TObjectHeader* vertex) {
  // Searching from the end makes the last matching pair win: pairs (2, 1), (1, 3), (1, -2) give
  // -2.
  for (int i = TMoleculeVertex::PairCount(vertex) - 1; i >= 0; --i) {
    int a = 0;
    int b = 0;
    TMoleculeVertex::PairAt(vertex, i, a, b);
    if (a == 1) return b;
  }
  return 0;
}

std::int32_t Magnitude(std::int32_t x) {
  // |INT32_MIN| does not fit: such a twist is kept at the largest value.
  return x == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : std::abs(x);
}

// Words 16 and 17 hold n and e, the vertex table starts at word 18 and the edge pairs follow it.
// With n = 2 and e = 1 the code has 50 words: vertex 1's word 26 lands at 18 + 14 * 2 + 1 = 47,
// and the edge fills words 48 and 49.
TPieceCode ShapeCode(const std::vector<TObjectHeader*>& vertices, const std::vector<TObjectHeader*>& edges) {
  // Atoms are numbered per type, so their numbers do not order them; the
  // table's list order (the order of creation) does.
  TStopPoll poll;
  const int n = static_cast<int>(vertices.size());
  const int e = static_cast<int>(edges.size());
  TPieceCode code;
  code.Resize(18 + 2 * e + 15 * n);
  code.SetWord(kCodeType, kCompoundCode);
  code.SetWord(16, n);
  code.SetWord(17, e);
  int virtualAtoms = 0;
  for (int v = 0; v < n; ++v) {
    const TPieceCode vertexCode = VertexCode(vertices[static_cast<std::size_t>(v)], 2);
    // The flag is set when any vertex code has it and is never cleared.
    if (vertexCode.Word(kCodeZeroPairFlag) == 1) code.SetWord(kCodeZeroPairFlag, 1);
    // The count of virtual atoms is written into header word 13 after the loop.
    if (TMoleculeVertex::AtomType(vertices[static_cast<std::size_t>(v)]) == kVirtualAtom) ++virtualAtoms;
    for (int j = 12; j <= 26; ++j) code.SetWord(18 + (j - 12) * n + v, vertexCode.Word(j));
    poll.Step();
  }
  code.SetWord(kCodeWord13, virtualAtoms);
  std::vector<std::pair<int, int>> ends;
  for (TObjectHeader* edge : edges) {
    auto position = [&](int end) {
      const TObjectHeader* vertex = TEdge::End(edge, end).Object();
      auto it = std::find(vertices.begin(), vertices.end(), vertex);
      // Positions are 1-based, so 0 marks an end whose vertex is not in the list, such as an empty
      // end.
      return it == vertices.end() ? 0 : static_cast<int>(it - vertices.begin()) + 1;
    };
    const int x = position(1);
    const int y = position(2);
    // Storing the smaller position first makes the pair the same whichever end is end 1.
    ends.emplace_back(std::min(x, y), std::max(x, y));
    poll.Step();
  }
  // Sorting the pairs lexicographically makes the shape code independent of the order of the edges
  // in the table.
  if (e > 1) std::sort(ends.begin(), ends.end());
  for (int i = 0; i < e; ++i) {
    code.SetWord(18 + 15 * n + 2 * i, ends[static_cast<std::size_t>(i)].first);
    code.SetWord(18 + 15 * n + 2 * i + 1, ends[static_cast<std::size_t>(i)].second);
  }
  code.Finish();
  return code;
}

// `before` gets n, the edge count, the 15 by n vertex table row by row, then every vertex's first
// components; `after` gets every vertex's second components. Vertices go in the order given, and
// edges appear only as the count.
TMoleculeCodeFrame Frame(const std::vector<TObjectHeader*>& vertices, int edges) {
  TStopPoll poll;
  TMoleculeCodeFrame frame;
  std::vector<TPieceCode> codes;
  codes.reserve(vertices.size());
  for (const TObjectHeader* v : vertices) {
    codes.push_back(VertexCode(v, 2));
    if (TMoleculeVertex::AtomType(v) == kVirtualAtom) ++frame.virtualAtoms;
    if (codes.back().Word(kCodeZeroPairFlag) == 1) frame.zeroPair = true;
    poll.Step();
  }
  frame.before.push_back(static_cast<std::int32_t>(vertices.size()));
  frame.before.push_back(edges);
  for (int j = 12; j <= 26; ++j)
    for (const TPieceCode& c : codes) frame.before.push_back(c.Word(j));
  for (const TPieceCode& c : codes)
    for (int i = 0; i < c.Word(kPairCountWord); ++i) frame.before.push_back(c.Word(kFirstPairWord + i));
  for (const TPieceCode& c : codes) {
    const int pairs = c.Word(kPairCountWord);
    for (int i = 0; i < pairs; ++i) frame.after.push_back(c.Word(kFirstPairWord + pairs + i));
  }
  return frame;
}

TPieceCode GluingCode(const std::vector<TObjectHeader*>& vertices, const std::vector<TObjectHeader*>& edges,
                      bool recordOpenTori) {
  TStopPoll poll;
  std::vector<std::int32_t> words;
  // The twist part adds 2n + 1 words (AppendTwistWords).
  words.reserve(edges.size() * kEdgeRecordWords + 3 * vertices.size() + 1);
  int skipped = 0;
  TEdgeRecord record;
  for (const TObjectHeader* edge : edges) {
    poll.Step();
    // A virtual edge is left out unless `recordOpenTori` is set; it is only counted.
    if (TMoleculeEdge::EdgeType(edge) == kVirtualMoleculeEdge && !recordOpenTori) {
      ++skipped;
      continue;
    }
    BuildEdgeRecord(record, edge);
    words.insert(words.end(), record.begin(), record.end());
  }
  // Each skipped record becomes 17 words of -1 at the end of the edge part, so the code length
  // does not depend on which edges were skipped. With three edges and one skipped, two records
  // come first and then 17 fill words.
  words.insert(words.end(), static_cast<std::size_t>(skipped * kEdgeRecordWords), -1);
  std::vector<std::int32_t> twists;
  for (const TObjectHeader* v : vertices) twists.push_back(UnitPairTwist(v));
  AppendTwistWords(words, twists);
  // The frame gets the full edge count, skipped edges included.
  return AssembleMoleculeCode(Frame(vertices, static_cast<int>(edges.size())), words);
}

// The place of an edge's end in its vertex's list; a loop's end 1 is its
// first occurrence and its end 2 the second.
int PlaceAtVertex(const TObjectHeader* vertex, const TObjectHeader* edge, int end) {
  const bool loop = TEdge::IsLoop(edge);
  int seen = 0;
  for (int i = 0; i < TVertex::Valency(vertex); ++i) {
    if (TVertex::EdgeAt(vertex, i).Object() != edge) continue;
    // An edge that is not a loop returns its first occurrence whatever `end` is; a loop returns
    // its first occurrence for end 1 and its second for end 2. The result is -1 when the edge is
    // not at the vertex.
    if (!loop || ++seen == end) return i;
  }
  return -1;
}

}  // namespace

TEdgeRecord MakeEdgeRecord(bool trueEdge, const TEdgeEndWords& end1, const TEdgeEndWords& end2,
                           const std::int64_t m[4]) {
  TEdgeRecord r{};
  r[0] = trueEdge ? 1 : 0;
  r[1] = end1.number;
  r[2] = end1.tori;
  r[3] = end1.torus;
  r[4] = end2.number;
  r[5] = end2.tori;
  r[6] = end2.torus;
  // The determinant is computed in 64 bits from the given entries; only its sign is kept.
  const std::int64_t det = m[0] * m[3] - m[1] * m[2];
  r[7] = det < 0 ? -1 : (det > 0 ? 1 : 0);
  // The step count only sorts gluings by their size; the entries follow in
  // full, so a count past the 32-bit range is kept at its largest value.
  const std::int64_t steps = SubtractiveEuclidSteps(std::abs(m[0]) + std::abs(m[1]), std::abs(m[2]) + std::abs(m[3]));
  r[8] = static_cast<std::int32_t>(std::min<std::int64_t>(steps, std::numeric_limits<std::int32_t>::max()));
  for (int i = 0; i < 4; ++i) {
    r[static_cast<std::size_t>(9 + i)] = static_cast<std::int32_t>(std::abs(m[i]));
    r[static_cast<std::size_t>(13 + i)] = static_cast<std::int32_t>(-m[i]);
  }
  return r;
}

void AppendTwistWords(std::vector<std::int32_t>& words, const std::vector<std::int32_t>& twists) {
  // `largest` starts at 0, so an empty list still writes one word 0. Twists (3, -5, 0) write 5, 3,
  // 5, 0, 3, -5, 0.
  std::int32_t largest = 0;
  for (std::int32_t t : twists) largest = std::max(largest, Magnitude(t));
  words.push_back(largest);
  for (std::int32_t t : twists) words.push_back(Magnitude(t));
  words.insert(words.end(), twists.begin(), twists.end());
}

TEdgeEndWords EdgeEndWords(const TObjectHeader* edge, int end) {
  TEdgeEndWords w;
  const THandle vertex = TEdge::End(edge, end);
  // An end without a vertex keeps all three words 0.
  if (!vertex.IsValid()) return w;
  w.number = ObjectNumber(vertex);
  w.tori = TVertex::Valency(vertex);
  // An atom that is not a table atom gets 32767; a table atom with one torus gets 0, any other its
  // place at the atom, -1 when the edge is not found there.
  if (TMoleculeVertex::AtomType(vertex) != kExceptionalAtom)
    w.torus = kNotTableTorus;
  else
    w.torus = w.tori == 1 ? 0 : PlaceAtVertex(vertex, edge, end);
  return w;
}

void BuildEdgeRecord(TEdgeRecord& record, const TObjectHeader* edge) {
  const TIntQuad q = TMoleculeEdge::GluingQuad(edge);
  const std::int64_t m[4] = {q.a, q.b, q.c, q.d};
  // A virtual edge gets word 0 = 0, so its record sorts before every true edge's.
  record = MakeEdgeRecord(TMoleculeEdge::EdgeType(edge) != kVirtualMoleculeEdge, EdgeEndWords(edge, 1),
                          EdgeEndWords(edge, 2), m);
}

void NumberEdgesByRecords(TObjectTable& molecule) {
  const std::vector<TObjectHeader*> edges = ObjectsOfKind(molecule, kMoleculeEdgeKind);
  std::vector<TEdgeRecord> records(edges.size());
  for (std::size_t j = 0; j < edges.size(); ++j) BuildEdgeRecord(records[j], edges[j]);
  std::vector<std::size_t> order(edges.size());
  for (std::size_t j = 0; j < order.size(); ++j) order[j] = j;
  // The indices are sorted instead of the edges so that records and edges stay paired; stable
  // sorting keeps equal records in table order. Records that come out third, first, second in
  // table order make the edges' numbers 3, 1, 2.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return records[a] < records[b]; });
  for (std::size_t rank = 0; rank < order.size(); ++rank) ObjectSetNumber(edges[order[rank]], static_cast<int>(rank) + 1);
}

TPieceCode BuildMoleculeCode(const TObjectTable& molecule, int mode, bool recordOpenTori) {
  // Any mode other than 1 gives the shape code. Mode 1 takes objects in number order, the shape
  // code in table order.
  if (mode == 1)
    return GluingCode(ObjectsByNumber(molecule, kMoleculeVertexKind), ObjectsByNumber(molecule, kMoleculeEdgeKind),
                      recordOpenTori);
  return ShapeCode(ObjectsOfKind(molecule, kMoleculeVertexKind), ObjectsOfKind(molecule, kMoleculeEdgeKind));
}

std::vector<std::int32_t> EarlierMoleculeCodeWords(const TObjectTable& molecule) {
  const std::vector<TObjectHeader*> vertices = ObjectsByNumber(molecule, kMoleculeVertexKind);
  const std::vector<TObjectHeader*> edges = ObjectsByNumber(molecule, kMoleculeEdgeKind);
  std::vector<std::int32_t> words{static_cast<std::int32_t>(vertices.size()), static_cast<std::int32_t>(edges.size())};
  for (const TObjectHeader* v : vertices) {
    const TPieceCode code = VertexCode(v, 2);
    // Each vertex code is copied from word kCodeType to its end; the raw twist, sign included,
    // follows it.
    words.insert(words.end(), code.Words().begin() + kCodeType, code.Words().end());
    words.push_back(UnitPairTwist(v));
  }
  for (const TObjectHeader* e : edges) {
    for (int end = 1; end <= 2; ++end) {
      const TObjectHeader* v = TEdge::End(e, end).Object();
      // An end without a vertex writes 0 in place of a number.
      words.push_back(v != nullptr ? ObjectNumber(v) : 0);
    }
    words.push_back(TMoleculeEdge::EdgeType(e));
    const TIntQuad g = TMoleculeEdge::GluingQuad(e);
    words.insert(words.end(), {g.a, g.b, g.c, g.d});
  }
  // The edges' words are the last seven per edge, so their part starts at the total length minus
  // 7e.
  NormaliseEarlierEdgeWords(words, words.size() - kEarlierEdgeWords * edges.size());
  return words;
}

void NormaliseEarlierEdgeWords(std::vector<std::int32_t>& words, std::size_t from) {
  using TEdgeWords = std::array<std::int32_t, kEarlierEdgeWords>;
  std::vector<TEdgeWords> edges;
  // The loop stops once fewer than seven words remain.
  for (std::size_t at = from; at + kEarlierEdgeWords <= words.size(); at += kEarlierEdgeWords) {
    TEdgeWords edge;
    std::copy_n(words.begin() + static_cast<std::ptrdiff_t>(at), kEarlierEdgeWords, edge.begin());
    // An edge whose end 1 has the larger number is turned round: the numbers swap, the type word
    // stays and the gluing is inverted. Edges with equal end numbers, such as loops, stay as
    // written.
    if (edge[0] > edge[1]) {
      TIntQuad inverse;
      QuadInvertUnimodular(inverse, {edge[3], edge[4], edge[5], edge[6]});
      edge = {edge[1], edge[0], edge[2], inverse.a, inverse.b, inverse.c, inverse.d};
    }
    edges.push_back(edge);
  }
  std::sort(edges.begin(), edges.end());
  // The vector is cut back to `from` and the sorted edges are written after it.
  words.resize(from);
  for (const TEdgeWords& edge : edges) words.insert(words.end(), edge.begin(), edge.end());
}

TMoleculeCodeFrame MoleculeCodeFrame(const TObjectTable& molecule) {
  // The vertices are taken in number order, as BuildMoleculeCode takes them in mode 1.
  return Frame(ObjectsByNumber(molecule, kMoleculeVertexKind), molecule.CountOfKind(kMoleculeEdgeKind));
}

TPieceCode AssembleMoleculeCode(const TMoleculeCodeFrame& frame, const std::vector<std::int32_t>& varying) {
  TPieceCode code;
  // Header, frame words before, the varying words, then the frame words after, in that order.
  code.Resize(kCodeHeaderWords + static_cast<int>(frame.before.size() + varying.size() + frame.after.size()));
  code.SetWord(kCodeType, kCompoundCode);
  code.SetWord(kCodeWord13, frame.virtualAtoms);
  code.SetWord(kCodeZeroPairFlag, frame.zeroPair ? 1 : 0);
  std::int32_t* out = code.Data() + kCodeHeaderWords;
  out = std::copy(frame.before.begin(), frame.before.end(), out);
  out = std::copy(varying.begin(), varying.end(), out);
  std::copy(frame.after.begin(), frame.after.end(), out);
  code.Finish();
  return code;
}

// Adds 18 + 1, each vertex code's size less 12, 2n and 17e. Two vertex codes of 30 words and 3
// edges give 19 + 36 + 4 + 51 = 110.
int MoleculeCodeSize(const TObjectTable& molecule) {
  int n = 0;
  int size = 18 + 1;
  for (const TObjectHeader* v : ObjectsOfKind(molecule, kMoleculeVertexKind)) {
    ++n;
    size += VertexCode(v, 2).Size() - 12;
  }
  return size + 2 * n + kEdgeRecordWords * molecule.CountOfKind(kMoleculeEdgeKind);
}

int CompareMoleculeVertices(const TObjectHeader* a, const TObjectHeader* b) {
  const void* pa = TMoleculeVertex::Piece(a);
  const void* pb = TMoleculeVertex::Piece(b);
  // When both vertices hold a code, that code decides, before any atom type is looked at.
  if (pa != nullptr && pb != nullptr) return ComparePieceCodes(CodeOfPiece(pa), CodeOfPiece(pb));
  const int ta = TMoleculeVertex::AtomType(a);
  const int tb = TMoleculeVertex::AtomType(b);
  if (ta == kExceptionalAtom || tb == kExceptionalAtom) {
    if (ta != tb) return ta == kExceptionalAtom ? kCodeGreater : kCodeLess;
    TAtomTriple ka;
    TAtomTriple kb;
    TMoleculeVertex::Triple(a, ka);
    TMoleculeVertex::Triple(b, kb);
    // Two table atoms compare only the first member of their triples.
    if (ka.first == kb.first) return kCodeEqual;
    return ka.first < kb.first ? kCodeLess : kCodeGreater;
  }
  if (ta == kVirtualAtom || tb == kVirtualAtom) {
    if (ta == tb) return kCodeEqual;
    return ta == kVirtualAtom ? kCodeLess : kCodeGreater;
  }
  // Every remaining pair is compared by codes built with mode 1.
  return ComparePieceCodes(BuildPieceCode(a, 1), BuildPieceCode(b, 1));
}
