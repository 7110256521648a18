// A reader of the table file's base layout, written from the layout alone
// (field by field, sizes and flags as the layout gives them, nothing of the
// program's own reader or writer), and what it finds in the files this
// program saves: every field a table holds stands in its place, the
// surfaces of an entry as its head's code list and the entry's first
// homology as the invariant block of its presentations' piece codes. A file
// cut before the closing block therefore still gives both.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/output.h"
#include "foundation/packed_record_list.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "recognition/result_table_printer.h"
#include "series/series_runner.h"
#include "support/fresh_profile_options.h"
#include "support/model_heap.h"
#include "table_file_sweep_support.h"

namespace {

// ---- The layout's items ----

struct TFileList {
  std::int32_t count = 0;
  std::vector<std::array<std::int16_t, 8>> entries;  // multiplicity, keys, type, four slots
};

struct TFileMolecule {
  std::int32_t vertices = 0;
  std::int32_t edges = 0;
};

struct TFileNode {
  std::array<std::int32_t, 19> image{};
  std::string name;
  std::vector<TFileList> codeList;  // the members of the set (field 2)
  std::vector<std::int32_t> code;   // the piece code's words, the size first
  TFileMolecule molecule;
  std::vector<std::string> moveLines;
  std::vector<std::int32_t> sourceNames;
  std::vector<std::int32_t> sourcePositions;
  std::string entryText;
  std::string spineText;
  bool record = false;  // Turaev-Viro values (field 4)
  std::vector<std::int32_t> references;
  std::vector<std::int32_t> referenceValues;
};

// A presentation: its first node and the connected-sum summands behind it.
using TFilePresentation = std::vector<TFileNode>;

struct TFileTable {
  std::array<std::int32_t, 15> record{};
  std::vector<std::string> names;
  std::vector<std::vector<TFilePresentation>> entries;
  std::size_t end = 0;  // where the layout's last item ends
};

// ---- The reader ----

class TBaseLayoutReader {
 public:
  explicit TBaseLayoutReader(std::string_view bytes) : b_(bytes) {}

  TFileTable Read() {
    TFileTable t;
    if (Bytes(14) != "BinFileVersion") Fault("key");
    if (Word() != 5) Fault("version");
    Word();              // 16
    Skip(3 * 14 * 4);    // three invariant-state blocks of 14 words
    for (std::int32_t& w : t.record) w = Word();
    const std::int32_t names = Word();
    for (std::int32_t i = 0; i < names && ok_; ++i) t.names.push_back(Text());
    const std::int32_t entries = Word();
    for (std::int32_t i = 0; i < entries && ok_; ++i) {
      std::vector<TFilePresentation> entry;
      for (bool more = true; more && ok_;) {
        TFilePresentation presentation{Node()};
        more = presentation.front().image[18] != 0;
        while (ok_ && presentation.back().image[12] != 0) presentation.push_back(Node());
        entry.push_back(std::move(presentation));
      }
      t.entries.push_back(std::move(entry));
    }
    if (t.record[5] == 8) Store();
    t.end = at_;
    return t;
  }

  bool Ok() const { return ok_; }
  const std::string& Failure() const { return failure_; }

 private:
  void Fault(const std::string& what) {
    if (ok_) failure_ = what + " at byte " + std::to_string(at_);
    ok_ = false;
    at_ = b_.size();
  }
  std::string_view Bytes(std::size_t n) {
    if (!ok_ || n > b_.size() - at_) {
      Fault("the file ends");
      return {};
    }
    const std::string_view part = b_.substr(at_, n);
    at_ += n;
    return part;
  }
  void Skip(std::size_t n) { Bytes(n); }
  std::int32_t Word() {
    const std::string_view w = Bytes(4);
    if (w.size() != 4) return 0;
    std::uint32_t u = 0;
    for (std::size_t k = 0; k < 4; ++k) u |= std::uint32_t{static_cast<unsigned char>(w[k])} << (8 * k);
    return static_cast<std::int32_t>(u);
  }
  std::int16_t Half() {
    const std::string_view h = Bytes(2);
    if (h.size() != 2) return 0;
    return static_cast<std::int16_t>(static_cast<unsigned char>(h[0]) | (static_cast<unsigned char>(h[1]) << 8));
  }
  std::string Text() {
    const std::size_t nul = b_.find('\0', at_);
    if (!ok_ || nul == std::string_view::npos) {
      Fault("a text without its NUL");
      return {};
    }
    std::string text(b_.substr(at_, nul - at_));
    at_ = nul + 1;
    return text;
  }
  std::vector<std::int32_t> Words(std::int32_t n) {
    std::vector<std::int32_t> words;
    if (n < 0 || static_cast<std::size_t>(n) > (b_.size() - at_) / 4) {
      Fault("a count");
      return words;
    }
    for (std::int32_t k = 0; k < n; ++k) words.push_back(Word());
    return words;
  }

