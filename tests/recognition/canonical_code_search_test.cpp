// The canonical search of compound codes against the full tree of choices.
//
// The search builds only the leaves that can give the least code; with
// `everyLeaf` it builds and codes every leaf of the tree, in the tree's order,
// keeping the first least one. Both must end with the same code and the same
// molecule (the same atoms under the same numbers, the same gluings, ends and
// slots), on molecules of every kind of atom and edge.
#include "recognition/canonical_code_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/vertex.h"
#include "molecule_fixture.h"
#include "recognition/atom_table.h"
#include "recognition/compound_code.h"
#include "recognition/description_building.h"
#include "recognition/molecule_tools.h"
#include "foundation/output.h"
#include "recognition/molecule_code.h"
#include "recognition/result_table.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/model_heap.h"
#include "support/work_folder_scope.h"

namespace {

// What a molecule holds, object by object in table order.
std::string Image(const TObjectTable& m) {
  std::ostringstream out;
  auto indexOf = [&](const TObjectHeader* v) { return v == nullptr ? -1 : m.IndexOf(v); };
  for (int i = 0; i < m.Count(); ++i) {
    const TObjectHeader* o = m.At(i);
    const char* name = ObjectNameText(o);
    out << i << ": kind " << ObjectKind(o) << " number " << ObjectNumber(o) << "/" << ObjectNumber(o, 1) << " '"
        << (name != nullptr ? name : "") << "'";
    if (ObjectKind(o) == kMoleculeVertexKind) {
      out << " type " << TMoleculeVertex::AtomType(o) << " base " << TMoleculeVertex::FlagA(o) << ","
          << TMoleculeVertex::FlagB(o) << "," << TMoleculeVertex::FlagC(o) << " pairs";
      for (int k = 0; k < TMoleculeVertex::PairCount(o); ++k)
        out << " (" << TMoleculeVertex::PairComponent(o, k, 0) << "," << TMoleculeVertex::PairComponent(o, k, 1) << ")";
      out << " edges";
      for (int k = 0; k < TVertex::Valency(o); ++k) out << " " << indexOf(TVertex::EdgeAt(o, k));
    } else {
      const TIntQuad q = TMoleculeEdge::GluingQuad(o);
      out << " type " << TMoleculeEdge::EdgeType(o) << " ends " << indexOf(TEdge::End(o, 1)) << ","
          << indexOf(TEdge::End(o, 2)) << " gluing " << q.a << " " << q.b << " " << q.c << " " << q.d << " slots "
          << TMoleculeEdge::EndSlot(o, 1) << "," << TMoleculeEdge::EndSlot(o, 2);
    }
    out << "\n";
  }
  return out.str();
}

std::string Words(const TPieceCode& code) {
  std::ostringstream out;
  for (int i = 0; i < code.Size(); ++i) out << code.Word(i) << (i + 1 < code.Size() ? " " : "");
  return out.str();
}

// A unimodular matrix with small entries, determinant +1 or -1.
TIntQuad RandomGluing(std::mt19937& random) {
  TIntQuad m{1, 0, 0, 1};
  const int steps = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < steps; ++i) {
    switch (random() % 3) {
      case 0:
        m = TIntQuad{-m.c, -m.d, m.a, m.b};  // (0 -1; 1 0) M
        break;
      case 1: {
        const int k = static_cast<int>(random() % 5) - 2;
        m = TIntQuad{m.a + k * m.c, m.b + k * m.d, m.c, m.d};  // (1 k; 0 1) M
        break;
      }
      default:
        m = TIntQuad{m.a, m.b + static_cast<int>(random() % 3) * m.a, m.c, m.d + static_cast<int>(random() % 3) * m.c};
        break;
    }
  }
  if (random() % 4 != 0) m = TIntQuad{m.a, -m.b, m.c, -m.d};  // mostly determinant -1
  return m;
}

// A table of two atoms whose further presentations give boundary
// symmetries: a knot exterior with a shear and a reflection of its torus,
// and a link exterior of two tori with their exchange and a reflection of
// both. The search tries the orientation-preserving ones; the reflections
// read the atoms' mirror images.
const TAtomTable& SymmetricAtoms() {
  // The table reads its records in place: the text stays.
  static const std::string text =
        "%*** Q2_1 sigA\r\n%Next={Type3| K4_1: Free (1 0) (0 1)\r\n"
        "%; 1: Free (1 1) (0 1)\r\n"
        "%; 1: Free (-1 0) (0 1)}\r\n1 2\r\n%*** End of Q2_1\r\n"
        "%*** Q9^2_1 sigB\r\n%Next={Type4| L5^2_1 1: Free (1 0) (0 1) 2: Free (1 0) (0 1)\r\n"
        "%; 2: Free (1 0) (0 1) 1: Free (0 1) (-1 0)\r\n"
        "%; 1: Free (-1 0) (0 1) 2: Free (-1 0) (0 1)}\r\n1\r\n%*** End of Q9^2_1\r\n";
  static const TAtomTable table = [] {
    std::string error;
    return TAtomTable::FromText(std::string_view(text), error);
  }();
  return table;
}

