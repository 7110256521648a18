// The table of invariants of a census with the duplicate control.
//
// The counts come from the table's statistics (TDuplicateStatistics): the
// pairs told apart are counted once, at the first order at which anything
// differed; the epsilon invariant, a homologically trivial part compared
// before any order is computed, counts at the first order. The relations
// come from the entries' duplicate lists.
#include "recognition/invariants_table_printer.h"

#include <algorithm>

#include "recognition/result_table_printer.h"
#include "shell/string_text.h"

namespace {

// Keys of the report texts handed to StringText and FormatStringText; the totals, by-orders and
// calculated texts each have a variant used in kDuplicateControlEpsilon mode.
constexpr int kHeadingId = 9680;
constexpr int kPairCountsId = 9681;
constexpr int kTotalsId = 9682;
constexpr int kEpsilonTotalsId = 9683;
constexpr int kByOrdersHeadingId = 9684;
constexpr int kByOrdersRowId = 9685;
constexpr int kEpsilonByOrdersHeadingId = 9686;
constexpr int kEpsilonByOrdersRowId = 9687;
constexpr int kCalculatedHeadingId = 9688;
constexpr int kCalculatedRowId = 9689;
constexpr int kEpsilonCalculatedHeadingId = 9690;
constexpr int kEpsilonCalculatedRowId = 9691;
constexpr int kComplexityHeadingId = 9692;
constexpr int kUniqueId = 9693;
constexpr int kIdenticalId = 9694;
constexpr int kNoTimeId = 9695;
constexpr int kAprioriId = 9696;
constexpr int kNoneId = 3028;

// Adds up the counts of every order; the sum is unsigned, so it wraps rather than fails if the
// counts exceed its range.
unsigned Sum(const TDuplicateStatistics::TPerOrder& counts) {
  unsigned sum = 0;
  for (std::uint32_t c : counts) sum += c;
  return sum;
}

}  // namespace

