/*
 * Turns model objects into the text that reports are built from, each printer appending to a
 * TOutput. Cells are written by one template, AppendCell, whose naming callback lets PrintCell use
 * presentation names while PrintCellList substitutes the names of a renumbered copy. The
 * thick-cell and thick-edge printers reuse PrintCell and PrintEdge for their parts. The boundary
 * graph printer first works out each edge's two ends from the graph's per-vertex side table, and
 * the presentation printer falls back on writing the spine's cells when no stored text is given.
 */
#include "shell/object_printers.h"

#include <string>

#include "model/cell.h"
#include "model/edge.h"
#include "model/homology.h"
#include "model/renumbered_names.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "presentations/details/boundary_graph.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "presentations/links/link.h"
#include "presentations/links/link_crossing.h"
#include "presentations/triangulations/triangulation_description.h"
#include "shell/detail_printer.h"

// The result is the number of summands written, or 0 when only the error text was appended.
int PrintHomologyGroup(TOutput& output, const THomologyList* list, bool latex) {
  if (list == nullptr || list->Count() == 0) {
    output.AppendText("Error : Homology group is not initialized");
    return 0;
  }
  std::string text = latex ? "" : "H_1=";
  for (int i = 0; i < list->Count(); ++i) {
    std::int32_t order = list->ElementAt(i);
    if (i > 0) text += latex ? " \\oplus " : "+";
    // An entry is a cyclic order: 1 is the trivial group and 0 the infinite cyclic one, so the
    // list {0, 1, 5} prints "H_1=Z+0+Z_5", or "\mathbb{Z} \oplus 0 \oplus \mathbb{Z}_{5}" with
    // latex.
    if (order == 1) {
      text += '0';
    } else {
      text += latex ? "\\mathbb{Z}" : "Z";
      if (order != 0) {
        text += latex ? "_{" + std::to_string(order) + "}" : "_" + std::to_string(order);
      }
    }
  }
  output.AppendText(text.c_str());
  return list->Count();
}

namespace {

// nameOf(text, object) appends the name an object is printed under.
template <typename TNameOf>
void AppendCell(std::string& text, const TObjectHeader* cell, int compact, const TNameOf& nameOf) {
  // A null cell writes "EmptyObject" and nothing else, not even an attached vertex.
  if (cell == nullptr) {
    text += "EmptyObject";
    return;
  }
  // Any nonzero compact drops the cell's own name, the braces and the commas, leaving only the
  // signed edge names.
  if (!compact) {
    nameOf(text, cell);
    text += " = {";
  }
  int length = TCell::BoundaryLength(cell);
  for (int p = 0; p < length; ++p) {
    int direction = 0;
    THandle edge = TCell::PassageAt(cell, p, &direction);
    text += ' ';
    // A passage direction of 2 marks an edge run against its orientation and is written with a
    // leading minus; any other direction is written bare.
    if (direction == 2) text += '-';
    nameOf(text, edge.Object());
    if (!compact) text += ',';
  }
  if (!compact) text += " }";
  // Only a cell of type 2 carries an attached vertex, and it is appended after the closing brace
  // or the last edge.
  if (TCell::Type(cell) == 2) {
    text += ": Vertex ";
    nameOf(text, TCell::AttachedVertex(cell).Object());
  }
}

void AppendPresentationName(std::string& text, const TObjectHeader* object) { text += PresentationName(object); }

}  // namespace

void PrintCell(TOutput& output, const TObjectHeader* cell, int compact) {
  std::string text;
  AppendCell(text, cell, compact, AppendPresentationName);
  output.AppendText(text.c_str());
}

