// Forged tables, one class of field at a time: a 32-bit word written at a
// byte of a table a series saved, and the file's hash made again. Each field
// is held against what the entry's own codes, molecule, spine and counts
// allow; a value they exclude is refused with the entry and the field, and
// the table loaded before stays as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/message_box.h"
#include "foundation/output.h"
#include "foundation/packed_record_list.h"
#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "recognition/atom_table.h"
#include "recognition/manifold_description.h"
#include "recognition/molecule_tools.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "recognition/table_atom_codes.h"
#include "support/model_heap.h"
#include "table_file_sweep_support.h"

namespace {

std::string FieldEntryPrefix(int entry) { return "entry " + std::to_string(entry + 1) + ": "; }

std::uint32_t WordAt(const std::string& bytes, std::size_t at) {
  std::uint32_t word = 0;
  for (std::size_t k = 0; k < 4; ++k) word |= std::uint32_t{static_cast<unsigned char>(bytes[at + k])} << (8 * k);
  return word;
}

// The file with byte `at` replaced, the hash made again.
std::string ForgeByte(const std::string& bytes, std::size_t at, char value, bool hashed = true) {
  std::string word = bytes.substr(at, 4);
  word[0] = value;
  return ForgeWord(bytes, at, WordAt(word, 0), hashed);
}

// The first presentation (of any entry) that passes the test, and its entry.
const TManifoldDescription* Find(const TManifoldTable& table, const std::function<bool(const TManifoldDescription&)>& test,
                                 int& entry) {
  for (int i = 0; i < table.CountEntries(); ++i)
    for (int p = 0; p < table.CountEntryPresentations(i); ++p)
      for (const TManifoldDescription* d = table.GetEntry(i, p); d != nullptr; d = d->GetNextPresentation())
        if (test(*d)) {
          entry = i;
          return d;
        }
  entry = -1;
  return nullptr;
}

std::function<bool(const TManifoldDescription&)> DescriptionOfType(int type) {
  return [type](const TManifoldDescription& d) { return d.GetPieceCode().Type() == type; };
}

class TableForgedFieldsTest : public TAtomsAndSurfacesTableTest {};

// The place of the first keyed surface of the entry's first list in the
// file, and the entry.
std::size_t SurfaceAt(const TManifoldTable& table, const std::string& bytes, int entry, int& index) {
  const TPackedRecordList& list = *table.GetEntrySurfaces(entry)->At(0);
  const std::vector<std::uint8_t> image = list.Image();
  const std::size_t at = bytes.find(std::string(image.begin(), image.end()));
  EXPECT_NE(at, std::string::npos);
  index = 0;
  while (index < list.Count() && !list.Entry(index).IsKeyed()) ++index;
  EXPECT_LT(index, list.Count());
  return at + TPackedRecordList::kHeaderBytes + TPackedRecordList::kEntryBytes * static_cast<std::size_t>(index);
}

// A Seifert atom of the graph manifold made an external or a triple vertex:
// the heading would still count two Seifert atoms.
TEST_F(TableForgedFieldsTest, AtomKindsThatNoAssembledMoleculeHoldsAreRefused) {
  const std::string& bytes = AtomsAndSurfacesTableBytes();
  int graph = -1;
  const TManifoldDescription* d = Find(table_, DescriptionOfType(kCompoundCode), graph);
  ASSERT_NE(d, nullptr);
  // The atom type word of the first atom's record: mark it and find the mark.
  TManifoldTable marked;
  ASSERT_EQ(marked.LoadBinaryBytes(bytes, "marked.bin"), 1);
  int ignored = -1;
  const TManifoldDescription* m = Find(marked, DescriptionOfType(kCompoundCode), ignored);
  const THandle atom = MoleculeVertices(*m->GetMolecule()).front();
  ASSERT_EQ(TMoleculeVertex::AtomType(atom), kSeifertAtom);
  TMoleculeVertex::SetAtomType(atom, 0x5EEDF00D);
  const std::string withMark = marked.SaveBinaryBytes();
  const std::size_t at = withMark.find(WordBytes(0x5EEDF00D));
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(WordAt(bytes, at), static_cast<std::uint32_t>(kSeifertAtom));
  ExpectForgeriesRefused(bytes, {
                           {"an external vertex", ForgeWord(bytes, at, kExternalAtom),
                            FieldEntryPrefix(graph) + "atom 1 of its molecule is an external vertex (atom type 6), which no "
                                                 "assembled molecule holds"},
                           {"a triple vertex", ForgeWord(bytes, at, kTripleAtom),
                            FieldEntryPrefix(graph) + "atom 1 of its molecule is a triple vertex (atom type 3), which no "
                                                 "assembled molecule holds"},
                       });
}

// The surfaces of the graph manifold (H_1 = Z_32, a Klein bottle): a
// characteristic no surface of its spine has, more surfaces than its spine
// has 2-cycles mod 2, a list that counts no surface at all.
TEST_F(TableForgedFieldsTest, SurfacesBeyondWhatTheSpineHoldsAreRefused) {
  const std::string& bytes = AtomsAndSurfacesTableBytes();
  int graph = -1;
  const TManifoldDescription* d = Find(table_, DescriptionOfType(kCompoundCode), graph);
  ASSERT_NE(d, nullptr);
  int index = 0;
  const std::size_t at = SurfaceAt(table_, bytes, graph, index);
  // The Klein bottle: counted once, non-orientable, characteristic 0.
  ASSERT_EQ(WordAt(bytes, at), 1u);
  ASSERT_EQ(WordAt(bytes, at + 4), 0x00010000u);
  const int vertices = d->GetComplexity();
  const std::string place = "place " + std::to_string(index + 1) + " of a list of surfaces ";
  ExpectForgeriesRefused(
      bytes,
      {
          {"S(N,-32768)", ForgeWord(bytes, at + 2, 0x80000000u),
           FieldEntryPrefix(graph) + "its surfaces hold S(N,-32768), of Euler characteristic below " +
               std::to_string(-2 * vertices) + ", which no surface of a spine of at most " + std::to_string(vertices) +
               " vertices (and twice as many edges) has"},
          {"1025 Klein bottles", ForgeWord(bytes, at + 1, 4),
           FieldEntryPrefix(graph) + "a list of its surfaces counts 1025 surfaces, more than the 1 that its spines hold "
                                "(H_1=Z_32 and 1 boundary spheres give its spines 2^1 2-cycles mod 2)"},
          {"0 surfaces", ForgeWord(bytes, at, 0),
           FieldEntryPrefix(graph) + place +
               "counts a surface 0 times, and no disconnected surface of the list has it as a component"},
      });
}

// A Klein bottle of the prism manifold with H_1 = Z_2+Z_2 made a projective
// plane: its H_1 has the summand Z_2 that RP^3 splits off, but the
// manifold is irreducible and not RP^3 itself.
TEST(TableForgedFields, ProjectivePlanesInIrreducibleManifoldsOtherThanRP3AreRefused) {
  TScopedModelHeap heap;
  SetMessageBoxHandler({});
  const std::string& bytes = SurfacesTableBytes();
  TManifoldTable table;
  ASSERT_EQ(table.LoadBinaryBytes(bytes, "surfaces.bin"), 1) << table.LoadError();
  int prism = -1;
  ASSERT_NE(Find(table, DescriptionOfType(kSeifertCode), prism), nullptr);
  ASSERT_EQ(*table.GetEntryHomology(prism), (std::vector<std::int32_t>{2, 2}));
  int index = 0;
  const std::size_t at = SurfaceAt(table, bytes, prism, index);
  // Three Klein bottles: characteristic 0, keyed.
  ASSERT_EQ(WordAt(bytes, at), 3u);
  ASSERT_EQ(WordAt(bytes, at + 4), 0x00010000u);
  ExpectForgeriesRefused(bytes, {{"RP^2", ForgeWord(bytes, at + 4, 0x00010001u),
                         FieldEntryPrefix(prism) +
                             "its surfaces hold RP^2, which splits RP^3 off a closed orientable manifold; its name "
                             "Seifert manifold (S^2,(2,1),(2,1),(2,1),(1,-1) ) is of an irreducible one other than "
                             "RP^3"}});
}

// An edge end at a table atom moved to a cusp the atom does not have (the
// molecule printer would show "Cusp 256" of an atom of two tori).
TEST_F(TableForgedFieldsTest, EdgeEndsAtCuspsTheirTableAtomLacksAreRefused) {
  const std::string& bytes = AtomsAndSurfacesTableBytes();
  // The first edge end at a table atom, in a copy of the table: mark its
  // cusp number and find the mark (the edge image keeps both ends' numbers
  // in one word).
  TManifoldTable marked;
  ASSERT_EQ(marked.LoadBinaryBytes(bytes, "marked.bin"), 1);
  THandle edge;
  int end = 0;
  int edgeIndex = 0;
  int atomIndex = 0;
  int entry = -1;
  const TManifoldDescription* d = Find(
      marked,
      [&](const TManifoldDescription& node) {
        const TObjectTable* m = node.GetMolecule();
        if (m == nullptr) return false;
        const std::vector<THandle> vertices = MoleculeVertices(*m);
        const std::vector<THandle> edges = MoleculeEdges(*m);
        for (std::size_t k = 0; k < edges.size(); ++k) {
          for (int e : {1, 2}) {
            const THandle at = TEdge::End(edges[k], e);
            if (!at.IsValid() || TMoleculeVertex::AtomType(at) != kExceptionalAtom) continue;
            edge = edges[k];
            end = e;
            edgeIndex = static_cast<int>(k) + 1;
            for (std::size_t v = 0; v < vertices.size(); ++v)
              if (static_cast<TObjectHeader*>(vertices[v]) == static_cast<TObjectHeader*>(at))
                atomIndex = static_cast<int>(v) + 1;
            return true;
          }
        }
        return false;
      },
      entry);
  ASSERT_NE(d, nullptr);
  TAtomTriple triple;
  const THandle atom = TEdge::End(edge, end);
  ASSERT_NE(TMoleculeVertex::Triple(atom, triple), 0);
  const TAtomTable& atoms = LoadAtomTable();
  const TTableRecord* record = atoms.FindTableRecord({triple.first, triple.second, 0, 0, 0});
  ASSERT_NE(record, nullptr);
  const int tori = record->GetTorusCount();
  const int slot = TMoleculeEdge::EndSlot(edge, end);
  ASSERT_GE(slot, 0);
  ASSERT_LT(slot, tori);
  const int other = TMoleculeEdge::EndSlot(edge, 3 - end);
  auto slotsWord = [&](int here) {
    const int first = end == 1 ? here : other;
    const int second = end == 1 ? other : here;
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(first)) |
           static_cast<std::uint32_t>(static_cast<std::uint16_t>(second)) << 16;
  };
  TMoleculeEdge::SetEndSlot(edge, end, 0x5EED);
  const std::string withMark = marked.SaveBinaryBytes();
  const std::string mark = WordBytes(static_cast<std::int32_t>(slotsWord(0x5EED)));
  const std::size_t at = withMark.find(mark);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(withMark.rfind(mark), at);
  ASSERT_EQ(WordAt(bytes, at), slotsWord(slot));
  const std::string prefix = FieldEntryPrefix(entry) + "edge " + std::to_string(edgeIndex) + " of its molecule ends at cusp ";
  const std::string place = " of atom " + std::to_string(atomIndex) + ", the table atom " +
                            atoms.FormatAtomName(record->GetKey()) + " of " + std::to_string(tori) + " tori";
  ExpectForgeriesRefused(bytes, {
                                    {"one cusp beyond", ForgeWord(bytes, at, slotsWord(tori)),
                                     prefix + std::to_string(tori + 1) + place},
                                    {"cusp 256", ForgeWord(bytes, at, slotsWord(255)), prefix + "256" + place},
                                });
}

