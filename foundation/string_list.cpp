/*
 * Each entry is one heap-owned string "name\0value", so At and PairAt return c_str pointers where
 * the name ends at the first NUL and the value starts right after it. Every addition, Read with
 * fill included, goes through Insert. In sorted mode Insert asks Find for the lower_bound position
 * and refuses an equal name; in insertion-order mode it appends. Write and Read lay out lines by
 * the pair flag as it is when they are called.
 */
#include "foundation/string_list.h"

#include <algorithm>
#include <cstring>

#include "foundation/output.h"
#include "foundation/text_reader.h"

namespace {

// A null name or value counts as empty, so a plain "ab" becomes "ab\0" and its value reads as
// empty.
std::string PairBlock(const char* name, const char* value) {
  std::string block = name != nullptr ? name : "";
  block += '\0';
  if (value != nullptr) block += value;
  return block;
}

// Steps past the name's NUL; for a plain entry this lands on std::string's own terminator, which
// gives an empty value.
const char* ValueOf(const std::string& block) {
  return block.c_str() + std::strlen(block.c_str()) + 1;
}

bool HasLineBreak(const char* text) {
  return std::strpbrk(text, "\r\n") != nullptr;
}

}  // namespace

TStringList::TStringList(std::size_t slots, int mode) {
  SetMode(mode);
  entries_.reserve(slots);
}

void TStringList::Construct() {
  entries_.clear();
  mode_ = kSorted;
  pairs_ = false;
}

void TStringList::SetMode(int mode) {
  if (mode == kInsertionOrder || mode == kSorted) mode_ = mode;
}

bool TStringList::Find(const char* text, int* index) const {
  const char* key = text != nullptr ? text : "";
  int position = -1;
  bool found = false;
  if (!entries_.empty()) {
    if (mode_ == kSorted) {
      // Compares names only, because c_str stops at the first NUL; names a, c, e and key "d" give
      // position 2, not found.
      const auto at = std::lower_bound(
          entries_.begin(), entries_.end(), key,
          [](const std::unique_ptr<std::string>& e, const char* k) {
            return std::strcmp(e->c_str(), k) < 0;
          });
      position = static_cast<int>(at - entries_.begin());
      found = at != entries_.end() && std::strcmp((*at)->c_str(), key) == 0;
    } else {
      position = Count();
      for (int i = 0; i < Count(); ++i) {
        if (std::strcmp(entries_[i]->c_str(), key) == 0) {
          position = i;
          found = true;
          break;
        }
      }
    }
  }
  if (index != nullptr) *index = position;
  return found;
}

int TStringList::Insert(std::string block, bool* added) {
  int position = Count();
  if (mode_ == kSorted) {
    int found_at = -1;
    if (Find(block.c_str(), &found_at)) {
      if (added != nullptr) *added = false;
      return found_at;
    }
    // Find gives -1 only for an empty list, which becomes 0 here.
    position = std::max(found_at, 0);
  }
  entries_.insert(entries_.begin() + position, std::make_unique<std::string>(std::move(block)));
  if (added != nullptr) *added = true;
  return position;
}

int TStringList::Add(const char* text, bool* added) {
  return Insert(PairBlock(text, nullptr), added);
}

int TStringList::AddPair(const char* name, const char* value, bool* added) {
  return Insert(PairBlock(name, value), added);
}

const char* TStringList::At(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return entries_[i]->c_str();
}

const char* TStringList::PairAt(int i, const char** value) const {
  if (i < 0 || i >= Count()) {
    if (value != nullptr) *value = nullptr;
    return nullptr;
  }
  if (value != nullptr) *value = ValueOf(*entries_[i]);
  return entries_[i]->c_str();
}

// The whole text is built before the file is opened, so a line break in any entry returns false
// and leaves no file created or changed.
bool TStringList::Write(const char* fileName) const {
  std::string text;
  for (const auto& entry : entries_) {
    const char* name = entry->c_str();
    if (HasLineBreak(name) || (pairs_ && HasLineBreak(ValueOf(*entry)))) return false;
    text += name;
    text += "\r\n";
    if (pairs_) {
      text += ValueOf(*entry);
      text += "\r\n";
    }
  }
  TOutput file;
  if (!file.Open(fileName, TOutput::kOpenWrite)) return false;
  file.Append(text.c_str());
  return file.WriteFile() == 1;
}

// Existing entries are kept and the file's entries are added to them. In sorted mode duplicates
// are refused, so Count may grow by less than the returned number; five lines in pair mode return
// 3.
int TStringList::Read(const char* fileName, bool fill) {
  TTextReader reader;
  if (!reader.OpenFile(fileName)) return 0;
  reader.AttachLoadedText();
  std::vector<std::string> lines;
  for (const char* line = reader.CurrentLine(); line != nullptr; line = reader.NextLine()) {
    lines.emplace_back(line);
  }
  reader.DetachLoadedText();

  const std::size_t per_entry = pairs_ ? 2 : 1;
  const int entries = static_cast<int>((lines.size() + per_entry - 1) / per_entry);
  if (fill) {
    for (std::size_t i = 0; i < lines.size(); i += per_entry) {
      const char* value = per_entry == 2 && i + 1 < lines.size() ? lines[i + 1].c_str() : "";
      Insert(PairBlock(lines[i].c_str(), value), nullptr);
    }
  }
  return entries;
}

// Entries c, a, b: i=0 swaps a to the front (a, c, b) and i=1 swaps b (a, b, c), returning 2.
int TStringList::SortCount() {
  int exchanges = 0;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      // c_str() stops at the name's NUL, so pairs compare by name alone.
      if (std::strcmp(entries_[j]->c_str(), entries_[i]->c_str()) < 0) {
        std::swap(entries_[i], entries_[j]);
        ++exchanges;
      }
    }
  }
  return exchanges;
}
