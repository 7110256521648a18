/*
 * Tests object tables, which can be linked into chains, and the chain operations that copy,
 * relink, split and number them. Each test opens a scoped model heap, creates atoms and molecule
 * edges through table factory methods, and wires them with the Join and Link helpers. Tables in a
 * chain point to a head table and to the next table, as TChain arranges. Copies made by
 * CopyTableChain sit outside TChain, so each test clears and frees them itself.
 */
#include "model/object_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/checked_int64.h"
#include "model/complex.h"
#include "model/molecule_chain.h"
#include "support/model_heap.h"

namespace {

// Gluing quads passed to Join; the tests only check that a gluing comes through copying and fusion
// unchanged.
const TIntQuad kTableIdentity{1, 0, 0, 1};
// Differs from kTableIdentity only in its first entry, so a fused edge's gluing shows which
// original edge it came from.
const TIntQuad kTableFlip{-1, 0, 0, 1};

// A molecule edge of the table from one atom to another with a gluing.
THandle Join(TObjectTable& table, int type, TObjectHeader* from, TObjectHeader* to,
             const TIntQuad& gluing) {
  // End 1 is the from atom and end 2 the to atom; the fusion tests read End(edge, 1) to see which
  // atom a partner edge now reaches.
  THandle edge(table.NewMoleculeEdge(type));
  TEdge::SetEndVertex(edge, from, 1);
  TEdge::SetEndVertex(edge, to, 2);
  TMoleculeEdge::SetGluing(edge, gluing, 1);
  return edge;
}

void Link(TObjectHeader* a, TObjectHeader* b) {
  // Both directions are set, so each atom finds its partner; the mode-1 relink test checks both
  // directions again on the copies.
  TMoleculeVertex::SetLinkedObject(a, b);
  TMoleculeVertex::SetLinkedObject(b, a);
}

// A chain of tables, cleared before the heap goes (linked atoms of different
// tables hold each other).
struct TChain {
  // For n = 3 the heads are null, t0, t0 and the nexts are t1, t2, null, so every table but the
  // first names table 0 as head.
  explicit TChain(int n) {
    for (int k = 0; k < n; ++k) tables.push_back(new TObjectTable());
    for (int k = 0; k < n; ++k) {
      tables[k]->SetChainHead(k == 0 ? nullptr : tables[0]);
      tables[k]->SetNext(k + 1 < n ? tables[k + 1] : nullptr);
    }
  }
  // Runs before the TScopedModelHeap declared earlier in each test, because locals are destroyed
  // in reverse order of declaration.
  ~TChain() {
    for (TObjectTable* t : tables) t->Clear();
    FreeObjectTableList(tables);
  }
  TObjectTable& operator[](int k) { return *tables[k]; }
  // Holds the tables allocated with new in the constructor; the destructor hands them to
  // FreeObjectTableList.
  TObjectTableList tables;
};

// Sums over the whole list so atoms count wherever fusion left them; used to check that no
// external or virtual atom survives.
int CountOfType(const TObjectTableList& tables, int type) {
  int count = 0;
  for (const TObjectTable* t : tables) count += t->CountAtomsOfType(type);
  return count;
}

// The object at the source object's position in the copy.
TObjectHeader* InCopy(const TObjectTable& source, const TObjectTable& copy, const TObjectHeader* o) {
  // Relies on a copy keeping each object at its source index, so positions must be read before
  // anything removes objects from the copy.
  return copy.At(source.IndexOf(o));
}

}  // namespace