// The file of an earlier release with a table atom of two tori among other
// pieces, the word that holds the cusp numbers of an edge's ends set to -1.
TEST(TableForgedFields, EdgeEndsAtCuspsTheirTableAtomLacksAreRefusedInEarlierFiles) {
  TScopedModelHeap heap;
  SetMessageBoxHandler({});
  const std::string bytes = TableFixtureBytes(TableFixtureFolder() / "census-atoms-earlier-codes.bin");
  TManifoldTable table;
  ASSERT_EQ(table.LoadBinaryBytes(bytes, "census.bin"), 1) << table.LoadError();
  TManifoldTable target;
  EXPECT_EQ(target.LoadBinaryBytes(ForgeWord(bytes, 6080, 0xFFFFFFFFu), "f.bin"), 0);
  EXPECT_EQ(target.LoadError(), "Unable to load table from 'f.bin'! entry 1: edge 4 of its molecule ends at cusp 256 "
                                "of atom 5, the table atom Q4^2_2 of 2 tori");
}

// The Klein bottle of the graph manifold (H_1 = Z_32, closed, its spines
// with one boundary sphere) made orientable: such a spine carries no
// orientable surface.
TEST_F(TableForgedFieldsTest, OrientableSurfacesInClosedManifoldsOfFiniteHomologyAreRefused) {
  const std::string& bytes = AtomsAndSurfacesTableBytes();
  int graph = -1;
  ASSERT_NE(Find(table_, DescriptionOfType(kCompoundCode), graph), nullptr);
  ASSERT_EQ(*table_.GetEntryHomology(graph), (std::vector<std::int32_t>{32}));
  int index = 0;
  const std::size_t at = SurfaceAt(table_, bytes, graph, index);
  // The orientability flag (0) and the Euler characteristic (0) of the
  // Klein bottle.
  ASSERT_EQ(WordAt(bytes, at + 2), 0u);
  const std::string tail = ", an orientable surface, which no spine of a closed manifold of finite H_1 with one "
                           "boundary sphere holds; the entry H_1=Z_32";
  ExpectForgeriesRefused(bytes, {
                                    {"T^2", ForgeWord(bytes, at + 2, 0x00000001u),
                                     FieldEntryPrefix(graph) + "its surfaces hold T^2" + tail},
                                    {"S^2", ForgeWord(bytes, at + 2, 0x00020001u),
                                     FieldEntryPrefix(graph) + "its surfaces hold S^2" + tail},
                                });
}

