#include "shell/document_spine.h"

#include <string>
#include <vector>

#include "foundation/status_reporter.h"
#include "foundation/text_lines.h"
#include "model/object_header.h"
#include "moves/torus_coordinates.h"
#include "presentations/details/details_reader.h"
#include "presentations/triangulations/triangulation_description.h"
#include "shell/document_readers.h"
#include "shell/spine_text_view.h"
#include "shell/thickening_failure.h"

namespace {
// Spines with more vertices than this count as big (the moves treat them with
// extra care for memory).
constexpr int kBigSpineVertices = 56;
}  // namespace

TDocumentSpine::TScope::TScope(TDocumentSpine& document)
    : document_(document), bin_(&document.stoppedSpines_) {
  if (document_.scopeDepth_ == 0) {
    PushHeapContext(document_.context_);
    pushed_ = true;
  }
  ++document_.scopeDepth_;
}

TDocumentSpine::TScope::~TScope() {
  --document_.scopeDepth_;
  if (pushed_) PopHeapContext(document_.context_);
}

TDocumentSpine::TDocumentSpine() {
  statusText_.SetHeap(ProcessHeap());
  TScope scope(*this);
  stoppedSpines_.SetHeap(PrivateHeapCreate(1));
  spine_ = new TSpine;
}

TDocumentSpine::~TDocumentSpine() {
  {
    TScope scope(*this);
    FreeDiscarded();
    delete spine_;
    spine_ = nullptr;
    PrivateHeapDestroyCurrent();
  }
  context_.Destroy();
}

void TDocumentSpine::ResetSpine(bool keepHeap) {
  FreeDiscarded();
  delete spine_;
  spine_ = nullptr;
  if (!keepHeap) stoppedSpines_.SetHeap(CreateModelHeap());
  spine_ = new TSpine;
}

void TDocumentSpine::Reset() {
  TScope scope(*this);
  ResetSpine();
  ForgetSpineState();
}

void TDocumentSpine::ForgetSpineState() {
  parsed_ = false;
  bigSpine_ = false;
  cellsNamed_ = 0;
  thickeningError_.clear();
  thickeningDone_ = false;
}

void TDocumentSpine::DiscardAfterStop() {
  TScope scope(*this);
  if (CurrentHeap() == nullptr) {
    Reset();
    return;
  }
  // Only one heap is ever set aside: an earlier one goes now.
  FreeSetAsideHeap();
  // The document's spine and the stopped command's working spines all live
  // in the current heap; they are kept with it.
  stoppedSpines_.MoveTo(discarded_);
  discarded_.Add(spine_);
  spine_ = nullptr;
  discardedHeap_ = CurrentHeap();
  // A fresh current heap for the empty spine.
  stoppedSpines_.SetHeap(PrivateHeapCreate(1));
  spine_ = new TSpine;
  ForgetSpineState();
}

void TDocumentSpine::FreeDiscarded() {
  stoppedSpines_.Free();
  FreeSetAsideHeap();
}

void TDocumentSpine::FreeSetAsideHeap() {
  if (discardedHeap_ == nullptr) return;
  // The spines are torn down with their own heap current, as they were
  // built, and then the heap goes whole (with whatever else the stopped work
  // left in it).
  const THeapHandle current = CurrentHeap();
  SetCurrentHeap(discardedHeap_);
  discarded_.Free();
  SetCurrentHeap(current);
  if (discardedHeap_ != current) PrivateHeapDestroy(discardedHeap_);
  discardedHeap_ = nullptr;
}

void TDocumentSpine::SetParsedText(const std::string& text, const TOptionValues& options) {
  parsedText_ = text;
  parsedMoveList_ = options.OptionsOutputMoveList;
  parsed_ = true;
}

int TDocumentSpine::ParseDocumentText(const char* text, const TOptionValues& options,
                                      int viewMode) {
  if (text == nullptr) text = "";
  text = SkipByteOrderMark(text);
  TScope scope(*this);
  bool needed = !parsed_ || parsedText_ != text ||
                parsedMoveList_ != options.OptionsOutputMoveList || spine_->IsEmpty();
  if (!needed) {
    ShowStatusText(statusText_.CStr());
    return 1;
  }
  return ParseWithReader(ReaderForText(text), text, options, viewMode);
}

