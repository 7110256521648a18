// Writing a table file (the layout is in binary_table_file.h).
//
// The base layout goes to one writer and what it cannot hold to another,
// item by item in the same order, so that the reader meets the closing
// block's items where it needs them.
#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/object_header.h"
#include "model/object_table.h"
#include "model/vertex.h"
#include "recognition/binary_table_file.h"
#include "recognition/piece_code.h"
#include "recognition/table_file_internals.h"

namespace {

// Writes n copies of value and nothing when n is 0 or less; used to keep fixed places that the
// reader refills, so the words after them stay at their offsets.
void PutWords(TBinaryWriter& out, int n, std::int32_t value) {
  for (int i = 0; i < n; ++i) out.Put32(value);
}

// The 64-bit value as two words, low first.
void PutWordPair(TBinaryWriter& out, long long value) {
  // The value goes through unsigned so that the shift is defined for negatives: -1 gives two words
  // of all ones, and 0x100000002 gives 2 and then 1.
  const auto u = static_cast<std::uint64_t>(value);
  out.Put32(static_cast<std::int32_t>(static_cast<std::uint32_t>(u & 0xFFFFFFFFu)));
  out.Put32(static_cast<std::int32_t>(static_cast<std::uint32_t>(u >> 32)));
}

// Writes a record image of `bytes` bytes: zeros, with the given words at
// their byte offsets (a 16-bit word takes the low half of its place).
class TImage {
 public:
  // The image is zero-filled, so any place that is never set reads back as 0.
  explicit TImage(std::size_t bytes) : bytes_(bytes, '\0') {}
  void Word(std::size_t at, std::int32_t value) { Put(at, static_cast<std::uint32_t>(value), 4); }
  void Half(std::size_t at, std::int16_t value) { Put(at, static_cast<std::uint16_t>(value), 2); }
  void WriteTo(TBinaryWriter& out) const { out.PutBytes(bytes_); }

 private:
  void Put(std::size_t at, std::uint32_t u, std::size_t n) {
    // Stores little-endian, one byte per step: byte k takes bits 8k to 8k+7. A half of -2 becomes
    // 0xFFFE, stored as FE then FF. at() throws std::out_of_range if a place runs past the image.
    for (std::size_t k = 0; k < n; ++k) bytes_.at(at + k) = static_cast<char>((u >> (8 * k)) & 0xFFu);
  }
  std::string bytes_;
};

// Places in the vertex and edge images (binary_table_file.h).
constexpr std::size_t kWriterVertexImageBytes = 100;
constexpr std::size_t kWriterEdgeImageBytes = 84;
// Every word set at these byte offsets ends inside its image. The vertex's base triple ends at
// byte 92 of 100, and the edge's two slots end at byte 84 of 84.
constexpr std::size_t kImageNumber = 12;
constexpr std::size_t kImageSecondNumber = 16;
constexpr std::size_t kVertexAtomType = 44;
constexpr std::size_t kVertexKey = 60;
constexpr std::size_t kVertexPair = 72;
constexpr std::size_t kVertexBase = 80;
constexpr std::size_t kEdgeEnds = 40;
constexpr std::size_t kEdgeType = 52;
constexpr std::size_t kEdgeGluing = 60;
constexpr std::size_t kEdgeSlots = 80;

}  // namespace

std::string TBinaryFile::MoleculeImage(const TObjectTable& m) {
  TBinaryWriter out;
  TBinaryWriter extension;
  // WriteMolecule steps the poll once per vertex, once per edge and once per vertex edge list.
  TStopPoll poll(256);
  WriteMolecule(m, out, extension, poll);
  // The record's length first: the two parts are told apart.
  return std::to_string(out.Size()) + ":" + out.Take() + extension.Take();
}

// Free entry point that gives the same string as the member.
std::string MoleculeFileImage(const TObjectTable& molecule) { return TBinaryFile::MoleculeImage(molecule); }

