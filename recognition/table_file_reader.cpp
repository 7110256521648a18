// Reading a table file: its base layout (binary_table_file.h), and the
// closing block after it when the file has one.
//
// The layout is read item by item through one cursor and the closing
// block's contents through another, in the order the writer put them; every
// count is checked against the bytes that remain before anything is
// reserved, every value against what it can be. A file of the base layout
// alone has no closing block: what the block would say takes its default.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "foundation/packed_record_list.h"
#include "foundation/stop_flags.h"
#include "model/edge.h"
#include "model/homology_normal_form.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/object_header.h"
#include "model/object_table.h"
#include "model/vertex.h"
#include "recognition/binary_table_file.h"
#include "recognition/piece_code.h"
#include "recognition/table_entry_fields.h"
#include "recognition/table_file_internals.h"
#include "shell/options.h"

namespace {

// The smallest number of bytes each item can take, for the count checks.
constexpr std::size_t kReaderMinText = 1;
// The fewest bytes a word-valued item can take, handed to GetCount with each count of words so
// that a count whose items cannot fit in the bytes left fails before any reserve.
constexpr std::size_t kReaderMinWord = 4;
// The image, a piece code's header and the three counts that every node has.
constexpr std::size_t kReaderMinNode = 4 * (kNodeWords + kCodeHeaderWords + 3);
// A vertex record with no pairs: size word, identity and pair count (12 bytes) plus the 100-byte
// image. Each pair adds 8 bytes, which is the size check in ReadMolecule (3 pairs: 112 + 24 =
// 136).
constexpr std::size_t kReaderMinVertexRecord = 112;
// An edge record has no variable part: size word and identity (8 bytes) plus the 84-byte image, so
// every edge record is exactly this long.
constexpr std::size_t kEdgeRecordBytes = 92;
constexpr std::size_t kReaderVertexImageBytes = 100;
constexpr std::size_t kReaderEdgeImageBytes = 84;

// The words of a record image, read at their byte offsets.
class TImageWords {
 public:
  // Keeps only a view, so the bytes it was given must outlive it. Callers pass the slice returned
  // by GetBytes and read only offsets within it, since Get does not check `at + n` against the
  // view's size.
  explicit TImageWords(std::string_view bytes) : bytes_(bytes) {}
  // Four bytes, lowest first, taken as a signed word: bytes ff ff ff ff give -1.
  std::int32_t Word(std::size_t at) const { return static_cast<std::int32_t>(Get(at, 4)); }
  // Goes through uint16 so the sign comes from the two bytes alone: bytes ff ff give -1, and bytes
  // 34 12 give 0x1234.
  std::int16_t Half(std::size_t at) const { return static_cast<std::int16_t>(static_cast<std::uint16_t>(Get(at, 2))); }

 private:
  std::uint32_t Get(std::size_t at, std::size_t n) const {
    std::uint32_t u = 0;
    // Byte k is shifted by 8k, so the first byte is the lowest: bytes 34 12 give 0x1234.
    for (std::size_t k = 0; k < n; ++k) u |= std::uint32_t{static_cast<unsigned char>(bytes_[at + k])} << (8 * k);
    return u;
  }
  std::string_view bytes_;
};

// A 64-bit value as two words, low first.
long long GetWordPair(TBinaryCursor& in, const char* what) {
  // Both halves are taken unsigned before they are joined, so a low word of -1 adds 0xffffffff
  // rather than sign-extending. Low -1 with high 0 gives 4294967295, not -1.
  const auto low = static_cast<std::uint32_t>(in.Get32(what));
  const auto high = static_cast<std::uint32_t>(in.Get32(what));
  return static_cast<long long>((std::uint64_t{high} << 32) | low);
}

// Whether references read name other entries of the table, each once, with
// the values of relations.
bool NameDuplicates(const std::vector<int>& entries, const std::vector<int>& values, int own, int count) {
  // An empty list counts as no duplicates, so those references stay the head's own.
  if (entries.empty()) return false;
  std::vector<int> sorted = entries;
  std::sort(sorted.begin(), sorted.end());
  // A second reference to the same entry rules the whole list out as duplicates.
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // Indices must lie in [0, count) and must not name the entry itself. `values` is read at the
    // same positions, so it must be at least as long as `entries`; ReadNode makes the two counts
    // equal.
    if (entries[k] < 0 || entries[k] >= count || entries[k] == own) return false;
    if (values[k] < 0 || values[k] > kRelationNoTime) return false;
  }
  return true;
}

bool IsSourceKind(std::int32_t kind) {
  // Zero or one of the four named source kinds; both readers reject any other word.
  return kind == 0 || kind == kSourceLinks || kind == kSourceCrystallizations || kind == kSourceExtendedHeegaard ||
         kind == kSourceHeegaard;
}

}  // namespace

// One node as read, with what its entry may take from it.
struct TBinaryFile::TNodeRead {
  // The node's 19 words as read. Word 18 and the summand word drive the presentation and summand
  // loops in ReadBinaryTable.
  std::int32_t image[kNodeWords] = {};
  // Owned here until the node is placed in its entry's list, in a presentation chain, or behind a
  // summand.
  std::unique_ptr<TManifoldDescription> node;
  // Set only when the node carries a Turaev-Viro record, and only the first node of an entry may
  // keep it.
  TEntryTuraevViroPtr record;
  // Cleared when the head's references become the entry's duplicates, so that they are not also
  // made references of the node.
  bool hasReferences = false;
  // CheckEntryInvariants adds the invariant block's word offset to this to point a failure at the
  // block's own bytes.
  std::size_t codeAt = 0;  // where its piece code begins (a cursor offset)
  std::vector<int> referenceEntries;
  std::vector<int> referenceValues;
};

