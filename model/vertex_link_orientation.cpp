#include "model/vertex_link_orientation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/flat_pointer_map.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/detail.h"
#include "model/edge.h"
#include "model/object_kinds.h"
#include "model/object_positions.h"
#include "model/vertex.h"
#include "model/vertex_edge_ends.h"

namespace {

// A detail's data as the details description keeps it, by index.
struct TLinkDetail {
  int edgeIndex[4];
  int edgeEnd[4];
  int correspondence[4][3];
  int partner[4];
  int partnerFace[4];
  int mark = 0;
};

int LinkDetailOf(const TFlatPointerMap<int>& details, const TObjectHeader* vertex) {
  if (vertex == nullptr) return -1;
  const int* found = details.Find(vertex);
  return found == nullptr ? -1 : *found;
}

int LinkFaceOfEdgeAt(const TLinkDetail& d, int edgeIndex, int direction, int side) {
  if (edgeIndex < 0) return -1;
  int end = direction == 1 ? 1 : 2;
  if (side != 0) end = 3 - end;
  for (int f = 0; f < 4; ++f)
    if (d.edgeIndex[f] == edgeIndex && d.edgeEnd[f] == end) return f;
  return -1;
}

int LinkCommonEdgeAt(const TLinkDetail& d, int edgeIndex1, int direction1, int edgeIndex2,
                     int direction2) {
  int arriving = LinkFaceOfEdgeAt(d, edgeIndex1, direction1, 1);
  int leaving = LinkFaceOfEdgeAt(d, edgeIndex2, direction2, 0);
  if (arriving < 0 || leaving < 0) return -1;
  return OppositeCorner(arriving, leaving);
}

// The faces of the vertex's detail, in the order the details description
// gives them; false for a valency above 4.
bool LinkDetailOfVertex(TLinkDetail& d, const TObjectPositions& positions,
                        const TObjectHeader* vertex) {
  if (TVertex::Valency(vertex) > 4) return false;
  TVertexEdgeEnd records[4];
  ReadVertexEdgeEnds(vertex, positions, records);
  for (int face = 0; face < 4; ++face) {
    d.edgeIndex[face] = records[face].index;
    d.edgeEnd[face] = records[face].end;
    d.partner[face] = -1;
    d.partnerFace[face] = -1;
    for (int p = 0; p < 3; ++p) d.correspondence[face][p] = -1;
  }
  return true;
}

// Sets a correspondence unless it already holds the value; false for another
// value already there (the details description refuses it with a message).
bool LinkSetOnce(TLinkDetail& d, int face, int position, int value) {
  if (d.correspondence[face][position] == value) return true;
  if (d.correspondence[face][position] != -1) return false;
  d.correspondence[face][position] = value;
  return true;
}

// One passage of a cell's word: its edge, direction and the edge's position.
struct TLinkPassage {
  const TObjectHeader* edge = nullptr;
  int direction = 0;
  int edgeIndex = -1;
};

// Glues the detail at the start of passage i to the detail at its end, as the
// details description does; false where the description would complain.
bool LinkGlueAlongCell(std::vector<TLinkDetail>& details, const TFlatPointerMap<int>& detailOf,
                       const std::vector<TLinkPassage>& word, std::size_t i) {
  const std::size_t length = word.size();
  const TLinkPassage& passage = word[i];
  const TLinkPassage& previous = word[(i + length - 1) % length];
  const TLinkPassage& next = word[(i + 1) % length];
  if (passage.edge == nullptr) return false;
  const int d = passage.direction;
  const int a = LinkDetailOf(detailOf, TEdge::End(passage.edge, 1, d).Object());
  const int b = LinkDetailOf(detailOf, TEdge::End(passage.edge, 2, d).Object());
  if (a < 0 || b < 0) return false;
  const int edgeIndex = passage.edgeIndex;
  TLinkDetail& da = details[static_cast<std::size_t>(a)];
  TLinkDetail& db = details[static_cast<std::size_t>(b)];
  int positionA = LinkCommonEdgeAt(da, previous.edgeIndex, previous.direction, edgeIndex, d);
  int positionB = LinkCommonEdgeAt(db, edgeIndex, d, next.edgeIndex, next.direction);
  int faceA = LinkFaceOfEdgeAt(da, edgeIndex, d, 0);
  int faceB = LinkFaceOfEdgeAt(db, edgeIndex, d, 1);
  if (positionA < 0 || positionB < 0 || faceA < 0 || faceB < 0) return false;
  if (!LinkSetOnce(da, faceA, positionA, positionB)) return false;
  if (!LinkSetOnce(db, faceB, positionB, positionA)) return false;
  da.partnerFace[faceA] = faceB;
  db.partnerFace[faceB] = faceA;
  da.partner[faceA] = b;
  db.partner[faceB] = a;
  return true;
}

bool LinkFaceMapIsEven(const TLinkDetail& d, int face) {
  const int* map = d.correspondence[face];
  int inversions = (map[0] > map[1]) + (map[0] > map[2]) + (map[1] > map[2]);
  return inversions % 2 == 0;
}

}  // namespace

