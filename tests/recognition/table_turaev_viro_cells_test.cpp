// The cells at each edge and vertex that an entry's Turaev-Viro record
// carries in a table file: written as the calculator of the record's cells
// holds them, read back checked against those cells, and absent from tables
// saved before they were written (which still load, and save them now).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "invariants/cyclotomic_number.h"
#include "invariants/spine_cell_table.h"
#include "invariants/turaev_viro_calculator.h"
#include "invariants/turaev_viro_stored_forms.h"
#include "recognition/duplicate_control.h"
#include "recognition/result_table.h"
#include "table_file_sweep_support.h"

namespace {

// A result record taken apart by its layout alone: the thirteen words, the
// outcomes and values they announce, the cells, the index arrays.
struct TRecordParts {
  std::array<std::int32_t, 13> w{};
  TSpineCellTable cells;
  std::size_t edgeCellsAt = 0;  // byte of the first edge-cell index
  std::vector<std::int32_t> edgeCells;
  std::size_t vertexCellsAt = 0;
  std::vector<std::int32_t> vertexCells;
};

std::int32_t RecordWordAt(const std::string& bytes, std::size_t at) {
  std::uint32_t u = 0;
  for (std::size_t k = 0; k < 4; ++k) u |= std::uint32_t{static_cast<unsigned char>(bytes.at(at + k))} << (8 * k);
  return static_cast<std::int32_t>(u);
}

std::vector<std::int32_t> RecordWordsAt(const std::string& bytes, std::size_t at, std::size_t n) {
  std::vector<std::int32_t> words;
  for (std::size_t k = 0; k < n; ++k) words.push_back(RecordWordAt(bytes, at + 4 * k));
  return words;
}

TRecordParts TakeRecordApart(const std::string& bytes) {
  TRecordParts parts;
  std::size_t at = 0;
  for (std::int32_t& word : parts.w) {
    word = RecordWordAt(bytes, at);
    at += 4;
  }
  for (std::size_t part = 0; part < 2; ++part) {
    if (parts.w[2 + 2 * part] != 0) at += 56;
    if (parts.w[3 + 2 * part] != 0) {
      const std::vector<std::int32_t> present = RecordWordsAt(bytes, at, 14);
      at += 56;
      for (std::int32_t p : present) {
        if (p == 0) continue;
        TStoredBytes in{bytes, at};
        TCyclotomicNumber value;
        ReadStoredForm(in, value);
        at = in.at;
      }
    }
  }
  // The cells are a cell table's stored form without its count.
  const std::string table = WordBytes(parts.w[6]) + bytes.substr(at);
  TStoredBytes in{table, 0};
  ReadStoredForm(in, parts.cells);
  at += in.at - 4;
  parts.edgeCellsAt = at;
  if (parts.w[11] != 0) {
    parts.edgeCells = RecordWordsAt(bytes, at, 3 * static_cast<std::size_t>(parts.w[9]));
    at += 12 * static_cast<std::size_t>(parts.w[9]);
  }
  parts.vertexCellsAt = at;
  if (parts.w[12] != 0) {
    parts.vertexCells = RecordWordsAt(bytes, at, 6 * static_cast<std::size_t>(parts.w[8]));
    at += 24 * static_cast<std::size_t>(parts.w[8]);
  }
  EXPECT_EQ(at, bytes.size()) << "the record goes on after its arrays";
  return parts;
}

std::string ResultRecordBytes(const TEntryTuraevViro& record) {
  std::string bytes;
  AppendTuraevViroResultRecord(bytes, record);
  return bytes;
}

// The record as the program wrote it before the arrays: words 11 and 12 0
// and nothing after the cells.
std::string RecordWithoutArrays(const std::string& bytes) {
  const TRecordParts parts = TakeRecordApart(bytes);
  std::string old = bytes.substr(0, parts.edgeCellsAt);
  old.replace(44, 8, std::string(8, '\0'));
  return old;
}

std::string ForgedRecord(std::string bytes, std::size_t at, std::int32_t value) {
  bytes.replace(at, 4, WordBytes(value));
  return bytes;
}

// The table a series of four closed manifolds saved with the duplicate
// control on, before the records carried the arrays (README.md there).
constexpr char kFixture[] = "turaev-viro-without-cell-arrays.bin";

TEST(TuraevViroRecordCells, ATableSavedWithoutTheArraysLoadsAndSavesThemAsTheCalculatorHoldsThem) {
  const std::string fixture = TableFixtureBytes(TableFixtureFolder() / kFixture);
  TManifoldTable loaded;
  ASSERT_EQ(loaded.LoadBinaryBytes(fixture, kFixture), 1) << loaded.LoadError();
  const std::string saved = loaded.SaveBinaryBytes();
  TManifoldTable again;
  ASSERT_EQ(again.LoadBinaryBytes(saved, "saved"), 1) << again.LoadError();
  ASSERT_EQ(again.CountEntries(), loaded.CountEntries());

  int records = 0;
  for (int i = 0; i < loaded.CountEntries(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const TEntryTuraevViro* record = loaded.GetEntryTuraevViro(i);
    ASSERT_EQ(record == nullptr, again.GetEntryTuraevViro(i) == nullptr);
    if (record == nullptr) continue;
    ++records;
    const std::string bytes = ResultRecordBytes(*record);
    // The fixture holds the record without the arrays, the saved table with.
    EXPECT_NE(fixture.find(RecordWithoutArrays(bytes)), std::string::npos);
    EXPECT_NE(saved.find(bytes), std::string::npos);
    const TRecordParts parts = TakeRecordApart(bytes);
    EXPECT_EQ(parts.w[11], 1);
    EXPECT_EQ(parts.w[12], 1);

    // The arrays are those of a calculator set up on the same cells.
    TTuraevViroCalculator calculator;
    calculator.Setup(parts.cells);
    ASSERT_EQ(calculator.EdgeCount(), parts.w[9]);
    ASSERT_EQ(calculator.VertexCount(), parts.w[8]);
    std::vector<std::int32_t> edgeCells;
    for (int e = 1; e <= calculator.EdgeCount(); ++e)
      for (int c : calculator.EdgeCellNumbers(e)) edgeCells.push_back(c - 1);
    std::vector<std::int32_t> vertexCells;
    for (int v = 1; v <= calculator.VertexCount(); ++v)
      for (int c : calculator.VertexCellNumbers(v)) vertexCells.push_back(c - 1);
    EXPECT_EQ(parts.edgeCells, edgeCells);
    EXPECT_EQ(parts.vertexCells, vertexCells);

    // Read back, the record keeps its values and cells: it writes itself
    // byte for byte, and so does the entry of the table loaded again.
    std::size_t at = 0;
    TEntryTuraevViroPtr read = ReadTuraevViroResultRecord(bytes, at);
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(ResultRecordBytes(*read), bytes);
    EXPECT_EQ(ResultRecordBytes(*again.GetEntryTuraevViro(i)), bytes);
  }
  // Four entries, one of them a spine with two boundary spheres, which
  // keeps no Turaev-Viro values.
  EXPECT_EQ(records, 3);
}

TEST(TuraevViroRecordCells, ForgedCellIndicesAreRefusedNamingThem) {
  TManifoldTable table;
  ASSERT_EQ(table.LoadBinary((TableFixtureFolder() / kFixture).string()), 1) << table.LoadError();
  // The record with the most cells.
  std::string bytes;
  TRecordParts parts;
  for (int i = 0; i < table.CountEntries(); ++i) {
    if (table.GetEntryTuraevViro(i) == nullptr) continue;
    const std::string b = ResultRecordBytes(*table.GetEntryTuraevViro(i));
    TRecordParts p = TakeRecordApart(b);
    if (p.cells.Count() > parts.cells.Count()) {
      bytes = b;
      parts = std::move(p);
    }
  }
  ASSERT_GE(parts.cells.Count(), 2);
  const std::int32_t cells = parts.cells.Count();
  const std::int32_t firstEdge = parts.edgeCells[0];
  const std::int32_t otherCell = firstEdge == 0 ? 1 : 0;
  const std::int32_t firstVertex = parts.vertexCells[0];
  const std::int32_t otherVertexCell = firstVertex == 0 ? 1 : 0;
  auto sides = [&](std::int32_t c) { return parts.cells.Cell(static_cast<unsigned>(c))->BoundaryLength(); };
  const std::size_t lastVertexWord = parts.vertexCellsAt + 4 * (parts.vertexCells.size() - 1);
  const struct {
    const char* what;
    std::string bytes;
    std::string message;  // empty: read
  } cases[] = {
      {"another cell at an edge", ForgedRecord(bytes, parts.edgeCellsAt, otherCell),
       "a Turaev-Viro record lists cell " + std::to_string(otherCell) + " at edge 1, place 0, where its cells give cell " +
           std::to_string(firstEdge)},
      {"an edge cell beyond the cells", ForgedRecord(bytes, parts.edgeCellsAt + 8, cells),
       "a Turaev-Viro record names cell " + std::to_string(cells) + " of " + std::to_string(cells)},
      {"a negative vertex cell", ForgedRecord(bytes, lastVertexWord, -1),
       "a Turaev-Viro record names cell -1 of " + std::to_string(cells)},
      // The cells are counted in order: the first of the two is named.
      {"another cell at a vertex", ForgedRecord(bytes, parts.vertexCellsAt, otherVertexCell),
       "a Turaev-Viro record puts cell " + std::to_string(std::min(firstVertex, otherVertexCell)) + " at " +
           std::to_string(sides(std::min(firstVertex, otherVertexCell)) + (firstVertex < otherVertexCell ? -1 : 1)) +
           " vertex places, not " + std::to_string(sides(std::min(firstVertex, otherVertexCell))) + " (its sides)"},
      {"the vertex cells cut short", bytes.substr(0, bytes.size() - 4),
       "a Turaev-Viro record names more cells than it holds"},
      // Another tetrahedral order at the first vertex (edge ends A and B
      // exchanged: places AB, BC, BD, CD, AD, AC) is another writer's choice.
      {"another tetrahedral order", [&] {
         std::string b = bytes;
         for (std::size_t j = 0; j < 6; ++j) {
           const std::size_t from = std::array<std::size_t, 6>{0, 5, 4, 3, 2, 1}[j];
           b.replace(parts.vertexCellsAt + 4 * j, 4, WordBytes(parts.vertexCells[from]));
         }
         return b;
       }(),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t at = 0;
    if (c.message.empty()) {
      TEntryTuraevViroPtr read = ReadTuraevViroResultRecord(c.bytes, at);
      EXPECT_EQ(at, c.bytes.size());
      EXPECT_EQ(ResultRecordBytes(*read), bytes);  // written again in the calculator's order
      continue;
    }
    try {
      ReadTuraevViroResultRecord(c.bytes, at);
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }

  // In a table file the reader names the fault too, and the table keeps
  // what it had.
  const std::string saved = table.SaveBinaryBytes();
  const std::size_t record = saved.find(bytes);
  ASSERT_NE(record, std::string::npos);
  TManifoldTable other;
  ASSERT_EQ(other.LoadBinaryBytes(saved, "saved"), 1) << other.LoadError();
  const int entries = other.CountEntries();
  EXPECT_EQ(other.LoadBinaryBytes(ForgeWord(saved, record + parts.edgeCellsAt,
                                            static_cast<std::uint32_t>(otherCell)), "forged"), 0);
  EXPECT_NE(other.LoadError().find("lists cell " + std::to_string(otherCell) + " at edge 1"), std::string::npos)
      << other.LoadError();
  EXPECT_EQ(other.CountEntries(), entries);
}

}  // namespace