// `ext` is null for a file of the base layout alone. Each read on `in` and on `ext` must match the
// order the writer used for both, because the two cursors advance in step: an entry's block
// fields, then its nodes, each node's molecule and invariant text.
void TBinaryFile::ReadBinaryTable(TBinaryCursor& in, TBinaryCursor* ext, TManifoldTable& fresh) {
  ThrowIfStopRequested();
  TStopPoll poll(256);
  // Tested first so that an empty file gets its own message rather than a key mismatch.
  if (in.Remaining() == 0) in.Fail("the file is empty");
  // A file shorter than the key is read in full and then fails on the comparison, not on its
  // length.
  const std::string_view key = in.GetBytes(std::min<std::size_t>(kTableKeyBytes, in.Remaining()), "the key");
  if (key != std::string_view(kBinaryTableKey, kTableKeyBytes))
    in.Fail("the file does not begin with \"BinFileVersion\"");
  // Only the single base version is taken here; the program's own earlier layouts go through
  // ReadOwnLayout.
  in.GetIn("the version", kBinaryTableVersion, kBinaryTableVersion);
  in.Get32("the word after the version");
  TDuplicateStatistics& statistics = fresh.statistics_;
  // Three blocks of kStateWords counts each. Every count is kept unsigned but must fit a signed
  // word.
  for (auto* block : {&statistics.computed, &statistics.overflow, &statistics.outOfTime})
    for (std::uint32_t& count : *block)
      count = static_cast<std::uint32_t>(in.GetIn("the invariant state", 0, INT32_MAX));

  fresh.kind_ = in.GetIn("the table kind", kTableSorted, kTableArrivalOrder);
  fresh.ignoreReducible_ = in.GetIn("the ignore-reducible flag", 0, 1);
  fresh.ignoreTrivial_ = in.GetIn("the ignore-trivial flag", 0, 1);
  in.Get32("the report kind");  // derived from the entries
  in.Get32("the owner view word");
  fresh.sourceKind_ = in.Get32("the source kind");
  if (!IsSourceKind(fresh.sourceKind_))
    in.Fail("the source kind " + std::to_string(fresh.sourceKind_) + " is none of 0, 4, 6, 7 and 8");
  // The three heaps, the list words (the lists are made whatever they say),
  // the current source, the positions and the interval: all set afresh.
  in.Skip(4 * 9, "the rest of the table record");

  // Names are read before the entries because ReadNode checks every source's name index against
  // `names - 1`.
  const std::int32_t names = in.GetCount("the number of source names", kReaderMinText);
  fresh.sourceNames_.reserve(static_cast<std::size_t>(names));
  for (std::int32_t i = 0; i < names; ++i) {
    poll.Step();
    fresh.sourceNames_.push_back(in.GetText("a source name"));
  }
  if (ext != nullptr) {
    // The last item is the first thing in the closing block's contents, so it is read here, before
    // any entry's part of the block.
    ReadLastItem(*ext, fresh);
  }

  // Every entry has at least one node, so an entry needs at least a node's smallest size.
  const std::int32_t entries = in.GetCount("the number of entries", kReaderMinNode);
  std::vector<TPendingReferences> pending;
  fresh.entries_.reserve(static_cast<std::size_t>(entries));
  for (std::int32_t i = 0; i < entries; ++i) {
    TManifoldTable::TEntry entry;
    // What the closing block says of the entry, or its defaults.
    std::vector<int> kinds;
    // -1 in these three means no closing block, so the head's contents decide the place. The time
    // limit stays -1 as well, which keeps the checks that need the block from firing.
    int textPlace = -1;  // -1: the default
    int duplicatePlace = -1;
    long long timeLimit = -1;
    std::size_t timeLimitAt = 0;
    if (ext != nullptr) {
      // An entry lists one kind for each presentation after the first: 3 presentations give two
      // kinds.
      const std::int32_t presentations = ext->GetCount("the number of an entry's presentations", kReaderMinWord);
      if (presentations < 1) ext->Fail("an entry has no presentation");
      for (std::int32_t k = 1; k < presentations; ++k) {
        poll.Step();
        kinds.push_back(
            ext->GetIn("the kind of a presentation", kLinkedPresentationFollows, kListedPresentationFollows));
      }
      entry.hasHomology = ext->GetIn("the homology flag", 0, 1) != 0;
      const std::int32_t homology = ext->GetCount("the length of an entry's homology", kReaderMinWord);
      // A homology may be kept only under the flag; a flag with an empty homology is allowed.
      if (homology > 0 && !entry.hasHomology) ext->Fail("an entry keeps a homology it does not have");
      entry.homology.reserve(static_cast<std::size_t>(homology));
      for (std::int32_t k = 0; k < homology; ++k) {
        poll.Step();
        entry.homology.push_back(ext->Get32("a homology number"));
      }
      textPlace = ext->GetIn("the place of an entry's text", kPlaceNone, kPlaceBlock);
      if (textPlace == kPlaceBlock) {
        entry.text = ext->GetText("an entry text");
        if (entry.text.empty()) ext->Fail("an entry's text is empty");
      }
      entry.invariantText = ext->GetText("an entry's invariant text");
      duplicatePlace = ext->GetIn("the place of an entry's duplicates", kPlaceNone, kPlaceBlock);
      if (duplicatePlace == kPlaceBlock) {
        // Each duplicate takes two words, its entry index and its relation.
        const std::int32_t count = ext->GetCount("the number of an entry's duplicates", 2 * kReaderMinWord);
        // The block place promises a list, so an empty one fails.
        if (count == 0) ext->Fail("an entry's list of duplicates is empty");
        for (std::int32_t k = 0; k < count; ++k) {
          poll.Step();
          entry.duplicates.push_back(ext->GetIn("a duplicate's entry index", 0, entries - 1));
          entry.relations.push_back(ext->GetIn("a duplicate's relation", 0, kRelationNoTime));
        }
      }
      // A time limit in force when the values were computed: 0 (none) or
      // one the setting can hold.
      timeLimitAt = ext->Offset();
      timeLimit = GetWordPair(*ext, "the time limit of the Turaev-Viro values");
      if (timeLimit < 0 || timeLimit > kMaxTimeLimitSeconds * 1000)
        ext->FailAt(timeLimitAt, "the Turaev-Viro values ran out of the time limit " + std::to_string(timeLimit) +
                                     " ms, which no setting gives (0 to " +
                                     std::to_string(kMaxTimeLimitSeconds * 1000) + ")");
    }

    TManifoldDescription* chainEnd = nullptr;  // where a linked presentation goes
    bool follows = true;
    for (std::size_t k = 0; follows; ++k) {
      // `k` counts presentations read. With two kinds, k = 0 and 1 must announce a follower and k
      // = 2 must not; one more announced at k = 2 reaches k = 3 and fails here.
      if (ext != nullptr && k > kinds.size()) in.Fail("an entry has more presentations than its closing block says");
      TNodeRead head;
      ReadNode(in, ext, names, head, poll);
      follows = head.image[kNodeNextPresentation] != 0;
      // A node that stops the chain before the block's count is reached fails here.
      if (ext != nullptr && follows != (k < kinds.size()))
        in.Fail("an entry has fewer presentations than its closing block says");
      if (head.record) {
        if (k != 0) in.Fail("Turaev-Viro values stand with a node that is not the first of its entry");
        if (ext != nullptr) {
          // The record holds the time limit in 32 bits, the block in full.
          if (std::min<long long>(timeLimit, INT32_MAX) != EntryTuraevViroTimeLimit(*head.record))
            ext->FailAt(timeLimitAt, "the time limit of the Turaev-Viro values disagrees with their record");
          SetEntryTuraevViroTimeLimit(*head.record, timeLimit);
        }
        entry.turaevViro = std::move(head.record);
      }
      // Tested only at the first presentation, after any record has been taken: a limit with no
      // values behind it fails.
      if (k == 0 && ext != nullptr && !entry.turaevViro && timeLimit != 0)
        ext->FailAt(timeLimitAt, "an entry without Turaev-Viro values keeps the time limit " +
                                     std::to_string(timeLimit) + " of them");
      TManifoldDescription& d = *head.node;
      if (k == 0) {
        // The entry's surfaces are its head's code list.
        if (d.codeList_ != nullptr) {
          entry.surfacesSearched = true;
          entry.surfaces = std::move(*d.codeList_);
          d.codeList_.reset();
        }

        // The head's spine text and references may be its entry's.
        const int text =
            textPlace >= 0 ? textPlace : (d.hasSpineText_ && !d.spineText_.empty() ? kPlaceHead : kPlaceNone);
        if (text == kPlaceHead) {
          if (!d.hasSpineText_ || d.spineText_.empty()) in.Fail("the head of an entry holds no text of its entry");
          entry.text = std::move(d.spineText_);
          d.spineText_.clear();
          d.hasSpineText_ = false;
        }
        // Without the closing block, references of the head that name other
        // entries, each once, with the value of a relation, are what the
        // duplicate control found; any others stay the head's own.
        const bool asDuplicates =
            head.hasReferences && NameDuplicates(head.referenceEntries, head.referenceValues, i, entries);
        const int duplicates = duplicatePlace >= 0 ? duplicatePlace : (asDuplicates ? kPlaceHead : kPlaceNone);
        if (duplicates == kPlaceHead) {
          if (!head.hasReferences || head.referenceEntries.empty())
            in.Fail("the head of an entry holds no duplicates of its entry");
          for (std::size_t r = 0; r < head.referenceEntries.size(); ++r) {
            const int e = head.referenceEntries[r];
            const int v = head.referenceValues[r];
            if (e < 0 || e >= entries)
              in.Fail("a duplicate names entry " + std::to_string(e) + " of " + std::to_string(entries));
            if (v < 0 || v > kRelationNoTime) in.Fail("a duplicate's relation is " + std::to_string(v));
            entry.duplicates.push_back(e);
            entry.relations.push_back(v);
          }
          // The references are now the entry's, so they must not be made references of the node as
          // well.
          head.hasReferences = false;
        }
      }
      // Runs for the first node of every presentation, never for summands. Only a file without a
      // closing block lets the first block met set the entry's homology.
      CheckEntryInvariants(in, head, ext == nullptr, entry);
      if (head.hasReferences) {
        // The targets stay null. The entry indices go to `pending`, which ResolveReferences
        // handles after every entry is read, since an index may name an entry not yet read.
        for (int v : head.referenceValues) d.references_.push_back({nullptr, v});
        pending.push_back({&d, std::move(head.referenceEntries)});
      }
      TManifoldDescription* last = &d;
      // Each summand's own summand word says whether another follows. It is copied into the head's
      // image so the loop goes on or stops.
      while (head.image[kNodeNextSummand] != 0) {
        TNodeRead summand;
        ReadNode(in, ext, names, summand, poll);
        if (summand.record) in.Fail("Turaev-Viro values stand with a summand");
        if (summand.image[kNodeNextPresentation] != 0) in.Fail("a summand says that another presentation follows");
        if (summand.hasReferences) {
          for (int v : summand.referenceValues) summand.node->references_.push_back({nullptr, v});
          pending.push_back({summand.node.get(), std::move(summand.referenceEntries)});
        }
        TManifoldDescription* s = summand.node.get();
        last->SetNextSummand(std::move(summand.node));
        last = s;
        head.image[kNodeNextSummand] = summand.image[kNodeNextSummand];
      }
      // The first presentation always goes to the entry's list. Without a closing block `kinds` is
      // empty, so every presentation is listed and no chain is rebuilt.
      const int kind = k == 0 || kinds.empty() ? kListedPresentationFollows : kinds[k - 1];
      TManifoldDescription* placed = head.node.get();
      // Only a k of 1 or more reaches a linked kind, so `chainEnd` already holds the previous
      // presentation.
      if (kind == kLinkedPresentationFollows) {
        chainEnd->SetNextPresentation(std::move(head.node));
      } else {
        entry.presentations.push_back(std::move(head.node));
      }
      // The next linked presentation hangs off this one, the presentation's first node, not its
      // last summand.
      chainEnd = placed;
    }
    fresh.entries_.push_back(std::move(entry));
  }
  // Runs once, after every entry exists, so a reference to a later entry resolves as well.
  ResolveReferences(in, pending, fresh);

  // Only a Heegaard source table carries a diagram store after its entries.
  if (fresh.sourceKind_ == kSourceHeegaard) LoadDiagramStore(in, *fresh.store_, poll);
  if (!in.AtEnd()) in.Fail(std::to_string(in.Remaining()) + " bytes follow the end of the table");
  // The closing block's contents must be used up as well; bytes left over there also fail.
  if (ext != nullptr && !ext->AtEnd())
    ext->Fail(std::to_string(ext->Remaining()) + " bytes follow the end of the closing block's contents");
}

