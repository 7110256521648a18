// The Turaev-Viro values a table entry keeps, and the comparison of two
// entries by them (the duplicate control of a census).
//
// An entry keeps the cells of its spine as words of signed edge numbers
// (what the state sum reads of a spine, and all of it: the vertices are the
// classes of corners the words identify), so that its invariants can be
// computed long after the spine is gone, also in another process after a
// table file was loaded. The calculator is set up from the words on first
// need.
//
// The comparison walks the orders upwards and stops at the first order at
// which the two entries differ: the values an entry keeps are compared
// first, for free; then each order up to the maximal one, computing what a
// side lacks. Each state sum is bounded by the duplicate control's time
// limit. The invariants of a lower order are cheaper ((r - 1)^F colourings
// at most), so most pairs that differ at all are told apart cheaply, and an
// order is computed for an entry at most once whatever the number of pairs
// it is in. What a side could not compute (overflow: memory ran out; a time
// limit at least the one in force) is not tried again and its order is
// passed over; a pair with an order passed over for lack of time ends
// "out of time", never "identical".
//
// Caveat: an entry whose spine is not special has no record; the
// comparison passes over all its orders, so two such entries count as
// having equal invariants when nothing else tells them apart.
#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

#include "foundation/checked_int64.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "invariants/epsilon_invariant.h"
#include "invariants/spine_cell_table.h"
#include "invariants/turaev_viro_calculator.h"
#include "invariants/turaev_viro_stored_forms.h"
#include "model/spine.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "recognition/duplicate_control.h"

namespace {

struct TSlot {
  int outcome = kTuraevViroNeverComputed;
  std::unique_ptr<TCyclotomicNumber> value;
};
using TSlots = std::array<TSlot, kInvariantOrders>;

}  // namespace

class TEntryTuraevViro {
 public:
  std::vector<std::vector<std::int32_t>> words;  // per cell, signed edge numbers
  TSlots full;
  TSlots trivial;
  long long timeLimitUsed = 0;

  // Null when the words do not make a special spine.
  TTuraevViroCalculator* Calculator();

  // Runs order r in the variant, storing what it gives. The outcome.
  int Compute(int r, int variant, long long timeLimitMs, const std::atomic<int>* stop);

 private:
  std::unique_ptr<TTuraevViroCalculator> calculator_;
  bool setUpFailed_ = false;
};

namespace {

std::string WordsText(const std::vector<std::vector<std::int32_t>>& words) {
  std::string text;
  for (const auto& word : words) {
    for (std::size_t i = 0; i < word.size(); ++i) text += (i == 0 ? "" : " ") + std::to_string(word[i]);
    text += "\r\n";
  }
  return text;
}

void CopySlots(const TSlots& from, TSlots& to) {
  for (std::size_t i = 0; i < from.size(); ++i) {
    to[i].outcome = from[i].outcome;
    to[i].value = from[i].value ? std::make_unique<TCyclotomicNumber>(*from[i].value) : nullptr;
  }
}

int Index(int r) { return r - kFirstInvariantOrder; }

}  // namespace

TTuraevViroCalculator* TEntryTuraevViro::Calculator() {
  if (calculator_ || setUpFailed_) return calculator_.get();
  // The spine is built in a scope of its own: the calculator keeps a copy of
  // the cells and never refers to the spine again.
  TBoundaryCurvesPresentation cells;
  const std::string text = WordsText(words);
  TSpine spine;
  if (cells.Parse(text.c_str()) == 0 || cells.BuildSpine(spine) == 0) {
    setUpFailed_ = true;
    return nullptr;
  }
  auto calculator = std::make_unique<TTuraevViroCalculator>();
  try {
    calculator->Setup(spine);
  } catch (const std::invalid_argument&) {
    setUpFailed_ = true;
    return nullptr;
  }
  calculator_ = std::move(calculator);
  return calculator_.get();
}

