// The table file is its base layout, byte for byte where it is fixed,
// followed by the closing block; the program's own version-6 tables still
// load as the table their series makes now; and no single changed byte,
// with the checksum made again so that only the reader's own checks stand,
// loads a value that no table can hold.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <regex>
#include <set>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/message_box.h"
#include "foundation/output.h"
#include "model/homology_normal_form.h"
#include "presentations/triangulations/iso_sig_alphabet.h"
#include "recognition/binary_table_file.h"
#include "recognition/filling_homology.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "recognition/result_table_printer.h"
#include "recognition/table_checksum.h"
#include "series/series_runner.h"
#include "support/fresh_profile_options.h"
#include "support/model_heap.h"
#include "table_file_sweep_support.h"

namespace {

namespace fs = std::filesystem;


std::int32_t LayoutWordAt(const std::string& bytes, std::size_t at) {
  std::uint32_t u = 0;
  for (std::size_t i = 0; i < 4; ++i) u |= std::uint32_t{static_cast<unsigned char>(bytes.at(at + i))} << (8 * i);
  return static_cast<std::int32_t>(u);
}

// ---- A walk through a file as the base layout describes it ----
//
// The walk knows nothing of the program's reader: it follows the sizes and
// flags the layout gives, checks that the bytes the layout leaves to the
// writer are zero, and says where the layout's last item ends.
class TLayoutWalk {
 public:
  explicit TLayoutWalk(const std::string& bytes) : b_(bytes) {}

  std::size_t Walk() {
    EXPECT_EQ(b_.substr(0, 14), "BinFileVersion");
    at_ = 14;
    EXPECT_EQ(Word(), 5);
    EXPECT_EQ(Word(), 16);
    at_ += 3 * 56;
    EXPECT_EQ(at_, 190u);
    std::int32_t record[15];
    for (std::int32_t& w : record) w = Word();
    EXPECT_EQ(record[4], 0) << "owner view";
    for (int w = 6; w <= 8; ++w) EXPECT_EQ(record[w], 0) << "heap word " << w;
    EXPECT_EQ(at_, 250u);
    const std::int32_t names = Word();
    for (std::int32_t i = 0; i < names; ++i) Text();
    const std::int32_t entries = Word();
    for (std::int32_t i = 0; i < entries; ++i) {
      for (bool presentation = true; presentation;) {
        std::int32_t image[19];
        Node(image);
        presentation = image[18] != 0;
        while (image[12] != 0) Node(image);
      }
    }
    if (record[5] == 8) Store();
    return at_;
  }

  int nodes = 0, molecules = 0, vertices = 0, edges = 0, records = 0, values = 0, cells = 0;

 private:
  std::int32_t Word() {
    const std::int32_t w = LayoutWordAt(b_, at_);
    at_ += 4;
    return w;
  }
  std::string Text() {
    const std::size_t end = b_.find('\0', at_);
    EXPECT_NE(end, std::string::npos);
    std::string text = b_.substr(at_, end - at_);
    at_ = end + 1;
    return text;
  }
  // The bytes of a record image outside the places given are zero.
  void ExpectZeroOutside(std::size_t start, std::size_t n, const std::vector<std::pair<std::size_t, std::size_t>>& used,
                         const char* what) {
    for (std::size_t k = 0; k < n; ++k) {
      bool inside = false;
      for (const auto& [from, to] : used) inside = inside || (k >= from && k < to);
      if (!inside) {
        EXPECT_EQ(b_.at(start + k), '\0') << what << " byte " << k;
      }
    }
  }