int TDocumentSpine::ParseWithReader(const TDocumentReader& reader, const char* text,
                                    const TOptionValues& options, int viewMode) {
  if (text == nullptr) text = "";
  text = SkipByteOrderMark(text);
  TScope scope(*this);
  cellsNamed_ = 0;
  bigSpine_ = false;
  parsed_ = false;
  thickeningError_.clear();
  ResetSpine(viewMode == kViewModeSeries);
  notation_ = reader.notation;
  const TSpineRead read = ReadSpine(reader, text, options, viewMode, *spine_);
  cellsNamed_ = read.cellsNamed;
  suppressNames_ = read.suppressNames;
  bigSpine_ = read.big;
  // The thickening and the homology wait until a command asks for them.
  thickeningDone_ = false;
  if (viewMode != kViewModeSeries) {
    SetParsedText(text, options);
    GetLastStatusText(statusText_);
  }
  return spine_->IsEmpty() ? 0 : 1;
}

TDocumentSpine::TSpineRead TDocumentSpine::ReadSpine(const TDocumentReader& reader, const char* text,
                                                     const TOptionValues& options, int viewMode, TSpine& spine) {
  // The readers set the naming switch for what they build; whatever way the
  // read ends, the switch is left as it was found.
  TSuppressObjectNamesScope keepNaming(SuppressObjectNames.load());
  TDocumentRead read{text, spine, options, viewMode};
  reader.read(read);
  TSpineRead result;
  result.cellsNamed = read.cellsNamed;
  result.suppressNames = SuppressObjectNames.load();
  if (!spine.IsEmpty()) {
    result.big = spine.Objects().CountOfKind(kVertexKind) > kBigSpineVertices;
    // A spine its reader knows to be connected has one component: the split
    // would only find that out.
    if (!read.connected) spine.SplitIntoComponents();
    if (result.big) PrivateHeapCompact();
  }
  return result;
}

int TDocumentSpine::ReadAgainInto(const TDocumentReader& reader, const char* text, const TOptionValues& options,
                                  int viewMode, TSpine& spine) {
  if (text == nullptr) text = "";
  text = SkipByteOrderMark(text);
  TScope scope(*this);
  const TSpineRead read = ReadSpine(reader, text, options, viewMode, spine);
  if (spine.IsEmpty()) return 0;
  // The thickening names what it makes as the commands after a parse do,
  // by the reader's choice.
  TSuppressObjectNamesScope naming(read.suppressNames);
  std::string error;
  ThickenSpine(spine, error);
  return 1;
}

void TDocumentSpine::EnsureThickened() {
  if (thickeningDone_) return;
  TScope scope(*this);
  if (!spine_->IsEmpty()) ThickenSpine(*spine_, thickeningError_);
  thickeningDone_ = true;
}

void TDocumentSpine::ThickenSpine(TSpine& spine, std::string& error) {
  // The thickening: boundary surfaces, orientability, the molecule's
  // boundary atoms. A spine that does not thicken keeps none; the reports
  // say why: the vertex or edge that is not special, or the cells without
  // a product neighbourhood, named.
  int failed = -1;
  std::vector<std::string> cells;
  if (!ThickenRecordingCells(spine, 1, &failed, &cells)) {
    TString status;
    GetLastStatusText(status);
    error = ThickeningFailureLine(failed, cells, status.CStr());
  }
  // A basis of curves on every boundary torus, for the moves to carry along.
  SetBoundaryCoordinates(spine);
  CurrentSpineOrientable.store(spine.Orientability(1));
}

int DetectTextStyle(const char* text) {
  if (IsDetailsText(text)) return kDetailsStyle;
  if (IsTriangulationText(text == nullptr ? "" : text)) return kTriangulationStyle;
  return kBoundaryCurvesStyle;
}