// The type word of S^3 and of a lens space made 0, the type of a fresh code
// that no recognition leaves in a table (the reports would list S^3 as
// "Compound Elliptic" and count the entry under no kind), the code's sum
// made again.
TEST(TableForgedFields, TypeWordsOfNoPieceAreRefused) {
  TScopedModelHeap heap;
  SetMessageBoxHandler({});
  for (const auto& [bytes, type] : {std::pair{&DuplicatesTableBytes(), kTrivialCode},
                                    std::pair{&AtomsAndSurfacesTableBytes(), kLensCode}}) {
    SCOPED_TRACE(type);
    // S^3's code is all but zeros: its type word is found by a mark.
    TManifoldTable marked;
    ASSERT_EQ(marked.LoadBinaryBytes(*bytes, "marked.bin"), 1) << marked.LoadError();
    int entry = -1;
    const TManifoldDescription* d = Find(marked, DescriptionOfType(type), entry);
    ASSERT_NE(d, nullptr);
    const TPieceCode code = d->GetPieceCode();
    TPieceCode mark = code;
    mark.SetWord(kCodeType, 0x5EEDF00D);
    const_cast<TManifoldDescription*>(d)->SetPieceCode(mark);
    const std::size_t at = marked.SaveBinaryBytes().find(WordBytes(0x5EEDF00D));
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(WordAt(*bytes, at), static_cast<std::uint32_t>(type));
    const std::size_t checksum = at - 4 * (kCodeType - kCodeChecksum);
    ASSERT_EQ(WordAt(*bytes, checksum), static_cast<std::uint32_t>(code.Word(kCodeChecksum)));
    const std::string untyped = ForgeWord(ForgeWord(*bytes, at, 0), checksum,
                                          static_cast<std::uint32_t>(code.Word(kCodeChecksum)) -
                                              static_cast<std::uint32_t>(type));
    ExpectForgeriesRefused(*bytes, {{"type 0", untyped,
                                     FieldEntryPrefix(entry) + "its kind (type code 0) is none of the piece codes"}});
  }
}