// Two solid tori in different tables get 1 and 2, while the Möbius atom starts again at 1: numbers
// run per type across the chain.
TEST(ObjectTable, AtomsAndEdgesAreNumberedPerTypeAlongTheWholeChain) {
  TScopedModelHeap heap;
  TChain chain(2);
  THandle first(chain[1].NewAtom(kSolidTorusAtom));
  THandle second(chain[0].NewAtom(kSolidTorusAtom));
  THandle mobius(chain[1].NewAtom(kMobiusAtom));
  THandle seifert(chain[0].NewAtom(kSeifertAtom));
  // An atom of type 9 is numbered 9 but has no name text, so ObjectNameText returns null.
  THandle odd(chain[0].NewAtom(9));
  // Edge numbers also run per edge type: the first true edge and the first virtual edge both get
  // 1.
  THandle edge1(chain[1].NewMoleculeEdge(kTrueMoleculeEdge));
  THandle virtual1(chain[0].NewMoleculeEdge(kVirtualMoleculeEdge));
  THandle edge2(chain[0].NewMoleculeEdge(kTrueMoleculeEdge));
  EXPECT_EQ(first.Number(), 1);
  EXPECT_EQ(second.Number(), 2);
  EXPECT_EQ(mobius.Number(), 1);
  EXPECT_EQ(seifert.Number(), 7);  // numbered by its type until renumbered
  EXPECT_EQ(odd.Number(), 9);
  EXPECT_EQ(edge1.Number(), 1);
  EXPECT_EQ(virtual1.Number(), 1);
  EXPECT_EQ(edge2.Number(), 2);
  EXPECT_STREQ(ObjectNameText(second), "Solid torus 2");
  EXPECT_STREQ(ObjectNameText(seifert), "Seifert atom 7");
  EXPECT_STREQ(ObjectNameText(virtual1), "Virtual edge1");
  EXPECT_EQ(ObjectNameText(odd), nullptr);
  {
    // While names are suppressed a new atom still takes the next number of its type, but gets no
    // name text.
    TSuppressObjectNamesScope quiet(1);
    THandle unnamed(chain[1].NewAtom(kTripleAtom));
    EXPECT_EQ(ObjectNameText(unnamed), nullptr);
    EXPECT_EQ(unnamed.Number(), 1);
  }
}

TEST(ObjectTable, CountersAndBoundaryCountsOverTheChain) {
  TScopedModelHeap heap;
  TChain chain(3);
  // Table 0 holds B = 1, table 1 holds 0 and table 2 holds 2.
  chain[0].SetCounterB(1);
  chain[2].SetCounterB(2);
  chain[1].IncrementCounterA();
  chain[1].IncrementCounterA();
  chain[1].DecrementCounterA();
  chain[2].IncrementCounterC();
  // With argument 1 a table reports its own B; with 2 it sums the whole chain from the head, 1 + 0
  // + 2 = 3, whichever table is asked.
  EXPECT_EQ(chain[2].CounterB(1), 2);
  EXPECT_EQ(chain[2].CounterB(2), 3);
  EXPECT_EQ(chain[0].CounterB(2), 3);
  // A on the head with argument 2 is 1, the net of two increments and one decrement on table 1.
  EXPECT_EQ(chain[0].CounterA(2), 1);
  EXPECT_EQ(chain[1].CounterC(2), 1);
  chain[0].SetCounterB(INT32_MAX);
  // INT32_MAX + 0 + 2 does not fit, so the chain sum throws Out_of_Range instead of wrapping.
  EXPECT_THROW(chain[1].CounterB(2), Out_of_Range);

  int other = -1;
  int torus = -1;
  // With no table holding boundary counts the search returns 0 and sets both outputs to 0.
  EXPECT_EQ(chain[1].FindBoundaryCounts(other, torus), 0);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(torus, 0);
  chain[2].SetBoundaryCounts(1, 2);
  EXPECT_EQ(chain[1].FindBoundaryCounts(other, torus), 1);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(torus, 2);
  chain[0].SetBoundaryCounts(0, 1);
  EXPECT_EQ(chain[1].FindBoundaryCounts(other, torus), 1);
  EXPECT_EQ(torus, 1);  // the first table from the head
  EXPECT_EQ(chain[2].FindBoundaryCounts(other, torus), 1);
  EXPECT_EQ(torus, 2);  // its own

  chain[0].SetSourceKind(4);
  chain[1].SetVertexCount(6);
  // SourceKind set on the head is seen from table 2.
  EXPECT_EQ(chain[2].SourceKind(), 4);
  EXPECT_EQ(chain[0].VertexCount(), 0);
  // VertexCount set on table 1 is seen from table 2, while the head still reports its own 0.
  EXPECT_EQ(chain[2].VertexCount(), 6);
}

TEST(ObjectTable, CycleRankCountsIndependentCycles) {
  TScopedModelHeap heap;
  TChain chain(2);
  THandle a(chain[0].NewAtom(kSeifertAtom));
  THandle b(chain[0].NewAtom(kSeifertAtom));
  THandle c(chain[0].NewAtom(kSeifertAtom));
  Join(chain[0], 1, a, b, kTableIdentity);
  Join(chain[0], 1, b, c, kTableIdentity);
  Join(chain[0], 1, c, a, kTableIdentity);
  // A triangle has 3 edges and 3 vertices, so 3 - 3 + 1 = 1 independent cycle.
  EXPECT_EQ(chain[0].CycleRank(1), 1);
  THandle d(chain[1].NewAtom(kSeifertAtom));
  Join(chain[1], 1, d, d, kTableIdentity);
  Join(chain[1], 1, d, d, kTableIdentity);
  // Table 1 adds one vertex with two loops, 2 - 1 + 1 = 2, and an argument of 2 sums the first two
  // tables.
  EXPECT_EQ(chain[0].CycleRank(2), 1 + 2);
  EXPECT_EQ(chain[0].CycleRank(5), 3);  // no table past the end counts
}

