#include "recognition/description_building.h"

#include <memory>
#include <optional>
#include <vector>

#include "foundation/checked_int64.h"
#include "model/edge.h"
#include "model/homology.h"
#include "model/lone_component.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "recognition/atom_table_lookup.h"
#include "recognition/compound_code.h"
#include "recognition/molecule_code.h"
#include "recognition/molecule_tools.h"
#include "recognition/piece_recognition.h"
#include "recognition/table_atom_codes.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "shell/object_printers.h"
#include "shell/options.h"

namespace {

// The first homology of the piece's spine alone (torsion, then a zero per
// free summand); empty when a torsion coefficient leaves the 32-bit range or
// the spine has no relations to read.
std::vector<std::int32_t> PieceHomology(TSpine& piece) {
  THomologyList list;
  try {
    if (list.Compute(piece, 2) == 0) return {};
  } catch (const Out_of_Range&) {
    return {};
  }
  return list.Elements();
}

// The boundary spheres of the spine a record stands for, as the thickening
// counted them for the molecule: the count that the added balls rest on
// (AddedBalls), so that the two agree also when moves have since filled a
// ball of the spine. A molecule that keeps only its two boundary counts (an
// assembled one) has every surface that is not a torus taken for a sphere,
// as AddedBalls takes it; one without counts asks the piece's spine.
int RecordSpheres(const TObjectTable& m, TSpine* piece) {
  if (m.SphereBoundaryCount() >= 0) return m.SphereBoundaryCount();
  if (m.OtherBoundaryCount() != 0 || m.TorusBoundaryCount() != 0) return m.OtherBoundaryCount();
  return piece != nullptr && piece->IsThickened() ? piece->CountBoundaries(1) : 0;
}

// The spine record of a molecule that recognition could not name: its
// counts, and, when the molecule still holds its piece's spine, the
// homology block and the text block of that spine.
TPieceCode SpineRecordOf(const TObjectTable& m) {
  TSpineRecordCounts counts;
  counts.virtualAtoms = m.CountAtomsOfType(kVirtualAtom);
  counts.seifertAtoms = m.CountAtomsOfType(kSeifertAtom);
  counts.complexity = m.VertexCount();
  counts.vertices = m.CountOfKind(kMoleculeVertexKind);
  counts.edges = m.CountOfKind(kMoleculeEdgeKind);
  const bool onePiece = m.CountAtomsOfType(kExceptionalAtom) == 1;
  // The piece alone with its open tori: its spine decides equality.
  counts.signatureComparable = onePiece && counts.vertices == counts.virtualAtoms + 1;
  const std::intptr_t word = onePiece ? TMoleculeVertex::MarkWord(m.NthExceptionalAtom(0)) : 0;
  TSpine* piece = reinterpret_cast<TSpine*>(word);
  // The piece alone, not the summands that follow it in the chain.
  std::optional<TLoneComponent> lone;
  if (piece != nullptr) lone.emplace(*piece);
  counts.boundarySpheres = RecordSpheres(m, piece);
  // The complexity of the spine the record keeps: moves may have made it
  // smaller than the spine the molecule was made for.
  if (piece != nullptr) counts.complexity = piece->Objects().CountOfKind(kVertexKind);
  TPieceCode code = BuildSpineRecordCode(counts);
  if (piece != nullptr) {
    // The homology block, then the piece's spine as text and its
    // isomorphism signature (empty for a spine that is not connected and
    // special: then no longer comparable).
    const std::vector<std::int32_t> homology = PieceHomology(*piece);
    if (!homology.empty()) AppendHomology(code, homology);
    TOutput text;
    PrintCellList(text, piece, 2);
    TIsoSignature signature;
    AppendTextBlock(code, text.Text() != nullptr ? text.Text() : "", signature.Compute(*piece, 1));
  } else if (counts.signatureComparable) {
    code.SetWord(21, 0);
    UpdateChecksum(code);
  }
  return code;
}

// The table takes pieces with one to five boundary tori; a larger piece is
// looked up only when it already holds a key.
bool TableSized(const TObjectHeader* atom) {
  return TVertex::Valency(atom) <= 5 || TMoleculeVertex::HasTriple(atom) != 0;
}

// The matrix of the atom's first torus as seen from the atom: the gluing G
// takes end 1's coordinates to end 2's, so from end 1 it is read as G^-1.
// Throws Out_of_Range when the inverse leaves the 32-bit range.
void FirstTorusMatrix(const TObjectHeader* atom, std::int32_t m[4]) {
  const TObjectHeader* edge = TVertex::EdgeAt(atom, 0);
  TIntQuad g = TMoleculeEdge::GluingQuad(edge);
  if (TEdge::End(edge, 2).Object() != atom) g = Inverted(g);
  m[0] = g.a;
  m[1] = g.b;
  m[2] = g.c;
  m[3] = g.d;
}

TObjectHeader* OtherVertex(const TObjectTable& m, const TObjectHeader* vertex) {
  for (const THandle& v : MoleculeVertices(m))
    if (v.Object() != vertex) return v.Object();
  return nullptr;
}

// The compound type of a molecule of table atoms, Seifert atoms, fillings
// and free tori; 0 when none fits.
int CompoundAtomType(int n, int v, int s, int t, int x) {
  if (n == 2 && v == 1) return kTableAtomCode;
  if (s > 0 && n == s + 1) return 6;
  if (s > 0 && t > 0 && n == s + t + 1) return 9;
  if (x >= 2) return 10;
  if (s > 0 && v > 0) return 13;
  if (s == 0 && v >= 2 && n == v + 1) return 15;
  if (s == 0 && v == 0) return kMultiFilledAtomCode;
  if (s == 0 && v == 1) return kFreeMultiFilledAtomCode;
  if (s == 0 && v >= 2) return 17;
  return 0;
}

// A molecule with several pieces around its table atoms: every exceptional
// atom must be named by the table, else 0 (nothing coded). A lone atom with
// its fillings and free tori gets its multi-torus code; the others keep
// the compound code of their type.
int IdentifyExceptionalAtoms(TManifoldDescription& description, const TCompoundCodeOptions& compound) {
  TObjectTable* m = description.GetMolecule();
  const int x = m->CountAtomsOfType(kExceptionalAtom);
  for (int i = 0; i < x; ++i) {
    TObjectHeader* atom = m->NthExceptionalAtom(i);
    if (!TableSized(atom) || RecognizeByTable(atom) == 0) return 0;
  }
  const int n = m->CountOfKind(kMoleculeVertexKind);
  const int v = m->CountAtomsOfType(kVirtualAtom);
  const int s = m->CountAtomsOfType(kSeifertAtom);
  const int t = m->CountAtomsOfType(kSolidTorusAtom);
  const int type = CompoundAtomType(n, v, s, t, x);
  if (type == 0 || BuildCompoundCode(description, type, compound) == 0) return 0;
  if (x > 1 || s > 0 || v > 1) return 1;
  if (type == kMultiFilledAtomCode || type == kFreeMultiFilledAtomCode) {
    TPieceCode code = BuildMultiFilledAtomCode(description.GetMolecule()->NthExceptionalAtom(0));
    if (code.Type() != 0) description.SetPieceCode(code);
  }
  return 1;
}

// A Dehn filling of a one-torus atom (the molecule: the atom and a solid
// torus): its slope is the filling's fibre. A solid torus cut off without
// coordinate curves carries the pair (0, 0), which is no slope: such a
// filling names nothing, and the piece is left unnamed. True when named.
bool IdentifyFilledAtom(TManifoldDescription& description, TObjectHeader* atom) {
  const TTableRecord* record = nullptr;
  int p = 0;
  int q = 0;
  if (RecognizeByTable(atom, record) == 0 ||
      TMoleculeVertex::PairAt(OtherVertex(*description.GetMolecule(), atom), 0, p, q) != 1 || (p == 0 && q == 0))
    return false;
  description.SetPieceCode(BuildFilledAtomCode(*record, p, q));
  return true;
}

// The atom with its torus free (the molecule: the atom and a virtual atom):
// the compound code puts the molecule in order, then the code names the
// record and the torus's matrix. True when named.
bool IdentifyAtomWithVirtual(TManifoldDescription& description, TObjectHeader* atom,
                             const TCompoundCodeOptions& compound) {
  const TTableRecord* record = nullptr;
  if (RecognizeByTable(atom, record) == 0 || BuildCompoundCode(description, kTableAtomCode, compound) == 0)
    return false;
  try {
    std::int32_t matrix[4];
    FirstTorusMatrix(description.GetMolecule()->NthExceptionalAtom(0), matrix);
    description.SetPieceCode(BuildTableAtomCode(*record, matrix));
    return true;
  } catch (const Out_of_Range&) {
    return false;
  }
}

}  // namespace

