#include "recognition/table_entry_fields.h"

#include <cmath>
#include <numeric>
#include <set>
#include <utility>

#include "foundation/packed_record_list.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "model/homology_normal_form.h"
#include "presentations/triangulations/iso_sig_alphabet.h"
#include "recognition/atom_table.h"
#include "recognition/filling_homology.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/piece_recognition.h"
#include "recognition/seifert_geometry.h"
#include "recognition/table_atom_codes.h"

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
    // The ball count is stored with the molecule's counter; tables saved
    // before the count was taken from the spine's boundary made it from
    // that counter, one less when the spine had no solid-torus part. A
    // summand past the first gives its balls to the first.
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

namespace {

// The words a spine record keeps after its compared part: its signature word.
constexpr int kSpineRecordSignatureWord = 21;

// The fault of a block of a code (a count and its words) that starts at the
// word the offset word names; "" when there is none or it is sound.
std::string BlockFault(const TPieceCode& code, int offsetWord, const char* what) {
  const std::int32_t at = code.Word(offsetWord);
  if (at <= 0) return {};
  const std::int64_t count = code.Word(at);
  if (count < 0 || at + 1 + count > code.Size())
    return std::string("its ") + what + " block of " + std::to_string(count) + " words does not end inside its code";
  std::vector<std::int32_t> list;
  for (std::int64_t k = 0; k < count; ++k) list.push_back(code.Word(at + 1 + static_cast<int>(k)));
  if (std::string fault = HomologyListFault(list); !fault.empty()) return std::string("its ") + what + " block " + fault;
  return {};
}

// A text of a code's text block: a cell presentation, lines of printable
// characters.
bool PrintableText(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    const auto u = static_cast<unsigned char>(*c);
    if (u < 0x20 && u != '\r' && u != '\n' && u != '\t') return false;
    if (u == 0x7f) return false;
  }
  return true;
}

std::string CodeValueFault(const TPieceCode& code) {
  // Counts: virtual atoms or free tori, S^2xS^1 summands, solid tori.
  for (const auto& [word, what] : {std::pair{kCodeWord13, "count of word 13"}, std::pair{kCodeS2xS1Count, "S^2xS^1 count"},
                                   std::pair{kCodeSolidTorusCount, "solid-torus count"}})
    if (code.Word(word) < 0) return std::string("its ") + what + " is " + std::to_string(code.Word(word));
  // The text block: none (-1, or 0 in older codes), or a place in the code.
  if (const std::int32_t text = code.Word(kCodeTextOffset); text < -1)
    return "its text offset is " + std::to_string(text);
  // Word 11 caches the reducibility: unknown, no or yes.
  if (const std::int32_t cache = code.Word(kCodeReducibleCache); cache < -1 || cache > 1)
    return "its cached reducibility is " + std::to_string(cache);
  for (const auto& [word, what] : {std::pair{kCodeInvariantOffset, "invariant"}, std::pair{kCodeHomologyOffset, "homology"}})
    if (std::string fault = BlockFault(code, word, what); !fault.empty()) return fault;
  // The volume: none (-1 or 0), failed (-2), or a positive double inside
  // the code behind the geometry word of a hyperbolic manifold.
  const std::int32_t volume = code.Word(kCodeVolumeOffset);
  if (volume < -2) return "its volume word is " + std::to_string(volume);
  if (volume > 0) {
    if (volume % 4 != 0 || volume / 4 + 2 > code.Size())
      return "its volume at byte " + std::to_string(volume) + " is not inside its code";
    const double value = GetVolumeValue(code);
    if (!std::isfinite(value) || value <= 0) return "its volume " + std::to_string(value) + " is not a volume";
    if (code.Word(kCodeGeometry) != kGeometryHyperbolic) return "it has a volume but its geometry is not hyperbolic";
  }
  if (code.Type() == kSpineRecordCode) {
    const std::int32_t comparable = code.Word(kSpineRecordSignatureWord);
    if (comparable != 0 && comparable != -1) return "its signature word is " + std::to_string(comparable);
    const char* text = GetPieceCodeText(code);
    const char* signature = GetPieceCodeSecondText(code);
    if (text != nullptr && !PrintableText(text)) return "the text of its spine holds a control character";
    if (signature != nullptr && *signature != '\0') {
      int value = 0;
      for (const char* c = signature; *c != '\0'; ++c)
        if (ReadIsoSigChar(*c, value) == 0)
          return "its isomorphism signature holds '" + std::string(1, *c) + "', which no signature has";
      if (IsoSignatureTetrahedronCount(signature) < 1) return "its isomorphism signature does not begin with a size";
    }
    // A comparable record is compared by its signature.
    if (comparable == -1 && (signature == nullptr || *signature == '\0')) return "it is compared by a signature it does not have";
  }
  return {};
}

}  // namespace

std::string HomologyGroupText(const std::vector<std::int32_t>& list) {
  if (list.empty()) return "(none)";
  std::string text;
  for (std::int32_t x : list) {
    if (!text.empty()) text += "+";
    text += x == 0 ? "Z" : x == 1 ? "0" : "Z_" + std::to_string(x);
  }
  return text;
}

std::string HomologyListFault(const std::vector<std::int32_t>& list) {
  if (list.size() == 1 && list[0] == 1) return {};
  for (std::int32_t x : list)
    if (x < 0 || x == 1) return "holds " + HomologyGroupText(list) + ": " + std::to_string(x) + " is no torsion order";
  return {};
}

