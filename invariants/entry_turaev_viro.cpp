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
#include <array>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/checked_int64.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "invariants/epsilon_invariant.h"
#include "invariants/spine_cell_table.h"
#include "invariants/turaev_viro_calculator.h"
#include "invariants/turaev_viro_stored_forms.h"
#include "model/spine.h"
#include "recognition/duplicate_control.h"
#include "shell/options.h"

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

void CopySlots(const TSlots& from, TSlots& to) {
  for (std::size_t i = 0; i < from.size(); ++i) {
    to[i].outcome = from[i].outcome;
    to[i].value = from[i].value ? std::make_unique<TCyclotomicNumber>(*from[i].value) : nullptr;
  }
}

int Index(int r) { return r - kFirstInvariantOrder; }

// A calculator set up from the cells' words, numbered in their order, as
// the record's writer held it: its cells at each edge and vertex are the
// record's index arrays. Throws std::invalid_argument when the words do not
// form a special spine.
std::unique_ptr<TTuraevViroCalculator> CalculatorOfWords(const std::vector<std::vector<std::int32_t>>& words) {
  TSpineCellTable table;
  for (const auto& word : words) {
    TSpineCellRecord record;
    record.edges = word;
    table.Append(std::move(record));
  }
  auto calculator = std::make_unique<TTuraevViroCalculator>();
  calculator->Setup(std::move(table));
  return calculator;
}

}  // namespace

TTuraevViroCalculator* TEntryTuraevViro::Calculator() {
  if (calculator_ || setUpFailed_) return calculator_.get();
  try {
    calculator_ = CalculatorOfWords(words);
  } catch (const std::invalid_argument&) {
    setUpFailed_ = true;
  }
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
  // A table file keeps the limit within what the setting can hold.
  if (outcome == kTuraevViroTimeLimit) timeLimitUsed = std::min<long long>(timeLimitMs, kMaxTimeLimitSeconds * 1000);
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

// ---- Stored forms ----
//
// The program's own version 6 of the table file kept a record of its own:
// the number of cells, then per cell its length and its signed edge
// numbers; the time limit used (two words, low first); then per part (full,
// trivial) and per order 3..16 the outcome, followed, for a finished order,
// by the value in the stored form of cyclotomic numbers. Such files are
// still read. Files are written with the result record of a calculator
// (duplicate_control.h), read at the end of this file.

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

// The cells of a special spine: every edge 1..E lies on three sides of
// cells, and E = 2V is even (four edge ends at each vertex).
void CheckSpecialCells(const std::vector<std::vector<std::int32_t>>& words) {
  // Three sides an edge: no edge number beyond a third of the sides.
  std::size_t passages = 0;
  for (const auto& word : words) passages += word.size();
  std::vector<std::uint8_t> sides(passages / 3 + 1, 0);
  for (const auto& word : words) {
    for (std::int32_t e : word) {
      const std::int64_t edge = e < 0 ? -static_cast<std::int64_t>(e) : e;
      if (static_cast<std::uint64_t>(edge) >= sides.size())
        throw std::runtime_error("a Turaev-Viro record names edge " + std::to_string(edge) + " of at most " +
                                 std::to_string(sides.size() - 1));
      if (++sides[static_cast<std::size_t>(edge)] > 3)
        throw std::runtime_error("a Turaev-Viro record puts edge " + std::to_string(edge) + " on four sides");
    }
  }
  for (std::size_t e = 1; e < sides.size(); ++e)
    if (sides[e] != 3)
      throw std::runtime_error("a Turaev-Viro record puts edge " + std::to_string(e) + " on " + std::to_string(sides[e]) +
                               " sides, not 3");
  if (sides.size() < 2 || (sides.size() - 1) % 2 != 0)
    throw std::runtime_error("a Turaev-Viro record has " + std::to_string(sides.size() - 1) + " edges");
}

// A value's form keeps the half powers left of the quantum integers.
void CheckForm(const TCyclotomicNumber& value, int r) {
  if (const TQuantumMonomial* form = value.MonomialForm(); form != nullptr) {
    for (int k = 0; k < form->ExponentCount(); ++k)
      if (form->Exponent(k) < -1 || form->Exponent(k) > 1)
        throw std::runtime_error("a Turaev-Viro value of order " + std::to_string(r) + " has a form with the exponent " +
                                 std::to_string(form->Exponent(k)));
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
    CheckForm(*value, i + kFirstInvariantOrder);
    at = in.at;
    slot.value = std::move(value);
  }
}

}  // namespace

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
  CheckSpecialCells(record->words);
  const auto low = static_cast<std::uint32_t>(Get32(bytes, cursor, "the time limit"));
  const auto high = static_cast<std::uint32_t>(Get32(bytes, cursor, "the time limit"));
  record->timeLimitUsed = static_cast<long long>((std::uint64_t{high} << 32) | low);
  // 0 (none) or a limit the setting can hold.
  if (record->timeLimitUsed < 0 || record->timeLimitUsed > std::int64_t{kMaxTimeLimitSeconds} * 1000)
    throw std::runtime_error("a Turaev-Viro record has used the time limit " + std::to_string(record->timeLimitUsed) +
                             " ms, which no setting gives");
  ReadSlots(bytes, cursor, record->full, poll);
  ReadSlots(bytes, cursor, record->trivial, poll);
  at = cursor;
  return record;
}

