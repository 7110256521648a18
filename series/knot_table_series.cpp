// The knot table and link table series: every knot or link of a table
// written in the document is loaded as the exterior of its diagram and
// recognised into the series' table.
//
// A knot table (text beginning "KnotTable") has one knot a line, in Gauss or
// Dowker form (knot_table_line.h). The report is grouped by the crossing
// class (a knot exterior's spine has four vertices per crossing of the
// diagram, so the class is the spine's vertex count / 4), and each line
// reads "K5A2:<tab>code<tab>result". A line that is no knot (neither form,
// or a code whose entries do not match its crossing number, which would be
// named as the knot its line gives) or whose code does not load is skipped:
// not counted, not in the table, no error of the run; the run's note names
// it with the reason. Each exterior is recognised once, at the user's
// settings; one left unnamed is reported as such, no fault.
//
// A link table (text beginning "LinkTable") holds link texts, each preceded
// by its name ("K(3,3,3) link code ... end", or "L6a4" on the line before):
// the name is what stands before "link", back to the nearest K or L at most
// 15 characters back. Every link goes through the crossing-change
// experiment (link_sign_experiment.h), which writes to
// LinkSignExperiment.txt in the current folder: it runs through 2^(n-1)
// sign changes of an n-crossing diagram after the first 125 links. Only the
// links of exactly six components are then recognised, grouped by crossing
// count, and counted in "N links handled", also when their exteriors do not
// load; the others are met by the experiment alone. A "link" outside
// comments that has no "end" (its block never takes in the next link), and
// a link that does not parse or load, is skipped: counted among the links
// found, not reported, no error of the run; the run's note names it. The
// report is copied to the work file after every link recognised.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/comment_rules.h"
#include "foundation/heap_string.h"
#include "foundation/message_box.h"
#include "foundation/output.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "foundation/stray_words.h"
#include "foundation/text_scanners.h"
#include "model/spine.h"
#include "presentations/links/link.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "series/knot_table_line.h"
#include "series/link_sign_experiment.h"
#include "series/series_runner.h"
#include "series/series_work_file.h"
#include "shell/string_text.h"

namespace {

constexpr int kTableStatusId = 9543;
constexpr int kKnotsHandledId = 9544;
constexpr int kLinksHandledId = 9545;
constexpr int kLinkTableHeaderLength = 10;
constexpr std::size_t kNameReach = 15;
constexpr const char* kSignExperimentFile = "LinkSignExperiment.txt";
// The component count of the links a link table recognises.
constexpr int kRecognisedComponents = 6;

bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '^';
}

// The next word "link" (any case) at or after `from`; npos when none.
std::size_t FindLinkWord(const std::string& text, std::size_t from) {
  for (std::size_t at = from; at + 4 <= text.size(); ++at) {
    if (std::tolower(static_cast<unsigned char>(text[at])) != 'l') continue;
    bool match = true;
    for (std::size_t k = 1; k < 4 && match; ++k)
      match = std::tolower(static_cast<unsigned char>(text[at + k])) == "link"[k];
    if (!match) continue;
    if (at > 0 && IsWordChar(text[at - 1])) continue;
    if (at + 4 < text.size() && IsWordChar(text[at + 4])) continue;
    return at;
  }
  return std::string::npos;
}

// The name of the link whose text starts at `at`: back to the nearest K or L
// within 15 characters, else those 15 characters; never beyond the line of
// "link" when that line has a name before it, nor beyond the line before
// otherwise, nor into the link before (which ends at `previousEnd`): a link
// written right after another one has no name. Trimmed, and with line ends
// made blanks (the name goes into a comment line).
std::string LinkName(const std::string& text, std::size_t at, std::size_t previousEnd) {
  std::size_t first = at > kNameReach ? at - kNameReach : 0;
  first = std::max(first, std::min(previousEnd, at));
  std::size_t lineStart = text.find_last_of("\r\n", at == 0 ? 0 : at - 1);
  lineStart = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
  const bool nameOnLine = text.substr(lineStart, at - lineStart).find_first_not_of(" \t") != std::string::npos;
  std::size_t bound = lineStart;
  if (!nameOnLine && lineStart > 0) {
    std::size_t before = text.find_last_not_of("\r\n", lineStart - 1);
    if (before != std::string::npos) {
      const std::size_t previous = text.find_last_of("\r\n", before);
      bound = previous == std::string::npos ? 0 : previous + 1;
    }
  }
  first = std::max(first, bound);
  std::size_t start = first;
  for (std::size_t k = at; k-- > first;) {
    if (text[k] == 'K' || text[k] == 'L') {
      start = k;
      break;
    }
  }
  std::string name = text.substr(start, at - start);
  for (char& c : name)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  const std::size_t b = name.find_first_not_of(" %");
  if (b == std::string::npos) return std::string();
  const std::size_t e = name.find_last_not_of(' ');
  return name.substr(b, e - b + 1);
}

