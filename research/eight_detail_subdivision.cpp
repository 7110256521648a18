// The eight-detail subdivision.
//
// Dually, a special spine is a singular triangulation: one detail
// (tetrahedron) per vertex, glued face to face along the edges. The
// subdivision cuts every tetrahedron into eight: a ring of four details
// (ring detail i sits at face i of the old tetrahedron and carries that face's
// middle) and four outer details (one at each corner), glued to each other
// inside the block. A face of the old tetrahedron is thereby cut into four
// triangles: the ring detail's face and one face of each of the three outer
// details at its corners. A gluing of two old faces with the corner
// correspondence (c0, c1, c2) becomes four gluings: ring to ring, and the
// outer detail at position j to the outer detail at position c_j of the
// other face, all with the same correspondence. The result triangulates the
// same manifold with the same punctures, so its dual spine has eight times
// the vertices and the same first homology.
//
// Cost: the gluing of the blocks is linear in the size of the source; the
// spine built from the subdivided details at the end (BuildSpine) costs more
// and dominates: measured, the whole grows faster than linearly, 18 to 24
// times the time for 8 times the vertices (bench/research_drivers_bench.cpp).
#include "research/eight_detail_subdivision.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/stop_poll.h"
#include "model/detail.h"
#include "model/detail_corners.h"
#include "model/details_description.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "shell/document_spine.h"

namespace {

// The outer details at the three positions of each old face.
constexpr int kOuterDetail[4][3] = {{7, 6, 5}, {6, 7, 4}, {5, 4, 7}, {4, 5, 6}};

// Every detail of a block is glued inside it with this correspondence.
constexpr int kBlockTriple[3] = {1, 0, 2};

void GlueBlock(const std::vector<TObjectHeader*>& block) {
  auto glue = [&block](int first, int firstSlot, int second, int secondSlot) {
    GlueDetailsSymmetric(block[static_cast<std::size_t>(first)], firstSlot,
                         block[static_cast<std::size_t>(second)], secondSlot, kBlockTriple[0],
                         kBlockTriple[1], kBlockTriple[2], 1);
  };
  // The ring.
  glue(0, CornerPairSignByFlag(0, 1, 1), 3, CornerPairSign(2, 3, 1));
  glue(3, CornerPairSignByFlag(2, 3, 1), 1, CornerPairSign(1, 0, 1));
  glue(1, CornerPairSignByFlag(1, 0, 1), 2, CornerPairSign(3, 2, 1));
  glue(2, CornerPairSignByFlag(3, 2, 1), 0, CornerPairSign(0, 1, 1));
  // The outer details, one face each.
  glue(0, 1, 5, 1);
  glue(1, 0, 4, 0);
  glue(2, 3, 7, 3);
  glue(3, 2, 6, 2);
}

// The face of the detail that holds the given end of the edge at that list
// position; -1 when none.
int FaceAtEdgeEnd(const TObjectHeader* detail, int edgeIndex, int end) {
  const TDetail* d = TDetail::Of(detail);
  if (d == nullptr) return -1;
  for (int face = 0; face < 4; ++face) {
    if (d->edgeIndex[face] == edgeIndex && d->edgeEnd[face] == end) return face;
  }
  return -1;
}

}  // namespace

int BuildEightDetailSubdivision(TSpine& target, const TComplex& source) {
  TStopPoll poll(256);
  TDetailsDescription old;
  {
    TStatusSuppressionScope quiet;
    if (old.FromSpine(source) == 0) return 0;
  }
  const int count = old.DetailCount();
  TDetailsDescription subdivided;
  std::vector<std::vector<TObjectHeader*>> blocks(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    poll.Step();
    for (int i = 0; i < 8; ++i) blocks[static_cast<std::size_t>(k)].push_back(subdivided.NewDetail());
    GlueBlock(blocks[static_cast<std::size_t>(k)]);
  }
  // The block of each source vertex: the position of its detail.
  std::unordered_map<const TObjectHeader*, int> blockOfVertex;
  for (int k = 0; k < count; ++k) {
    blockOfVertex.try_emplace(TDetail::Vertex(old.DetailAt(k).Object()).Object(), k);
  }
  auto blockOf = [&blockOfVertex](const THandle& vertex) {
    auto found = blockOfVertex.find(vertex.Object());
    return found == blockOfVertex.end() ? -1 : found->second;
  };
  const TObjectManager& objects = source.Objects();
  for (int position = 0; position < objects.Count(); ++position) {
    poll.Step();
    TObjectHeader* edge = objects.At(position);
    if (ObjectKind(edge) != kEdgeKind) continue;
    const int p = blockOf(TEdge::End(edge, 1));
    const int q = blockOf(TEdge::End(edge, 2));
    if (p < 0 || q < 0) return 0;
    const TObjectHeader* first = old.DetailAt(p).Object();
    const TObjectHeader* second = old.DetailAt(q).Object();
    const int f1 = FaceAtEdgeEnd(first, position, 1);
    const int f2 = FaceAtEdgeEnd(second, position, 2);
    if (f1 < 0 || f2 < 0) return 0;
    int c[3];
    TDetail::FaceCorrespondences(first, f1, &c[0], &c[1], &c[2]);
    const auto& blockP = blocks[static_cast<std::size_t>(p)];
    const auto& blockQ = blocks[static_cast<std::size_t>(q)];
    GlueDetailsSymmetric(blockP[static_cast<std::size_t>(f1)], f1, blockQ[static_cast<std::size_t>(f2)],
                         f2, c[0], c[1], c[2], 1);
    for (int j = 0; j < 3; ++j) {
      GlueDetailsSymmetric(blockP[static_cast<std::size_t>(kOuterDetail[f1][j])], f1,
                           blockQ[static_cast<std::size_t>(kOuterDetail[f2][c[j]])], f2, c[0], c[1],
                           c[2], 1);
    }
  }
  TSuppressObjectNamesScope numbersOnly(1);
  TStatusSuppressionScope quiet;
  return subdivided.BuildSpine(target, 1);
}

namespace {

TExperimentResult RunEightDetailSubdivision(TExperimentRun& run) {
  if (!run.Arguments().empty()) {
    return ExperimentUsageError("eight-detail-subdivision takes no arguments (the spine comes on standard input)");
  }
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (const std::string refused = ReadConnectedSpine(run.Input(), document); !refused.empty()) {
    return ExperimentRefused(refused);
  }
  TSpine& source = document.Spine();
  if (source.Objects().CountOfKind(kVertexKind) == 0) {
    return ExperimentRefused("the spine has no vertices: there is nothing to subdivide");
  }
  TSpine target;
  if (BuildEightDetailSubdivision(target, source) == 0) {
    return ExperimentRefused("the spine is not special: its details do not close up, so it cannot be subdivided");
  }
  run.Report(CellPresentationText(target));
  return ExperimentDone();
}

}  // namespace

TExperimentDriver EightDetailSubdivisionExperiment() {
  return {"eight-detail-subdivision", "",
          "replaces every vertex of the spine on standard input by eight; prints the new spine",
          true, RunEightDetailSubdivision};
}