void PrintInvariantsTable(TReportText& output, const TManifoldTable& table, const std::vector<std::string>& names) {
  const int n = table.CountEntries();
  // An empty table prints nothing, not even the heading.
  if (n == 0) return;
  const TDuplicateControlSettings& settings = table.GetDuplicateControl();
  const TDuplicateStatistics& s = table.Statistics();
  const bool epsilonOnly = settings.mode == kDuplicateControlEpsilon;
  // The order rows run from kFirstInvariantOrder to maxOrder clamped into the valid orders. This
  // keeps the index r - kFirstInvariantOrder inside the per-order arrays, and at least one row is
  // printed even when maxOrder lies below the first order.
  const int last = std::clamp(settings.maxOrder, kFirstInvariantOrder, kLastInvariantOrder);

  output.AppendText(StringText(kHeadingId));
  output.NewLines(2);
  output.AppendText(FormatStringText(kPairCountsId, s.groups, s.identicalPairs, s.noTimePairs, s.aprioriPairs));
  if (epsilonOnly) {
    // In epsilon mode only the trivial-part counts and the homology pairs are printed; the
    // full-only and both columns are left out.
    output.AppendText(FormatStringText(kEpsilonTotalsId, Sum(s.trivialOnly), s.homologyPairs));
  } else {
    output.AppendText(FormatStringText(kTotalsId, Sum(s.fullOnly), Sum(s.trivialOnly), Sum(s.both), s.homologyPairs));
  }
  output.NewLines(2);

  output.AppendText(StringText(epsilonOnly ? kEpsilonByOrdersHeadingId : kByOrdersHeadingId));
  output.NewLines(1);
  for (int r = kFirstInvariantOrder; r <= last; ++r) {
    const std::size_t i = static_cast<std::size_t>(r - kFirstInvariantOrder);
    const unsigned order = static_cast<unsigned>(r);
    if (epsilonOnly) {
      output.AppendText(FormatStringText(kEpsilonByOrdersRowId, order, s.trivialOnly[i]));
    } else {
      // The last column is the row total: for example 2 full-only, 1 trivial-only and 3 both pairs
      // at an order print 6.
      output.AppendText(FormatStringText(kByOrdersRowId, order, s.fullOnly[i], s.trivialOnly[i], s.both[i],
                                         s.fullOnly[i] + s.trivialOnly[i] + s.both[i]));
    }
    output.NewLines(1);
  }
  output.NewLines(2);

  output.AppendText(StringText(epsilonOnly ? kEpsilonCalculatedHeadingId : kCalculatedHeadingId));
  output.NewLines(1);
  for (int r = kFirstInvariantOrder; r <= last; ++r) {
    const std::size_t i = static_cast<std::size_t>(r - kFirstInvariantOrder);
    output.AppendText(FormatStringText(epsilonOnly ? kEpsilonCalculatedRowId : kCalculatedRowId,
                                       static_cast<unsigned>(r), s.computed[i], s.overflow[i], s.outOfTime[i]));
    output.NewLines(1);
  }
  output.NewLines(2);

  // Every complexity that has entries, the smallest first (S^3 and the
  // smallest lens spaces have complexity 0).
  std::vector<int> complexities;
  // Collecting, sorting and deduplicating gives each distinct complexity once, in ascending order;
  // complexities 2, 0, 2, 1 become 0, 1, 2.
  for (int i = 0; i < n; ++i) complexities.push_back(table.GetEntry(i)->GetComplexity());
  std::sort(complexities.begin(), complexities.end());
  complexities.erase(std::unique(complexities.begin(), complexities.end()), complexities.end());
  // An index with no name in names, including a negative one, prints as an empty string instead of
  // reading out of range.
  auto nameOf = [&names](int i) {
    return i >= 0 && static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)] : std::string();
  };
  for (int c : complexities) {
    output.AppendText(FormatStringText(kComplexityHeadingId, static_cast<unsigned>(c)));
    output.NewLines(2);
    bool written = false;
    for (int i = 0; i < n; ++i) {
      const TManifoldDescription& head = *table.GetEntry(i);
      // Only entries of this complexity whose word3 is zero are listed; the others are skipped
      // under every heading.
      if (head.GetComplexity() != c || head.GetWord3() != 0) continue;
      written = true;
      output.AppendText(nameOf(i));
      output.Tabs(1);
      // The duplicate list and the relation list are parallel: kinds[k] is the relation to entry
      // others[k], and a duplicate with no matching kind is not printed.
      const std::vector<int>& others = *table.GetEntryDuplicates(i);
      const std::vector<int>& kinds = *table.GetEntryRelations(i);
      if (others.empty()) {
        output.AppendText(StringText(kUniqueId));
      } else {
        bool any = false;
        // Relations are grouped in the fixed order identical, no time, a priori, separated by
        // semicolons. For others {4, 7} with kinds {no time, identical}, the identical text and
        // the name of entry 7 come first, then a semicolon, the no-time text and the name of entry
        // 4.
        for (const auto& [kind, id] : {std::pair{kRelationIdentical, kIdenticalId}, std::pair{kRelationNoTime, kNoTimeId},
                                       std::pair{kRelationApriori, kAprioriId}}) {
          if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) continue;
          if (any) output.AppendText(";");
          any = true;
          output.AppendText(StringText(id));
          for (std::size_t k = 0; k < others.size(); ++k)
            if (k < kinds.size() && kinds[k] == kind) output.AppendText(" " + nameOf(others[k]));
        }
      }
      output.NewLines(1);
      output.Tabs(1);
      output.AppendText(HomologyText(table.GetEntryHomology(i)));
      const std::string& text = *table.GetEntryInvariantText(i);
      if (!text.empty()) {
        // The invariant text goes on its own indented line.
        output.AppendText("\r\n\t");
        output.AppendText(text);
      }
      output.NewLines(1);
    }
    // A complexity whose entries were all skipped still gets its heading, followed by the kNoneId
    // text.
    if (!written) {
      output.AppendText(StringText(kNoneId));
      output.NewLines(1);
    }
  }
}
