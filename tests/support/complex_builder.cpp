/*
 * Builds test complexes from signed boundary words and writes a complex back as text for
 * comparison. BuildComplexFromWords finds the largest edge number, creates that many edges, then
 * creates one cell per word, appends its passages and adds it to the complex, with the creation
 * tag set to 1 meanwhile and restored afterwards. SignedWord reads a cell's passages back into the
 * same signed form, and ComplexIncidenceText uses it to print cells beside edges and vertices in
 * the manager's order.
 */
#include "support/complex_builder.h"

#include <algorithm>
#include <cstdlib>

#include "model/cell.h"
#include "model/edge.h"
#include "model/objman.h"
#include "model/vertex.h"

TBuiltComplex BuildComplexFromWords(TComplex& complex,
                                    const std::vector<std::vector<int>>& words) {
  TBuiltComplex built;
  TObjectManager& objects = complex.Objects();
  int savedTag = objects.CreationTag();
  objects.SetCreationTag(1);
  int edgeCount = 0;
  // The edge count is the largest absolute letter: the words {1, -3} and {2} create three edges.
  for (const auto& word : words)
    for (int letter : word) edgeCount = std::max(edgeCount, std::abs(letter));
  for (int k = 0; k < edgeCount; ++k) built.edges.emplace_back(objects.CreateObject(kEdgeKind));
  for (const auto& word : words) {
    THandle cell(objects.CreateObject(kCellKind));
    for (int letter : word)
      TCell::AppendPassage(cell, built.edges[static_cast<std::size_t>(std::abs(letter) - 1)],
                           letter > 0 ? 1 : 2);
    complex.AddCellWithBoundary(cell);
    built.cells.push_back(cell);
  }
  objects.SetCreationTag(savedTag);
  return built;
}

TBuiltComplex BuildPointSphere(TComplex& complex) {
  TBuiltComplex built;
  TObjectManager& objects = complex.Objects();
  objects.SetCreationTag(1);
  THandle vertex(objects.CreateObject(kVertexKind));
  THandle cell(objects.CreateObject(kCellKind));
  TCell::AttachToVertex(cell, vertex);
  built.cells.push_back(cell);
  objects.SetCreationTag(0);
  return built;
}

std::vector<int> SignedWord(const TObjectHeader* cell) {
  std::vector<int> word;
  for (int i = 0; i < TCell::BoundaryLength(cell); ++i) {
    int number = TCell::EdgeAt(cell, i).Number();
    // Direction 1 gives the positive number and any other direction the negated one, mirroring the
    // encoding used when building.
    word.push_back(TCell::DirectionAt(cell, i) == 1 ? number : -number);
  }
  return word;
}

std::string ComplexIncidenceText(TComplex& complex) {
  std::string text;
  const TObjectManager& objects = complex.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* object = objects.At(i);
    text += std::string(ObjectDisplayName(object)) + ":";
    if (const TEdge* e = TEdge::Of(object)) {
      text += std::string(" ") + ObjectDisplayName(e->end1.Object()) + " " + ObjectDisplayName(e->end2.Object()) + " |";
      for (int k = 0; k < e->cellList.Count(); ++k) text += std::string(" ") + ObjectDisplayName(e->cellList.At(k));
    } else if (const TVertex* v = TVertex::Of(object)) {
      for (int k = 0; k < v->edgeList.Count(); ++k) text += std::string(" ") + ObjectDisplayName(v->edgeList.At(k));
      text += " |";
      for (int k = 0; k < v->cellList.Count(); ++k) text += std::string(" ") + ObjectDisplayName(v->cellList.At(k));
    } else if (TCell::Of(object) != nullptr) {
      text += " type " + std::to_string(TCell::Type(object)) + " |";
      for (int x : SignedWord(object)) text += " " + std::to_string(x);
    }
    text += "\n";
  }
  return text;
}
