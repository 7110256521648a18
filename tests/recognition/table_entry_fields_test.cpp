// A table file whose words disagree with what its codes determine, or that
// holds a value no table holds, is refused with the entry and the field, in
// a file without the closing block (which has no checksum) and in a file
// whose checksum was made again after the change; a sound file without the
// block loads with a warning that nothing more could be checked.
#include "recognition/table_entry_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <string>
#include <utility>

#include "foundation/message_box.h"
#include "foundation/output.h"
#include "foundation/packed_record_list.h"
#include "recognition/binary_table_file.h"
#include "recognition/table_checksum.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "recognition/seifert_geometry.h"
#include "series/series_runner.h"
#include "support/fresh_profile_options.h"
#include "support/model_heap.h"

namespace {

// L(7,2), the Poincare sphere and a Nil manifold, recognised by a series.
const std::string& RecognisedTableBytes() {
  static const std::string bytes = [] {
    TOutput output;
    TSeriesRunner runner(DefaultOptions(), output);
    runner.Run("cMcabbjqw\nfvPQcdecedekrsnrs\nhvLPQkcedgffggnnkumeiw\n");
    return runner.Table()->SaveBinaryBytes();
  }();
  return bytes;
}

// The same table without the closing block: its base layout alone.
std::string WithoutChecksum(const std::string& bytes) { return std::string(SplitTableFile(bytes).table); }

// The place of the first entry whose head satisfies the test; -1 none.
int FindEntry(TManifoldTable& table, const std::function<bool(const TPieceCode&)>& test) {
  for (int i = 0; i < table.CountEntries(); ++i)
    if (test(table.GetEntry(i)->GetPieceCode())) return i;
  return -1;
}

class TableEntryFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(table_.LoadBinaryBytes(RecognisedTableBytes(), "recognised.bin"), 1) << table_.LoadError();
    lens_ = FindEntry(table_, [](const TPieceCode& c) { return c.Type() == kLensCode; });
    poincare_ = FindEntry(table_, [](const TPieceCode& c) {
      return c.Type() == kSeifertCode && c.Word(kCodeGeometry) == kGeometryElliptic;
    });
    nil_ = FindEntry(table_, [](const TPieceCode& c) { return c.Word(kCodeGeometry) == kGeometryNil; });
    ASSERT_GE(lens_, 0);
    ASSERT_GE(poincare_, 0);
    ASSERT_GE(nil_, 0);
  }
  TScopedModelHeap heap_;
  TManifoldTable table_;
  int lens_ = -1;
  int poincare_ = -1;
  int nil_ = -1;
};

