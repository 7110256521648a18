/*
 * Builds the text reports on a document's spine: homology, connectedness, boundary curves with
 * graph parts and edge coordinates, and the transformation list, each appended to a TOutput.
 * Homology first goes through the 32-bit THomologyList and falls back to an exact text when
 * Out_of_Range is thrown. PrintSpineHomology keeps the list on the spine; PrintComputedHomology
 * keeps nothing. PrintBoundaryCurves walks the component chain and gives each component a homology
 * line and then PrintBoundaryCurvesReport, which calls PrintGraphParts when there are free edges
 * or isolated vertices. ConvertPresentation parses the text before handing it to the writer for
 * the wanted style, and every report on an empty spine ends in ShowEmptySpineReport.
 */
#include "shell/spine_reports.h"

#include <string>

#include "foundation/checked_int64.h"
#include "foundation/comment_rules.h"
#include "foundation/status_reporter.h"
#include "model/exact_homology.h"
#include "model/edge.h"
#include "model/homology.h"
#include "model/vertex.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "shell/object_printers.h"
#include "shell/structure_reports.h"
#include "shell/triangulation_reports.h"

namespace {

// The closing line of the empty-spine report, shown to the user as it stands.
constexpr const char* kRestoreHint = "Click Sorvelin|Initial State to restore original text";

// A group whose torsion is beyond the homology list's 32 bits, computed
// exactly (mode 2: the spine alone, else its whole chain); "OVERFLOW" when
// even that fails. Returns the number of summands printed (1 for the text).
int PrintExactHomology(TSpine& spine, int mode, TOutput& output) {
  // The second argument is true for every mode but 2, so mode 1 takes the whole chain. An empty
  // result counts as failure: OVERFLOW is printed and 0 returned, so a caller counting summands
  // sees nothing printed.
  const std::string text = ExactHomologyText(spine, mode != 2);
  output.AppendText(text.empty() ? "OVERFLOW" : text.c_str());
  return text.empty() ? 0 : 1;
}

// One tab-separated line: the edge's name, then the names of its end 1 and end 2, with "__" in
// place of an end that has no valid vertex, closed by CR LF.
std::string EdgeLine(const TObjectHeader* edge) {
  std::string line = "\t";
  line += PresentationName(edge);
  for (int end = 1; end <= 2; ++end) {
    THandle vertex = TEdge::End(edge, end);
    line += '\t';
    line += vertex.IsValid() ? PresentationName(vertex) : "__";
  }
  return line + "\r\n";
}

}  // namespace

// A fresh list is computed on every call and never stored. Out_of_Range from Compute means a
// torsion coefficient too large for the list, and the same mode is then passed to the exact
// computation.
int PrintComputedHomology(TSpine& spine, int mode, TOutput& output) {
  THomologyList list;
  try {
    list.Compute(spine, mode);
  } catch (const Out_of_Range&) {
    return PrintExactHomology(spine, mode, output);
  }
  return PrintHomologyGroup(output, &list);
}

int PrintSpineHomology(TDocumentSpine& document, TOutput& output) {
  TSpine& spine = document.Spine();
  // A missing list or one with no entries counts as not yet computed.
  const THomologyList* list = spine.HomologyList();
  if (list == nullptr || list->Count() == 0) {
    try {
      // The list lives with the spine, in the document's heap.
      TDocumentSpine::TScope scope(document);
      spine.ComputeHomology();
    } catch (const Out_of_Range&) {
      // Mode 1 matches the whole-chain group that ComputeHomology computes; nothing is stored on
      // this path.
      return PrintExactHomology(spine, 1, output);
    }
    list = spine.HomologyList();
  }
  return PrintHomologyGroup(output, list);
}

// The status text is added only when it is non-empty; each block is followed by a blank line, and
// the hint closes the report without a line end.
void ShowEmptySpineReport(TOutput& output) {
  output.AppendText("Unable to build special polyhedron!");
  output.NewLines(2);
  TString status;
  GetLastStatusText(status);
  if (status.Length() > 0) {
    output.AppendString(status);
    output.NewLines(2);
  }
  output.AppendText(kRestoreHint);
}

namespace {

// The sum of ComponentCount runs over every spine of the chain from Head, not only from the spine
// passed, so any member of the chain gives the same count.
unsigned ConnectedComponentCount(TSpine& spine) {
  unsigned count = 0;
  for (TSpine* s = spine.Head(); s != nullptr; s = s->Next()) {
    count += static_cast<unsigned>(s->ComponentCount());
  }
  return count;
}

// "Spine is connected", or "Spine is not connected : n connected components".
std::string ConnectednessText(TSpine& spine) {
  const unsigned count = ConnectedComponentCount(spine);
  // Any count below 2, 0 included, gives the connected text.
  if (count < 2) return "Spine is connected";
  return "Spine is not connected : " + std::to_string(count) + " connected components";
}

}  // namespace

