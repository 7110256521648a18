#include "recognition/table_entry_fields.h"

#include <numeric>

#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/piece_recognition.h"
#include "recognition/seifert_geometry.h"

namespace {

std::string EntryField(int entry, const std::string& text) { return "entry " + std::to_string(entry) + ": " + text; }

// The largest type code a table holds: 19 (an unrecognised spine) in the
// current numbering, 20 in the older one that tables may still carry until
// they are renumbered.
constexpr int kLargestTypeCode = 20;

// The kinds whose geometry follows from the code and its molecule alone, and
// whose numbers mean the same in the older numbering: the trivial code, lens
// spaces, torus bundles, compound codes, and Seifert manifolds of one atom.
bool GeometryIsDetermined(const TManifoldDescription& d) {
  const int type = d.GetPieceCode().Type();
  if (type == kTrivialCode || type == kLensCode || type == kBundleCode || type == kCompoundCode) return true;
  const TObjectTable* m = d.GetMolecule();
  return type == kSeifertCode && m != nullptr && m->CountOfKind(kMoleculeVertexKind) == 1;
}

std::string LensFault(const TManifoldDescription& d, int entry) {
  const TPieceCode& code = d.GetPieceCode();
  if (code.CompareLength() < 18) return EntryField(entry, "a lens space's code of " + std::to_string(code.CompareLength()) + " words holds no parameters");
  const std::int64_t p = code.Word(16);
  const std::int64_t q = code.Word(17);
  const std::string name = "L(" + std::to_string(p) + "," + std::to_string(q) + ")";
  if (p < 0 || q < 0) return EntryField(entry, "the lens parameters " + name + " are negative");
  if (std::gcd(p, q) != 1) return EntryField(entry, "the lens parameters " + name + " are not coprime");
  if (NormalLensParameter(p, q) != q) {
    return EntryField(entry, "the lens parameters " + name + " are out of range (the normal form is L(" +
                                 std::to_string(p) + "," + std::to_string(NormalLensParameter(p, q)) + "))");
  }
  // The lone atom of a lens space's molecule keeps the pair (q, p).
  TObjectTable* m = d.GetMolecule();
  if (m != nullptr && m->CountOfKind(kMoleculeVertexKind) == 1) {
    const TObjectHeader* v = m->NthOfKind(kMoleculeVertexKind, 0);
    int a = 0, b = 0;
    if (TMoleculeVertex::PairCount(v) == 1 && TMoleculeVertex::PairAt(v, 0, a, b) != 0 && (a != q || b != p)) {
      return EntryField(entry, "the lens parameters " + name + " disagree with its molecule's fibre (" +
                                   std::to_string(a) + "," + std::to_string(b) + ")");
    }
  }
  return {};
}

std::string GeometryName(int geometry) {
  static const char* const names[] = {"none",     "Nongeometric", "S^2xR", "Flat", "H^2xR",
                                      "Elliptic", "Nil",          "SL_2R", "Sol",  "Hyperbolic"};
  return geometry >= 0 && geometry <= kGeometryHyperbolic ? names[geometry] : "unknown";
}

}  // namespace

std::string StoredFieldFault(const TManifoldDescription& node, int entry, bool presentation) {
  for (const TManifoldDescription* d = &node; d != nullptr; d = d->GetNextSummand()) {
    const TPieceCode& code = d->GetPieceCode();
    const int type = code.Type();
    if (type < 0 || type > kLargestTypeCode)
      return EntryField(entry, "its kind (type code " + std::to_string(type) + ") is none of the piece codes");
    if (type == kLensCode) {
      if (std::string fault = LensFault(*d, entry); !fault.empty()) return fault;
    }
    // The ball count is set together with the molecule's counter, or made
    // from it when the description was built (one less when the spine had
    // no solid-torus part); a summand past the first gives its balls to the
    // first.
    const int balls = code.Word(kCodeBallCount);
    if (const TObjectTable* m = d->GetMolecule(); m != nullptr && balls != 0) {
      const long long counter = m->CounterA();
      if (balls != counter && balls != counter - 1) {
        return EntryField(entry, "its ball count " + std::to_string(balls) + " disagrees with its molecule (" +
                                     std::to_string(counter) + " balls)");
      }
    }
  }
  if (!presentation || !GeometryIsDetermined(node)) return {};
  // The geometry word: unset, or the one the classification gives the node
  // as it stands (hyperbolic once a volume was found).
  const int stored = node.GetPieceCode().Word(kCodeGeometry);
  if (stored == 0 || (stored == kGeometryHyperbolic && node.HasVolume() == 1)) return {};
  TManifoldDescription copy;
  node.CopyTo(copy);
  ClassifyGeometry(copy);
  const int computed = copy.GetPieceCode().Word(kCodeGeometry);
  if (computed == stored) return {};
  return EntryField(entry, "its geometry " + std::to_string(stored) + " (" + GeometryName(stored) +
                               ") is not the geometry its code gives, " + std::to_string(computed) + " (" +
                               GeometryName(computed) + ")");
}