// The Seifert manifold over RP^2 with the fibres (3,2), (3,2): the second
// word of its atom's fibre (1, 0) made 2. Its H_1 (Z_6+Z_6) does not see
// it (2h = 0 over a non-orientable base); its piece code, which keeps that
// word, does.
TEST(TableForgedFields, SeifertAtomsThatTheirCodeDoesNotRepeatAreRefused) {
  TScopedModelHeap heap;
  SetMessageBoxHandler({});
  const std::string& bytes = GraphManifoldsTableBytes();
  TManifoldTable marked;
  ASSERT_EQ(marked.LoadBinaryBytes(bytes, "graph.bin"), 1) << marked.LoadError();
  int entry = -1;
  const TManifoldDescription* seifert = Find(
      marked,
      [](const TManifoldDescription& d) {
        TOutput name;
        return d.GetPieceCode().Type() == kSeifertCode && d.PrintPieceName(name) != 0 && name.Text() != nullptr &&
               std::string(name.Text()).find("(RP^2,(3,2),(3,2)") != std::string::npos;
      },
      entry);
  ASSERT_NE(seifert, nullptr);
  const THandle atom = MoleculeVertices(*seifert->GetMolecule()).front();
  int fibre = -1;
  for (int k = 0; k < TMoleculeVertex::PairCount(atom) && fibre < 0; ++k) {
    int a = 0, b = 0;
    TMoleculeVertex::PairAt(atom, k, a, b);
    if (a == 1 && b == 0) fibre = k;
  }
  ASSERT_GE(fibre, 0);
  TMoleculeVertex::SetPairAt(atom, fibre, 1, 0x5EEDF00D);
  const std::size_t at = marked.SaveBinaryBytes().find(WordBytes(0x5EEDF00D));
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(WordAt(bytes, at), 0u);
  ExpectForgeriesRefused(bytes, {{"the fibre (1,2)", ForgeWord(bytes, at, 2),
                                  FieldEntryPrefix(entry) +
                                      "the atom of its Seifert manifold (its base or fibres) disagrees with its "
                                      "piece code"}});
}