void TBinaryFile::ReadLastItem(TBinaryCursor& in, TManifoldTable& fresh) {
  // The series numbers on from the last item: the next one's number must
  // still be a number.
  fresh.lastItem_ = in.GetIn("the number of the last item done", 0, INT32_MAX - 1);
  // Kept so that the failures below point at the series word rather than past it.
  const std::size_t series = in.Offset();
  fresh.lastSeries_ = static_cast<std::uint32_t>(in.Get32("the series of the last item done"));
  // Item and series are zero together or non-zero together: (0, 0) and (5, t) with t non-zero
  // pass, (5, 0) and (0, t) fail.
  if (fresh.lastItem_ != 0 && fresh.lastSeries_ == 0) in.FailAt(series, "the last item done belongs to no series");
  if (fresh.lastItem_ == 0 && fresh.lastSeries_ != 0)
    in.FailAt(series, "a series (" + std::to_string(fresh.lastSeries_) + ") is named without an item done");
}

// Reads one node in file order: image, name, code list, code, molecule, move lines, sources,
// texts, result record, references, and last the invariant text from `ext`. Any `ext` reads inside
// ReadMolecule come before that text.
void TBinaryFile::ReadNode(TBinaryCursor& in, TBinaryCursor* ext, int names, TNodeRead& r, TStopPoll& poll) {
  poll.Step();
  std::int32_t* image = r.image;
  for (int k = 0; k < kNodeWords; ++k) image[k] = in.Get32("a node image");
  // Pointer words stand for present (non-zero) or absent.
  auto present = [image](int k) { return image[k] != 0; };
  // Every node must have a piece code. References and their values, like sources and their
  // positions, must both be present or both absent.
  if (!present(kNodeCode)) in.Fail("a node has no piece code");
  if (present(kNodeReferences) != present(kNodeReferenceValues)) in.Fail("a node has references without values");
  if (present(kNodeSourceNames) != present(kNodeSourcePositions)) in.Fail("a node has sources without positions");

  r.node = std::make_unique<TManifoldDescription>();
  TManifoldDescription& d = *r.node;
  d.reserved_ = image[kNodeReserved];
  d.word3_ = image[kNodeWord3];
  d.mark_ = image[kNodeMark];
  d.flag9_ = image[kNodeFlag9];
  if (present(kNodeName)) {
    d.hasName_ = true;
    d.name_ = in.GetText("a node's name");
  }
  if (present(kNodeCodeList)) ReadCodeList(in, d);
  // Taken before ReadCode advances the cursor, so it is the code's first byte.
  r.codeAt = in.Offset();
  ReadCode(in, d.code_, poll);
  if (present(kNodeMolecule)) d.molecule_ = ReadMolecule(in, ext, poll);
  // Checked before the spine record's atom is pointed at the code, so the atom is attached only to
  // a code that has passed the check.
  CheckNodeContents(in, d);
  // A spine record's exceptional atom points at the code again.
  d.AttachCodeToSpineRecordVertex();

  const std::int32_t lines = in.GetCount("the number of move lines", kReaderMinText);
  // Lines without the word fail, but a set word with no lines is accepted.
  if (lines > 0 && !present(kNodeMoveLines)) in.Fail("a node without move lines has " + std::to_string(lines));
  for (std::int32_t k = 0; k < lines; ++k) {
    poll.Step();
    d.moveLines_.push_back(in.GetText("a move line"));
  }
  const std::int32_t sources = in.GetCount("the number of sources", kReaderMinWord);
  if (sources > 0 && !present(kNodeSourceNames)) in.Fail("a node without sources has " + std::to_string(sources));
  std::vector<int> nameIndices;
  for (std::int32_t k = 0; k < sources; ++k) {
    poll.Step();
    nameIndices.push_back(in.GetIn("a source's name index", 0, names - 1));
  }
  const std::int32_t positions = in.GetCount("the number of source positions", kReaderMinWord);
  // Widened so that doubling a large count cannot overflow: 2^30 sources would give 2^31.
  if (positions != 2 * static_cast<std::int64_t>(sources))
    in.Fail("a node has " + std::to_string(positions) + " source positions for " + std::to_string(sources) +
            " sources");
  for (std::int32_t k = 0; k < sources; ++k) {
    poll.Step();
    // An item number, 0 or -1 (none); the second number is -1.
    const int position = in.GetIn("a source position", -1, INT32_MAX);
    // The base layout keeps no second number: it must be -1.
    const int subposition = in.GetIn("a source subposition", -1, -1);
    d.sources_.push_back({nameIndices[static_cast<std::size_t>(k)], position, subposition});
  }
  if (present(kNodeEntryText)) {
    d.hasEntryText_ = true;
    d.entryText_ = in.GetText("a node's entry text");
  }
  if (present(kNodeSpineText)) {
    d.hasSpineText_ = true;
    d.spineText_ = in.GetText("a node's spine text");
  }
  if (present(kNodeResultRecord) || present(kNodeReferences)) {
    if (present(kNodeResultRecord)) {
      // The record's length is known only once it is parsed. It is parsed from the unread bytes,
      // and the `at` it reaches is then skipped.
      const std::string_view rest = in.Rest();
      std::size_t at = 0;
      try {
        r.record = ReadTuraevViroResultRecord(rest, at);
      } catch (const std::runtime_error& error) {
        // The parser's error is turned into a cursor failure, so it reports through the cursor
        // like every other fault.
        in.Fail(error.what());
      }
      in.Skip(at, "a Turaev-Viro record");
    } else {
      // References without a record still take the record's 13 words (52 bytes), and all of them
      // must be zero.
      const std::string_view zeros = in.GetBytes(4 * kResultRecordWords, "a node's Turaev-Viro record");
      if (zeros.find_first_not_of('\0') != std::string_view::npos)
        in.Fail("a node without Turaev-Viro values has a record that is not zero");
    }
  }
  if (present(kNodeReferences)) {
    r.hasReferences = true;
    const std::int32_t count = in.GetCount("the number of references", kReaderMinWord);
    for (std::int32_t k = 0; k < count; ++k) {
      poll.Step();
      r.referenceEntries.push_back(in.GetIn("a reference's entry index", -1, INT32_MAX));
    }
    const std::int32_t values = in.GetCount("the number of reference values", kReaderMinWord);
    if (values != count)
      in.Fail("a node has " + std::to_string(values) + " reference values for " + std::to_string(count) +
              " references");
    for (std::int32_t k = 0; k < values; ++k) {
      poll.Step();
      // Values are not range-checked here. Those that become duplicates are checked against
      // kRelationNoTime in ReadBinaryTable.
      r.referenceValues.push_back(in.Get32("a reference value"));
    }
  }
  // The node's invariant text, which the base layout does not store.
  if (ext != nullptr && ext->GetIn("a node's invariant-text word", 0, 1) != 0) {
    d.hasText5_ = true;
    d.text5_ = ext->GetText("a node's invariant text");
  }
}

