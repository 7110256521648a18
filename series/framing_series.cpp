// The framing series: all Dehn surgeries on one framed link, by slope.
//
// The link text names, per component, a framing p/q. A component is free
// unless the text holds "Framing<k>=const" (k counted from 1) anywhere, even
// in a comment; a free component runs through every coprime slope bounded by
// its written one (framing_tuple.h), and a component written without a
// framing stays a cusp. The tuples are grouped by their total tail length
// (the subtractive Euclid steps of the slopes, a measure of how complicated
// the surgery is): for each total W from MinSumOfTails to MaxSumOfTails the
// tuples of total W are each written out as a link text, loaded and
// recognised into the series' table. A tuple in which some slope has a
// longer tail than its written bound is only listed ("Too long tails").
//
// Keys of the series text (anywhere in it; after the key " \t=:" are
// skipped): TimeLimit (seconds per surgery, for this series only; the
// user's own setting is untouched), MinSumOfTails (default 0),
// MaxSumOfTails (default: the sum of the written tails).
//
// Cost: every tuple of the odometer is visited once per total W, so the
// run visits (W range) x (tuples); each tuple of the right total costs one
// recognition.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/output.h"
#include "foundation/stop_poll.h"
#include "foundation/text_scanners.h"
#include "presentations/links/link.h"
#include "recognition/piece_code.h"
#include "series/framing_tuple.h"
#include "series/series_runner.h"
#include "series/series_text.h"
#include "shell/string_text.h"

namespace {
constexpr int kFramingStatusId = 9540;
constexpr int kFramingStatusAllFramedId = 9541;
constexpr int kFramingsHandledId = 9542;
constexpr int kTooLongTailsId = 9546;
constexpr int kSumOfTailsId = 9547;

// The first line of a text (a reader's message), without its line end.
std::string FirstLine(const std::string& text) {
  const std::size_t start = text.find_first_not_of("\r\n");
  if (start == std::string::npos) return std::string();
  return text.substr(start, text.find_first_of("\r\n", start) - start);
}
}  // namespace