// A sorted table looks every presentation up among its entries: the code of
// a table atom under a second entry is one manifold entered twice. A table
// of arrival order enters results as they come and keeps both.
TEST_F(TableForgedFieldsTest, TableAtomsUnderTwoEntriesOfASortedTableAreRefused) {
  const std::string& bytes = AtomsAndSurfacesTableBytes();
  int atomEntry = -1;
  const TManifoldDescription* atom = Find(table_, DescriptionOfType(kTableAtomCode), atomEntry);
  ASSERT_NE(atom, nullptr);
  ASSERT_EQ(table_.GetEntry(atomEntry), atom);
  int lens = -1;
  ASSERT_NE(Find(table_, DescriptionOfType(kLensCode), lens), nullptr);
  // The lens space's entry given the atom's presentation, in arrival order
  // so that the table does not join the two.
  TManifoldTable twice;
  ASSERT_EQ(twice.LoadBinaryBytes(bytes, "twice.bin"), 1);
  twice.SetKind(kTableArrivalOrder);
  auto copy = std::make_unique<TManifoldDescription>();
  twice.GetEntry(atomEntry)->CopyTo(*copy);
  ASSERT_EQ(twice.GetEntry(lens)->GetTypeCode(), kLensCode);
  int replaced = lens;
  twice.ReplaceEntry(replaced, std::move(copy));
  std::vector<int> holders;
  for (int i = 0; i < twice.CountEntries(); ++i)
    if (twice.GetEntry(i)->GetTypeCode() == kTableAtomCode) holders.push_back(i);
  ASSERT_EQ(holders.size(), 2u);
  const std::string arrival = twice.SaveBinaryBytes();
  TManifoldTable loaded;
  EXPECT_EQ(loaded.LoadBinaryBytes(arrival, "arrival.bin"), 1) << loaded.LoadError();
  twice.SetKind(kTableSorted);
  ExpectForgeriesRefused(bytes, {{"sorted", twice.SaveBinaryBytes(),
                                  FieldEntryPrefix(holders[1]) + "its code of the table atom " +
                                      LoadAtomTable().FormatAtomName([&] {
                                        TWordQuintuple key;
                                        GetAtomCodeKey(atom->GetPieceCode(), key);
                                        return key;
                                      }()) +
                                      " is entry " + std::to_string(holders[0] + 1) +
                                      "'s too: one manifold under two entries"}});
}

