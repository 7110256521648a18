// The triangulation of a closed 3-manifold that the hyperbolic volume engine
// works on: tetrahedra, their face gluings, the edges with their orders and
// one real parameter per edge, and the local moves that simplify it.
//
// Darts. Each tetrahedron has four faces u, v, w, x (0..3); an edge of it is
// the meeting of two faces, and a dart is such an edge with a direction, the
// ordered pair (tail face, head face). Dart number = 12 x tetrahedron + code:
//   code  0 uv  1 vu  2 wx  3 xw  4 uw  5 wu  6 xv  7 vx  8 ux  9 xu 10 vw 11 wv
// code xor 1 reverses a dart, code xor 2 is the opposite edge, code / 2 the
// undirected local edge (uv, wx, uw, xv, ux, vw), code / 4 the pair of
// opposite edges. RotateDart(d, 1) is the next dart with the same tail.
//
// The gluing is the permutation next of the darts: next(d) is the following
// dart around the same edge of the triangulation, in the tetrahedron across
// the tail face of d, and next(next(d) xor 1) = d xor 1 always holds.
//
// Moves change the gluing on a copy of the store's arrays and are refused
// (the store left exactly as it was) when the result would not be a valid
// closed triangulation. An edge that survives a move keeps its parameter; a
// new edge starts at 0. Cost: every move rebuilds the edge list, linear in
// the number of tetrahedra.
#pragma once

#include <array>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "invariants/hyperbolic/engine_messages.h"
#include "invariants/hyperbolic/tetrahedron_formulas.h"

// The dart tables, inline: the moves and the solver read them in their
// innermost loops.
inline constexpr int kEngineDartTail[12] = {0, 1, 2, 3, 0, 2, 3, 1, 0, 3, 1, 2};
inline constexpr int kEngineDartHead[12] = {1, 0, 3, 2, 2, 0, 1, 3, 3, 0, 2, 1};
inline constexpr int kEngineRotateOne[12] = {4, 6, 3, 3, 4, 6, 3, 3, -8, -6, -9, -9};
inline constexpr int kEngineRotateTwo[12] = {-8, -9, -9, -6, 4, 3, 3, 6, 4, 3, 3, 6};

inline int DartTail(int dart) { return kEngineDartTail[dart % 12]; }
inline int DartHead(int dart) { return kEngineDartHead[dart % 12]; }
inline int RotateDart(int dart, int type) {
  if (type == 1) return dart + kEngineRotateOne[dart % 12];
  if (type == 2) return dart - kEngineRotateTwo[dart % 12];
  return dart;
}
// The dart with tail face a and head face b (a != b, both 0..3).
int DartFromLetters(int a, int b);

struct TEngineEdge {
  int dart = 0;        // representative dart
  int order = 0;       // number of tetrahedron edges around it
  double parameter = 0.0;
};

class TTriangulationStore {
 public:
  explicit TTriangulationStore(TEngineMessages& messages) : messages_(&messages) {}
  // A copy has the same triangulation, with room to grow (see the source).
  TTriangulationStore(const TTriangulationStore& other);
  TTriangulationStore(TTriangulationStore&&) = default;
  TTriangulationStore& operator=(const TTriangulationStore&) = default;
  TTriangulationStore& operator=(TTriangulationStore&&) = default;
  ~TTriangulationStore() = default;

  void Clear();
  // Exchanges the two stores' contents, work space included, without
  // allocating (std::swap's moves would allocate for the work space).
  void Swap(TTriangulationStore& other) noexcept;

  // Builds the gluing from a dart-cycle list (each edge's darts in order
  // around it, then -1; -2 ends the list). Tetrahedra 0..max dart / 12.
  // False when the list is malformed (a dart listed twice, a dart or its
  // reverse never listed); the store is then empty.
  bool BuildFromDartCycles(const std::vector<int>& list);
  // Builds a closed triangulation from two gluing tables of n tetrahedra:
  // face w of tetrahedron i (face u when signs[i] >= 1) is glued to face u
  // (face w when signs[first[i]] >= 1) of tetrahedron first[i] along the
  // darts wu and uw, and face v of i to face x of second[i] along vx and xv.
  // Then edges are contracted while one can be and the triangulation is
  // simplified. Returns 1; 0 (the store unchanged) when the tables do not
  // glue every face exactly once or the gluing is inconsistent.
  int BuildFromGluingTables(const std::vector<int>& first, const std::vector<int>& second,
                            const std::vector<int>& signs);
  // Says "The thickened spine has N boundary sphere(s)" with N = edges -
  // tetrahedra, the vertex count of a closed triangulation, each vertex
  // being a boundary sphere of the dual spine's thickening; nothing without
  // tetrahedra.
  void BoundarySphereReport();
  // The dart-cycle list of the current triangulation, edges in list order.
  std::vector<int> WriteDartCycles() const;
  // Walks every edge cycle and checks that the face gluings are consistent
  // maps of triangles; the number of cycles, or 0 when a test fails.
  int CheckGluingConsistency() const;

