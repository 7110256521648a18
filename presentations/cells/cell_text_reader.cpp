#include "presentations/cells/cell_text_reader.h"

#include <algorithm>
#include <limits>
#include <new>

#include "foundation/stop_poll.h"

namespace {

// The value of a token that is a number written plainly (digits only, no
// leading zero, at most nine digits: within the edge number limit); 0 for any
// other token. Such a token is the text of its own number, so an edge that
// has it as its number need not keep it.
int PlainNumber(std::string_view token) {
  static_assert(kCellTextMaxEdgeNumber == 999999999, "nine digits are the edge number limit");
  if (token.empty() || token.front() == '0' || token.size() > 9) return 0;
  int value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

TEdgeNameTable::TEdgeNameTable(const TEdgeNameTable& other)
    : byName_(other.byName_), byNumber_(other.byNumber_), firstFree_(other.firstFree_) {
  // The copied numbers still point at the other table's tokens.
  for (const auto& [token, number] : byName_) byNumber_[number] = &token;
}

TEdgeNameTable& TEdgeNameTable::operator=(const TEdgeNameTable& other) {
  if (&other != this) *this = TEdgeNameTable(other);
  return *this;
}

int TEdgeNameTable::NumberOf(std::string_view token) const {
  if (const int plain = PlainNumber(token); plain != 0) {
    auto held = byNumber_.find(plain);
    if (held != byNumber_.end() && held->second == nullptr) return plain;
  }
  auto found = byName_.find(token);
  return found == byName_.end() ? 0 : found->second;
}

std::optional<std::string> TEdgeNameTable::NameOf(int number) const {
  auto found = byNumber_.find(number);
  if (found == byNumber_.end()) return std::nullopt;
  if (found->second == nullptr) return std::to_string(number);
  return *found->second;
}

bool TEdgeNameTable::Holds(int number) const { return byNumber_.count(number) != 0; }

int TEdgeNameTable::FirstFreeNumber() const {
  // Numbers are only ever added, so the least free number never decreases.
  while (byNumber_.count(firstFree_) != 0) ++firstFree_;
  return firstFree_;
}

void TEdgeNameTable::Add(std::string_view token, int number) {
  if (PlainNumber(token) == number) {
    byNumber_.emplace(number, nullptr);
    return;
  }
  auto entered = byName_.emplace(std::string(token), number).first;
  byNumber_.emplace(number, &entered->first);
}

void TEdgeNameTable::Clear() {
  byName_.clear();
  byNumber_.clear();
  firstFree_ = 1;
}

void TCellTextReader::Clear() {
  passages_.clear();
  wordEnds_.clear();
  names_.clear();
  edges_.Clear();
}

int TCellTextReader::Fail(const TCellTextFailure& failure) {
  failure_ = failure;
  Clear();
  return 0;
}

std::span<const int> TCellTextReader::Passages(int i) const {
  const std::size_t begin = i == 0 ? 0 : wordEnds_[static_cast<std::size_t>(i) - 1];
  const std::size_t end = wordEnds_[static_cast<std::size_t>(i)];
  return std::span<const int>(passages_).subspan(begin, end - begin);
}

std::string_view TCellTextReader::CellName(int i) const {
  auto found = std::lower_bound(names_.begin(), names_.end(), static_cast<std::uint32_t>(i),
                                [](const auto& named, std::uint32_t index) { return named.first < index; });
  if (found == names_.end() || found->first != static_cast<std::uint32_t>(i)) return {};
  return found->second;
}

int TCellTextReader::Read(std::string_view blankedText, bool suppressNames, bool keepCellNames) {
  Clear();
  namesUsed_ = 0;
  failure_ = TCellTextFailure();

  TCellTextScanner scanner(blankedText, suppressNames);
  TCellTextEntry entry;
  TStopPoll poll;
  for (;;) {
    int scanned = scanner.Next(entry);
    poll.Steps(static_cast<unsigned>(entry.references.size()) + 1);
    if (scanned == 0) break;
    if (scanned < 0) return Fail(scanner.Failure());

    // A cell must pass along at least one edge; say where one is missing.
    if (entry.references.empty()) {
      return Fail({kEdgeNameExpectedMessage, std::string(entry.text), 0});
    }
    // The word ends are 32-bit; a text with more passages would not fit the
    // spine's lists either.
    if (passages_.size() + entry.references.size() > std::numeric_limits<std::int32_t>::max()) {
      throw std::bad_alloc();
    }
    for (const TCellTextReference& reference : entry.references) {
      int number = 0;
      if (suppressNames) {
        // Without names every token is its own number; a name cannot be read.
        if (reference.value == 0) return Fail(TCellTextFailure());
        number = static_cast<int>(reference.value);
      } else {
        if (reference.value == 0 || reference.token.find_first_not_of("0123456789") !=
                                        std::string_view::npos) {
          namesUsed_ = 1;
        }
        number = edges_.NumberOf(reference.token);
        if (number == 0) {
          number = static_cast<int>(reference.value);
          if (number == 0 || edges_.Holds(number)) number = edges_.FirstFreeNumber();
          edges_.Add(reference.token, number);
        }
      }
      passages_.push_back(reference.negative ? -number : number);
    }
    if (keepCellNames && !entry.name.empty()) {
      namesUsed_ = 1;
      names_.emplace_back(static_cast<std::uint32_t>(wordEnds_.size()), std::string(entry.name));
    }
    wordEnds_.push_back(static_cast<std::uint32_t>(passages_.size()));
  }
  // The words stay while the spine is built from them: the slack that the
  // growth of the arrays left goes now, while little else is held.
  passages_.shrink_to_fit();
  wordEnds_.shrink_to_fit();
  return CellCount();
}