int PrintConnectedness(TSpine& spine, TOutput& output, int always, int commented) {
  // With always 2, as the reports pass, a connected spine prints nothing. The return value depends
  // on the count alone, not on whether anything was printed.
  const unsigned count = ConnectedComponentCount(spine);
  if (count > 1 || always == 1) {
    if (commented == 1) {
      output.CommentMarker(0);
      output.Tabs(1);
    }
    output.AppendText(ConnectednessText(spine).c_str());
    output.NewLines(always == 1 ? 1 : 2);
  }
  return count == 1 ? 1 : 0;
}

void PrintGraphParts(TComplex& spine, TOutput& output) {
  // Nothing is appended for a spine with neither free edges nor isolated vertices.
  int freeEdges = spine.CountFreeEdges();
  int isolated = spine.CountIsolatedVertices();
  if (freeEdges == 0 && isolated == 0) return;
  const TObjectManager& objects = spine.Objects();
  std::string text = "Graph code :\r\n";
  auto listEdges = [&](bool withCells) {
    for (int i = 0; i < objects.Count(); ++i) {
      const TObjectHeader* edge = objects.At(i);
      if (edge == nullptr || edge->kind != kEdgeKind) continue;
      // withCells false picks edges of valency 0 (the 1-dimensional part), true those of positive
      // valency; edges come in the object manager's order.
      if ((TEdge::Valency(edge) > 0) == withCells) text += EdgeLine(edge);
    }
  };
  if (freeEdges > 0) {
    text += "1-dimensional part :\r\n";
    listEdges(false);
    if (objects.CountOfKind(kCellKind) > 0) {
      text += "2-dimensional part :\r\n";
      listEdges(true);
    }
  }
  if (isolated > 0) {
    text += "Separate vertices :\r\n";
    for (int i = 0; i < objects.Count(); ++i) {
      const TObjectHeader* vertex = objects.At(i);
      if (vertex == nullptr || vertex->kind != kVertexKind) continue;
      // A separate vertex has no edges and no attached cell; the isolated count only decides
      // whether this section appears.
      if (TVertex::Valency(vertex) == 0 && !TVertex::HasAttachedCell(vertex)) {
        text += "\t";
        text += PresentationName(vertex);
        text += "\r\n";
      }
    }
  }
  output.AppendText(text.c_str());
}

void PrintBoundaryCurvesReport(TComplex& spine, TOutput& output, int kind, int closed) {
  if (spine.IsEmpty()) {
    ShowEmptySpineReport(output);
    return;
  }
  // Every kind but 3 prints the component's name when it has one. Kind 2 adds the surface name
  // after a tab, using the Euler characteristic from SurfaceClass and calling the surface
  // orientable when closed is 1 or the spine is orientable.
  if (kind != 3) {
    const char* name = ObjectDisplayName(spine.Component());
    if (name != nullptr && *name != '\0') output.AppendText(name);
    if (kind == 2) {
      output.Tabs(1);
      int euler = 0;
      spine.SurfaceClass(&euler);
      PrintSurfaceName(output, closed == 1 || spine.IsOrientableSurface() ? 1 : 0, euler, 0);
    }
    output.NewLines(1);
  }
  int cells = spine.Objects().CountOfKind(kCellKind);
  int freeEdges = spine.CountFreeEdges();
  int isolated = spine.CountIsolatedVertices();
  if (cells > 0 && freeEdges > 0) {
    output.AppendText("Spine contains 1-dimensional part");
    output.NewLines(1);
  }
  if (isolated > 0) {
    output.AppendText("There are separate vertices");
    output.NewLines(1);
  }
  // The header sets the curve listing apart from the graph parts that follow it, and appears only
  // when such parts exist.
  if ((cells > 0 && freeEdges > 0) || isolated > 0) {
    output.NewLines(1);
    output.CommentMarker(0);
    output.AppendText("Boundary curves of 2-components :");
    output.NewLines(1);
  }
  if (cells > 0) {
    TString text;
    // The text is allocated in the output's current heap before the presentation writes into it.
    text.SetHeap(output.CurrentHeap());
    TBoundaryCurvesPresentation::Write(text, spine, kCellsNamed);
    output.AppendString(text);
  } else {
    output.AppendText("There are no 2-components");
  }
  output.NewLines(1);
  if (freeEdges > 0 || isolated > 0) PrintGraphParts(spine, output);

  // The table appears only when some edge has a nonzero label; inside it, edges whose label 0
  // (meridian) and label 1 (longitude) are both 0 are skipped.
  if (!spine.AllEdgeLabelsZero()) {
    std::string table = "\r\n\tEdge\tMeridian\tLongitude\r\n";
    const TObjectManager& objects = spine.Objects();
    for (int i = 0; i < objects.Count(); ++i) {
      const TObjectHeader* edge = objects.At(i);
      if (edge == nullptr || edge->kind != kEdgeKind) continue;
      int meridian = TEdge::Label(edge, 0);
      int longitude = TEdge::Label(edge, 1);
      if (meridian == 0 && longitude == 0) continue;
      table += "\t" + std::string(PresentationName(edge)) + "\t" + std::to_string(meridian) +
               "\t" + std::to_string(longitude) + "\r\n";
    }
    output.AppendText(table.c_str());
  }
}

