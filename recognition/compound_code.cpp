// The canonical code of a compound graph manifold. See compound_code.h.
#include "recognition/compound_code.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "foundation/checked_int64.h"
#include "foundation/stop_poll.h"
#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/vertex.h"
#include "recognition/atom_numbering.h"
#include "recognition/atom_table.h"
#include "recognition/fibres.h"
#include "recognition/molecule_code.h"
#include "recognition/molecule_tools.h"
#include "recognition/table_alternatives.h"

namespace {

bool IsTableAtom(const TObjectHeader* v) { return TMoleculeVertex::AtomType(v) == kExceptionalAtom; }
bool IsOpenTorus(const TObjectHeader* v) { return TMoleculeVertex::AtomType(v) == kVirtualAtom; }

// The table indices of the molecule's vertices, in table order.
std::vector<int> VertexPlaces(const TObjectTable& m) {
  std::vector<int> places;
  for (int i = 0; i < m.Count(); ++i)
    if (ObjectKind(m.At(i)) == kMoleculeVertexKind) places.push_back(i);
  return places;
}

// a. The table atoms to the front, sorted by their codes (insertion, as each
// is placed), and the edges at each of them in the table in their order at
// the atom.
void TableAtomsFirst(TObjectTable& m) {
  std::vector<int> places = VertexPlaces(m);
  int tableAtoms = 0;
  for (int place : places)
    if (IsTableAtom(m.At(place))) ++tableAtoms;
  if (tableAtoms == 0) return;
  std::size_t j = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (!IsTableAtom(m.At(places[i]))) continue;
    m.SwapAt(places[i], places[j]);
    if (tableAtoms >= 2) {
      for (std::size_t k = j; k > 0; --k) {
        const TPieceCode before = BuildPieceCode(m.At(places[k - 1]), 1);
        const TPieceCode placed = BuildPieceCode(m.At(places[k]), 1);
        if (ComparePieceCodes(before, placed) != kCodeGreater) break;
        m.SwapAt(places[k - 1], places[k]);
      }
    }
    ++j;
  }
  for (int place : places) {
    TObjectHeader* atom = m.At(place);
    if (!IsTableAtom(atom) || TVertex::Valency(atom) < 2) continue;
    for (int k = 0; k + 1 < TVertex::Valency(atom); ++k) {
      const int at = m.IndexOf(TVertex::EdgeAt(atom, k));
      int earliest = -1;
      for (int later = k + 1; later < TVertex::Valency(atom); ++later) {
        const int other = m.IndexOf(TVertex::EdgeAt(atom, later));
        if (other < at && (earliest < 0 || other < earliest)) earliest = other;
      }
      if (earliest >= 0) m.SwapAt(earliest, at);
    }
  }
}

// The section of a Seifert atom reversed in every gluing at it: a loop has
// its off-diagonal entries negated; otherwise the first column when the atom
// is end 1 (the coordinates it gives), the first row when it is end 2.
void ReverseAtomSections(TObjectHeader* v) {
  for (const THandle& f : DistinctEdges(v)) {
    TIntQuad m = TMoleculeEdge::GluingQuad(f);
    auto negate = [](std::int32_t& x) { x = Checked32(-static_cast<std::int64_t>(x)); };
    if (TEdge::IsLoop(f)) {
      negate(m.b);
      negate(m.c);
    } else if (TEdge::EndNumber(f, v) == 1) {
      negate(m.a);
      negate(m.c);
    } else {
      negate(m.a);
      negate(m.b);
    }
    TMoleculeEdge::SetGluing(f, m, 1);
  }
}