THandle TableAtom(TObjectTable& t, int record) {
  THandle v(t.NewAtom(kExceptionalAtom));
  TMoleculeVertex::SetTriple(v, {record, 1, 0});
  return v;
}

// A random molecule: Seifert atoms over bases of one to three boundary
// circles (orientable or not) with random fibres, joined by random gluings,
// with loops and parallel edges, open tori, solid tori and, when asked,
// table atoms glued along all their tori.
void RandomMolecule(TObjectTable& t, std::mt19937& random, bool tableAtoms) {
  std::vector<THandle> atoms;
  const int seifert = 1 + static_cast<int>(random() % 3);
  const int fibres[][2] = {{2, 1}, {3, 1}, {3, 2}, {5, 2}, {2, 1}, {3, 1}};
  for (int i = 0; i < seifert; ++i) {
    const int kind = static_cast<int>(random() % 6);
    THandle v(t.NewAtom(kSeifertAtom));
    switch (kind) {
      case 0:
      case 1:
        TMoleculeVertex::ResetByType(v, kBaseDisk);
        break;
      case 2:
        TMoleculeVertex::ResetByType(v, kBaseAnnulus);
        break;
      case 3:
        TMoleculeVertex::ResetByType(v, kBaseMobiusBand);
        break;
      case 4:
        TMoleculeVertex::ResetByType(v, kBaseProjectivePlaneTwoHoles);
        break;
      default:
        TMoleculeVertex::SetFlagA(v, -1);
        TMoleculeVertex::SetFlagB(v, 1);
        TMoleculeVertex::SetFlagC(v, 3);
        break;
    }
    const int n = static_cast<int>(random() % 3);
    for (int k = 0; k < n; ++k) {
      const auto& f = fibres[random() % 6];
      TMoleculeVertex::AddPair(v, f[0], f[1]);
    }
    if (random() % 2 == 0) TMoleculeVertex::AddPair(v, 1, static_cast<int>(random() % 5) - 2);
    atoms.push_back(v);
  }
  // A path through the Seifert atoms, then loops and parallel edges.
  for (std::size_t i = 1; i < atoms.size(); ++i) {
    const TIntQuad g = RandomGluing(random);
    if (random() % 2 == 0)
      Glue(t, atoms[i - 1], atoms[i], g.a, g.b, g.c, g.d);
    else
      Glue(t, atoms[i], atoms[i - 1], g.a, g.b, g.c, g.d);
  }
  const int extra = static_cast<int>(random() % 3);
  for (int k = 0; k < extra; ++k) {
    const TIntQuad g = RandomGluing(random);
    Glue(t, atoms[random() % atoms.size()], atoms[random() % atoms.size()], g.a, g.b, g.c, g.d);
  }
  // Open tori and solid tori on some atoms.
  const int ends = static_cast<int>(random() % 3);
  for (int k = 0; k < ends; ++k) {
    THandle at = atoms[random() % atoms.size()];
    const TIntQuad g = RandomGluing(random);
    if (random() % 2 == 0) {
      THandle open(t.NewAtom(kVirtualAtom));
      ObjectSetNumberSlot(open, 1, k + 1);
      if (random() % 2 == 0)
        Glue(t, open, at, g.a, g.b, g.c, g.d, kVirtualMoleculeEdge);
      else
        Glue(t, at, open, g.a, g.b, g.c, g.d, kVirtualMoleculeEdge);
    } else {
      Glue(t, at, SolidTorusAtom(t, 1 + static_cast<int>(random() % 3), 1), g.a, g.b, g.c, g.d);
    }
  }
  if (!tableAtoms) return;
  for (int tori = 1; tori <= 2; ++tori) {
    if (random() % 2 == 0) continue;
    THandle x = TableAtom(t, tori);
    for (int k = 0; k < tori; ++k) {
      const TIntQuad g = RandomGluing(random);
      THandle at = atoms[random() % atoms.size()];
      if (random() % 2 == 0)
        Glue(t, x, at, g.a, g.b, g.c, g.d);
      else
        Glue(t, at, x, g.a, g.b, g.c, g.d);
    }
  }
}

