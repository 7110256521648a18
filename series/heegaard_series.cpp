// The Heegaard diagram series: one of three forms of a text of genus-2
// diagrams.
//   D1 D2      enumerate every new minimal diagram of D1's family whose
//              complexity lies between those of D1 and D2, and recognise each
//              into the series' table (heegaard_enumeration.h);
//   D1 >>      search from D1 for a diagram of smaller arc sum;
//   D1 > D2    search from D1 for D2.
// The searches print the chain of meridian moves and duals that leads from
// D1 to the diagram found; every diagram of a chain presents the same
// manifold.
//
// The diagram store travels with the table: a table saved by an enumeration
// that was stopped holds the store and the last candidate handled, and a
// series that loads it goes on behind that candidate.
#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/message_box.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/spine.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "recognition/piece_code.h"
#include "series/heegaard_enumeration.h"
#include "series/heegaard_level_search.h"
#include "series/series_runner.h"
#include "shell/document_readers.h"
#include "shell/string_text.h"

namespace {

constexpr int kDiagramsHandledId = 9661;
constexpr int kStoreRefusalId = 9660;
constexpr int kNoFormId = 9940;
constexpr int kNoFamilyId = 9941;
constexpr int kBadFollowerId = 9942;
constexpr int kCandidateRefusedId = 9943;
constexpr int kCandidateUnnamedId = 9945;
constexpr int kShiftReducedId = 9946;

// The candidates of families 3, 4 and 5 are one-curve diagrams (kinds 2 and
// 3). Their numbers printed behind "heegaard" are, to the reader of user
// text, a plain diagram, which must close into two curves and is refused
// otherwise; the series reads its own candidates with the kind the family
// gave them.
void ReadOneCurveCandidate(TDocumentRead& read) { LoadHeegaardDiagramOfKind(read.spine, read.text, 2); }
void ReadOneCurveParityCandidate(TDocumentRead& read) { LoadHeegaardDiagramOfKind(read.spine, read.text, 3); }
constexpr TDocumentReader kOneCurveReader = {"heegaard kind 2", nullptr, ReadOneCurveCandidate};
constexpr TDocumentReader kOneCurveParityReader = {"heegaard kind 3", nullptr, ReadOneCurveParityCandidate};

const TDocumentReader* CandidateReader(int kind) {
  if (kind == 2) return &kOneCurveReader;
  if (kind == 3) return &kOneCurveParityReader;
  return nullptr;
}


const char* OutcomeWord(int outcome) {
  switch (outcome) {
    case kLevelsLessFound: return "Less complexity found";
    case kLevelsLowerable: return "Found cimplifying to less complexity";
    case kLevelsSimpleForm: return "Found genus 1";
    case kLevelsAlreadyStored: return "Source diagram met before";
    case kLevelsDestFound: return "Dest diagram found";
    case kLevelsDestNotFound: return "Dest diagram not found";
    case kLevelsLessNotFound: return "Less complexity not found";
    default: return "";
  }
}

const char* MoveWord(int move) {
  switch (move) {
    case 1: return "Meridian move 1: ";
    case 2: return "Meridian move 2: ";
    case 3: return "Meridian move 3: ";
    case 4: return "Meridian move 4: ";
    case 5: return "Dual diagram: ";
    default: return "Source diagram: ";
  }
}

int LineOf(const std::string& text, std::size_t at) {
  int line = 1;
  for (std::size_t k = 0; k < at && k < text.size(); ++k) line += text[k] == '\n' ? 1 : 0;
  return line;
}

std::string TokenAt(const char* at) {
  std::string token;
  while (*at != '\0' && *at != ' ' && *at != '\t' && *at != '\r' && *at != '\n' && token.size() < 40) token += *at++;
  return token;
}

// The first shift of a diagram as the text writes it: the last number but
// one of its parameters (a pair is written "(a,b)", a shift never is), or
// none when the text holds fewer than two numbers.
std::optional<long long> WrittenFirstShift(std::string_view diagramText) {
  std::vector<long long> numbers;
  for (std::size_t k = 0; k < diagramText.size();) {
    const bool negative = diagramText[k] == '-' && k + 1 < diagramText.size() &&
                          std::isdigit(static_cast<unsigned char>(diagramText[k + 1])) != 0;
    if (!negative && std::isdigit(static_cast<unsigned char>(diagramText[k])) == 0) {
      ++k;
      continue;
    }
    std::size_t digits = negative ? k + 1 : k;
    long long value = 0;
    for (; digits < diagramText.size() && std::isdigit(static_cast<unsigned char>(diagramText[digits])) != 0; ++digits)
      value = std::min<long long>(value * 10 + (diagramText[digits] - '0'), 1LL << 40);
    numbers.push_back(negative ? -value : value);
    k = digits;
  }
  if (numbers.size() < 2) return std::nullopt;
  return numbers[numbers.size() - 2];
}

const char* SkipBlanks(const char* at) {
  while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r') ++at;
  return at;
}

}  // namespace

