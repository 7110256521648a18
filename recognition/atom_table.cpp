#include "recognition/atom_table.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <cstdio>
#include <atomic>
#include <mutex>

#include "foundation/embedded_resources.h"
#include "foundation/limit_clock.h"
#include "foundation/string_table.h"
#include "model/spine.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "recognition/atom_next_description.h"

namespace {

constexpr std::string_view kHead = "%*** ";
constexpr std::string_view kEnd = "%*** End of ";
constexpr int kMaxTori = 5;

// (c, k) of a head name "Q<c>_<n>" or "Q<c>^<k>_<n>"; false when malformed.
bool ParseHeadName(std::string_view name, int& c, int& k) {
  if (name.size() < 4 || name[0] != 'Q') return false;
  std::size_t i = 1;
  auto number = [&](int& out) {
    std::size_t start = i;
    out = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - start < 6) out = out * 10 + (name[i++] - '0');
    return i > start;
  };
  if (!number(c)) return false;
  k = 1;
  if (i < name.size() && name[i] == '^') {
    ++i;
    if (!number(k)) return false;
  }
  int n = 0;
  if (i >= name.size() || name[i] != '_') return false;
  ++i;
  return number(n) && i == name.size();
}

std::string LineError(int line, std::string_view name, const std::string& reason) {
  return "the table of atoms is refused at line " + std::to_string(line) +
         (name.empty() ? "" : " ('" + std::string(name) + "')") + ": " + reason;
}

std::string FormatId(int id, const char* fallback, std::initializer_list<unsigned> values) {
  std::optional<std::string_view> format = StringTableText(id);
  std::string pattern(format ? *format : fallback);
  std::vector<unsigned> v(values);
  char buffer[96];
  int n = 0;
  if (v.size() == 2) n = std::snprintf(buffer, sizeof buffer, pattern.c_str(), v[0], v[1]);
  if (v.size() == 3) n = std::snprintf(buffer, sizeof buffer, pattern.c_str(), v[0], v[1], v[2]);
  return n > 0 ? std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1)) : "";
}

}  // namespace

namespace {

// The record whose rows a description borrows: only a link description of
// at least three components, whose record has the same number of tori.
const TTableRecord* LenderOfRows(const TTableRecord& record) {
  if (record.GetNextType() != kNextLink || record.keyA < 3) return nullptr;
  const TTableRecord* head = record.Parent();
  if (head == nullptr || head->GetNextType() != kNextNone || head->GetTorusCount() != record.GetTorusCount())
    return nullptr;
  return head;
}

using TMatrix2 = std::array<std::int64_t, 4>;  // (a b; c d) as a, b, c, d

// The matrix of a torus entry of a block or row (words number, steps, c, d, a, b).
TMatrix2 EntryMatrix(const std::int32_t* entry) { return {entry[4], entry[5], entry[2], entry[3]}; }

TMatrix2 Multiply(const TMatrix2& x, const TMatrix2& y) {
  return {x[0] * y[0] + x[1] * y[2], x[0] * y[1] + x[1] * y[3], x[2] * y[0] + x[3] * y[2],
          x[2] * y[1] + x[3] * y[3]};
}

// The inverse of a unimodular matrix; nullopt for any other.
std::optional<TMatrix2> InverseOfUnimodular(const TMatrix2& m) {
  const std::int64_t det = m[0] * m[3] - m[1] * m[2];
  if (det != 1 && det != -1) return std::nullopt;
  return TMatrix2{det * m[3], -det * m[1], -det * m[2], det * m[0]};
}

// B^-1 P B torus by torus: the description's torus at position t (record
// torus n_t, matrix B_t) goes where the record's row sends torus n_t (to
// torus m, at the description's position u with n_u = m), with the matrix
// B_t^-1 P_{n_t} B_u, so that the row acts on the description's coordinates
// as P acts on the record's. Empty when the block or row is not of k tori
// or a matrix is not unimodular or leaves 32 bits.
std::vector<std::int32_t> ConjugatedRow(const std::vector<std::int32_t>& block,
                                        const std::vector<std::int32_t>& row, int k) {
  const std::size_t words = static_cast<std::size_t>(6 * k + 1);
  if (block.size() != words || row.size() != words) return {};
  std::vector<int> positionOfTorus(static_cast<std::size_t>(k), -1);
  for (int t = 0; t < k; ++t) {
    const std::int32_t n = block[static_cast<std::size_t>(1 + 6 * t)];
    if (n < 0 || n >= k || positionOfTorus[static_cast<std::size_t>(n)] >= 0) return {};
    positionOfTorus[static_cast<std::size_t>(n)] = t;
  }
  std::vector<int> numbers;
  std::vector<std::vector<std::int32_t>> matrices;
  for (int t = 0; t < k; ++t) {
    const std::int32_t* entry = &block[static_cast<std::size_t>(1 + 6 * t)];
    const std::int32_t* parentEntry = &row[static_cast<std::size_t>(1 + 6 * entry[0])];
    const std::int32_t target = parentEntry[0];
    if (target < 0 || target >= k) return {};
    const int u = positionOfTorus[static_cast<std::size_t>(target)];
    const std::optional<TMatrix2> inverse = InverseOfUnimodular(EntryMatrix(entry));
    if (!inverse) return {};
    const TMatrix2 q =
        Multiply(Multiply(*inverse, EntryMatrix(parentEntry)), EntryMatrix(&block[static_cast<std::size_t>(1 + 6 * u)]));
    std::vector<std::int32_t> m;
    for (std::int64_t x : q) {
      if (x < INT32_MIN || x > INT32_MAX) return {};
      m.push_back(static_cast<std::int32_t>(x));
    }
    numbers.push_back(target);
    matrices.push_back(std::move(m));
  }
  return BoundaryBlock(numbers, matrices);
}

}  // namespace