void TBinaryFile::WriteBinaryTable(const TManifoldTable& table, TBinaryWriter& out, TBinaryWriter& extension) {
  TStopPoll poll(256);
  // Header first: the key's kTableKeyBytes bytes, the version word, then a fixed word.
  out.PutBytes(std::string_view(kBinaryTableKey, kTableKeyBytes));
  out.Put32(kBinaryTableVersion);
  out.Put32(16);
  // The invariant state: the duplicate control's work counters per order.
  const TDuplicateStatistics& statistics = table.statistics_;
  // The three blocks always come in this order (computed, overflow, out of time), each written in
  // full, so the reader must take them back in the same order.
  for (const auto* block : {&statistics.computed, &statistics.overflow, &statistics.outOfTime})
    for (std::uint32_t count : *block) out.Put32(static_cast<std::int32_t>(count));

  out.Put32(table.kind_);
  out.Put32(table.ignoreReducible_);
  out.Put32(table.ignoreTrivial_);
  out.Put32(table.GetReportKind());
  out.Put32(0);  // owner view: set again by whoever loads the table
  out.Put32(table.sourceKind_);
  PutWords(out, 3, 0);  // the heaps, made afresh by the reader
  // Presence flags: 1 when the list has items, so the reader knows whether the lists further on
  // carry data.
  out.Put32(table.entries_.empty() ? 0 : 1);
  out.Put32(table.sourceNames_.empty() ? 0 : 1);
  out.Put32(table.currentSource_);
  out.Put32(table.position_);
  out.Put32(table.subposition_);
  // The interval is clamped to 32 bits. For example, 3,000,000,000 is written as INT32_MAX and
  // -5,000,000,000 as INT32_MIN.
  out.Put32(static_cast<std::int32_t>(std::clamp<long long>(table.interval_.count(), INT32_MIN, INT32_MAX)));

  out.Put32(static_cast<std::int32_t>(table.sourceNames_.size()));
  for (const std::string& name : table.sourceNames_) {
    poll.Step();
    out.PutText(name);
  }
  // The base layout has no place for these two, so they open the extension and take the same place
  // there that the reader meets them.
  extension.Put32(table.lastItem_);
  extension.Put32(static_cast<std::int32_t>(table.lastSeries_));

  // References are written as the index of the entry that holds the node.
  TEntryIndex index;
  // Maps every summand of every presentation to the index of its entry. WriteNode uses it to turn
  // reference pointers into entry numbers. emplace keeps the first entry if a node turns up twice.
  for (std::size_t i = 0; i < table.entries_.size(); ++i)
    for (const auto& p : table.entries_[i].presentations)
      for (const TManifoldDescription* c = p.get(); c != nullptr; c = c->GetNextPresentation())
        for (const TManifoldDescription* s = c; s != nullptr; s = s->GetNextSummand())
          index.emplace(s, static_cast<int>(i));

  out.Put32(static_cast<std::int32_t>(table.entries_.size()));
  for (const TManifoldTable::TEntry& entry : table.entries_) {
    // The presentations in file order, each with how it stands to the one
    // before it.
    std::vector<std::pair<const TManifoldDescription*, int>> chain;
    // Each listed presentation's head is marked kListedPresentationFollows, and each one reached
    // by GetNextPresentation is marked kLinkedPresentationFollows. Presentations [A→B, C] give the
    // chain A, B, C with kinds listed, linked, listed.
    for (const auto& p : entry.presentations)
      for (const TManifoldDescription* c = p.get(); c != nullptr; c = c->GetNextPresentation())
        chain.emplace_back(c, c == p.get() ? kListedPresentationFollows : kLinkedPresentationFollows);
    extension.Put32(static_cast<std::int32_t>(chain.size()));
    // The first kind is never written: only the relation of each later presentation to the one
    // before it. The chain A, B, C above gives 3, then linked, then listed.
    for (std::size_t k = 1; k < chain.size(); ++k) extension.Put32(chain[k].second);

    extension.Put32(entry.hasHomology ? 1 : 0);
    extension.Put32(static_cast<std::int32_t>(entry.homology.size()));
    for (std::int32_t v : entry.homology) extension.Put32(v);

    // Each entry needs at least one presentation, because chain.front() is taken without a check.
    const TManifoldDescription& first = *chain.front().first;
    THeadFields head;
    head.record = entry.turaevViro.get();
    if (entry.surfacesSearched) head.surfaces = &entry.surfaces;
    int textPlace = kPlaceNone;
    // Non-empty entry text goes as a block in the extension when the first node already has its
    // own spine text. Otherwise it takes that node's spine-text place in the base layout.
    if (!entry.text.empty()) textPlace = first.hasSpineText_ ? kPlaceBlock : kPlaceHead;
    extension.Put32(textPlace);
    if (textPlace == kPlaceBlock) extension.PutText(entry.text);
    if (textPlace == kPlaceHead) head.spineText = &entry.text;
    extension.PutText(entry.invariantText);
    int duplicatePlace = kPlaceNone;
    // Duplicates take the first node's reference places when it has none of its own; otherwise
    // they go as an extension block of (entry, relation) pairs.
    if (!entry.duplicates.empty()) duplicatePlace = first.references_.empty() ? kPlaceHead : kPlaceBlock;
    extension.Put32(duplicatePlace);
    // A relation that a file of version 6 did not keep is 0.
    auto relation = [&entry](std::size_t k) { return k < entry.relations.size() ? entry.relations[k] : 0; };
    if (duplicatePlace == kPlaceBlock) {
      extension.Put32(static_cast<std::int32_t>(entry.duplicates.size()));
      for (std::size_t k = 0; k < entry.duplicates.size(); ++k) {
        extension.Put32(entry.duplicates[k]);
        extension.Put32(relation(k));
      }
    }
    // Declared at this level so that head.relations still points to live data while the nodes
    // below are written.
    std::vector<int> relations;
    if (duplicatePlace == kPlaceHead) {
      for (std::size_t k = 0; k < entry.duplicates.size(); ++k) relations.push_back(relation(k));
      head.duplicates = &entry.duplicates;
      head.relations = &relations;
    }
    // The time limit is a 64-bit pair, and 0 when the entry has no Turaev–Viro record.
    PutWordPair(extension, entry.turaevViro ? EntryTuraevViroTimeLimit(*entry.turaevViro) : 0);

    // The entry's homology is the invariant block of each presentation
    // (of its first summand, which stands for the whole manifold).
    const std::vector<std::int32_t>* invariants = entry.hasHomology ? &entry.homology : nullptr;
    // Only the first summand of a presentation carries the follow flag: 1 when another
    // presentation comes after it, otherwise kNoPresentationFollows. The head fields go only on
    // the first summand of the first presentation. With two presentations of two summands each,
    // the flags written are 1, none, none, none.
    for (std::size_t k = 0; k < chain.size(); ++k) {
      const int next = k + 1 < chain.size() ? 1 : kNoPresentationFollows;
      for (const TManifoldDescription* s = chain[k].first; s != nullptr; s = s->GetNextSummand())
        WriteNode(*s, s == chain[k].first ? next : kNoPresentationFollows, index,
                  k == 0 && s == &first ? head : THeadFields{}, s == chain[k].first, invariants, out, extension, poll);
    }
  }

  // The diagram store comes last and only for a Heegaard source, which needs store_ to be set.
  if (table.sourceKind_ == kSourceHeegaard) SaveDiagramStore(*table.store_, out, poll);
}

