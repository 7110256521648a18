// Tables saved with compound codes of the program's earlier layout: their
// codes are made again from the saved molecules when the table loads, so
// that they are the codes the same manifolds get now.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/output.h"
#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "recognition/molecule_code.h"
#include "recognition/molecule_tools.h"
#include "recognition/result_table.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/model_heap.h"
#include "support/work_folder_scope.h"

namespace {

// The signatures of the saved series, in its order (tests/data/tables).
constexpr const char* kItems =
    "iLLAMMcacddfgghhjkaitpwas\niLLAPMcaceefgghhnkuxiakxk\njLLAzMQbcedeghiiitsasnjxqos\n"
    "kLALALAkbccfefihijjlpkusudegdr\nkLLzvQQkacegjihhijjnkxhqqxkkcn\nkLAvLAQkbccgfiijhjjemkeikkhjxe\n"
    "cPcbbbqxh\nbkaajn\n";

std::string Fixture(const char* name = "graph-manifolds-earlier-codes.bin") {
  return (std::filesystem::path(SORVELIN_TEST_DATA_DIR) / "tables" / name).string();
}

void RunSeries(const std::string& text) {
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run(text), 1);
}

// The atoms and gluings of a molecule in table order (not their names).
std::string Atoms(const TObjectTable& m) {
  std::string out;
  for (const THandle& v : MoleculeVertices(m)) {
    out += std::to_string(ObjectNumber(v)) + ":" + std::to_string(TMoleculeVertex::AtomType(v)) + "/" +
           std::to_string(TMoleculeVertex::Classify(v));
    for (int k = 0; k < TMoleculeVertex::PairCount(v); ++k)
      out += " (" + std::to_string(TMoleculeVertex::PairComponent(v, k, 0)) + "," +
             std::to_string(TMoleculeVertex::PairComponent(v, k, 1)) + ")";
    out += "\n";
  }
  for (const THandle& e : MoleculeEdges(m)) {
    const TIntQuad q = TMoleculeEdge::GluingQuad(e);
    out += std::to_string(ObjectNumber(TEdge::End(e, 1))) + "-" + std::to_string(ObjectNumber(TEdge::End(e, 2))) +
           " (" + std::to_string(q.a) + " " + std::to_string(q.b) + "; " + std::to_string(q.c) + " " +
           std::to_string(q.d) + ")\n";
  }
  return out;
}

// The entry whose first source is the item; null when there is none.
const TManifoldDescription* EntryOfItem(const TManifoldTable& table, int item) {
  for (int i = 0; i < table.CountEntries(); ++i) {
    const TManifoldDescription* d = table.GetEntry(i);
    int name = 0, position = 0, sub = 0;
    if (d->CountSources() > 0 && d->GetSource(0, name, position, sub) && position == item) return d;
  }
  return nullptr;
}

}  // namespace

TEST(EarlierCompoundCodes, LoadedCodesAreTheCodesTheManifoldsGetNow) {
  TScopedModelHeap heap;
  TWorkFolderScope folder;
  TManifoldTable loaded;
  ASSERT_EQ(loaded.LoadBinary(Fixture()), 1) << loaded.LoadError();
  RunSeries(std::string("BinaryTableSave=now.bin\n") + kItems);
  TManifoldTable now;
  ASSERT_EQ(now.LoadBinary("now.bin"), 1) << now.LoadError();
  ASSERT_EQ(loaded.CountEntries(), 8);
  ASSERT_EQ(now.CountEntries(), 8);
  int compounds = 0;
  for (int item = 1; item <= 8; ++item) {
    SCOPED_TRACE("item " + std::to_string(item));
    const TManifoldDescription* a = EntryOfItem(loaded, item);
    const TManifoldDescription* b = EntryOfItem(now, item);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetPieceCode().Words(), b->GetPieceCode().Words());
    if (a->GetTypeCode() != kCompoundCode) continue;
    ++compounds;
    EXPECT_EQ(a->GetPieceCode().CompareLength(), MoleculeCodeSize(*a->GetMolecule()));
    EXPECT_EQ(ComparePieceCodes(BuildMoleculeCode(*a->GetMolecule(), 1), a->GetPieceCode()), kCodeEqual);
    // The molecule made again is the one the manifold is described by now.
    EXPECT_EQ(Atoms(*a->GetMolecule()), Atoms(*b->GetMolecule()));
  }
  EXPECT_EQ(compounds, 6);
  // The entries stand in the order of their codes.
  for (int i = 0; i + 1 < loaded.CountEntries(); ++i)
    EXPECT_NE(TManifoldDescription::CompareMoleculeNodes(*loaded.GetEntry(i), *loaded.GetEntry(i + 1)), kCodeGreater);
}