struct TOutcome {
  int answer = 0;
  std::string code;
  std::string molecule;
};

TOutcome Search(const TObjectTable& source, int type, TCompoundCodeOptions options) {
  auto copy = std::make_unique<TObjectTable>();
  source.CopyTo(*copy, nullptr, 2);
  TManifoldDescription d;
  d.SetMolecule(copy.release());
  TOutcome out;
  out.answer = BuildCompoundCode(d, type, options);
  out.code = Words(d.GetPieceCode());
  if (d.GetMolecule() != nullptr) out.molecule = Image(*d.GetMolecule());
  return out;
}

void ExpectSameAsTheTree(const TObjectTable& t, int type, TCompoundCodeOptions options) {
  options.everyLeaf = false;
  const TOutcome pruned = Search(t, type, options);
  options.everyLeaf = true;
  const TOutcome tree = Search(t, type, options);
  ASSERT_EQ(pruned.answer, tree.answer) << Image(t);
  EXPECT_EQ(pruned.code, tree.code) << Image(t);
  EXPECT_EQ(pruned.molecule, tree.molecule) << Image(t);
}

}  // namespace

TEST(CanonicalCodeSearch, TheTestTableOffersPresentations) {
  const TTableRecord* knot = SymmetricAtoms().FindTableRecord({1, 1, 0, 0, 0});
  const TTableRecord* link = SymmetricAtoms().FindTableRecord({2, 1, 0, 0, 0});
  ASSERT_NE(knot, nullptr);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(knot->TotalSymmetryCount(), 2);
  EXPECT_TRUE(knot->IsOrientationPreservingSymmetry(0));
  EXPECT_EQ(knot->ReversingRow(), 1);
  EXPECT_EQ(link->TotalSymmetryCount(), 2);
  EXPECT_TRUE(link->IsOrientationPreservingSymmetry(0));
  EXPECT_EQ(link->ReversingRow(), 1);
}

TEST(CanonicalCodeSearch, PrunedSearchKeepsTheFirstLeastLeafOfTheTree) {
  TScopedModelHeap heap;
  std::mt19937 random(20240611);
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    TObjectTable t;
    RandomMolecule(t, random, trial % 3 == 2);
    const bool open = t.CountAtomsOfType(kVirtualAtom) > 0;
    const int type = t.CountAtomsOfType(kExceptionalAtom) > 0 ? 10 : (open ? 12 : kCompoundCode);
    const bool keep = trial % 2 == 1;
    TCompoundCodeOptions options = CompoundCodeOptions(keep, !keep, 0);
    options.atomTable = &SymmetricAtoms();
    ExpectSameAsTheTree(t, type, options);
    if (HasFatalFailure()) return;
  }
}