void TBinaryFile::CheckEntryInvariants(const TBinaryCursor& in, TNodeRead& node, bool adopt,
                                      TManifoldTable::TEntry& entry) {
  TManifoldDescription& d = *node.node;
  std::vector<std::int32_t> values;
  // A code with no invariant block leaves nothing to check and does not give its entry a homology.
  if (GetInvariants(d.code_, values) == 0) return;
  const std::int32_t offset = d.code_.Word(kCodeInvariantOffset);
  // The file offset of the block: a code starting at byte 1000 with the block at word 20 gives
  // 1080.
  const std::size_t at = node.codeAt + 4 * static_cast<std::size_t>(offset);
  // The block (its count, then the values) lies inside the code.
  const std::int32_t count = d.code_.Word(offset);
  // The block's count word and its values must end within the code. With Size 30 and offset 20,
  // count may be at most 9.
  if (offset < kCodeHeaderWords || count < 0 || count > d.code_.Size() - offset - 1)
    in.FailAt(at, "the invariants of a presentation do not end inside its code");
  if (std::string fault = HomologyListFault(values); !fault.empty())
    in.FailAt(at, "the invariants of a presentation (its first homology) " + fault);
  // With `adopt`, the first block met sets the entry's homology, and every later presentation must
  // equal it.
  if (adopt && !entry.hasHomology) {
    entry.hasHomology = true;
    entry.homology = values;
  }
  if (!entry.hasHomology)
    in.FailAt(at, "a presentation keeps the first homology " + HomologyGroupText(values) +
                      " as its invariants, its entry none");
  // The groups are compared as groups, not word by word, and a mismatch fails at the block.
  if (HomologyGroupsEqual(values, entry.homology) == 0)
    in.FailAt(at, "a presentation keeps the first homology " + HomologyGroupText(values) + " as its invariants, its entry " +
                      HomologyGroupText(entry.homology));
  // The block stays in the code, as the table keeps it: a spine record
  // compares by it.
}

