// Saving and loading table files (the layout is in binary_table_file.h): the
// table's entry points, the choice of the reader, what every reader shares,
// and the checks that every table read must pass whatever its layout.
//
// A reader builds a complete new table; it is checked as a whole and handed
// over with one exchange of members, so a fault anywhere (or a stop request)
// leaves the current table untouched, and nothing half-read is ever seen.
#include "recognition/binary_table_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <unordered_set>

#include "foundation/checked_int64.h"
#include "foundation/file_replacement.h"
#include "foundation/input_file.h"
#include "foundation/message_box.h"
#include "foundation/string_table.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/object_header.h"
#include "model/object_table.h"
#include "recognition/epsilon_text_form.h"
#include "recognition/piece_code.h"
#include "recognition/seifert_geometry.h"
#include "recognition/spine_record_check.h"
#include "recognition/table_checksum.h"
#include "recognition/table_entry_fields.h"
#include "recognition/table_file_internals.h"

std::string TableFileMessage(int id, const std::string& a, const std::string& b) {
  const auto text = StringTableText(id);
  std::string format = text ? std::string(*text) : std::string();
  std::string out;
  const std::string* args[2] = {&a, &b};
  int next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next < 2) {
      out += *args[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

bool IsSeifertTypeAtom(int type) {
  return type == kSolidTorusAtom || type == kMobiusAtom || type == kTripleAtom || type == kSeifertAtom;
}

// A base surface is a compact surface: its Euler characteristic is
// 2 - 2g - h (orientable) or 2 - g - h (g >= 1) with h boundary circles, and
// its genus stays within what a spine of a table's complexity can give.
void CheckBaseSurface(const TBinaryCursor& in, const TMoleculeVertex& atom) {
  const long long h = atom.baseCircles;
  const long long rest = 2 - static_cast<long long>(atom.baseEuler) - h;  // 2g or g
  const bool orientable = atom.baseOrientable == 1;
  const bool surface = orientable ? rest >= 0 && rest % 2 == 0 : rest >= 1;
  const long long genus = orientable ? rest / 2 : rest;
  if (!surface || genus > kMaxTableComplexity || h > kMaxTableComplexity) {
    in.Fail("an atom's base (Euler characteristic " + std::to_string(atom.baseEuler) + ", " + std::to_string(h) +
            " boundary circles, " + (orientable ? "orientable" : "non-orientable") + ") is no surface of a table");
  }
}

namespace {

// Whether a code's checksum (word 1) is the sum of its compared words. Word
// 11 caches the reducibility, which is written without making the sum again
// (a summand of a connected sum gets 1 after its own test gave 0): in the
// sum it may have been any of -1, 0 and 1.
bool ChecksumHolds(const TPieceCode& code) {
  const int n = code.CompareLength();
  const auto stored = static_cast<std::uint32_t>(code.Word(kCodeChecksum));
  if (n <= kCodeReducibleCache) return stored == 0;
  std::uint32_t rest = 0;
  for (int i = kCodeReducibleCache + 1; i < n; ++i) rest += static_cast<std::uint32_t>(code.Word(i));
  for (std::int32_t cache : {-1, 0, 1})
    if (stored == rest + static_cast<std::uint32_t>(cache)) return true;
  return false;
}

}  // namespace

void TBinaryFile::ReadCode(TBinaryCursor& in, TPieceCode& code, TStopPoll& poll) {
  const std::int32_t size = in.Get32("the size of a piece code");
  if (size < kCodeHeaderWords || static_cast<std::size_t>(size - 1) > in.Remaining() / 4) {
    in.Fail("a piece code of " + std::to_string(size) + " words does not fit (at least " +
            std::to_string(kCodeHeaderWords) + ", " + std::to_string(in.Remaining()) + " bytes left)");
  }
  code.Resize(size);
  for (int k = 1; k < size; ++k) {
    poll.Step();
    code.SetWord(k, in.Get32("a piece-code word"));
  }
  // The text block is read through a pointer: its offset must lie inside the
  // code and both of its texts must end there.
  const std::int32_t text = code.Word(kCodeTextOffset);
  if (text > 0) {
    const std::size_t bytes = 4 * static_cast<std::size_t>(size);
    const auto* base = reinterpret_cast<const char*>(code.Words().data());
    const std::size_t at = static_cast<std::size_t>(text);
    const void* first = at < bytes ? std::memchr(base + at, '\0', bytes - at) : nullptr;
    const std::size_t second = first == nullptr ? bytes : static_cast<std::size_t>(static_cast<const char*>(first) - base) + 1;
    if (first == nullptr || second >= bytes || std::memchr(base + second, '\0', bytes - second) == nullptr) {
      in.Fail("the text block of a piece code (offset " + std::to_string(text) + ") does not end inside the code");
    }
  }
}

void TBinaryFile::CheckNodeContents(const TBinaryCursor& in, const TManifoldDescription& d) {
  const TPieceCode& code = d.code_;
  // Every report walks the complexities of a table from its smallest to its
  // largest: a complexity is the vertex count of a spine (or a crossing
  // number, an arc sum), never beyond this.
  const std::int32_t complexity = code.Word(kCodeComplexity);
  if (complexity < -1 || complexity > kMaxTableComplexity) {
    in.Fail("a node's complexity " + std::to_string(complexity) + " is not possible (at most " +
            std::to_string(kMaxTableComplexity) + ")");
  }
  // The compared length (-1 or 0: the whole code) and the offsets of the
  // blocks (-1 or 0: none) lie inside the code.
  const std::int32_t compared = code.Word(kCodeCompareLength);
  if (compared < -1 || compared > code.Size())
    in.Fail("a piece code compares " + std::to_string(compared) + " of its " + std::to_string(code.Size()) + " words");
  for (int word : {kCodeInvariantOffset, kCodeHomologyOffset}) {
    const std::int32_t at = code.Word(word);
    if (at < -1 || at >= code.Size())
      in.Fail("word " + std::to_string(word) + " of a piece code points outside its " + std::to_string(code.Size()) + " words");
  }
  if (d.mark_ != 0 && d.mark_ != 1) in.Fail("a node's recognised flag is " + std::to_string(d.mark_));
  // Words 8 to 10 stand outside the checksummed part of a code, and the
  // reports count entries by them: only the values recognition writes.
  const std::int32_t geometry = code.Word(kCodeGeometry);
  if (geometry < kGeometryUnknown || geometry > kGeometryHyperbolic)
    in.Fail("a piece code's geometry " + std::to_string(geometry) + " is none of the geometries (0 to 9)");
  if (const std::int32_t flag = code.Word(kCodeZeroPairFlag); flag != 0 && flag != 1)
    in.Fail("a piece code's zero-fibre flag is " + std::to_string(flag));
  if (const std::int32_t balls = code.Word(kCodeBallCount); balls < 0 || balls > kMaxTableComplexity)
    in.Fail("a piece code counts " + std::to_string(balls) + " balls removed");
  // Each piece code keeps the sum of its compared words, and a molecule the
  // complexity of its node: a changed word is found there, also in a file
  // whose own checksum was made again.
  if (!ChecksumHolds(code)) in.Fail("a piece code's checksum does not match its words");
  if (d.molecule_ != nullptr && d.molecule_->VertexCount() != complexity) {
    in.Fail("a node's molecule counts " + std::to_string(d.molecule_->VertexCount()) + " vertices for complexity " +
            std::to_string(complexity));
  }
}

void TBinaryFile::CheckMoleculeValues(const TBinaryCursor& in, const TObjectTable& m) {
  // The vertex count of the spine is its node's complexity; the boundary
  // counts and the counters of cut pieces count, and the serial counters
  // number, what the moves made.
  if (m.VertexCount() < -1 || m.VertexCount() > kMaxTableComplexity)
    in.Fail("a molecule's spine has " + std::to_string(m.VertexCount()) + " vertices");
  for (const int count : {m.OtherBoundaryCount(), m.TorusBoundaryCount()})
    if (count < 0 || count > kMaxTableComplexity) in.Fail("a molecule counts " + std::to_string(count) + " boundaries");
  for (const int counter : {m.CounterB(), m.CounterC()})
    if (counter < 0) in.Fail("a molecule's counter is " + std::to_string(counter));
  for (int i = 0; i < kSerialCounters; ++i)
    if (m.SerialCounter(i) < 0) in.Fail("a molecule's serial counter is " + std::to_string(m.SerialCounter(i)));
  for (int i = 0; i < m.Count(); ++i) {
    const TObjectHeader* object = m.At(i);
    if (ObjectKind(object) == kMoleculeVertexKind) {
      const TMoleculeVertex* v = TMoleculeVertex::Of(object);
      if (v->atomType < kSolidTorusAtom || v->atomType > kSeifertAtom)
        in.Fail("an atom's type is " + std::to_string(v->atomType));
      if (v->baseOrientable != 0 && v->baseOrientable != 1)
        in.Fail("an atom's base has the orientability " + std::to_string(v->baseOrientable));
      if (v->baseCircles < 0) in.Fail("an atom's base has " + std::to_string(v->baseCircles) + " boundary circles");
      if (IsSeifertTypeAtom(v->atomType)) CheckBaseSurface(in, *v);
    } else if (ObjectKind(object) == kMoleculeEdgeKind) {
      const TMoleculeEdge* e = TMoleculeEdge::Of(object);
      if (e->edgeType != kTrueMoleculeEdge && e->edgeType != kVirtualMoleculeEdge)
        in.Fail("an edge's type is " + std::to_string(e->edgeType));
      if (e->endSlots[0] < -1 || e->endSlots[1] < -1) in.Fail("an edge's end slot is below -1");
    }
  }
}

void TBinaryFile::ResolveReferences(const TBinaryCursor& in, const std::vector<TPendingReferences>& pending,
                                    TManifoldTable& fresh) {
  // References name entries by index; the head of that entry stands for it.
  const int entries = fresh.CountEntries();
  for (const TPendingReferences& p : pending) {
    for (std::size_t k = 0; k < p.entries.size(); ++k) {
      const int e = p.entries[k];
      if (e >= entries) in.Fail("a reference names entry " + std::to_string(e) + " of " + std::to_string(entries));
      p.node->references_[k].entry =
          e < 0 ? nullptr : fresh.entries_[static_cast<std::size_t>(e)].presentations.front().get();
    }
  }
}

void TBinaryFile::CheckLoadedTable(const TManifoldTable& table) {
  TStopPoll poll(64);
  auto fail = [](const std::string& message) { throw TBinaryFormatError(message); };
  // A source name is the name of a file or of a series' item, one line,
  // listed once.
  std::unordered_set<std::string> seen;
  for (const std::string& name : table.sourceNames_) {
    poll.Step();
    if (name.find_first_of("\r\n") != std::string::npos) fail("a source name holds a line break");
    if (!seen.insert(name).second) fail("the source name '" + name + "' is listed twice");
  }
  const int n = table.CountEntries();
  const int names = static_cast<int>(table.sourceNames_.size());
  // The work counters count the state sums the duplicate control computed,
  // overflowed or stopped at the time limit for the entries' presentations:
  // at each order at most two per presentation (the full sum and its
  // trivial part), each sum once, since an order done, overflowed or out of
  // the time limit in force is never summed again. A resumed series may
  // have replaced presentations whose sums were counted, so the bound allows
  // every presentation's sums twice over: a table the program wrote is never
  // refused for its counters, and a forged count (a flipped high bit) still
  // is.
  long long presentations = 0;
  for (const TManifoldTable::TEntry& entry : table.entries_)
    for (const auto& head : entry.presentations)
      for (const TManifoldDescription* p = head.get(); p != nullptr; p = p->GetNextPresentation()) ++presentations;
  const TDuplicateStatistics& work = table.statistics_;
  for (int k = 0; k < kInvariantOrders; ++k) {
    const std::size_t r = static_cast<std::size_t>(k);
    const long long sums = static_cast<long long>(work.computed[r]) + work.overflow[r] + work.outOfTime[r];
    const long long bound = 4 * presentations;
    if (sums > bound) {
      fail("the invariant state counts " + std::to_string(work.computed[r]) + " state sums computed, " +
           std::to_string(work.overflow[r]) + " overflowed and " + std::to_string(work.outOfTime[r]) +
           " out of time at order " + std::to_string(k + kFirstInvariantOrder) + ", more than the " +
           std::to_string(bound) + " that its " + std::to_string(presentations) + " presentations can have needed");
    }
  }
  // The entry that holds each table atom's code: a sorted table looks each
  // new presentation up among the listed ones and joins it to the entry
  // that has it, so one manifold stands under one entry. (A table of
  // arrival order or of a single command enters each result as it comes.)
  std::map<std::vector<std::int32_t>, int> atomEntries;
  for (int i = 0; i < n; ++i) {
    const TManifoldTable::TEntry& entry = table.entries_[static_cast<std::size_t>(i)];
    const std::string label = "entry " + std::to_string(i + 1) + ": ";
    if (!entry.hasHomology && !entry.homology.empty()) fail(label + "it keeps a homology it does not have");
    if (std::string fault = HomologyListFault(entry.homology); !fault.empty()) fail(label + "its homology " + fault);
    // The entries found equal to this one: others, each once, each with
    // what it is to this one (0 where a file of version 6 kept no relation).
    if (!entry.relations.empty() && entry.relations.size() != entry.duplicates.size())
      fail(label + "it has " + std::to_string(entry.relations.size()) + " relations for " +
           std::to_string(entry.duplicates.size()) + " duplicates");
    std::unordered_set<int> others;
    for (int d : entry.duplicates) {
      if (d < 0 || d >= n || d == i) fail(label + "a duplicate names entry " + std::to_string(d + 1) + " of " + std::to_string(n));
      if (!others.insert(d).second) fail(label + "a duplicate names entry " + std::to_string(d + 1) + " twice");
    }
    for (int r : entry.relations)
      if (r < 0 || r > kRelationNoTime) fail(label + "a duplicate's relation is " + std::to_string(r));
    // The duplicate control compares the epsilon texts byte for byte.
    if (std::string fault = EpsilonTextFault(entry.invariantText); !fault.empty())
      fail(label + "its epsilon invariant text is none the invariant writes: " + fault);
    // The surfaces (the head's code list) and the code lists of the other
    // nodes: lists of surface types, as the search makes them.
    auto checkSurfaces = [&](const TPackedRecordListSet& set) {
      for (int k = 0; k < set.Count(); ++k)
        if (std::string fault = SurfaceListFault(*set.At(k)); !fault.empty()) fail(label + fault);
    };
    checkSurfaces(entry.surfaces);
    std::vector<const TManifoldDescription*> presentations;
    for (const auto& head : entry.presentations)
      for (const TManifoldDescription* p = head.get(); p != nullptr; p = p->GetNextPresentation())
        presentations.push_back(p);
    if (entry.hasHomology) {
      if (std::string fault = SurfaceHomologyFault(entry.surfaces, presentations, entry.homology, i + 1);
          !fault.empty())
        fail(fault);
    }
    if (entry.surfaces.Count() > 0) {
      if (std::string fault = SurfaceSizeFault(entry.surfaces, presentations,
                                               entry.hasHomology ? &entry.homology : nullptr, i + 1);
          !fault.empty())
        fail(fault);
    }
    for (const auto& head : entry.presentations) {
      std::string atom;
      std::vector<std::int32_t> words = TableAtomCodeWords(*head, atom);
      if (table.kind_ == kTableSorted && !words.empty()) {
        const auto [at, fresh] = atomEntries.emplace(std::move(words), i);
        if (!fresh && at->second != i)
          fail(label + "its code of the table atom " + atom + " is entry " + std::to_string(at->second + 1) +
               "'s too: one manifold under two entries");
      }
      for (const TManifoldDescription* p = head.get(); p != nullptr; p = p->GetNextPresentation()) {
        poll.Step();
        for (const TManifoldDescription* s = p; s != nullptr; s = s->GetNextSummand())
          if (s->codeList_ != nullptr) checkSurfaces(*s->codeList_);
        // What the codes determine must agree with the words that repeat it.
        if (std::string fault = StoredFieldFault(*p, i + 1, true); !fault.empty()) fail(fault);
        if (std::string fault = StoredValueFault(*p, i + 1, names); !fault.empty()) fail(fault);
        // A spine record against its molecule and the spine it keeps, once
        // its blocks are known to lie in its code.
        for (const TManifoldDescription* s = p; s != nullptr; s = s->GetNextSummand())
          if (std::string fault = SpineRecordFault(*s); !fault.empty()) fail(label + fault);
        if (entry.hasHomology) {
          if (std::string fault = NamedHomologyFault(*p, entry.homology, i + 1); !fault.empty()) fail(fault);
        }
      }
    }
  }
}

void TBinaryFile::TakeOver(TManifoldTable& table, TManifoldTable& fresh) {
  table.kind_ = fresh.kind_;
  table.ignoreReducible_ = fresh.ignoreReducible_;
  table.ignoreTrivial_ = fresh.ignoreTrivial_;
  if (fresh.sourceKind_ == kSourceHeegaard) std::swap(table.store_, fresh.store_);
  table.sourceKind_ = fresh.sourceKind_;
  // The entries come with the heap they were read into; the old ones go
  // with theirs.
  table.entries_.swap(fresh.entries_);
  std::swap(table.context_, fresh.context_);
  table.statistics_ = fresh.statistics_;
  table.sourceNames_.swap(fresh.sourceNames_);
  table.sourceIndex_.clear();
  table.sourceIndexed_ = 0;
  table.lastItem_ = fresh.lastItem_;
  table.lastSeries_ = fresh.lastSeries_;
  // The key index pointed into the entries just dropped.
  if (table.keyIndex_) table.UseKeyIndex();
  table.currentSource_ = -1;
  table.position_ = -1;
  table.subposition_ = -1;
  table.interval_ = std::chrono::milliseconds(0);
  table.lastInsertPosition_ = 0;
  table.loaded_ = true;
  table.duplicatesComputed_ = false;
  table.loadError_.clear();
}

// ---------------------------------------------------------------------------
// The table's entry points

std::string TManifoldTable::SaveBinaryBytes() const {
  TBinaryWriter out;
  TBinaryWriter extension;
  TBinaryFile::WriteBinaryTable(*this, out, extension);
  std::string bytes = out.Take();
  AppendTableExtension(bytes, extension.Bytes());
  return bytes;
}

long TManifoldTable::SaveBinary(const std::string& fileName) const {
  saveError_.clear();
  const std::string bytes = SaveBinaryBytes();
  if (std::string error = ReplaceFileContents(fileName, bytes); !error.empty()) {
    saveError_ = error;
    return 0;
  }
  return static_cast<long>(bytes.size());
}

int TManifoldTable::LoadBinaryBytes(std::string_view bytes, const std::string& origin) {
  // Each reader fills a table of its own, so that a second reader starts
  // afresh when the first one fails.
  auto attempt = [](auto read) {
    auto table = std::make_unique<TManifoldTable>();
    TScope scope(*table);
    read(*table);
    TBinaryFile::CheckLoadedTable(*table);
    table->RemakeEarlierCompoundCodes();
    return table;
  };
  std::unique_ptr<TManifoldTable> fresh;
  bool unchecked = false;
  try {
    TBinaryCursor head(bytes);
    if (bytes.empty()) head.Fail("the file is empty");
    const std::string_view key = head.GetBytes(std::min<std::size_t>(kTableKeyBytes, bytes.size()), "the key");
    if (key != std::string_view(kBinaryTableKey, kTableKeyBytes)) head.Fail("the file does not begin with \"BinFileVersion\"");
    const std::int32_t version = head.Get32("the version");
    if (version == kOwnBinaryTableVersion) {
      // The program's own version 6 closes with the checksum alone.
      fresh = attempt([&](TManifoldTable& t) {
        TBinaryCursor in(CheckedOwnLayoutBytes(bytes));
        TBinaryFile::ReadOwnLayout(in, t);
      });
    } else if (version != kBinaryTableVersion) {
      head.Fail("the version is " + std::to_string(version) + ", only versions " + std::to_string(kBinaryTableVersion) +
                " and " + std::to_string(kOwnBinaryTableVersion) + " are read");
    } else if (const TTableFileParts parts = SplitTableFile(bytes); parts.hasExtension) {
      fresh = attempt([&](TManifoldTable& t) {
        TBinaryCursor in(parts.table);
        TBinaryCursor extension(parts.contents, static_cast<std::size_t>(parts.contents.data() - bytes.data()));
        TBinaryFile::ReadBinaryTable(in, &extension, t);
      });
    } else {
      // The base layout alone, or this program's older layout of the same
      // version: whichever reads it whole. When neither does, the fault is
      // the one found further on.
      unchecked = true;
      try {
        fresh = attempt([&](TManifoldTable& t) {
          TBinaryCursor in(bytes);
          TBinaryFile::ReadBinaryTable(in, nullptr, t);
        });
      } catch (const TBinaryFormatError& common) {
        try {
          fresh = attempt([&](TManifoldTable& t) {
            TBinaryCursor in(bytes);
            TBinaryFile::ReadOwnLayout(in, t);
          });
        } catch (const TBinaryFormatError& own) {
          // A fault of the whole table comes after the last byte was read.
          auto reach = [&bytes](const TBinaryFormatError& e) { return e.at == std::string::npos ? bytes.size() : e.at; };
          if (reach(own) > reach(common)) throw;
          throw common;
        }
      }
    }
  } catch (const TBinaryFormatError& error) {
    loadError_ = TableFileMessage(9220, origin, error.what());
    return 0;
  } catch (const Out_of_Range& error) {
    loadError_ = TableFileMessage(9220, origin, error.what());
    return 0;
  }
  // Still on the table read, so that a stop meanwhile leaves this one as it
  // was.
  fresh->RestoreSortedOrder();
  TBinaryFile::TakeOver(*this, *fresh);
  // Nothing guards such a file beyond what its words must satisfy.
  if (unchecked) ShowMessageBox(TableFileMessage(9222, origin), TMessageButtons::Ok, TMessageIcon::Warning);
  return 1;
}

int TManifoldTable::LoadBinary(const std::string& fileName) {
  // Only a regular file: a folder would read as nothing, a device or a FIFO
  // without end. The read is bounded by the file's size and stoppable.
  std::string data;
  if (std::string reason = ReadInputFile(fileName, data); !reason.empty()) {
    // "It is a folder, not a file."; a system error after the usual
    // sentence ("The file cannot be opened or read. No such file or
    // directory.").
    if (reason.starts_with("it is ")) {
      reason[0] = 'I';
      loadError_ = TableFileMessage(9220, fileName, reason + ".");
    } else {
      loadError_ = TableFileMessage(9220, fileName, TableFileMessage(9221) + " " + reason + ".");
    }
    return 0;
  }
  return LoadBinaryBytes(data, fileName);
}