  // A packed record list: size, count, 16 bytes per entry (at least one).
  TFileList List() {
    TFileList list;
    const std::int32_t size = Word();
    list.count = Word();
    const std::int32_t slots = list.count > 0 ? list.count : 1;
    if (size != 8 + 16 * slots) Fault("a list's size");
    for (std::int32_t k = 0; k < slots && ok_; ++k) {
      std::array<std::int16_t, 8> entry{};
      for (std::int16_t& field : entry) field = Half();
      if (k < list.count) list.entries.push_back(entry);
    }
    return list;
  }

  // The code list: a set's image, as many bytes as its size word says.
  std::vector<TFileList> CodeList() {
    const std::size_t start = at_;
    const std::int32_t size = Word();
    const std::int32_t count = Word();
    std::vector<TFileList> members;
    for (std::int32_t m = 0; m < count && ok_; ++m) members.push_back(List());
    if (size < 0 || at_ > start + static_cast<std::size_t>(size)) Fault("a code list's size");
    Skip(start + static_cast<std::size_t>(size) - at_);  // the padding
    return members;
  }

  TFileMolecule Molecule() {
    TFileMolecule m;
    if (Word() != 356) Fault("a molecule block's size");
    Word();
    m.vertices = Word();
    m.edges = Word();
    Skip(340);
    for (std::int32_t v = 0; v < m.vertices && ok_; ++v) {
      const std::int32_t size = Word();
      Word();  // identity
      const std::int32_t pairs = Word();
      if (size != 112 + 8 * pairs) Fault("a vertex record's size");
      Skip(100 + 8 * static_cast<std::size_t>(pairs));
    }
    for (std::int32_t e = 0; e < m.edges && ok_; ++e) {
      if (Word() != 92) Fault("an edge record's size");
      Skip(88);
    }
    return m;
  }

  // The Turaev-Viro result record and what its words announce.
  void Record() {
    std::array<std::int32_t, 13> w{};
    for (std::int32_t& word : w) word = Word();
    for (int part = 0; part < 2 && ok_; ++part) {
      if (w[static_cast<std::size_t>(2 + 2 * part)] != 0) Skip(56);
      if (w[static_cast<std::size_t>(3 + 2 * part)] != 0) {
        const std::vector<std::int32_t> orders = Words(14);
        for (std::int32_t present : orders) {
          if (present == 0) continue;
          const std::vector<std::int32_t> o = Words(10);
          if (!ok_) return;
          if (o[0] != 0) {
            const std::vector<std::int32_t> sub = Words(8);
            if (ok_ && sub[7] != 0) Skip(8 * static_cast<std::size_t>(sub[0] / 2));
          }
          if (o[6] != 0) Skip(16 * static_cast<std::size_t>(o[7]));
        }
      }
    }
    for (std::int32_t item = 0; item < w[6] && ok_; ++item) {
      const std::vector<std::int32_t> i = Words(4);
      if (ok_ && i[1] > 0) Skip(4 * static_cast<std::size_t>(i[1]));
    }
    if (w[11] != 0) Skip(12 * static_cast<std::size_t>(w[9]));
    if (w[12] != 0) Skip(24 * static_cast<std::size_t>(w[8]));
  }

  TFileNode Node() {
    TFileNode n;
    for (std::int32_t& w : n.image) w = Word();
    if (n.image[1] != 0) n.name = Text();
    if (n.image[2] != 0) n.codeList = CodeList();
    if (n.image[10] != 0) {
      const std::int32_t size = Word();
      n.code.push_back(size);
      for (std::int32_t w : Words(size - 1)) n.code.push_back(w);
    }
    if (n.image[11] != 0) n.molecule = Molecule();
    const std::int32_t lines = Word();
    for (std::int32_t k = 0; k < lines && ok_; ++k) n.moveLines.push_back(Text());
    n.sourceNames = Words(Word());
    n.sourcePositions = Words(Word());
    if (n.image[16] != 0) n.entryText = Text();
    if (n.image[17] != 0) n.spineText = Text();
    if (n.image[4] != 0 || n.image[6] != 0 || n.image[7] != 0) {
      n.record = n.image[4] != 0;
      Record();
      if (n.image[6] != 0) n.references = Words(Word());
      if (n.image[7] != 0) n.referenceValues = Words(Word());
    }
    return n;
  }