  void Node(std::int32_t image[19]) {
    ++nodes;
    for (int k = 0; k < 19; ++k) image[k] = Word();
    EXPECT_EQ(image[5], 0) << "word 5 (its text is not stored)";
    EXPECT_EQ(image[10], 1) << "the piece code";
    if (image[1] != 0) Text();
    if (image[2] != 0) at_ += static_cast<std::size_t>(LayoutWordAt(b_, at_));
    const std::int32_t codeWords = Word();
    EXPECT_GE(codeWords, 16);
    at_ += 4 * static_cast<std::size_t>(codeWords - 1);
    if (image[11] != 0) Molecule();
    const std::int32_t lines = Word();
    for (std::int32_t k = 0; k < lines; ++k) Text();
    const std::int32_t sources = Word();
    at_ += 4 * static_cast<std::size_t>(sources);
    EXPECT_EQ(Word(), 2 * sources);
    at_ += 8 * static_cast<std::size_t>(sources);
    if (image[16] != 0) Text();
    if (image[17] != 0) Text();
    if (image[4] != 0 || image[6] != 0 || image[7] != 0) Record(image[4] != 0);
    if (image[6] != 0) at_ += 4 * static_cast<std::size_t>(Word());
    if (image[7] != 0) at_ += 4 * static_cast<std::size_t>(Word());
  }

  void Molecule() {
    ++molecules;
    EXPECT_EQ(Word(), 356);
    EXPECT_EQ(Word(), 0);
    const std::int32_t v = Word();
    const std::int32_t e = Word();
    const std::size_t image = at_;
    EXPECT_EQ(LayoutWordAt(b_, image + 8 + 4 * 14), v);
    EXPECT_EQ(LayoutWordAt(b_, image + 8 + 4 * 15), e);
    ExpectZeroOutside(image, 340, {{8, 136}, {264, 268}, {280, 340}}, "molecule image");
    at_ += 340;
    for (std::int32_t i = 0; i < v; ++i) {
      ++vertices;
      const std::int32_t size = Word();
      EXPECT_EQ(Word(), i + 1) << "identity";
      const std::int32_t pairs = Word();
      EXPECT_EQ(size, 112 + 8 * pairs);
      const std::int32_t type = LayoutWordAt(b_, at_ + 44);
      EXPECT_TRUE(type >= 1 && type <= 7) << type;
      ExpectZeroOutside(at_, 100, {{12, 20}, {44, 48}, {60, 70}, {72, 92}}, "vertex image");
      at_ += 100 + 8 * static_cast<std::size_t>(pairs);
    }
    for (std::int32_t i = 0; i < e; ++i) {
      ++edges;
      EXPECT_EQ(Word(), 92);
      Word();
      for (std::size_t end : {40u, 44u}) {
        const std::int32_t id = LayoutWordAt(b_, at_ + end);
        EXPECT_TRUE(id >= 0 && id <= v) << "end " << id;
      }
      ExpectZeroOutside(at_, 84, {{12, 16}, {40, 48}, {52, 56}, {60, 76}, {80, 84}}, "edge image");
      at_ += 84;
    }
  }

  // The result record: thirteen words, then what they announce.
  void Record(bool present) {
    const std::size_t start = at_;
    std::int32_t w[13];
    for (std::int32_t& word : w) word = Word();
    if (!present) {
      for (std::int32_t word : w) EXPECT_EQ(word, 0);
      return;
    }
    ++records;
    for (int part = 0; part < 2; ++part) {
      if (w[2 + 2 * part] != 0) at_ += 56;
      if (w[3 + 2 * part] != 0) {
        std::int32_t present14[14];
        for (std::int32_t& p : present14) p = Word();
        for (std::int32_t p : present14) {
          if (p == 0) continue;
          ++values;
          std::int32_t o[10];
          for (std::int32_t& word : o) word = Word();
          if (o[0] != 0) {
            std::int32_t s[8];
            for (std::int32_t& word : s) word = Word();
            if (s[7] != 0) at_ += 8 * static_cast<std::size_t>(s[0] / 2);
          }
          if (o[6] != 0) at_ += 16 * static_cast<std::size_t>(o[7]);
        }
      }
    }
    for (std::int32_t c = 0; c < w[6]; ++c) {
      ++cells;
      at_ += 4;
      const std::int32_t length = Word();
      at_ += 8 + 4 * static_cast<std::size_t>(std::max(length, 0));
    }
    if (w[11] != 0) at_ += 12 * static_cast<std::size_t>(w[9]);
    if (w[12] != 0) at_ += 24 * static_cast<std::size_t>(w[8]);
    EXPECT_GT(at_, start);
  }