int OrientabilityFromVertexLinks(const TComplex& spine) {
  const TObjectManager& objects = spine.Objects();
  const TObjectPositions positions = PositionsInList(objects);
  std::vector<TLinkDetail> details;
  TFlatPointerMap<int> detailOf;
  TStopPoll poll;
  for (int k = 0; k < objects.Count(); ++k) {
    poll.Step();
    const TObjectHeader* vertex = objects.At(k);
    if (ObjectKind(vertex) != kVertexKind) continue;
    // A vertex listed twice would leave a detail unglued.
    if (detailOf.Find(vertex) != nullptr) return -1;
    details.emplace_back();
    if (!LinkDetailOfVertex(details.back(), positions, vertex)) return -1;
    detailOf[vertex] = static_cast<int>(details.size()) - 1;
  }
  if (details.empty()) return -1;
  std::vector<TLinkPassage> word;
  for (int k = 0; k < objects.Count(); ++k) {
    poll.Step();
    const TObjectHeader* cell = objects.At(k);
    if (ObjectKind(cell) != kCellKind) continue;
    // The word is read once; each passage looks at its neighbours' edges.
    word.clear();
    const int length = TCell::BoundaryLength(cell);
    for (int i = 0; i < length; ++i) {
      poll.Step();
      TLinkPassage passage;
      passage.edge = TCell::PassageAt(cell, i, &passage.direction).Object();
      passage.edgeIndex = PositionIn(positions, passage.edge);
      word.push_back(passage);
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
      poll.Step();
      if (!LinkGlueAlongCell(details, detailOf, word, i)) return -1;
    }
  }
  // Every face glued with all three correspondences, or the description
  // would complain.
  for (const TLinkDetail& d : details)
    for (int f = 0; f < 4; ++f) {
      if (d.partner[f] < 0 || d.partnerFace[f] == -1) return -1;
      for (int p = 0; p < 3; ++p)
        if (d.correspondence[f][p] == -1) return -1;
    }
  details.front().mark = 1;
  std::vector<int> marked{0};
  while (!marked.empty()) {
    poll.Step();
    const int at = marked.back();
    marked.pop_back();
    const TLinkDetail& d = details[static_cast<std::size_t>(at)];
    for (int face = 0; face < 4; ++face) {
      TLinkDetail& partner = details[static_cast<std::size_t>(d.partner[face])];
      int wanted = LinkFaceMapIsEven(d, face) ? 3 - d.mark : d.mark;
      if (partner.mark == 0) {
        partner.mark = wanted;
        marked.push_back(d.partner[face]);
      } else if (partner.mark != wanted) {
        return 0;
      }
    }
  }
  return 1;
}