  void Store() {
    Word();
    Word();
    Skip(32);
    Skip(4 * 513);
    std::size_t records = 0;
    for (std::int32_t count : Words(513)) records += static_cast<std::size_t>(count);
    Skip(16 * records);
  }

  std::string_view b_;
  std::size_t at_ = 0;
  bool ok_ = true;
  std::string failure_;
};

// ---- What a piece code's words mean ----

// The invariant block (word 4: its word offset; the count, then the
// values); false when there is none.
bool CodeInvariants(const std::vector<std::int32_t>& code, std::vector<std::int32_t>& values) {
  if (code.size() < 16 || code[4] <= 0) return false;
  const auto at = static_cast<std::size_t>(code[4]);
  if (at >= code.size() || code[at] < 0 || at + 1 + static_cast<std::size_t>(code[at]) > code.size()) return false;
  values.assign(code.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                code.begin() + static_cast<std::ptrdiff_t>(at) + 1 + code[at]);
  return true;
}

// Word 1 is the wrapping sum of words 11 up to the compared length (word 2,
// or the whole code); word 11 caches the reducibility (-1, 0 or 1).
bool ChecksumIsTheSumOfTheComparedWords(const std::vector<std::int32_t>& code) {
  const std::size_t n = code[2] > 0 ? static_cast<std::size_t>(code[2]) : code.size();
  std::uint32_t rest = 0;
  for (std::size_t i = 12; i < n; ++i) rest += static_cast<std::uint32_t>(code[i]);
  for (std::int32_t cache : {-1, 0, 1})
    if (static_cast<std::uint32_t>(code[1]) == rest + static_cast<std::uint32_t>(cache)) return true;
  return false;
}

bool SameList(const TFileList& file, const TPackedRecordList& list) {
  if (file.count != list.Count()) return false;
  for (int k = 0; k < list.Count(); ++k) {
    const TPackedRecordEntry& e = list.Entry(k);
    const std::array<std::int16_t, 8> expected{static_cast<std::int16_t>(e.multiplicity), e.key1, e.key2, e.type,
                                              e.neighbours[0], e.neighbours[1], e.neighbours[2], e.neighbours[3]};
    if (file.entries[static_cast<std::size_t>(k)] != expected) return false;
  }
  return true;
}

// ---- The tables ----

TOptionValues SurfaceAndDuplicateOptions() {
  TOptionValues options = DefaultOptions();
  options.EnumerationOfManifoldsSearchForSurfaces = 1;
  options.EnumerationOfManifoldsDuplicateControl = 2;
  options.EnumerationOfManifoldsDuplicateControlMaxOrder = 5;
  options.OptionsOutputMoveList = 1;
  return options;
}

// Three Klein bottles (a Seifert manifold), a torus and two projective
// planes (RP^3), no surface (L(5,2)), the two lens spaces L(7,1) and
// L(7,2) that only the Turaev-Viro invariants tell apart, and the figure
// eight knot's exterior with its open torus.
constexpr char kSeries[] = "cPcbbbqxh\ncPcbbbahh\nbkaajn\ncMcabbjqw\ncMcabbgqs\ncPcbbbiht\n";

const std::string& SeriesTableBytes() {
  static const std::string bytes = [] {
    TOutput output;
    TSeriesRunner runner(SurfaceAndDuplicateOptions(), output);
    EXPECT_EQ(runner.Run(kSeries), 1);
    return runner.Table()->SaveBinaryBytes();
  }();
  return bytes;
}

// The presentations of entry i in file order: each of its list with the
// chain behind it.
std::vector<const TManifoldDescription*> PresentationsInFileOrder(const TManifoldTable& table, int i) {
  std::vector<const TManifoldDescription*> presentations;
  for (int p = 0; p < table.CountEntryPresentations(i); ++p)
    for (const TManifoldDescription* c = table.GetEntry(i, p); c != nullptr; c = c->GetNextPresentation())
      presentations.push_back(c);
  return presentations;
}

std::string Report(TManifoldTable& table) {
  TOutput output;
  TResultTableStyle style;
  style.surfaces = true;
  PrintResultTable(output, table, style);
  return output.Text();
}

}  // namespace