  int TetrahedronCount() const { return static_cast<int>(tetrahedra_.size()); }
  // The connected pieces (tetrahedra joined across faces): their number, and
  // in component the piece of every tetrahedron position, pieces numbered in
  // the order of their first positions. Linear.
  int Components(std::vector<int>& component) const;
  int EdgeCount() const { return static_cast<int>(edges_.size()); }
  // The live tetrahedron at a position (0..count - 1), as its first dart.
  int TetrahedronDart(int position) const { return 12 * tetrahedra_[static_cast<std::size_t>(position)]; }
  int Next(int dart) const { return next_[static_cast<std::size_t>(dart)]; }
  // The number of tetrahedron ids handed out (live or removed) since the
  // store was last built: it grows with every move.
  int IdCapacity() const { return static_cast<int>(next_.size() / 12); }
  // The position of a live tetrahedron's id in the list, -1 when removed.
  int PositionOf(int dart) const { return position_[static_cast<std::size_t>(dart / 12)]; }
  // The edge-list position of the undirected edge of a dart.
  int EdgeOf(int dart) const { return edgeClass_[static_cast<std::size_t>(dart / 2)] >> 1; }
  // The oriented class of a dart: 2 x edge + orientation.
  int OrientedClass(int dart) const {
    return (dart & 1) ^ edgeClass_[static_cast<std::size_t>(dart / 2)];
  }
  TEngineEdge& Edge(int position) { return edges_[static_cast<std::size_t>(position)]; }
  const TEngineEdge& Edge(int position) const { return edges_[static_cast<std::size_t>(position)]; }
  // The parameters of a tetrahedron read from a dart d of it: the edges of
  // d, d xor 2, RotateDart(d, 1) and its xor 2, RotateDart(d, 2) and its xor 2.
  TTetrahedronParameters TetrahedronParameters(int dart) const;
  void SetAllParameters(double value);
  // The orientation (+1 or -1) the solver gives the tetrahedron of a dart:
  // in a structure a tetrahedron may lie turned inside out, its dihedral
  // angles then counting negatively around its edges. Every tetrahedron
  // starts positive, and so does every one a move creates.
  // A turned tetrahedron's angle at local edge k (parameter order) adds
  // -theta, or 2 pi - theta when bit k of its wide-angle mask is set (an
  // angle that was near pi where the tetrahedron was turned).
  int Orientation(int dart) const { return orientation_[static_cast<std::size_t>(dart / 12)] > 0 ? 1 : -1; }
  int WideAngleMask(int dart) const {
    const int value = orientation_[static_cast<std::size_t>(dart / 12)];
    return value > 0 ? 0 : -value - 1;
  }
  void SetOrientation(int dart, int sign, int wideAngleMask = 0) {
    orientation_[static_cast<std::size_t>(dart / 12)] = sign < 0 ? -1 - (wideAngleMask & 63) : 1;
  }
  void ResetOrientations();

  // Numbers the vertices of the triangulation; ends receives, for every
  // oriented edge class, the vertex at its head end. Warns when the count
  // differs from edges - tetrahedra (a vertex link that is not a sphere).
  int LabelVertices(std::vector<int>& ends) const;
  // The same numbering without the warning.
  int NumberVertices(std::vector<int>& ends) const {
    std::vector<int> work;
    return NumberVertices(ends, work);
  }