int TEntryTuraevViro::Compute(int r, int variant, long long timeLimitMs, const std::atomic<int>* stop) {
  TTuraevViroCalculator* calculator = Calculator();
  if (calculator == nullptr) return kTuraevViroNeverComputed;
  std::atomic<int> cancelled{0};
  const long limit = timeLimitMs > 0 ? static_cast<long>(std::min<long long>(timeLimitMs, LONG_MAX)) : -1;
  const int outcome = calculator->ComputeOrder(r, variant, limit, &cancelled, stop);
  const int i = Index(r);
  auto keep = [&](TSlot& slot, const TCyclotomicNumber* value) {
    // A value already known stays; a failure never replaces it.
    if (slot.outcome == kTuraevViroDone) return;
    slot.outcome = outcome;
    slot.value = outcome == kTuraevViroDone && value != nullptr ? std::make_unique<TCyclotomicNumber>(*value) : nullptr;
  };
  if (outcome == kTuraevViroBreak) return outcome;  // nothing was learnt
  if (variant != kTuraevViroTrivialPart) keep(full[static_cast<std::size_t>(i)], calculator->FullResult(r));
  if (variant != kTuraevViroFull) keep(trivial[static_cast<std::size_t>(i)], calculator->TrivialPartResult(r));
  if (outcome == kTuraevViroTimeLimit) timeLimitUsed = timeLimitMs;
  return outcome;
}

void TEntryTuraevViroDeleter::operator()(TEntryTuraevViro* record) const { delete record; }

TEntryTuraevViroPtr NewEntryTuraevViro(const TSpine& spine) {
  // A spine of a closed manifold with several balls removed has another
  // state sum than one with a single ball removed: its values would tell
  // two spines of one manifold apart.
  if (spine.Next() != nullptr || BoundarySpheres(spine) > 1) return nullptr;
  TSpineCellTable table;
  table.Load(spine);
  TEntryTuraevViroPtr record(new TEntryTuraevViro);
  for (int i = 0; i < table.Count(); ++i) record->words.push_back(table.Cell(static_cast<unsigned>(i))->edges);
  if (record->words.empty() || record->Calculator() == nullptr) return nullptr;
  return record;
}

TEntryTuraevViroPtr CopyEntryTuraevViro(const TEntryTuraevViro& record) {
  TEntryTuraevViroPtr copy(new TEntryTuraevViro);
  copy->words = record.words;
  CopySlots(record.full, copy->full);
  CopySlots(record.trivial, copy->trivial);
  copy->timeLimitUsed = record.timeLimitUsed;
  return copy;
}

std::string EntryEpsilonText(const TSpine& spine, bool extended) {
  // Each boundary sphere beyond the first multiplies the invariant by
  // eps + 2: the text is that of the closed manifold, so that spines of one
  // manifold with different numbers of balls removed compare equal. The
  // extended form cannot be divided line by line: such a spine has none.
  const int spheres = BoundarySpheres(spine);
  if (extended && spheres > 1) return {};
  try {
    if (extended) return ExtendedEpsilonTableText(spine);
    TEpsilonCalculator calculator;
    calculator.LoadSpine(spine);
    calculator.Compute(nullptr);
    TEpsilonNumber value = calculator.Result();
    for (int i = 1; i < spheres; ++i)
      if (!DivideByPuncture(value)) return {};
    return value.ToText() + "\r\n\r\n";
  } catch (const std::invalid_argument&) {
    return {};
  } catch (const Out_of_Range&) {
    return {};
  }
}

