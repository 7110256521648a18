/*
 * Finds which later entries of a table cover its first ones. TableEntryTexts gathers one optional
 * text per entry, and ListCoveringImages reads each text that matters once, so that a bad one
 * refuses the list early and candidates are picked on the way. It then runs the covering test on
 * every candidate against every image, reading each pair of spines afresh. The list text grows
 * heading by heading and is handed to `progress` after each addition, and stop requests are
 * checked between entries and after each test.
 */
#include "research/covering_images.h"

#include <memory>

#include "foundation/output.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/spine.h"
#include "model/thickening_report.h"
#include "recognition/manifold_description.h"
#include "recognition/result_table.h"
#include "research/experiment_support.h"
#include "shell/document_spine.h"
#include "shell/spine_covering.h"

bool IsCoveringImageCandidate(TSpine& spine) {
  auto lengthOf = [&spine](int n) {
    const THandle cell = spine.NthCell(n);
    return cell.IsValid() ? TCell::BoundaryLength(cell.Object()) : 0;
  };
  // A missing cell counts as length 0, so a spine with fewer than two cells fails here before the
  // costly thickening.
  if (lengthOf(0) != 12 || lengthOf(1) != 12) return false;
  TThickeningReport report;
  // Thickening changes the spine, so it comes last, and only on spines that passed the length
  // test.
  spine.Thicken(1, &report);
  return report.failedCount == 2;
}

namespace {

// The entry's spine, read into the document; empty when it is a connected
// special spine, else why not.
std::string ReadEntrySpine(const std::string& text, int entry, TDocumentSpine& document) {
  const std::string refused = ReadConnectedSpine(text, document);
  if (!refused.empty()) return "entry " + std::to_string(entry + 1) + ": " + refused;
  if (document.Spine().IsSpecial(1) == 0) return "entry " + std::to_string(entry + 1) + ": the spine is not special";
  return {};
}

}  // namespace

TCoveringImagesList ListCoveringImages(const std::vector<std::optional<std::string>>& entries,
                                       const std::function<bool(TSpine&)>& candidate,
                                       const std::function<void(const std::string&)>& progress) {
  TCoveringImagesList list;
  const int n = static_cast<int>(entries.size());
  // With 20 entries there are 14 images and the candidates are entries 14 to 19 (from 0); with 10
  // entries there are 9 images and no candidates.
  const int images = std::min(kCoveringImageCount, n - 1);
  // Every text is read once up front, so that a bad one refuses the list
  // before anything is tested; the candidates are found on the way.
  std::vector<int> candidates;
  for (int j = 0; j < n; ++j) {
    ThrowIfStopRequested();
    if (!entries[static_cast<std::size_t>(j)]) continue;
    // Entries between the last image and index 14 are never read: a table of 14 or fewer entries
    // has images but no candidates.
    if (j >= images && j < kCoveringImageCount) continue;  // neither image nor candidate
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    list.refusal = ReadEntrySpine(*entries[static_cast<std::size_t>(j)], j, document);
    if (!list.refusal.empty()) return list;
    if (j >= kCoveringImageCount &&
        (candidate ? candidate(document.Spine()) : IsCoveringImageCandidate(document.Spine()))) {
      candidates.push_back(j);
    }
  }
  list.candidates = static_cast<int>(candidates.size());
  // The covering test renumbers both spines: each pair is read afresh.
  auto covers = [&entries](int preimage, int image) {
    TDocumentSpine upper;
    TDocumentSpine lower;
    {
      TDocumentSpine::TScope scope(lower);
      if (!ReadEntrySpine(*entries[static_cast<std::size_t>(image)], image, lower).empty()) return false;
    }
    TDocumentSpine::TScope scope(upper);
    if (!ReadEntrySpine(*entries[static_cast<std::size_t>(preimage)], preimage, upper).empty()) return false;
    TOutput sink;
    const bool found = IsCoveringFor(upper.Spine(), lower.Spine(), sink) == 1;
    ThrowIfStopRequested();  // a stopped test answers 0, which is no answer
    return found;
  };
  for (int i = 0; i < images; ++i) {
    list.text += "\nImage " + std::to_string(i + 1) + "\n";
    ++list.images;
    if (progress) progress(list.text);
    // The heading is written even for an image without text, so the image numbering stays aligned
    // with the entries.
    if (!entries[static_cast<std::size_t>(i)]) continue;
    for (int j : candidates) {
      if (!covers(j, i)) continue;
      // Entry index 14 prints as 1, index 15 as 2, and so on.
      list.text += " " + std::to_string(j - (kCoveringImageCount - 1)) + "\n";
      ++list.coverings;
      if (progress) progress(list.text);
    }
  }
  return list;
}

std::vector<std::optional<std::string>> TableEntryTexts(const TManifoldTable& table) {
  std::vector<std::optional<std::string>> texts;
  TStopPoll poll;
  for (int i = 0; i < table.CountEntries(); ++i) {
    poll.Step();
    const TManifoldDescription* head = table.GetEntry(i);
    const char* text = head != nullptr ? head->GetEntryText(true) : nullptr;
    // An empty description text counts as none, so the stored text is tried next; with neither,
    // the entry gets nullopt.
    if (text != nullptr && *text != '\0') {
      texts.emplace_back(text);
    } else if (const std::string* stored = table.GetEntryText(i); stored != nullptr && !stored->empty()) {
      texts.emplace_back(*stored);
    } else {
      texts.emplace_back(std::nullopt);
    }
  }
  return texts;
}