int TSeriesRunner::RunHeegaardSeries(std::string_view text) {
  const std::string copy(text);
  THeegaardDiagram first;
  THeegaardReadError error;
  const char* end = copy.c_str();
  if (first.ParseText(copy.c_str(), end, &error) == 0) {
    Message(FormatStringText(error.messageId, error.line, error.token));
    return 0;
  }
  // Which form: ">>", ">" and a diagram, or a second diagram.
  const char* at = SkipBlanks(end);
  int form = 1;
  THeegaardDiagram second;
  if (at[0] == '>' && at[1] == '>') {
    form = 2;
    at = SkipBlanks(at + 2);
  } else if (at[0] == '>') {
    form = 3;
    at = SkipBlanks(at + 1);
  }
  if (form != 2) {
    if (*at == '\0') {
      Message(FormatStringText(kNoFormId, copy.substr(0, copy.find_first_of("\r\n"))));
      return 0;
    }
    THeegaardReadError secondError;
    const char* secondEnd = at;
    if (second.ParseText(at, secondEnd, &secondError) == 0) {
      const int line = LineOf(copy, static_cast<std::size_t>(at - copy.c_str()));
      if (form == 1 && IsHeegaardText(at) == 0) {
        Message(FormatStringText(kBadFollowerId, line, TokenAt(at)));
      } else {
        Message(FormatStringText(secondError.messageId, line + secondError.line - 1, secondError.token));
      }
      return 0;
    }
    at = SkipBlanks(secondEnd);
  }
  if (*at != '\0') {
    Message(FormatStringText(kBadFollowerId, LineOf(copy, static_cast<std::size_t>(at - copy.c_str())), TokenAt(at)));
    return 0;
  }
  table_->SetSourceKind(kSourceHeegaard);
  if (form != 1) return RunHeegaardSearch(first, form == 3 ? &second : nullptr);
  const std::optional<long long> written = WrittenFirstShift(std::string_view(copy.c_str(), static_cast<std::size_t>(end - copy.c_str())));
  return RunHeegaardEnumeration(first, second, written.value_or(first.Shift1()));
}

int TSeriesRunner::RunHeegaardSearch(THeegaardDiagram& source, THeegaardDiagram* destination) {
  THeegaardDiagramStore& store = table_->DiagramStore();
  // A search starts from an empty store: diagrams met by an earlier run would
  // end it at once (the source "met before") or hide the chain.
  store.FreeDiagramStore();
  store.InitDiagramStore();
  // The report names the diagrams as written; the search takes their normal
  // forms, the form of every diagram it builds, so that the destination is
  // recognised when it is met.
  const std::string sourceText = HeegaardParametersText(source);
  const std::string destinationText = destination != nullptr ? HeegaardParametersText(*destination) : std::string();
  source.Normalize();
  if (destination != nullptr) destination->Normalize();
  if (source.ArcSum() > THeegaardDiagramStore::kMaxArcSum) {
    Message(FormatStringText(kStoreRefusalId, source.ArcSum(), THeegaardDiagramStore::kMaxArcSum));
    return 0;
  }
  THeegaardLevelSettings settings;
  settings.status = [this](const std::string& status) { Progress(status); };
  int outcome = 0;
  try {
    outcome = SearchHeegaardLevels(store, source, destination != nullptr ? kLevelsDestination : kLevelsSmaller,
                                   destination, settings);
  } catch (const TComputationStopped&) {
    stopped_ = true;
  }
  report_.AppendText(("Source diagram " + sourceText).c_str());
  report_.NewLines(1);
  if (destination != nullptr) {
    report_.AppendText(("Dest diagram " + destinationText).c_str());
    report_.NewLines(2);
  }
  if (stopped_) return 1;
  report_.AppendText((std::string(OutcomeWord(outcome)) + " " + std::to_string(store.CountStoredDiagrams()) +
                      " Diagrams Builded")
                         .c_str());
  report_.NewLines(1);
  // The diagram found: the last one stored (a smaller one), or the
  // destination, which the search linked into the store's items.
  const THeegaardDiagram* found = nullptr;
  if (destination == nullptr && outcome == kLevelsLessFound)
    found = store.GetDiagramItem(store.GetDiagramCount() - 1);
  if (destination != nullptr && outcome == kLevelsDestFound) found = destination;
  if (found != nullptr) {
    report_.NewLines(1);
    for (int level = 0; level <= found->GetTag(); ++level) {
      const THeegaardDiagram* step = HeegaardAncestorAtLevel(*found, level);
      report_.AppendText((std::to_string(level) + " " + MoveWord(step->GetTag2()) + HeegaardParametersText(*step)).c_str());
      report_.NewLines(1);
    }
  }
  // The chain is printed; the items (and the destination's parent link into
  // them) are no longer needed.
  if (destination != nullptr) destination->SetParent(nullptr);
  store.ClearDiagramItems();
  return 1;
}