  // ---- Moves: each returns a dart of the new configuration, or -1. ----
  int TwoThreeMove(int dart);
  int ThreeTwoMove(int dart);
  int TwoZeroMove(int dart);
  // The 4-4 move on an edge of order 4 around four different tetrahedra:
  // the octahedron they form is split along another diagonal. Returns a dart
  // on the new edge of order 4 (moving it again gives the third diagonal).
  int FourFourMove(int dart);
  // Removes an edge of order 1: 1 when the triangulation changed, 0 when no
  // reduction applied (the store is then unchanged).
  int ReduceOrderOneEdge(int dart);
  // Contracts an edge whose two ends are different vertices, around
  // different tetrahedra: each tetrahedron around it is flattened onto its
  // two faces across the opposite edge, and the vertex count drops by one.
  // Returns a dart of a tetrahedron left, or -1 (the store unchanged) when
  // the edge does not qualify or the result would not be a closed
  // triangulation with one vertex less.
  int ContractEdge(int dart);
  // Contracts the first edge in list order that ContractEdge accepts;
  // 1 when one was contracted.
  int ContractOneEdge();
  // Looks, before a 2-0 move (mode 2) or a contraction (mode 1) on the edge
  // of the dart, for faces of the tetrahedra around the edge glued to one
  // another so that the move would squeeze a lens space L(3, k) out of the
  // manifold; each one found is said ("L(3, 1) summand", with ";" in mode 1)
  // and remembered. Returns the number found.
  int CheckLensSummand(int dart, int mode);
  // A move met a lens-space summand (L(2, 1) or L(3, k)): the manifold is a
  // connected sum with a lens space, which has no hyperbolic structure, and
  // the triangulation left no longer carries that summand.
  bool LensSummandFound() const { return lensSummand_; }
  // Low-order reductions (orders 1, 2, 3) while they apply; the number made.
  // Each one removes at least one tetrahedron, so the loop ends.
  int ReduceLowOrderEdges();
  // 4-4 moves that are followed by low-order reductions (one or two turns of
  // the octahedron), kept only then; the number of moves kept. Each kept one
  // removes a tetrahedron, so the search ends.
  int FourFourSearch();
  // Whether a 4-4 move at the edge of order 4 of the dart, to either of the
  // octahedron's other two diagonals, could leave an edge of order 3 or less
  // (true also when one is there already). False means that the search's
  // trial of that edge would find nothing to reduce.
  bool FourFourMayLeaveLowOrderEdge(int dart) const;
  // Low-order reductions, the 4-4 search and edge contractions while any of
  // them helps, then edges sorted from the highest order down.
  void SimplifyTriangulation();
  // The edge list sorted by order, highest first (the last has the lowest).
  void SortEdgesByOrder();

 private:
  struct TState {
    // next, the classes (edgeClass_), the position of each id (-1 when
    // removed) and the live ids in list order, one after the other: one
    // buffer to fill.
    std::vector<int> arrays;
    std::size_t ids = 0;
    std::size_t live = 0;
    std::vector<TEngineEdge> edges;  // the edge list as it was
    std::span<const int> Next() const { return {arrays.data(), 12 * ids}; }
    std::span<const int> Classes() const { return {arrays.data() + 12 * ids, 6 * ids}; }
    std::span<const int> Position() const { return {arrays.data() + 18 * ids, ids}; }
    std::span<const int> Tetrahedra() const { return {arrays.data() + 19 * ids, live}; }
  };
  // Work space of the moves, kept from move to move so that a move allocates
  // nothing once the store has grown; a copy of the store starts without it.
  struct TScratch {
    TScratch() = default;
    TScratch(const TScratch&) {}
    TScratch(TScratch&&) = default;
    TScratch& operator=(const TScratch&) { return *this; }
    TScratch& operator=(TScratch&&) = default;
    ~TScratch() = default;
    void Swap(TScratch& other) noexcept {
      classes.swap(other.classes);
      parameters.swap(other.parameters);
      sortFrom.swap(other.sortFrom);
      vertexWork.swap(other.vertexWork);
      ends.swap(other.ends);
      candidateEnds.swap(other.candidateEnds);
      candidates.swap(other.candidates);
      edges.swap(other.edges);
      saved.swap(other.saved);
      std::swap(savedDepth, other.savedDepth);
    }
    // classes and sortFrom also serve CompactIds and a restore in between.
    std::vector<int> classes;         // old classes by position, during a rebuild
    std::vector<double> parameters;   // old parameters by edge, during a rebuild
    std::vector<int> sortFrom;        // SortEdgesByOrder's old positions
    std::vector<int> vertexWork;      // NumberVertices' corners
    std::vector<int> ends;            // ContractEdge's vertex ends
    std::vector<int> candidateEnds;   // ContractOneEdge's vertex ends
    std::vector<int> candidates;      // ContractOneEdge's edges to try
    std::vector<TEngineEdge> edges;   // RestoreInPlace's old edge list
    std::deque<TState> saved;         // slots of TSavedState; a deque keeps them in place
    std::size_t savedDepth = 0;       // slots in use
  };
  // The state saved at the start of a move, held in a slot of the work space
  // while this object lives (moves nest: a reduction saves, then the moves
  // it makes save again).
  class TSavedState {
   public:
    explicit TSavedState(TTriangulationStore& store);
    ~TSavedState() { --store_.scratch_.savedDepth; }
    TSavedState(const TSavedState&) = delete;
    TSavedState& operator=(const TSavedState&) = delete;
    operator const TState&() const { return state_; }