// ---- The result record ----

namespace {

constexpr int kRecordWords = 13;
// The largest colour a state sum gives a cell: r - 2 at the highest order.
constexpr int kLargestColour = kLastInvariantOrder - 2;

// The stored forms of a part's values; an order whose value does not fit
// them is kept as never computed.
struct TStoredPart {
  std::array<std::int32_t, kInvariantOrders> outcome{};
  std::array<std::string, kInvariantOrders> value;
};

TStoredPart StorePart(const TSlots& slots) {
  TStoredPart part;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const TSlot& slot = slots[i];
    if (slot.outcome != kTuraevViroDone) {
      part.outcome[i] = slot.outcome;
      continue;
    }
    if (!slot.value) continue;
    try {
      AppendStoredForm(part.value[i], *slot.value);
      part.outcome[i] = kTuraevViroDone;
    } catch (const std::overflow_error&) {
      part.value[i].clear();  // computed again when it is needed
    }
  }
  return part;
}

bool AnyOutcome(const TStoredPart& part) {
  return std::any_of(part.outcome.begin(), part.outcome.end(), [](std::int32_t o) { return o != 0; });
}
bool AnyValue(const TStoredPart& part) {
  return std::any_of(part.value.begin(), part.value.end(), [](const std::string& v) { return !v.empty(); });
}

// The numbers of edges (the largest edge number) and vertices (a special
// spine has four edge ends at each vertex) of the cells.
void CountObjects(const std::vector<std::vector<std::int32_t>>& words, std::int32_t& vertices, std::int32_t& edges) {
  std::int64_t largest = 0;
  for (const auto& word : words)
    for (std::int32_t e : word) largest = std::max<std::int64_t>(largest, e < 0 ? -static_cast<std::int64_t>(e) : e);
  edges = static_cast<std::int32_t>(largest);
  vertices = edges / 2;
}

}  // namespace