  void Store() {
    EXPECT_EQ(Word(), 512);
    Word();
    ExpectZeroOutside(at_, 32, {{0, 20}, {24, 28}}, "current diagram");
    at_ += 32;
    at_ += 4 * 513;
    std::size_t total = 0;
    for (int k = 0; k < 513; ++k) total += static_cast<std::size_t>(Word());
    at_ += 16 * total;
  }

  const std::string& b_;
  std::size_t at_ = 0;
};

}  // namespace

// A reader of the base layout meets every item where the layout puts it,
// finds the bytes it ignores zero, and stops right before this program's
// closing block.
TEST(TableFileLayout, TheFileIsTheBaseLayoutFollowedByTheClosingBlock) {
  TScopedModelHeap heap;
  for (const std::string* bytes : {&DuplicatesTableBytes(), &HeegaardTableBytes()}) {
    TLayoutWalk walk(*bytes);
    const std::size_t end = walk.Walk();
    EXPECT_EQ(bytes->substr(end, 14), "TableExtension");
    EXPECT_EQ(end, SplitTableFile(*bytes).table.size());
    // The block ends with its size and the hash.
    EXPECT_EQ(static_cast<std::size_t>(LayoutWordAt(*bytes, bytes->size() - 12)), bytes->size() - end);
    EXPECT_GT(walk.nodes, 0);
    EXPECT_GT(walk.molecules, 0);
    EXPECT_GT(walk.vertices, 0);
  }
  // A node with references and no Turaev-Viro values writes a zero record
  // (the walk checks its 52 bytes).
  TManifoldTable small;
  for (const auto& [p, q] : {std::pair{7, 2}, std::pair{5, 2}}) {
    auto lens = std::make_unique<TManifoldDescription>();
    lens->SetLensCode(p, q);
    lens->SetComplexity(3);
    int index = -1;
    small.LookUp(index, std::move(lens));
  }
  small.GetEntry(1)->AddReference(small.GetEntry(0), 2, true);
  const std::string smallBytes = small.SaveBinaryBytes();
  TLayoutWalk zeroRecord(smallBytes);
  EXPECT_EQ(smallBytes.substr(zeroRecord.Walk(), 14), "TableExtension");
  EXPECT_EQ(zeroRecord.records, 0);
  TManifoldTable smallLoaded;
  ASSERT_EQ(smallLoaded.LoadBinaryBytes(smallBytes, "small"), 1) << smallLoaded.LoadError();
  EXPECT_EQ(smallLoaded.GetEntry(1)->GetReference(0, 0), smallLoaded.GetEntry(0));

  TLayoutWalk duplicates(DuplicatesTableBytes());
  duplicates.Walk();
  // Every entry of the duplicate control keeps its values, and every order
  // done has its value record.
  EXPECT_EQ(duplicates.records, 6);
  EXPECT_GT(duplicates.values, 0);
  EXPECT_GT(duplicates.cells, 0);
  EXPECT_GT(duplicates.edges, 0);
}

namespace {

// The table as a series prints it, with the sources of every presentation.
std::string PrintedForLayout(TManifoldTable& table) {
  TOutput output;
  TResultTableStyle style;
  style.sourceList = true;
  PrintResultTable(output, table, style);
  return output.Text();
}

// The text without its counts of added balls ("#2D^3").
std::string WithoutAddedBalls(const std::string& text) {
  static const std::regex balls(" *#[0-9]+D\\^3");
  return std::regex_replace(text, balls, "");
}

}  // namespace