// b. Every gluing that is no open torus made orientation-reversing where
// reversing atoms can do it; see compound_code.h. An atom that is no Seifert
// atom cannot be reversed; a loop keeps its determinant whatever is done.
void OrientSeifertAtoms(TObjectTable& m) {
  const std::vector<THandle> vertices = MoleculeVertices(m);
  std::vector<int> flip(vertices.size(), -1);
  auto indexOf = [&](const TObjectHeader* v) {
    for (std::size_t i = 0; i < vertices.size(); ++i)
      if (vertices[i].Object() == v) return static_cast<int>(i);
    return -1;
  };
  bool consistent = true;
  std::deque<int> queue;
  auto visit = [&](int start) {
    flip[static_cast<std::size_t>(start)] = 0;
    queue.push_back(start);
    while (!queue.empty() && consistent) {
      const int i = queue.front();
      queue.pop_front();
      for (const THandle& e : DistinctEdges(vertices[static_cast<std::size_t>(i)])) {
        if (TMoleculeEdge::EdgeType(e) == kVirtualMoleculeEdge) continue;
        const int det = QuadDet(TMoleculeEdge::GluingQuad(e));
        if (det != 1 && det != -1) {
          consistent = false;
          break;
        }
        if (TEdge::IsLoop(e)) {
          if (det != -1) consistent = false;
          continue;
        }
        THandle far;
        int side = 0;
        FarEndOfEdge(e, vertices[static_cast<std::size_t>(i)], far, side);
        const int w = indexOf(far.Object());
        if (w < 0) continue;
        const int need = (det == -1 ? 0 : 1) ^ flip[static_cast<std::size_t>(i)];
        if (flip[static_cast<std::size_t>(w)] < 0) {
          if (need != 0 && !TMoleculeVertex::IsSeifertAtom(far)) {
            consistent = false;
            break;
          }
          flip[static_cast<std::size_t>(w)] = need;
          queue.push_back(w);
        } else if (flip[static_cast<std::size_t>(w)] != need) {
          consistent = false;
        }
      }
    }
  };
  for (std::size_t i = 0; i < vertices.size() && consistent; ++i)
    if (!TMoleculeVertex::IsSeifertAtom(vertices[i]) && flip[i] < 0) visit(static_cast<int>(i));
  for (std::size_t i = 0; i < vertices.size() && consistent; ++i)
    if (flip[i] < 0) visit(static_cast<int>(i));
  if (!consistent) return;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (flip[i] != 1) continue;
    NormalizeFibres(vertices[i], 3);
    ReverseAtomSections(vertices[i]);
  }
}

// c. A Seifert piece over the Moebius band with one unit fibre (1, e) is the
// twisted I-bundle over the Klein bottle, fibred again over the disc with
// two fibres of order 2: the shear by e, then a rotation of order three.
void RefibreMobiusPieces(TObjectTable& m) {
  for (const THandle& v : MoleculeVertices(m)) {
    if (!TMoleculeVertex::IsSeifertAtom(v) || TMoleculeVertex::Classify(v) != kBaseMobiusBand || TMoleculeVertex::PairCount(v) != 1)
      continue;
    int a = 0;
    int e = 0;
    TMoleculeVertex::PairAt(v, 0, a, e);
    const THandle f = TVertex::EdgeAt(v, 0);
    if (a != 1 || !f.IsValid()) continue;
    const TIntQuad g = TMoleculeEdge::GluingQuad(f);
    const std::int32_t minusOneMinusE = Checked32(-1 - static_cast<std::int64_t>(e));
    const std::int32_t minusE = Checked32(-static_cast<std::int64_t>(e));
    const std::int32_t onePlusE = Checked32(1 + static_cast<std::int64_t>(e));
    const TIntQuad refibred = TEdge::EndNumber(f, v) == 1 ? Product(g, TIntQuad{1, 1, minusOneMinusE, minusE})
                                                          : Product(TIntQuad{minusE, -1, onePlusE, 1}, g);
    TMoleculeEdge::SetGluing(f, refibred, 1);
    ClearPairs(v);
    TMoleculeVertex::ResetByType(v, kBaseDisk);
    TMoleculeVertex::AddPair(v, 2, 1);
    TMoleculeVertex::AddPair(v, 2, 1);
    TMoleculeVertex::AddPair(v, 1, 0);
  }
}

// d. Open tori at end 1 of their edges, table atoms at end 2.
void OpenToriFirstTableAtomsSecond(TObjectTable& m) {
  if (m.CountAtomsOfType(kVirtualAtom) == 0 && m.CountAtomsOfType(kExceptionalAtom) == 0) return;
  for (const THandle& e : MoleculeEdges(m)) {
    const THandle u = TEdge::End(e, 1);
    const THandle w = TEdge::End(e, 2);
    if (!((IsTableAtom(u) && !IsTableAtom(w)) || (IsOpenTorus(w) && !IsOpenTorus(u)))) continue;
    const TIntQuad g = TMoleculeEdge::GluingQuad(e);
    ExchangeEdgeEnds(e);
    if (QuadDet(g) != 0) TMoleculeEdge::SetGluing(e, Inverted(g), 1);
  }
}

