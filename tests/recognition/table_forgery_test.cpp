// Forged table files: a word changed and the file's hash made again (and
// with it, where the change keeps a piece code's own sum, every checksum the
// file has), or a table whose fields were changed in memory and saved by the
// writer. Each value that contradicts the rest of its entry (a slope that is
// no curve, a torus the atom does not have, a matrix that glues no tori, a
// surface the manifold's homology excludes, a molecule its code was not made
// from, more state sums than the entries can have needed) is refused with
// the entry and the field, and the table held before stays as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "foundation/message_box.h"
#include "foundation/output.h"
#include "foundation/packed_record_list.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "recognition/atom_table.h"
#include "recognition/manifold_description.h"
#include "recognition/molecule_tools.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "recognition/table_atom_codes.h"
#include "recognition/table_checksum.h"
#include "series/series_runner.h"
#include "support/census_table_support.h"
#include "support/fresh_profile_options.h"
#include "support/model_heap.h"
#include "table_file_sweep_support.h"

namespace {

// The presentation whose code names the atom (type 7, 8, 14 or 16), or whose
// type is the given one; null when there is none.
TManifoldDescription* FindPresentation(TManifoldTable& table, const std::function<bool(const TPieceCode&)>& test,
                                       int* entry = nullptr) {
  for (int i = 0; i < table.CountEntries(); ++i)
    for (int p = 0; p < table.CountEntryPresentations(i); ++p)
      for (TManifoldDescription* d = table.GetEntry(i, p); d != nullptr; d = d->GetNextPresentation())
        if (test(d->GetPieceCode())) {
          if (entry != nullptr) *entry = i;
          return d;
        }
  return nullptr;
}

std::function<bool(const TPieceCode&)> Names(const std::string& atom) {
  return [atom](const TPieceCode& code) {
    TWordQuintuple key;
    return GetAtomCodeKey(code, key) != 0 && LoadAtomTable().FormatAtomName(key) == atom;
  };
}

std::function<bool(const TPieceCode&)> OfType(int type) {
  return [type](const TPieceCode& code) { return code.Type() == type; };
}

// The bytes with `bytes[at] = value` and the hash at the end made again.
std::string Forge(std::string bytes, std::size_t at, unsigned char value) {
  bytes[at] = static_cast<char>(value);
  const std::size_t end = bytes.size() - 8;
  const std::uint64_t hash = Fnv1a64(std::string_view(bytes).substr(0, end));
  for (std::size_t k = 0; k < 8; ++k) bytes[end + k] = static_cast<char>((hash >> (8 * k)) & 0xFF);
  return bytes;
}

std::string EntryPrefix(int entry) { return "entry " + std::to_string(entry + 1) + ": "; }

// Each forgery refused with its message; the table of atoms and surfaces
// loaded before is kept.
void ExpectRefused(const std::vector<TForgedTable>& forgeries) {
  ExpectForgeriesRefused(AtomsAndSurfacesTableBytes(), forgeries);
}

class TableForgeryTest : public TAtomsAndSurfacesTableTest {};

// Words of known forgeries, one changed at a time in the table of Q2_1 (with
// its presentations L5^2_1 and Q4^2_2 filled), L(5,2) and a graph manifold
// with H_1 = Z_32: a change by one keeps a piece code's own sum (it allows
// for the reducibility word), so only what the other words say finds it.
TEST_F(TableForgeryTest, WordsThatKeepEveryChecksumAreRefusedByWhatTheirEntrySays) {
  const std::string& bytes = AtomsAndSurfacesTableBytes();
  int q21 = -1;
  const TManifoldDescription* whitehead = FindPresentation(table_, Names("L5^2_1"), &q21);
  const TManifoldDescription* q42 = FindPresentation(table_, Names("Q4^2_2"));
  ASSERT_NE(whitehead, nullptr);
  ASSERT_NE(q42, nullptr);
  // Torus 2 of L5^2_1 is filled along (-5, 1): its matrix words 40 to 43
  // hold (-5, 0, 1, 0).
  ASSERT_EQ(whitehead->GetPieceCode().Word(40), -5);
  ASSERT_EQ(whitehead->GetPieceCode().Word(42), 1);
  const std::size_t filling = CodeWordOffset(bytes, whitehead->GetPieceCode(), 40);
  const std::size_t tori = CodeWordOffset(bytes, q42->GetPieceCode(), 19);
  const std::string entry = EntryPrefix(q21);
  ExpectRefused({
      {"the slope (-5,0)", Forge(bytes, filling + 8, 0),
       entry + "torus 2 of its atom L5^2_1 is filled, but its matrix (0 -5) (0 0) and slope words (1, 5) are no "
               "filling's"},
      {"a filled torus shown free", Forge(bytes, filling + 4, 1),
       entry + "torus 2 of its atom L5^2_1 is filled, but its matrix (1 -5) (0 1) and slope words (1, 5) are no "
               "filling's"},
      {"a third torus of a two-torus atom", Forge(bytes, tori, 3),
       entry + "its code counts 3 tori of its atom Q4^2_2, which has 2"},
      // The invariant state: state sums computed (block A) and overflowed
      // (block B) at order 3, in a table of 5 presentations.
      {"256 state sums computed", Forge(bytes, 23, 1),
       "the invariant state counts 256 state sums computed, 0 overflowed and 0 out of time at order 3, more than the "
       "20 that its 5 presentations can have needed"},
      {"2^24 state sums overflowed", Forge(bytes, 81, 1),
       "the invariant state counts 0 state sums computed, 16777216 overflowed and 0 out of time at order 3, more than "
       "the 20 that its 5 presentations can have needed"},
  });
}

// The same words in files of earlier releases: a graph manifold saved with
// the compound code of the earlier layout, whose molecule gave the atom over
// the Moebius band the twist 2^24 (its H_1 stays Z_2+Z_2+Z_12, since the
// fibre has order 2 there), and a cusped atom's matrix made singular.
TEST(TableForgery, ChangedWordsOfEarlierFilesAreRefused) {
  TScopedModelHeap heap;
  const std::string graph = TableFixtureBytes(TableFixtureFolder() / "graph-manifolds-earlier-codes.bin");
  const std::string duplicates = TableFixtureBytes(TableFixtureFolder() / "v6-duplicates.bin");
  ASSERT_EQ(static_cast<unsigned char>(graph[6641]), 0xFF);
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"a twist", Forge(graph, 6641, 0xFE),
       "entry 6: its molecule (the atoms' fibres or the gluings) is not the one its compound code was made from"},
      {"a singular cusp matrix", Forge(duplicates, 6894, static_cast<unsigned char>(duplicates[6894] ^ 1)),
       "entry 6: the matrix (0 1) (0 0) of the torus of its atom Q2_1 has the determinant 0, not 1 or -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TManifoldTable target;
    EXPECT_EQ(target.LoadBinaryBytes(c.bytes, "f.bin"), 0);
    EXPECT_EQ(target.LoadError(), std::string("Unable to load table from 'f.bin'! ") + c.message);
    EXPECT_EQ(target.CountEntries(), 0);
  }
}