int TTableRecord::TotalSymmetryCount() const {
  const TTableRecord* lender = LenderOfRows(*this);
  return SymmetryCount() + (lender != nullptr ? lender->SymmetryCount() : 0);
}

std::vector<std::int32_t> TTableRecord::GetSymmetryRow(int i) const {
  if (i >= 0 && i < SymmetryCount()) return symmetries[static_cast<std::size_t>(i)];
  const TTableRecord* lender = LenderOfRows(*this);
  if (lender == nullptr || i < 0 || i >= TotalSymmetryCount()) return {};
  return ConjugatedRow(boundary, lender->symmetries[static_cast<std::size_t>(i - SymmetryCount())], torusCount);
}

bool TTableRecord::IsOrientationPreservingSymmetry(int i) const {
  if (i < 0 || i >= TotalSymmetryCount()) return false;
  const std::vector<std::int32_t> row = GetSymmetryRow(i);
  if (torusCount <= 2 && row.size() >= 7) {
    // words 3 to 6 are c, d, a, b of the first torus
    return static_cast<std::int64_t>(row[5]) * row[4] - static_cast<std::int64_t>(row[6]) * row[3] == 1;
  }
  return !row.empty() && row[0] == 1;
}

int TTableRecord::AddBoundarySymmetry(int k, const std::vector<std::int32_t>& row) {
  if (row.size() != static_cast<std::size_t>(6 * k + 1) || symmetries.size() > 9999) return 0;
  bool identity = row[0] == 1;
  for (int t = 0; t < k && identity; ++t) {
    const std::int32_t* w = &row[1 + 6 * t];
    identity = w[0] == t && w[2] == 0 && w[3] == 1 && w[4] == 1 && w[5] == 0;
  }
  if (identity) return 0;
  if (std::find(symmetries.begin(), symmetries.end(), row) != symmetries.end()) return 0;
  symmetries.push_back(row);
  if (row[0] != 1) reversingRow = static_cast<int>(symmetries.size()) - 1;
  return 1;
}

void TTableRecord::GetFirstTorusMatrix(std::int32_t out[4]) const {
  if (boundary.size() < 7) {
    out[0] = 1, out[1] = 0, out[2] = 0, out[3] = 1;
    return;
  }
  out[0] = boundary[5], out[1] = boundary[6], out[2] = boundary[3], out[3] = boundary[4];
}

int TTableRecord::GetTwoTorusMatrices(std::int32_t first[4], std::int32_t second[4]) const {
  if (boundary.size() < 13) {
    first[0] = second[0] = first[3] = second[3] = 1;
    first[1] = second[1] = first[2] = second[2] = 0;
    return 0;
  }
  // Per torus: number, step count, then c, d, a, b.
  for (int t = 0; t < 2; ++t) {
    std::int32_t* out = t == 0 ? first : second;
    const std::size_t at = 1 + 6 * static_cast<std::size_t>(t);
    out[0] = boundary[at + 4], out[1] = boundary[at + 5], out[2] = boundary[at + 2], out[3] = boundary[at + 3];
  }
  return 1;
}

int MatricesDiffer(const std::int32_t a[4], const std::int32_t b[4]) {
  return a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || a[3] != b[3] ? 1 : 0;
}

int TTableRecord::BuildSpine(TSpine& spine) const {
  if (!IsUsable()) return 0;
  std::string cells;
  if (nextType == kNextSpine) {
    cells = std::string(spineText);
  } else {
    cells = std::string(text);
  }
  TBoundaryCurvesPresentation presentation;
  if (presentation.Parse(cells.c_str()) == 0) return 0;
  return presentation.BuildSpine(spine) > 0 ? 1 : 0;
}

