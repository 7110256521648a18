/*
 * Finds the normal tori of a special spine one after another and hands each to a sink, with a
 * caption and a flag saying whether it should become the default choice. SearchNormalToriIntoList
 * binds the sink to a simplify move list: the spine searched is the list's component, and each
 * torus goes to the list's AddNormalTorus. SearchNormalTori builds the boundary tables once. It
 * then calls FindNextNormalTorus repeatedly with a single TSurfaceSearchState, which keeps the
 * degree and plates of the last torus so that each call resumes after it. The outcome reports how
 * many tori were found, whether the spine was not special, and whether the visit limit ended the
 * search.
 */
#include "invariants/normal_torus_list_search.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/string_table.h"
#include "invariants/normal_surface.h"
#include "invariants/surface_search.h"
#include "invariants/surface_spine_snapshot.h"
#include "invariants/tubed_boundary.h"
#include "model/spine.h"
#include "moves/simplify_move_list.h"

namespace {

constexpr int kCuttingCaptionId = 3045;  // "Cutting along normal torus"
constexpr int kListSearchPlateDegree = 254;

}  // namespace

TNormalTorusListSearch SearchNormalToriIntoList(TSimplifyMoveList& list, std::uint64_t visitLimit) {
  // A default may be chosen only while the list has none, which is when DefaultIndex returns -1.
  return SearchNormalTori(list.Component(), list.DefaultIndex() == -1, visitLimit,
                          [&list](std::vector<std::uint8_t> plates, std::string text, bool makeDefault) {
                            list.AddNormalTorus(std::move(plates), std::move(text), makeDefault);
                          });
}

TNormalTorusListSearch SearchNormalTori(TSpine& spine, bool mayChooseDefault, std::uint64_t visitLimit,
                                        const TNormalTorusSink& sink) {
  TNormalTorusListSearch outcome;
  if (spine.IsEmpty() || spine.IsSpecial(2) == 0) {
    outcome.notSpecial = true;
    return outcome;
  }
  // The tables that say how a torus lies against the boundary, built once.
  TSurfaceSpineSnapshot snapshot;
  TPlateGluing gluing;
  // An invalid_argument thrown while loading the snapshot or building the gluing is reported the
  // same way as a spine that is not special.
  try {
    snapshot.Load(spine);
    gluing.Build(snapshot);
  } catch (const std::invalid_argument&) {
    outcome.notSpecial = true;
    return outcome;
  }
  const int boundaryCount = gluing.BoundaryCount();
  // Tubed surfaces are built only when there is more than one boundary sphere. Otherwise the list
  // stays empty, and the search below receives null instead.
  const TTubedSurfaceList tubed = boundaryCount > 1 ? FindSurfacesBySides(snapshot.Copy()) : TTubedSurfaceList{};

  // A missing string-table entry leaves the caption empty; it does not fail.
  const std::string caption(StringTableText(kCuttingCaptionId).value_or(""));
  std::size_t best = 0;
  TSurfaceSearchState state;
  state.variant = 0;
  state.visitLimit = visitLimit;
  while (FindNextNormalTorus(spine, state, kListSearchPlateDegree, boundaryCount > 1 ? &tubed : nullptr)) {
    TFoundSurface surface;
    surface.plates = state.cells;
    surface.quads.assign(state.quads.begin(), state.quads.end());
    // Only one component is recorded, because FindNextNormalTorus rejects every shape that does
    // not have exactly one component.
    surface.components.push_back(TSurfaceComponent{1, 0});
    // The torus that meets most vertices in quadrilaterals is the likeliest
    // to be essential: it is preselected when nothing else was.
    const auto vertices =
        static_cast<std::size_t>(std::count_if(state.quads.begin(), state.quads.end(), [](auto q) { return q != 0; }));
    // The comparison is strict, so a tie keeps the earlier torus, but a later torus with more quad
    // vertices is also flagged. For counts 2, 3, 3, 5, the first, second and fourth tori are sent
    // as default. The first torus always qualifies, because all-zero quad counts are skipped by
    // the search.
    const bool makeDefault = mayChooseDefault && vertices > best;
    if (makeDefault) best = vertices;
    sink(state.cells, caption + DescribeFoundSurface(surface, 5), makeDefault);
    ++outcome.found;
    ++state.variant;
  }
  // The limit flag is set inside the state's visit counter, so it survives across the calls made
  // above.
  outcome.limitReached = state.limitReached;
  return outcome;
}