void AppendTuraevViroResultRecord(std::string& out, const TEntryTuraevViro& record) {
  const TStoredPart full = StorePart(record.full);
  const TStoredPart trivial = StorePart(record.trivial);
  std::int32_t vertices = 0;
  std::int32_t edges = 0;
  CountObjects(record.words, vertices, edges);
  const auto cells = static_cast<std::int32_t>(record.words.size());
  // The cells at each edge and vertex follow the cells; a record whose words
  // give no calculator (none is kept so) goes without them.
  std::unique_ptr<TTuraevViroCalculator> calculator;
  try {
    calculator = CalculatorOfWords(record.words);
  } catch (const std::invalid_argument&) {
  }
  std::string bytes;
  Put32(bytes, 0);
  Put32(bytes, static_cast<std::int32_t>(std::clamp<long long>(record.timeLimitUsed, 0, INT32_MAX)));
  Put32(bytes, AnyOutcome(full) ? 1 : 0);
  Put32(bytes, AnyValue(full) ? 1 : 0);
  Put32(bytes, AnyOutcome(trivial) ? 1 : 0);
  Put32(bytes, AnyValue(trivial) ? 1 : 0);
  Put32(bytes, cells);
  Put32(bytes, cells > 0 ? 1 : 0);
  Put32(bytes, vertices);
  Put32(bytes, edges);
  Put32(bytes, cells);
  Put32(bytes, calculator ? 1 : 0);
  Put32(bytes, calculator ? 1 : 0);
  for (const TStoredPart* part : {&full, &trivial}) {
    if (AnyOutcome(*part))
      for (std::int32_t o : part->outcome) Put32(bytes, o);
    if (AnyValue(*part)) {
      for (const std::string& v : part->value) Put32(bytes, v.empty() ? 0 : 1);
      for (const std::string& v : part->value) bytes += v;
    }
  }
  for (std::size_t c = 0; c < record.words.size(); ++c) {
    const auto& word = record.words[c];
    Put32(bytes, -1);
    Put32(bytes, static_cast<std::int32_t>(word.size()));
    Put32(bytes, static_cast<std::int32_t>(c + 1));
    Put32(bytes, 0);
    for (std::int32_t e : word) Put32(bytes, e);
  }
  if (calculator) {
    // 0-based indexes of the cells, edge by edge, then vertex by vertex.
    for (int e = 1; e <= calculator->EdgeCount(); ++e)
      for (int c : calculator->EdgeCellNumbers(e)) Put32(bytes, c - 1);
    for (int v = 1; v <= calculator->VertexCount(); ++v)
      for (int c : calculator->VertexCellNumbers(v)) Put32(bytes, c - 1);
  }
  out += bytes;
}