namespace {

// Which parts a comparison looks at, by variant.
bool UsesFull(int variant) { return variant != kTuraevViroTrivialPart; }
bool UsesTrivial(int variant) { return variant != kTuraevViroFull; }

const TCyclotomicNumber* Value(const TSlots& slots, int r) {
  const TSlot& slot = slots[static_cast<std::size_t>(Index(r))];
  return slot.outcome == kTuraevViroDone ? slot.value.get() : nullptr;
}

// Books a difference found at order r; true when there was one.
bool BookDifference(const TEntryTuraevViro& a, const TEntryTuraevViro& b, int r, int variant,
                    TDuplicateStatistics& statistics) {
  bool fullDiffers = false;
  bool trivialDiffers = false;
  if (UsesFull(variant)) {
    const TCyclotomicNumber* x = Value(a.full, r);
    const TCyclotomicNumber* y = Value(b.full, r);
    fullDiffers = x != nullptr && y != nullptr && !x->Equals(*y);
  }
  if (UsesTrivial(variant)) {
    const TCyclotomicNumber* x = Value(a.trivial, r);
    const TCyclotomicNumber* y = Value(b.trivial, r);
    trivialDiffers = x != nullptr && y != nullptr && !x->Equals(*y);
  }
  const std::size_t i = static_cast<std::size_t>(Index(r));
  if (fullDiffers && trivialDiffers) {
    ++statistics.both[i];
  } else if (fullDiffers) {
    ++statistics.fullOnly[i];
  } else if (trivialDiffers) {
    ++statistics.trivialOnly[i];
  }
  return fullDiffers || trivialDiffers;
}

// The outcome of the part(s) the variant needs: done only when all are.
int Outcome(const TEntryTuraevViro& e, int r, int variant) {
  const std::size_t i = static_cast<std::size_t>(Index(r));
  const int f = e.full[i].outcome;
  const int t = e.trivial[i].outcome;
  if (variant == kTuraevViroFull) return f;
  if (variant == kTuraevViroTrivialPart) return t;
  if (f == kTuraevViroDone && t == kTuraevViroDone) return kTuraevViroDone;
  return f != kTuraevViroDone ? f : t;
}

// Why an order cannot be compared without computing it again.
enum class TPassOver { kNo, kNothingToSum, kTimeLimit };

// An order that a side cannot give: it has no record or overflowed, or it
// ran out of a time limit at least the one in force (a longer limit may be
// worth a try).
TPassOver Hopeless(const TEntryTuraevViro* e, int r, int variant, long long timeLimitMs) {
  if (e == nullptr) return TPassOver::kNothingToSum;
  const int outcome = Outcome(*e, r, variant);
  if (outcome == kTuraevViroOverflow) return TPassOver::kNothingToSum;
  if (outcome == kTuraevViroTimeLimit && timeLimitMs > 0 && e->timeLimitUsed >= timeLimitMs)
    return TPassOver::kTimeLimit;
  return TPassOver::kNo;
}

}  // namespace

int CompareTuraevViroResults(TEntryTuraevViro* a, TEntryTuraevViro* b, int variant,
                             const TDuplicateControlSettings& settings, TDuplicateStatistics& statistics,
                             const std::atomic<int>* stop, bool storedOnly) {
  if (a != nullptr && b != nullptr) {
    for (int r = kFirstInvariantOrder; r <= kLastInvariantOrder; ++r)
      if (BookDifference(*a, *b, r, variant, statistics)) return kComparedApart;
  }
  if (storedOnly) return kComparedEqual;
  const int last = std::min(std::max(settings.maxOrder, kFirstInvariantOrder), kLastInvariantOrder);
  // An order passed over because a side ran out of time (in a comparison
  // with another entry) was never compared: the pair may still be told
  // apart at a higher order, but it is not identical.
  bool outOfTime = false;
  for (int r = kFirstInvariantOrder; r <= last; ++r) {
    if (IsStopRequested() || (stop != nullptr && stop->load() != 0)) return kComparedBreak;
    const TPassOver passA = Hopeless(a, r, variant, settings.timeLimitMs);
    const TPassOver passB = Hopeless(b, r, variant, settings.timeLimitMs);
    if (passA == TPassOver::kNothingToSum || passB == TPassOver::kNothingToSum) continue;
    if (passA == TPassOver::kTimeLimit || passB == TPassOver::kTimeLimit) {
      outOfTime = true;
      continue;
    }
    bool skip = false;
    for (TEntryTuraevViro* side : {a, b}) {
      if (skip || Outcome(*side, r, variant) == kTuraevViroDone) continue;
      const std::size_t i = static_cast<std::size_t>(Index(r));
      switch (side->Compute(r, variant, settings.timeLimitMs, stop)) {
        case kTuraevViroDone:
          ++statistics.computed[i];
          break;
        case kTuraevViroBreak:
          return kComparedBreak;
        case kTuraevViroTimeLimit:
          ++statistics.outOfTime[i];
          return kComparedTimeLimit;
        case kTuraevViroOverflow:
          ++statistics.overflow[i];
          skip = true;
          break;
        default:  // the spine gives no state sum after all
          skip = true;
          break;
      }
    }
    if (!skip && BookDifference(*a, *b, r, variant, statistics)) return kComparedApart;
  }
  return outOfTime ? kComparedTimeLimit : kComparedEqual;
}

// ---- Stored form ----
//
// The record: the number of cells, then per cell its length and its signed
// edge numbers; the time limit used (two words, low first); then per part
// (full, trivial) and per order 3..16 the outcome, followed, for a finished
// order, by the value in the stored form of cyclotomic numbers. All words
// are 32-bit little endian.