// e. With two or more open tori, their edges first, by the secondary number
// of the open torus (the index of the boundary torus it stands for).
void OpenToriEdgesFirst(TObjectTable& m) {
  if (m.CountAtomsOfType(kVirtualAtom) < 2) return;
  std::vector<int> places;
  for (int i = 0; i < m.Count(); ++i)
    if (ObjectKind(m.At(i)) == kMoleculeEdgeKind) places.push_back(i);
  for (std::size_t i = 0; i < places.size(); ++i) {
    int least = -1;
    for (std::size_t j = i; j < places.size(); ++j) {
      const TObjectHeader* e = m.At(places[j]);
      if (TMoleculeEdge::EdgeType(e) != kVirtualMoleculeEdge) continue;
      if (least < 0 || ObjectNumber(TEdge::End(e, 1), 1) <
                           ObjectNumber(TEdge::End(m.At(places[static_cast<std::size_t>(least)]), 1), 1))
        least = static_cast<int>(j);
    }
    if (least < 0) break;
    m.SwapAt(places[static_cast<std::size_t>(least)], places[i]);
  }
}

bool IsSolidTorusPiece(const TObjectHeader* v) {
  const int type = TMoleculeVertex::AtomType(v);
  if (type == kSolidTorusAtom) return true;
  if (type != kSeifertAtom || TMoleculeVertex::Classify(v) != kBaseDisk) return false;
  const int n = TMoleculeVertex::PairCount(v);
  return n <= 1 || (n == 2 && TMoleculeVertex::PairComponent(v, 1, 0) == 1);
}

// The mirror image is searched as well for a graph manifold without table
// atoms (types 5, 11, 12), or when every table atom's record can be read
// with the orientation reversed.
bool SearchesMirror(const TObjectTable& m, int type, const TAtomTable* atoms) {
  if (type == kCompoundCode || type == 11 || type == 12) return true;
  if (m.CountAtomsOfType(kExceptionalAtom) == 0) return false;
  for (const THandle& v : MoleculeVertices(m)) {
    if (!IsTableAtom(v)) continue;
    const TTableRecord* record = TableRecordOfAtom(v, atoms);
    if (record == nullptr || record->ReversingRow() < 0) return false;
  }
  return true;
}

// The mirror image of the normalised molecule: the table atoms read through
// their reversing symmetries, every twist negated, the atoms numbered again,
// and each gluing's section directions reversed on the Seifert side.
void Mirror(TObjectTable& m, int type, const TAtomTable* atoms) {
  for (const THandle& v : MoleculeVertices(m)) {
    if (!IsTableAtom(v)) continue;
    if (const TTableRecord* record = TableRecordOfAtom(v, atoms); record != nullptr && record->ReversingRow() >= 0)
      ApplyTableAlternative(v, *record, record->ReversingRow());
  }
  for (const THandle& v : MoleculeVertices(m)) NormalizeFibres(v, 3);
  NumberAtomsByPieceCode(m);
  auto negate = [](std::int32_t& x) { x = Checked32(-static_cast<std::int64_t>(x)); };
  for (const THandle& e : MoleculeEdges(m)) {
    TIntQuad q = TMoleculeEdge::GluingQuad(e);
    const THandle u = TEdge::End(e, 1);
    const THandle w = TEdge::End(e, 2);
    const bool openOrTable1 = IsOpenTorus(u) || IsTableAtom(u);
    const bool openOrTable2 = IsOpenTorus(w) || IsTableAtom(w);
    if (type == kCompoundCode || (TMoleculeVertex::IsSeifertAtom(u) && TMoleculeVertex::IsSeifertAtom(w))) {
      negate(q.b);
      negate(q.c);
    } else if (openOrTable1 && TMoleculeVertex::IsSeifertAtom(w)) {
      negate(q.a);
      negate(q.b);
    } else if (TMoleculeVertex::IsSeifertAtom(u) && openOrTable2) {
      negate(q.a);
      negate(q.c);
    } else {
      continue;
    }
    TMoleculeEdge::SetGluing(e, q, 1);
  }
}