namespace {

[[noreturn]] void RefuseRecord(const std::string& what) { throw std::runtime_error("a Turaev-Viro record " + what); }

// An array of n words, each the index of one of the cells.
std::vector<std::int32_t> ReadCellIndices(std::string_view bytes, std::size_t& at, std::int64_t n, std::int32_t cells,
                                          TStopPoll& poll) {
  if (n < 0 || static_cast<std::uint64_t>(n) > (bytes.size() - at) / 4) RefuseRecord("names more cells than it holds");
  std::vector<std::int32_t> indices;
  indices.reserve(static_cast<std::size_t>(n));
  for (std::int64_t k = 0; k < n; ++k) {
    poll.Step();
    const std::int32_t c = Get32(bytes, at, "an index of a cell");
    if (c < 0 || c >= cells) RefuseRecord("names cell " + std::to_string(c) + " of " + std::to_string(cells));
    indices.push_back(c);
  }
  return indices;
}

// The cells at each edge (three words an edge) and at each vertex (six),
// when the record's words announce them. They are made again from the
// cells when needed; read, they must be what a calculator of these cells
// holds. The edge cells are determined by the words (cells in order, each
// word in order); the vertex cells only up to the tetrahedral order chosen
// at each vertex, but every order puts each cell at as many vertex places
// as it has sides.
void ReadEdgeAndVertexCells(std::string_view bytes, std::size_t& at, bool edgeCells, bool vertexCells,
                            const std::vector<std::vector<std::int32_t>>& words, std::int32_t vertices,
                            std::int32_t edges, TStopPoll& poll) {
  const auto cells = static_cast<std::int32_t>(words.size());
  std::unique_ptr<TTuraevViroCalculator> calculator;
  try {
    calculator = CalculatorOfWords(words);
  } catch (const std::invalid_argument& error) {
    RefuseRecord(std::string("lists the cells at its edges and vertices, but ") + error.what());
  }
  if (edgeCells) {
    const std::vector<std::int32_t> indices = ReadCellIndices(bytes, at, 3 * std::int64_t{edges}, cells, poll);
    for (int e = 1; e <= edges; ++e) {
      const std::array<int, 3> expected = calculator->EdgeCellNumbers(e);
      for (std::size_t j = 0; j < 3; ++j) {
        const std::int32_t c = indices[3 * static_cast<std::size_t>(e - 1) + j];
        if (c != expected[j] - 1)
          RefuseRecord("lists cell " + std::to_string(c) + " at edge " + std::to_string(e) + ", place " +
                       std::to_string(j) + ", where its cells give cell " + std::to_string(expected[j] - 1));
      }
    }
  }
  if (vertexCells) {
    const std::vector<std::int32_t> indices = ReadCellIndices(bytes, at, 6 * std::int64_t{vertices}, cells, poll);
    std::vector<std::int64_t> places(words.size(), 0);
    for (std::int32_t c : indices) ++places[static_cast<std::size_t>(c)];
    for (std::size_t c = 0; c < words.size(); ++c)
      if (places[c] != static_cast<std::int64_t>(words[c].size()))
        RefuseRecord("puts cell " + std::to_string(c) + " at " + std::to_string(places[c]) + " vertex places, not " +
                     std::to_string(words[c].size()) + " (its sides)");
  }
}

void ReadOutcomes(std::string_view bytes, std::size_t& at, TSlots& slots) {
  for (TSlot& slot : slots) {
    slot.outcome = Get32(bytes, at, "an outcome");
    if (slot.outcome < kTuraevViroNeverComputed || slot.outcome > kTuraevViroTimeLimit)
      RefuseRecord("has the outcome " + std::to_string(slot.outcome));
  }
}

void ReadValues(std::string_view bytes, std::size_t& at, TSlots& slots, TStopPoll& poll) {
  std::array<bool, kInvariantOrders> present{};
  for (bool& p : present) {
    const std::int32_t word = Get32(bytes, at, "a value word");
    p = word != 0;
  }
  for (int i = 0; i < kInvariantOrders; ++i) {
    poll.Step();
    TSlot& slot = slots[static_cast<std::size_t>(i)];
    const int r = i + kFirstInvariantOrder;
    // A value is kept exactly for the orders that were done.
    if (present[static_cast<std::size_t>(i)] != (slot.outcome == kTuraevViroDone))
      RefuseRecord("of order " + std::to_string(r) + " has the outcome " + std::to_string(slot.outcome) +
             (present[static_cast<std::size_t>(i)] ? " and a value" : " and no value"));
    if (!present[static_cast<std::size_t>(i)]) continue;
    TStoredBytes in{bytes, at};
    auto value = std::make_unique<TCyclotomicNumber>();
    ReadStoredForm(in, *value);
    if (value->Order() != r)
      RefuseRecord("holds a value of order " + std::to_string(value->Order()) + " for order " + std::to_string(r));
    CheckForm(*value, r);
    at = in.at;
    slot.value = std::move(value);
  }
}

}  // namespace