// The link block that starts at `at`, normalised, and the position just past
// its "end" in the text. The block ends at the first "end" outside comments
// that closes a link text, and never reaches the next "link": a link whose
// "end" is missing must not take the links after it in as its code.
bool ReadLinkBlock(const std::string& text, const std::string& uncommented, std::size_t at, std::string& block,
                   std::size_t& end) {
  const std::size_t nextLink = FindLinkWord(uncommented, at + 4);
  const std::size_t reach = nextLink == std::string::npos ? text.size() : nextLink;
  std::size_t blockEnd = 0;
  TString blockText;
  for (std::size_t limit = at + 4; limit < reach;) {
    const std::size_t endWord = uncommented.find("end", limit);
    if (endWord == std::string::npos || endWord + 3 > reach) break;
    const std::string window = text.substr(at, endWord + 3 - at);
    if (IsLinkText(window.c_str(), &blockEnd, &blockText) != 0) {
      block = blockText.CStr();
      end = endWord + 3;
      return true;
    }
    limit = endWord + 3;
  }
  return false;
}

}  // namespace

int TSeriesRunner::RunKnotTableSeries(std::string_view text) {
  table_->SetSourceKind(kSourceLinks);
  unsigned loaded = 0;
  unsigned line = 0;
  bool headingSeen = false;
  int currentClass = -1;
  std::size_t at = 0;
  while (at < text.size()) {
    if (StopSeen()) {
      stopped_ = true;
      break;
    }
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view raw = text.substr(at, end - at);
    ++line;
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    TKnotTableLine knot;
    std::string notKnot;
    if (!ReadKnotTableLine(raw, knot, &notKnot)) {
      // The keyword line that opens the table is its heading, no knot.
      if (!notKnot.empty() && !(!headingSeen && raw.find_first_not_of(" \t") != std::string_view::npos &&
                                raw.substr(raw.find_first_not_of(" \t")).starts_with("KnotTable"))) {
        SkipLine(firstLine_ + line - 1, raw, notKnot);
      }
      if (!notKnot.empty()) headingSeen = true;
      continue;
    }
    headingSeen = true;
    table_->SetCurrentSourceName(knot.name);
    const int before = table_->CountEntries();
    // The knot's line (and its class heading) is written once its exterior
    // is loaded, before it is recognised: a stop in the recognition takes
    // them back, so that no knot stands half-done in the report.
    const std::size_t itemStart = report_.text.size();
    const unsigned loadedBefore = loaded;
    const int classBefore = currentClass;
    int knotClass = 0;
    bool wasLoaded = false;
    auto announce = [&](TSpine& spine) {
      if (wasLoaded) return true;
      ++loaded;
      wasLoaded = true;
      knotClass = CountChainVertices(spine) / 4;
      if (knotClass != currentClass) {
        currentClass = knotClass;
        report_.NewLines(1);
        report_.AppendText(("\t Crossings " + std::to_string(knotClass)).c_str());
        report_.NewLines(2);
      }
      std::string code = knot.code;
      CollapseWhitespace(code.data(), nullptr);
      code.resize(std::strlen(code.c_str()));
      report_.AppendText((knot.name + ":\t" + code + "\t").c_str());
      // The status names this knot's count and class, known once it loaded.
      if (ProgressDue())
        Progress(FormatStringText(kTableStatusId, loaded, static_cast<unsigned>(knotClass),
                                  static_cast<unsigned>(table_->CountEntries())));
      return true;
    };
    std::string result;
    // The entry's text names the knot in a comment line before its link text.
    const std::string item = "%" + knot.name + "\r\n" + knot.linkText;
    const int entry = Recognise(item, 0, &result, announce);
    if (stopped_) {
      report_.text.resize(itemStart);
      loaded = loadedBefore;
      currentClass = classBefore;
      break;
    }
    if (!wasLoaded) {
      if (itemSpineEmpty_) {
        SkipLine(firstLine_ + line - 1, raw, knot.name + ": " + itemError_);
      } else {
        LineError("Error : line " + std::to_string(firstLine_ + line - 1) + " (" + knot.name + "): " +
                  result.substr(0, result.find_first_of("\r\n")));
      }
      continue;
    }
    if (entry >= 0 && table_->CountEntries() != before) table_->GetEntry(entry)->SetComplexity(knotClass);
    report_.AppendText(result.c_str());
    if (result.empty() || result.back() != '\n') report_.NewLines(1);
    ItemDone();
  }
  report_.NewLines(1);
  report_.AppendText((std::to_string(loaded) + StringText(kKnotsHandledId)).c_str());
  report_.NewLines(3);
  return 1;
}

