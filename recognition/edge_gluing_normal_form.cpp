// The normal form of a molecule edge's gluing. See edge_gluing_normal_form.h.
#include "recognition/edge_gluing_normal_form.h"

#include "foundation/checked_int64.h"
#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "recognition/molecule_tools.h"

// Gives the k for which q + k r equals q mod |r|. Example: q = 7, r = -3 gives rest 1 and k = (1 -
// 7) / -3 = 2, and 7 + 2(-3) = 1. The division is exact because rest - q is a multiple of |r|.
std::int64_t ShearInto(std::int64_t q, std::int64_t r) {
  if (r == 0) return 0;
  const std::int64_t m = r < 0 ? -r : r;
  std::int64_t rest = q % m;
  if (rest < 0) rest += m;
  return (rest - q) / r;
}

TShearedGluing ShearNormalForm(const std::int64_t m[4], bool end1Seifert, bool end2Seifert) {
  TShearedGluing out;
  // When M12 is nonzero, k1 puts M11 + k1 M12 into [0, |M12|) and k2 puts M22 + k2 M12 there. Each
  // shear changes only its own target entry, so the two are chosen independently.
  if (m[1] != 0) {
    if (end1Seifert) out.k1 = ShearInto(m[0], m[1]);
    if (end2Seifert) out.k2 = ShearInto(m[3], m[1]);
  } else if (end1Seifert) {
    out.k1 = ShearInto(m[2], m[3]);
  } else if (end2Seifert) {
    out.k2 = ShearInto(m[2], m[0]);
  }
  // M (1 0; k1 1): k1 times column 2 added to column 1; then (1 0; k2 1) on
  // the left: k2 times row 1 added to row 2.
  const std::int64_t m11 = CheckedSum(m[0], CheckedProduct(out.k1, m[1]));
  const std::int64_t m21 = CheckedSum(m[2], CheckedProduct(out.k1, m[3]));
  out.m[0] = m11;
  out.m[1] = m[1];
  // Row 2 gains k2 times the already sheared row 1, which gives the order (1 0; k2 1) M (1 0; k1
  // 1).
  out.m[2] = CheckedSum(m21, CheckedProduct(out.k2, m11));
  out.m[3] = CheckedSum(m[3], CheckedProduct(out.k2, m[1]));
  return out;
}

std::int64_t ForgottenTorusTwist(std::int64_t a, std::int64_t e) {
  if (a == 0) return 1;
  if (a == 1) return 0;
  // Example with a = 3: e = -4 gives 3 - 1 = 2, and e = 5 gives 2.
  if (e < 1) return a - ((-e) % a);
  return e % a;
}

namespace {


// The last pair of a Seifert atom, which collects its twist; false when it
// has none.
bool LastPair(const TObjectHeader* v, int& i, int& a, int& e) {
  if (!TMoleculeVertex::IsSeifertAtom(v)) return false;
  // An atom with no pairs gives i = -1, so the call returns false and no twist is shifted.
  i = TMoleculeVertex::PairCount(v) - 1;
  return i >= 0 && TMoleculeVertex::PairAt(v, i, a, e) == 1;
}

}  // namespace

void NormalizeEdgeGluing(TObjectHeader* edge, bool keepVirtualCoordinates) {
  if (TMoleculeEdge::Of(edge) == nullptr) return;
  THandle end1 = TEdge::End(edge, 1);
  THandle end2 = TEdge::End(edge, 2);
  int i1 = 0, a1 = 0, e1 = 0;
  int i2 = 0, a2 = 0, e2 = 0;
  const bool has1 = LastPair(end1, i1, a1, e1);
  const bool has2 = LastPair(end2, i2, a2, e2);
  if (TMoleculeEdge::EdgeType(edge) == kTrueMoleculeEdge || keepVirtualCoordinates) {
    const TIntQuad q = TMoleculeEdge::GluingQuad(edge);
    const std::int64_t m[4] = {q.a, q.b, q.c, q.d};
    const TShearedGluing s = ShearNormalForm(m, TMoleculeVertex::IsSeifertAtom(end1), TMoleculeVertex::IsSeifertAtom(end2));
    // Everything is checked before anything is stored.
    const TIntQuad n{Checked32(s.m[0]), Checked32(s.m[1]), Checked32(s.m[2]), Checked32(s.m[3])};
    if (end1.Object() == end2.Object()) {
      // A loop: both shears land on the one atom.
      const std::int32_t e = has1 ? Checked32(CheckedDifference(CheckedSum(e1, s.k1), s.k2)) : 0;
      TMoleculeEdge::SetGluing(edge, n, 1);
      if (has1) TMoleculeVertex::SetPairAt(end1, i1, a1, e);
      return;
    }
    // End 1 gains k1 and end 2 loses k2, so the manifold is unchanged.
    const std::int32_t f1 = has1 ? Checked32(CheckedSum(e1, s.k1)) : 0;
    const std::int32_t f2 = has2 ? Checked32(CheckedDifference(e2, s.k2)) : 0;
    TMoleculeEdge::SetGluing(edge, n, 1);
    if (has1) TMoleculeVertex::SetPairAt(end1, i1, a1, f1);
    if (has2) TMoleculeVertex::SetPairAt(end2, i2, a2, f2);
    return;
  }
  // Only the twist at end 2 is reset here; the pair at end 1 is left as it was.
  const std::int32_t f2 = has2 ? Checked32(ForgottenTorusTwist(a2, e2)) : 0;
  TMoleculeEdge::SetGluingValues(edge, 0, 0, 0, 0);
  if (has2) TMoleculeVertex::SetPairAt(end2, i2, a2, f2);
  const int number = ObjectNumber(edge);
  TMoleculeEdge::SetEndSlot(edge, 1, number - 1);
  TMoleculeEdge::SetEndSlot(edge, 2, number - 1);
}