TPieceCode TBinaryFile::CodeWithEntryInvariants(const TPieceCode& code, const std::vector<std::int32_t>* homology) {
  TPieceCode written = code;
  // The invariants of a presentation are its entry's homology: a block of
  // the code's own (which a table does not make) gives way to it.
  std::vector<std::int32_t> own;
  // The code's own invariant block is always removed. With no homology, the code is returned
  // without any block.
  TakeInvariants(written, own);
  if (homology == nullptr) return written;
  // Read after the removal, so this is the checksum of the code without its block.
  const auto checksum = static_cast<std::uint32_t>(written.Word(kCodeChecksum));
  AppendInvariants(written, *homology);
  // The checksum stays the code's own, with the block's words where they
  // entered the compared part (a spine record's): so the reader, taking the
  // block out, has the code's words back as they were.
  const int at = written.Word(kCodeInvariantOffset);
  // The block is its header word plus one word per homology value: homology {2, 0} adds three
  // words from `at`. Their sum joins the checksum only when the block starts inside the compared
  // part. The uint32 addition wraps modulo 2^32.
  const std::uint32_t block =
      at < written.CompareLength() ? SumOfCodeWords(written, at, at + 1 + static_cast<int>(homology->size())) : 0;
  written.SetWord(kCodeChecksum, static_cast<std::int32_t>(checksum + block));
  return written;
}