int TSeriesRunner::RunLinkTableSeries(std::string_view view) {
  const std::string text(view);
  table_->SetSourceKind(kSourceLinks);
  TSeriesWorkFile work(table_->WorkFileName(), [this](const std::string& message) { WriteFailure(message); });
  if (WorkFileBusy(work, false)) return 1;
  // The work file is what a long table leaves when it is cut short: one
  // that cannot be written is said before the first link, as a table that
  // cannot be saved is, not after the last.
  if (work.Failed()) {
    Message("Error : no link was recognised (the work file is needed).");
    refused_ = true;
    return 1;
  }
  work.StartAt(report_.text.size());
  // Every link goes through the crossing-change experiment.
  TLinkSignExperiment experiment(kSignExperimentFile);
  // "link" is looked for outside comments, so that a comment may mention
  // links; names are read from the text itself, where they may stand in one.
  std::string uncommented = text;
  BlankOutComments(uncommented.data());
  unsigned found = 0;
  unsigned handled = 0;
  int currentCrossings = -1;
  std::size_t at = text.size() < kLinkTableHeaderLength ? text.size() : kLinkTableHeaderLength;
  // Where the link before (or the heading) ends: a name is never read from inside it.
  std::size_t previousEnd = at;
  for (;;) {
    if (StopSeen()) {
      stopped_ = true;
      break;
    }
    at = FindLinkWord(uncommented, at);
    if (at == std::string::npos) break;
    std::string block;
    std::size_t blockEnd = 0;
    const unsigned lineOfLink = firstLine_ + LineOfPosition(text, at) - 1;
    // The text a skipped link is shown by: its line from "link" on.
    const std::string linkLine = text.substr(at, text.find_first_of("\r\n", at) - at);
    if (!ReadLinkBlock(text, uncommented, at, block, blockEnd)) {
      // A link without its "end" (the last one of a cut table, or one whose
      // "end" was lost) does not load, and the next link is its own.
      ++found;
      SkipLine(lineOfLink, linkLine,
               "link " + std::to_string(found) + " (" + LinkName(text, at, previousEnd) + ") has no \"end\"");
      // Its text is taken to run to the end of its line.
      previousEnd = std::min(text.find_first_of("\r\n", at), text.size());
      at += 4;
      continue;
    }
    const std::string name = LinkName(text, at, previousEnd);
    at = blockEnd;
    previousEnd = blockEnd;
    ++found;
    TLink link;
    int parsed = 0;
    {
      // A link that does not parse is skipped with its reason in the note,
      // not with a box of its own.
      TMessageBoxSilence quiet;
      parsed = link.Parse(block.c_str(), kLinkParseOrdinary);
    }
    if (parsed != 1) {
      SkipLine(lineOfLink, linkLine, "link " + std::to_string(found) + " (" + name + "): " +
                                                 link.ErrorText().CStr());
      continue;
    }
    try {
      experiment.RunLinkSignExperiment(block, name, &SeriesStopFlag());
    } catch (const TComputationStopped&) {
      stopped_ = true;
    }
    if (!experiment.FileWritten()) {
      WriteFailure("Error : the findings of the sign experiment on link " + std::to_string(found) + " (" + name +
                   ") could not be written to " + kSignExperimentFile);
    }
    if (stopped_) break;
    // Only the links of six components are recognised; the others were for
    // the experiment alone. The auto-save log still names the link done.
    if (link.ComponentCount() != kRecognisedComponents) {
      table_->SetCurrentSourceName(name);
      ItemDone();
      continue;
    }
    // Counted once it is known to have six components, whether or not its
    // exterior loads; a stop that cuts the link short takes the count back
    // with its lines.
    ++handled;
    const int crossings = link.CrossingCount();
    // The link's lines are written once its exterior is loaded, before it is
    // recognised (a link that does not load is not reported); a stop in the
    // recognition takes them back.
    const std::size_t itemStart = report_.text.size();
    const int crossingsBefore = currentCrossings;
    table_->SetCurrentSourceName(name);
    if (ProgressDue())
      Progress(FormatStringText(kTableStatusId, found, static_cast<unsigned>(crossings),
                                static_cast<unsigned>(table_->CountEntries())));
    const int before = table_->CountEntries();
    std::string result;
    bool loadedLink = false;
    const std::string item = "%" + name + "\r\n" + block;
    const int entry = Recognise(item, 0, &result, [&](TSpine&) {
      loadedLink = true;
      if (crossings != currentCrossings) {
        currentCrossings = crossings;
        report_.AppendText(("\r\n\r\n\tCrossings " + std::to_string(crossings) + "\r\n\r\n").c_str());
      }
      report_.AppendText(("\r\n" + name + " " + block + "\r\n").c_str());
      return true;
    });
    if (stopped_) {
      report_.text.resize(itemStart);
      currentCrossings = crossingsBefore;
      --handled;
      break;
    }
    if (!loadedLink) {
      if (itemSpineEmpty_) {
        SkipLine(lineOfLink, linkLine, "link " + std::to_string(found) + " (" + name + "): " + itemError_);
      } else {
        LineError("Error : link " + std::to_string(found) + " (" + name + "): " +
                  result.substr(0, result.find_first_of("\r\n")));
      }
      continue;
    }
    if (entry >= 0 && table_->CountEntries() != before) table_->GetEntry(entry)->SetComplexity(crossings);
    report_.AppendText(result.c_str());
    if (result.empty() || result.back() != '\n') report_.NewLines(1);
    work.Copy(report_.text);
    ItemDone();
  }
  report_.NewLines(1);
  report_.AppendText((std::to_string(handled) + StringText(kLinksHandledId)).c_str());
  report_.NewLines(3);
  work.Copy(report_.text);
  return 1;
}