// The two files were saved by the program's version 6; they load without a
// warning (they carry their checksum) as the table their series makes now,
// but for the added balls: the program then counted those that its moves
// had filled in, and it now counts the spine's boundary spheres (the
// Heegaard spines have two: "#1D^3"), so the old entries keep the count
// they were saved with.
TEST(TableFileLayout, TablesOfTheProgramsOwnVersion6StillLoad) {
  TScopedModelHeap heap;
  struct TCase {
    const char* file;
    const std::string* made;
  };
  for (const TCase& c :
       {TCase{"v6-duplicates.bin", &DuplicatesTableBytes()}, TCase{"v6-heegaard.bin", &HeegaardTableBytes()}}) {
    SCOPED_TRACE(c.file);
    const std::string old = TableFixtureBytes(TableFixtureFolder() / c.file);
    ASSERT_EQ(LayoutWordAt(old, 14), 6);
    // A changed byte is refused by the checksum, which cannot say where.
    for (const std::size_t at : {std::size_t{100}, old.size() / 2}) {
      std::string damaged = old;
      damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
      TManifoldTable refused;
      ASSERT_EQ(refused.LoadBinaryBytes(damaged, c.file), 0);
      EXPECT_NE(refused.LoadError().find("the file is damaged"), std::string::npos) << refused.LoadError();
      EXPECT_EQ(refused.LoadError().find(" at byte "), std::string::npos) << refused.LoadError();
    }
    ClearMessageBoxLog();
    TManifoldTable loaded;
    ASSERT_EQ(loaded.LoadBinaryBytes(old, c.file), 1) << loaded.LoadError();
    EXPECT_TRUE(MessageBoxLog().empty());
    TManifoldTable now;
    ASSERT_EQ(now.LoadBinaryBytes(*c.made, "now"), 1) << now.LoadError();
    EXPECT_EQ(PrintedForLayout(loaded), WithoutAddedBalls(PrintedForLayout(now)));
    ASSERT_EQ(loaded.CountEntries(), now.CountEntries());
    for (int i = 0; i < now.CountEntries(); ++i) {
      EXPECT_EQ(*loaded.GetEntryInvariantText(i), *now.GetEntryInvariantText(i)) << i;
      EXPECT_EQ(loaded.GetEntryHomology(i) == nullptr, now.GetEntryHomology(i) == nullptr) << i;
      EXPECT_EQ(loaded.GetEntryTuraevViro(i) == nullptr, now.GetEntryTuraevViro(i) == nullptr) << i;
      EXPECT_EQ(*loaded.GetEntryDuplicates(i), *now.GetEntryDuplicates(i)) << i;
    }
    EXPECT_EQ(loaded.DiagramStore().CountStoredDiagrams(), now.DiagramStore().CountStoredDiagrams());
    EXPECT_EQ(loaded.DiagramStore().SeriesCounter(), now.DiagramStore().SeriesCounter());
    EXPECT_EQ(loaded.DiagramStore().CurrentDiagram().Kind(), now.DiagramStore().CurrentDiagram().Kind());
    // Saved now, it is a table of the present layout, and reads back as it.
    const std::string saved = loaded.SaveBinaryBytes();
    EXPECT_EQ(LayoutWordAt(saved, 14), 5);
    TManifoldTable again;
    ASSERT_EQ(again.LoadBinaryBytes(saved, "saved"), 1) << again.LoadError();
    EXPECT_EQ(again.SaveBinaryBytes(), saved);
  }
}

// Every thirteenth byte of each kind of file (every byte in the slow
// tests): what loads is a change of a text, a count, a value that any table
// may hold (an item number, a Turaev-Viro value), or of a byte the layout
// leaves to the writer, which reads as the same table.
TEST(TableFileLayout, NoChangedByteLoadsAValueThatNoTableHolds) {
  TScopedModelHeap heap;
  SetMessageBoxHandler({});
  EXPECT_GT(SweepTableFile(DuplicatesTableBytes(), true, "current layout", 13), 0);
  SweepTableFile(TableFixtureBytes(TableFixtureFolder() / "v6-duplicates.bin"), true, "version 6", 13);
  SweepTableFile(TableFixtureBytes(OlderLayoutTableFile()), false, "older layout", 13);
  SweepTableFile(HeegaardTableBytes(), true, "current layout with a store", 41);
  SweepTableFile(SurfacesTableBytes(), true, "current layout with surfaces", 7);
  SweepTableFile(TableFixtureBytes(TableFixtureFolder() / "v5-homology-in-closing-block.bin"), true,
                 "current layout saved before it held the homology", 13);
  SweepTableFile(TableFixtureBytes(TableFixtureFolder() / "v6-heegaard.bin"), true, "version 6 with a store", 41);
}

