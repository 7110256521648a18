// Reading the program's own earlier layouts of the table file: its version
// 6, and the layout it wrote as version 5 before it took up the common one.
//
// Version 6: the key, 6, 16, the three blocks of invariant state, the table
// record (the number of the last item a series finished into the table and
// that series' tag in words 7 and 8), the source names, the entries, the
// store block (with the current diagram as its kind, its eight numbers in
// four words, level, move code and a zero word), the 64-bit hash of all
// that. A node record is the 19-word image (word 18: 1 the next presentation
// of this one's own chain follows, 2 the next one of the entry's list), the
// name, the piece code, the molecule block, the move lines, the sources, the
// entry text, the spine text, the invariant text of the node, and, when word
// 4, 6 or 7 is set, a 13-word result record (word 0: values follow, word 1
// their byte length, then the values in this program's own form), the
// references and their values. A molecule's records held their numbers,
// types, keys, pairs, base, edge-end lists, ends and names word by word.
// After an entry's nodes: its homology, text, invariant text and
// duplicates. The older layout is the same without the hash, with zeros for
// the invariant state and the record values, and heap words in words 7 to 9
// of the table record.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/object_header.h"
#include "model/object_table.h"
#include "model/vertex.h"
#include "recognition/binary_table_file.h"
#include "recognition/piece_code.h"
#include "recognition/table_entry_fields.h"
#include "recognition/table_file_internals.h"

namespace {

constexpr int kOlderOwnVersion = 5;

// The smallest number of bytes each item can take, for the count checks.
constexpr std::size_t kOwnMinText = 1;
constexpr std::size_t kOwnMinWord = 4;
constexpr std::size_t kOwnMinNode = 4 * (kNodeWords + kCodeHeaderWords + 3);
constexpr std::size_t kOwnMinVertexRecord = 4 * 15 + kOwnMinText;
constexpr std::size_t kOwnMinEdgeRecord = 4 * 13 + kOwnMinText;
constexpr std::size_t kOwnMinEntry = kOwnMinNode + 4 * 3 + 2 * kOwnMinText;

}  // namespace