namespace {

void Put32(std::string& out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}

std::int32_t Get32(std::string_view bytes, std::size_t& at, const char* what) {
  if (bytes.size() - at < 4 || at > bytes.size())
    throw std::runtime_error(std::string("a Turaev-Viro record ends inside ") + what);
  std::uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u |= std::uint32_t{static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)])} << (8 * k);
  at += 4;
  return static_cast<std::int32_t>(u);
}

void PutSlots(std::string& out, const TSlots& slots) {
  for (const TSlot& slot : slots) {
    const bool value = slot.outcome == kTuraevViroDone && slot.value;
    std::string stored;
    if (value) {
      try {
        AppendStoredForm(stored, *slot.value);
      } catch (const std::overflow_error&) {
        // Too large for the stored form: the order is kept as never
        // computed, and computed again when it is needed.
        Put32(out, kTuraevViroNeverComputed);
        continue;
      }
    }
    Put32(out, value ? kTuraevViroDone : (slot.outcome == kTuraevViroDone ? 0 : slot.outcome));
    out += stored;
  }
}

void ReadSlots(std::string_view bytes, std::size_t& at, TSlots& slots, TStopPoll& poll) {
  for (int i = 0; i < kInvariantOrders; ++i) {
    poll.Step();
    TSlot& slot = slots[static_cast<std::size_t>(i)];
    slot.outcome = Get32(bytes, at, "an outcome");
    if (slot.outcome < kTuraevViroNeverComputed || slot.outcome > kTuraevViroTimeLimit)
      throw std::runtime_error("a Turaev-Viro record has the outcome " + std::to_string(slot.outcome));
    if (slot.outcome != kTuraevViroDone) continue;
    TStoredBytes in{bytes, at};
    auto value = std::make_unique<TCyclotomicNumber>();
    ReadStoredForm(in, *value);
    if (value->Order() != i + kFirstInvariantOrder)
      throw std::runtime_error("a Turaev-Viro value of order " + std::to_string(i + kFirstInvariantOrder) +
                               " is stored with the order " + std::to_string(value->Order()));
    at = in.at;
    slot.value = std::move(value);
  }
}

}  // namespace

void AppendEntryTuraevViro(std::string& out, const TEntryTuraevViro& record) {
  std::string bytes;
  Put32(bytes, static_cast<std::int32_t>(record.words.size()));
  for (const auto& word : record.words) {
    Put32(bytes, static_cast<std::int32_t>(word.size()));
    for (std::int32_t e : word) Put32(bytes, e);
  }
  const auto limit = static_cast<std::uint64_t>(record.timeLimitUsed);
  Put32(bytes, static_cast<std::int32_t>(limit & 0xFFFFFFFFu));
  Put32(bytes, static_cast<std::int32_t>(limit >> 32));
  PutSlots(bytes, record.full);
  PutSlots(bytes, record.trivial);
  out += bytes;
}

TEntryTuraevViroPtr ReadEntryTuraevViro(std::string_view bytes, std::size_t& at) {
  TStopPoll poll(256);
  std::size_t cursor = at;
  TEntryTuraevViroPtr record(new TEntryTuraevViro);
  const std::int32_t cells = Get32(bytes, cursor, "the number of cells");
  if (cells < 1 || static_cast<std::size_t>(cells) > (bytes.size() - cursor) / 4)
    throw std::runtime_error("a Turaev-Viro record has " + std::to_string(cells) + " cells");
  for (std::int32_t c = 0; c < cells; ++c) {
    poll.Step();
    const std::int32_t length = Get32(bytes, cursor, "a cell's length");
    if (length < 1 || static_cast<std::size_t>(length) > (bytes.size() - cursor) / 4)
      throw std::runtime_error("a cell of a Turaev-Viro record has the length " + std::to_string(length));
    std::vector<std::int32_t> word;
    for (std::int32_t k = 0; k < length; ++k) {
      const std::int32_t e = Get32(bytes, cursor, "a cell");
      if (e == 0 || e == INT32_MIN) throw std::runtime_error("a cell of a Turaev-Viro record names edge 0");
      word.push_back(e);
    }
    record->words.push_back(std::move(word));
  }
  const auto low = static_cast<std::uint32_t>(Get32(bytes, cursor, "the time limit"));
  const auto high = static_cast<std::uint32_t>(Get32(bytes, cursor, "the time limit"));
  record->timeLimitUsed = static_cast<long long>((std::uint64_t{high} << 32) | low);
  ReadSlots(bytes, cursor, record->full, poll);
  ReadSlots(bytes, cursor, record->trivial, poll);
  at = cursor;
  return record;
}