TEST(ObjectTable, QueriesLookAtAtomsInListOrder) {
  TScopedModelHeap heap;
  TObjectTable table;
  // IsEmpty and HasVirtualAtom return 1 or 0 rather than bool.
  EXPECT_EQ(table.IsEmpty(), 1);
  THandle x1(table.NewAtom(kExceptionalAtom));
  THandle v1(table.NewAtom(kVirtualAtom));
  THandle s1(table.NewAtom(kSolidTorusAtom));
  THandle x2(table.NewAtom(kExceptionalAtom));
  THandle s2(table.NewAtom(kSolidTorusAtom));
  EXPECT_EQ(table.IsEmpty(), 0);
  EXPECT_EQ(table.CountAtomsOfType(kExceptionalAtom), 2);
  EXPECT_EQ(table.HasVirtualAtom(), 1);
  // The index is zero-based in list order over exceptional atoms only; past the last one the
  // result is null.
  EXPECT_EQ(table.NthExceptionalAtom(0), x1.Object());
  EXPECT_EQ(table.NthExceptionalAtom(1), x2.Object());
  EXPECT_EQ(table.NthExceptionalAtom(2), nullptr);
  // Numbering one type writes 1, 2 into slot 1 of the solid tori and leaves the other atoms at -1.
  table.NumberAtoms(kSolidTorusAtom);
  EXPECT_EQ(s1.Number(1), 1);
  EXPECT_EQ(s2.Number(1), 2);
  EXPECT_EQ(x1.Number(1), -1);
  // Type 0 numbers every non-virtual atom in list order: x1 = 1, s1 = 2, x2 = 3, s2 = 4.
  table.NumberAtoms(0);
  EXPECT_EQ(x1.Number(1), 1);
  EXPECT_EQ(v1.Number(1), -1);  // virtual atoms keep theirs
  EXPECT_EQ(s2.Number(1), 4);
  // Slot 1 finds s2 by its list number 4, slot 0 by its per-type number 2.
  EXPECT_EQ(table.FindAtom(kSolidTorusAtom, 4, 1), s2.Object());
  EXPECT_EQ(table.FindAtom(kSolidTorusAtom, 2, 0), s2.Object());
  EXPECT_EQ(table.FindAtom(kMobiusAtom, 1, 0), nullptr);

  // Removal of an object that the table does not hold only releases it.
  TObjectTable other;
  THandle stranger(other.NewAtom(kMobiusAtom));
  // The stranger stays listed in the other table, but its atom type reads 0 afterwards.
  table.RemoveMoleculeObject(stranger);
  EXPECT_TRUE(other.Contains(stranger));
  EXPECT_EQ(TMoleculeVertex::AtomType(stranger), 0);
  table.RemoveMoleculeObject(x2);
  EXPECT_FALSE(table.Contains(x2));
  EXPECT_EQ(table.CountAtomsOfType(kExceptionalAtom), 1);
}

