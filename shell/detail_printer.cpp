// The printer of details. See detail_printer.h.
#include "shell/detail_printer.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "foundation/stop_poll.h"
#include "model/detail.h"
#include "model/details_description.h"
#include "model/edge.h"
#include "model/handle.h"

namespace {

// The detail's name as the reader will find it again (in full, not cut as
// display names are).
std::string DetailName(const TObjectHeader* detail) {
  const char* name = ObjectNameText(detail);
  return name != nullptr ? std::string(name) : std::string(ObjectDisplayName(detail));
}

std::string Number(int value) { return value < 0 ? std::string("*") : std::to_string(value + 1); }

}  // namespace

namespace {

template <typename TWritten>
void PrintDetailAfter(TOutput& output, const TObjectHeader* detail, const TWritten& writtenBefore);

}  // namespace

void PrintDetail(TOutput& output, const TObjectHeader* detail,
                 const std::vector<const TObjectHeader*>* written) {
  PrintDetailAfter(output, detail, [written](const TObjectHeader* partner) {
    return written != nullptr && std::find(written->begin(), written->end(), partner) != written->end();
  });
}


namespace {

// isWritten(partner): whether the partner was printed before this detail.
template <typename TWritten>
void PrintDetailAfter(TOutput& output, const TObjectHeader* detail, const TWritten& isWritten) {
  if (TDetail::Of(detail) == nullptr) {
    output.AppendText("EmptyObject");
    return;
  }
  output.AppendText((DetailName(detail) + " =").c_str());
  for (int face = 0; face < 4; ++face) {
    output.NewLines(1);
    THandle partner = TDetail::Partner(detail, face);
    int partnerFace = TDetail::PartnerFace(detail, face);
    bool writtenBefore =
        partner.IsValid() &&
        (isWritten(partner.Object()) || (partner.Object() == detail && partnerFace >= 0 && partnerFace < face));
    if (writtenBefore) output.CommentMarker(0);
    std::string line = "\t" + std::to_string(face + 1) + " :\t";
    if (partner.IsValid())
      line += DetailName(partner) + "_" + Number(partnerFace);
    else
      line += "*\t_*";
    line += " {";
    for (int position = 0; position < 3; ++position)
      line += " " + Number(TDetail::Correspondence(detail, face, position));
    line += "}";
    output.AppendText(line.c_str());
    THandle edge = TDetail::FaceEdge(detail, face);
    if (edge.IsValid()) {
      output.AppendText("\t");
      output.CommentMarker(0);
      output.AppendText(" Edge ");
      output.AppendText(ObjectDisplayName(edge));
      output.AppendText(TDetail::FaceFlag(detail, face) == 1 ? " beginning" : " end");
    }
  }
}

}  // namespace

void PrintAllDetails(TOutput& output, const TDetailsDescription& details) {
  // The details in the manager's order, read off its list in one walk
  // (DetailAt(i) walks from the start each time).
  std::unordered_set<const TObjectHeader*> written;
  const TObjectManager& objects = details.Objects();
  // Printing the details of a large spine takes a good part of the command's
  // time: a stop that comes now is taken too, and nothing is printed.
  TStopPoll poll(1024);
  for (int k = 0; k < objects.Count(); ++k) {
    poll.Step();
    TObjectHeader* detail = objects.At(k);
    if (ObjectKind(detail) != kDetailKind) continue;
    output.NewLines(1);
    // A set of the details printed before: constant time per face.
    PrintDetailAfter(output, detail,
                     [&written](const TObjectHeader* partner) { return written.count(partner) != 0; });
    written.insert(detail);
  }
}

void PrintDetails(TOutput& output, const TDetailsDescription& details) {
  output.CommentMarker(0);
  output.AppendText(ObjectDisplayName(details.Representation().Object()));
  output.AppendText((" : " + std::to_string(details.DetailCount()) + " detail(s)\n").c_str());
  output.AppendText("Details :");
  PrintAllDetails(output, details);
  output.NewLines(2);
}
