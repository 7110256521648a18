// The details description: its lifetime, access to the details and the
// completeness check. See details_description.h.
#include "model/details_description.h"

#include <string>

#include "foundation/comment_rules.h"
#include "foundation/heap_string.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/detail.h"

namespace {

// Resource ids of the status texts. 416 and 417 are formatted with the face number counted from 1
// and the detail's display name.
constexpr int kMessageComplete = 401;
constexpr int kMessageNoDetails = 415;
constexpr int kMessageGluingUndefined = 416;
constexpr int kMessageGluingIncomplete = 417;

// A null text counts as empty. The collapse works in place and may shorten the text, so the string
// is cut at the first terminator to keep leftover characters out of the == comparison.
std::string Collapsed(const char* text) {
  std::string copy(text == nullptr ? "" : text);
  CollapseWhitespace(copy.data(), nullptr);
  copy.resize(std::char_traits<char>::length(copy.c_str()));
  return copy;
}

void ReportDetailMessage(const TString& message) { ReportStatus(message, kHeadingDetailError); }

}  // namespace

TDetailsDescription::TDetailsDescription() {
  // The representation object lives in the same manager as the details and is held through
  // representation_.
  representation_.AssignObject(objects_.CreateObject(kDetailRepresentationKind));
}

TDetailsDescription::~TDetailsDescription() {
  // Only details are released by kind here. The representation object is left to the handle
  // release that follows.
  for (int i = objects_.Count() - 1; i >= 0; --i) {
    TObjectHeader* object = objects_.At(i);
    if (ObjectKind(object) == kDetailKind) ObjectReleaseByKind(object);
  }
  representation_.Release();
}

int TDetailsDescription::DetailCount() const { return objects_.CountOfKind(kDetailKind); }

// i is counted down over detail objects only, so other kinds do not shift the index. For example,
// with a list [representation, D1, D2], i = 1 gives D2.
THandle TDetailsDescription::DetailAt(int i) const {
  if (i < 0) return THandle();
  for (int k = 0; k < objects_.Count(); ++k) {
    TObjectHeader* object = objects_.At(k);
    if (ObjectKind(object) != kDetailKind) continue;
    if (i-- == 0) return THandle(object);
  }
  return THandle();
}

// Each stored name is collapsed anew for every comparison, and the first match in manager order
// wins.
TObjectHeader* TDetailsDescription::FindDetailByName(const char* name) const {
  std::string wanted = Collapsed(name);
  for (int k = 0; k < objects_.Count(); ++k) {
    TObjectHeader* object = objects_.At(k);
    if (ObjectKind(object) != kDetailKind) continue;
    const char* text = ObjectNameText(object);
    if (text != nullptr && Collapsed(text) == wanted) return object;
  }
  return nullptr;
}

// Matches by pointer identity of the vertex, in manager order.
THandle TDetailsDescription::FindDetailOfVertex(const TObjectHeader* vertex) const {
  if (vertex == nullptr) return THandle();
  for (int k = 0; k < objects_.Count(); ++k) {
    TObjectHeader* object = objects_.At(k);
    if (ObjectKind(object) == kDetailKind && TDetail::Vertex(object).Object() == vertex)
      return THandle(object);
  }
  return THandle();
}

TObjectHeader* TDetailsDescription::NewDetail() { return objects_.CreateObject(kDetailKind); }

void TDetailsDescription::RemoveDetail(TObjectHeader* detail) {
  // A non-detail object, or one this manager does not hold, is ignored.
  if (ObjectKind(detail) != kDetailKind || !objects_.Contains(detail)) return;
  // Partners are plain pointers: a gluing that outlived its partner would
  // point into freed memory, so the faces glued to this detail are unglued.
  for (int k = 0; k < objects_.Count(); ++k) {
    TDetail* other = TDetail::Of(objects_.At(k));
    // The detail itself is skipped, because its own gluings go away with it.
    if (other == nullptr || other == detail) continue;
    for (int f = 0; f < 4; ++f) {
      if (other->partner[f] != detail) continue;
      other->partner[f] = nullptr;
      other->partnerFace[f] = -1;
      for (int p = 0; p < 3; ++p) other->correspondence[f][p] = -1;
    }
  }
  // The handle holds the detail until the method returns, across both the release and the
  // unregistering.
  THandle keep(detail);
  ObjectReleaseByKind(detail);
  objects_.Unregister(detail);
}

void TDetailsDescription::RemoveUngluedDetail(TObjectHeader* detail) {
  if (ObjectKind(detail) != kDetailKind || !objects_.Contains(detail)) return;
  THandle keep(detail);
  ObjectReleaseByKind(detail);
  objects_.Unregister(detail);
}

int TDetailsDescription::CheckComplete(int mode, int* ungluedFaces) {
  if (ungluedFaces != nullptr) *ungluedFaces = 0;
  // With no details, *ungluedFaces stays 0 and error type 14 is set.
  if (DetailCount() == 0) {
    DetailsErrorCode = kDetailsNoDetails;
    TString message;
    message.LoadResource(kMessageNoDetails);
    ReportDetailMessage(message);
    return 0;
  }
  TStopPoll poll;
  for (int k = 0; k < objects_.Count(); ++k) {
    poll.Step();
    TObjectHeader* detail = objects_.At(k);
    TDetail* d = TDetail::Of(detail);
    if (d == nullptr) continue;
    bool failed = false;
    for (int f = 0; f < 4; ++f) {
      if (d->partner[f] == nullptr) {
        if (ungluedFaces != nullptr) ++*ungluedFaces;
        // Mode 2 only counts the face. Any other mode also reports it as type 15.
        if (mode == 2) continue;
        DetailsErrorCode = kDetailsGluingUndefined;
        TString message;
        message.FormatResource(kMessageGluingUndefined, static_cast<unsigned>(f + 1),
                               ObjectDisplayName(detail));
        ReportDetailMessage(message);
        failed = true;
        // A face without a partner skips the completeness test below, so it is reported once, not
        // twice.
        continue;
      }
      // Complete means a partner face and all three correspondences are set. For example,
      // correspondences (0, 2, -1) give type 16.
      bool complete = d->partnerFace[f] != -1;
      for (int p = 0; p < 3; ++p) complete = complete && d->correspondence[f][p] != -1;
      if (!complete) {
        DetailsErrorCode = kDetailsGluingIncomplete;
        TString message;
        message.FormatResource(kMessageGluingIncomplete, static_cast<unsigned>(f + 1),
                               ObjectDisplayName(detail));
        ReportDetailMessage(message);
        failed = true;
      }
    }
    // Every face of the failing detail is reported first, so DetailsErrorCode keeps the last
    // face's type. For example, face 1 undefined and face 3 incomplete leave 16.
    if (failed) return 0;
  }
  // The success message appears only when every detail passed.
  ReportStatusId(kMessageComplete);
  return 1;
}