void TBinaryFile::ReadCodeList(TBinaryCursor& in, TManifoldDescription& d) {
  // Captured before the size word is read, so the image handed to FromImage starts with that word.
  const std::string_view rest = in.Rest();
  const std::size_t start = in.Offset();
  const std::int32_t size = in.Get32("the size of a code list");
  // At least 8 bytes, and no more than what remains in the file.
  if (size < 8 || static_cast<std::size_t>(size) > rest.size())
    in.Fail("a code list of " + std::to_string(size) + " bytes does not fit");
  const std::string_view image = rest.substr(0, static_cast<std::size_t>(size));
  const auto* data = reinterpret_cast<const std::uint8_t*>(image.data());
  std::optional<TPackedRecordListSet> set = TPackedRecordListSet::FromImage({data, image.size()});
  if (!set) in.Fail("a code list is malformed");
  // A set keeps its lists in descending rank without two equal ones: added
  // one by one in their order, they stand as they stood.
  TPackedRecordListSet again;
  // Re-adding each list in stored order rebuilds the set. A file out of order or with an equal
  // pair gives a different count or a different list at some position.
  for (int k = 0; k < set->Count(); ++k) again.Add(*set->At(k));
  bool same = again.Count() == set->Count();
  for (int k = 0; same && k < set->Count(); ++k) same = *again.At(k) == *set->At(k);
  if (!same) in.Fail("the lists of a code list are not in their order");
  // Only the size word has been consumed, so the rest of the list is skipped: a 40-byte list skips
  // 36 bytes.
  in.Skip(static_cast<std::size_t>(size) - (in.Offset() - start), "a code list");
  d.codeList_ = std::make_unique<TPackedRecordListSet>(std::move(*set));
}