// Open tori without coordinates are alike, and the code lists none of their
// edges: every order of them gives the least code, and the search keeps the
// first, the order they happened to stand in. Numbered among themselves by
// the atoms they bound (the atom's number, then the torus of a table atom),
// they stand alike in the molecule kept for every presentation of the
// manifold, and so does the shape of the molecule (BuildSeifertAtomCode).
void NumberOpenToriByTheirAtoms(TObjectTable& m) {
  struct TOpen {
    TObjectHeader* atom;
    TEdgeEndWords far;
  };
  std::vector<TOpen> open;
  std::vector<int> numbers;
  for (const THandle& v : MoleculeVertices(m)) {
    if (!IsOpenTorus(v) || TVertex::Valency(v) != 1) continue;
    const THandle e = TVertex::EdgeAt(v, 0);
    if (TMoleculeEdge::GluingQuad(e) != TIntQuad{0, 0, 0, 0} || TEdge::IsLoop(e)) continue;
    open.push_back({v.Object(), EdgeEndWords(e, TEdge::EndNumber(e, v) == 1 ? 2 : 1)});
    numbers.push_back(ObjectNumber(v));
  }
  if (open.size() < 2) return;
  std::stable_sort(open.begin(), open.end(), [](const TOpen& a, const TOpen& b) {
    if (a.far.number != b.far.number) return a.far.number < b.far.number;
    return a.far.torus < b.far.torus;
  });
  std::sort(numbers.begin(), numbers.end());
  for (std::size_t i = 0; i < open.size(); ++i) ObjectSetNumber(open[i].atom, numbers[i]);
  NumberEdgesByRecords(m);
}

}  // namespace

void NormalizeCompound(TObjectTable& m) {
  TableAtomsFirst(m);
  OrientSeifertAtoms(m);
  if (m.CountAtomsOfType(kSeifertAtom) > 0) {
    for (const THandle& v : MoleculeVertices(m))
      if (TMoleculeVertex::IsSeifertAtom(v)) NormalizeFibres(v, 2);
    RefibreMobiusPieces(m);
  }
  OpenToriFirstTableAtomsSecond(m);
  OpenToriEdgesFirst(m);
  NumberAtomsByPieceCode(m);
}

int BuildCompoundCode(TManifoldDescription& description, int type, const TCompoundCodeOptions& options) {
  TObjectTable* molecule = description.GetMolecule();
  if (molecule == nullptr) return 0;
  const int edgeCount = molecule->CountOfKind(kMoleculeEdgeKind);
  TObjectHeader* firstVertex = molecule->First(kMoleculeVertexKind);
  if (edgeCount == 0 || (edgeCount == 1 && TMoleculeVertex::Classify(firstVertex) == kBaseAnnulus &&
                         TMoleculeVertex::PairCount(firstVertex) == 0))
    return 0;
  const std::vector<THandle> vertices = MoleculeVertices(*molecule);
  if (vertices.size() == 2) {
    const bool firstOpen = IsOpenTorus(vertices[0]);
    const THandle& other = firstOpen ? vertices[1] : vertices[0];
    const THandle& open = firstOpen ? vertices[0] : vertices[1];
    if (IsOpenTorus(open) && IsSolidTorusPiece(other)) {
      int balls = 0, s2xs1 = 0, solidTori = 0;
      description.GetBoundaryCounts(balls, s2xs1, solidTori);
      molecule->Clear();
      description.SetTrivialCode();
      description.SetBoundaryCounts(balls, s2xs1, solidTori + 1);
      return 1;
    }
  }
  // The search works on copies: one that gives up leaves the description as
  // it was.
  try {
    auto work = std::make_unique<TObjectTable>();
    molecule->CopyTo(*work, nullptr, 2);
    // The codes of the atoms are made afresh from the atoms.
    for (const THandle& v : MoleculeVertices(*work)) TMoleculeVertex::SetPiece(v, nullptr);
    // Open tori whose coordinates are not kept have none from the start, as
    // a molecule described without them would: they are then alike, and
    // the search tries them in every order.
    if (!options.keepOpenTorusCoordinates) ForgetOpenToriGluings(*work);
    NormalizeCompound(*work);
    std::unique_ptr<TObjectTable> mirror;
    if (SearchesMirror(*work, type, options.atomTable)) {
      mirror = std::make_unique<TObjectTable>();
      work->CopyTo(*mirror, nullptr, 2);
      Mirror(*mirror, type, options.atomTable);
    }
    TCodeSearchResult best;
    if (!CanonicalCodeSearch(std::move(work), options, best)) return 0;
    if (mirror != nullptr && !CanonicalCodeSearch(std::move(mirror), options, best)) return 0;
    if (best.molecule == nullptr) return 0;
    NumberOpenToriByTheirAtoms(*best.molecule);
    TPieceCode code = best.code;
    code.SetWord(kCodeType, type);
    code.SetWord(kCodeComplexity, description.GetComplexity());
    code.Finish();
    for (const THandle& e : MoleculeEdges(*best.molecule)) TMoleculeEdge::SetLinkedData(e, nullptr);
    ReorderMoleculeObjects(*best.molecule);
    description.SetMolecule(best.molecule.release());
    description.SetPieceCode(code);
    return 1;
  } catch (const Out_of_Range&) {
    return 0;
  }
}
