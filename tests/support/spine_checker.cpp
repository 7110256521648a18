/*
 * Builds a test assertion that a spine is still well formed after moves. The constructor records
 * the spine's first homology. Check then gathers every fault into one stream, so one failure
 * reports all of them. It runs the model's consistency check and requires a thickened spine. For
 * each component reached through Next, it compares the boundary Euler characteristics with the
 * spine's, checks labels and gluing matrices on tori, and compares the thick look-ups with a
 * direct walk. The homology is compared again only on request.
 */
#include "support/spine_checker.h"

#include <sstream>
#include <string>
#include <unordered_map>

#include "foundation/heap_string.h"
#include "foundation/status_reporter.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/edge_labels.h"
#include "model/homology.h"
#include "model/homology_normal_form.h"
#include "model/object_header.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/spine_consistency.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "moves/boundary_gluing_matrix.h"

// The first homology as a homology list, or an empty list when Compute returns 0.
std::vector<std::int32_t> ChainHomology(TSpine& spine) {
  THomologyList list;
  if (list.Compute(spine, 1) == 0) return {};
  return list.Elements();
}

// V − E + C over the spine's own objects: for example 1 vertex, 2 edges and 1 cell give 0.
int SpineEulerCharacteristic(const TSpine& spine) {
  const TObjectManager& objects = spine.Objects();
  return objects.CountOfKind(kVertexKind) - objects.CountOfKind(kEdgeKind) +
         objects.CountOfKind(kCellKind);
}

// The homology is taken here, so the checker must be built before the moves whose effect Check
// compares.
TSpineChecker::TSpineChecker(TSpine& spine) : homology_(ChainHomology(spine)) {}

namespace {

// For example {2, 0} gives "(2 0)" and an empty list gives "()".
std::string ListText(const std::vector<std::int32_t>& list) {
  std::string text = "(";
  for (std::size_t i = 0; i < list.size(); ++i) text += (i ? " " : "") + std::to_string(list[i]);
  return text + ")";
}

// Only surfaces of class 2, the tori of the messages, are checked; the label balance fault is
// reported at most once per torus because of the break.
void CheckSurface(const TComplex& surface, int component, int index, std::ostringstream& faults) {
  if (surface.SurfaceClass() != 2) return;
  const TObjectManager& objects = surface.Objects();
  for (int k = 0; k < objects.Count(); ++k) {
    TObjectHeader* v = objects.At(k);
    if (ObjectKind(v) == kVertexKind && !VertexLabelBalance(v)) {
      faults << " labels unbalanced at a vertex of torus " << index << " of component " << component
             << ";";
      break;
    }
  }
  // A torus with no labels carries no curves, so there is no basis to test.
  if (surface.AllEdgeLabelsZero()) return;
  // Curves 0 and 1 must be a basis (else there is no matrix); curves 2 and 3,
  // when the torus carries them, another one.
  int m[4] = {0, 0, 0, 0};
  if (SpineBoundaryGluingMatrix(surface, m) == 0) {
    faults << " curves 0 and 1 are no basis on torus " << index << " of component " << component << ";";
    return;
  }
  // glued becomes true when any edge of the torus carries curve 2 or 3; only then must the matrix
  // be invertible over the integers.
  bool glued = false;
  for (int k = 0; k < objects.Count(); ++k) {
    TObjectHeader* e = objects.At(k);
    if (ObjectKind(e) == kEdgeKind) glued = glued || TEdge::Label(e, 2) != 0 || TEdge::Label(e, 3) != 0;
  }
  // The products are taken in long long so that int entries cannot overflow; for example m = {2,
  // 1, 1, 1} gives 2·1 − 1·1 = 1, which passes, and m = {2, 0, 0, 1} gives 2, which is reported.
  long long det = static_cast<long long>(m[0]) * m[3] - static_cast<long long>(m[1]) * m[2];
  if (glued && det != 1 && det != -1)
    faults << " gluing matrix of determinant " << det << " on torus " << index << ";";
}

// The thick edge of every edge and the thick cell of every cell, of the
// spine and of its boundary surfaces, as the look-ups give them (read off
// each object's link while one thick object holds it), against the first
// holder in list order that one walk over the spine's thick objects finds.
void CheckThickLookUps(const TSpine& spine, int component, std::ostringstream& faults) {
  // Each held object maps to its first holder in list order; emplace keeps the first entry, so a
  // later holder of the same object is ignored.
  std::unordered_map<const TObjectHeader*, const TObjectHeader*> edgeHolder;
  std::unordered_map<const TObjectHeader*, const TObjectHeader*> cellHolder;
  const TObjectManager& objects = spine.Objects();
  for (int k = 0; k < objects.Count(); ++k) {
    const TObjectHeader* o = objects.At(k);
    if (const TThickEdge* t = ObjectKind(o) == kThickEdgeKind ? TThickEdge::Of(o) : nullptr) {
      for (const TObjectHeader* held : {t->edge.Object(), t->side[0].Object(), t->side[1].Object(), t->side[2].Object()})
        if (held != nullptr) edgeHolder.emplace(held, o);
    } else if (const TThickCell* c = ObjectKind(o) == kThickCellKind ? TThickCell::Of(o) : nullptr) {
      for (const TObjectHeader* held : {c->cell.Object(), c->plusCopy.Object(), c->minusCopy.Object()})
        if (held != nullptr) cellHolder.emplace(held, o);
    }
  }
  // Yields nullptr for an object that no thick object holds, so such an object passes only when
  // its look-up also yields no object.
  const auto holderIn = [](const auto& holders, const TObjectHeader* object) -> const TObjectHeader* {
    const auto found = holders.find(object);
    return found == holders.end() ? nullptr : found->second;
  };
  // Mismatches are counted over the spine and all its boundary surfaces together, and they give
  // one message per component.
  int wrong = 0;
  const auto checkIn = [&](const TComplex& complex) {
    const TObjectManager& own = complex.Objects();
    for (int k = 0; k < own.Count(); ++k) {
      const TObjectHeader* o = own.At(k);
      if (ObjectKind(o) == kEdgeKind && ThickEdgeOfObject(spine, o).Object() != holderIn(edgeHolder, o)) ++wrong;
      if (ObjectKind(o) == kCellKind && ThickCellOfCell(spine, o).Object() != holderIn(cellHolder, o)) ++wrong;
    }
  };
  checkIn(spine);
  // The objects of the boundary surfaces are also looked up through the spine, not through the
  // surface.
  for (int i = 0; i < spine.BoundaryCount(); ++i) checkIn(*spine.BoundarySurfaceAt(i));
  if (wrong != 0) faults << " " << wrong << " thick look-ups differ from the walk in component " << component << ";";
}

}  // namespace