int RecognizeExceptionalAtoms(TManifoldDescription& description, const TCompoundCodeOptions& compound) {
  TObjectTable* m = description.GetMolecule();
  if (m == nullptr) return 0;
  const int exceptional = m->CountAtomsOfType(kExceptionalAtom);
  if (exceptional == 0) return 0;
  const int vertices = m->CountOfKind(kMoleculeVertexKind);
  TObjectHeader* atom = m->NthExceptionalAtom(0);
  // A closed piece (no torus) or one too large for the table is kept whole.
  bool named = false;
  if (vertices >= 2 && (exceptional > 1 || TableSized(atom))) {
    if (vertices == 2 && exceptional == 1 && m->CountAtomsOfType(kSolidTorusAtom) == 1) {
      named = IdentifyFilledAtom(description, atom);
    } else if (vertices == 2 && exceptional == 1 && m->CountAtomsOfType(kVirtualAtom) == 1) {
      named = IdentifyAtomWithVirtual(description, atom, compound);
    } else {
      named = IdentifyExceptionalAtoms(description, compound) != 0;
    }
  }
  // Not identified: the description keeps the spine record of the whole.
  if (!named) description.SetPieceCode(SpineRecordOf(*description.GetMolecule()));
  return 1;
}

int AddedBalls(const TObjectTable& molecule) {
  int other = 0;
  int torus = 0;
  int spheres = -1;
  molecule.FindBoundaryCounts(other, torus, &spheres);
  // The two counts lump the spheres together with the surfaces of higher
  // genus, which are no missing balls; a table read from a file keeps only
  // those counts, and there every other surface is taken for a sphere.
  if (spheres < 0 || spheres > other) spheres = other;
  // Capping the spheres leaves a closed manifold only when nothing else
  // bounds it; its name then stands for it less one ball.
  const bool closed = torus == 0 && spheres == other;
  const int balls = closed ? spheres - 1 : spheres;
  return balls > 0 ? balls : 0;
}