int TSeriesRunner::RunHeegaardEnumeration(const THeegaardDiagram& first, const THeegaardDiagram& second,
                                          long long writtenShift) {
  const THeegaardSearchFamily family = HeegaardFamilyOf(first.Kind(), writtenShift);
  if (family.number == 0) {
    Message(FormatStringText(kNoFamilyId, static_cast<int>(std::clamp<long long>(writtenShift, INT_MIN, INT_MAX))));
    return 0;
  }
  if (first.Kind() != 4 && writtenShift != first.Shift1()) {
    ShowMessageBox(FormatStringText(kShiftReducedId, std::to_string(writtenShift), first.Shift1(), first.N1()),
                   TMessageButtons::Ok, TMessageIcon::Warning);
  }
  THeegaardDiagramStore& store = table_->DiagramStore();
  if (store.IsDiagramStoreOpen() == 0) store.InitDiagramStore();
  THeegaardEnumeration enumeration(store, family);
  // A store read from a table file goes on behind its last candidate.
  const bool resuming = store.DiagramStoreLoaded() != 0 && enumeration.ResumeFromStore() != 0;
  if (!resuming) store.SetSeriesCounter(0);
  int headingFor = -1;
  auto onMinimal = [&](const THeegaardDiagram& diagram, int complexity) {
    const std::string numbers = HeegaardParametersText(diagram);
    const std::string name = diagram.Kind() == 4 ? "* " + numbers : numbers;
    table_->SetCurrentSourceName(name);
    const std::string text = "heegaard " + name;
    if (ProgressDue()) {
      unsigned fillings = 0;
      unsigned records = 0;
      for (int e = 0; e < table_->CountEntries(); ++e) {
        const int code = table_->GetEntry(e)->GetTypeCode();
        fillings += code == kTableAtomCode ? 1 : 0;
        records += code == kSpineRecordCode ? 1 : 0;
      }
      Progress(text + " Diagrams " + std::to_string(store.SeriesCounter()) + " Manifolds " +
               std::to_string(table_->CountEntries()) + " (" + std::to_string(fillings) + "," +
               std::to_string(records) + ")    To stop press Ctrl+Break");
    }
    // The spine must have the family's boundary: so many tori, and spheres
    // besides.
    int tori = 0;
    int others = 0;
    auto boundaryFits = [&family, &tori, &others](TSpine& spine) {
      tori = spine.CountBoundariesByEuler(1, 0);
      others = spine.BoundaryCount() - tori - spine.CountBoundariesByEuler(1, 2);
      return tori == family.tori && others == 0;
    };
    const int before = table_->CountEntries();
    std::string report;
    const int entry = Recognise(text, 0, &report, boundaryFits, CandidateReader(diagram.Kind()));
    if (stopped_) return false;
    if (entry < 0 && itemError_.empty() && (tori != family.tori || others != 0)) {
      // The kind's rules do not fix the boundary (a one-curve diagram of
      // kind 2 may have a separating curve, whose spine is bounded by two
      // tori): such a diagram belongs to another family and is passed over.
      ItemDone();
      return true;
    }
    if (headingFor != complexity) {
      report_.NewLines(1);
      report_.AppendText(("\tComplexity " + std::to_string(complexity)).c_str());
      report_.NewLines(2);
      headingFor = complexity;
    }
    if (entry < 0) {
      report_.AppendText((numbers + "     ").c_str());
      // A new minimal diagram of the family that is not recorded is a fault
      // of the series or of the readers, never a normal outcome: it is
      // said, and the run is no clean success.
      LineError(FormatStringText(kCandidateRefusedId,
                                 itemError_.empty() ? FormatStringText(kCandidateUnnamedId) : itemError_));
      ItemDone();
      return true;
    }
    report_.AppendText((numbers + "     " + report).c_str());
    if (report.empty() || report.back() != '\n') report_.NewLines(1);
    if (table_->CountEntries() != before) table_->GetEntry(entry)->SetComplexity(complexity);
    store.SetSeriesCounter(store.SeriesCounter() + 1);
    // The store names this candidate as the last one handled, its entry has
    // its complexity and the count includes it: a run resumed from an
    // auto-save taken now goes on with the next candidate.
    ItemDone();
    return true;
  };
  // The range runs from the first diagram's complexity to the last one's,
  // both as written: a diagram whose arcs could be lowered still names the
  // complexity the user asked for.
  if (enumeration.Run(HeegaardWrittenComplexity(first), HeegaardWrittenComplexity(second), onMinimal) == 0)
    stopped_ = true;
  report_.NewLines(1);
  report_.AppendText(FormatStringText(kDiagramsHandledId, static_cast<unsigned>(store.SeriesCounter())).c_str());
  report_.NewLines(2);
  return 1;
}