// Every field of the table, read by the layout alone, holds what the table
// holds: the record's words, the source names, and per entry every
// presentation and summand with its name, piece code, molecule, move lines,
// sources and texts; the entry's surfaces as its head's code list (the set
// of lists, each entry in its place) and the entry's first homology as the
// invariant block of each presentation's piece code.
TEST(TableFileBaseLayout, EveryFieldOfTheTableStandsWhereTheLayoutPutsIt) {
  TScopedModelHeap heap;
  const std::string& bytes = SeriesTableBytes();
  TBaseLayoutReader reader(bytes);
  const TFileTable file = reader.Read();
  ASSERT_TRUE(reader.Ok()) << reader.Failure();
  EXPECT_EQ(bytes.substr(file.end, 14), "TableExtension");

  TManifoldTable table;
  ASSERT_EQ(table.LoadBinaryBytes(bytes, "series.bin"), 1) << table.LoadError();
  EXPECT_EQ(file.record[0], table.GetKind());
  EXPECT_EQ(file.record[1], table.GetIgnoreReducible());
  EXPECT_EQ(file.record[2], table.GetIgnoreTrivial());
  EXPECT_EQ(file.record[5], table.GetSourceKind());
  for (std::size_t k = 0; k < file.names.size(); ++k) {
    ASSERT_NE(table.GetSourceName(static_cast<int>(k)), nullptr);
    EXPECT_EQ(file.names[k], *table.GetSourceName(static_cast<int>(k)));
  }
  EXPECT_EQ(table.GetSourceName(static_cast<int>(file.names.size())), nullptr);

  ASSERT_EQ(file.entries.size(), static_cast<std::size_t>(table.CountEntries()));
  int surfaceLists = 0;
  int moveLines = 0;
  for (int i = 0; i < table.CountEntries(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i + 1));
    const std::vector<TFilePresentation>& entry = file.entries[static_cast<std::size_t>(i)];
    const std::vector<const TManifoldDescription*> presentations = PresentationsInFileOrder(table, i);
    ASSERT_EQ(entry.size(), presentations.size());

    // The surfaces: the head's code list, a set of lists in its order.
    const TFileNode& head = entry.front().front();
    const TPackedRecordListSet* surfaces = table.GetEntrySurfaces(i);
    ASSERT_NE(surfaces, nullptr);
    EXPECT_NE(head.image[2], 0);
    ASSERT_EQ(head.codeList.size(), static_cast<std::size_t>(surfaces->Count()));
    for (int k = 0; k < surfaces->Count(); ++k)
      EXPECT_TRUE(SameList(head.codeList[static_cast<std::size_t>(k)], *surfaces->At(k))) << "list " << k;
    surfaceLists += surfaces->Count();
    // The Turaev-Viro values stand with the head.
    EXPECT_EQ(head.record, table.GetEntryTuraevViro(i) != nullptr);

    const std::vector<std::int32_t>* homology = table.GetEntryHomology(i);
    ASSERT_NE(homology, nullptr);
    for (std::size_t p = 0; p < entry.size(); ++p) {
      SCOPED_TRACE("presentation " + std::to_string(p + 1));
      const TManifoldDescription* summand = presentations[p];
      for (std::size_t s = 0; s < entry[p].size(); ++s, summand = summand->GetNextSummand()) {
        ASSERT_NE(summand, nullptr);
        const TFileNode& node = entry[p][s];
        const TPieceCode& code = summand->GetPieceCode();
        // The plain words of the record image.
        for (int w : {0, 3, 8, 9}) EXPECT_EQ(node.image[static_cast<std::size_t>(w)], summand->GetWord(w)) << w;
        EXPECT_EQ(node.image[1] != 0, summand->GetName() != nullptr);
        if (summand->GetName() != nullptr) {
          EXPECT_EQ(node.name, summand->GetName());
        }
        // The piece code: its kind and complexity, its sum, and (on the
        // first node of a presentation) the entry's homology as its
        // invariant block; the table keeps that block apart, so the code as
        // the table holds it is the file's with the block appended by the
        // code's own rule.
        ASSERT_GE(node.code.size(), 16u);
        EXPECT_EQ(node.code[0], static_cast<std::int32_t>(node.code.size()));
        EXPECT_EQ(node.code[12], code.Type());
        EXPECT_EQ(node.code[3], summand->GetComplexity());
        EXPECT_TRUE(ChecksumIsTheSumOfTheComparedWords(node.code));
        std::vector<std::int32_t> invariants;
        if (s == 0) {
          ASSERT_TRUE(CodeInvariants(node.code, invariants));
          EXPECT_EQ(invariants, *homology);
          TPieceCode expected = code;
          AppendInvariants(expected, *homology);
          std::vector<std::int32_t> words = expected.Words();
          words[1] = node.code[1];
          EXPECT_EQ(node.code, words);
        } else {
          EXPECT_EQ(node.code, code.Words());
        }
        // The molecule's atoms and edges.
        ASSERT_EQ(node.image[11] != 0, summand->GetMolecule() != nullptr);
        if (summand->GetMolecule() != nullptr) {
          EXPECT_EQ(node.molecule.vertices, summand->GetMolecule()->CountOfKind(kMoleculeVertexKind));
          EXPECT_EQ(node.molecule.edges, summand->GetMolecule()->CountOfKind(kMoleculeEdgeKind));
        }
        // The move lines and the sources.
        ASSERT_EQ(node.moveLines.size(), static_cast<std::size_t>(summand->CountMoveLines()));
        for (std::size_t k = 0; k < node.moveLines.size(); ++k)
          EXPECT_EQ(node.moveLines[k], *summand->MoveLine(static_cast<int>(k)));
        moveLines += summand->CountMoveLines();
        ASSERT_EQ(node.sourceNames.size(), static_cast<std::size_t>(summand->CountSources()));
        ASSERT_EQ(node.sourcePositions.size(), 2 * node.sourceNames.size());
        for (int k = 0; k < summand->CountSources(); ++k) {
          int name = 0, position = 0, subposition = 0;
          summand->GetSource(k, name, position, subposition);
          const auto at = static_cast<std::size_t>(k);
          EXPECT_EQ(node.sourceNames[at], name);
          EXPECT_EQ(node.sourcePositions[2 * at], position);
          EXPECT_EQ(node.sourcePositions[2 * at + 1], subposition);
        }
        // The texts: the head's spine text is its entry's text.
        const bool entryHead = p == 0 && s == 0;
        if (entryHead && table.GetEntryText(i) != nullptr && !table.GetEntryText(i)->empty()) {
          EXPECT_EQ(node.spineText, *table.GetEntryText(i));
        } else {
          EXPECT_EQ(node.spineText, summand->GetSpineText());
        }
        EXPECT_EQ(node.image[16] != 0, summand->GetEntryText(false) != nullptr);
        if (summand->GetEntryText(false) != nullptr) {
          EXPECT_EQ(node.entryText, summand->GetEntryText(false));
        }
        // Only the head of an entry keeps its surfaces.
        if (!entryHead) {
          EXPECT_EQ(node.image[2], 0);
        }
      }
      EXPECT_EQ(summand, nullptr);
    }
  }
  // The series found surfaces (in two of its manifolds) and logged moves.
  EXPECT_GE(surfaceLists, 2);
  EXPECT_GT(moveLines, 0);
}