std::unique_ptr<TObjectTable> TBinaryFile::ReadMolecule(TBinaryCursor& in, TBinaryCursor* ext, TStopPoll& poll) {
  // The block size word must be exactly kMoleculeBlockSize.
  in.GetIn("the size of a molecule block", kMoleculeBlockSize, kMoleculeBlockSize);
  in.Get32("a reserved molecule word");
  const std::int32_t vertexCount = in.GetCount("the number of molecule vertices", kReaderMinVertexRecord);
  const std::int32_t edgeCount = in.GetCount("the number of molecule edges", kEdgeRecordBytes);
  std::int32_t image[kMoleculeImageWords];
  for (std::int32_t& w : image) w = in.Get32("a molecule table image");
  // The image keeps one count for each object kind from word 2, then one highest number for each
  // kind.
  const std::int32_t* counts = image + 2;
  const std::int32_t* highest = image + 2 + kObjectKindCount;
  for (int k = 0; k < kObjectKindCount; ++k) {
    const bool molecule = k == kMoleculeVertexKind || k == kMoleculeEdgeKind;
    // Only the molecule vertex and edge kinds may hold objects; every other kind's count must be
    // 0.
    const std::int32_t expected = k == kMoleculeVertexKind ? vertexCount : k == kMoleculeEdgeKind ? edgeCount : 0;
    if (counts[k] != expected)
      in.Fail("the molecule image counts " + std::to_string(counts[k]) + " objects of kind " + std::to_string(k) +
              ", the block holds " + std::to_string(expected));
    // New objects are numbered one above the highest number: it must leave
    // room for that.
    if (highest[k] < 0 || highest[k] == INT32_MAX || (!molecule && highest[k] != 0)) {
      in.Fail("the highest number " + std::to_string(highest[k]) + " of kind " + std::to_string(k) +
              " in a molecule image is not possible");
    }
  }
  // Tail words from 70: source kind, vertex count, the two boundary counts, three counters, then
  // kSerialCounters serial counters.
  const std::int32_t* tail = image + 70;  // source kind, vertex count, boundaries, counters, serials

  auto m = std::make_unique<TObjectTable>();
  // Names come from the file, not from the numbering.
  TSuppressObjectNamesScope quiet(1);
  std::vector<THandle> vertices;
  // Maps each vertex's file identity to its index; edges name their ends by identity.
  std::unordered_map<std::int32_t, int> byIdentity;
  for (std::int32_t i = 0; i < vertexCount; ++i) {
    poll.Step();
    const std::int32_t size = in.Get32("the size of a vertex record");
    const std::int32_t identity = in.Get32("a vertex's identity");
    const std::int32_t pairs = in.GetCount("the number of a vertex's pairs", 8);
    // Widened so that a huge pair count cannot overflow the size sum.
    if (size != 112 + 8 * static_cast<std::int64_t>(pairs))
      in.Fail("a vertex record of " + std::to_string(pairs) + " pairs has the size " + std::to_string(size));
    // Zero is kept for an edge's free end (see `endOf`), so a vertex must have a non-zero
    // identity, and no two vertices may share one.
    if (identity == 0 || !byIdentity.emplace(identity, i).second)
      in.Fail("the identity " + std::to_string(identity) + " of a vertex is 0 or not its own");
    const TImageWords words(in.GetBytes(kReaderVertexImageBytes, "a vertex image"));
    THandle v(m->CreateObject(kMoleculeVertexKind));
    TMoleculeVertex* data = TMoleculeVertex::Of(v);
    ObjectSetNumberSlot(v, 0, words.Word(12));
    ObjectSetNumberSlot(v, 1, words.Word(16));
    // Values copied from the image are not range-checked here; CheckMoleculeValues checks them
    // once the table is complete.
    data->atomType = words.Word(44);
    data->triple.first = words.Word(60);
    data->triple.second = words.Word(64);
    data->triple.third = words.Half(68);
    data->pair[0] = words.Word(72);
    data->pair[1] = words.Word(76);
    data->baseEuler = words.Word(80);
    data->baseOrientable = words.Word(84);
    data->baseCircles = words.Word(88);
    // A solid torus keeps its one pair (a, b) as (-a, b) in its pair words.
    const bool solidTorus = data->atomType == kSolidTorusAtom;
    // A solid torus has exactly one pair. With pair words (3, 5), its file pair must be (-3, 5),
    // and the pair is not added to the pair lists.
    if (solidTorus && pairs != 1) in.Fail("a solid torus has " + std::to_string(pairs) + " pairs");
    for (std::int32_t k = 0; k < pairs; ++k) {
      poll.Step();
      const std::int32_t a = in.Get32("a pair");
      const std::int32_t b = in.Get32("a pair");
      if (solidTorus) {
        // INT32_MIN is refused because negating it overflows.
        if (a == INT32_MIN || -a != data->pair[0] || b != data->pair[1])
          in.Fail("a solid torus's pair (" + std::to_string(a) + "," + std::to_string(b) + ") is not its pair words");
        continue;
      }
      TMoleculeVertex::PlainPairList(data->firstPairs).AppendValue(a);
      TMoleculeVertex::PlainPairList(data->secondPairs).AppendValue(b);
    }
    vertices.push_back(v);
  }
  std::vector<THandle> edges;
  std::vector<TEdgeEnds> edgeEnds;
  // Turns an end's identity into a vertex index: 0 gives -1, a free end, and an identity no vertex
  // has fails.
  auto endOf = [&](std::int32_t identity) {
    if (identity == 0) return -1;
    const auto it = byIdentity.find(identity);
    if (it == byIdentity.end())
      in.Fail("an edge ends at the identity " + std::to_string(identity) + ", which no vertex has");
    return it->second;
  };
  for (std::int32_t i = 0; i < edgeCount; ++i) {
    poll.Step();
    in.GetIn("the size of an edge record", static_cast<std::int32_t>(kEdgeRecordBytes),
             static_cast<std::int32_t>(kEdgeRecordBytes));
    // The edge's own identity is read and not kept: nothing refers to edges by identity.
    in.Get32("an edge's identity");
    const TImageWords words(in.GetBytes(kReaderEdgeImageBytes, "an edge image"));
    THandle e(m->CreateObject(kMoleculeEdgeKind));
    TMoleculeEdge* data = TMoleculeEdge::Of(e);
    ObjectSetNumberSlot(e, 0, words.Word(12));
    const TEdgeEnds ends{endOf(words.Word(40)), endOf(words.Word(44))};
    data->edgeType = words.Word(52);
    data->gluing.a = words.Word(60);
    data->gluing.b = words.Word(64);
    data->gluing.c = words.Word(68);
    data->gluing.d = words.Word(72);
    data->endSlots[0] = words.Half(80);
    data->endSlots[1] = words.Half(82);
    edges.push_back(e);
    edgeEnds.push_back(ends);
  }

  // The order of the edges at each vertex: as the closing block gives it,
  // else the order of the records.
  std::vector<std::vector<int>> endLists(vertices.size());
  if (ext != nullptr) {
    // The closing block's order: every vertex name, then each edge's name with its second number,
    // then one edge-end list for each vertex.
    for (const THandle& v : vertices) {
      const std::string name = ext->GetText("a vertex name");
      if (!name.empty()) ObjectSetNameObject(v, NewNameObject(name.c_str(), 1));
    }
    for (const THandle& e : edges) {
      const std::string name = ext->GetText("an edge name");
      if (!name.empty()) ObjectSetNameObject(e, NewNameObject(name.c_str(), 1));
      // -1 (none), or a number of a boundary torus or a component.
      ObjectSetNumberSlot(e, 1, ext->GetIn("an edge's second number", -1, kMaxTableComplexity));
    }
    for (std::size_t v = 0; v < vertices.size(); ++v) {
      const std::int32_t ends = ext->GetCount("the number of a vertex's edge ends", kReaderMinWord);
      for (std::int32_t k = 0; k < ends; ++k) {
        poll.Step();
        endLists[v].push_back(ext->GetIn("an edge index of a vertex", 0, edgeCount - 1));
      }
    }
  } else {
    // Without the block, ends are listed in edge order. A loop edge 2 at vertex 0 puts 2 twice in
    // vertex 0's list, and AttachEdgeEnds gives it end 1 first, then end 2.
    for (std::size_t e = 0; e < edgeEnds.size(); ++e) {
      if (edgeEnds[e].end1 >= 0) endLists[static_cast<std::size_t>(edgeEnds[e].end1)].push_back(static_cast<int>(e));
      if (edgeEnds[e].end2 >= 0) endLists[static_cast<std::size_t>(edgeEnds[e].end2)].push_back(static_cast<int>(e));
    }
  }
  // Failures are reported through the cursor the lists came from.
  AttachEdgeEnds(ext != nullptr ? *ext : in, vertices, edges, edgeEnds, endLists, poll);

  for (int k = 0; k < kObjectKindCount; ++k) m->SetHighestNumber(k, highest[k]);
  m->SetCreationTag(image[66]);
  m->SetSourceKind(tail[0]);
  m->SetVertexCount(tail[1]);
  m->SetBoundaryCounts(tail[2], tail[3]);
  m->SetCounterA(tail[4]);
  m->SetCounterB(tail[5]);
  m->SetCounterC(tail[6]);
  for (int i = 0; i < kSerialCounters; ++i) m->SetSerialCounter(i, tail[7 + i]);
  // Atom and edge types, bases, end slots and the table's counts are checked here, after
  // everything is set.
  CheckMoleculeValues(in, *m);
  return m;
}