// The invariant state: state sums out of time at order 3 (block C).
TEST_F(TableForgedFieldsTest, StateSumsOutOfTimeBeyondThePresentationsAreRefused) {
  const std::string& bytes = AtomsAndSurfacesTableBytes();
  constexpr std::size_t kOutOfTimeAtOrder3 = 134;
  ASSERT_EQ(WordAt(bytes, kOutOfTimeAtOrder3), 0u);
  const TDuplicateStatistics& work = table_.Statistics();
  ExpectForgeriesRefused(bytes, {{"128 out of time", ForgeWord(bytes, kOutOfTimeAtOrder3 - 3, 0x80000000u),
                         "the invariant state counts " + std::to_string(work.computed[0]) + " state sums computed, " +
                             std::to_string(work.overflow[0]) +
                             " overflowed and 128 out of time at order 3, more than the 20 that its 5 presentations "
                             "can have needed"}});
}

// Epsilon texts that no computation writes.
TEST_F(TableForgedFieldsTest, EpsilonTextsOfNoComputationAreRefused) {
  const std::string& bytes = AtomsAndSurfacesTableBytes();
  int entry = -1;
  std::string text;
  for (int i = 0; i < table_.CountEntries() && entry < 0; ++i) {
    const std::string& t = *table_.GetEntryInvariantText(i);
    if (t.find("eps+") != std::string::npos) {
      entry = i;
      text = t;
    }
  }
  ASSERT_GE(entry, 0);
  const std::size_t at = bytes.find(text);
  ASSERT_NE(at, std::string::npos);
  // "eps+6", then two line ends.
  ASSERT_EQ(text.find("eps+"), 0u);
  const std::string prefix = FieldEntryPrefix(entry) + "its epsilon invariant text is none the invariant writes: ";
  ExpectForgeriesRefused(bytes, {
                           {"eps*", ForgeByte(bytes, at + 3, '*'),
                            prefix + "the value is not followed by two line ends alone at byte 3"},
                           {"dps+", ForgeByte(bytes, at, 'd'), prefix + "the value is not one at byte 0"},
                       });
}

