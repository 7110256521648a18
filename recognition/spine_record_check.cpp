/*
 * Checks a spine record (a type-18 piece code) against the data it was made from. SpineRecordFault
 * first confirms the layout with HasSpineRecordLayout and compares the counts the record repeats
 * with its molecule through MoleculeCountsFault. It then bounds the boundary-sphere word and
 * rebuilds the piece's spine from the text block. Against that spine it compares the stored
 * signature, the stored homology and, where the molecule keeps no boundary counts, the sphere
 * count. The first disagreement comes back as text, and an empty string means nothing disagreed or
 * there was nothing to check.
 */
#include "recognition/spine_record_check.h"

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/checked_int64.h"
#include "model/homology.h"
#include "model/homology_normal_form.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "model/quiet_scope.h"
#include "model/spine.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "presentations/triangulations/iso_signature.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"

namespace {

// Joins the groups with "+", writing 0 as "Z" and n as "Z_n": {0, 2} gives "Z+Z_2", and an empty
// list gives "0".
std::string GroupText(const std::vector<std::int32_t>& list) {
  std::string text;
  for (std::int32_t x : list) text += (text.empty() ? "" : "+") + (x == 0 ? std::string("Z") : "Z_" + std::to_string(x));
  return text.empty() ? "0" : text;
}

// The counts the record repeats from its molecule.
std::string MoleculeCountsFault(const TPieceCode& code, const TObjectTable& m) {
  // Each entry pairs a word with the value the molecule gives it. Seifert atoms, vertices and
  // edges are stored negated, so a molecule with 3 edges expects -3 in the edges word.
  const struct {
    int word;
    long long value;
    const char* what;
  } counts[] = {
      {kCodeWord13, m.CountAtomsOfType(kVirtualAtom), "virtual atoms"},
      {kSpineRecordSeifertAtomsWord, -static_cast<long long>(m.CountAtomsOfType(kSeifertAtom)),
       "Seifert atoms (negated)"},
      {kSpineRecordVerticesWord, -static_cast<long long>(m.CountOfKind(kMoleculeVertexKind)), "atoms (negated)"},
      {kSpineRecordEdgesWord, -static_cast<long long>(m.CountOfKind(kMoleculeEdgeKind)), "edges (negated)"},
  };
  // Stops at the first count that differs, so only one count is ever reported.
  for (const auto& c : counts) {
    if (code.Word(c.word) != c.value) {
      return "its spine record counts " + std::to_string(code.Word(c.word)) + " " + c.what + " in word " +
             std::to_string(c.word) + ", its molecule " + std::to_string(c.value);
    }
  }
  // Compared by the signature exactly when the molecule is the piece alone
  // with its open tori and a signature was made.
  const int virtualAtoms = m.CountAtomsOfType(kVirtualAtom);
  // The piece alone means one exceptional atom and every other vertex a virtual atom: 2 virtual
  // atoms give 3 vertices.
  const bool piece = m.CountAtomsOfType(kExceptionalAtom) == 1 &&
                     m.CountOfKind(kMoleculeVertexKind) == virtualAtoms + 1;
  const char* signature = GetPieceCodeSecondText(code);
  const bool comparable = piece && signature != nullptr && *signature != '\0';
  // Word 21 must be -1 exactly when the record is comparable; otherwise the layout leaves only 0.
  if ((code.Word(kSpineRecordSignatureWord) == -1) != comparable) {
    return "its spine record's word 21 is " + std::to_string(code.Word(kSpineRecordSignatureWord)) +
           ", but its molecule " + (piece ? "is" : "is not") + " its piece alone" +
           (piece && !comparable ? ", without a signature" : "");
  }
  return {};
}

}  // namespace