int TSeriesRunner::RunFramingSeries(std::string_view text) {
  const std::string copy(text);
  TLink link;
  if (link.Parse(copy.c_str(), kLinkParseOrdinary) != 1) {
    Message(link.ErrorText().CStr());
    return 0;
  }
  table_->SetSourceKind(kSourceLinks);
  {
    TOutput printed;
    PrintLink(printed, link);
    report_.AppendText(printed.Text());
    report_.NewLines(2);
  }
  const int count = link.ComponentCount();
  const auto n = static_cast<std::size_t>(count);
  std::vector<std::int16_t> writtenP(n), writtenQ(n), curP(n), curQ(n);
  std::vector<int> fixed(n, 0);
  int framed = 0;
  int writtenTails = 0;
  for (int i = 0; i < count; ++i) {
    link.Framing(i, writtenP[static_cast<std::size_t>(i)], writtenQ[static_cast<std::size_t>(i)]);
    const std::string key = "Framing" + std::to_string(i + 1) + "=const";
    fixed[static_cast<std::size_t>(i)] = copy.find(key) != std::string::npos ? 1 : 0;
    if (writtenP[static_cast<std::size_t>(i)] != 0 || writtenQ[static_cast<std::size_t>(i)] != 0) {
      ++framed;
      writtenTails += FramingTailLength(writtenP[static_cast<std::size_t>(i)], writtenQ[static_cast<std::size_t>(i)]);
    }
  }
  int value = 0;
  if (FindNamedInteger(value, "TimeLimit", copy.c_str(), 1) != 0) {
    if (value < 0 || value > kMaxTimeLimitSeconds) {
      Message("Error : TimeLimit " + std::to_string(value) + " is not a number of seconds from 0 to " +
              std::to_string(kMaxTimeLimitSeconds));
      return 0;
    }
    timeLimit_ = std::chrono::milliseconds(static_cast<std::int64_t>(value) * 1000);
  }
  int minSum = 0;
  int maxSum = writtenTails;
  if (FindNamedInteger(value, "MinSumOfTails", copy.c_str(), 1) != 0) minSum = value;
  if (FindNamedInteger(value, "MaxSumOfTails", copy.c_str(), 1) != 0) maxSum = value;
  if (minSum < 0 || maxSum < 0) {
    Message("Error : MinSumOfTails and MaxSumOfTails are tail lengths, never negative (" + std::to_string(minSum) +
            ", " + std::to_string(maxSum) + ")");
    return 0;
  }
  // No tuple has a larger total than this: a slope p/q has at most
  // max(|p|, |q|) steps, and a fixed component keeps its own tail. Totals
  // beyond it are not walked (each would visit every tuple for nothing).
  int reachable = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (writtenP[i] == 0 && writtenQ[i] == 0) continue;
    reachable += fixed[i] != 0 ? FramingTailLength(writtenP[i], writtenQ[i])
                               : std::max(std::abs(static_cast<int>(writtenP[i])), std::abs(static_cast<int>(writtenQ[i])));
  }
  report_.AppendText(("TimeLimit=" + std::to_string(timeLimit_.count() / 1000)).c_str());
  report_.NewLines(1);
  report_.AppendText(("MinSumOfTails=" + std::to_string(minSum)).c_str());
  report_.NewLines(1);
  report_.AppendText(("MaxSumOfTails=" + std::to_string(maxSum)).c_str());
  report_.NewLines(1);
  for (int i = 0; i < count; ++i) {
    const std::string line = "Framing" + std::to_string(i + 1) +
                             (fixed[static_cast<std::size_t>(i)] != 0 ? "=const" : " is not fixed");
    report_.AppendText(line.c_str());
    report_.NewLines(1);
  }
  report_.NewLines(1);

  unsigned handled = 0;
  // A series resumed into the table it saved passes over the framings done
  // (the tuples of one text always come in one order).
  itemSeries_ = SeriesTag(kSeriesFraming, text);
  const unsigned done = static_cast<unsigned>(table_->GetLastItem(itemSeries_));
  unsigned item = 0;
  for (int w = minSum; framed > 0 && w <= std::min(maxSum, reachable) && !StopSeen(); ++w) {
    report_.NewLines(1);
    report_.Tabs(1);
    report_.AppendText((StringText(kSumOfTailsId) + std::to_string(w)).c_str());
    report_.NewLines(2);
    FirstFramingTuple(fixed, curP, curQ, writtenP, writtenQ);
    do {
      if (StopSeen()) {
        stopped_ = true;
        break;
      }
      std::string label;
      int sum = 0;
      bool tooLong = false;
      for (std::size_t i = 0; i < n; ++i) {
        link.SetFraming(static_cast<int>(i), curP[i], curQ[i]);
        if (curP[i] == 0 && curQ[i] == 0) {
          label += "(None)";
          continue;
        }
        label += "(" + std::to_string(curP[i]) + "/" + std::to_string(curQ[i]) + ")";
        const int tail = FramingTailLength(curP[i], curQ[i]);
        sum += tail;
        if (tail > FramingTailLength(writtenP[i], writtenQ[i])) tooLong = true;
      }
      if (sum != w) continue;
      if (++item <= done) continue;
      if (tooLong) {
        report_.AppendText((label + "\t" + StringText(kTooLongTailsId)).c_str());
        report_.NewLines(1);
        ListItemDone(item);
        continue;
      }
      ++handled;
      TOutput printed;
      PrintLink(printed, link);
      table_->SetCurrentSourceName(label);
      if (ProgressDue()) {
        const unsigned entries = static_cast<unsigned>(table_->CountEntries());
        if (framed == count) {
          Progress(FormatStringText(kFramingStatusAllFramedId, label, handled, entries));
        } else {
          // Beside the entries, those that are census atoms with the open
          // cusps left (one cusp: a table atom; several: an atom with
          // free cusps), the hyperbolic surgeries still to be filled.
          const int code = count - framed == 1 ? kTableAtomCode : kFreeMultiFilledAtomCode;
          unsigned hyperbolic = 0;
          for (int e = 0; e < table_->CountEntries(); ++e)
            hyperbolic += table_->GetEntry(e)->GetTypeCode() == code ? 1 : 0;
          Progress(FormatStringText(kFramingStatusId, label, handled, entries, hyperbolic));
        }
      }
      const int before = table_->CountEntries();
      std::string result;
      const int entry = Recognise(printed.Text(), 0, &result);
      if (stopped_) break;
      if (entry >= 0 && table_->CountEntries() != before) table_->GetEntry(entry)->SetComplexity(w);
      report_.AppendText((label + "\t").c_str());
      if (entry < 0) {
        // A surgery that does not load is listed with the reason.
        report_.AppendText(FirstLine(result).c_str());
        report_.NewLines(1);
        ListItemDone(item);
        continue;
      }
      report_.AppendText(result.c_str());
      if (result.empty() || result.back() != '\n') report_.NewLines(1);
      ListItemDone(item);
    } while (NextFramingTuple(fixed, curP, curQ, writtenP, writtenQ) != 0);
  }
  report_.NewLines(2);
  report_.AppendText((std::to_string(handled) + StringText(kFramingsHandledId)).c_str());
  report_.NewLines(2);
  return 1;
}
