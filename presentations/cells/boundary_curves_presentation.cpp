/*
 * Reads a cell presentation into flat words, builds a spine's edges, cells and vertex numbers from
 * those words, and writes complexes back as cell lists in five modes. Parse must run before
 * BuildSpine, which reads words_ and named_ as the last Parse left them. Every cell writer goes
 * through AppendCell, which spells one cell's boundary word from its passages using
 * PresentationName; the component and object list writers at the end use display names instead.
 */
#include "presentations/cells/boundary_curves_presentation.h"

#include "foundation/stop_poll.h"

#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/cell.h"
#include "model/object_header.h"
#include "model/vertex.h"

int TBoundaryCurvesPresentation::Parse(const char* text) {
  Clear();
  int count = ReadCellPresentationText(words_, text);
  // A failed read leaves named_ at 0 whatever the reader reports, so a later BuildSpine attaches
  // no names.
  named_ = count == 0 ? 0 : words_.NamesUsed();
  return count;
}

const char* PresentationName(const TObjectHeader* object) {
  if (const char* name = ObjectNameText(object)) return name;
  return ObjectDisplayName(object);
}

int TBoundaryCurvesPresentation::BuildSpine(TSpine& spine) const {
  spine.ReleaseAllObjects();
  TObjectManager& objects = spine.Objects();
  objects.SetCreationTag(1);
  // Names are read only where they are wanted (the table of edge tokens is
  // empty otherwise).
  bool nameEdges = named_ == 1;

  // One edge per edge number, made in the order of first appearance. An edge
  // is numbered after it is made, so it is entered again to raise the
  // manager's highest edge number past it: later objects never reuse a number.
  std::unordered_map<long, THandle> edges;
  auto edgeOf = [&](long number) -> TObjectHeader* {
    auto found = edges.find(number);
    if (found != edges.end()) return found->second;
    THandle edge(objects.CreateObject(kEdgeKind));
    objects.Unregister(edge);
    edge.SetNumber(static_cast<int>(number));
    objects.Register(edge);
    if (nameEdges) {
      // NameOf returns the number itself as text for an edge that kept no token, so with names on
      // every edge gets a name object: edge 5 from token "5" is named "5".
      if (const std::optional<std::string> token = words_.Edges().NameOf(static_cast<int>(number))) {
        edge.SetNameObject(NewNameObject(token->c_str()));
      }
    }
    edges.emplace(number, edge);
    return edge;
  };

  int built = 0;
  TStopPoll poll;
  for (int i = 0; i < words_.CellCount(); ++i) {
    const std::span<const int> word = words_.Passages(i);
    const int length = static_cast<int>(word.size());
    // The poll advances even for a skipped empty word, one step per passage plus one per word: a
    // word of 3 passages costs 4 steps.
    poll.Steps(static_cast<unsigned>(length) + 1);
    if (length == 0) continue;
    TObjectHeader* cell = objects.CreateObject(kCellKind);
    // Cell names also need SuppressObjectNames to be 0 at build time; the edge names above do not
    // check it.
    if (named_ == 1 && SuppressObjectNames.load() == 0) {
      if (const std::string_view name = words_.CellName(i); !name.empty()) {
        ObjectSetNameObject(cell, NewNameObject(std::string(name).c_str()));
      }
    }
    TCell::ReserveBoundary(cell, length);
    for (const int entry : word) {
      // The sign picks the direction: entry 4 passes edge 4 with direction 1, entry -4 passes the
      // same edge with direction 2, which AppendCell writes back as a leading '-'.
      TCell::AppendPassage(cell, edgeOf(std::labs(static_cast<long>(entry))), entry > 0 ? 1 : 2);
    }
    spine.AddCellWithBoundary(cell);
    ++built;
  }

  // Vertices are numbered only after every cell has been added, counting 1, 2, ... over the
  // manager's vertex objects in slot order and passing over empty slots and other kinds.
  int number = 0;
  for (int i = 0; i < objects.Count(); ++i) {
    TObjectHeader* object = objects.At(i);
    if (object != nullptr && object->kind == kVertexKind) ObjectSetNumber(object, ++number);
  }
  return built;
}