namespace {

// The bytes with the word at `at` replaced and the checksum at the end made
// again: only the reader's own checks of the value stand.
std::string WithWordAt(std::string bytes, std::size_t at, std::int32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    bytes.at(at + i) = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  const std::size_t end = bytes.size() - 8;
  const std::uint64_t hash = Fnv1a64(std::string_view(bytes).substr(0, end));
  for (std::size_t k = 0; k < 8; ++k) bytes[end + k] = static_cast<char>((hash >> (8 * k)) & 0xFF);
  return bytes;
}

}  // namespace

// Every word of the closing block is checked for its range, also under a
// checksum made again: the series' last item (whose successor must still be
// a number) and the series named only with an item, the second number of a
// molecule edge (-1 or a number of a torus or component), and the time
// limit of an entry's Turaev-Viro values (none without values, and one that
// the setting can hold).
TEST(TableFileLayout, ClosingBlockWordsOutsideTheirRangeAreRefused) {
  TScopedModelHeap heap;
  const std::string& bytes = DuplicatesTableBytes();
  const std::size_t contents = bytes.rfind("TableExtension") + 14 + 4;
  ASSERT_EQ(LayoutWordAt(bytes, contents), 6);  // six items done
  ASSERT_NE(LayoutWordAt(bytes, contents + 4), 0);
  const std::size_t edgeName = bytes.find(std::string("Virtual edge1\0", 14), contents);
  ASSERT_NE(edgeName, std::string::npos);
  const std::size_t secondNumber = edgeName + 14;
  ASSERT_EQ(LayoutWordAt(bytes, secondNumber), 1);

  // A table of one entry with an invariant text and no Turaev-Viro values:
  // its time limit (two words) follows the text and the place of its
  // duplicates.
  TManifoldTable lens;
  auto d = std::make_unique<TManifoldDescription>();
  d->SetLensCode(7, 2);
  d->SetComplexity(3);
  int index = -1;
  lens.LookUp(index, std::move(d));
  lens.SetEntryInvariantText(0, "tv");
  const std::string lensBytes = lens.SaveBinaryBytes();
  const std::size_t timeLimit = lensBytes.find(std::string("tv\0", 3), lensBytes.rfind("TableExtension")) + 3 + 4;
  ASSERT_EQ(LayoutWordAt(lensBytes, timeLimit), 0);
  ASSERT_EQ(LayoutWordAt(lensBytes, timeLimit + 4), 0);

  struct TCase {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const TCase cases[] = {
      {"last item", WithWordAt(bytes, contents, INT32_MAX),
       "the number of the last item done 2147483647 is outside 0..2147483646"},
      {"series without item", WithWordAt(bytes, contents, 0), "is named without an item done"},
      {"negative second number", WithWordAt(bytes, secondNumber, -7), "an edge's second number -7 is outside -1..65535"},
      {"large second number", WithWordAt(bytes, secondNumber, INT32_MAX),
       "an edge's second number 2147483647 is outside -1..65535"},
      {"time limit without values", WithWordAt(lensBytes, timeLimit, 7),
       "an entry without Turaev-Viro values keeps the time limit 7"},
      {"time limit no setting gives", WithWordAt(lensBytes, timeLimit + 4, INT32_MAX), "which no setting gives"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TManifoldTable target;
    EXPECT_EQ(target.LoadBinaryBytes(c.bytes, "forged.bin"), 0);
    EXPECT_NE(target.LoadError().find(c.message), std::string::npos) << target.LoadError();
  }
}
