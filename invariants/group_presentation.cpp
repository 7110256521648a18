/*
 * Builds and rewrites a presentation of the spine's fundamental group as words of signed edge
 * numbers. Build turns the edges that HomologyGenerators lists into generators, adds one relation
 * per 2-cell boundary, and gives every other edge a one-letter replacement. Eliminating a
 * generator goes through SolveRelationFor, which appends a replacement, and then
 * SubstituteEverywhere and RemoveGenerator. ApplyReplacements later runs that growing list from
 * front to back over any word, and IsBetterThan ranks the presentations. Words are freely reduced
 * but never cyclically.
 */
#include "invariants/group_presentation.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/handle.h"
#include "model/homology.h"
#include "model/object_kinds.h"
#include "model/object_list.h"
#include "model/spine.h"

void TGroupPresentation::Clear() {
  generators_.clear();
  relations_.clear();
  replacements_.clear();
}

// The stored word starts with the positive generator number and is followed by its value. Example:
// a=-3 with letters {1,2} (relation 3^-1 1 2 = 1) gives {3,1,2}. a=3 with the same letters
// (relation 3 1 2 = 1) gives {3,-2,-1}, since 3 = (1 2)^-1.
int TGroupPresentation::AddReplacement(std::int32_t a, const std::int32_t* letters, int k) {
  TWord word;
  word.reserve(static_cast<std::size_t>(k) + 1);
  word.push_back(std::abs(a));
  if (a < 0) {
    word.insert(word.end(), letters, letters + k);
  } else {
    for (int i = k - 1; i >= 0; --i) word.push_back(-letters[i]);
  }
  replacements_.push_back(std::move(word));
  return ReplacementCount() - 1;
}

bool TGroupPresentation::OccursOnce(std::int32_t a, int j) const {
  const std::int32_t g = std::abs(a);
  return std::count_if(relations_[j].begin(), relations_[j].end(),
                       [g](std::int32_t x) { return std::abs(x) == g; }) == 1;
}

// Works on a copy, so relation j itself is left unchanged. A rotation is a cyclic conjugate of the
// relator and so is still a relation. Returns -1 when the relation has no letter +-a. Example:
// {1,-4,2} solved for 4 rotates to {-4,2,1} and records 4 = {2,1}.
int TGroupPresentation::SolveRelationFor(std::int32_t a, int j) {
  TWord rotated = relations_[j];
  const std::int32_t g = std::abs(a);
  auto at = std::find_if(rotated.begin(), rotated.end(),
                         [g](std::int32_t x) { return std::abs(x) == g; });
  if (at == rotated.end()) return -1;
  std::rotate(rotated.begin(), at, rotated.end());
  return AddReplacement(rotated[0], rotated.data() + 1, static_cast<int>(rotated.size()) - 1);
}

bool TGroupPresentation::SubstituteInWord(TWord& word, int i) const {
  const TWord& replacement = replacements_[i];
  const std::int32_t c = replacement[0];
  // Checked first so that a word without the generator is left untouched and the caller learns
  // whether it needs reducing.
  if (std::none_of(word.begin(), word.end(), [c](std::int32_t x) { return std::abs(x) == c; })) {
    return false;
  }
  TWord result;
  result.reserve(word.size() + replacement.size());
  for (std::int32_t letter : word) {
    // The letter +c becomes the body in order. The letter -c becomes its inverse: the body read
    // backwards, stopping before the head at index 0, with each letter negated. With 3={1,-2}, the
    // letter -3 becomes 2,-1.
    if (letter == c) {
      result.insert(result.end(), replacement.begin() + 1, replacement.end());
    } else if (letter == -c) {
      for (auto it = replacement.rbegin(); it + 1 != replacement.rend(); ++it) {
        result.push_back(-*it);
      }
    } else {
      result.push_back(letter);
    }
  }
  word = std::move(result);
  return true;
}

int TGroupPresentation::ReduceWord(TWord& word) {
  // A stack pass cancels every adjacent pair, including pairs that meet only
  // after an inner pair went; it is the fixed point of the repeated scans.
  TWord reduced;
  reduced.reserve(word.size());
  // Example: {1,2,-2,-1,3} pops 2, then 1, and leaves {3}. {1,3,-1} stays whole, since the ends
  // are not cancelled cyclically. The returned length is 0 exactly when the word became trivial.
  for (std::int32_t letter : word) {
    if (!reduced.empty() && reduced.back() == -letter) {
      reduced.pop_back();
    } else {
      reduced.push_back(letter);
    }
  }
  word = std::move(reduced);
  return static_cast<int>(word.size());
}

bool TGroupPresentation::SubstituteEverywhere(int i) {
  bool changed = false;
  // j advances only when nothing was erased at it, because an erase shifts the next relation into
  // slot j.
  for (std::size_t j = 0; j < relations_.size();) {
    if (SubstituteInWord(relations_[j], i)) {
      changed = true;
      if (ReduceWord(relations_[j]) == 0) {
        relations_.erase(relations_.begin() + static_cast<std::ptrdiff_t>(j));
        continue;
      }
    }
    ++j;
  }
  return changed;
}

