// Boundary symmetries applied to a table atom in a molecule.
#include "recognition/table_alternatives.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "molecule_fixture.h"
#include "recognition/atom_table.h"
#include "recognition/molecule_tools.h"
#include "support/model_heap.h"

namespace {

// A two-torus record whose symmetry 0 exchanges the tori: torus 0 comes from
// torus 1 by R0 = (1 1; 0 1), torus 1 from torus 0 by R1 = (0 -1; 1 0).
// Symmetry 1 is malformed: both tori come from torus 0.
TTableRecord TwoTorusRecord() {
  TTableRecord record;
  record.index = 1;
  record.torusCount = 2;
  // per torus: from, steps, c, d, a, b
  record.AddBoundarySymmetry(2, {1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, -1});
  record.AddBoundarySymmetry(2, {1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, -1});
  return record;
}

// The atom is end 2 of a virtual edge of gluing (2 1; 1 1) (torus 0) and
// end 1 of an edge to a solid torus filled along (3, 1) (torus 1).
struct TTwoTorusAtom {
  TTwoTorusAtom() {
    atom = THandle(table.NewAtom(kExceptionalAtom));
    open = Glue(table, THandle(table.NewAtom(kVirtualAtom)), atom, 2, 1, 1, 1, kVirtualMoleculeEdge);
    filling = SolidTorusAtom(table, 3, 1);
    filled = Glue(table, atom, filling, 1, 0, 0, 1);
  }
  TScopedModelHeap heap;
  TObjectTable table;
  THandle atom, open, filling, filled;
};

// A record of n tori with one symmetry row: torus i comes from torus
// from[i] by the matrix m[i] = (a b; c d).
TTableRecord RecordWithRow(const std::vector<int>& from, const std::vector<TIntQuad>& m) {
  TTableRecord record;
  record.index = 1;
  record.torusCount = static_cast<int>(from.size());
  std::vector<std::int32_t> row{1};
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (QuadDet(m[i]) < 0) row[0] = -1;
    for (std::int32_t w : {from[i], 0, m[i].c, m[i].d, m[i].a, m[i].b}) row.push_back(w);
  }
  record.AddBoundarySymmetry(record.torusCount, row);
  return record;
}

// A table atom glued to one Seifert atom per torus, by the gluings given as
// read from the atom (far coordinates to the atom's). The edges whose bit
// is set in `atEnd1` are stored from the atom, with the inverse gluing.
struct TGluedAtom {
  TGluedAtom(const std::vector<TIntQuad>& gluings, unsigned atEnd1) {
    atom = THandle(table.NewAtom(kExceptionalAtom));
    for (std::size_t i = 0; i < gluings.size(); ++i) {
      THandle far = SeifertAtom(table, kBaseDisk, {{2, 1}, {static_cast<int>(3 + i), 1}});
      const TIntQuad g = gluings[i];
      if ((atEnd1 >> i) & 1U) {
        const TIntQuad inverse = Inverted(g);
        Glue(table, atom, far, inverse.a, inverse.b, inverse.c, inverse.d);
      } else {
        Glue(table, far, atom, g.a, g.b, g.c, g.d);
      }
    }
  }
  // Per torus of the atom: the place of the atom at its far end (among the
  // table's vertices) and the gluing read from the atom.
  std::vector<std::pair<int, TIntQuad>> Tori() const {
    const std::vector<THandle> vertices = MoleculeVertices(table);
    std::vector<std::pair<int, TIntQuad>> tori;
    for (int i = 0; i < TVertex::Valency(atom); ++i) {
      const THandle e = TVertex::EdgeAt(atom, i);
      const bool end2 = TEdge::End(e, 2).Object() == atom.Object();
      const TObjectHeader* far = TEdge::End(e, end2 ? 1 : 2).Object();
      int place = -1;
      for (std::size_t v = 0; v < vertices.size(); ++v)
        if (vertices[v].Object() == far) place = static_cast<int>(v);
      const TIntQuad g = TMoleculeEdge::GluingQuad(e);
      tori.emplace_back(place, end2 ? g : Inverted(g));
    }
    return tori;
  }
  TScopedModelHeap heap;
  TObjectTable table;
  THandle atom;
};

}  // namespace

