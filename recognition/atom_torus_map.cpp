#include "recognition/atom_torus_map.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "foundation/private_heap.h"
#include "foundation/stop_poll.h"
#include "model/complex.h"
#include "model/edge_labels.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/work_heap_scope.h"
#include "moves/boundary_gluing_matrix.h"
#include "moves/torus_coordinates.h"
#include "recognition/atom_table.h"
#include "recognition/spine_symmetries.h"

namespace {

// Labels 2 and 3 of the torus close up at every vertex: each side of the
// torus received its partner's curves.
bool CarriesClosedCurves(const TComplex& surface) {
  const TObjectManager& objects = surface.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* object = objects.At(i);
    if (ObjectKind(object) != kVertexKind) continue;
    int sums[4];
    VertexLabelBalance(object, sums);
    if (sums[2] != 0 || sums[3] != 0) return false;
  }
  return true;
}

// The record torus and matrix of every torus of the copy under the map (the
// record's curves are carried into labels 2 and 3); false when a torus goes
// to no torus of the record.
bool ReadTorusImages(const TSidePartners& sides, const TSymmetryMap& map, std::vector<TTorusImage>& images) {
  TSpine& piece = sides.a;
  TSpine& own = sides.b;
  std::vector<int> torusOrdinal(static_cast<std::size_t>(own.CountBoundaries(0)), -1);
  int tori = 0;
  for (std::size_t j = 0; j < torusOrdinal.size(); ++j) {
    if (own.BoundarySurfaceClass(own.BoundarySurfaceAt(static_cast<int>(j))) == 2) torusOrdinal[j] = tori++;
  }
  // Curves left by an earlier map would pass for this map's.
  for (int k = 0; k < piece.CountBoundaries(0); ++k) {
    TComplex* surface = piece.BoundarySurfaceAt(k);
    surface->ResetEdgeLabels(2);
    surface->ResetEdgeLabels(3);
  }
  MapBoundaryComponents(sides, map);
  const std::vector<int> target = CompareSpinesUnderSymmetry(sides, map);
  images.assign(target.size(), TTorusImage{});
  for (std::size_t k = 0; k < target.size(); ++k) {
    const TComplex* surface = piece.BoundarySurfaceAt(static_cast<int>(k));
    if (piece.BoundarySurfaceClass(surface) != 2) continue;
    const int j = target[k];
    if (j < 0 || j >= static_cast<int>(torusOrdinal.size()) || torusOrdinal[static_cast<std::size_t>(j)] < 0)
      return false;
    // The gluing matrix of the torus has the record's curves as its columns,
    // written in the piece's basis: it is B^-1.
    images[k].recordTorus = torusOrdinal[static_cast<std::size_t>(j)];
    int m[4] = {0, 0, 0, 0};
    if (!CarriesClosedCurves(*surface)) continue;
    if (SpineBoundaryGluingMatrix(*surface, m) != 1) continue;  // no basis on this torus
    // The record's curves must come over as a basis: anything else means the
    // sides were not all matched, and a slope read through it would be wrong.
    const std::int64_t det = std::int64_t{m[0]} * m[3] - std::int64_t{m[1]} * m[2];
    if (det != 1 && det != -1) continue;
    QuadInvertUnimodular(images[k].toRecord, TIntQuad{m[0], m[1], m[2], m[3]});
    images[k].hasMatrix = true;
  }
  return true;
}

// The bases of the tori are coherent with one orientation of each spine, so
// a map that keeps the orientation keeps it on every torus.
bool PreservesOrientation(const std::vector<TTorusImage>& images) {
  for (const TTorusImage& image : images) {
    if (image.hasMatrix && QuadDet(image.toRecord) != 1) return false;
  }
  return true;
}

// Builds the record's spine, thickened and with its boundary coordinates,
// in the current heap; false when it has none or it does not thicken.
bool BuildRecordTorusSpine(const TTableRecord& record, TSpine& own) {
  if (record.BuildSpine(own) != 1) return false;
  own.SplitIntoComponents();
  if (own.Thicken(1) != 1) return false;
  SetBoundaryCoordinates(own);
  return true;
}