std::string StoredValueFault(const TManifoldDescription& presentation, int entry, int names) {
  for (const TManifoldDescription* d = &presentation; d != nullptr; d = d->GetNextSummand()) {
    if (std::string fault = CodeValueFault(d->GetPieceCode()); !fault.empty()) return EntryField(entry, fault);
    // Word 3 is the duplicate mark, which the search sets to 0 and nothing
    // else; the marks are flags.
    if (d->GetWord3() != 0) return EntryField(entry, "its duplicate mark is " + std::to_string(d->GetWord3()));
    if (d->GetFlag9() != 0 && d->GetFlag9() != 1) return EntryField(entry, "its flag 9 is " + std::to_string(d->GetFlag9()));
    // A source is one name of the table's list with the item's number (or
    // -1) and -1; a name and number are kept once.
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < d->CountSources(); ++i) {
      int name = 0, position = 0, subposition = 0;
      d->GetSource(i, name, position, subposition);
      if (name < 0 || name >= names)
        return EntryField(entry, "a source names name " + std::to_string(name) + " of " + std::to_string(names));
      if (position < -1 || subposition != -1) {
        return EntryField(entry, "a source has the position " + std::to_string(position) + "[" +
                                     std::to_string(subposition) + "], not an item number and -1");
      }
      if (!seen.emplace(name, position).second)
        return EntryField(entry, "a source (name " + std::to_string(name) + ", item " + std::to_string(position) +
                                     ") is kept twice");
    }
  }
  return {};
}

namespace {

// The group a cusped table atom (type 14) names: that of its record's spine,
// with its torus left free, and a Z for each S^2xS^1 and solid torus beside
// it. 0 when the record is not in the table or gives no group.
int CuspedAtomHomology(const TManifoldDescription& d, std::vector<std::int32_t>& list) {
  TWordQuintuple key;
  std::int32_t matrix[4];
  if (d.GetNextSummand() != nullptr || GetAtomKey(d.GetPieceCode(), key, matrix) == 0) return 0;
  const TTableRecord* record = LoadAtomTable().FindTableRecord(key);
  if (record == nullptr || record->GetTorusCount() < 1) return 0;
  const std::vector<std::pair<int, int>> free(static_cast<std::size_t>(record->GetTorusCount()), {0, 0});
  if (FillingHomologyOfTori(*record, free, list) == 0) return 0;
  const TPieceCode& code = d.GetPieceCode();
  if (code.Word(kCodeS2xS1Count) < 0 || code.Word(kCodeSolidTorusCount) < 0) return 0;
  if (list.size() == 1 && list[0] == 1) list.clear();
  list.insert(list.end(), static_cast<std::size_t>(code.Word(kCodeS2xS1Count) + code.Word(kCodeSolidTorusCount)), 0);
  if (list.empty()) list.push_back(1);
  return 1;
}

}  // namespace

std::string NamedHomologyFault(const TManifoldDescription& presentation, const std::vector<std::int32_t>& homology,
                               int entry) {
  std::vector<std::int32_t> named;
  if (homology.empty()) return {};
  if (NamedHomology(presentation, named) == 0 && CuspedAtomHomology(presentation, named) == 0) return {};
  if (HomologyGroupsEqual(named, homology) != 0) return {};
  TOutput name;
  for (const TManifoldDescription* s = &presentation; s != nullptr; s = s->GetNextSummand()) {
    if (s != &presentation) name.AppendText(" # ");
    if (s->PrintPieceName(name) == 0) name.AppendText("(unnamed)");
  }
  return EntryField(entry, "its name " + std::string(name.Text() != nullptr ? name.Text() : "") + " has H_1=" +
                               HomologyGroupText(named) + ", the entry H_1=" + HomologyGroupText(homology));
}

std::string SurfaceListFault(const TPackedRecordList& list) {
  const int n = list.Count();
  if (n == 0) return "a list of surfaces is empty";
  int plain = 0;
  while (plain < n && !list.Entry(plain).IsKeyed()) ++plain;
  for (int i = 0; i < n; ++i) {
    const TPackedRecordEntry& e = list.Entry(i);
    const std::string place = "place " + std::to_string(i + 1) + " of a list of surfaces ";
    if (i < plain) {
      if (e.type != 0 || e.key1 != -1 || e.key2 != 3 || e.multiplicity == 0)
        return place + "is no disconnected surface";
      // The components fill the first slots.
      int components = 0;
      for (std::size_t k = 0; k < e.neighbours.size(); ++k) {
        const int slot = e.neighbours[k];
        if (slot == -1) continue;
        if (slot < plain || slot >= n || static_cast<std::size_t>(components) != k)
          return place + "names a component " + std::to_string(slot) + " that the list does not hold there";
        ++components;
      }
      if (components < 2) return place + "is a disconnected surface with fewer than two components";
      continue;
    }
    const bool orientable = e.key1 == 1;
    const bool euler = orientable ? e.key2 <= 2 && e.key2 % 2 == 0 : e.key2 <= 1;
    if (e.type != 1 || (e.key1 != 0 && e.key1 != 1) || !euler)
      return place + "holds (" + std::to_string(e.key1) + ", " + std::to_string(e.key2) + "), which is no closed surface";
    for (const std::int16_t slot : e.neighbours)
      if (slot != -1) return place + "is a connected surface with the component " + std::to_string(slot);
  }
  return {};
}