TEST(ObjectTable, RebuildSplitsTheMoleculeIntoComponentTables) {
  // One molecule shape with the number of components and the tables Rebuild is expected to leave.
  struct TCase {
    const char* name;
    int atoms;
    std::vector<std::pair<int, int>> edges;  // atom indices
    int components;
    std::vector<int> atomsPerTable;  // in chain order from the rebuilt table
  };
  // The empty case still leaves one table with no atoms while Rebuild reports 0 components. For
  // three components the single atom 4 ends first, then atoms 2 and 3, then atoms 0 and 1.
  const TCase cases[] = {
      {"empty", 0, {}, 0, {0}},
      {"one atom", 1, {}, 1, {1}},
      {"two atoms without edges", 2, {}, 2, {1, 1}},
      {"three atoms without edges", 3, {}, 3, {1, 1, 1}},
      {"connected", 3, {{0, 1}, {1, 2}}, 1, {3}},
      // The component of the first atom moves out first, so it ends last.
      {"two components", 4, {{0, 2}, {1, 3}}, 2, {2, 2}},
      {"three components", 5, {{0, 1}, {2, 3}}, 3, {1, 2, 2}},
  };
  for (const TCase& c : cases) {
    TScopedModelHeap heap;
    // Allocated with new because after Rebuild it heads a chain that is freed with
    // FreeObjectTableList.
    auto* table = new TObjectTable();
    std::vector<THandle> atoms;
    for (int k = 0; k < c.atoms; ++k) atoms.emplace_back(table->NewAtom(kSeifertAtom));
    for (auto [i, j] : c.edges) Join(*table, 1, atoms[i], atoms[j], kTableIdentity);
    EXPECT_EQ(table->Rebuild(), c.components) << c.name;
    TObjectTableList chain;
    // The chain is read from the rebuilt table along Next, so its order is the one the expected
    // counts describe.
    for (TObjectTable* t = table; t != nullptr; t = t->Next()) chain.push_back(t);
    ASSERT_EQ(chain.size(), c.atomsPerTable.size()) << c.name;
    for (std::size_t k = 0; k < chain.size(); ++k) {
      EXPECT_EQ(chain[k]->CountOfKind(kMoleculeVertexKind), c.atomsPerTable[k]) << c.name << k;
      if (k > 0) {
        // Every table Rebuild adds names the rebuilt table as its head.
        EXPECT_EQ(chain[k]->ChainHead(), table) << c.name;
      }
      // Every edge lies in the table of its ends.
      for (int i = 0; i < chain[k]->Count(); ++i) {
        TObjectHeader* o = chain[k]->At(i);
        // Only molecule edges are checked; atoms are skipped.
        if (TMoleculeEdge::Of(o) == nullptr) continue;
        EXPECT_TRUE(chain[k]->Contains(TEdge::End(o, 1))) << c.name;
        EXPECT_TRUE(chain[k]->Contains(TEdge::End(o, 2))) << c.name;
      }
    }
    if (c.name == std::string("three components")) {
      // The two atoms joined by the first edge stay in one table.
      for (TObjectTable* t : chain) EXPECT_EQ(t->Contains(atoms[0]), t->Contains(atoms[1]));
    }
    // Handles are released and every table cleared and freed before the heap reports no live
    // blocks, so nothing Rebuild allocated may remain.
    atoms.clear();
    for (TObjectTable* t : chain) t->Clear();
    FreeObjectTableList(chain);
    EXPECT_EQ(heap.LiveBlocks(), 0u) << c.name;
  }
}

TEST(ObjectTable, CopyKeepsPositionsAndMolecularDataAndReplacesMarksInMode1) {
  TScopedModelHeap heap;
  TObjectTable source;
  TComplex torus;
  TComplex torusCopy;
  THandle x(source.NewAtom(kExceptionalAtom));
  TMoleculeVertex::SetMarkWord(x, 77);
  THandle s(source.NewAtom(kSeifertAtom));
  // Resetting by type and adding two pairs gives Classify and PairComponent something to compare
  // in the copy.
  TMoleculeVertex::ResetByType(s, kBaseAnnulus);
  TMoleculeVertex::AddPair(s, 2, 1);
  TMoleculeVertex::AddPair(s, 3, 1);
  THandle v(source.NewAtom(kVirtualAtom));
  // The gluing, end slot and boundary reference set on this edge are each checked on the copy.
  THandle e = Join(source, kVirtualMoleculeEdge, v, x, TIntQuad{2, 1, 1, 1});
  TMoleculeEdge::SetEndSlot(e, 1, 3);
  TMoleculeEdge::SetBoundaryReference(e, &torus);
  THandle link(source.NewAtom(kExternalAtom));
  TMoleculeVertex::SetLinkedObject(link, s);
  source.SetSourceKind(2);
  source.SetCounterB(5);
  source.SetBoundaryCounts(1, 1);

  // Maps the source surface to its copy; only mode 1 uses it to rewrite boundary references.
  TSurfaceMap surfaces{{&torus, &torusCopy}};
  // Mode 1 sets the owner spine, overwrites the exceptional atom's mark word with the owner's
  // address and maps the boundary reference; mode 2 keeps the mark word 77, the source reference
  // and no owner.
  for (int mode : {1, 2}) {
    TObjectTable target;
    auto* owner = reinterpret_cast<TSpine*>(&torusCopy);  // only compared, never used
    source.CopyTo(target, owner, mode, &surfaces);
    ASSERT_EQ(target.Count(), source.Count());
    EXPECT_EQ(target.SourceKind(), 2);
    EXPECT_EQ(target.OwnerSpine(), mode == 1 ? owner : nullptr);
    EXPECT_EQ(target.CounterB(), 5);
    EXPECT_EQ(target.TorusBoundaryCount(), 1);
    TObjectHeader* xc = InCopy(source, target, x);
    TObjectHeader* sc = InCopy(source, target, s);
    TObjectHeader* ec = InCopy(source, target, e);
    EXPECT_EQ(TMoleculeVertex::MarkWord(xc), mode == 1 ? reinterpret_cast<std::intptr_t>(owner) : 77);
    // The Seifert atom's mark word is 0 in both modes.
    EXPECT_EQ(TMoleculeVertex::MarkWord(sc), 0);
    EXPECT_EQ(TMoleculeVertex::Classify(sc), kBaseAnnulus);
    // Pair 1 is the second pair added, (3, 1), so its component 0 is 3.
    EXPECT_EQ(TMoleculeVertex::PairComponent(sc, 1, 0), 3);
    EXPECT_EQ(TMoleculeEdge::GluingQuad(ec), (TIntQuad{2, 1, 1, 1}));
    EXPECT_EQ(TMoleculeEdge::EndSlot(ec, 1), 3);
    EXPECT_EQ(TMoleculeEdge::EdgeType(ec), kVirtualMoleculeEdge);
    EXPECT_EQ(TMoleculeEdge::BoundaryReference(ec), mode == 1 ? &torusCopy : &torus);
    // Edge ends and vertex edge lists point to the copied objects, not to the source ones.
    EXPECT_EQ(TEdge::End(ec, 2).Object(), xc);
    EXPECT_EQ(TVertex::EdgeAt(xc, 0).Object(), ec);
    // The link to s is not carried into the copy.
    EXPECT_FALSE(TMoleculeVertex::LinkedObject(InCopy(source, target, link)).IsValid());
    EXPECT_STREQ(ObjectNameText(sc), "Seifert atom 7");
    // A new atom of the copy continues the numbering.
    THandle next(target.NewAtom(kExceptionalAtom));
    // The source had one exceptional atom, so the copy's next one is numbered 2.
    EXPECT_EQ(next.Number(), 2);
  }
  source.Clear();
}