// The spines of the records of the process's atom table, kept for the
// process in a heap context of their own: a census meets a few records many
// times, and building one (its thickening and its coordinates) costs four
// copies of it. The torus images only read the record's spine (the curves go
// onto the piece), so the kept spine is used as it is, one caller at a time;
// the symmetry search renumbers it, which gives it the numbers it was kept
// with. The spines are never torn down; the store is made once and lives as
// long as the process.
class TRecordTorusSpines {
 public:
  TRecordTorusSpines() { context_.Create(); }

  // Calls use (TSpine&) with the record's spine and answers true; false,
  // without the call, when the record has no spine or it does not thicken
  // (BuildRecordTorusSpine). Records of another table, a caller whose heap
  // contexts are nested as deep as they go, and records met after the store
  // is full get a spine built in the current heap for them alone.
  template <typename TUse>
  bool Use(const TTableRecord& record, TUse&& use) {
    const TAtomTable* table = LoadedAtomTable();
    const bool kept = table != nullptr && table->Count() > 0 && &record >= table->Record(0) &&
                      &record <= table->Record(table->Count() - 1);
    if (kept && HeapContextDepth() < kHeapContextSavedLevels) {
      std::lock_guard<std::mutex> lock(mutex_);
      auto found = spines_.find(&record);
      if (found == spines_.end() && spines_.size() < kMaxKeptSpines)
        found = spines_.emplace(&record, Build(record)).first;
      if (found != spines_.end()) {
        if (found->second == nullptr) return false;
        use(*found->second);
        return true;
      }
    }
    TSpine own;
    if (!BuildRecordTorusSpine(record, own)) return false;
    use(own);
    return true;
  }

 private:
  // A census that meets a great many different records would otherwise keep
  // a spine for each for the rest of the process; past this many, a record's
  // spine is built for its caller alone, as for a record of another table.
  static constexpr std::size_t kMaxKeptSpines = 1024;

  // The spine in the store's own context, numbered as the symmetry search
  // numbers it (its renumbering drops the objects' names, which live in this
  // heap); null when the record has none. A stop while it is built leaves
  // nothing kept.
  std::unique_ptr<TSpine> Build(const TTableRecord& record) {
    THeapContextGuard inStore(context_);
    auto spine = std::make_unique<TSpine>();
    if (!BuildRecordTorusSpine(record, *spine)) {
      spine.reset();
      return spine;
    }
    spine->Objects().Renumber();
    return spine;
  }

  THeapContext context_;
  std::mutex mutex_;
  std::unordered_map<const TTableRecord*, std::unique_ptr<TSpine>> spines_;
};

TRecordTorusSpines& RecordTorusSpines() {
  static TRecordTorusSpines* const store = new TRecordTorusSpines();
  return *store;
}

}  // namespace

int FindTorusImages(const TSpine& piece, const TTableRecord& record, std::vector<std::vector<TTorusImage>>& maps) {
  maps.clear();
  if (!piece.IsThickened() || !record.IsUsable()) return 0;
  std::vector<std::vector<TTorusImage>> preserving, reversing;
  {
    TWorkHeapScope heap;
    TSpine copy;
    piece.CopyTo(copy);
    const bool built = RecordTorusSpines().Use(record, [&](TSpine& own) {
      ThrowIfStopRequested();
      const TSymmetrySearch a(copy);
      const TSymmetrySearch b(own);
      TSymmetryMapList isomorphisms;
      FindSpineSymmetriesOnRecords(isomorphisms, a, b, 2);
      // The maps differ, the spines do not: their sides are read once.
      const TSidePartners sides(copy, own);
      for (const TSymmetryMap& map : isomorphisms) {
        ThrowIfStopRequested();
        std::vector<TTorusImage> found;
        if (!ReadTorusImages(sides, map, found)) continue;
        (PreservesOrientation(found) ? preserving : reversing).push_back(std::move(found));
      }
    });
    if (!built) return 0;
  }
  if (preserving.empty() && reversing.empty()) return 0;
  maps = std::move(preserving);
  for (std::vector<TTorusImage>& found : reversing) maps.push_back(std::move(found));
  return 1;
}
