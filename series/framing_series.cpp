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
// skipped): TimeLimit (seconds per surgery; it becomes the option
// MaxAllVariantsTime and stays so after the series), MinSumOfTails (default
// 0), MaxSumOfTails (default: the sum of the written tails; every total of
// the range gets its heading, and a range whose first total is above its
// last handles 0 framings). A key counts where it first stands; its value
// is a whole number, read strictly (series_keys.h). Only the keys of the
// link's components 1..P are looked for, so "Framing5=const" on a link of
// three components is passed over, and after the link's "end" nothing but
// the keys is read. A key spelt otherwise than the search finds it
// ("Framing02=const") is refused: it would leave the component free unseen.
//
// Cost: every tuple of the odometer is visited once per total W, so the
// run visits (W range) x (tuples); each tuple of the right total costs one
// recognition.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/output.h"
#include "foundation/stop_poll.h"
#include "foundation/stray_words.h"
#include "presentations/links/link.h"
#include "recognition/piece_code.h"
#include "series/framing_tuple.h"
#include "series/series_keys.h"
#include "series/series_runner.h"
#include "series/series_text.h"
#include "shell/string_text.h"

namespace {
constexpr int kFramingStatusId = 9540;
constexpr int kFramingStatusAllFramedId = 9541;
constexpr int kFramingsHandledId = 9542;
constexpr int kTooLongTailsId = 9546;
constexpr int kSumOfTailsId = 9547;
// The type code of a table atom with two or more of its cusps left open (a
// molecule of one hyperbolic atom and v >= 2 virtual vertices); with one cusp
// open it is kTableAtomCode.
constexpr int kAtomWithOpenCuspsCode = 15;

// Every total of the range gets its heading, so the range is bounded: a
// million headings are some 30 MB of report.
constexpr long long kMaxSumOfTails = 1000000;

// The length of "Framing<k>=const" at `at`; 0 when none stands there.
std::size_t FixedFramingKeyAt(std::string_view text, std::size_t at) {
  constexpr std::string_view kWord = "Framing";
  constexpr std::string_view kConst = "=const";
  if (text.substr(at, kWord.size()) != kWord) return 0;
  std::size_t p = at + kWord.size();
  const std::size_t digits = p;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
  if (p == digits || text.substr(p, kConst.size()) != kConst) return 0;
  return p + kConst.size() - at;
}

// The value of a key of the framing series, read strictly. The key counts
// anywhere in the text, comments too, where it first stands. True when it is
// given; a value that is no number of the range sets the refusal.
bool FindFramingKey(const std::string& text, const char* key, long long& value, long long minimum, long long maximum,
                    std::optional<std::string>& refusal) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return false;
  const std::string_view given = SeriesKeyValueAt(text, at + std::strlen(key));
  const char* what = std::strcmp(key, "TimeLimit") == 0 ? "a number of seconds" : "a total tail length";
  refusal = ReadSeriesKeyNumber(key, given, minimum, maximum, what, value);
  return !refusal;
}