void TBinaryFile::AttachEdgeEnds(TBinaryCursor& lists, const std::vector<THandle>& vertices,
                                 const std::vector<THandle>& edges, const std::vector<TEdgeEnds>& edgeEnds,
                                 const std::vector<std::vector<int>>& endLists, TStopPoll& poll) {
  // One flag for each end of each edge, so a list that names an edge twice at the same end is
  // caught.
  std::vector<std::array<bool, 2>> attached(edges.size(), {false, false});
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    for (int e : endLists[v]) {
      poll.Step();
      const TEdgeEnds& ends = edgeEnds[static_cast<std::size_t>(e)];
      auto& done = attached[static_cast<std::size_t>(e)];
      int end = 0;
      // When both ends lie at this vertex, end 1 is taken first, so the list's order decides which
      // end is which.
      if (ends.end1 == static_cast<int>(v) && !done[0]) {
        end = 1;
      } else if (ends.end2 == static_cast<int>(v) && !done[1]) {
        end = 2;
      }
      if (end == 0)
        lists.Fail("vertex " + std::to_string(v) + " lists edge " + std::to_string(e) +
                   " more often than it ends there");
      done[static_cast<std::size_t>(end - 1)] = true;
      TEdge::SetEndVertex(edges[static_cast<std::size_t>(e)], vertices[v], end);
    }
  }
  // Every end that names a vertex must have been attached by that vertex's list; free ends (-1)
  // need none.
  for (std::size_t e = 0; e < edges.size(); ++e) {
    if ((edgeEnds[e].end1 >= 0 && !attached[e][0]) || (edgeEnds[e].end2 >= 0 && !attached[e][1]))
      lists.Fail("edge " + std::to_string(e) + " is missing from the edge list of one of its ends");
  }
}