// A two-component chain: a Seifert atom A of the first table reaches the
// second component through an external gluing G, whose partner K is the
// boundary atom of the torus in the second table.
TEST(MoleculeChain, FusingAnExternalGluingJoinsTheAtomToTheOtherComponent) {
  TScopedModelHeap heap;
  TChain chain(2);
  THandle x1(chain[0].NewAtom(kExceptionalAtom));
  THandle a(chain[0].NewAtom(kSeifertAtom));
  THandle g(chain[0].NewAtom(kExternalAtom));
  // kTableFlip on A's edge to x1 and on K's edge h tells the kept gluing apart from A's identity
  // gluing to G.
  Join(chain[0], 1, a, x1, kTableFlip);
  Join(chain[0], 1, a, g, kTableIdentity);
  THandle x2(chain[1].NewAtom(kExceptionalAtom));
  THandle k(chain[1].NewAtom(kVirtualAtom));
  THandle h = Join(chain[1], 1, k, x2, kTableFlip);
  Link(g, k);

  TObjectTableList sources;
  TObjectTableList copies;
  // -1 copies the whole chain; sources receives the tables that were copied.
  CopyTableChain(chain[0], sources, copies, -1);
  ASSERT_EQ(copies.size(), 2u);
  // Positions change as the fusion removes objects: take the copies first.
  THandle ac(InCopy(chain[0], *copies[0], a));
  THandle hc(InCopy(chain[1], *copies[1], h));
  // Mode 2 fuses each gluing; the result is 2 for this one gluing, and the five-gluing test gets
  // 10.
  EXPECT_EQ(RelinkCopiedChain(sources, copies, 2), 2);
  // After fusion h starts at A instead of K, keeps its own flip gluing and becomes a true edge.
  EXPECT_EQ(TEdge::End(hc, 1).Object(), ac.Object());
  EXPECT_EQ(TMoleculeEdge::GluingQuad(hc), kTableFlip);
  EXPECT_EQ(TMoleculeEdge::EdgeType(hc), kTrueMoleculeEdge);
  EXPECT_EQ(CountOfType(copies, kExternalAtom), 0);
  EXPECT_EQ(CountOfType(copies, kVirtualAtom), 0);
  EXPECT_EQ(copies[0]->CountOfKind(kMoleculeEdgeKind), 1);  // A's edge to G is gone
  // A keeps valency 2: its edge to x1 plus h, which replaces the removed edge to G.
  EXPECT_EQ(TVertex::Valency(ac), 2);
  // The originals are untouched.
  EXPECT_EQ(TMoleculeVertex::LinkedObject(g).Object(), k.Object());
  EXPECT_EQ(TEdge::End(h, 1).Object(), k.Object());
  for (TObjectTable* t : copies) t->Clear();
  FreeObjectTableList(copies);
}