void TBinaryFile::WriteNode(const TManifoldDescription& d, int nextPresentation, const TEntryIndex& index,
                            const THeadFields& head, bool presentationHead,
                            const std::vector<std::int32_t>* invariants, TBinaryWriter& out, TBinaryWriter& extension,
                            TStopPoll& poll) {
  poll.Step();
  // A node has spine text when it has its own or when the entry text was placed in its head.
  const bool spineText = d.hasSpineText_ || head.spineText != nullptr;
  // The code list: the node's own, with the entry's surfaces on its head.
  const TPackedRecordListSet* codeList = d.codeList_.get();
  // The merge works on a copy, so the node's own list is left unchanged. The entry's surfaces
  // follow the node's own codes.
  TPackedRecordListSet merged;
  if (head.surfaces != nullptr) {
    if (codeList == nullptr) {
      codeList = head.surfaces;
    } else {
      merged = *codeList;
      for (int i = 0; i < head.surfaces->Count(); ++i) merged.Add(*head.surfaces->At(i));
      codeList = &merged;
    }
  }
  // The node's own references and the entry's duplicates use the same reference places.
  const bool references = !d.references_.empty() || head.duplicates != nullptr;
  // Most words are 0/1 presence flags for the parts written after the image, so each flag must
  // match what follows. The rest are the node's own values.
  std::int32_t image[kNodeWords] = {};
  image[kNodeReserved] = d.reserved_;
  image[kNodeName] = d.hasName_ ? 1 : 0;
  image[kNodeCodeList] = codeList != nullptr ? 1 : 0;
  image[kNodeWord3] = d.word3_;
  image[kNodeResultRecord] = head.record != nullptr ? 1 : 0;
  image[kNodeReferences] = references ? 1 : 0;
  image[kNodeReferenceValues] = references ? 1 : 0;
  image[kNodeMark] = d.mark_;
  image[kNodeFlag9] = d.flag9_;
  image[kNodeCode] = 1;
  image[kNodeMolecule] = d.molecule_ != nullptr ? 1 : 0;
  image[kNodeNextSummand] = d.nextSummand_ != nullptr ? 1 : 0;
  image[kNodeMoveLines] = d.moveLines_.empty() ? 0 : 1;
  image[kNodeSourceNames] = d.sources_.empty() ? 0 : 1;
  image[kNodeSourcePositions] = d.sources_.empty() ? 0 : 1;
  image[kNodeEntryText] = d.hasEntryText_ ? 1 : 0;
  image[kNodeSpineText] = spineText ? 1 : 0;
  image[kNodeNextPresentation] = nextPresentation;
  // The image goes out before any part that it flags.
  for (std::int32_t w : image) out.Put32(w);

  if (d.hasName_) out.PutText(d.name_);
  if (codeList != nullptr) {
    const std::vector<std::uint8_t> list = codeList->Image();
    out.PutBytes(std::string_view(reinterpret_cast<const char*>(list.data()), list.size()));
  }
  // Only a presentation's first summand carries the entry invariants in its code; the other
  // summands keep their codes unchanged.
  if (presentationHead) {
    const TPieceCode written = CodeWithEntryInvariants(d.code_, invariants);
    for (std::int32_t w : written.Words()) out.Put32(w);
  } else {
    for (std::int32_t w : d.code_.Words()) out.Put32(w);
  }
  if (d.molecule_ != nullptr) WriteMolecule(*d.molecule_, out, extension, poll);
  // Both counts are always written, zero included, even though the image already flags whether the
  // lists are empty.
  out.Put32(static_cast<std::int32_t>(d.moveLines_.size()));
  for (const std::string& line : d.moveLines_) {
    poll.Step();
    out.PutText(line);
  }
  out.Put32(static_cast<std::int32_t>(d.sources_.size()));
  for (const auto& s : d.sources_) out.Put32(s.nameIndex);
  // The positions count is twice the number of sources, because each source gives a position and a
  // subposition.
  out.Put32(static_cast<std::int32_t>(2 * d.sources_.size()));
  for (const auto& s : d.sources_) {
    out.Put32(s.position);
    out.Put32(s.subposition);
  }
  if (d.hasEntryText_) out.PutText(d.entryText_);
  if (spineText) out.PutText(head.spineText != nullptr ? *head.spineText : d.spineText_);
  // The result record is written whenever there are references, even without a record. In that
  // case kResultRecordWords zero words hold its place.
  if (head.record != nullptr || references) {
    std::string record;
    if (head.record != nullptr) {
      AppendTuraevViroResultRecord(record, *head.record);
    } else {
      record.assign(4 * kResultRecordWords, '\0');
    }
    out.PutBytes(record);
  }
  // Duplicates replace the node's own references. Duplicates {4, 7} with relations {1, 0} write 2,
  // 4, 7, then 2, 1, 0.
  if (head.duplicates != nullptr) {
    out.Put32(static_cast<std::int32_t>(head.duplicates->size()));
    for (int e : *head.duplicates) out.Put32(e);
    out.Put32(static_cast<std::int32_t>(head.relations->size()));
    for (int v : *head.relations) out.Put32(v);
  } else if (references) {
    out.Put32(static_cast<std::int32_t>(d.references_.size()));
    for (const auto& r : d.references_) {
      const auto it = index.find(r.entry);
      // A referenced node that is in no entry is written as -1.
      out.Put32(it != index.end() ? it->second : -1);
    }
    out.Put32(static_cast<std::int32_t>(d.references_.size()));
    for (const auto& r : d.references_) out.Put32(r.value);
  }
  // The node's invariant text, which the base layout does not store.
  extension.Put32(d.hasText5_ ? 1 : 0);
  if (d.hasText5_) extension.PutText(d.text5_);
}