TEST_F(TableEntryFieldsTest, ADisagreeingFieldIsRefusedWithItsEntryInEitherVersion) {
  struct TCase {
    const char* what;
    int* entry;
    std::function<void(TPieceCode&)> change;
    const char* message;
  };
  const TCase cases[] = {
      // Outside every checksum of an old file: balls removed and the geometry.
      {"balls", &poincare_, [](TPieceCode& c) { c.SetWord(kCodeBallCount, 2048); },
       "its ball count 2048 disagrees with its molecule"},
      {"geometry", &nil_, [](TPieceCode& c) { c.SetWord(kCodeGeometry, kGeometryFlat); },
       "its geometry 3 (Flat) is not the geometry its code gives, 6 (Nil)"},
      {"geometry of a lens space", &lens_, [](TPieceCode& c) { c.SetWord(kCodeGeometry, kGeometrySol); },
       "its geometry 8 (Sol) is not the geometry its code gives, 5 (Elliptic)"},
      // Inside the code, with the code's sum made again.
      {"not coprime", &lens_,
       [](TPieceCode& c) {
         c.SetWord(16, 12);
         c.SetWord(17, 0);
       },
       "the lens parameters L(12,0) are not coprime"},
      {"out of range", &lens_,
       [](TPieceCode& c) {
         c.SetWord(16, 1);
         c.SetWord(17, 5);
       },
       "the lens parameters L(1,5) are out of range (the normal form is L(1,0))"},
      {"not normal", &lens_, [](TPieceCode& c) { c.SetWord(17, 5); },
       "the lens parameters L(7,5) are out of range (the normal form is L(7,2))"},
      {"another lens space", &lens_,
       [](TPieceCode& c) {
         c.SetWord(16, 11);
         c.SetWord(17, 3);
       },
       "the lens parameters L(11,3) disagree with its molecule's fibre (2,7)"},
      {"kind", &poincare_, [](TPieceCode& c) { c.SetWord(kCodeType, 77); },
       "its kind (type code 77) is none of the piece codes"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TManifoldTable damaged;
    ASSERT_EQ(damaged.LoadBinaryBytes(RecognisedTableBytes(), "recognised.bin"), 1);
    TManifoldDescription* head = damaged.GetEntry(*c.entry);
    TPieceCode code = head->GetPieceCode();
    c.change(code);
    UpdateChecksum(code);
    head->SetPieceCode(code);
    // The writer's checksums hold: only the reader's own checks are left.
    const std::string current = damaged.SaveBinaryBytes();
    const std::string expected = "entry " + std::to_string(*c.entry + 1) + ": " + c.message;
    for (const std::string& bytes : {current, WithoutChecksum(current)}) {
      TManifoldTable target;
      EXPECT_EQ(target.LoadBinaryBytes(bytes, "damaged.bin"), 0);
      EXPECT_NE(target.LoadError().find(expected), std::string::npos) << target.LoadError();
      EXPECT_EQ(target.CountEntries(), 0);
    }
  }
}

namespace {

// The bytes with the 32-bit word `from`, the first time it stands after
// `after`, replaced by `to`, and the hash at the end made again: a forgery
// that only the reader's own checks can find.
std::string Forged(std::string bytes, std::size_t after, std::int32_t from, std::int32_t to) {
  std::string word(4, '\0');
  for (int i = 0; i < 4; ++i) word[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(from) >> (8 * i)) & 0xff);
  const std::size_t at = bytes.find(word, after);
  EXPECT_NE(at, std::string::npos);
  if (at == std::string::npos) return bytes;
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(to) >> (8 * i)) & 0xff);
  const std::uint64_t hash = Fnv1a64(std::string_view(bytes).substr(0, bytes.size() - 8));
  for (std::size_t k = 0; k < 8; ++k) bytes[bytes.size() - 8 + k] = static_cast<char>((hash >> (8 * k)) & 0xFF);
  return bytes;
}

}  // namespace