// The geometry words: a cusped hyperbolic atom given a geometry, a filling
// of a later presentation given another (the counts by geometry would no
// longer add up), and the prime graph manifold cached as reducible.
TEST_F(TableForgedFieldsTest, GeometryAndReducibilityOtherThanTheCodesGiveAreRefused) {
  const std::string& bytes = AtomsAndSurfacesTableBytes();
  int cusped = -1;
  const TManifoldDescription* atom = Find(table_, DescriptionOfType(kTableAtomCode), cusped);
  int graph = -1;
  const TManifoldDescription* prime = Find(table_, DescriptionOfType(kCompoundCode), graph);
  ASSERT_NE(atom, nullptr);
  ASSERT_NE(prime, nullptr);
  ASSERT_EQ(atom->GetPieceCode().Word(kCodeGeometry), 0);
  ASSERT_EQ(prime->GetPieceCode().Word(kCodeReducibleCache), 0);
  // A later presentation of the entry, the filled link L5^2_1: the count of
  // entries by geometry takes the first geometry along the presentations.
  int filledEntry = -1;
  const TManifoldDescription* filled = Find(table_, DescriptionOfType(kFreeMultiFilledAtomCode), filledEntry);
  ASSERT_NE(filled, nullptr);
  ASSERT_EQ(filled->GetPieceCode().Word(kCodeGeometry), 0);
  const std::size_t filledGeometry = CodeWordOffset(bytes, filled->GetPieceCode(), kCodeGeometry);
  const std::size_t geometry = CodeWordOffset(bytes, atom->GetPieceCode(), kCodeGeometry);
  const std::size_t cache = CodeWordOffset(bytes, prime->GetPieceCode(), kCodeReducibleCache);
  const int primeGeometry = prime->GetPieceCode().Word(kCodeGeometry);
  ExpectForgeriesRefused(bytes,
                {
                    {"S^2xR", ForgeWord(bytes, geometry, 2),
                     FieldEntryPrefix(cusped) + "its geometry 2 (S^2xR) is not the geometry its code gives, 0 (none)"},
                    {"H^2xR", ForgeWord(bytes, geometry, 4),
                     FieldEntryPrefix(cusped) + "its geometry 4 (H^2xR) is not the geometry its code gives, 0 (none)"},
                    {"a Flat filling", ForgeWord(bytes, filledGeometry, 3),
                     FieldEntryPrefix(filledEntry) + "its geometry 3 (Flat) is not the geometry its code gives, 0 (none)"},
                    {"reducible", ForgeWord(bytes, cache, 1),
                     FieldEntryPrefix(graph) + "its cached reducibility 1 is not the one its code gives, 0"},
                });
  EXPECT_EQ(primeGeometry, 1);
}

// A torus bundle whose monodromy glues no torus to itself.
TEST(TableForgedFields, MonodromiesThatAreNoGluingAreRefused) {
  TScopedModelHeap heap;
  SetMessageBoxHandler({});
  const std::string& bytes = BundleTableBytes();
  TManifoldTable table;
  ASSERT_EQ(table.LoadBinaryBytes(bytes, "bundle.bin"), 1) << table.LoadError();
  int entry = -1;
  // The Sol bundle, whose monodromy has a word (trace 8).
  const TManifoldDescription* bundle = Find(
      table,
      [](const TManifoldDescription& d) {
        std::vector<std::int32_t> w;
        std::int32_t matrix[4];
        return d.GetBundleMatrices(w, matrix) != 0 && !w.empty();
      },
      entry);
  ASSERT_NE(bundle, nullptr);
  std::vector<std::int32_t> word;
  std::int32_t m[4];
  ASSERT_EQ(bundle->GetBundleMatrices(word, m), 1);
  // The matrix follows the word and its terminating zero.
  const int first = kCodeHeaderWords + static_cast<int>(word.size()) + 1;
  const std::size_t at = CodeWordOffset(bytes, bundle->GetPieceCode(), first);
  // (7 2) (3 1) with its first entry made one less: (6 2) (3 1).
  ASSERT_EQ(std::vector<std::int32_t>(m, m + 4), (std::vector<std::int32_t>{7, 2, 3, 1}));
  ExpectForgeriesRefused(bytes, {{"a singular monodromy", ForgeWord(bytes, at, 6),
                         FieldEntryPrefix(entry) +
                             "the monodromy (6 2) (3 1) of its torus bundle has the determinant 0, not 1 or -1"}});
}