void PrintCellList(TOutput& output, const TSpine* spine, int style, const TRenumberedNames* names) {
  if (spine == nullptr) {
    output.AppendText("EmptyObject");
    return;
  }
  const TObjectManager& objects = spine->Objects();
  long cells = objects.CountOfKind(kCellKind);
  long edges = objects.CountOfKind(kEdgeKind);
  long vertices = objects.CountOfKind(kVertexKind);
  std::string text;
  if (style == 0) {
    text += ObjectDisplayName(spine->Component());
    // With 2 cells, 3 edges and 1 vertex the heading ends " : 0 = 2 -3 +1".
    text += " : " + std::to_string(cells - edges + vertices) + " = " + std::to_string(cells) +
            " -" + std::to_string(edges) + " +" + std::to_string(vertices);
    if (cells > 0) text += "\r\n";
  }
  // Style 2 numbers cells from 1 by counting cells only, so objects of other kinds or null slots
  // in the manager leave no gaps.
  unsigned running = 0;
  const TObjectHeader* cell = nullptr;
  // Renumbered, the cell in hand is the running-th cell of the copy (a cell
  // listed twice has two copies, named apart).
  int renumbered = 0;
  // The lambda captures cell and renumbered by reference, so during each AppendCell it sees the
  // cell being printed: that cell gets the numbered name of its position, while its edges and
  // vertex are named through names->Append.
  const auto nameOf = [&](std::string& to, const TObjectHeader* object) {
    if (names == nullptr) {
      AppendPresentationName(to, object);
    } else if (object == cell) {
      TRenumberedNames::AppendNumbered(to, kCellKind, renumbered);
    } else {
      names->Append(to, object);
    }
  };
  for (int i = 0; i < objects.Count(); ++i) {
    cell = objects.At(i);
    if (cell == nullptr || cell->kind != kCellKind) continue;
    // Counted in manager order, so the fourth cell met is named as cell 4 of the copy even when
    // other objects lie between.
    ++renumbered;
    switch (style) {
      case 2:
        text += std::to_string(++running) + ":";
        AppendCell(text, cell, 1, nameOf);
        break;
      case 3:
        AppendCell(text, cell, 1, nameOf);
        break;
      case 4:
        text += "{";
        AppendCell(text, cell, 1, nameOf);
        text += "}";
        break;
      default:
        AppendCell(text, cell, 0, nameOf);
        break;
    }
    // Style 4 writes the cells one after another on a single line, each in braces.
    if (style != 4) text += "\r\n";
  }
  output.AppendText(text.c_str());
}

void PrintEdge(TOutput& output, const TObjectHeader* edge) {
  if (edge == nullptr) {
    output.AppendText("EmptyObject");
    return;
  }
  std::string text = PresentationName(edge);
  text += " [ ";
  // Ends are numbered 1 and 2; an invalid handle prints "None" rather than a name.
  THandle first = TEdge::End(edge, 1);
  text += first.IsValid() ? PresentationName(first) : "None";
  text += " , ";
  THandle second = TEdge::End(edge, 2);
  text += second.IsValid() ? PresentationName(second) : "None";
  text += " ]";
  if (TEdge::IsLoop(edge)) text += " Loop";
  int labels[4] = {0, 0, 0, 0};
  // The four labels that LabelsAreZero filled are written only when it returns false.
  if (!TEdge::LabelsAreZero(edge, labels)) {
    text += "Coordinates : ";
    for (int label : labels) text += std::to_string(label) + " ";
  }
  output.AppendText(text.c_str());
}

void PrintObjectName(TOutput& output, const TObjectHeader* object) {
  output.AppendText(object == nullptr ? "EmptyObject" : ObjectDisplayName(object));
}

void PrintThickEdge(TOutput& output, const TObjectHeader* thickEdge) {
  // Testing what Of yields, not the pointer, is what sends an object that is no thick edge to
  // "EmptyObject".
  if (TThickEdge::Of(thickEdge) == nullptr) {
    output.AppendText("EmptyObject");
    return;
  }
  // A missing side still prints "EmptyObject" through PrintEdge's own null case.
  PrintEdge(output, TThickEdge::Edge(thickEdge).Object());
  for (int k = 0; k < 3; ++k) {
    output.AppendText(" ");
    PrintEdge(output, TThickEdge::Side(thickEdge, k).Object());
  }
}

void PrintThickCell(TOutput& output, const TObjectHeader* thickCell) {
  if (TThickCell::Of(thickCell) == nullptr) {
    output.AppendText("EmptyObject");
    return;
  }
  for (int part = 1; part <= 3; ++part) {
    PrintCell(output, TThickCell::Part(thickCell, part).Object(), 0);
    output.AppendText("\r\n");
  }
  output.AppendText("ThickEdges:");
  const int length = TThickCell::CellBoundaryLength(thickCell);
  for (int i = 0; i < length; ++i) {
    const THandle thickEdge = TThickCell::ThickEdgeAtPassage(thickCell, i);
    // Each thick edge's line begins with a line end, so the block ends without one.
    output.AppendText(("\r\n" + std::to_string(ObjectNumber(thickEdge.Object())) + " ").c_str());
    PrintThickEdge(output, thickEdge.Object());
  }
}