// Fields changed in memory and saved: the writer makes every sum and hash
// agree, and the reader still finds what contradicts the entry.
TEST_F(TableForgeryTest, FieldsThatContradictTheirEntryAreRefusedWhateverTheChecksums) {
  int q21 = -1;
  int graph = -1;
  int lens = -1;
  ASSERT_NE(FindPresentation(table_, Names("Q4^2_2"), &q21), nullptr);
  ASSERT_NE(FindPresentation(table_, OfType(kCompoundCode), &graph), nullptr);
  ASSERT_NE(FindPresentation(table_, OfType(kLensCode), &lens), nullptr);
  struct TCase {
    const char* what;
    std::function<void(TManifoldTable&)> change;
    std::string message;
  };
  // A new code for the presentation, its own sum made again.
  auto recode = [](TManifoldTable& t, const std::function<bool(const TPieceCode&)>& which,
                   const std::function<void(TPieceCode&)>& change) {
    TManifoldDescription* d = FindPresentation(t, which);
    TPieceCode code = d->GetPieceCode();
    change(code);
    UpdateChecksum(code);
    d->SetPieceCode(code);
  };
  auto molecule = [](TManifoldTable& t) { return FindPresentation(t, OfType(kCompoundCode))->GetMolecule(); };
  // A list of one non-orientable surface of the characteristic found in the
  // entry of the type.
  auto surface = [](int type, int euler) {
    return [type, euler](TManifoldTable& t) {
      TPackedRecordList list;
      list.AddKeyed(true, 0, static_cast<std::int16_t>(euler), false);
      FindPresentation(t, OfType(type))->AddCode(list);
    };
  };
  const TCase cases[] = {
      // Q4^2_2 filled along (2, 1) instead of (1, 1): H_1 = Z_9+Z.
      {"another filling",
       [&](TManifoldTable& t) {
         recode(t, Names("Q4^2_2"), [](TPieceCode& c) {
           c.SetWord(27, 1);  // the slope words y, |x| of torus 2
           c.SetWord(32, 2);
           c.SetWord(40, 2);  // its matrix (x, 0, y, 0)
           c.SetWord(42, 1);
         });
       },
       EntryPrefix(q21) + "its name Q4^2_2 1: Free 2: Dehn filling (2,1) has H_1=Z_9+Z, the entry H_1=Z_5+Z"},
      // Both tori of L5^2_1 free, with every word agreeing: its record is a
      // link's, whose group is not computed, but two free tori need two free
      // summands.
      {"a torus left free",
       [&](TManifoldTable& t) {
         recode(t, Names("L5^2_1"), [](TPieceCode& c) {
           c.SetWord(kCodeWord13, 2);
           c.SetWord(22, 1);
           c.SetWord(27, kNoAtomSlope);
           c.SetWord(32, kNoAtomSlope);
           for (int k = 40; k < 44; ++k) c.SetWord(k, k == 41 || k == 42 ? 1 : 0);  // (1 0) (0 1)
         });
       },
       EntryPrefix(q21) + "its name L5^2_1 1: Free 2: Free (1 0) (0 1) gives H_1 at least 2 free summands (one per "
                          "free torus, S^2xS^1 and solid torus), the entry H_1=Z_5+Z"},
      {"a cusp matrix of determinant 2",
       [&](TManifoldTable& t) {
         recode(t, Names("Q2_1"), [](TPieceCode& c) {
           for (int k = 21; k < 25; ++k) c.SetWord(k, k == 21 ? 0 : k == 22 ? 2 : k == 23 ? 1 : 1);
         });
       },
       EntryPrefix(q21) + "the matrix (2 0) (1 1) of the torus of its atom Q2_1 has the determinant 2, not 1 or -1"},
      {"a fibre that is no curve",
       [&](TManifoldTable& t) {
         const std::vector<THandle> atoms = MoleculeVertices(*molecule(t));
         TMoleculeVertex::SetPairAt(atoms[0], 0, 4, 2);
       },
       EntryPrefix(graph) + "the fibre (4,2) of atom 1 of its molecule is no fibre: not coprime"},
      {"another fibre",
       [&](TManifoldTable& t) {
         const std::vector<THandle> atoms = MoleculeVertices(*molecule(t));
         TMoleculeVertex::SetPairAt(atoms[0], 0, 2, 3);
       },
       EntryPrefix(graph) + "its molecule (the atoms' fibres or the gluings) is not the one its compound code was "
                            "made from"},
      {"a gluing of no tori",
       [&](TManifoldTable& t) {
         const std::vector<THandle> edges = MoleculeEdges(*molecule(t));
         TMoleculeEdge::SetGluingValues(edges[0], 1, 1, 1, 1);
       },
       EntryPrefix(graph) + "the matrix (1 1) (1 1) of the gluing of edge 1 of its molecule has the determinant 0, "
                            "not 1 or -1"},
      {"a projective plane beside Z_32", surface(kCompoundCode, 1),
       EntryPrefix(graph) + "its surfaces hold RP^2, which splits RP^3 off a closed orientable manifold and Z_2 off "
                            "its H_1; the entry H_1=Z_32"},
      {"a Klein bottle in L(5,2)", surface(kLensCode, 0),
       EntryPrefix(lens) + "its surfaces hold K^2, a non-orientable surface, which only a manifold with an even or a "
                           "free summand of H_1 holds; the entry H_1=Z_5"},
  };
  std::vector<TForgedTable> forgeries;
  for (const TCase& c : cases) {
    TManifoldTable changed;
    EXPECT_EQ(changed.LoadBinaryBytes(AtomsAndSurfacesTableBytes(), "genuine.bin"), 1);
    c.change(changed);
    forgeries.push_back({c.what, changed.SaveBinaryBytes(), c.message});
  }
  ExpectRefused(forgeries);
}