namespace {

void AppendCell(std::string& line, const TObjectHeader* cell, int mode) {
  const char* separator = " ";
  // Only named mode separates passages with ", "; every other mode uses a blank. Plain and chained
  // modes write neither prefix nor closing brace, and the braced prefix has no blank after '{',
  // which gives "{a -b }".
  switch (mode) {
    case kCellsNamed:
      line += PresentationName(cell);
      line += " = { ";
      separator = ", ";
      break;
    case kCellsNumbered:
      line += std::to_string(ObjectNumber(cell)) + ": { ";
      break;
    case kCellsBraced:
      line += "{";
      break;
    default:
      break;
  }
  int length = TCell::BoundaryLength(cell);
  for (int p = 0; p < length; ++p) {
    int direction = 0;
    THandle edge = TCell::PassageAt(cell, p, &direction);
    if (p > 0) line += separator;
    if (direction == 2) line += '-';
    line += PresentationName(edge);
  }
  if (mode == kCellsNamed || mode == kCellsNumbered || mode == kCellsBraced) line += " }";
  // A cell of type 2 also names its attached vertex after the word, as in "3: { a -b } - Vertex
  // v".
  if (TCell::Type(cell) == 2) {
    line += " - Vertex ";
    line += PresentationName(TCell::AttachedVertex(cell));
  }
}

}  // namespace

void TBoundaryCurvesPresentation::WriteCell(TString& text, const TObjectHeader* cell, int mode) {
  if (cell == nullptr) return;
  std::string line;
  AppendCell(line, cell, mode);
  text.Append(line.c_str());
}

int TBoundaryCurvesPresentation::Write(TString& text, const TComplex& complex, int mode) {
  if (complex.IsEmpty()) {
    text.Append("\r\nSpine Is empty.\r\n");
    return 0;
  }
  const TObjectManager& objects = complex.Objects();
  std::string cells;
  int written = 0;
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* cell = objects.At(i);
    // The manager's slots are walked directly, so empty slots and objects of other kinds are
    // passed over and not counted in the result.
    if (cell == nullptr || cell->kind != kCellKind) continue;
    AppendCell(cells, cell, mode);
    if (mode == kCellsNamed || mode == kCellsNumbered) cells += "\r\n";
    if (mode == kCellsChained) cells += 'z';
    ++written;
  }
  text.Append(cells.c_str());
  return written;
}

void TBoundaryCurvesPresentation::WriteCellList(TString& text, const TObjectList& cells) {
  std::string line;
  for (int i = 0; i < cells.Count(); ++i)
    if (cells.At(i) != nullptr) AppendCell(line, cells.At(i), kCellsNamed);
  text.Append(line.c_str());
}

int TBoundaryCurvesPresentation::WriteToOutput(TOutput& output, const TComplex& complex) {
  TString text;
  const int written = Write(text, complex, kCellsNamed);
  output.AppendString(text);
  return written;
}

void WriteCellWordComponents(TOutput& output, const TCellWordList& list) {
  if (list.CellCount() == 0) {
    output.AppendText("Spine is empty.");
    return;
  }
  std::string text;
  for (int i = 0; i < list.CellCount(); ++i) {
    // Components are numbered from 1 while words are indexed from 0; each element is followed by a
    // blank, so a list closes as "a b }".
    text += "Component " + std::to_string(i + 1) + " = { ";
    for (int j = 0; j < list.WordLength(i); ++j) {
      text += ObjectDisplayName(list.ObjectAt(i, j));
      text += ' ';
    }
    text += "}\r\n";
  }
  output.AppendText(text.c_str());
}

void WriteObjectCellList(TOutput& output, const TComplex& complex) {
  // This list uses ObjectDisplayName for the complex and its cells, which may be shorter than the
  // whole name PresentationName gives.
  std::string line = ObjectDisplayName(complex.Component());
  line += " = { ";
  const TObjectManager& objects = complex.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* cell = objects.At(i);
    if (cell == nullptr || cell->kind != kCellKind) continue;
    line += ObjectDisplayName(cell);
    line += ' ';
  }
  line += "}\r\n";
  output.AppendText(line.c_str());
}