TEST(TableAlternatives, ASymmetryPermutesTheToriAndMapsTheirCoordinates) {
  const TTableRecord record = TwoTorusRecord();
  ASSERT_EQ(record.SymmetryCount(), 2);
  TTwoTorusAtom m;
  ASSERT_EQ(ApplyTableAlternative(m.table, m.atom, record, 0), 1);
  // Torus 0 is now the filled one: its slope R0 (3, 1) = (4, 1), the gluing
  // the identity.
  EXPECT_EQ(TVertex::EdgeAt(m.atom, 0).Object(), m.filled.Object());
  EXPECT_EQ(TVertex::EdgeAt(m.atom, 1).Object(), m.open.Object());
  int x = 0;
  int y = 0;
  TMoleculeVertex::PairAt(m.filling, 0, x, y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(TMoleculeEdge::GluingQuad(m.filled), (TIntQuad{1, 0, 0, 1}));
  EXPECT_EQ(TMoleculeEdge::EndSlot(m.filled, 1), 0);
  // Torus 1, the free one: R1 (2 1; 1 1) = (-1 -1; 2 1), still read from end 2.
  EXPECT_EQ(TMoleculeEdge::GluingQuad(m.open), (TIntQuad{-1, -1, 2, 1}));
  EXPECT_EQ(TMoleculeEdge::EndSlot(m.open, 2), 1);
  EXPECT_EQ(TEdge::End(m.open, 2).Object(), m.atom.Object());
}

// One symmetry moves every torus of the atom alike, whichever way its edges
// are stored: read from the atom, each gluing M becomes R M. Rows whose
// matrices are not their own inverses tell the two readings of an edge
// stored from the atom apart (M R would move that torus backwards).
TEST(TableAlternatives, AnEdgeIsRewrittenAlikeWhicheverWayItIsStored) {
  const TIntQuad shear{1, 1, 0, 1};
  const TIntQuad quarter{0, -1, 1, 0};
  const TIntQuad third{0, -1, 1, -1};
  struct TCase {
    const char* what;
    TTableRecord record;
    std::vector<TIntQuad> gluings;
  };
  const TCase cases[] = {
      {"one torus, a shear", RecordWithRow({0}, {shear}), {{2, 1, 1, 1}}},
      {"one torus, a quarter turn", RecordWithRow({0}, {quarter}), {{1, 2, 0, 1}}},
      {"two tori kept", RecordWithRow({0, 1}, {quarter, shear}), {{2, 1, 1, 1}, {0, 1, -1, 3}}},
      {"two tori exchanged", RecordWithRow({1, 0}, {shear, quarter}), {{2, 1, 1, 1}, {0, 1, -1, 3}}},
      {"three tori turned", RecordWithRow({1, 2, 0}, {third, third, third}),
       {{2, 1, 1, 1}, {0, 1, -1, 3}, {1, 0, 4, 1}}},
  };
  for (const TCase& c : cases) {
    const unsigned n = static_cast<unsigned>(c.gluings.size());
    std::vector<std::pair<int, TIntQuad>> expected;
    for (unsigned atEnd1 = 0; atEnd1 < (1U << n); ++atEnd1) {
      SCOPED_TRACE(std::string(c.what) + ", stored from the atom: " + std::to_string(atEnd1));
      TGluedAtom m(c.gluings, atEnd1);
      ASSERT_EQ(ApplyTableAlternative(m.table, m.atom, c.record, 0), 1);
      const std::vector<std::pair<int, TIntQuad>> tori = m.Tori();
      if (atEnd1 == 0) {
        // All at end 2: torus i now holds the edge of torus from(i), its
        // gluing R(i) M.
        const std::vector<std::int32_t> row = c.record.GetSymmetryRow(0);
        for (unsigned i = 0; i < n; ++i) {
          const std::int32_t* t = row.data() + 1 + 6 * i;
          const TIntQuad r{t[4], t[5], t[2], t[3]};
          EXPECT_EQ(tori[i].first, 1 + t[0]);
          EXPECT_EQ(tori[i].second, Product(r, c.gluings[static_cast<std::size_t>(t[0])]));
        }
        expected = tori;
      } else {
        EXPECT_EQ(tori, expected);
      }
    }
  }
}

// A symmetry that exchanges the two tori of an atom exchanges the two edges'
// places in the table as well; one that keeps the tori keeps the places.
TEST(TableAlternatives, ExchangedToriExchangeTheirEdgesPlacesInTheTable) {
  for (bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "exchanged" : "kept");
    const TTableRecord record =
        RecordWithRow(exchange ? std::vector<int>{1, 0} : std::vector<int>{0, 1}, {{0, -1, 1, 0}, {1, 1, 0, 1}});
    TGluedAtom m({{2, 1, 1, 1}, {0, 1, -1, 3}}, 0);
    const std::vector<THandle> before = MoleculeEdges(m.table);
    ASSERT_EQ(before.size(), 2U);
    ASSERT_EQ(ApplyTableAlternative(m.table, m.atom, record, 0), 1);
    const std::vector<THandle> after = MoleculeEdges(m.table);
    EXPECT_EQ(after[0].Object(), (exchange ? before[1] : before[0]).Object());
    EXPECT_EQ(after[1].Object(), (exchange ? before[0] : before[1]).Object());
    // The table's order of the edges is the atom's.
    EXPECT_EQ(TVertex::EdgeAt(m.atom, 0).Object(), after[0].Object());
    EXPECT_EQ(TVertex::EdgeAt(m.atom, 1).Object(), after[1].Object());
  }
}