void PrintCorner(TOutput& output, const TCrossing& record) {
  std::string text;
  // Kind 3 is a corner, numbered from its side value minus one, so side 1 prints "Corner 0"; kind
  // 2 is a point of a side; any other kind is a crossing shown by its number alone.
  switch (record.Kind()) {
    case 3:
      text = "Corner " + std::to_string(record.Side() - 1);
      break;
    case 2:
      text = std::string(1, SideLetter(record.Side())) + std::to_string(record.Number());
      break;
    default:
      text = std::to_string(record.Number());
      break;
  }
  // Each next head opens with ")" to close the previous pair, so the final ')' closes the Right
  // pair.
  auto place = [&text](const char* head, int neighbour, int arc) {
    text += head + std::to_string(neighbour) + "," + std::to_string(arc);
  };
  place(": Bottom(", record.BottomNeighbour(), record.BottomPosition());
  place(") Top(", record.TopNeighbour(), record.TopPosition());
  place(") Left(", record.LeftNeighbour(), record.LeftPosition());
  place(") Right(", record.RightNeighbour(), record.RightPosition());
  text += ')';
  output.AppendText(text.c_str());
}

void PrintBoundaryGraph(TOutput& output, const TBoundaryGraph* graph) {
  // The details come before the comment block and only for a non-null graph, while markers 2 and 3
  // are written in every case.
  if (graph != nullptr) PrintAllDetails(output, graph->Details());
  output.CommentMarker(2);
  if (graph == nullptr || !graph->IsBuilt()) {
    output.AppendText("BoundaryGraph is not initialized!");
  } else if (graph->EdgeCount() == 0) {
    output.AppendText("\r\n\tBoundary graph is empty\r\n");
  } else {
    // Each edge joins the record that numbered it to its neighbour there.
    std::vector<std::pair<int, int>> ends(static_cast<std::size_t>(graph->EdgeCount()), {-1, -1});
    const auto& vertices = graph->Vertices();
    const auto& sides = graph->Sides();
    // Each vertex record has three sides and sides[r][p] is the edge on side p, negative for none.
    // The first record in order that names an edge claims it and pairs itself with the neighbour
    // across that side, so an edge named from both ends is entered once: record 0 with edge 2 on a
    // side facing record 4 gives ends[2] = {0, 4}, printed "3:[1, 5]". An edge no record names
    // keeps {-1, -1} and prints "[0, 0]".
    for (std::size_t r = 0; r < vertices.size(); ++r) {
      for (std::size_t p = 0; p < 3; ++p) {
        const int edge = sides[r][p];
        if (edge < 0 || ends[static_cast<std::size_t>(edge)].first >= 0) continue;
        ends[static_cast<std::size_t>(edge)] = {static_cast<int>(r), vertices[r].neighbour[p]};
      }
    }
    std::string text = "\r\n\tBoundary graph:\r\n";
    for (std::size_t e = 0; e < ends.size(); ++e) {
      text += std::to_string(e + 1) + ":[" + std::to_string(ends[e].first + 1) + ", " +
              std::to_string(ends[e].second + 1) + "]\n";
    }
    output.AppendText(text.c_str());
  }
  output.CommentMarker(3);
}

void PrintTetrahedronGluings(TOutput& output, const TTriangulationDescription* triangulation) {
  if (triangulation == nullptr) {
    output.AppendText("EmptyObject");
    return;
  }
  // All names are gathered before any lines are printed, because a tetrahedron's lines name the
  // tetrahedra its faces are glued to, which may come later.
  std::vector<std::string> names;
  for (int t = 0; t < triangulation->TetrahedronCount(); ++t)
    names.push_back(triangulation->TetrahedronName(t));
  for (int t = 0; t < triangulation->TetrahedronCount(); ++t) {
    output.NewLines(1);
    PrintTetrahedronLines(output, triangulation->Tetrahedra(), t, names);
  }
}

void PrintHeegaardName(TOutput& output, const THeegaardDiagram& diagram) {
  output.AppendText("Heegaard ");
  PrintHeegaardParameters(output, diagram);
}

void PrintPresentationText(TOutput& output, const char* text, const TComplex* spine) {
  // The spine is consulted only when the text is null or empty.
  if (text != nullptr && *text != '\0') {
    output.AppendText(text);
    return;
  }
  if (spine == nullptr || spine->IsEmpty()) {
    output.AppendText("Empty object");
    return;
  }
  constexpr std::size_t kPresentationTextLimit = 1024;
  TString written;
  TBoundaryCurvesPresentation::Write(written, *spine, kCellsNamed);
  std::string cut(written.CStr());
  // The spine is written whole before the cut, so a long one is truncated by bytes and may end in
  // the middle of a name.
  if (cut.size() > kPresentationTextLimit) cut.resize(kPresentationTextLimit);
  output.AppendText(cut.c_str());
}