void TBinaryFile::WriteMolecule(const TObjectTable& m, TBinaryWriter& out, TBinaryWriter& extension, TStopPoll& poll) {
  std::vector<const TObjectHeader*> vertices;
  std::vector<const TObjectHeader*> edges;
  // Objects are split by kind in table order. Objects of any other kind are not written.
  for (int i = 0; i < m.Count(); ++i) {
    const TObjectHeader* object = m.At(i);
    if (ObjectKind(object) == kMoleculeVertexKind) vertices.push_back(object);
    if (ObjectKind(object) == kMoleculeEdgeKind) edges.push_back(object);
  }
  std::unordered_map<const TObjectHeader*, int> vertexIndex;
  std::unordered_map<const TObjectHeader*, int> edgeIndex;
  for (std::size_t i = 0; i < vertices.size(); ++i) vertexIndex.emplace(vertices[i], static_cast<int>(i));
  for (std::size_t i = 0; i < edges.size(); ++i) edgeIndex.emplace(edges[i], static_cast<int>(i));
  // Identities count from 1: 0 is an edge's missing end.
  auto identityOf = [&vertexIndex](const TObjectHeader* v) {
    const auto it = vertexIndex.find(v);
    return it != vertexIndex.end() ? it->second + 1 : 0;
  };
  auto edgeOf = [&edgeIndex](const TObjectHeader* e) {
    const auto it = edgeIndex.find(e);
    return it != edgeIndex.end() ? it->second : -1;
  };

  out.Put32(kMoleculeBlockSize);
  out.Put32(0);
  out.Put32(static_cast<std::int32_t>(vertices.size()));
  out.Put32(static_cast<std::int32_t>(edges.size()));
  // The image of the table: pointer words and cursors 0, then what the
  // reader takes over.
  PutWords(out, 2, 0);
  // Counts are written only for the two molecule kinds, which are the only kinds whose records
  // follow. Every other kind gets 0.
  for (int k = 0; k < kObjectKindCount; ++k) {
    const bool molecule = k == kMoleculeVertexKind || k == kMoleculeEdgeKind;
    out.Put32(molecule ? m.CountOfKind(k) : 0);
  }
  for (int k = 0; k < kObjectKindCount; ++k) out.Put32(m.HighestNumber(k));
  PutWords(out, 2 * kObjectKindCount, 0);
  out.Put32(m.CreationTag());
  PutWords(out, 3, 0);
  out.Put32(m.SourceKind());
  out.Put32(m.VertexCount());
  out.Put32(m.OtherBoundaryCount());
  out.Put32(m.TorusBoundaryCount());
  out.Put32(m.CounterA());
  out.Put32(m.CounterB());
  out.Put32(m.CounterC());
  for (int i = 0; i < kSerialCounters; ++i) out.Put32(m.SerialCounter(i));

  for (std::size_t i = 0; i < vertices.size(); ++i) {
    poll.Step();
    const TObjectHeader* object = vertices[i];
    const TMoleculeVertex* v = TMoleculeVertex::Of(object);
    const int pairs = TMoleculeVertex::PairCount(object);
    // The length includes the length word, the number word, the pairs word, the 100-byte image and
    // 8 bytes per pair: a vertex with two pairs gives 120.
    out.Put32(112 + 8 * pairs);
    // The vertex's number here is its 1-based place, the same value identityOf gives the edges'
    // ends.
    out.Put32(static_cast<std::int32_t>(i + 1));
    out.Put32(pairs);
    TImage image(kWriterVertexImageBytes);
    image.Word(kImageNumber, object->number);
    image.Word(kImageSecondNumber, object->secondaryNumber);
    image.Word(kVertexAtomType, v->atomType);
    image.Word(kVertexKey, v->triple.first);
    image.Word(kVertexKey + 4, v->triple.second);
    image.Half(kVertexKey + 8, v->triple.third);
    image.Word(kVertexPair, v->pair[0]);
    image.Word(kVertexPair + 4, v->pair[1]);
    image.Word(kVertexBase, v->baseEuler);
    image.Word(kVertexBase + 4, v->baseOrientable);
    image.Word(kVertexBase + 8, v->baseCircles);
    image.WriteTo(out);
    for (int k = 0; k < pairs; ++k) {
      int a = 0;
      int b = 0;
      TMoleculeVertex::PairAt(object, k, a, b);
      out.Put32(a);
      out.Put32(b);
    }
  }
  for (std::size_t i = 0; i < edges.size(); ++i) {
    poll.Step();
    const TObjectHeader* object = edges[i];
    const TMoleculeEdge* e = TMoleculeEdge::Of(object);
    // 92 is the length word, the number word and the 84-byte image.
    out.Put32(92);
    out.Put32(static_cast<std::int32_t>(i + 1));
    TImage image(kWriterEdgeImageBytes);
    image.Word(kImageNumber, object->number);
    // An end whose object is missing or not a vertex of this table is written as 0.
    image.Word(kEdgeEnds, identityOf(e->end1.Object()));
    image.Word(kEdgeEnds + 4, identityOf(e->end2.Object()));
    image.Word(kEdgeType, e->edgeType);
    image.Word(kEdgeGluing, e->gluing.a);
    image.Word(kEdgeGluing + 4, e->gluing.b);
    image.Word(kEdgeGluing + 8, e->gluing.c);
    image.Word(kEdgeGluing + 12, e->gluing.d);
    image.Half(kEdgeSlots, e->endSlots[0]);
    image.Half(kEdgeSlots + 2, e->endSlots[1]);
    image.WriteTo(out);
  }

  // What the image leaves out: the names, the edges' second numbers and the
  // order of the edges at each vertex.
  for (const TObjectHeader* object : vertices) {
    const char* name = ObjectNameText(object);
    // A missing name is written as empty text, so every object has one text in the extension.
    extension.PutText(name != nullptr ? name : "");
  }
  for (const TObjectHeader* object : edges) {
    const char* name = ObjectNameText(object);
    extension.PutText(name != nullptr ? name : "");
    // Edges' second numbers go here because the edge image has no place for them, unlike the
    // vertex image.
    extension.Put32(object->secondaryNumber);
  }
  for (const TObjectHeader* object : vertices) {
    poll.Step();
    const TMoleculeVertex* v = TMoleculeVertex::Of(object);
    const int ends = v->edgeList.Count();
    extension.Put32(ends);
    // The vertex's edge ends, each as a 0-based edge index.
    for (int k = 0; k < ends; ++k) extension.Put32(edgeOf(v->edgeList.At(k)));
  }
}

