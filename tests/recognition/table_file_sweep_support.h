// Tables for the tests of the table file, and the sweep of single changed
// bytes: tables made by series, the files of earlier releases, and what a
// table can hold, checked from outside the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/message_box.h"
#include "recognition/result_table.h"
#include "support/model_heap.h"

class TPieceCode;

// The table of a series of lens spaces, Seifert manifolds and a table atom
// with the duplicate control's texts and Turaev-Viro values up to order 5
// (L(7,1) and L(7,2) have equal homology and epsilon invariants and are
// compared by them): the series that made tests/data/tables/v6-duplicates.bin
// with version 6.
const std::string& DuplicatesTableBytes();
// The table of a Heegaard diagram enumeration, with its diagram store (the
// series of tests/data/tables/v6-heegaard.bin).
const std::string& HeegaardTableBytes();
// The table of a series that searched its entries for surfaces (three Klein
// bottles; a torus and two projective planes; none).
const std::string& SurfacesTableBytes();

// The table of a series that searched for surfaces and kept the duplicate
// control's values up to order 5: Q2_1 with its presentations as the filled
// links L5^2_1 and Q4^2_2, L(5,2), and a graph manifold with H_1=Z_32 and a
// Klein bottle.
const std::string& AtomsAndSurfacesTableBytes();

// A series of closed census manifolds with a torus bundle among their
// presentations, searched for surfaces.
const std::string& BundleTableBytes();
// A series of cusped census manifolds (table atoms with open tori), searched
// for surfaces.
const std::string& CuspedTableBytes();
// A series of closed census graph manifolds with the default settings:
// Seifert manifolds (one over RP^2 with the fibres (3,2), (3,2)) among
// them, and a lens space.
const std::string& GraphManifoldsTableBytes();
// A series run with EnumerationOfManifoldsRecognitionMode=4, whose entries
// are spine records with their homology, texts and signatures.
const std::string& SpineRecordsTableBytes();

std::string TableFixtureBytes(const std::filesystem::path& path);
// tests/data/tables.
std::filesystem::path TableFixtureFolder();
// A table saved in the layout this program wrote as version 5 before.
std::filesystem::path OlderLayoutTableFile();

// A description of every value a loaded table shows that no table holds;
// empty when there is none.
std::string ImpossibleValues(TManifoldTable& table);

// Every stride-th byte of the file changed once (the mask turns with the
// place), the hash at its end made again where it has one: refused, or read
// into a table whose every value is one that a table holds and that saves
// and reads back (gtest failures otherwise). The number of changes that
// loaded.
int SweepTableFile(const std::string& bytes, bool hashed, const char* what, std::size_t stride);

// The bytes with the 32-bit little-endian `value` at byte `at` (any
// alignment) and, when `hashed`, the hash at the end of the file made again
// over the rest.
std::string ForgeWord(std::string bytes, std::size_t at, std::uint32_t value, bool hashed = true);
// The file without its closing block: the same table in the base layout
// alone.
std::string WithoutClosingBlock(const std::string& bytes);

// The 4 bytes of a 32-bit word as a table file holds it (little-endian).
std::string WordBytes(std::int32_t value);
// The place in the file of word `word` of a piece code: its words from the
// type to the end of its compared part stand once in the file (a gtest
// failure otherwise), the others around them.
std::size_t CodeWordOffset(const std::string& bytes, const TPieceCode& code, int word);

// A forged file, and the message that refuses it (without "Unable to load
// table from 'f.bin'! ").
struct TForgedTable {
  std::string what;
  std::string bytes;
  std::string message;
};
// Each forged file refused with its message, loaded as 'f.bin' into a table
// that holds the genuine one, which stays as it was (gtest failures
// otherwise).
void ExpectForgeriesRefused(const std::string& genuine, const std::vector<TForgedTable>& forgeries);

// A forged value of a 32-bit word from the word it replaces.
using TForgedWord = std::uint32_t (*)(std::uint32_t);
// One more, one less, 0, 1, -1, 3, 0xFE, a bit flipped, 2^31 - 1, 2^24.
const std::vector<TForgedWord>& ForgedWordValues();

// The 32-bit word at every stride-th byte from `first` (any alignment) of a
// file that ends with its hash replaced by each value in turn, the hash made
// again: each forged file is refused with its reason, the table loaded
// before kept whole, or read into a table whose every value is one that a
// table holds and whose saved bytes read back and save again as the same
// bytes (gtest failures otherwise). The number of forgeries that loaded.
// With `closingBlock` false the sweep runs over the file without its
// closing block (and so without a hash).
int ForgeTableWords(const std::string& bytes, const char* what, std::size_t first, std::size_t stride,
                    const std::vector<TForgedWord>& values, bool closingBlock = true);

// A test that starts with the table of atoms and surfaces loaded into
// `table_`, and no message box shown.
class TAtomsAndSurfacesTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageBoxHandler({});
    ASSERT_EQ(table_.LoadBinaryBytes(AtomsAndSurfacesTableBytes(), "genuine.bin"), 1) << table_.LoadError();
  }
  TScopedModelHeap heap_;
  TManifoldTable table_;
};