void TGroupPresentation::ApplyReplacements(TWord& word) const {
  // A presentation of a large spine keeps thousands of replacements, and the
  // word grows with each: the letters gone through count as steps.
  TStopPoll poll;
  // Replacements run in the order they were recorded, and each substitution is reduced before the
  // next, so later passes see no cancelling pairs. The step count is the word length plus one,
  // capped at 4096.
  for (int i = 0; i < ReplacementCount(); ++i) {
    poll.Steps(static_cast<unsigned>(std::min<std::size_t>(word.size() + 1, 4096)));
    SubstituteInWord(word, i);
    ReduceWord(word);
  }
}

// Generators are stored as positive numbers, hence the abs; only the first match is erased.
void TGroupPresentation::RemoveGenerator(std::int32_t a) {
  auto at = std::find(generators_.begin(), generators_.end(), std::abs(a));
  if (at != generators_.end()) generators_.erase(at);
}

void TGroupPresentation::RemoveRelation(int j) {
  relations_.erase(relations_.begin() + j);
}

// largestGenerator_ only grows; RemoveGenerator does not lower it.
void TGroupPresentation::AddGenerator(std::int32_t n) {
  generators_.push_back(n);
  largestGenerator_ = std::max(largestGenerator_, n);
}

void TGroupPresentation::AddRelation(const std::int32_t* letters, int k) {
  relations_.emplace_back(letters, letters + k);
}

// Replacements do not count toward the order.
bool TGroupPresentation::IsBetterThan(const TGroupPresentation& other) const {
  if (GeneratorCount() != other.GeneratorCount()) return GeneratorCount() < other.GeneratorCount();
  if (RelationCount() != other.RelationCount()) return RelationCount() < other.RelationCount();
  auto total = [](const TGroupPresentation& p) {
    std::size_t sum = 0;
    for (const TWord& word : p.relations_) sum += word.size();
    return sum;
  };
  return total(*this) < total(other);
}

void TGroupPresentation::Build(TSpine& spine, const TObjectHeader* root) {
  Clear();
  TObjectList list;
  HomologyGenerators(spine, list, root);
  std::unordered_map<const TObjectHeader*, std::int32_t> generator;
  // Keyed by the edge's object header; the value stays 0 until the first pass reads the edge's
  // number.
  for (int i = 0; i < list.Count(); ++i) generator.emplace(list.At(i), 0);
  const TObjectManager& objects = spine.Objects();
  TStopPoll poll;
  for (int i = 0; i < objects.Count(); ++i) {
    poll.Step();
    const TObjectHeader* edge = objects.At(i);
    if (edge == nullptr || edge->kind != kEdgeKind) continue;
    const std::int32_t number = ObjectNumber(edge, 0);
    auto found = generator.find(edge);
    if (found != generator.end()) {
      found->second = number;
      AddGenerator(number);
    } else {
      // A head with no body means the edge equals the empty word, so ApplyReplacements deletes its
      // letters.
      replacements_.push_back(TWord{number});
    }
  }
  // Second pass: edges outside the generator map are skipped, and direction 1 gives +number, any
  // other direction -number. A cell whose boundary has only skipped edges still adds an empty
  // relation.
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* cell = objects.At(i);
    if (cell == nullptr || cell->kind != kCellKind) continue;
    TWord word;
    const int length = TCell::BoundaryLength(cell);
    for (int p = 0; p < length; ++p) {
      poll.Step();
      int direction = 0;
      THandle edge = TCell::PassageAt(cell, p, &direction);
      auto found = generator.find(edge.Object());
      if (found == generator.end()) continue;
      word.push_back(direction == 1 ? found->second : -found->second);
    }
    relations_.push_back(std::move(word));
  }
}

namespace {

// Text passes from=1 for replacements, so that the head is printed separately before '='.
void AppendLetters(std::string& text, const TGroupPresentation::TWord& word, std::size_t from) {
  for (std::size_t i = from; i < word.size(); ++i) {
    if (i > from) text += ',';
    text += std::to_string(word[i]);
  }
}

}  // namespace

// With no generators only "Empty" and the final CR LF are written. Zero relations print "0
// relation" with no colon or list.
std::string TGroupPresentation::Text() const {
  std::string text;
  if (generators_.empty()) {
    text = "Empty";
  } else {
    text += std::to_string(generators_.size());
    text += generators_.size() < 2 ? " generator: {" : " generators: {";
    AppendLetters(text, generators_, 0);
    text += "}\r\n\r\n";
    const std::size_t m = relations_.size();
    text += std::to_string(m) + (m > 1 ? " relations" : " relation");
    if (m > 0) {
      text += ":\r\n";
      for (std::size_t k = 0; k < m; ++k) {
        text += "\t" + std::to_string(k + 1) + ": {";
        AppendLetters(text, relations_[k], 0);
        text += "}\r\n";
      }
    }
    const std::size_t r = replacements_.size();
    text += "\r\n" + std::to_string(r) + (r > 1 ? " replacements" : " replacement");
    if (r > 0) {
      text += ":\r\n";
      for (std::size_t k = 0; k < r; ++k) {
        text += "\t" + std::to_string(k + 1) + ": " + std::to_string(replacements_[k][0]) + "={";
        AppendLetters(text, replacements_[k], 1);
        text += "}\r\n";
      }
    }
  }
  text += "\r\n";
  return text;
}