// A file cut where the base layout ends (the file without its closing
// block) keeps the surfaces and the homology of every entry: the report
// shows the same groups and surface sets, the duplicate search tells as many
// pairs apart by homology, and the table saves and reads back as it was read.
TEST(TableFileBaseLayout, AFileCutBeforeTheClosingBlockKeepsTheSurfacesAndTheHomology) {
  TScopedModelHeap heap;
  const std::string& bytes = SeriesTableBytes();
  TBaseLayoutReader reader(bytes);
  const TFileTable file = reader.Read();
  ASSERT_TRUE(reader.Ok()) << reader.Failure();
  const std::string cut = bytes.substr(0, file.end);

  TManifoldTable whole;
  ASSERT_EQ(whole.LoadBinaryBytes(bytes, "whole.bin"), 1) << whole.LoadError();
  TManifoldTable base;
  ASSERT_EQ(base.LoadBinaryBytes(cut, "cut.bin"), 1) << base.LoadError();
  ASSERT_EQ(base.CountEntries(), whole.CountEntries());
  for (int i = 0; i < whole.CountEntries(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(base.GetEntryHomology(i), nullptr);
    EXPECT_EQ(*base.GetEntryHomology(i), *whole.GetEntryHomology(i));
    ASSERT_NE(base.GetEntrySurfaces(i), nullptr);
    ASSERT_EQ(base.GetEntrySurfaces(i)->Count(), whole.GetEntrySurfaces(i)->Count());
    for (int k = 0; k < whole.GetEntrySurfaces(i)->Count(); ++k)
      EXPECT_EQ(*base.GetEntrySurfaces(i)->At(k), *whole.GetEntrySurfaces(i)->At(k));
    // The codes are the ones the table held, the invariant blocks taken
    // out again.
    const std::vector<const TManifoldDescription*> a = PresentationsInFileOrder(base, i);
    const std::vector<const TManifoldDescription*> b = PresentationsInFileOrder(whole, i);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t p = 0; p < a.size(); ++p)
      for (const TManifoldDescription *x = a[p], *y = b[p]; x != nullptr && y != nullptr;
           x = x->GetNextSummand(), y = y->GetNextSummand())
        EXPECT_EQ(x->GetPieceCode().Words(), y->GetPieceCode().Words());
  }
  // The lines of the report that show a group or surfaces.
  auto lines = [](const std::string& report) {
    std::vector<std::string> kept;
    std::size_t start = 0;
    while (start < report.size()) {
      const std::size_t end = report.find('\n', start);
      const std::string line = report.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (line.find("H_1=") != std::string::npos || line.find("surface") != std::string::npos) kept.push_back(line);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return kept;
  };
  const std::vector<std::string> shown = lines(Report(whole));
  EXPECT_GE(shown.size(), static_cast<std::size_t>(whole.CountEntries()));
  EXPECT_EQ(lines(Report(base)), shown);
  TDuplicateControlSettings settings;
  settings.mode = kDuplicateControlTuraevViro;
  settings.maxOrder = 5;
  for (TManifoldTable* t : {&whole, &base}) t->SetDuplicateControl(settings);
  whole.FindDuplicatesByInvariants(nullptr);
  base.FindDuplicatesByInvariants(nullptr);
  EXPECT_GT(whole.Statistics().homologyPairs, 0u);
  EXPECT_EQ(base.Statistics().homologyPairs, whole.Statistics().homologyPairs);

  // Saved and read again, each is the table it was.
  TManifoldTable again;
  ASSERT_EQ(again.LoadBinaryBytes(whole.SaveBinaryBytes(), "again.bin"), 1) << again.LoadError();
  EXPECT_EQ(again.SaveBinaryBytes(), whole.SaveBinaryBytes());
  TManifoldTable baseAgain;
  ASSERT_EQ(baseAgain.LoadBinaryBytes(base.SaveBinaryBytes(), "again.bin"), 1) << baseAgain.LoadError();
  EXPECT_EQ(baseAgain.SaveBinaryBytes(), base.SaveBinaryBytes());
}

// The spine records a series keeps when it only simplifies (L(5,2) from its
// one-vertex spine, with one boundary sphere, and from a spine of four
// vertices with two) stand in the file as the layout places a spine
// record's blocks: the 22 compared words with the spheres at word 17, the
// entry's homology as the invariant block inserted at word 22 (inside the
// compared part, word 2 grown by its length), the homology of the piece's
// spine as the block that word 6 points to, then the text block. Read back,
// each code is the one the table held.
TEST(TableFileBaseLayout, SpineRecordsCarryTheirSpheresAndBothHomologyBlocks) {
  TScopedModelHeap heap;
  TOptionValues options = DefaultOptions();
  options.EnumerationOfManifoldsRecognitionMode = 4;
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run("bkaajn\neLPkbcdddlgvvf\n"), 1);
  const TManifoldTable& table = *runner.Table();
  const std::string bytes = table.SaveBinaryBytes();
  TBaseLayoutReader reader(bytes);
  const TFileTable file = reader.Read();
  ASSERT_TRUE(reader.Ok()) << reader.Failure();
  ASSERT_EQ(file.entries.size(), 2u);
  std::vector<int> spheresByItem(3, -1);
  for (const std::vector<TFilePresentation>& entry : file.entries) {
    const TFileNode& head = entry.front().front();
    const std::vector<std::int32_t>& code = head.code;
    ASSERT_GE(code.size(), 26u);
    EXPECT_EQ(code[12], kSpineRecordCode);
    ASSERT_EQ(head.sourcePositions.size(), 2u);
    const std::int32_t item = head.sourcePositions[0];
    ASSERT_TRUE(item == 1 || item == 2) << item;
    spheresByItem[static_cast<std::size_t>(item)] = code[17];
    // The entry's H_1 = Z_5 at word 22, compared.
    EXPECT_EQ(code[4], 22);
    EXPECT_EQ(code[2], 24);
    std::vector<std::int32_t> invariants;
    ASSERT_TRUE(CodeInvariants(code, invariants));
    EXPECT_EQ(invariants, std::vector<std::int32_t>{5});
    // The piece's homology behind it, then the texts.
    ASSERT_EQ(code[6], 24);
    EXPECT_EQ(code[24], 1);
    EXPECT_EQ(code[25], 5);
    EXPECT_EQ(code[5], 4 * 26);
    EXPECT_TRUE(ChecksumIsTheSumOfTheComparedWords(code));
  }
  EXPECT_EQ(spheresByItem[1], 1);
  EXPECT_EQ(spheresByItem[2], 2);

  TManifoldTable loaded;
  ASSERT_EQ(loaded.LoadBinaryBytes(bytes, "records.bin"), 1) << loaded.LoadError();
  ASSERT_EQ(loaded.CountEntries(), table.CountEntries());
  for (int i = 0; i < table.CountEntries(); ++i) {
    const TPieceCode& code = loaded.GetEntry(i)->GetPieceCode();
    // The table keeps the invariants in the code as the file has them.
    EXPECT_EQ(code.Words(), table.GetEntry(i)->GetPieceCode().Words()) << i;
    EXPECT_EQ(code.Word(kCodeInvariantOffset), 22);
    EXPECT_EQ(code.Word(kCodeCompareLength), 24);
  }
}