// Molecules with symmetries: many leaves give the least code, and the one the
// tree meets first must be kept (its atoms under their numbers, its edges'
// directions).
TEST(CanonicalCodeSearch, OfEqualCodesTheTreesFirstLeafIsKept) {
  TScopedModelHeap heap;
  using TBuild = void (*)(TObjectTable&);
  const TBuild builds[] = {
      [](TObjectTable& t) {  // two equal discs, fibre to section both ways
        THandle a = SeifertAtom(t, kBaseDisk, {{2, 1}, {3, 1}});
        THandle b = SeifertAtom(t, kBaseDisk, {{2, 1}, {3, 1}});
        Glue(t, a, b, 0, 1, 1, 0);
      },
      [](TObjectTable& t) {  // a triangle of equal annuli... and a disc at each
        THandle a = SeifertAtom(t, kBaseAnnulus, {{2, 1}});
        THandle b = SeifertAtom(t, kBaseAnnulus, {{2, 1}});
        THandle c = SeifertAtom(t, kBaseAnnulus, {{2, 1}});
        Glue(t, a, b, 0, 1, 1, 0);
        Glue(t, b, c, 0, 1, 1, 0);
        Glue(t, c, a, 0, 1, 1, 0);
      },
      [](TObjectTable& t) {  // a loop at an annulus, glued either way alike
        THandle a = SeifertAtom(t, kBaseAnnulus, {{3, 1}});
        Glue(t, a, a, 1, 1, 1, 0);
      },
      [](TObjectTable& t) {  // two parallel edges between equal pieces over M_0^2
        THandle a = SeifertAtom(t, kBaseProjectivePlaneTwoHoles, {});
        THandle b = SeifertAtom(t, kBaseProjectivePlaneTwoHoles, {});
        Glue(t, a, b, 0, 1, 1, 0);
        Glue(t, b, a, 1, 1, 1, 0);
      },
      [](TObjectTable& t) {  // a chain of four equal pieces
        THandle a = SeifertAtom(t, kBaseDisk, {{2, 1}, {2, 1}});
        THandle b = SeifertAtom(t, kBaseAnnulus, {{3, 1}});
        THandle c = SeifertAtom(t, kBaseAnnulus, {{3, 1}});
        THandle d = SeifertAtom(t, kBaseDisk, {{2, 1}, {2, 1}});
        Glue(t, a, b, 0, 1, 1, 0);
        Glue(t, b, c, 1, 1, 0, -1);
        Glue(t, c, d, 0, 1, 1, 0);
      },
      [](TObjectTable& t) {  // open tori on equal pieces
        THandle a = SeifertAtom(t, kBaseAnnulus, {{2, 1}});
        THandle b = SeifertAtom(t, kBaseAnnulus, {{2, 1}});
        Glue(t, a, b, 0, 1, 1, 0);
        THandle x(t.NewAtom(kVirtualAtom));
        THandle y(t.NewAtom(kVirtualAtom));
        ObjectSetNumberSlot(x, 1, 1);
        ObjectSetNumberSlot(y, 1, 2);
        Glue(t, x, a, 1, 0, 0, 1, kVirtualMoleculeEdge);
        Glue(t, y, b, 1, 0, 0, 1, kVirtualMoleculeEdge);
      },
  };
  for (std::size_t i = 0; i < std::size(builds); ++i) {
    SCOPED_TRACE("molecule " + std::to_string(i));
    TObjectTable t;
    builds[i](t);
    const int type = t.CountAtomsOfType(kVirtualAtom) > 0 ? 12 : kCompoundCode;
    for (bool keep : {false, true}) ExpectSameAsTheTree(t, type, CompoundCodeOptions(keep, !keep, 0));
  }
}

// Annulus pieces between table atoms are joined away at the first complete
// choice and stay joined; the atoms are numbered again after the join.
TEST(CanonicalCodeSearch, AnnulusPiecesBetweenTableAtomsAreJoined) {
  TScopedModelHeap heap;
  TCompoundCodeOptions options;
  options.atomTable = &SymmetricAtoms();
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE("variant " + std::to_string(variant));
    TObjectTable t;
    THandle k1 = TableAtom(t, 1);
    THandle k2 = TableAtom(t, 1);
    THandle a = SeifertAtom(t, kBaseAnnulus, {});
    if (variant == 1) TMoleculeVertex::AddPair(a, 1, 3);
    Glue(t, k1, a, 2, 1, 1, 1);
    Glue(t, a, k2, 0, 1, -1, 0);
    if (variant == 2) {
      // a Seifert piece beside them keeps the molecule compound
      THandle link = TableAtom(t, 2);
      THandle b = SeifertAtom(t, kBaseAnnulus, {{2, 1}});
      Glue(t, link, b, 1, 0, 0, -1);
      Glue(t, b, link, 1, 1, 0, -1);
    }
    ExpectSameAsTheTree(t, 10, options);
    auto copy = std::make_unique<TObjectTable>();
    t.CopyTo(*copy, nullptr, 2);
    TManifoldDescription d;
    d.SetMolecule(copy.release());
    ASSERT_EQ(BuildCompoundCode(d, 10, options), 1);
    // The annulus between the two knot atoms is gone.
    EXPECT_EQ(d.GetMolecule()->CountOfKind(kMoleculeVertexKind), variant == 2 ? 4 : 2);
  }
}