// What the checks ask holds for every table the program wrote: the files of
// earlier releases and the tables of series with table atoms, graph
// manifolds, surfaces and the duplicate control load.
TEST(TableForgery, GenuineTablesLoad) {
  TScopedModelHeap heap;
  SetMessageBoxHandler({});
  for (const char* file : {"graph-manifolds-earlier-codes.bin", "open-tori-earlier-codes.bin",
                           "v5-homology-in-closing-block.bin", "v6-duplicates.bin", "v6-heegaard.bin"}) {
    TManifoldTable table;
    EXPECT_EQ(table.LoadBinaryBytes(TableFixtureBytes(TableFixtureFolder() / file), file), 1) << table.LoadError();
  }
  TManifoldTable older;
  EXPECT_EQ(older.LoadBinaryBytes(TableFixtureBytes(OlderLayoutTableFile()), "older"), 1) << older.LoadError();
  for (const std::string* bytes : {&AtomsAndSurfacesTableBytes(), &DuplicatesTableBytes(), &SurfacesTableBytes(),
                                   &HeegaardTableBytes()}) {
    TManifoldTable table;
    EXPECT_EQ(table.LoadBinaryBytes(*bytes, "series.bin"), 1) << table.LoadError();
  }
}

// What the reader asks of an entry holds for the tables of census runs:
// the closed census sample with its surfaces and the duplicate control's
// values, and the cusped sample (table atoms, fillings of links, graph
// manifolds with open tori) with its surfaces. Each table saved loads, and
// once loaded saves as bytes that load and save again as the same.
TEST(TableForgery, CensusTablesLoad) {
  TScopedModelHeap heap;
  SetMessageBoxHandler({});
  std::string closed;
  for (const TClosedCensusEntry& entry : ReadClosedCensusSample()) closed += entry.signature + "\n";
  std::string cusped;
  for (const TCensusEntry& entry : ReadCensusTable(CensusSamplePath())) cusped += entry.signature + "\n";
  ASSERT_FALSE(closed.empty());
  ASSERT_FALSE(cusped.empty());
  TOptionValues withInvariants = DefaultOptions();
  withInvariants.EnumerationOfManifoldsSearchForSurfaces = 1;
  withInvariants.EnumerationOfManifoldsDuplicateControl = 2;
  withInvariants.EnumerationOfManifoldsDuplicateControlMaxOrder = 4;
  TOptionValues withSurfaces = DefaultOptions();
  withSurfaces.EnumerationOfManifoldsSearchForSurfaces = 1;
  for (const auto& [what, text, options] :
       {std::tuple{"closed census", &closed, &withInvariants}, std::tuple{"cusped census", &cusped, &withSurfaces}}) {
    SCOPED_TRACE(what);
    TOutput output;
    TSeriesRunner runner(*options, output);
    ASSERT_EQ(runner.Run(*text), 1);
    TManifoldTable table;
    ASSERT_EQ(table.LoadBinaryBytes(runner.Table()->SaveBinaryBytes(), "census.bin"), 1) << table.LoadError();
    EXPECT_EQ(table.CountEntries(), runner.Table()->CountEntries());
    const std::string saved = table.SaveBinaryBytes();
    TManifoldTable again;
    ASSERT_EQ(again.LoadBinaryBytes(saved, "again.bin"), 1) << again.LoadError();
    EXPECT_TRUE(again.SaveBinaryBytes() == saved);
  }
}

// The forging sweep on a sample of words of a table of each kind (the whole
// sweep is slow): each forgery refused, or read into a table the program
// could have written. Strides prime to 4 meet every alignment.
TEST(TableForgery, ForgedWordsGiveARefusalOrATableThatHoldsOnlyPossibleValues) {
  TScopedModelHeap heap;
  SetMessageBoxHandler({});
  const std::vector<TForgedWord>& all = ForgedWordValues();
  const std::vector<TForgedWord> some(all.begin(), all.begin() + 4);
  ForgeTableWords(AtomsAndSurfacesTableBytes(), "atoms and surfaces", 0, 5, some);
  const std::vector<TForgedWord> few = {all[0], all[4], all[8]};
  ForgeTableWords(DuplicatesTableBytes(), "duplicate control", 1, 23, few);
  ForgeTableWords(BundleTableBytes(), "Seifert manifolds and a torus bundle", 2, 23, few);
  ForgeTableWords(CuspedTableBytes(), "cusped census", 3, 29, few);
  ForgeTableWords(SpineRecordsTableBytes(), "spine records", 0, 13, few);
  ForgeTableWords(SpineRecordsTableBytes(), "spine records without the closing block", 1, 17, few, false);
}

}  // namespace