TEST(EarlierCompoundCodes, ASeriesGoingOnInTheTableFindsItsManifolds) {
  TScopedModelHeap heap;
  TWorkFolderScope folder;
  RunSeries("BinaryTableLoad=" + Fixture() + "\nBinaryTableSave=more.bin\n" + kItems);
  TManifoldTable more;
  ASSERT_EQ(more.LoadBinary("more.bin"), 1) << more.LoadError();
  EXPECT_EQ(more.CountEntries(), 8);
  for (int i = 0; i < more.CountEntries(); ++i) EXPECT_EQ(more.GetEntry(i)->CountSources(), 2) << i;
}

// Graph manifolds with open tori (the open tori forget their coordinates):
// the codes made again are those of the same link table run now.
TEST(EarlierCompoundCodes, OpenToriKeepTheirManifoldsCodes) {
  TScopedModelHeap heap;
  TWorkFolderScope folder;
  TManifoldTable loaded;
  ASSERT_EQ(loaded.LoadBinary(Fixture("open-tori-earlier-codes.bin")), 1) << loaded.LoadError();
  std::string links = "BinaryTableSave=now.bin\nLinkTable\n";
  for (int framing = 1; framing <= 3; ++framing)
    links += "C" + std::to_string(framing) + " link code 1 -2 framing " + std::to_string(framing) +
             " code 3 -4 2 -1 code 5 -6 4 -3 code 7 -8 6 -5 code 9 -10 8 -7 code 10 -9 end\n";
  RunSeries(links);
  TManifoldTable now;
  ASSERT_EQ(now.LoadBinary("now.bin"), 1) << now.LoadError();
  ASSERT_EQ(loaded.CountEntries(), 3);
  ASSERT_EQ(now.CountEntries(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const TManifoldDescription* a = loaded.GetEntry(i);
    const TManifoldDescription* b = now.GetEntry(i);
    EXPECT_EQ(a->GetTypeCode(), 12);
    EXPECT_EQ(a->GetPieceCode().Word(kCodeWord13), 5);
    EXPECT_EQ(a->GetPieceCode().Words(), b->GetPieceCode().Words());
    EXPECT_EQ(Atoms(*a->GetMolecule()), Atoms(*b->GetMolecule()));
  }
}

// Graph manifolds around the table atoms of the figure-eight knot and of the
// Whitehead link (each with a meridian circle around a strand), saved while
// the code of a table atom among other pieces held no census words: every
// presentation's code made again is the one the same series gives now (the
// atom presented by the knot or the link, whose census words put it first,
// now heads its entry), and a table saved now loads and saves back byte for
// byte.
TEST(EarlierCompoundCodes, TableAtomsTakeTheCensusWordsOfTheirKeys) {
  TScopedModelHeap heap;
  TWorkFolderScope folder;
  TManifoldTable loaded;
  ASSERT_EQ(loaded.LoadBinary(Fixture("census-atoms-earlier-codes.bin")), 1) << loaded.LoadError();
  RunSeries(
      "BinaryTableSave=now.bin\n"
      "yLvvwMPwzPLAPQPPQcgfjkjkpkmsrousqrutvwxwxxaacccccaccaccaaccaaccacaa\n"
      "CLvvwMPwzPLAPAPvAQQkcgfjkjkpkmsrousqrtvyxzyBBAzABaacccccaccaccaaccacacaaaaaccc\n");
  TManifoldTable now;
  ASSERT_EQ(now.LoadBinary("now.bin"), 1) << now.LoadError();
  ASSERT_EQ(loaded.CountEntries(), 2);
  ASSERT_EQ(now.CountEntries(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    ASSERT_EQ(loaded.CountEntryPresentations(i), now.CountEntryPresentations(i));
    for (int p = 0; p < now.CountEntryPresentations(i); ++p) {
      SCOPED_TRACE("presentation " + std::to_string(p));
      EXPECT_EQ(loaded.GetEntry(i, p)->GetPieceCode().Words(), now.GetEntry(i, p)->GetPieceCode().Words());
    }
    // The head is the one around the atom of the knot or the link: its
    // census words (-a, b, c) with a the number of components, 1 or 2. The
    // atoms' codes stand as rows of words 12 to 26 from word 18; the table
    // atom's has 1 in word 16.
    const TPieceCode& head = now.GetEntry(i)->GetPieceCode();
    ASSERT_TRUE(IsCompoundTypeCode(head.Type()));
    const int n = head.Word(16);
    int atom = 0;
    while (atom < n && head.Word(18 + 4 * n + atom) != 1) ++atom;
    ASSERT_LT(atom, n);
    EXPECT_EQ(head.Word(18 + 5 * n + atom), -(i + 1));
  }
  const std::string bytes = now.SaveBinaryBytes();
  TManifoldTable again;
  ASSERT_EQ(again.LoadBinaryBytes(bytes, "now.bin"), 1) << again.LoadError();
  EXPECT_EQ(again.SaveBinaryBytes(), bytes);
}