// Open tori without coordinates are alike and their edges are not in the
// code; the molecule kept numbers them by the atoms they bound, so that two
// presentations that differ in the order of their open tori keep the same
// molecule and show the same shape.
TEST(CanonicalCodeSearch, OpenToriAreNumberedByTheAtomsTheyBound) {
  TScopedModelHeap heap;
  auto build = [](TObjectTable& t, bool openFirst) {
    std::vector<THandle> open;
    if (openFirst)
      for (int k = 0; k < 3; ++k) open.emplace_back(t.NewAtom(kVirtualAtom));
    THandle a = SeifertAtom(t, kBaseAnnulus, {{2, 1}});
    THandle b = SeifertAtom(t, kBaseAnnulus, {{3, 1}});
    THandle c = SeifertAtom(t, kBaseAnnulus, {{5, 2}});
    if (!openFirst)
      for (int k = 0; k < 3; ++k) open.emplace_back(t.NewAtom(kVirtualAtom));
    Glue(t, a, b, 0, 1, 1, 0);
    Glue(t, b, c, 0, 1, 1, 0);
    // a and c bound one open torus each, b none; in the other presentation
    // the open tori are made in the other order.
    Glue(t, open[openFirst ? 2 : 0], a, 1, 0, 0, 1, kVirtualMoleculeEdge);
    Glue(t, open[openFirst ? 0 : 1], c, 1, 0, 0, 1, kVirtualMoleculeEdge);
    Glue(t, open[openFirst ? 1 : 2], a, 1, 0, 0, 1, kVirtualMoleculeEdge);
  };
  TObjectTable first;
  TObjectTable second;
  build(first, false);
  build(second, true);
  const TOutcome x = Search(first, 12, {});
  const TOutcome y = Search(second, 12, {});
  ASSERT_EQ(x.answer, 1);
  EXPECT_EQ(x.code, y.code);
  // The molecules agree in their atoms and gluings (the open tori stand for
  // other boundary tori of the two presentations: their slots differ).
  auto atomsAndGluings = [](const TObjectTable& source) {
    auto copy = std::make_unique<TObjectTable>();
    source.CopyTo(*copy, nullptr, 2);
    TManifoldDescription d;
    d.SetMolecule(copy.release());
    BuildCompoundCode(d, 12);
    std::ostringstream out;
    for (const THandle& v : MoleculeVertices(*d.GetMolecule())) {
      out << ObjectNumber(v) << " type " << TMoleculeVertex::AtomType(v);
      for (int k = 0; k < TMoleculeVertex::PairCount(v); ++k)
        out << " (" << TMoleculeVertex::PairComponent(v, k, 0) << "," << TMoleculeVertex::PairComponent(v, k, 1) << ")";
      out << "\n";
    }
    for (const THandle& e : MoleculeEdges(*d.GetMolecule())) {
      const TIntQuad q = TMoleculeEdge::GluingQuad(e);
      out << ObjectNumber(e) << ": " << ObjectNumber(TEdge::End(e, 1)) << "-" << ObjectNumber(TEdge::End(e, 2)) << " "
          << q.a << " " << q.b << " " << q.c << " " << q.d << "\n";
    }
    return out.str();
  };
  EXPECT_EQ(atomsAndGluings(first), atomsAndGluings(second));
  EXPECT_EQ(ComparePieceCodes(BuildSeifertAtomCode(first), BuildSeifertAtomCode(second)), kCodeEqual);
}

// The graph manifolds of the closed census sample (two and three Seifert
// pieces glued along tori): each is its own entry of a series' table, and the
// search gives its stored molecule the code and the molecule that the full
// tree gives it.
TEST(CanonicalCodeSearch, CensusGraphManifoldsAreCodedAsTheFullTreeCodesThem) {
  TScopedModelHeap heap;
  TWorkFolderScope folder;
  std::ifstream census(std::filesystem::path(SORVELIN_TEST_DATA_DIR) / "census" / "closed-census-sample.tsv");
  std::string line;
  std::string items = "BinaryTableSave=graph.bin\n";
  int graphs = 0;
  while (std::getline(census, line)) {
    std::istringstream fields(line);
    std::string tetrahedra, name, signature;
    std::getline(fields, tetrahedra, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, signature, '\t');
    if (name.find(" U/m ") == std::string::npos) continue;
    items += signature + "\n";
    ++graphs;
  }
  ASSERT_GT(graphs, 40);
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run(items), 1);
  TManifoldTable table;
  ASSERT_EQ(table.LoadBinary("graph.bin"), 1) << table.LoadError();
  EXPECT_EQ(table.CountEntries(), graphs);
  for (int i = 0; i < table.CountEntries(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const TManifoldDescription* d = table.GetEntry(i);
    ASSERT_EQ(d->GetTypeCode(), kCompoundCode);
    ExpectSameAsTheTree(*d->GetMolecule(), kCompoundCode, {});
    const TOutcome again = Search(*d->GetMolecule(), kCompoundCode, {});
    TPieceCode stored = d->GetPieceCode();
    EXPECT_EQ(ComparePieceCodes(BuildMoleculeCode(*d->GetMolecule(), 1), stored), kCodeEqual);
    EXPECT_EQ(again.molecule, Image(*d->GetMolecule()));
  }
}