TAtomTable TAtomTable::FromText(std::string_view text, std::string& error) {
  TAtomTable table;
  error.clear();
  table.first_.assign(kMaxTori + 1, {});
  std::size_t at = 0;
  TTableRecord* open = nullptr;
  std::size_t openStart = 0;
  std::string openName;
  int section = 0, complexity = 0;
  auto refuse = [&](int where, std::string_view name, const std::string& reason) {
    error = LineError(where, name, reason);
    table = TAtomTable();
    table.first_.assign(kMaxTori + 1, {});
  };
  // The rows that open with '%'; the cells' lines between them, most of
  // the text, are no business of the load, and are passed over whole.
  std::vector<std::size_t> marked;
  for (std::size_t m = text.find('%'); m != std::string_view::npos; m = text.find('%', m + 1))
    if (m == 0 || text[m - 1] == '\n') marked.push_back(m);
  // A row's line is counted only for an error.
  auto lineAt = [&text](std::size_t position) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
  };
  // Room for every record at once: moving the records as the vector grew
  // took a quarter of a short command's time.
  std::size_t heads = 0;
  for (const std::size_t m : marked) heads += text.substr(m).starts_with(kHead) ? 1 : 0;
  table.records_.reserve(heads);
  // The signatures as they stand in the text, which outlives the table: the
  // index keys on them without copies.
  std::vector<std::string_view> signatures;
  signatures.reserve(heads);
  for (const std::size_t rowStart : marked) {
    std::size_t end = text.find('\n', rowStart);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(rowStart, end - rowStart);
    at = end + 1;
    if (row.back() == '\r') row.remove_suffix(1);
    if (row.starts_with(kEnd)) {
      if (open == nullptr) {
        refuse(lineAt(rowStart), row.substr(kEnd.size()), "an end line without its record");
        return table;
      }
      open->text = text.substr(openStart, std::min(text.size(), at) - openStart);
      open = nullptr;
      continue;
    }
    if (!row.starts_with(kHead)) {
      if (open != nullptr && row.starts_with("%Name=\"") && open->censusName.empty()) {
        std::string_view quoted = row.substr(7);
        open->censusName = std::string(quoted.substr(0, quoted.find('"')));
      }
      continue;
    }
    if (open != nullptr) {
      refuse(lineAt(rowStart), openName, "the record before has no end line");
      return table;
    }
    std::string_view rest = row.substr(kHead.size());
    std::string_view name = rest.substr(0, rest.find(' '));
    int c = 0, k = 0;
    if (!ParseHeadName(name, c, k)) {
      refuse(lineAt(rowStart), name, "the head line does not name a record Q<c>_<n> or Q<c>^<k>_<n>");
      return table;
    }
    if (k < 1 || k > kMaxTori || c < 1) {
      refuse(lineAt(rowStart), name, "a record needs 1 to 5 tori");
      return table;
    }
    // Sections by the number of tori, complexities non-decreasing within one.
    if (k < section || (k == section && c < complexity)) {
      refuse(lineAt(rowStart), name, "the records are out of order (tori, then complexity)");
      return table;
    }
    if (k != section || c != complexity) {
      std::vector<int>& first = table.first_[k];
      if (static_cast<int>(first.size()) <= c + 1) first.resize(c + 2, -1);
      first[c] = table.Count();
    }
    section = k;
    complexity = c;
    // Made in place: a record is large, and moving it in doubled the
    // memory the load writes.
    TTableRecord& record = table.records_.emplace_back();
    record.index = table.Count();
    record.complexity = c;
    record.torusCount = k;
    std::string_view signature = rest.size() > name.size() ? rest.substr(name.size() + 1) : std::string_view();
    signature = signature.substr(0, signature.find(' '));
    record.signature = std::string(signature);
    signatures.push_back(signature);
    open = &record;
    openStart = rowStart;
    openName = std::string(name);
  }
  if (open != nullptr) {
    // The text's last line.
    refuse(lineAt(text.size()) - (!text.empty() && text.back() == '\n' ? 1 : 0), openName,
           "the last record has no end line");
    return table;
  }
  // The last index of every (k, c), for the ranges.
  table.last_ = table.first_;
  for (const TTableRecord& record : table.records_) {
    table.last_[record.torusCount][record.complexity] = record.index - 1;
  }
  table.bySignature_.reserve(table.records_.size());
  for (TTableRecord& record : table.records_) {
    ReadNextDescriptions(record);
    const std::string_view signature = signatures[static_cast<std::size_t>(record.index - 1)];
    if (!signature.empty()) table.bySignature_.emplace(signature, record.index - 1);
  }
  // Type2 descriptions that name a two-torus record point at its index.
  std::unordered_map<std::string, TWordQuintuple> linkKeys;
  for (TTableRecord& record : table.records_) {
    for (TTableRecord* d = record.child.get(); d != nullptr; d = d->child.get()) {
      if (d->nextType == kNextTableName && d->torusCount == 2) {
        // n of the named record; a complexity without two-torus records names none
        const int first = table.FirstIndex(2, d->complexity);
        d->index = first < 0 ? 0 : d->index + first;
      }
      if (d->nextType == kNextLink && d->SymmetryCount() > 0) linkKeys.emplace(d->nameText, d->GetKey());
    }
  }
  for (TTableRecord& record : table.records_) {
    for (TTableRecord* d = record.child.get(); d != nullptr; d = d->child.get()) {
      if (d->nextType != kNextLink) continue;
      auto it = linkKeys.find(d->nameText);
      if (it != linkKeys.end() && !(it->second.index == d->index && it->second.subIndex == d->subIndex)) {
        d->index = it->second.index;
        d->subIndex = it->second.subIndex;
      }
    }
  }
  return table;
}

