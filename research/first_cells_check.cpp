/*
 * Probes the first three 2-cells of a spine. ExamineFirstCells reads a text into a scratch
 * document and hands its spine to ExamineFirstCellsOf, which walks the pairs (1st, 2nd), (2nd,
 * 3rd) and (3rd, 1st) and runs the two passage tests on each. The Describe functions turn the
 * resulting counts into a sentence. ThrowIfStopRequested is called at every boundary position, so
 * a stop can end the probe part way.
 */
#include "research/first_cells_check.h"

#include <array>
#include <string_view>

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/complex.h"
#include "recognition/manifold_description.h"
#include "research/experiment_support.h"
#include "shell/document_spine.h"

namespace {

// Every edge of the cell's boundary passed by the cell at least twice.
bool PassesEveryEdgeTwice(const TObjectHeader* cell) {
  // A cell with an empty boundary word fails at once, so it never counts as passing every edge
  // twice.
  const int length = TCell::BoundaryLength(cell);
  if (length == 0) return false;
  for (int i = 0; i < length; ++i) {
    ThrowIfStopRequested();
    if (EdgePassageCount(cell, TCell::EdgeAt(cell, i)) < 2) return false;
  }
  return true;
}

// No edge on either boundary passed by the two cells together exactly once.
bool PassesNoEdgeOnce(const TObjectHeader* a, const TObjectHeader* b) {
  for (const TObjectHeader* cell : {a, b}) {
    for (int i = 0, length = TCell::BoundaryLength(cell); i < length; ++i) {
      ThrowIfStopRequested();
      const TObjectHeader* edge = TCell::EdgeAt(cell, i);
      // An edge is tested once for each of its occurrences in either boundary; the sum is 1 only
      // when one cell passes it once and the other not at all.
      if (EdgePassageCount(a, edge) + EdgePassageCount(b, edge) == 1) return false;
    }
  }
  return true;
}

}  // namespace

TFirstCellsCheck ExamineFirstCellsOf(TComplex& complex) {
  TFirstCellsCheck check;
  check.read = true;
  check.cells = complex.Objects().CountOfKind(kCellKind);
  std::array<const TObjectHeader*, 3> first{};
  // A cell position past the end is skipped by the null test below: with two cells first[2] is
  // null, so only the pair (1st, 2nd) is examined and pairs ends at 1.
  for (int n = 0; n < 3; ++n) first[static_cast<std::size_t>(n)] = complex.NthCell(n);
  for (int n = 0; n < 3; ++n) {
    const TObjectHeader* a = first[static_cast<std::size_t>(n)];
    const TObjectHeader* b = first[static_cast<std::size_t>((n + 1) % 3)];
    if (a == nullptr || b == nullptr || a == b) continue;
    ++check.pairs;
    // Only the first cell of each pair is tested, so with three distinct cells each one is tested
    // exactly once.
    if (PassesEveryEdgeTwice(a)) ++check.firstCellsPassingTwice;
    if (PassesNoEdgeOnce(a, b)) ++check.pairsWithoutSinglePassage;
  }
  return check;
}

TFirstCellsCheck ExamineFirstCells(const char* text) {
  TFirstCellsCheck check;
  if (text == nullptr) {
    check.refusal = "no text";
    return check;
  }
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (std::string_view(text).find_first_not_of(" \t\r\n") == std::string_view::npos) {
    check.refusal = "the text is empty";
    return check;
  }
  if (document.ParseDocumentText(text, TOptionValues{}) == 0) {
    const char* status = document.StatusText().CStr();
    // A non-empty status carries the reader's reason; an empty one means nothing was parsed and no
    // reason was given.
    check.refusal = status != nullptr && *status != '\0' ? ParseFailureText(document) : "the text gives no spine";
    return check;
  }
  // The assignment replaces the whole check, which sets read and leaves refusal empty; Reset then
  // releases the scratch spine before the return.
  check = ExamineFirstCellsOf(document.Spine());
  document.Reset();
  return check;
}

TFirstCellsCheck ExamineFirstCells(const TManifoldDescription& description) {
  return ExamineFirstCells(description.GetEntryText(true));
}

namespace {

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string DescribeFirstCellsPairs(const TFirstCellsCheck& check) {
  return Counted(check.pairs, "pair", "pairs") + ": " +
         Counted(check.firstCellsPassingTwice, "first cell passes each of its edges",
                 "first cells pass each of their edges") +
         " twice or more, " +
         Counted(check.pairsWithoutSinglePassage, "pair passes", "pairs pass") + " no edge exactly once";
}

std::string DescribeFirstCellsCheck(const TFirstCellsCheck& check) {
  if (!check.read) return check.refusal;
  return Counted(check.cells, "cell", "cells") + ", " + DescribeFirstCellsPairs(check);
}