TEST(MoleculeChain, RelinkingInMode1RestoresLinksAndFusesNothing) {
  TScopedModelHeap heap;
  TChain chain(2);
  THandle g(chain[0].NewAtom(kExternalAtom));
  THandle k(chain[1].NewAtom(kVirtualAtom));
  Link(g, k);
  TObjectTableList sources;
  TObjectTableList copies;
  CopyTableChain(chain[1], sources, copies, -1);  // from any table: the whole chain
  ASSERT_EQ(copies.size(), 2u);
  // The copies rebuild the chain links, so the second copy names the first as head.
  EXPECT_EQ(copies[1]->ChainHead(), copies[0]);
  // Mode 1 only restores links between the copies; the external atom is not removed.
  EXPECT_EQ(RelinkCopiedChain(sources, copies, 1), 2);
  // Each table holds a single atom, so index 0 is the copy of g or k.
  TObjectHeader* gc = copies[0]->At(0);
  TObjectHeader* kc = copies[1]->At(0);
  EXPECT_EQ(TMoleculeVertex::LinkedObject(gc).Object(), kc);
  EXPECT_EQ(TMoleculeVertex::LinkedObject(kc).Object(), gc);
  EXPECT_EQ(CountOfType(copies, kExternalAtom), 1);
  for (TObjectTable* t : copies) t->Clear();
  FreeObjectTableList(copies);

  // A single table: nothing at all, not even links.
  CopyTableChain(chain[0], sources, copies, 1);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(RelinkCopiedChain(sources, copies, 2), 0);
  EXPECT_EQ(CountOfType(copies, kExternalAtom), 1);
  FreeObjectTableList(copies);
}

