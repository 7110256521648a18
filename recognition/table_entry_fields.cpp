#include "recognition/table_entry_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <set>
#include <tuple>
#include <utility>

#include "foundation/packed_record_list.h"
#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/surface_name.h"
#include "model/molecule_vertex.h"
#include "model/object_header.h"
#include "model/vertex.h"
#include "model/object_table.h"
#include "model/homology_normal_form.h"
#include "foundation/checked_int64.h"
#include "presentations/triangulations/iso_sig_alphabet.h"
#include "recognition/anosov_form.h"
#include "recognition/atom_table.h"
#include "recognition/compound_code.h"
#include "recognition/filling_homology.h"
#include "recognition/manifold_description.h"
#include "recognition/molecule_code.h"
#include "recognition/molecule_tools.h"
#include "recognition/piece_code.h"
#include "recognition/piece_recognition.h"
#include "recognition/seifert_geometry.h"
#include "recognition/spine_record_check.h"
#include "recognition/table_atom_codes.h"
#include "recognition/table_file_internals.h"

namespace {

std::string EntryField(int entry, const std::string& text) { return "entry " + std::to_string(entry) + ": " + text; }

// The largest type code a table holds: 19 (an unrecognised spine) in the
// current numbering, 20 in the older one that tables may still carry until
// they are renumbered.
constexpr int kLargestTypeCode = 20;

// The kinds whose geometry a volume makes hyperbolic: the table computes
// volumes for fillings of table atoms and for spine records, and the
// classification names fillings hyperbolic where the presentation chain
// holds a volume.
bool TakesVolume(int type) {
  return type == kFilledAtomCode || type == kMultiFilledAtomCode || type == 10 || type == kSpineRecordCode;
}

// A torus bundle's code keeps its monodromy in normal form (anosov_form.h):
// a matrix that glues the fibre torus to itself (determinant 1 or -1); for
// |trace| <= 2 the representative of its class, without a word; for
// |trace| > 2 the canonical word of positive runs and, up to sign, the
// product it spells. The word is checked by spelling it (a few steps per
// run), not by walking the Farey tessellation again, whose cost grows with
// the trace.
std::string BundleFault(const TManifoldDescription& d) {
  if (d.GetPieceCode().Type() != kBundleCode) return {};
  std::vector<std::int32_t> word;
  std::int32_t matrix[4];
  if (d.GetBundleMatrices(word, matrix) == 0) return "its torus bundle's code ends before its monodromy";
  const long long det = static_cast<long long>(matrix[0]) * matrix[3] - static_cast<long long>(matrix[1]) * matrix[2];
  const std::string shown = "(" + std::to_string(matrix[0]) + " " + std::to_string(matrix[1]) + ") (" +
                            std::to_string(matrix[2]) + " " + std::to_string(matrix[3]) + ")";
  if (det != 1 && det != -1) {
    return "the monodromy " + shown + " of its torus bundle has the determinant " + std::to_string(det) +
           ", not 1 or -1";
  }
  const std::string notNormal = "the monodromy " + shown + " of its torus bundle is not in its normal form";
  const long long trace = static_cast<long long>(matrix[0]) + matrix[3];
  std::int32_t normal[4] = {matrix[0], matrix[1], matrix[2], matrix[3]};
  std::vector<std::int32_t> normalWord;
  try {
    if (trace >= -2 && trace <= 2) {
      NormalizeMonodromy(normal, normalWord);
    } else {
      // Every run positive; a product of more runs than this leaves 32 bits.
      constexpr std::size_t kLongestWord = 96;
      if (word.size() > kLongestWord) return notNormal;
      std::vector<std::int64_t> runs;
      for (std::int32_t b : word) {
        if (b <= 0) return notNormal;
        runs.push_back(b);
      }
      normalWord = CanonicalMonodromyWord(normal, runs);
      if (trace < 0)
        for (std::int32_t& x : normal) x = Checked32(-static_cast<std::int64_t>(x));
    }
  } catch (const Out_of_Range&) {
    return notNormal;
  }
  if (!std::equal(normal, normal + 4, matrix) || normalWord != word) return notNormal;
  return {};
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

// A code of type 8 or 16 in the layout of a lone table atom with its
// fillings and free tori, not a compound code of that type.
bool IsLoneTableAtomCode(const TManifoldDescription& d) {
  const TPieceCode& code = d.GetPieceCode();
  if (code.Type() != kMultiFilledAtomCode && code.Type() != kFreeMultiFilledAtomCode) return false;
  if (code.CompareLength() != kMultiAtomCodeWords) return false;
  return d.GetMolecule() == nullptr || !HasCompoundLayout(d);
}

// The tori of a lone atom's code as its words say: free, or filled along
// (x, y) ((0, 0) when the filling had no coordinates), or filled by a piece
// that is no filling (no slope kept).
struct TLoneAtomTorus {
  bool free = false;
  bool slopeKept = false;
  int x = 0;
  int y = 0;
};
struct TLoneAtomTori {
  int count = 0;
  TLoneAtomTorus torus[kMaxAtomTori];
};

TLoneAtomTori ReadLoneAtomTori(const TPieceCode& code) {
  TLoneAtomTori tori;
  tori.count = std::clamp(code.Word(19), 0, kMaxAtomTori);
  for (int i = 0; i < tori.count; ++i) {
    const TAtomTorusWords words = AtomTorusWords(code, i);
    TLoneAtomTorus& torus = tori.torus[i];
    torus.free = words.free == 1;
    torus.slopeKept = !torus.free && words.slopeSecond != kNoAtomSlope;
    torus.x = words.matrix[1];
    torus.y = words.matrix[3];
  }
  return tori;
}

// A code of a table atom of one torus, filled (type 7, 23 words) or free
// (type 14, 25 words). In the numbering of earlier releases 7 and 14 named
// codes of another layout (the atoms of several tori), told apart by their
// length.
bool IsOneTorusAtomCode(const TPieceCode& code) {
  return (code.Type() == kFilledAtomCode && code.CompareLength() == 23) ||
         (code.Type() == kTableAtomCode && code.CompareLength() == 25);
}

bool Coprime(long long a, long long b) { return std::gcd(a, b) == 1; }

// A 2x2 matrix (a, b, c, d), rows first. Its entries are 32-bit, so ad and
// bc lie within 2^62 in size and their difference within 2^63.
long long Determinant(const std::int32_t m[4]) {
  return static_cast<long long>(m[0]) * m[3] - static_cast<long long>(m[1]) * m[2];
}
bool IsZeroMatrix(const std::int32_t m[4]) { return m[0] == 0 && m[1] == 0 && m[2] == 0 && m[3] == 0; }
// A gluing of two tori: invertible over the integers.
bool Unimodular(const std::int32_t m[4]) {
  const long long det = Determinant(m);
  return det == 1 || det == -1;
}
std::string MatrixText(const std::int32_t m[4]) {
  return "(" + std::to_string(m[0]) + " " + std::to_string(m[1]) + ") (" + std::to_string(m[2]) + " " +
         std::to_string(m[3]) + ")";
}
std::string DeterminantFault(const std::int32_t m[4], const std::string& what) {
  return "the matrix " + MatrixText(m) + " of " + what + " has the determinant " + std::to_string(Determinant(m)) +
         ", not 1 or -1";
}
std::string SlopeText(long long x, long long y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// A table atom's code against its record and itself: the record it names,
// its tori, a filling's slope (coprime components: a curve on the torus),
// a free torus's matrix (a gluing, determinant 1 or -1), and in a lone
// atom's code the words that repeat one another (the flag, slope words and
// matrix of each torus, the count of free tori and the type code).
std::string TableAtomFault(const TManifoldDescription& d) {
  const TPieceCode& code = d.GetPieceCode();
  const int type = code.Type();
  const bool lone = IsLoneTableAtomCode(d);
  if (!lone && !IsOneTorusAtomCode(code)) return {};
  TWordQuintuple key;
  GetAtomCodeKey(code, key);
  const TAtomTable& atoms = LoadAtomTable();
  const TTableRecord* record = atoms.FindTableRecord(key);
  if (record == nullptr) {
    return "its atom names record " + std::to_string(key.index) + "." + std::to_string(key.subIndex) +
           ", which the table of atoms does not hold";
  }
  const std::string atom = atoms.FormatAtomName(key);
  if (!(record->GetKey() == key)) {
    return "its atom " + atom + " carries the census words (" + std::to_string(key.keyA) + ", " +
           std::to_string(key.keyB) + ", " + std::to_string(key.keyC) + "), its record others";
  }
  const int tori = record->GetTorusCount();
  if (!lone) {
    if (tori != 1) {
      return "its atom " + atom + " has " + std::to_string(tori) + " tori, its code (type " + std::to_string(type) +
             ") names one";
    }
    if (type == kFilledAtomCode) {
      int p = 0, q = 0;
      GetFilledAtom(code, key, p, q);
      if (!Coprime(p, q))
        return "its atom " + atom + " is filled along " + SlopeText(p, q) + ", which is no slope: not coprime";
      return {};
    }
    std::int32_t m[4];
    GetAtomKey(code, key, m);
    if (!IsZeroMatrix(m) && !Unimodular(m)) return DeterminantFault(m, "the torus of its atom " + atom);
    return {};
  }
  const int count = code.Word(19);
  if (count != tori) {
    return "its code counts " + std::to_string(count) + " tori of its atom " + atom + ", which has " +
           std::to_string(tori);
  }
  int free = 0;
  for (int i = 0; i < kMaxAtomTori; ++i) {
    const TAtomTorusWords w = AtomTorusWords(code, i);
    const std::string place = "torus " + std::to_string(i + 1) + " of its atom " + atom;
    const bool noSlope = w.slopeSecond == kNoAtomSlope && w.slopeFirstMagnitude == kNoAtomSlope;
    if (i >= count) {
      if (w.free != 1 || !noSlope || !IsZeroMatrix(w.matrix))
        return "its code keeps a torus " + std::to_string(i + 1) + " beyond the " + std::to_string(count) +
               " tori of its atom " + atom;
      continue;
    }
    if (w.free == 1) {
      ++free;
      if (!noSlope) return place + " is free but keeps a slope";
      if (!IsZeroMatrix(w.matrix) && !Unimodular(w.matrix)) return DeterminantFault(w.matrix, place);
    } else if (w.free == 0) {
      // Glued to a piece that is no filling: neither slope nor matrix.
      if (noSlope && IsZeroMatrix(w.matrix)) continue;
      // A filling along (x, y) is kept as the matrix (0 x) (0 y) and the
      // slope words y and |x|.
      const long long x = w.matrix[1];
      const long long y = w.matrix[3];
      if (w.matrix[0] != 0 || w.matrix[2] != 0 || y != w.slopeSecond || std::llabs(x) != w.slopeFirstMagnitude) {
        return place + " is filled, but its matrix " + MatrixText(w.matrix) + " and slope words (" +
               std::to_string(w.slopeSecond) + ", " + std::to_string(w.slopeFirstMagnitude) + ") are no filling's";
      }
      // (0, 0): a filling cut off without coordinates, which names no slope.
      if ((x != 0 || y != 0) && !Coprime(x, y))
        return place + " is filled along " + SlopeText(x, y) + ", which is no slope: not coprime";
    } else {
      return place + " has the flag " + std::to_string(w.free) + " (1 free, 0 filled)";
    }
  }
  if (code.Word(kCodeWord13) != free) {
    return "its code counts " + std::to_string(code.Word(kCodeWord13)) + " free tori of its atom " + atom +
           ", its tori " + std::to_string(free);
  }
  if ((free > 0) != (type == kFreeMultiFilledAtomCode)) {
    return "its type code " + std::to_string(type) + " is not the one of its atom with " + std::to_string(free) +
           " free tori";
  }
  return {};
}

// A molecule against itself: every gluing invertible over the integers
// (determinant 1 or -1; the virtual edge of an open torus whose coordinates
// were forgotten has the zero matrix), every fibre a curve (coprime
// components; a filling cut off without coordinates has (0, 0)), every
// table atom in the table of atoms with an edge for each of its tori, and
// every edge end at a table atom at one of the atom's cusps.
std::string MoleculeFault(const TObjectTable& m) {
  const TAtomTable& atoms = LoadAtomTable();
  // Atoms and edges are numbered from 1; a torus whose coordinates are
  // forgotten keeps its edge's number less one in 16-bit end slots.
  auto numberFault = [](const THandle& object, const std::string& place) {
    const int number = ObjectNumber(object);
    if (number >= 1 && number <= INT16_MAX) return std::string();
    return place + " has the number " + std::to_string(number) + " (1 to " + std::to_string(INT16_MAX) + ")";
  };
  int index = 0;
  for (const THandle& v : MoleculeVertices(m)) {
    ++index;
    const std::string place = "atom " + std::to_string(index) + " of its molecule";
    if (std::string fault = numberFault(v, place); !fault.empty()) return fault;
    const int type = TMoleculeVertex::AtomType(v);
    // Assembling turns every Mobius and triple vertex into a Seifert atom
    // and splits a molecule at its external gluings: a molecule that a
    // description keeps holds none of them (and an external vertex read
    // from a file would glue to nothing).
    if (type == kMobiusAtom || type == kTripleAtom || type == kExternalAtom) {
      static const char* const kinds[] = {"", "", "a Mobius vertex", "a triple vertex", "", "", "an external vertex"};
      return place + " is " + kinds[type] + " (atom type " + std::to_string(type) +
             "), which no assembled molecule holds";
    }
    for (int k = 0; k < TMoleculeVertex::PairCount(v); ++k) {
      int a = 0, b = 0;
      TMoleculeVertex::PairAt(v, k, a, b);
      if (type == kSolidTorusAtom && a == 0 && b == 0) continue;
      if (!Coprime(a, b)) return "the fibre " + SlopeText(a, b) + " of " + place + " is no fibre: not coprime";
    }
    TAtomTriple triple;
    if (type == kExceptionalAtom && TMoleculeVertex::Triple(v, triple) != 0) {
      const TTableRecord* record = atoms.FindTableRecord({triple.first, triple.second, 0, 0, 0});
      if (record == nullptr) {
        return place + " names record " + std::to_string(triple.first) + "." + std::to_string(triple.second) +
               ", which the table of atoms does not hold";
      }
      if (record->GetTorusCount() != TVertex::Valency(v)) {
        return place + ", the table atom " + atoms.FormatAtomName(record->GetKey()) + " of " +
               std::to_string(record->GetTorusCount()) + " tori, has " + std::to_string(TVertex::Valency(v)) +
               " edge ends";
      }
    }
  }
  // An end at a table atom names the cusp (boundary torus of the record,
  // from 0) it is glued to, or -1 when none is named; the printer shows it
  // as the cusp number from 1. The virtual edge of an open torus may still
  // keep the number of the boundary surface it stood for, its own number
  // less one, at both ends (as the spine's boundary numbered it).
  const std::vector<THandle> vertices = MoleculeVertices(m);
  auto cuspFault = [&](const THandle& edge, int end, const std::string& place) -> std::string {
    const THandle at = TEdge::End(edge, end);
    TAtomTriple triple;
    if (!at.IsValid() || TMoleculeVertex::AtomType(at) != kExceptionalAtom || TMoleculeVertex::Triple(at, triple) == 0)
      return {};
    const TTableRecord* record = atoms.FindTableRecord({triple.first, triple.second, 0, 0, 0});
    const int slot = TMoleculeEdge::EndSlot(edge, end);
    if (record == nullptr || (slot >= -1 && slot < record->GetTorusCount())) return {};
    if (TMoleculeEdge::EdgeType(edge) == kVirtualMoleculeEdge && slot == ObjectNumber(edge) - 1) return {};
    const auto it = std::find_if(vertices.begin(), vertices.end(),
                                 [&](const THandle& v) { return static_cast<TObjectHeader*>(v) == at; });
    return place + " ends at cusp " + std::to_string(slot + 1) + " of atom " +
           std::to_string(it - vertices.begin() + 1) + ", the table atom " + atoms.FormatAtomName(record->GetKey()) +
           " of " + std::to_string(record->GetTorusCount()) + " tori";
  };
  index = 0;
  for (const THandle& e : MoleculeEdges(m)) {
    ++index;
    const std::string place = "edge " + std::to_string(index) + " of its molecule";
    if (std::string fault = numberFault(e, place); !fault.empty()) return fault;
    for (int end : {1, 2})
      if (std::string fault = cuspFault(e, end, place); !fault.empty()) return fault;
    const TIntQuad g = TMoleculeEdge::GluingQuad(e);
    const std::int32_t matrix[4] = {g.a, g.b, g.c, g.d};
    if (Unimodular(matrix) || (IsZeroMatrix(matrix) && TMoleculeEdge::EdgeType(e) == kVirtualMoleculeEdge)) continue;
    return DeterminantFault(matrix, "the gluing of " + place);
  }
  return {};
}

// A Seifert manifold is printed from the atom of its molecule, its base and
// fibres, while its piece code holds the same words and is what the
// comparisons and checksums see. Recognition builds that code from the atom
// keeping every fibre as it stands (mode 1; the mode that sets the second
// word of a fibre (1, b) to 0 makes the codes of the atoms of a compound
// code, never a Seifert manifold's own): the two must agree word for word.
std::string SeifertAtomFault(const TManifoldDescription& d) {
  const TPieceCode& code = d.GetPieceCode();
  TObjectTable* m = d.GetMolecule();
  if (code.Type() != kSeifertCode || m == nullptr || m->CountOfKind(kMoleculeVertexKind) != 1) return {};
  const TObjectHeader* atom = m->NthOfKind(kMoleculeVertexKind, 0);
  if (!IsSeifertTypeAtom(TMoleculeVertex::AtomType(atom))) return {};
  const TPieceCode built = BuildPieceCode(atom, 1);
  bool same = code.Size() >= built.Size();
  for (int k = kCodeHeaderWords; same && k < built.Size(); ++k) same = built.Word(k) == code.Word(k);
  if (same) return {};
  return "the atom of its Seifert manifold (its base or fibres) disagrees with its piece code";
}

// A compound code is made from its molecule (the molecule kept is the one
// that gives it): the atoms' fibres and the gluings the molecule shows are
// the ones its code compares. The present layout is the molecule's code of
// mode 1 (with or without the records of open tori, by the settings of the
// run); the layout of earlier releases lists the atoms' codes with their
// twists and the gluings with their ends: its length is compared, and its
// words where the atoms are Seifert atoms, fillings and open tori (the
// kinds of the earlier files at hand).
std::string CompoundCodeFault(const TManifoldDescription& d) {
  if (!HasCompoundLayout(d)) return {};
  const TObjectTable& m = *d.GetMolecule();
  const TPieceCode& code = d.GetPieceCode();
  const int length = code.CompareLength();
  const char* const fault =
      "its molecule (the atoms' fibres or the gluings) is not the one its compound code was made from";
  try {
    if (length == MoleculeCodeSize(m)) {
      for (bool openTori : {false, true}) {
        TPieceCode built = BuildMoleculeCode(m, 1, openTori);
        // A table saved before the codes held the census words of their
        // table atoms has zeros there (its code is made again on loading).
        for (bool cleared : {false, true}) {
          if (cleared) ClearTableAtomCensusWords(built);
          // Words 14 and 15 count the S^2xS^1 and solid tori beside the
          // molecule, set apart from its code.
          bool same = built.CompareLength() == length && built.Word(kCodeWord13) == code.Word(kCodeWord13);
          for (int k = kCodeHeaderWords; same && k < length; ++k) same = built.Word(k) == code.Word(k);
          if (same) return {};
        }
      }
      return fault;
    }
    // The earlier layout: its length first, its words where every atom is
    // of the kinds compared.
    const std::vector<std::int32_t> words = EarlierMoleculeCodeWords(m);
    if (length != kCodeHeaderWords + static_cast<int>(words.size())) return fault;
    for (const THandle& v : MoleculeVertices(m)) {
      const int type = TMoleculeVertex::AtomType(v);
      if (type != kSeifertAtom && type != kSolidTorusAtom && type != kVirtualAtom) return {};
    }
    std::vector<std::int32_t> stored(code.Words().begin() + kCodeHeaderWords, code.Words().begin() + length);
    const std::size_t edges = kEarlierEdgeWords * static_cast<std::size_t>(m.CountOfKind(kMoleculeEdgeKind));
    NormaliseEarlierEdgeWords(stored, stored.size() - edges);
    return stored == words ? std::string() : std::string(fault);
  } catch (const Out_of_Range&) {
    return fault;
  }
}

}  // namespace

std::vector<std::int32_t> TableAtomCodeWords(const TManifoldDescription& presentation, std::string& atom) {
  if (presentation.GetNextSummand() != nullptr) return {};
  if (!IsLoneTableAtomCode(presentation) && !IsOneTorusAtomCode(presentation.GetPieceCode())) return {};
  const TPieceCode& code = presentation.GetPieceCode();
  TWordQuintuple key;
  GetAtomCodeKey(code, key);
  atom = LoadAtomTable().FormatAtomName(key);
  std::vector<std::int32_t> words(code.Words().begin() + kCodeType, code.Words().begin() + code.CompareLength());
  words.push_back(code.Word(kCodeBallCount));
  return words;
}

namespace {

// The kinds whose geometry word the classification gives from the code and
// its molecule, told apart from codes of the older numbering that a table
// may carry until it is renumbered: the kinds numbered alike in both (the
// trivial code, lens spaces, Seifert manifolds of one atom, torus bundles,
// compound codes), and table atoms and spine records by the layout of
// their codes, which the older numbering gave to no other kind.
bool GeometryIsClassified(const TManifoldDescription& d) {
  const TPieceCode& code = d.GetPieceCode();
  const int type = code.Type();
  if (type == kTrivialCode || type == kLensCode || type == kBundleCode || type == kCompoundCode) return true;
  const TObjectTable* m = d.GetMolecule();
  if (type == kSeifertCode) return m != nullptr && m->CountOfKind(kMoleculeVertexKind) == 1;
  return IsOneTorusAtomCode(code) || IsLoneTableAtomCode(d) || HasSpineRecordLayout(code);
}

// Whether the manifold has a boundary torus (a virtual atom) or solid tori
// cut off: the classification gives such a manifold no geometry, whatever
// the numbering of its type codes.
bool IsOpenManifold(const TManifoldDescription& d) {
  for (const TManifoldDescription* s = &d; s != nullptr; s = s->GetNextSummand()) {
    if (s->GetPieceCode().Word(kCodeSolidTorusCount) > 0) return true;
    if (const TObjectTable* m = s->GetMolecule(); m != nullptr && m->CountAtomsOfType(kVirtualAtom) > 0) return true;
  }
  return false;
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
    // 0 is the type of a fresh code, which no recognition leaves in a table:
    // the reports would count its entry under no kind and name it after none.
    if (type < kTrivialCode || type > kLargestTypeCode)
      return EntryField(entry, "its kind (type code " + std::to_string(type) + ") is none of the piece codes");
    if (type == kLensCode) {
      if (std::string fault = LensFault(*d, entry); !fault.empty()) return fault;
    }
    if (std::string fault = TableAtomFault(*d); !fault.empty()) return EntryField(entry, fault);
    if (const TObjectTable* m = d->GetMolecule(); m != nullptr) {
      if (std::string fault = MoleculeFault(*m); !fault.empty()) return EntryField(entry, fault);
    }
    if (std::string fault = SeifertAtomFault(*d); !fault.empty()) return EntryField(entry, fault);
    if (std::string fault = CompoundCodeFault(*d); !fault.empty()) return EntryField(entry, fault);
    if (std::string fault = BundleFault(*d); !fault.empty()) return EntryField(entry, fault);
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
    // The S^2xS^1 and solid tori beside the piece are kept in its molecule's
    // counters too.
    if (const TObjectTable* m = d->GetMolecule(); m != nullptr) {
      if (code.Word(kCodeS2xS1Count) != m->CounterC() || code.Word(kCodeSolidTorusCount) != m->CounterB()) {
        return EntryField(entry, "its counts of S^2xS^1 and solid tori (" + std::to_string(code.Word(kCodeS2xS1Count)) +
                                     ", " + std::to_string(code.Word(kCodeSolidTorusCount)) +
                                     ") disagree with its molecule's (" + std::to_string(m->CounterC()) + ", " +
                                     std::to_string(m->CounterB()) + ")");
      }
    }
  }
  if (!presentation) return {};
  // Word 11 caches what IsReducible answers from the other words: unset,
  // or that answer; every summand of a connected sum has 1. The reports
  // print and count it, and the geometry is classified by it.
  TManifoldDescription fresh;
  node.CopyTo(fresh);
  fresh.SetReducibilityAlongSummands(-1);
  const int reducible = fresh.IsReducible();
  for (const TManifoldDescription* d = &node; d != nullptr; d = d->GetNextSummand()) {
    const int cached = d->GetPieceCode().Word(kCodeReducibleCache);
    if (cached != -1 && cached != (d == &node ? reducible : 1)) {
      return EntryField(entry, "its cached reducibility " + std::to_string(cached) + " is not the one its code gives, " +
                                   std::to_string(d == &node ? reducible : 1));
    }
  }
  // The geometry word: unset, or the one the classification gives the node
  // as it stands. A volume makes it hyperbolic: the kinds that are given a
  // volume (fillings, spine records) may hold it on another presentation.
  const TPieceCode& code = node.GetPieceCode();
  const int stored = code.Word(kCodeGeometry);
  if (stored == 0) return {};
  int computed = kGeometryUnknown;
  if (!IsOpenManifold(node)) {
    if (!GeometryIsClassified(node)) return {};
    if (stored == kGeometryHyperbolic && (node.HasVolume() == 1 || TakesVolume(code.Type()))) return {};
    ClassifyGeometry(fresh);
    computed = fresh.GetPieceCode().Word(kCodeGeometry);
  }
  if (computed == stored) return {};
  return EntryField(entry, "its geometry " + std::to_string(stored) + " (" + GeometryName(stored) +
                               ") is not the geometry its code gives, " + std::to_string(computed) + " (" +
                               GeometryName(computed) + ")");
}

namespace {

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

// The number of compared words of a code of the type, where its builder
// fixes it and the type means the same in the numbering of earlier releases
// (which a table keeps until it is renumbered); 0 for the others.
int ComparedLengthOfType(const TPieceCode& code) {
  switch (code.Type()) {
    case kTrivialCode:
      return kTrivialCodeWords;
    case kLensCode:
      return kLensCodeWords;
    default:
      return 0;
  }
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
  // The compared words are those the builder of the code's type made;
  // blocks appended later lie behind them (the checksum and the
  // comparisons would otherwise read them as the code's own words), except
  // a spine record's invariants, which are inserted at word 22 to be
  // compared. Word offsets for the invariants and the homology, byte offsets
  // for the text and the volume.
  const int compared = code.CompareLength();
  if (const int length = ComparedLengthOfType(code); length > 0 && compared != length) {
    return "it compares " + std::to_string(compared) + " words, a code of type " + std::to_string(code.Type()) +
           " has " + std::to_string(length);
  }
  // Every word behind the compared ones belongs to a block: none is read
  // without being compared or counted in a block.
  std::vector<bool> covered(static_cast<std::size_t>(code.Size()), false);
  for (const auto& [word, what, scale] : {std::tuple{kCodeInvariantOffset, "invariant block", 1},
                                          std::tuple{kCodeHomologyOffset, "homology block", 1},
                                          std::tuple{kCodeTextOffset, "text block", 4},
                                          std::tuple{kCodeVolumeOffset, "volume", 4}}) {
    const std::int32_t at = code.Word(word);
    if (at <= 0) continue;
    if (word == kCodeInvariantOffset && code.Type() == kSpineRecordCode && at == kSpineRecordWords) continue;
    if (at % scale != 0 || at / scale < compared) {
      return std::string("its ") + what + " at " + (scale == 1 ? "word " : "byte ") + std::to_string(at) +
             " lies inside its " + std::to_string(compared) + " compared words";
    }
    const std::size_t first = static_cast<std::size_t>(at / scale);
    std::size_t words = 2;  // the volume, a double
    if (scale == 1) {
      words = 1 + static_cast<std::size_t>(std::max(code.Word(at), 0));
    } else if (word == kCodeTextOffset) {
      // Two texts and their NULs, padded to whole words, and a zero word.
      const char* text = GetPieceCodeText(code);
      const char* signature = GetPieceCodeSecondText(code);
      const std::size_t bytes = (text != nullptr ? std::strlen(text) : 0) + (signature != nullptr ? std::strlen(signature) : 0);
      words = (bytes + 2) / 4 + 1;
    }
    for (std::size_t k = first; k < first + words && k < covered.size(); ++k) covered[k] = true;
  }
  for (int k = compared; k < code.Size(); ++k) {
    if (!covered[static_cast<std::size_t>(k)])
      return "its word " + std::to_string(k) + " lies behind its " + std::to_string(compared) +
             " compared words and in no block";
  }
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

// The group one summand's name gives (without the S^2xS^1 and solid tori
// counted beside it), also for the table atoms, whose names the recognition
// does not hold against the input's group: a table atom with its torus free
// (type 14) and a lone table atom with some tori filled (types 8 and 16),
// both from the record's spine with a relation per filled torus. 0 when the
// name gives no group here (a record of a knot or link presentation, a
// filling whose slope the code does not keep).
int SummandGroup(const TManifoldDescription& d, std::vector<std::int32_t>& list) {
  list.clear();
  const TPieceCode& code = d.GetPieceCode();
  TWordQuintuple key;
  const bool cusped = code.Type() == kTableAtomCode && IsOneTorusAtomCode(code);
  if (!cusped && !IsLoneTableAtomCode(d)) return SummandNamedHomology(d, list);
  if (GetAtomCodeKey(code, key) == 0) return 0;
  const TTableRecord* record = LoadAtomTable().FindTableRecord(key);
  if (record == nullptr || record->GetTorusCount() < 1) return 0;
  std::vector<std::pair<int, int>> slopes(static_cast<std::size_t>(record->GetTorusCount()), {0, 0});
  if (!cusped) {
    const TLoneAtomTori tori = ReadLoneAtomTori(code);
    if (tori.count != record->GetTorusCount()) return 0;
    for (int i = 0; i < tori.count; ++i) {
      const TLoneAtomTorus& torus = tori.torus[i];
      if (torus.free) continue;
      if (!torus.slopeKept || (torus.x == 0 && torus.y == 0)) return 0;
      slopes[static_cast<std::size_t>(i)] = {torus.x, torus.y};
    }
  }
  return FillingHomologyOfTori(*record, slopes, list);
}

// The free tori a summand's name leaves: each adds a free summand to H_1
// (an orientable manifold with k boundary tori has b_1 >= k).
int FreeToriOfName(const TManifoldDescription& d) {
  if (d.GetPieceCode().Type() == kTableAtomCode && IsOneTorusAtomCode(d.GetPieceCode())) return 1;
  return IsLoneTableAtomCode(d) ? d.GetPieceCode().Word(kCodeWord13) : 0;
}

int FreeRank(const std::vector<std::int32_t>& list) {
  int rank = 0;
  for (std::int32_t x : list) rank += x == 0 ? 1 : 0;
  return rank;
}

std::string NameText(const TManifoldDescription& presentation) {
  TOutput name;
  for (const TManifoldDescription* s = &presentation; s != nullptr; s = s->GetNextSummand()) {
    if (s != &presentation) name.AppendText(" # ");
    if (s->PrintPieceName(name) == 0) name.AppendText("(unnamed)");
  }
  return name.Text() != nullptr ? name.Text() : "";
}

}  // namespace

std::string NamedHomologyFault(const TManifoldDescription& presentation, const std::vector<std::int32_t>& homology,
                               int entry) {
  if (homology.empty()) return {};
  // The direct sum of the summands' groups, each with a Z per S^2xS^1 and
  // solid torus beside it; where a summand's group is not known, at least
  // the free summands of the tori its name leaves free.
  std::vector<std::int32_t> named;
  std::vector<std::int32_t> part;
  bool known = true;
  int leastRank = 0;
  for (const TManifoldDescription* s = &presentation; s != nullptr; s = s->GetNextSummand()) {
    const TPieceCode& code = s->GetPieceCode();
    const long long extra = static_cast<long long>(code.Word(kCodeS2xS1Count)) + code.Word(kCodeSolidTorusCount);
    if (code.Word(kCodeS2xS1Count) < 0 || code.Word(kCodeSolidTorusCount) < 0) return {};
    if (SummandGroup(*s, part) != 0) {
      for (std::int32_t x : part)
        if (x != 1) named.push_back(x);
      leastRank += FreeRank(part);
    } else {
      known = false;
      leastRank += FreeToriOfName(*s);
    }
    if (extra > static_cast<long long>(homology.size()) + 1) {
      leastRank += static_cast<int>(homology.size()) + 1;  // more than the entry can have
    } else {
      named.insert(named.end(), static_cast<std::size_t>(extra), 0);
      leastRank += static_cast<int>(extra);
    }
    if (leastRank > static_cast<int>(homology.size())) break;
  }
  if (named.empty()) named.push_back(1);
  const int rank = FreeRank(homology);
  if (known && leastRank <= static_cast<int>(homology.size())) {
    if (HomologyGroupsEqual(named, homology) != 0) return {};
    return EntryField(entry, "its name " + NameText(presentation) + " has H_1=" + HomologyGroupText(named) +
                                 ", the entry H_1=" + HomologyGroupText(homology));
  }
  if (leastRank <= rank) return {};
  return EntryField(entry, "its name " + NameText(presentation) + " gives H_1 at least " + std::to_string(leastRank) +
                               " free summands (one per free torus, S^2xS^1 and solid torus), the entry H_1=" +
                               HomologyGroupText(homology));
}

namespace {

// The spines an entry's surfaces were searched in: each as large as one of
// the entry's presentations (a search runs on a spine whose vertex count is
// its entry's complexity), with a boundary sphere per ball its
// presentations count beside the one every spine has, or per surface that
// is no torus. vertices is -1 without a presentation.
struct TSearchedSpines {
  long long vertices = -1;
  long long spheres = 1;
};
TSearchedSpines SearchedSpineSpheres(std::span<const TManifoldDescription* const> presentations) {
  TSearchedSpines spines;
  for (const TManifoldDescription* p : presentations) {
    for (const TManifoldDescription* s = p; s != nullptr; s = s->GetNextSummand()) {
      spines.vertices = std::max<long long>(spines.vertices, s->GetComplexity());
      spines.spheres = std::max<long long>(spines.spheres, 1LL + s->GetPieceCode().Word(kCodeBallCount));
      if (const TObjectTable* m = s->GetMolecule(); m != nullptr)
        spines.spheres = std::max<long long>(spines.spheres, m->OtherBoundaryCount());
    }
  }
  return spines;
}

// Whether the presentation's name is that of a closed manifold (balls
// removed at most): every summand named with its group (lens spaces,
// fillings of one-torus atoms, torus bundles, S^3, graph manifolds of closed
// molecules), without solid tori.
bool NamesClosedManifold(const TManifoldDescription& presentation) {
  std::vector<std::int32_t> part;
  for (const TManifoldDescription* s = &presentation; s != nullptr; s = s->GetNextSummand())
    if (s->GetPieceCode().Word(kCodeSolidTorusCount) != 0 || SummandNamedHomology(*s, part) == 0) return false;
  return true;
}

// Whether the presentation names a closed manifold that is prime and
// irreducible by its own words: one lens space, Seifert manifold, torus
// bundle or graph manifold that IsReducible finds irreducible.
bool NamesIrreducibleClosedManifold(const TManifoldDescription& presentation) {
  const int type = presentation.GetPieceCode().Type();
  if (presentation.GetNextSummand() != nullptr || !NamesClosedManifold(presentation)) return false;
  if (type != kLensCode && type != kSeifertCode && type != kBundleCode && type != kCompoundCode) return false;
  TManifoldDescription fresh;
  presentation.CopyTo(fresh);
  fresh.SetReducibilityAlongSummands(-1);
  return fresh.IsReducible() == 0;
}

// Whether some presentation of the chain names RP^3 as the lens space L(2,1).
bool NamesProjectiveSpace(const TManifoldDescription& head) {
  for (const TManifoldDescription* p = &head; p != nullptr; p = p->GetNextPresentation()) {
    int lp = 0, lq = 0;
    if (p->GetNextSummand() == nullptr && p->GetLensParameters(lp, lq) != 0 && lp == 2) return true;
  }
  return false;
}

}  // namespace

std::string SurfaceHomologyFault(const TPackedRecordListSet& surfaces,
                                 std::span<const TManifoldDescription* const> presentations,
                                 const std::vector<std::int32_t>& homology, int entry) {
  if (homology.empty() || presentations.empty()) return {};
  const TManifoldDescription& head = *presentations.front();
  // Orientable surfaces: only where the spines searched cannot hold one is
  // a listed one refused. The search lists the non-zero 2-cycles mod 2 of a
  // special spine P (whole 2-cells, every edge met by 0 or 2 of them), each
  // a closed surface F in M. When P has one boundary sphere it is a spine
  // of M less a ball, and H_2(P; Z_2) = H_2(M; Z_2) (the sphere bounds M
  // less the ball), so F is not 0 in H_2(M; Z_2): it does not separate M.
  // A closed M of finite H_1 is orientable, and there an orientable F
  // carries an integral class [F] in H_2(M; Z) = H^1(M; Z) = Hom(H_1 M, Z)
  // = 0 whose reduction mod 2 is F's class; so F would be 0 mod 2, and no
  // orientable surface (a sphere included) is listed. With more boundary
  // spheres a surface that separates M, of any genus, may part them and be
  // listed: nothing is refused then.
  const bool oneSphere = SearchedSpineSpheres(presentations).spheres == 1;
  bool mod2 = false;    // H_1(M; Z_2) is not 0: a free or an even summand
  bool twoOnce = false;  // a summand Z_2 (an order 2 mod 4)
  bool finite = true;
  for (std::int32_t x : homology) {
    if (x == 0) finite = false;
    if (x % 2 == 0) mod2 = true;
    if (x % 4 == 2) twoOnce = true;
  }
  for (int k = 0; k < surfaces.Count(); ++k) {
    const TPackedRecordList& list = *surfaces.At(k);
    for (int i = 0; i < list.Count(); ++i) {
      const TPackedRecordEntry& surface = list.Entry(i);
      if (!surface.IsKeyed()) continue;
      TOutput name;
      PrintSurfaceName(name, surface.key1 != 0 ? 1 : 0, surface.key2, 0);
      const std::string shown = name.Text() != nullptr ? name.Text() : "";
      if (surface.key1 != 0) {
        if (finite && oneSphere && NamesClosedManifold(head)) {
          return EntryField(entry, "its surfaces hold " + shown +
                                       ", an orientable surface, which no spine of a closed manifold of finite H_1 "
                                       "with one boundary sphere holds; the entry H_1=" +
                                       HomologyGroupText(homology));
        }
        continue;
      }
      // A closed non-orientable surface F in a 3-manifold M: one-sided, a
      // loop meets F once, so that loop is not 0 in H_1(M; Z_2); two-sided,
      // M is not orientable, and its orientation character is a non-zero
      // map H_1(M) -> Z_2. Either way H_1(M; Z_2) = H_1(M) (x) Z_2 is not 0.
      if (!mod2) {
        return EntryField(entry, "its surfaces hold " + shown +
                                     ", a non-orientable surface, which only a manifold with an even or a free "
                                     "summand of H_1 holds; the entry H_1=" +
                                     HomologyGroupText(homology));
      }
      // A closed manifold of finite H_1 is orientable (a closed
      // non-orientable one has b_1 >= 1). There RP^2 is one-sided, the
      // boundary of its neighbourhood (RP^3 less a ball) is a sphere, and
      // M = RP^3 # N: H_1(M) = Z_2 + H_1(N).
      if (surface.key2 == 1 && finite && !twoOnce && NamesClosedManifold(head)) {
        return EntryField(entry, "its surfaces hold RP^2, which splits RP^3 off a closed orientable manifold and "
                                     "Z_2 off its H_1; the entry H_1=" +
                                     HomologyGroupText(homology));
      }
      // So an irreducible one holds RP^2 only when it is RP^3 itself.
      if (surface.key2 == 1 && finite && NamesIrreducibleClosedManifold(head) && !NamesProjectiveSpace(head)) {
        return EntryField(entry, "its surfaces hold RP^2, which splits RP^3 off a closed orientable manifold; its "
                                     "name " + NameText(head) + " is of an irreducible one other than RP^3");
      }
    }
  }
  return {};
}

std::string SurfaceListFault(const TPackedRecordList& list) {
  const int n = list.Count();
  if (n == 0) return "a list of surfaces is empty";
  int plain = 0;
  while (plain < n && !list.Entry(plain).IsKeyed()) ++plain;
  // A connected surface counted 0 times stands in the list only as a
  // component of a disconnected one.
  std::vector<bool> named(static_cast<std::size_t>(n), false);
  for (int i = 0; i < plain; ++i)
    for (const std::int16_t slot : list.Entry(i).neighbours)
      if (slot >= 0 && slot < n) named[static_cast<std::size_t>(slot)] = true;
  for (int i = plain; i < n; ++i) {
    if (list.Entry(i).multiplicity == 0 && !named[static_cast<std::size_t>(i)])
      return "place " + std::to_string(i + 1) + " of a list of surfaces counts a surface 0 times, and no "
             "disconnected surface of the list has it as a component";
  }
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

std::string SurfaceSizeFault(const TPackedRecordListSet& surfaces,
                             std::span<const TManifoldDescription* const> presentations,
                             const std::vector<std::int32_t>* homology, int entry) {
  const auto [vertices, spheres] = SearchedSpineSpheres(presentations);
  if (vertices < 0) return {};
  // A surface of the search is a set of 2-cells, one plate each, that meets
  // every edge in 0 or 2 of its three wings: a non-zero 2-cycle mod 2 of
  // the spine. They form H_2(P; Z_2), of dimension b_1 + m - 1 for the
  // spine P of a manifold with m spheres as boundary (and b_1 the
  // dimension of H_1 mod 2: its free and its even summands), since
  // chi(P) = m. Without a homology the 2-cells bound it: V + m of them.
  long long dimension = vertices + spheres;
  std::string reason = "a spine of " + std::to_string(vertices) + " vertices and " + std::to_string(spheres) +
                       " boundary spheres has " + std::to_string(dimension) + " 2-cells";
  if (homology != nullptr && !homology->empty()) {
    long long mod2 = 0;
    for (std::int32_t x : *homology) mod2 += x % 2 == 0 ? 1 : 0;
    dimension = mod2 + spheres - 1;
    reason = "H_1=" + HomologyGroupText(*homology) + " and " + std::to_string(spheres) +
             " boundary spheres give its spines 2^" + std::to_string(dimension) + " 2-cycles mod 2";
  }
  // Each of its edges lies on at most one of the spine's 2V edges.
  const long long leastEuler = -2 * vertices;
  for (int k = 0; k < surfaces.Count(); ++k) {
    const TPackedRecordList& list = *surfaces.At(k);
    if (dimension < 62) {
      const long long most = (1LL << dimension) - 1;
      if (static_cast<long long>(list.SumFirstFields()) > most) {
        return EntryField(entry, "a list of its surfaces counts " + std::to_string(list.SumFirstFields()) +
                                     " surfaces, more than the " + std::to_string(most) + " that its spines hold (" +
                                     reason + ")");
      }
    }
    for (int i = 0; i < list.Count(); ++i) {
      const TPackedRecordEntry& surface = list.Entry(i);
      if (!surface.IsKeyed() || surface.key2 >= leastEuler) continue;
      TOutput name;
      PrintSurfaceName(name, surface.key1 != 0 ? 1 : 0, surface.key2, 0);
      return EntryField(entry, "its surfaces hold " + std::string(name.Text() != nullptr ? name.Text() : "") +
                                   ", of Euler characteristic below " + std::to_string(leastEuler) +
                                   ", which no surface of a spine of at most " + std::to_string(vertices) +
                                   " vertices (and twice as many edges) has");
    }
  }
  return {};
}