// The figure-eight knot is amphichiral: its exterior has a self-map that
// reverses the orientation, keeping the meridian and reversing the
// longitude. The shipped table carries it as the reversing row of the knot's
// description of Q2_2 (in the knot's coordinates), and the mirror image of
// a molecule reads the atom through it; every row the table ships rewrites
// an edge alike whichever way it is stored.
TEST(TableAlternatives, TheShippedReversingRowsAreTheKnotsMirrorMaps) {
  const TAtomTable& atoms = LoadAtomTable();
  const TTableRecord* knot = atoms.FindTableRecord({2, 1, 0, 0, 0});
  ASSERT_NE(knot, nullptr);
  EXPECT_EQ(atoms.FormatAtomName(knot->GetKey()), "K4_1");
  ASSERT_EQ(knot->ReversingRow(), 0);
  const std::vector<std::int32_t> row = knot->GetSymmetryRow(0);
  ASSERT_EQ(row.size(), 7U);
  EXPECT_EQ((TIntQuad{row[5], row[6], row[3], row[4]}), (TIntQuad{1, 0, 0, -1}));
  int rows = 0;
  for (int r = 0; r < atoms.Count(); ++r) {
    for (const TTableRecord* d = atoms.Record(r); d != nullptr; d = d->Child()) {
      for (int k = 0; k < d->TotalSymmetryCount(); ++k) {
        SCOPED_TRACE(atoms.FormatAtomName(d->GetKey()) + " row " + std::to_string(k));
        ++rows;
        std::vector<TIntQuad> gluings;
        for (int i = 0; i < d->GetTorusCount(); ++i) gluings.push_back({2, 1 + i, 1, 1 + i});
        std::vector<std::pair<int, TIntQuad>> expected;
        for (unsigned atEnd1 = 0; atEnd1 < (1U << gluings.size()); ++atEnd1) {
          TGluedAtom m(gluings, atEnd1);
          ASSERT_EQ(ApplyTableAlternative(m.table, m.atom, *d, k), 1);
          if (atEnd1 == 0)
            expected = m.Tori();
          else
            EXPECT_EQ(m.Tori(), expected);
        }
      }
    }
  }
  EXPECT_GT(rows, 0);
}

// The table's atoms have one to five tori: a row of another record is not
// applied.
TEST(TableAlternatives, ARecordOfSixToriIsNotApplied) {
  const TIntQuad id{1, 0, 0, 1};
  const TTableRecord record = RecordWithRow({1, 0, 2, 3, 4, 5}, {id, id, id, id, id, id});
  ASSERT_EQ(record.SymmetryCount(), 1);
  TGluedAtom m({{2, 1, 1, 1}, {0, 1, -1, 3}, {1, 0, 4, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, -1, 0}}, 0);
  const std::vector<std::pair<int, TIntQuad>> before = m.Tori();
  EXPECT_EQ(ApplyTableAlternative(m.table, m.atom, record, 0), 0);
  EXPECT_EQ(m.Tori(), before);
}

TEST(TableAlternatives, RefusalsLeaveTheMoleculeAsItWas) {
  const TTableRecord record = TwoTorusRecord();
  TTableRecord oneTorusRecord;
  oneTorusRecord.torusCount = 1;
  oneTorusRecord.AddBoundarySymmetry(1, {1, 0, 0, 0, 1, -1, 0});
  const TTableRecord* oneTorus = &oneTorusRecord;
  TTwoTorusAtom m;
  for (auto [r, k] : {std::pair{&record, 1}, std::pair{&record, 2}, std::pair{&record, -1}, std::pair{oneTorus, 0}}) {
    EXPECT_EQ(ApplyTableAlternative(m.table, m.atom, *r, k), 0);
    EXPECT_EQ(TVertex::EdgeAt(m.atom, 0).Object(), m.open.Object());
    EXPECT_EQ(TMoleculeEdge::GluingQuad(m.open), (TIntQuad{2, 1, 1, 1}));
    EXPECT_EQ(TMoleculeVertex::PairComponent(m.filling, 0, 0), 3);
  }
  // A table atom whose record has no reversing symmetry: the shipped table
  // has none, so the mirror image cannot be rewritten.
  TObjectTable table;
  THandle atom(table.NewAtom(kExceptionalAtom));
  TMoleculeVertex::SetTriple(atom, TAtomTriple{2, 0, 0});
  EXPECT_EQ(ApplyReversingSymmetries(table), 0);
  TObjectTable plain;
  SeifertAtom(plain, kBaseDisk, {{2, 1}});
  EXPECT_EQ(ApplyReversingSymmetries(plain), 1);
}