const TTableRecord* TAtomTable::Record(int i) const {
  return i >= 0 && i < Count() ? &records_[i] : nullptr;
}

const TTableRecord* TAtomTable::FindTableRecord(const TWordQuintuple& key) const {
  const TTableRecord* record = Record(key.index - 1);
  for (; record != nullptr; record = record->Child()) {
    if (record->subIndex == key.subIndex) return record;
  }
  return nullptr;
}

int TAtomTable::FirstIndex(int k, int c) const {
  if (k < 1 || k > kMaxTori || c < 0 || c >= static_cast<int>(first_[k].size())) return -1;
  return first_[k][c];
}

int TAtomTable::TableRangeForComplexity(int c, int k, int& first, int& last) const {
  first = last = -1;
  const int start = FirstIndex(k, c);
  if (start < 0) return 0;
  first = start;
  last = last_[k][c];
  return 1;
}

const TTableRecord* TAtomTable::FindBySignature(std::string_view signature) const {
  auto it = bySignature_.find(signature);
  return it == bySignature_.end() ? nullptr : &records_[it->second];
}

std::string TAtomTable::FormatAtomName(const TWordQuintuple& key) const {
  const TTableRecord* record = FindTableRecord(key);
  if (record == nullptr) return "";
  std::string name;
  if (key.subIndex == 0) {
    const int k = record->torusCount, c = record->complexity;
    const int n = record->index - FirstIndex(k, c);
    if (k == 1) {
      name = FormatId(8000, "Q%u_%u", {static_cast<unsigned>(c), static_cast<unsigned>(n)});
    } else {
      name = FormatId(8110, "Q%u^%u_%u", {static_cast<unsigned>(c), static_cast<unsigned>(k), static_cast<unsigned>(n)});
    }
  }
  if (!record->linkName.empty()) {
    name += record->linkName;
  } else if (!record->nameText.empty()) {
    name += record->nameText;
  }
  return name;
}

std::string TAtomTable::FormatFilledAtomName(const TWordQuintuple& key, int p, int q) const {
  std::string atom = FormatAtomName(key);
  if (atom.empty()) return "";
  std::optional<std::string_view> format = StringTableText(867);
  std::string pattern(format ? *format : "Dehn filling %s(%d,%d)");
  std::vector<char> buffer(atom.size() + pattern.size() + 48);
  int n = std::snprintf(buffer.data(), buffer.size(), pattern.c_str(), atom.c_str(), p, q);
  return n > 0 ? std::string(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(n), buffer.size() - 1)) : "";
}

namespace {

std::once_flag gLoadOnce;
// Written once inside call_once and only read afterwards: call_once orders
// the writes before every later caller's reads.
TAtomTable* gTable = nullptr;
std::string* gLoadError = nullptr;
std::atomic<bool> gLoaded{false};

}  // namespace

std::string_view AtomTableText() {
  std::optional<std::string_view> text = FindEmbeddedResource("atoms/atoms.txt");
  return text ? *text : std::string_view();
}

const TAtomTable& LoadAtomTable() {
  std::call_once(gLoadOnce, [] {
    // Loaded once a process, by whichever search first needs it: no part of
    // that search's work.
    TLimitWorkPause notCounted;
    gLoadError = new std::string();
    gTable = new TAtomTable(TAtomTable::FromText(AtomTableText(), *gLoadError));
    gLoaded.store(true, std::memory_order_release);
  });
  return *gTable;
}

const std::string& LoadAtomTableError() {
  LoadAtomTable();
  return *gLoadError;
}

const TAtomTable* LoadedAtomTable() {
  return gLoaded.load(std::memory_order_acquire) ? gTable : nullptr;
}

const std::string& TTableRecord::AtomSignature() const {
  const TTableRecord* head = this;
  while (head->parent != nullptr) head = head->parent;
  return head->signature;
}