TEntryTuraevViroPtr ReadTuraevViroResultRecord(std::string_view bytes, std::size_t& at) {
  TStopPoll poll(256);
  std::size_t cursor = at;
  std::int32_t w[kRecordWords];
  for (std::int32_t& word : w) word = Get32(bytes, cursor, "its words");
  if (w[0] != 0 && w[0] != 1) RefuseRecord("has the table flag " + std::to_string(w[0]));
  if (w[1] < 0) RefuseRecord("has used the time limit " + std::to_string(w[1]));
  const std::int32_t cells = w[6];
  const std::int32_t vertices = w[8];
  const std::int32_t edges = w[9];
  if (cells < 1 || w[10] != cells)
    RefuseRecord("counts " + std::to_string(cells) + " cells and " + std::to_string(w[10]) + " 2-cells");
  // Four edge ends at each vertex of a special spine.
  if (vertices < 0 || edges < 1 || edges != 2 * static_cast<std::int64_t>(vertices))
    RefuseRecord("counts " + std::to_string(vertices) + " vertices and " + std::to_string(edges) + " edges");
  TEntryTuraevViroPtr record(new TEntryTuraevViro);
  record->timeLimitUsed = w[1];
  if (w[3] != 0 && w[2] == 0) RefuseRecord("holds values without outcomes");
  if (w[5] != 0 && w[4] == 0) RefuseRecord("holds trivial parts without outcomes");
  auto done = [](const TSlot& s) { return s.outcome == kTuraevViroDone; };
  if (w[2] != 0) ReadOutcomes(bytes, cursor, record->full);
  if (w[3] != 0) {
    ReadValues(bytes, cursor, record->full, poll);
  } else if (std::any_of(record->full.begin(), record->full.end(), done)) {
    RefuseRecord("has an order done without its value");
  }
  if (w[4] != 0) ReadOutcomes(bytes, cursor, record->trivial);
  if (w[5] != 0) {
    ReadValues(bytes, cursor, record->trivial, poll);
  } else if (std::any_of(record->trivial.begin(), record->trivial.end(), done)) {
    RefuseRecord("has an order of the trivial part done without its value");
  }
  if (static_cast<std::size_t>(cells) > (bytes.size() - cursor) / 16) RefuseRecord("has more cells than its bytes");
  // Every edge of a special spine lies on three sides of cells.
  if (static_cast<std::uint64_t>(edges) > (bytes.size() - cursor) / 12) RefuseRecord("has more edges than its bytes");
  std::vector<std::uint8_t> sides(static_cast<std::size_t>(edges) + 1, 0);
  for (std::int32_t c = 0; c < cells; ++c) {
    poll.Step();
    const std::int32_t colour = Get32(bytes, cursor, "a cell's colour");
    const std::int32_t length = Get32(bytes, cursor, "a cell's length");
    const std::int32_t number = Get32(bytes, cursor, "a cell's number");
    Get32(bytes, cursor, "a cell's edge list word");
    if (colour < -1 || colour > kLargestColour) RefuseRecord("gives a cell the colour " + std::to_string(colour));
    if (number != c + 1) RefuseRecord("numbers its cell " + std::to_string(c + 1) + " as " + std::to_string(number));
    if (length < 1 || static_cast<std::size_t>(length) > (bytes.size() - cursor) / 4)
      RefuseRecord("has a cell of length " + std::to_string(length));
    std::vector<std::int32_t> word;
    word.reserve(static_cast<std::size_t>(length));
    for (std::int32_t k = 0; k < length; ++k) {
      const std::int32_t e = Get32(bytes, cursor, "a cell");
      const std::int64_t edge = e < 0 ? -static_cast<std::int64_t>(e) : e;
      if (edge < 1 || edge > edges) RefuseRecord("names edge " + std::to_string(e) + " of " + std::to_string(edges));
      if (++sides[static_cast<std::size_t>(edge)] > 3) RefuseRecord("puts edge " + std::to_string(edge) + " on four sides");
      word.push_back(e);
    }
    record->words.push_back(std::move(word));
  }
  for (std::size_t e = 1; e < sides.size(); ++e)
    if (sides[e] != 3) RefuseRecord("puts edge " + std::to_string(e) + " on " + std::to_string(sides[e]) + " sides, not 3");
  if (w[11] != 0 || w[12] != 0)
    ReadEdgeAndVertexCells(bytes, cursor, w[11] != 0, w[12] != 0, record->words, vertices, edges, poll);
  at = cursor;
  return record;
}

long long EntryTuraevViroTimeLimit(const TEntryTuraevViro& record) { return record.timeLimitUsed; }

void SetEntryTuraevViroTimeLimit(TEntryTuraevViro& record, long long ms) { record.timeLimitUsed = ms; }
