/*
 * Fills the snapshot either from a renumbered copy of a spine (Load) or from the spine itself
 * (LoadTables). Each loader first empties the tables and the copy and clears copied_, and Copy()
 * checks that flag before it hands out the copy.
 */
#include "invariants/surface_spine_snapshot.h"

#include <stdexcept>

#include "foundation/stop_poll.h"
#include "model/objman.h"
#include "model/spine.h"

TSurfaceSpineSnapshot::TSurfaceSpineSnapshot() = default;

TSurfaceSpineSnapshot::~TSurfaceSpineSnapshot() = default;

void TSurfaceSpineSnapshot::Load(const TSpine& spine) {
  ClearTables();
  copy_->Clear();
  copied_ = false;
  TStopPoll poll;
  spine.CopyTo(*copy_, &poll);
  copy_->Objects().Renumber();
  copied_ = true;
  BuildTables(*copy_);
}

void TSurfaceSpineSnapshot::LoadTables(const TSpine& spine) {
  ClearTables();
  copy_->Clear();
  copied_ = false;
  BuildTables(spine);
}

void TSurfaceSpineSnapshot::LoadTables(const TSpine& spine, const std::vector<TVertexJoins>& joins) {
  ClearTables();
  copy_->Clear();
  copied_ = false;
  BuildTables(spine, &joins);
}

TSpine& TSurfaceSpineSnapshot::Copy() {
  // Only Load sets copied_, so after either LoadTables overload Copy() refuses.
  if (!copied_) throw std::logic_error("the surface tables were loaded without a copy of the spine");
  return *copy_;
}

void TSurfaceSpineSnapshot::ClearTables() {
  cells_.Clear();
  edges_ = {};
  vertices_ = {};
}

void TSurfaceSpineSnapshot::BuildTables(const TSpine& spine, const std::vector<TVertexJoins>* joins) {
  try {
    cells_.Load(spine);
    edges_.Build(spine);
    vertices_.Build(spine, joins);
  } catch (...) {
    // A failing table build empties all three tables before rethrowing, so no table is left built
    // from a different spine than the others.
    ClearTables();
    throw;
  }
}