void SettleAddedBalls(TManifoldDescription& description, const TObjectTable& molecule, bool ignoreAddedBalls) {
  const int balls = ignoreAddedBalls ? 0 : AddedBalls(molecule);
  for (TManifoldDescription* s = &description; s != nullptr; s = s->GetNextSummand()) {
    int b = 0;
    int s2xs1 = 0;
    int solidTori = 0;
    s->GetBoundaryCounts(b, s2xs1, solidTori);
    const int wanted = s == &description ? balls : 0;
    if (b != wanted) s->SetBoundaryCounts(wanted, s2xs1, solidTori);
  }
  // Setting the counts recomputed each summand's mark on its own.
  if (description.GetNextSummand() != nullptr) description.SetReducibilityAlongSummands(1);
}

void BuildFromSpine(TManifoldDescription& description, const TObjectTable& molecule, int maxSummands,
                    const TOptionValues& options, int depth, bool ignoreAddedBalls) {
  if (description.GetNextPresentation() != nullptr) {
    BuildFromSpine(*description.GetNextPresentation(), molecule, maxSummands, options, 0, ignoreAddedBalls);
    return;
  }
  if (description.GetMolecule() != nullptr) {
    description.SetNextPresentation(std::make_unique<TManifoldDescription>());
    BuildFromSpine(*description.GetNextPresentation(), molecule, maxSummands, options, 0, ignoreAddedBalls);
    return;
  }
  auto copy = std::make_unique<TObjectTable>();
  molecule.CopyTo(*copy, nullptr, 2);
  copy->SetOwnerSpine(nullptr);
  copy->SetChainHead(nullptr);
  copy->SetNext(nullptr);
  // The coordinates of the open tori are forgotten on the description's copy
  // before any recogniser reads it, so that every piece and code is built
  // alike whether or not the spine drew them.
  ForgetBoundaryCoordinates(*copy, options);
  const TCompoundCodeOptions compound = CompoundCodeOptionsOf(options, molecule.SourceKind());
  const int balls = depth != 0 || ignoreAddedBalls ? 0 : AddedBalls(molecule);
  const int s2xs1 = molecule.CounterC();
  const int solidTori = molecule.CounterB();
  description.SetMolecule(copy.release());
  if (description.GetMolecule()->IsEmpty() != 0) {
    description.SetTrivialCode();
  } else if (RecognizeExceptionalAtoms(description, compound) == 0) {
    int done = RecognizeLensSpace(description);
    if (done == 0) done = RecognizeSeifertManifold(description);
    if (done == 0) done = RecognizeTorusBundle(description);
    if (done == 0) done = RecognizeWithVirtualVertices(description, compound);
    if (done == 0) BuildCompoundCode(description, kCompoundCode, compound);
  }
  TPieceCode code = description.GetPieceCode();
  code.SetWord(kCodeComplexity, molecule.VertexCount());
  code.SetWord(kCodeS2xS1Count, code.Word(kCodeS2xS1Count) + s2xs1);
  code.SetWord(kCodeSolidTorusCount, code.Word(kCodeSolidTorusCount) + solidTori);
  code.SetWord(kCodeBallCount, balls);
  description.SetPieceCode(code);
  description.GetMolecule()->SetCounterA(balls);
  const TObjectTable* next = molecule.Next();
  if (next != nullptr && (maxSummands == -1 || maxSummands >= 2)) {
    auto summand = std::make_unique<TManifoldDescription>();
    BuildFromSpine(*summand, *next, maxSummands == -1 ? -1 : maxSummands - 1, options, depth + 1,
                   ignoreAddedBalls);
    description.SetNextSummand(std::move(summand));
    description.SetReducibilityAlongSummands(1);
    description.SortSummands();
  } else {
    description.IsReducible();
  }
  ClassifyGeometry(description);
}