// Several gluings, adjacent in list order in both tables, one of them seen
// from its partner's side first: every fusion must happen although atoms
// leave the tables while the tables are walked.
TEST(MoleculeChain, EveryFusionHappensWhileAtomsLeaveTheTablesBeingWalked) {
  TScopedModelHeap heap;
  TChain chain(2);
  THandle x1(chain[0].NewAtom(kExceptionalAtom));
  THandle x2(chain[1].NewAtom(kExceptionalAtom));
  std::vector<THandle> near;
  std::vector<THandle> externals;
  std::vector<THandle> partners;
  std::vector<THandle> partnerEdges;
  // Gluings 0..2: atom and external atom in table 0, partner in table 1.
  for (int i = 0; i < 3; ++i) near.emplace_back(chain[0].NewAtom(kSeifertAtom));
  for (int i = 0; i < 3; ++i) externals.emplace_back(chain[0].NewAtom(kExternalAtom));
  for (int i = 0; i < 3; ++i) partners.emplace_back(chain[1].NewAtom(kVirtualAtom));
  // Gluing 3 the other way round: its partner comes first in table 0.
  partners.emplace_back(chain[0].NewAtom(kVirtualAtom));
  near.emplace_back(chain[1].NewAtom(kSeifertAtom));
  externals.emplace_back(chain[1].NewAtom(kExternalAtom));
  // Gluing 4: both sides in table 1, the partner right after the external atom.
  near.emplace_back(chain[1].NewAtom(kSeifertAtom));
  externals.emplace_back(chain[1].NewAtom(kExternalAtom));
  partners.emplace_back(chain[1].NewAtom(kVirtualAtom));
  for (int i = 0; i < 5; ++i) {
    // Each side's table is found by membership, since gluings 3 and 4 place their atoms
    // differently from gluings 0 to 2.
    TObjectTable& nearTable = chain.tables[0]->Contains(near[i]) ? chain[0] : chain[1];
    TObjectTable& farTable = chain.tables[0]->Contains(partners[i]) ? chain[0] : chain[1];
    Join(nearTable, i == 2 ? kVirtualMoleculeEdge : kTrueMoleculeEdge, near[i], externals[i],
         kTableIdentity);
    // Each partner edge runs to the exceptional atom of the partner's own table.
    TObjectHeader* farPiece = &farTable == &chain[0] ? x1.Object() : x2.Object();
    // The third gluing entry is i, so each fused edge can be matched to its gluing afterwards.
    partnerEdges.push_back(Join(farTable, 1, partners[i], farPiece, TIntQuad{1, 0, i, 1}));
    Link(externals[i], partners[i]);
  }

  TObjectTableList sources;
  TObjectTableList copies;
  CopyTableChain(chain[0], sources, copies, -1);
  std::vector<THandle> copiedEdges;
  std::vector<THandle> copiedAtoms;
  for (int i = 0; i < 5; ++i) {
    // Positions are taken before relinking, as fusion removes atoms and shifts indices.
    int nt = chain.tables[0]->Contains(near[i]) ? 0 : 1;
    int pt = chain.tables[0]->Contains(partnerEdges[i]) ? 0 : 1;
    copiedEdges.emplace_back(InCopy(chain[pt], *copies[pt], partnerEdges[i]));
    copiedAtoms.emplace_back(InCopy(chain[nt], *copies[nt], near[i]));
  }
  // Two per gluing for the five gluings.
  EXPECT_EQ(RelinkCopiedChain(sources, copies, 2), 10);
  EXPECT_EQ(CountOfType(copies, kExternalAtom), 0);
  EXPECT_EQ(CountOfType(copies, kVirtualAtom), 0);
  for (int i = 0; i < 5; ++i) {
    const THandle& edge = copiedEdges[i];
    const THandle& atom = copiedAtoms[i];
    EXPECT_EQ(TEdge::End(edge, 1).Object(), atom.Object()) << i;
    // Valency 1: the near atom's edge to its external atom is gone and the partner edge took its
    // place.
    EXPECT_EQ(TVertex::Valency(atom), 1) << i;
    EXPECT_EQ(TMoleculeEdge::GluingQuad(edge), (TIntQuad{1, 0, i, 1})) << i;
    // Gluing 2's fused edge is virtual like the removed near-to-external edge, though every
    // partner edge was created with type 1.
    EXPECT_EQ(TMoleculeEdge::EdgeType(edge), i == 2 ? kVirtualMoleculeEdge : kTrueMoleculeEdge) << i;
  }
  int edges = copies[0]->CountOfKind(kMoleculeEdgeKind) + copies[1]->CountOfKind(kMoleculeEdgeKind);
  // Only the five partner edges remain; all five near-to-external edges were removed.
  EXPECT_EQ(edges, 5);

  // The fused molecule is one component; the tables built from it hold it whole.
  TObjectListList edgeLists;
  TObjectListList vertexLists;
  // Each copy's remaining objects become one vertex list and one edge list, so each table's
  // contents form one component.
  for (TObjectTable* t : copies) {
    edgeLists.emplace_back();
    vertexLists.emplace_back();
    for (int i = 0; i < t->Count(); ++i)
      (TMoleculeEdge::Of(t->At(i)) ? edgeLists : vertexLists).back().Append(t->At(i));
  }
  BuildComponentTables(copies, vertexLists, edgeLists);
  ASSERT_EQ(copies.size(), 2u);
  // The first component table receives the vertex list of copy 0.
  EXPECT_EQ(copies[0]->CountOfKind(kMoleculeVertexKind), 4);  // x1 and the near atoms 0..2
  EXPECT_EQ(copies[1]->ChainHead(), copies[0]);
  for (TObjectTable* t : copies) t->Clear();
  FreeObjectTableList(copies);
}

TEST(MoleculeChain, ComponentTablesTakeTheFirstCopysOwnerAndTheChainSums) {
  TScopedModelHeap heap;
  TChain chain(2);
  chain[0].SetCounterB(1);
  chain[1].SetCounterB(2);
  chain[1].SetCounterC(4);
  chain[0].SetVertexCount(3);
  THandle lone(chain[1].NewAtom(kMobiusAtom));
  THandle stray(chain[1].NewMoleculeEdge(kTrueMoleculeEdge));  // in no component
  TObjectTableList sources;
  TObjectTableList copies;
  CopyTableChain(chain[0], sources, copies, -1);
  // One component whose only vertex is the copied Möbius atom; the stray edge is listed nowhere.
  TObjectListList edgeLists(1);
  TObjectListList vertexLists(1);
  vertexLists[0].Append(copies[1]->At(0));
  BuildComponentTables(copies, vertexLists, edgeLists);
  ASSERT_EQ(copies.size(), 1u);
  // B sums over the copied chain, 1 + 2 = 3, and C takes the 4 set on table 1.
  EXPECT_EQ(copies[0]->CounterB(), 3);
  EXPECT_EQ(copies[0]->CounterC(), 4);
  EXPECT_EQ(copies[0]->VertexCount(), 3);
  // Only the listed atom lands in the single table, which is left without head or next.
  EXPECT_EQ(copies[0]->Count(), 1);
  EXPECT_EQ(copies[0]->ChainHead(), nullptr);
  EXPECT_EQ(copies[0]->Next(), nullptr);
  // Emptied so the second build gets no component at all.
  vertexLists.clear();
  FreeObjectTableList(copies);

  // No component at all still gives one (empty) table.
  CopyTableChain(chain[0], sources, copies, -1);
  edgeLists.clear();
  BuildComponentTables(copies, vertexLists, edgeLists);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->IsEmpty(), 1);
  FreeObjectTableList(copies);
}