// Every key of a fixed component is spelt as the search finds it. The
// refusal, or nothing.
std::optional<std::string> CheckFramingKeys(const std::string& text) {
  // Any "framing<digits>" followed by '=' or ':' is meant as a key. Only
  // "Framing<k>=const" as written here fixes a component (the search is for
  // that text), so another spelling, such as "Framing02=const", would leave
  // the component free unseen: it is refused.
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t at = lower.find("framing"); at != std::string::npos; at = lower.find("framing", at + 1)) {
    if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1])) != 0) continue;
    std::size_t p = at + 7;
    const std::size_t digits = p;
    while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])) != 0) ++p;
    if (p == digits) continue;
    std::size_t sign = p;
    while (sign < text.size() && (text[sign] == ' ' || text[sign] == '\t')) ++sign;
    if (sign >= text.size() || (text[sign] != '=' && text[sign] != ':')) continue;
    const std::string line = "Error : line " + std::to_string(LineOfPosition(text, at)) + ": ";
    const std::size_t length = FixedFramingKeyAt(text, at);
    const bool wordEnds = at + length >= text.size() || std::isalnum(static_cast<unsigned char>(text[at + length])) == 0;
    if (length == 0 || text[digits] == '0' || !wordEnds) {
      std::size_t end = text.size();
      SeriesKeyValueAt(text, p, &end);
      return line + "'" + text.substr(at, end - at) +
             "' is no key of the framing series (a component k is fixed by Framing<k>=const, as written, k from 1 "
             "without leading zeros)";
    }
  }
  return std::nullopt;
}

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
  if (std::optional<std::string> refusal = CheckFramingKeys(copy)) {
    Message(*refusal);
    return 0;
  }
  long long value = 0;
  std::optional<std::string> refusal;
  std::optional<std::int64_t> timeLimit;
  if (FindFramingKey(copy, "TimeLimit", value, 0, kMaxTimeLimitSeconds, refusal)) timeLimit = value * 1000;
  int minSum = 0;
  int maxSum = writtenTails;
  if (!refusal && FindFramingKey(copy, "MinSumOfTails", value, 0, kMaxSumOfTails, refusal)) minSum = static_cast<int>(value);
  if (!refusal && FindFramingKey(copy, "MaxSumOfTails", value, 0, kMaxSumOfTails, refusal)) maxSum = static_cast<int>(value);
  if (refusal) {
    Message(*refusal);
    return 0;
  }
  // The limit is the option's from here on, also after the series.
  if (timeLimit) {
    timeLimit_ = std::chrono::milliseconds(*timeLimit);
    keptTimeLimit_ = *timeLimit;
  }
  // No tuple has a larger total than this: a slope p/q has at most
  // max(|p|, |q|) steps, and a fixed component keeps its own tail. Totals
  // beyond it get their heading only (walking them would visit every tuple
  // for nothing).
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
  // A link with no framed component has no surgery to run.
  if (framed == 0) return 1;

  unsigned handled = 0;
  // A series resumed into the table it saved passes over the framings done
  // (the tuples of one text always come in one order).
  itemSeries_ = SeriesTag(kSeriesFraming, text);
  const unsigned done = static_cast<unsigned>(table_->GetLastItem(itemSeries_));
  unsigned item = 0;
  // A range from a larger total to a smaller one holds no total: nothing is
  // recognised and the trailer says 0 framings.
  for (int w = minSum; w <= maxSum && !StopSeen(); ++w) {
    report_.NewLines(1);
    report_.Tabs(1);
    report_.AppendText((StringText(kSumOfTailsId) + std::to_string(w)).c_str());
    report_.NewLines(2);
    if (w > reachable) continue;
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
      TOutput printed;
      PrintLink(printed, link);
      table_->SetCurrentSourceName(label);
      if (ProgressDue()) {
        const unsigned entries = static_cast<unsigned>(table_->CountEntries());
        if (framed == count) {
          Progress(FormatStringText(kFramingStatusAllFramedId, label, handled + 1, entries));
        } else {
          // Beside the entries, those that are census atoms with the open
          // cusps left (one cusp: a table atom; several: an atom with
          // free cusps), the hyperbolic surgeries still to be filled.
          const int code = count - framed == 1 ? kTableAtomCode : kAtomWithOpenCuspsCode;
          unsigned hyperbolic = 0;
          for (int e = 0; e < table_->CountEntries(); ++e)
            hyperbolic += table_->GetEntry(e)->GetTypeCode() == code ? 1 : 0;
          Progress(FormatStringText(kFramingStatusId, label, handled + 1, entries, hyperbolic));
        }
      }
      const int before = table_->CountEntries();
      std::string result;
      const int entry = Recognise(printed.Text(), 0, &result);
      // A framing cut short by the stop is not counted as handled.
      if (stopped_) break;
      ++handled;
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
