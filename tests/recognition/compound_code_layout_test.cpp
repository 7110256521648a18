// The compound code of a recognised graph manifold, word by word, as a table
// file stores it; and its invariance over triangulations of one manifold.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/output.h"
#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "recognition/molecule_code.h"
#include "recognition/molecule_tools.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/model_heap.h"
#include "support/scrambled_triangulation.h"
#include "support/work_folder_scope.h"

namespace {

// Runs a census series on the signatures and loads the table it saves.
void RunAndLoad(const std::string& signatures, TManifoldTable& table) {
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run("BinaryTableSave=t.bin\n" + signatures), 1);
  ASSERT_EQ(table.LoadBinary("t.bin"), 1) << table.LoadError();
}

// The graph manifold SFS [D: (2,1) (2,1)] U/m SFS [D: (2,1) (3,2)] of the
// closed census: two Seifert pieces over the disc with two exceptional fibres
// each, glued along their boundary tori.
constexpr const char* kTwoPieces = "iLLAMMcacddfgghhjkaitpwas";

}  // namespace

TEST(CompoundCodeLayout, TwoPiecesGlueInTheWordsOfTheirCodesTheEdgeRecordAndTheTwists) {
  TScopedModelHeap heap;
  TWorkFolderScope folder;
  TManifoldTable table;
  RunAndLoad(std::string(kTwoPieces) + "\n", table);
  ASSERT_EQ(table.CountEntries(), 1);
  const TManifoldDescription* d = table.GetEntry(0);
  ASSERT_EQ(d->GetTypeCode(), kCompoundCode);
  const TPieceCode& code = d->GetPieceCode();
  const TObjectTable& m = *d->GetMolecule();
  const std::vector<THandle> atoms = MoleculeVertices(m);
  const std::vector<THandle> edges = MoleculeEdges(m);
  ASSERT_EQ(atoms.size(), 2U);
  ASSERT_EQ(edges.size(), 1U);
  // Each atom holds three pairs, the last its twist (1, e): a vertex code of
  // 2 * 3 + 27 words, of which 15 + 6 enter the compound code. With the edge
  // record and the twists: 18 + 42 + 17 + 2 * 2 + 1 = 82 words, all compared.
  // The entry's homology follows them as the invariant block, not compared.
  for (const THandle& v : atoms) ASSERT_EQ(TMoleculeVertex::PairCount(v), 3);
  EXPECT_EQ(code.Word(kCodeCompareLength), 82);
  EXPECT_EQ(code.Word(kCodeInvariantOffset), 82);
  EXPECT_EQ(code.Size(), 82 + 1 + code.Word(82));
  EXPECT_EQ(code.Word(16), 2);
  EXPECT_EQ(code.Word(17), 1);
  // The vertex table, 15 rows of two columns from word 18: row j holds word
  // j of each atom's code (type 3; over the disc: one boundary circle,
  // orientable, Euler characteristic 1; three pairs).
  for (int v = 0; v < 2; ++v) {
    const TPieceCode atom = BuildPieceCode(atoms[static_cast<std::size_t>(v)], 2);
    for (int j = 12; j <= 26; ++j) EXPECT_EQ(code.Word(18 + 2 * (j - 12) + v), atom.Word(j)) << "row " << j;
    EXPECT_EQ(code.Word(18 + 2 * (12 - 12) + v), kSeifertCode);
    EXPECT_EQ(code.Word(18 + 2 * (23 - 12) + v), 1);
    EXPECT_EQ(code.Word(18 + 2 * (26 - 12) + v), 3);
    // The first components of its pairs, after the table.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(code.Word(48 + 3 * v + i), TMoleculeVertex::PairComponent(atoms[v], i, 0));
    // The second components close the code, the twist's place holding 0.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(code.Word(76 + 3 * v + i), TMoleculeVertex::PairComponent(atoms[v], i, 1));
    EXPECT_EQ(code.Word(76 + 3 * v + 2), 0);
    EXPECT_EQ(ObjectNumber(atoms[static_cast<std::size_t>(v)]), v + 1);
  }
  // The edge's record: a true edge from atom 1 to atom 2, its gluing in
  // normal form in words 9 to 16.
  TEdgeRecord record;
  BuildEdgeRecord(record, edges[0]);
  for (int k = 0; k < kEdgeRecordWords; ++k) EXPECT_EQ(code.Word(54 + k), record[static_cast<std::size_t>(k)]) << k;
  EXPECT_EQ(record[0], 1);
  EXPECT_EQ(record[1], 1);
  EXPECT_EQ(record[4], 2);
  EXPECT_EQ(record[3], kNotTableTorus);
  const TIntQuad g = TMoleculeEdge::GluingQuad(edges[0]);
  EXPECT_EQ(record[13], -g.a);
  EXPECT_EQ(record[16], -g.d);
  EXPECT_EQ(std::abs(QuadDet(g)), 1);
  // The twists: the largest |e|, the |e| of each atom, each e.
  const int e1 = TMoleculeVertex::PairComponent(atoms[0], 2, 1);
  const int e2 = TMoleculeVertex::PairComponent(atoms[1], 2, 1);
  EXPECT_EQ(code.Word(71), std::max(std::abs(e1), std::abs(e2)));
  EXPECT_EQ(code.Word(72), std::abs(e1));
  EXPECT_EQ(code.Word(73), std::abs(e2));
  EXPECT_EQ(code.Word(74), e1);
  EXPECT_EQ(code.Word(75), e2);
  // What the table stores is the code of its molecule.
  EXPECT_EQ(ComparePieceCodes(BuildMoleculeCode(m, 1), code), kCodeEqual);
}

// Other triangulations of the two census graph manifolds of complexity 8
// are recognised with the codes of the census ones, and the two stay apart.
TEST(CompoundCodeLayout, TriangulationsOfOneGraphManifoldShareItsCode) {
  TScopedModelHeap heap;
  TWorkFolderScope folder;
  const std::string other = "iLLAPMcaceefgghhnkuxiakxk";
  std::string text = std::string(kTwoPieces) + "\n" + other + "\n";
  for (unsigned seed : {1U, 2U}) {
    const std::string a = ScrambledSignature(kTwoPieces, 10, seed);
    const std::string b = ScrambledSignature(other, 10, seed);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    text += a + "\n" + b + "\n";
  }
  TManifoldTable table;
  RunAndLoad(text, table);
  ASSERT_EQ(table.CountEntries(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(table.GetEntry(i)->GetTypeCode(), kCompoundCode);
    EXPECT_EQ(table.GetEntry(i)->CountSources(), 3) << i;
  }
}
