// The boundary graph of a details description.
//
// Let (D, F) be a free face and s one of its sides, the side opposite the
// corner c at position p of F. Inside the detail D the side s is an edge of
// the tetrahedron shared by exactly two faces: F and the face c (opposite the
// corner c), in which s lies opposite the corner F. If face c is free, the
// neighbour across s is (D, c). Otherwise we pass through the gluing of face
// c into the partner detail, where s lies opposite the corner at the
// corresponding position of the partner face, and go on in the same way.
// Every step turns once around the edge of the triangulation that s lies on,
// so the walk ends at the other free face at s after at most as many steps as
// there are faces; a bound on the steps guards against descriptions whose
// gluings are not complete.
#include "presentations/details/boundary_graph.h"

#include <unordered_map>

#include "foundation/stop_poll.h"
#include "model/detail.h"
#include "presentations/details/details_reader.h"

namespace {

struct TSideEnd {
  int detail = -1;  // position in the description
  int face = -1;
  int position = -1;
};

}  // namespace

int TBoundaryGraph::BuildFromText(const char* text) {
  vertices_.clear();
  sides_.clear();
  count_ = -1;
  edges_ = 0;
  built_ = false;
  if (text == nullptr || IsDetailsText(text) == 0) return 0;
  if (ParseDetails(details_, text, 2) == 0) return 0;
  Build();
  return 1;
}

int TBoundaryGraph::VertexCount() {
  if (count_ < 0) {
    int count = 0;
    for (int i = 0; i < details_.DetailCount(); ++i) {
      for (int f = 0; f < 4; ++f) {
        if (!TDetail::Partner(details_.DetailAt(i).Object(), f).IsValid()) ++count;
      }
    }
    count_ = count;
  }
  return count_;
}

void TBoundaryGraph::Build() {
  built_ = false;
  count_ = -1;
  vertices_.clear();
  sides_.clear();
  edges_ = 0;
  const int details = details_.DetailCount();
  std::unordered_map<const TObjectHeader*, int> positionOf;
  for (int i = 0; i < details; ++i) positionOf.emplace(details_.DetailAt(i).Object(), i);
  // The record of each free face, by detail and face.
  std::vector<std::array<int, 4>> recordOf(static_cast<std::size_t>(details), {-1, -1, -1, -1});
  TStopPoll poll(1024);
  for (int i = 0; i < details; ++i) {
    poll.Step();
    for (int f = 0; f < 4; ++f) {
      if (TDetail::Partner(details_.DetailAt(i).Object(), f).IsValid()) continue;
      TBoundaryGraphVertex vertex;
      vertex.index = static_cast<int>(vertices_.size());
      vertex.detail = i + 1;
      vertex.face = f;
      recordOf[static_cast<std::size_t>(i)][static_cast<std::size_t>(f)] = vertex.index;
      vertices_.push_back(vertex);
    }
  }
  count_ = static_cast<int>(vertices_.size());
  const int maxSteps = 4 * details + 4;
  for (TBoundaryGraphVertex& vertex : vertices_) {
    for (int p = 0; p < 3; ++p) {
      TSideEnd at{vertex.detail - 1, vertex.face, p};
      for (int step = 0; step < maxSteps; ++step) {
        poll.Step();
        const TObjectHeader* detail = details_.DetailAt(at.detail).Object();
        const int corner = TDetail::FaceCornerMap(at.face, at.position);
        const int next = corner;  // the other face at this side
        const int q = OppositeCorner(at.face, next);
        if (corner < 0 || q < 0) break;
        THandle partner = TDetail::Partner(detail, next);
        if (!partner.IsValid()) {
          vertex.neighbour[static_cast<std::size_t>(p)] =
              recordOf[static_cast<std::size_t>(at.detail)][static_cast<std::size_t>(next)];
          vertex.backPosition[static_cast<std::size_t>(p)] = q;
          break;
        }
        auto found = positionOf.find(partner.Object());
        const int partnerFace = TDetail::PartnerFace(detail, next);
        const int r = TDetail::Correspondence(detail, next, q);
        if (found == positionOf.end() || partnerFace < 0 || r < 0 || r > 2) break;
        at = {found->second, partnerFace, r};
      }
    }
  }
  // Each graph edge is met from both its ends; it is numbered at the first.
  sides_.assign(vertices_.size(), {-1, -1, -1});
  for (const TBoundaryGraphVertex& vertex : vertices_) {
    for (int p = 0; p < 3; ++p) {
      const int other = vertex.neighbour[static_cast<std::size_t>(p)];
      if (other < 0 || sides_[static_cast<std::size_t>(vertex.index)][static_cast<std::size_t>(p)] >= 0) continue;
      const int back = vertex.backPosition[static_cast<std::size_t>(p)];
      sides_[static_cast<std::size_t>(vertex.index)][static_cast<std::size_t>(p)] = edges_;
      if (back >= 0) sides_[static_cast<std::size_t>(other)][static_cast<std::size_t>(back)] = edges_;
      ++edges_;
    }
  }
  built_ = true;
}

bool TBoundaryGraph::IsTrivalent() const {
  for (const TBoundaryGraphVertex& vertex : vertices_) {
    for (int neighbour : vertex.neighbour) {
      if (neighbour < 0) return false;
    }
  }
  return true;
}

void TBoundaryGraph::CopyFrom(const TBoundaryGraph& source) {
  count_ = source.count_;
  edges_ = source.edges_;
  built_ = source.built_;
  vertices_ = source.vertices_;
  sides_ = source.sides_;
}