void PrintBoundaryCurves(TDocumentSpine& document, TOutput& output) {
  TSpine& spine = document.Spine();
  // The document's own status text comes first, then the generic report, which may add the last
  // status text after it.
  if (spine.IsEmpty()) {
    if (document.StatusText().Length() > 0) {
      output.AppendString(document.StatusText());
      output.NewLines(2);
    }
    ShowEmptySpineReport(output);
    return;
  }
  output.NewLines(1);
  // With always 2 and commented 1, only a disconnected chain gets the commented connectedness
  // line; the result decides how each component is reported below.
  int connected = PrintConnectedness(spine, output, 2, 1);
  unsigned number = 0;
  // Each component of a disconnected chain gets a commented "Component n" header, numbered from 1,
  // and its own homology with mode 2. A connected spine uses the cached group and the curves
  // report without a name (kind 3); otherwise kind 1 prints the name.
  for (TSpine* component = &spine; component != nullptr; component = component->Next()) {
    ++number;
    if (!connected) {
      output.CommentMarker(0);
      output.Tabs(1);
      output.AppendText(("Component " + std::to_string(number)).c_str());
      output.NewLines(1);
    }
    output.CommentMarker(0);
    output.Tabs(1);
    // A spine of one component keeps its homology for later reports.
    if (connected) {
      PrintSpineHomology(document, output);
    } else {
      PrintComputedHomology(*component, 2, output);
    }
    output.NewLines(1);
    PrintBoundaryCurvesReport(*component, output, connected ? 3 : 1, 1);
  }
  output.NewLines(1);
}

int PrintHomologyGroupReport(TDocumentSpine& document, TOutput& output, int withConnectedness) {
  TSpine& spine = document.Spine();
  if (spine.IsEmpty()) {
    ShowEmptySpineReport(output);
    return 0;
  }
  // The count returned is PrintSpineHomology's; the connectedness lines do not change it.
  int printed = PrintSpineHomology(document, output);
  if (withConnectedness == 1) {
    output.NewLines(2);
    PrintConnectedness(spine, output, 2, 1);
    output.NewLines(1);
  }
  return printed;
}

int ConvertPresentation(TDocumentSpine& document, const char* text, int style,
                        const TOptionValues& options, TOutput& output) {
  // Every text that is neither details nor a triangulation (a cell
  // presentation, a link, a signature, a Heegaard diagram...) has the style
  // of the boundary curves: it stays as it is.
  // A text with nothing in it is in no style: the reader's refusal says the
  // document is empty, as for the other styles.
  std::size_t content = 0;
  SkipBlanksAndCommentsAt(text, content);
  // 0 is returned only for a text that has content and whose detected style is already the one
  // asked for.
  if (text[content] != '\0' && DetectTextStyle(text) == style) return 0;
  if (document.ParseDocumentText(text, options) == 0) {
    // Nothing to convert: the reader's reason is the answer.
    ShowEmptySpineReport(output);
    return -1;
  }
  // Triangulation and details go to their writers with the original text, and only a return of 1
  // counts as converted. Otherwise the spine is thickened so that its error, when there is one,
  // explains the refusal, and -1 is returned in either case.
  if (style == kTriangulationStyle || style == kDetailsStyle) {
    const int printed = style == kTriangulationStyle ? PrintTriangulation(document, text, output, 0)
                                                     : PrintDetails(document, text, output, 0);
    if (printed == 1) return 1;
    // A spine that does not thicken has neither: the thickening says why.
    document.EnsureThickened();
    if (!document.ThickeningError().empty()) {
      output.NewLines(1);
      output.AppendText(document.ThickeningError().c_str());
      output.NewLines(1);
    }
    return -1;
  }
  // Any style but the three known ones is refused; boundary curves are written as the Boundary
  // Curves report and always count as converted.
  if (style != kBoundaryCurvesStyle) return -1;
  PrintBoundaryCurves(document, output);
  return 1;
}

void PrintTransformationList(TSpine& spine, TOutput& output) {
  // Log kinds up to 4 are bookkeeping of the builders, not moves.
  constexpr int kLastBookkeepingKind = 4;
  output.NewLines(1);
  if (spine.LogCount() > 0) {
    output.AppendText("Transformation List :");
    output.NewLines(2);
    unsigned running = 0;
    char text[1024];
    // Entries are read into a 1024-byte buffer. Skipped entries do not advance the number, so a
    // log of kinds 2, 5, 3, 6, all with text, prints "1 ..." for the kind-5 entry and "2 ..." for
    // the kind-6 one.
    for (int i = 0; i < spine.LogCount(); ++i) {
      int kind = spine.LogEntry(i, text, sizeof text);
      if (kind <= kLastBookkeepingKind || text[0] == '\0') continue;
      output.AppendText((std::to_string(++running) + " " + text).c_str());
      output.NewLines(1);
    }
  }
  output.NewLines(1);
}