void TBinaryFile::ReadOwnLayout(TBinaryCursor& in, TManifoldTable& fresh) {
  ThrowIfStopRequested();
  TStopPoll poll(256);
  if (in.Remaining() == 0) in.Fail("the file is empty");
  const std::string_view key = in.GetBytes(std::min<std::size_t>(kTableKeyBytes, in.Remaining()), "the key");
  if (key != std::string_view(kBinaryTableKey, kTableKeyBytes)) in.Fail("the file does not begin with \"BinFileVersion\"");
  const std::int32_t version = in.Get32("the version");
  if (version != kOlderOwnVersion && version != kOwnBinaryTableVersion) {
    in.Fail("the version is " + std::to_string(version) + ", only versions " + std::to_string(kBinaryTableVersion) +
            " and " + std::to_string(kOwnBinaryTableVersion) + " are read");
  }
  in.Get32("the word after the version");
  // Version 5 kept nothing there: no work done.
  TDuplicateStatistics& statistics = fresh.statistics_;
  if (version == kOlderOwnVersion) {
    in.Skip(4 * 3 * kStateWords, "the invariant state");
  } else {
    for (auto* block : {&statistics.computed, &statistics.overflow, &statistics.outOfTime})
      for (std::uint32_t& count : *block) count = static_cast<std::uint32_t>(in.GetIn("the invariant state", 0, INT32_MAX));
  }

  fresh.kind_ = in.GetIn("the table kind", kTableSorted, kTableArrivalOrder);
  fresh.ignoreReducible_ = in.GetIn("the ignore-reducible flag", 0, 1);
  fresh.ignoreTrivial_ = in.GetIn("the ignore-trivial flag", 0, 1);
  in.Get32("the report kind");  // derived from the entries
  in.Get32("the owner view word");
  fresh.sourceKind_ = in.Get32("the source kind");
  if (fresh.sourceKind_ != 0 && fresh.sourceKind_ != kSourceLinks && fresh.sourceKind_ != kSourceCrystallizations &&
      fresh.sourceKind_ != kSourceExtendedHeegaard && fresh.sourceKind_ != kSourceHeegaard)
    in.Fail("the source kind " + std::to_string(fresh.sourceKind_) + " is none of 0, 4, 6, 7 and 8");
  // Version 5 kept heap words there, which meant nothing on disk.
  if (version >= 6) {
    ReadLastItem(in, fresh);
    in.Skip(4, "a heap word");
  } else {
    in.Skip(4 * 3, "the heap words");
  }
  const std::int32_t hasEntries = in.GetIn("the entry-list word", 0, 1);
  const std::int32_t hasNames = in.GetIn("the source-name-list word", 0, 1);
  in.Skip(4 * 4, "the current source, positions and interval");

  const std::int32_t names = in.GetCount("the number of source names", kOwnMinText);
  if ((names > 0) != (hasNames != 0)) in.Fail("the source-name-list word disagrees with the number of names");
  fresh.sourceNames_.reserve(static_cast<std::size_t>(names));
  for (std::int32_t i = 0; i < names; ++i) {
    poll.Step();
    fresh.sourceNames_.push_back(in.GetText("a source name"));
  }

  const std::int32_t entries = in.GetCount("the number of entries", kOwnMinEntry);
  if ((entries > 0) != (hasEntries != 0)) in.Fail("the entry-list word disagrees with the number of entries");
  std::vector<TPendingReferences> pending;
  fresh.entries_.reserve(static_cast<std::size_t>(entries));
  for (std::int32_t i = 0; i < entries; ++i) {
    TManifoldTable::TEntry entry;
    TManifoldDescription* chainEnd = nullptr;  // where a linked presentation goes
    int follows = kListedPresentationFollows;
    bool firstNode = true;
    while (follows != kNoPresentationFollows) {
      std::int32_t image[kNodeWords];
      TEntryTuraevViroPtr record;
      std::unique_ptr<TManifoldDescription> head = ReadOwnNode(in, version, names, image, pending, record, poll);
      if (record) {
        if (!firstNode) in.Fail("Turaev-Viro values stand with a node that is not the first of its entry");
        entry.turaevViro = std::move(record);
      }
      firstNode = false;
      const int next = image[kNodeNextPresentation];
      TManifoldDescription* last = head.get();
      while (image[kNodeNextSummand] != 0) {
        std::unique_ptr<TManifoldDescription> summand = ReadOwnNode(in, version, names, image, pending, record, poll);
        if (record) in.Fail("Turaev-Viro values stand with a summand");
        if (image[kNodeNextPresentation] != 0) in.Fail("a summand says that another presentation follows");
        TManifoldDescription* s = summand.get();
        last->SetNextSummand(std::move(summand));
        last = s;
      }
      TManifoldDescription* placed = head.get();
      if (follows == kLinkedPresentationFollows) {
        chainEnd->SetNextPresentation(std::move(head));
      } else {
        entry.presentations.push_back(std::move(head));
      }
      chainEnd = placed;
      follows = next;
    }
    entry.hasHomology = in.GetIn("the homology flag", 0, 1) != 0;
    const std::int32_t homology = in.GetCount("the length of an entry's homology", kOwnMinWord);
    entry.homology.reserve(static_cast<std::size_t>(homology));
    for (std::int32_t k = 0; k < homology; ++k) {
      poll.Step();
      entry.homology.push_back(in.Get32("a homology number"));
    }
    entry.text = in.GetText("an entry text");
    entry.invariantText = in.GetText("an entry's invariant text");
    const std::int32_t duplicates = in.GetCount("the number of an entry's duplicates", kOwnMinWord);
    for (std::int32_t k = 0; k < duplicates; ++k) {
      poll.Step();
      entry.duplicates.push_back(in.GetIn("a duplicate's entry index", 0, entries - 1));
    }
    fresh.entries_.push_back(std::move(entry));
  }
  ResolveReferences(in, pending, fresh);
  // Entries that moved after a duplicate search (a new entry sorted in
  // before them, two entries joined) left lists behind that name the wrong
  // entries, perhaps their own; such a list is of no use and is dropped.
  for (std::size_t i = 0; i < fresh.entries_.size(); ++i) {
    std::vector<int>& list = fresh.entries_[i].duplicates;
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    if (std::find(list.begin(), list.end(), static_cast<int>(i)) != list.end() ||
        std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
      list.clear();
  }

  if (fresh.sourceKind_ == kSourceHeegaard) LoadOwnDiagramStore(in, *fresh.store_, poll);
  if (!in.AtEnd()) in.Fail(std::to_string(in.Remaining()) + " bytes follow the end of the table");
}

std::unique_ptr<TManifoldDescription> TBinaryFile::ReadOwnNode(TBinaryCursor& in, int version, int names,
                                                                 std::int32_t image[kNodeWords],
                                                                 std::vector<TPendingReferences>& pending,
                                                                 TEntryTuraevViroPtr& record, TStopPoll& poll) {
  poll.Step();
  for (int k = 0; k < kNodeWords; ++k) image[k] = in.Get32("a node image");
  if (image[kNodeNextPresentation] < kNoPresentationFollows || image[kNodeNextPresentation] > kListedPresentationFollows) {
    in.Fail("word 18 of a node image is " + std::to_string(image[kNodeNextPresentation]));
  }
  for (int k : {kNodeName, kNodeCodeList, kNodeResultRecord, kNodeText5, kNodeReferences, kNodeReferenceValues,
                kNodeCode, kNodeMolecule, kNodeNextSummand, kNodeMoveLines, kNodeSourceNames, kNodeSourcePositions,
                kNodeEntryText, kNodeSpineText}) {
    if (image[k] != 0 && image[k] != 1) in.Fail("word " + std::to_string(k) + " of a node image is not 0 or 1");
  }
  if (image[kNodeCodeList] != 0) in.Fail("a node has a code list, which this table does not keep");
  if (image[kNodeCode] != 1) in.Fail("a node has no piece code");
  if (image[kNodeReferences] != image[kNodeReferenceValues]) in.Fail("a node has references without values");

  auto d = std::make_unique<TManifoldDescription>();
  d->reserved_ = image[kNodeReserved];
  d->word3_ = image[kNodeWord3];
  d->mark_ = image[kNodeMark];
  d->flag9_ = image[kNodeFlag9];
  if (image[kNodeName] != 0) {
    d->hasName_ = true;
    d->name_ = in.GetText("a node's name");
  }
  ReadCode(in, d->code_, poll);
  if (image[kNodeMolecule] != 0) d->molecule_ = ReadOwnMolecule(in, poll);
  CheckNodeContents(in, *d);
  // A spine record's exceptional atom points at the code again.
  d->AttachCodeToSpineRecordVertex();

  const std::int32_t lines = in.GetCount("the number of move lines", kOwnMinText);
  if ((lines > 0) != (image[kNodeMoveLines] != 0)) in.Fail("the move-line word disagrees with the number of lines");
  for (std::int32_t k = 0; k < lines; ++k) {
    poll.Step();
    d->moveLines_.push_back(in.GetText("a move line"));
  }
  const std::int32_t sources = in.GetCount("the number of sources", kOwnMinWord);
  if ((sources > 0) != (image[kNodeSourceNames] != 0)) in.Fail("the source word disagrees with the number of sources");
  std::vector<int> nameIndices;
  for (std::int32_t k = 0; k < sources; ++k) {
    poll.Step();
    nameIndices.push_back(in.GetIn("a source's name index", 0, names - 1));
  }
  const std::int32_t positions = in.GetCount("the number of source positions", kOwnMinWord);
  if (positions != 2 * sources) in.Fail("a node has " + std::to_string(positions) + " source positions for " +
                                        std::to_string(sources) + " sources");
  if ((positions > 0) != (image[kNodeSourcePositions] != 0)) in.Fail("the position word disagrees with the sources");
  for (std::int32_t k = 0; k < sources; ++k) {
    poll.Step();
    // An item number, 0 or -1 (none); a graph number or -1.
    const int position = in.GetIn("a source position", -1, INT32_MAX);
    const int subposition = in.GetIn("a source subposition", -1, INT32_MAX);
    d->sources_.push_back({nameIndices[static_cast<std::size_t>(k)], position, subposition});
  }
  if (image[kNodeEntryText] != 0) {
    d->hasEntryText_ = true;
    d->entryText_ = in.GetText("a node's entry text");
  }
  if (image[kNodeSpineText] != 0) {
    d->hasSpineText_ = true;
    d->spineText_ = in.GetText("a node's spine text");
  }
  if (image[kNodeText5] != 0) {
    d->hasText5_ = true;
    d->text5_ = in.GetText("a node's invariant text");
  }
  if (image[kNodeResultRecord] != 0 || image[kNodeReferences] != 0) {
    std::int32_t words[kResultRecordWords];
    for (std::int32_t& w : words) w = in.Get32("a node's result record");
    // Version 5 kept no values: its records are zeros, read and dropped.
    if (version >= 6 && words[0] != 0) {
      if (image[kNodeResultRecord] == 0) in.Fail("a node's Turaev-Viro values are not announced by its word 4");
      if (words[1] < 0 || static_cast<std::size_t>(words[1]) > in.Remaining())
        in.Fail("a node's Turaev-Viro values of " + std::to_string(words[1]) + " bytes do not fit");
      const std::string_view bytes = in.GetBytes(static_cast<std::size_t>(words[1]), "a node's Turaev-Viro values");
      std::size_t at = 0;
      try {
        record = ReadEntryTuraevViro(bytes, at);
      } catch (const std::runtime_error& error) {
        in.Fail(error.what());
      }
      if (at != bytes.size()) in.Fail("a node's Turaev-Viro values are shorter than their " +
                                      std::to_string(words[1]) + " bytes");
    }
  }
  if (image[kNodeReferences] != 0) {
    const std::int32_t count = in.GetCount("the number of references", kOwnMinWord);
    TPendingReferences refs{d.get(), {}};
    for (std::int32_t k = 0; k < count; ++k) {
      poll.Step();
      refs.entries.push_back(in.GetIn("a reference's entry index", -1, INT32_MAX));
    }
    const std::int32_t values = in.GetCount("the number of reference values", kOwnMinWord);
    if (values != count) in.Fail("a node has " + std::to_string(values) + " reference values for " +
                                 std::to_string(count) + " references");
    for (std::int32_t k = 0; k < values; ++k) {
      poll.Step();
      d->references_.push_back({nullptr, in.Get32("a reference value")});
    }
    pending.push_back(std::move(refs));
  }
  return d;
}


std::unique_ptr<TObjectTable> TBinaryFile::ReadOwnMolecule(TBinaryCursor& in, TStopPoll& poll) {
  in.GetIn("the size of a molecule block", kMoleculeBlockSize, kMoleculeBlockSize);
  in.Get32("a reserved molecule word");
  const std::int32_t vertexCount = in.GetCount("the number of molecule vertices", kOwnMinVertexRecord);
  const std::int32_t edgeCount = in.GetCount("the number of molecule edges", kOwnMinEdgeRecord);
  std::int32_t image[kMoleculeImageWords];
  for (std::int32_t& w : image) w = in.Get32("a molecule table image");
  const std::int32_t* counts = image + 2;
  const std::int32_t* highest = image + 2 + kObjectKindCount;
  for (int k = 0; k < kObjectKindCount; ++k) {
    const bool molecule = k == kMoleculeVertexKind || k == kMoleculeEdgeKind;
    const std::int32_t expected = k == kMoleculeVertexKind ? vertexCount : k == kMoleculeEdgeKind ? edgeCount : 0;
    if (counts[k] != expected) in.Fail("the molecule image counts " + std::to_string(counts[k]) + " objects of kind " +
                                       std::to_string(k) + ", the block holds " + std::to_string(expected));
    // New objects are numbered one above the highest number: it must leave
    // room for that.
    if (highest[k] < 0 || highest[k] == INT32_MAX || (!molecule && highest[k] != 0)) {
      in.Fail("the highest number " + std::to_string(highest[k]) + " of kind " + std::to_string(k) +
              " in a molecule image is not possible");
    }
  }

  auto m = std::make_unique<TObjectTable>();
  // Names come from the file, not from the numbering.
  TSuppressObjectNamesScope quiet(1);
  std::vector<THandle> vertices;
  std::vector<std::vector<int>> endLists;
  for (std::int32_t i = 0; i < vertexCount; ++i) {
    poll.Step();
    const std::size_t start = in.Offset();
    const std::int32_t size = in.Get32("the size of a vertex record");
    in.GetIn("a vertex record's index", i, i);
    const std::int32_t pairs = in.GetCount("the number of a vertex's pairs", 8);
    THandle v(m->CreateObject(kMoleculeVertexKind));
    TMoleculeVertex* data = TMoleculeVertex::Of(v);
    ObjectSetNumberSlot(v, 0, in.Get32("a vertex number"));
    ObjectSetNumberSlot(v, 1, in.Get32("a vertex's second number"));
    data->atomType = in.GetIn("an atom type", 0, kSeifertAtom);
    data->triple.first = in.Get32("a table key");
    data->triple.second = in.Get32("a table key");
    data->triple.third = static_cast<std::int16_t>(in.GetIn("a table key", INT16_MIN, INT16_MAX));
    data->pair[0] = in.Get32("a pair word");
    data->pair[1] = in.Get32("a pair word");
    data->baseEuler = in.Get32("a base Euler characteristic");
    data->baseOrientable = in.GetIn("a base orientability", 0, 1);
    data->baseCircles = in.GetIn("a number of boundary circles", 0, INT32_MAX);
    if (IsSeifertTypeAtom(data->atomType)) CheckBaseSurface(in, *data);
    const std::int32_t ends = in.GetCount("the number of a vertex's edge ends", kOwnMinWord);
    std::vector<int> list;
    for (std::int32_t k = 0; k < ends; ++k) {
      poll.Step();
      list.push_back(in.GetIn("an edge index of a vertex", 0, edgeCount - 1));
    }
    endLists.push_back(std::move(list));
    for (std::int32_t k = 0; k < pairs; ++k) {
      poll.Step();
      TMoleculeVertex::PlainPairList(data->firstPairs).AppendValue(in.Get32("a pair"));
      TMoleculeVertex::PlainPairList(data->secondPairs).AppendValue(in.Get32("a pair"));
    }
    const std::string name = in.GetText("a vertex name");
    if (!name.empty()) ObjectSetNameObject(v, NewNameObject(name.c_str(), 1));
    if (static_cast<std::size_t>(size) != in.Offset() - start) in.Fail("a vertex record's size word is wrong");
    vertices.push_back(v);
  }
  std::vector<THandle> edges;
  std::vector<TEdgeEnds> edgeEnds;
  for (std::int32_t i = 0; i < edgeCount; ++i) {
    poll.Step();
    const std::size_t start = in.Offset();
    const std::int32_t size = in.Get32("the size of an edge record");
    in.GetIn("an edge record's index", i, i);
    THandle e(m->CreateObject(kMoleculeEdgeKind));
    TMoleculeEdge* data = TMoleculeEdge::Of(e);
    ObjectSetNumberSlot(e, 0, in.Get32("an edge number"));
    // -1 (none), or a number of a boundary torus or a component.
    ObjectSetNumberSlot(e, 1, in.GetIn("an edge's second number", -1, kMaxTableComplexity));
    data->edgeType = in.GetIn("an edge type", 0, kVirtualMoleculeEdge);
    TEdgeEnds ends{};
    ends.end1 = in.GetIn("an edge's first end", -1, vertexCount - 1);
    ends.end2 = in.GetIn("an edge's second end", -1, vertexCount - 1);
    data->gluing.a = in.Get32("a gluing matrix");
    data->gluing.b = in.Get32("a gluing matrix");
    data->gluing.c = in.Get32("a gluing matrix");
    data->gluing.d = in.Get32("a gluing matrix");
    data->endSlots[0] = static_cast<std::int16_t>(in.GetIn("an end slot", INT16_MIN, INT16_MAX));
    data->endSlots[1] = static_cast<std::int16_t>(in.GetIn("an end slot", INT16_MIN, INT16_MAX));
    const std::string name = in.GetText("an edge name");
    if (!name.empty()) ObjectSetNameObject(e, NewNameObject(name.c_str(), 1));
    if (static_cast<std::size_t>(size) != in.Offset() - start) in.Fail("an edge record's size word is wrong");
    edges.push_back(e);
    edgeEnds.push_back(ends);
  }
  AttachEdgeEnds(in, vertices, edges, edgeEnds, endLists, poll);

  for (int k = 0; k < kObjectKindCount; ++k) m->SetHighestNumber(k, highest[k]);
  m->SetCreationTag(image[66]);
  m->SetSourceKind(image[70]);
  m->SetVertexCount(image[71]);
  m->SetBoundaryCounts(image[72], image[73]);
  m->SetCounterA(image[74]);
  m->SetCounterB(image[75]);
  m->SetCounterC(image[76]);
  for (int i = 0; i < kSerialCounters; ++i) m->SetSerialCounter(i, image[77 + i]);
  CheckMoleculeValues(in, *m);
  return m;
}

void TBinaryFile::LoadOwnDiagramStore(TBinaryCursor& in, THeegaardDiagramStore& store, TStopPoll& poll) {
  in.Get32("the diagram store marker");
  const std::int32_t counter = in.GetIn("the series counter", 0, INT32_MAX);
  const std::int32_t kind = in.GetIn("the kind of the current diagram", 0, 4);
  TDiagramRecord numbers{};
  for (int k = 0; k < 8; k += 2) {
    const auto w = static_cast<std::uint32_t>(in.Get32("the current diagram"));
    numbers[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(w & 0xffffu);
    numbers[static_cast<std::size_t>(k + 1)] = static_cast<std::uint16_t>(w >> 16);
  }
  // The level is a generation of the search (-1 none), the move code 0 (a
  // source diagram) to 5 (a dual diagram).
  const std::int32_t level = in.GetIn("the level of the current diagram", -1, INT16_MAX);
  const std::int32_t move = in.GetIn("the move code of the current diagram", 0, 5);
  in.Get32("a word of the current diagram");
  LoadDiagramStoreBuckets(in, store, poll, counter, kind, numbers, level, move);
}