::testing::AssertionResult TSpineChecker::Check(TSpine& spine, bool keepsHomology) const {
  std::ostringstream faults;
  // A result of 0 means the validation failed; the reason is taken from the last status text.
  if (ValidateSpine(spine) == 0) {
    TString status;
    GetLastStatusText(status);
    faults << " consistency check failed (" << status.CStr() << ");";
  }
  if (!spine.IsThickened()) faults << " not thickened;";
  int component = 0;
  // Components are numbered from 0 in Next order for the messages.
  for (TSpine* s = &spine; s != nullptr; s = s->Next(), ++component) {
    int sum = 0;
    for (int i = 0; i < s->BoundaryCount(); ++i) {
      int euler = 0;
      // Only the Euler characteristic written through the pointer is used; the class is tested
      // again inside CheckSurface.
      s->BoundarySurfaceAt(i)->SurfaceClass(&euler);
      sum += euler;
      CheckSurface(*s->BoundarySurfaceAt(i), component, i, faults);
    }
    CheckThickLookUps(*s, component, faults);
    int chi = SpineEulerCharacteristic(*s);
    // Closed components are skipped; for example a component with χ = 0 needs its boundary
    // characteristics to sum to 0, as one torus does.
    if (s->BoundaryCount() > 0 && sum != 2 * chi)
      faults << " component " << component << ": boundary characteristic " << sum
             << " is not 2 x " << chi << ";";
  }
  if (keepsHomology) {
    std::vector<std::int32_t> now = ChainHomology(spine);
    if (HomologyGroupsEqual(now, homology_) == 0)
      faults << " homology " << ListText(now) << " was " << ListText(homology_) << ";";
  }
  std::string text = faults.str();
  // On failure the message is "spine check:" followed by each fault, each ending in ";".
  if (text.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "spine check:" << text;
}