// A table saved before the surfaces and the homology stood in the layout's
// own fields (its homology only in the closing block, its surfaces not kept)
// loads as the table its series makes now, without the surfaces: the same
// entries with the same codes, groups, invariant texts and duplicates; saved
// again, it carries its homology in the layout as well.
TEST(TableFileBaseLayout, ATableSavedBeforeTheLayoutHeldTheHomologyStillLoads) {
  TScopedModelHeap heap;
  const std::string old = TableFixtureBytes(TableFixtureFolder() / "v5-homology-in-closing-block.bin");
  ASSERT_FALSE(old.empty());
  TManifoldTable loaded;
  ASSERT_EQ(loaded.LoadBinaryBytes(old, "old.bin"), 1) << loaded.LoadError();

  TOptionValues options = SurfaceAndDuplicateOptions();
  options.OptionsOutputMoveList = 0;
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run(kSeries), 1);
  TManifoldTable now;
  ASSERT_EQ(now.LoadBinaryBytes(runner.Table()->SaveBinaryBytes(), "now.bin"), 1) << now.LoadError();
  ASSERT_EQ(loaded.CountEntries(), now.CountEntries());
  for (int i = 0; i < now.CountEntries(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(loaded.GetEntrySurfaces(i), nullptr);
    ASSERT_NE(loaded.GetEntryHomology(i), nullptr);
    EXPECT_EQ(*loaded.GetEntryHomology(i), *now.GetEntryHomology(i));
    EXPECT_EQ(*loaded.GetEntryInvariantText(i), *now.GetEntryInvariantText(i));
    EXPECT_EQ(*loaded.GetEntryDuplicates(i), *now.GetEntryDuplicates(i));
    EXPECT_EQ(loaded.GetEntry(i)->GetPieceCode().Words(), now.GetEntry(i)->GetPieceCode().Words());
  }

  const std::string saved = loaded.SaveBinaryBytes();
  TBaseLayoutReader reader(saved);
  const TFileTable file = reader.Read();
  ASSERT_TRUE(reader.Ok()) << reader.Failure();
  for (int i = 0; i < loaded.CountEntries(); ++i) {
    std::vector<std::int32_t> invariants;
    ASSERT_TRUE(CodeInvariants(file.entries[static_cast<std::size_t>(i)].front().front().code, invariants)) << i;
    EXPECT_EQ(invariants, *loaded.GetEntryHomology(i)) << i;
  }
  TManifoldTable again;
  ASSERT_EQ(again.LoadBinaryBytes(saved, "saved.bin"), 1) << again.LoadError();
  EXPECT_EQ(again.SaveBinaryBytes(), saved);
}