// Unlike the own layout, the current diagram's numbers come before its kind, and level and move
// share one word.
void TBinaryFile::LoadDiagramStore(TBinaryCursor& in, THeegaardDiagramStore& store, TStopPoll& poll) {
  in.Get32("the diagram store marker");  // 512, skipped
  const std::int32_t counter = in.GetIn("the series counter", 0, INT32_MAX);
  TDiagramRecord numbers{};
  for (int k = 0; k < 8; k += 2) {
    const auto w = static_cast<std::uint32_t>(in.Get32("the current diagram"));
    numbers[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(w & 0xffffu);
    numbers[static_cast<std::size_t>(k + 1)] = static_cast<std::uint16_t>(w >> 16);
  }
  const std::int32_t kind = in.GetIn("the kind of the current diagram", 0, 4);
  in.Get32("the arc table word of the current diagram");
  const auto tags = static_cast<std::uint32_t>(in.Get32("the level and move code of the current diagram"));
  in.Get32("the parent word of the current diagram");
  // Low half is the level, high half the move code: 0x0002ffff gives level -1 and move 2.
  const auto level = static_cast<std::int16_t>(static_cast<std::uint16_t>(tags & 0xffffu));
  const auto move = static_cast<std::int16_t>(static_cast<std::uint16_t>(tags >> 16));
  // The level is a generation of the search (-1 none), the move code 0 (a
  // source diagram) to 5 (a dual diagram).
  if (level < -1 || move < 0 || move > 5)
    in.Fail("the current diagram has the level " + std::to_string(level) + " and the move code " +
            std::to_string(move));
  LoadDiagramStoreBuckets(in, store, poll, counter, kind, numbers, level, move);
}

// The current diagram, checked against its own numbers, and the buckets of the
// store: the same in every layout once the header words are read.
void TBinaryFile::LoadDiagramStoreBuckets(TBinaryCursor& in, THeegaardDiagramStore& store, TStopPoll& poll,
                                          std::int32_t counter, std::int32_t kind, const TDiagramRecord& numbers,
                                          std::int32_t level, std::int32_t move) {
  THeegaardDiagram current;
  const THeegaardDiagram unset;
  // A kind equal to an unset diagram's means there is no current diagram, and its numbers must
  // then be an unset diagram's as well.
  if (kind != unset.Kind()) {
    // The numbers must both build a diagram and come back unchanged from it, so only a record in
    // its own form passes.
    if (!current.SetFromSix(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], numbers[6],
                            numbers[7]) ||
        DiagramRecordOf(current) != numbers) {
      in.Fail("the current diagram of the store is not a diagram");
    }
    current.SetKind(kind);
  } else if (numbers != DiagramRecordOf(unset)) {
    in.Fail("the current diagram of the store has numbers but no kind");
  }
  // Level and move are set whether or not there is a current diagram.
  current.SetTag(level);
  current.SetTag2(move);

  const int n = THeegaardDiagramStore::kBucketCount;
  std::vector<std::int32_t> capacities(static_cast<std::size_t>(n));
  for (std::int32_t& c : capacities) c = in.GetIn("a bucket capacity", 0, INT32_MAX);
  std::vector<std::vector<TDiagramRecord>> buckets(static_cast<std::size_t>(n));
  std::vector<std::int32_t> counts(static_cast<std::size_t>(n));
  std::size_t total = 0;
  for (int b = 0; b < n; ++b) {
    const std::int32_t c = in.GetIn("a bucket count", 0, INT32_MAX);
    // A bucket may not count more diagrams than its capacity.
    if (c > capacities[static_cast<std::size_t>(b)]) {
      in.Fail("bucket " + std::to_string(b) + " counts " + std::to_string(c) + " diagrams beyond its capacity " +
              std::to_string(capacities[static_cast<std::size_t>(b)]));
    }
    counts[static_cast<std::size_t>(b)] = c;
    total += static_cast<std::size_t>(c);
  }
  // Each record takes four words (16 bytes): with 100 bytes left, at most 6 diagrams fit.
  if (total > in.Remaining() / 16)
    in.Fail("the buckets count " + std::to_string(total) + " diagrams, more than the data holds");
  for (int b = 0; b < n; ++b) {
    auto& bucket = buckets[static_cast<std::size_t>(b)];
    bucket.reserve(static_cast<std::size_t>(counts[static_cast<std::size_t>(b)]));
    for (std::int32_t k = 0; k < counts[static_cast<std::size_t>(b)]; ++k) {
      poll.Step();
      TDiagramRecord r{};
      // Each word holds two numbers, the low half first.
      for (int j = 0; j < 8; j += 2) {
        const auto w = static_cast<std::uint32_t>(in.Get32("a diagram record"));
        r[static_cast<std::size_t>(j)] = static_cast<std::uint16_t>(w & 0xffffu);
        r[static_cast<std::size_t>(j + 1)] = static_cast<std::uint16_t>(w >> 16);
      }
      bucket.push_back(r);
    }
  }
  // The store takes the buckets only when they are sorted by arc sum and order; a result of 0
  // fails.
  if (store.LoadBuckets(std::move(buckets), counter, current) == 0)
    in.Fail("the diagram store's buckets are not sorted by arc sum and order");
}