void TBinaryFile::SaveDiagramStore(const THeegaardDiagramStore& store, TBinaryWriter& out, TStopPoll& poll) {
  out.Put32(kStoreMarker);
  out.Put32(store.SeriesCounter());
  // The current diagram as its record: the eight numbers, the kind, the arc
  // table (0), the level and the move code, the parent (0).
  const THeegaardDiagram& current = store.CurrentDiagram();
  const TDiagramRecord record = DiagramRecordOf(current);
  // The record's eight values are packed two to a word, low first: values 3 and 5 give 0x00050003.
  for (int k = 0; k < 8; k += 2) out.Put32(static_cast<std::int32_t>(record[k] | (std::uint32_t{record[k + 1]} << 16)));
  out.Put32(current.Kind());
  out.Put32(0);
  // Both tags are cut to 16 bits and packed into one word, the first tag in the low half.
  out.Put32(static_cast<std::int32_t>(static_cast<std::uint16_t>(current.GetTag()) |
                                      (std::uint32_t{static_cast<std::uint16_t>(current.GetTag2())} << 16)));
  out.Put32(0);
  const bool open = store.IsDiagramStoreOpen() != 0;
  const int buckets = THeegaardDiagramStore::kBucketCount;
  // A closed store writes zero capacities and sizes and then stops, so the reader finds empty
  // buckets and no records.
  for (int b = 0; b < buckets; ++b) out.Put32(open ? store.BucketCapacity(b) : 0);
  for (int b = 0; b < buckets; ++b) out.Put32(open ? static_cast<std::int32_t>(store.Bucket(b).size()) : 0);
  if (!open) return;
  for (int b = 0; b < buckets; ++b) {
    for (const TDiagramRecord& r : store.Bucket(b)) {
      poll.Step();
      // Each stored record is packed into four words in the same way as the current one.
      for (int k = 0; k < 8; k += 2) out.Put32(static_cast<std::int32_t>(r[k] | (std::uint32_t{r[k + 1]} << 16)));
    }
  }
}