// Values that no table holds, in a file whose checksum was made again: a
// negative torsion order, a lens space whose group is not the entry's, an
// entry's homology that is not the one its piece code carries, a source
// that is no item of its list, a signature with a letter outside its
// alphabet. Each is refused with its entry, or with its place.
TEST_F(TableEntryFieldsTest, ImpossibleValuesUnderAValidChecksumAreRefused) {
  const std::string& saved = RecognisedTableBytes();
  // L(7,2)'s homology in the closing block (present, one number, 7), and as
  // the invariant block behind the lens parameters of its piece code.
  const std::size_t block = saved.rfind("TableExtension");
  const std::string homology = std::string("\x01\0\0\0\x01\0\0\0\x07\0\0\0", 12);
  const std::size_t lensHomology = saved.find(homology, block);
  ASSERT_NE(lensHomology, std::string::npos);
  const std::size_t lensInvariants = saved.find(std::string("\x07\0\0\0\x02\0\0\0\x01\0\0\0\x07\0\0\0", 16));
  ASSERT_LT(lensInvariants, block);
  auto both = [&](std::int32_t to) { return Forged(Forged(saved, lensHomology + 8, 7, to), lensInvariants + 12, 7, to); };
  struct TCase {
    const char* what;
    std::string bytes;
    std::string message;
  };
  const std::string entry = "entry " + std::to_string(lens_ + 1) + ": ";
  std::vector<TCase> cases = {
      {"negative torsion", both(-385875966),
       "the invariants of a presentation (its first homology) holds Z_-385875966: -385875966 is no torsion order"},
      {"lens space of another group", both(155), entry + "its name L(7,2) has H_1=Z_7, the entry H_1=Z_155"},
      {"homology apart from the code's invariants", Forged(saved, lensHomology + 8, 7, 155),
       "a presentation keeps the first homology Z_7 as its invariants, its entry Z_155"},
  };
  {
    // A source of L(7,2) at item 11 whose second number is not -1.
    TManifoldTable table;
    ASSERT_EQ(table.LoadBinaryBytes(saved, "saved"), 1);
    table.SetCurrentSourceName("list.txt");
    table.SetSourcePosition(11, 838860799);
    auto lens = std::make_unique<TManifoldDescription>();
    lens->SetLensCode(7, 2);
    int index = -1;
    table.LookUp(index, std::move(lens));
    ASSERT_EQ(index, lens_);
    // Refused where it is read, before the entry is whole.
    cases.push_back({"source", table.SaveBinaryBytes(), "a source subposition 838860799 is outside -1..-1"});
  }
  for (const auto& [orientable, euler] : {std::pair{5, 0}, std::pair{1, 1}}) {
    // Surfaces of the lens entry: a kind of surface that no surface is.
    TManifoldTable table;
    ASSERT_EQ(table.LoadBinaryBytes(saved, "saved"), 1);
    TPackedRecordList list;
    list.AddKeyed(true, static_cast<std::int16_t>(orientable), static_cast<std::int16_t>(euler), false);
    table.GetEntry(lens_)->AddCode(list);
    cases.push_back({"surface", table.SaveBinaryBytes(),
                     entry + "place 1 of a list of surfaces holds (" + std::to_string(orientable) + ", " +
                         std::to_string(euler) + "), which is no closed surface"});
  }
  {
    // The lens entry as a spine record whose signature holds '?'.
    TManifoldTable table;
    ASSERT_EQ(table.LoadBinaryBytes(saved, "saved"), 1);
    TManifoldDescription* head = table.GetEntry(lens_);
    TPieceCode code = BuildSpineRecordCode(TSpineRecordCounts{});
    code.SetWord(kCodeComplexity, head->GetComplexity());
    AppendTextBlock(code, "1 2 3\r\n", "cM?abbjqw");
    UpdateChecksum(code);
    head->SetPieceCode(code);
    cases.push_back(
        {"signature", table.SaveBinaryBytes(), entry + "its isomorphism signature holds '?', which no signature has"});
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TManifoldTable target;
    EXPECT_EQ(target.LoadBinaryBytes(c.bytes, "forged.bin"), 0);
    EXPECT_NE(target.LoadError().find(c.message), std::string::npos) << target.LoadError();
  }
}

TEST_F(TableEntryFieldsTest, ASoundOldTableLoadsWithAWarning) {
  ClearMessageBoxLog();
  TManifoldTable current;
  ASSERT_EQ(current.LoadBinaryBytes(RecognisedTableBytes(), "new.bin"), 1) << current.LoadError();
  EXPECT_TRUE(MessageBoxLog().empty());
  TManifoldTable old;
  ASSERT_EQ(old.LoadBinaryBytes(WithoutChecksum(RecognisedTableBytes()), "old.bin"), 1) << old.LoadError();
  EXPECT_EQ(old.CountEntries(), current.CountEntries());
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_NE(MessageBoxLog()[0].find("'old.bin' carries no checksum"), std::string::npos) << MessageBoxLog()[0];
  EXPECT_NE(MessageBoxLog()[0].find("damage beyond that cannot be found"), std::string::npos);
  // A refused old file warns of nothing.
  ClearMessageBoxLog();
  TManifoldTable refused;
  EXPECT_EQ(refused.LoadBinaryBytes(WithoutChecksum(RecognisedTableBytes()).substr(0, 300), "cut.bin"), 0);
  EXPECT_TRUE(MessageBoxLog().empty());
}

}  // namespace