// The spine records of a table of RecognitionMode 4: the counts of boundary
// spheres and the homology made again from the record's spine, its
// signature, its geometry; with the closing block and without it.
TEST(TableForgedFields, SpineRecordsThatDisagreeWithTheirSpineAreRefused) {
  TScopedModelHeap heap;
  SetMessageBoxHandler({});
  const std::string& bytes = SpineRecordsTableBytes();
  TManifoldTable table;
  ASSERT_EQ(table.LoadBinaryBytes(bytes, "records.bin"), 1) << table.LoadError();
  int entry = -1;
  const TManifoldDescription* record = Find(
      table,
      [](const TManifoldDescription& d) {
        std::vector<std::int32_t> homology;
        return d.GetPieceCode().Type() == kSpineRecordCode && ReadPieceCodeInvariants(d.GetPieceCode(), homology) != 0 &&
               homology == std::vector<std::int32_t>{7};
      },
      entry);
  ASSERT_NE(record, nullptr);
  const TPieceCode& code = record->GetPieceCode();
  ASSERT_EQ(code.Word(17), 1);
  const std::string signature = GetPieceCodeSecondText(code);
  ASSERT_FALSE(signature.empty());
  for (bool closingBlock : {true, false}) {
    SCOPED_TRACE(closingBlock ? "with the closing block" : "without the closing block");
    const std::string genuine = closingBlock ? bytes : WithoutClosingBlock(bytes);
    const std::size_t spheres = CodeWordOffset(genuine, code, 17);
    // A compared word: the code's sum made again with it.
    const std::size_t checksum = CodeWordOffset(genuine, code, kCodeChecksum);
    const std::string threeSpheres =
        ForgeWord(ForgeWord(genuine, spheres, 3, closingBlock), checksum,
                  static_cast<std::uint32_t>(code.Word(kCodeChecksum)) + 2, closingBlock);
    const std::size_t homology = CodeWordOffset(genuine, code, code.Word(kCodeHomologyOffset) + 1);
    const std::size_t geometry = CodeWordOffset(genuine, code, kCodeGeometry);
    // In the text block behind the code (the source names hold it too).
    const std::size_t text = genuine.find(signature + '\0', CodeWordOffset(genuine, code, kCodeType));
    ASSERT_NE(text, std::string::npos);
    // Another letter of the signature alphabet.
    const char other = signature.back() == 'a' ? 'b' : 'a';
    const std::string prefix = FieldEntryPrefix(entry);
    ExpectForgeriesRefused(genuine,
                  {
                      {"3 boundary spheres", threeSpheres,
                       prefix + "its spine record counts 3 boundary spheres in word 17, outside 0 to its "
                                "molecule's count of boundary surfaces that are not tori, 1"},
                      {"H_1=Z_9", ForgeWord(genuine, homology, 9, closingBlock),
                       prefix + "its spine record keeps the homology H_1=Z_9 of its spine, which has H_1=Z_7"},
                      {"Flat", ForgeWord(genuine, geometry, 3, closingBlock),
                       prefix + "its geometry 3 (Flat) is not the geometry its code gives, 0 (none)"},
                      {"another signature", ForgeByte(genuine, text + signature.size() - 1, other, closingBlock),
                       prefix + "its spine record keeps the signature '" + signature.substr(0, signature.size() - 1) +
                           other + "', its spine has '" + signature + "'"},
                  });
  }
}

}  // namespace