TEST(MoleculeChain, ComponentsAreNumberedWithCountersSharedAcrossComponents) {
  TScopedModelHeap heap;
  TObjectTable table;
  THandle s1(table.NewAtom(kSolidTorusAtom));
  THandle x1(table.NewAtom(kExceptionalAtom));
  THandle v1(table.NewAtom(kVirtualAtom));
  THandle s2(table.NewAtom(kSolidTorusAtom));
  THandle x2(table.NewAtom(kExceptionalAtom));
  THandle g(table.NewAtom(kExternalAtom));
  TMoleculeVertex::SetLinkedObject(g, s1);  // a linked atom is not counted
  // Cleared to -1 so that numbering must assign s2 a number from the shared counter.
  s2.SetNumber(-1);
  THandle e1 = Join(table, kTrueMoleculeEdge, s1, x1, kTableIdentity);
  THandle e2 = Join(table, kVirtualMoleculeEdge, v1, x1, kTableIdentity);
  THandle e3 = Join(table, kTrueMoleculeEdge, s2, x2, kTableIdentity);
  THandle e4 = Join(table, kTrueMoleculeEdge, x2, g, kTableIdentity);
  // An edge number of 40 is replaced by the counter, showing edges are renumbered rather than
  // kept.
  e1.SetNumber(40);
  TObjectListList vertexLists(2);
  TObjectListList edgeLists(2);
  for (TObjectHeader* o : {s1.Object(), x1.Object(), v1.Object()}) vertexLists[0].Append(o);
  for (TObjectHeader* o : {s2.Object(), x2.Object(), g.Object()}) vertexLists[1].Append(o);
  for (TObjectHeader* o : {e1.Object(), e2.Object()}) edgeLists[0].Append(o);
  for (TObjectHeader* o : {e3.Object(), e4.Object()}) edgeLists[1].Append(o);
  TIntMatrix counts;
  // One row per component with eight columns of counts per atom type.
  NumberMoleculeComponents(edgeLists, vertexLists, counts);
  ASSERT_EQ(counts.Rows(), 2u);
  ASSERT_EQ(counts.Columns(), 8u);
  EXPECT_EQ(counts.Row(0)[kSolidTorusAtom], 1);
  EXPECT_EQ(counts.Row(0)[kExceptionalAtom], 1);
  EXPECT_EQ(counts.Row(0)[kVirtualAtom], 1);
  EXPECT_EQ(counts.Row(1)[kSolidTorusAtom], 1);
  EXPECT_EQ(counts.Row(1)[kExternalAtom], 0);
  // The solid torus counter is shared across components, so s2 in the second component gets 2.
  EXPECT_EQ(s1.Number(), 1);  // kept its own number, renamed by the counter
  EXPECT_EQ(s2.Number(), 2);  // had none: takes the counter
  EXPECT_STREQ(ObjectNameText(s2), "Solid torus 2");
  EXPECT_STREQ(ObjectNameText(x2), "Exceptional vertex 2");
  EXPECT_EQ(e1.Number(), 1);
  EXPECT_EQ(e3.Number(), 2);
  EXPECT_STREQ(ObjectNameText(e3), "Edge 2");
  // e4 keeps the 3 it was given at creation.
  EXPECT_EQ(e4.Number(), 3);  // an edge at an external atom is left alone

  // While names are suppressed the numbers change and the names stay.
  {
    // While suppressed, e3's number 9 is reset to 2 but its name text stays as it was.
    TSuppressObjectNamesScope quiet(1);
    e3.SetNumber(9);
    NumberMoleculeComponents(edgeLists, vertexLists, counts);
  }
  EXPECT_EQ(e3.Number(), 2);
  EXPECT_STREQ(ObjectNameText(e3), "Edge 2");
  EXPECT_STREQ(ObjectNameText(x2), "Exceptional vertex 2");
  table.Clear();
}