bool HasSpineRecordLayout(const TPieceCode& code) {
  // Codes of another type or too short to hold every word of the layout are not spine records, so
  // SpineRecordFault reports nothing for them.
  if (code.Type() != kSpineRecordCode || code.CompareLength() < kSpineRecordWords) return false;
  const std::int32_t comparable = code.Word(kSpineRecordSignatureWord);
  return code.Word(kSpineRecordSeifertAtomsWord) <= 0 && code.Word(kSpineRecordVerticesWord) < 0 &&
         code.Word(kSpineRecordEdgesWord) <= 0 &&
         (comparable == 0 || comparable == -1);
}

std::string SpineRecordFault(const TManifoldDescription& d) {
  const TPieceCode& code = d.GetPieceCode();
  if (!HasSpineRecordLayout(code)) return {};
  const TObjectTable* m = d.GetMolecule();
  if (m != nullptr) {
    if (std::string fault = MoleculeCountsFault(code, *m); !fault.empty()) return fault;
  }
  // The boundary spheres are counted where the added balls are (the
  // molecule's count from the thickening), so that the two agree when moves
  // have since filled a ball of the piece's spine: a molecule that keeps its
  // counts bounds them by its surfaces that are not tori; one that keeps
  // none took them from the piece's spine, which the text holds.
  const std::int32_t counted = code.Word(kSpineRecordSpheresWord);
  const bool countsKept = m != nullptr && (m->OtherBoundaryCount() != 0 || m->TorusBoundaryCount() != 0);
  // Where counts are kept, word 17 must lie from 0 up to the molecule's non-torus surfaces: 2 such
  // surfaces allow 0, 1 or 2.
  if (countsKept && (counted < 0 || counted > m->OtherBoundaryCount())) {
    return "its spine record counts " + std::to_string(counted) +
           " boundary spheres in word 17, outside 0 to its molecule's count of boundary surfaces that are not tori, " +
           std::to_string(m->OtherBoundaryCount());
  }
  const char* text = GetPieceCodeText(code);
  // Without a text block no spine can be rebuilt, so the signature, homology and sphere checks are
  // skipped.
  if (text == nullptr || *text == '\0') return {};
  // The piece's spine, read back from its text.
  TSpine spine;
  {
    TQuietScope quiet;
    TBoundaryCurvesPresentation cells;
    // A zero from parsing or from building means the text does not read back as a spine.
    if (cells.Parse(text) == 0 || cells.BuildSpine(spine) == 0)
      return "the text of its spine record is no cell presentation";
  }
  const char* stored = GetPieceCodeSecondText(code);
  TIsoSignature signature;
  const std::string& made = signature.Compute(spine, 1);
  // A record with no stored signature agrees only when the computed signature is also empty.
  if (made != (stored != nullptr ? stored : "")) {
    return "its spine record keeps the signature '" + std::string(stored != nullptr ? stored : "") +
           "', its spine has '" + made + "'";
  }
  std::vector<std::int32_t> homology;
  // Homology is compared only when the record reads out invariants; an Out_of_Range during the
  // computation, or no result, counts as a disagreement.
  if (ReadPieceCodeInvariants(code, homology) != 0) {
    THomologyList list;
    std::vector<std::int32_t> computed;
    try {
      if (list.Compute(spine, 2) != 0) computed = list.Elements();
    } catch (const Out_of_Range&) {
      computed.clear();
    }
    if (computed.empty() || HomologyGroupsEqual(homology, computed) == 0) {
      return "its spine record keeps the homology H_1=" + GroupText(homology) + " of its spine, which has " +
             (computed.empty() ? std::string("none that is computed") : "H_1=" + GroupText(computed));
    }
  }
  // With counts kept, the bound above was the whole check of word 17.
  if (countsKept) return {};
  int spheres = 0;
  {
    TQuietScope quiet;
    // A failed thickening leaves spheres at 0, so then only a stored count of 0 agrees.
    if (spine.Thicken(2) != 0) spheres = spine.CountBoundaries(1);
  }
  if (counted != spheres) {
    return "its spine record counts " + std::to_string(counted) + " boundary spheres in word 17, its spine has " +
           std::to_string(spheres);
  }
  return {};
}