   private:
    TTriangulationStore& store_;
    TState& state_;
  };
  int NewTetrahedron();
  void RemoveTetrahedron(int dart);
  void Glue(int a, int b);
  // For a move: faces lists (old outer face dart, new face dart) pairs; the
  // dart of a new face in the place of an old dart, and the gluing of every
  // new face to what its old face was glued to.
  void GlueOuterFaces(std::span<const std::array<int, 2>> faces);
  bool SameTetrahedron(int a, int b) const { return a / 12 == b / 12; }
  bool DistinctAround(int dart, int order) const;
  // Checks the gluing after a move; on failure restores the saved state.
  bool FinishMove(const TState& saved);
  // FinishMove's rebuild of the edge list (in the order of RebuildAllEdges)
  // that also carries the parameters over and tests the gluing (a closed
  // triangulation, consistent as CheckGluingConsistency tests it), in one
  // walk of the cycles; false when a test fails (the edge list is then
  // half-built).
  bool RebuildEdgesCarryingParameters();
  void Save(TState& state) const;
  // The saved gluing, its edges rebuilt; each edge takes the saved parameter
  // of the first of its local edges that had one (not NaN), 0 when none had.
  void Restore(const TState& state);
  // Restore's edge list rebuilt from the saved classes, without walking the
  // cycles; false (the edge list and classes then half-made) when a live
  // local edge has no saved edge.
  bool RestoreEdgesFromClasses(const TState& state);
  // Its renaming of the edges, from the classes in place; saved is the edge
  // list the classes name.
  bool RenameEdgesInWalkOrder(const std::vector<TEngineEdge>& saved);
  // What a restore of the state as it is now leaves (the same gluing, the
  // edges renamed in walk order, NaN parameters at 0), without the copies.
  void RestoreInPlace();
  void RebuildAllEdges();
  void CreateEdgeClass(int dart);
  void CompactIds();
  // Joins the corners of the tetrahedra (parent: 4 per position, a
  // union-find forest) into the vertices; the number of classes left, or 1
  // as soon as they are down to one when stopAtOne.
  std::size_t JoinCorners(std::span<int> parent, bool stopAtOne) const;
  // Whether the triangulation has exactly one vertex (NumberVertices would
  // return 1); work is scratch space.
  bool HasOneVertex(std::vector<int>& work) const;
  // LabelVertices without the warning; work is scratch space.
  int NumberVertices(std::vector<int>& ends, std::vector<int>& work) const;
  // The k of every lens space L(3, k) that a 2-0 move (mode 2) or a
  // contraction (mode 1) on the edge of the dart would squeeze out.
  std::vector<int> LensSummandsAround(int dart, int mode) const;
  void ReportLensSummands(const std::vector<int>& summands, int mode);

  TEngineMessages* messages_;
  std::vector<int> next_;
  std::vector<int> tetrahedra_;
  std::vector<int> position_;
  // Per undirected local edge (6 per id); -1 unset, and always -1 for an id
  // that is not live, so that passes over the classes need only visit the
  // live tetrahedra however many ids the moves have handed out.
  std::vector<int> edgeClass_;
  std::vector<TEngineEdge> edges_;
  std::vector<int> orientation_;  // per id
  bool lensSummand_ = false;
  // Every face of a live tetrahedron is glued to its partner by a map that
  // reverses the turn of its corners (the test of CheckGluingConsistency
  // holds at every dart, not only at the darts its walk meets). Set by
  // BuildFromDartCycles when it holds; a move keeps it (see
  // RebuildEdgesCarryingParameters), so a move need not test it again.
  bool facesConsistent_ = false;
  // The edge list and classes are as a restore of the current state followed
  // by SortEdgesByOrder would leave them, but for NaN parameters (which a
  // restore turns into 0): the edges in the order of a walk over the live
  // tetrahedra, each represented by the first even dart met, stably sorted
  // by order. Set when a move's rebuild succeeds, cleared when a move starts
  // and by every rebuild or restore; CompactIds keeps it (the positions and
  // codes, and so the walk, stay as they were).
  bool walkOrdered_ = false;
  TScratch scratch_;
};