void AddPresentationFromSpine(TManifoldDescription& description, TSpine& spine, int maxSummands,
                              const TOptionValues& options) {
  std::unique_ptr<TManifoldDescription> summands = description.ReleaseNextSummand();
  description.SetMolecule(nullptr);
  const TObjectTable* molecule = spine.MoleculeTable();
  const TObjectTable empty;
  BuildFromSpine(description, molecule != nullptr ? *molecule : empty, maxSummands, options);
  TManifoldDescription* last = &description;
  while (last->GetNextSummand() != nullptr) last = last->GetNextSummand();
  last->SetNextSummand(std::move(summands));
}

namespace {

bool KeepsBoundaryCoordinates(const TOptionValues& options, int sourceKind) {
  return (options.OptionsAlwaysCreateCoordinatesOnBoundaryTori != 0 || sourceKind == kSourceLinkExterior) &&
         options.EnumerationOfManifoldsIgnoreCoordinatesOnTheBoundary != 1;
}

}  // namespace

void ForgetBoundaryCoordinates(TSpine& spine, const TOptionValues& options) {
  TObjectTable* m = spine.MoleculeTable();
  if (m == nullptr || KeepsBoundaryCoordinates(options, spine.SourceKind())) return;
  ForgetOpenToriGluings(*m);
}

void ForgetBoundaryCoordinates(TObjectTable& molecule, const TOptionValues& options) {
  if (!KeepsBoundaryCoordinates(options, molecule.SourceKind())) ForgetOpenToriGluings(molecule);
}

TCompoundCodeOptions CompoundCodeOptionsOf(const TOptionValues& options, int sourceKind) {
  return CompoundCodeOptions(options.OptionsAlwaysCreateCoordinatesOnBoundaryTori != 0,
                             options.EnumerationOfManifoldsIgnoreCoordinatesOnTheBoundary != 0, sourceKind);
}

TPieceCode BuildSeifertAtomCode(TSpine& spine) {
  TObjectTable* source = spine.MoleculeTable();
  if (source == nullptr) return BuildMoleculeCode(TObjectTable(), 2);
  return BuildSeifertAtomCode(*source);
}

void CopyWithFibresForgotten(const TObjectTable& molecule, TObjectTable& copy) {
  molecule.CopyTo(copy, nullptr, 2);
  copy.SetChainHead(nullptr);
  copy.SetNext(nullptr);
  for (const THandle& v : MoleculeVertices(copy)) {
    if (TMoleculeVertex::AtomType(v) != kSeifertAtom) continue;
    const int n = TMoleculeVertex::PairCount(v);
    for (int i = 0; i < n; ++i) {
      const int a = TMoleculeVertex::PairComponent(v, i, 0);
      if (a > 1) TMoleculeVertex::SetPairAt(v, i, 2, 1);
      if (a == 1) TMoleculeVertex::SetPairAt(v, i, 1, 0);
    }
  }
  for (const THandle& e : MoleculeEdges(copy)) TMoleculeEdge::SetGluingValues(e, 0, 1, 1, 0);
}

TPieceCode BuildSeifertAtomCode(const TObjectTable& molecule) {
  TObjectTable copy;
  CopyWithFibresForgotten(molecule, copy);
  // A code of the shape alone: the open tori are read without coordinates
  // whatever the settings, else they would keep the numbers of the spine
  // they came from, and two spines whose pieces sit alike would differ.
  TOptionValues shape;
  shape.EnumerationOfManifoldsIgnoreCoordinatesOnTheBoundary = 1;
  TManifoldDescription description;
  BuildFromSpine(description, copy, -1, shape);
  return BuildMoleculeCode(*description.GetMolecule(), 2);
}
