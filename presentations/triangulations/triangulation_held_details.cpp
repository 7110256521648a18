// The details a triangulation description holds, and the members that find,
// order and exchange its tetrahedra (see triangulation_description.h).
//
// The tetrahedron form is what the description reads and writes; the details
// are made from it when asked for and dropped whenever it changes, so the two
// never disagree.
#include <algorithm>
#include <utility>

#include "model/details_description.h"
#include "presentations/triangulations/triangulation_description.h"
#include "presentations/triangulations/triangulation_details.h"

TTriangulationDescription::TTriangulationDescription() = default;

TTriangulationDescription::~TTriangulationDescription() { DropDetails(); }

TTriangulationDescription::TTriangulationDescription(TTriangulationDescription&&) noexcept = default;

// The own details are dropped first, and the other's details and the tetrahedra pointing into them
// are taken together.
TTriangulationDescription& TTriangulationDescription::operator=(TTriangulationDescription&& other) noexcept {
  if (this != &other) {
    DropDetails();
    status_ = other.status_;
    tetrahedra_ = std::move(other.tetrahedra_);
    names_ = std::move(other.names_);
    details_ = std::move(other.details_);
  }
  return *this;
}

// Pointers are cleared before the details are freed, so no tetrahedron points at a freed detail.
void TTriangulationDescription::DropDetails() {
  for (int t = 0; t < tetrahedra_.Count(); ++t) tetrahedra_.At(t).detail = nullptr;
  details_.reset();
}

// Handing out a mutable list drops the details, because the caller may change any gluing.
TTetrahedronList& TTriangulationDescription::Tetrahedra() {
  DropDetails();
  return tetrahedra_;
}

const TTetrahedron* TTriangulationDescription::FindTetrahedronOfDetail(const TObjectHeader* detail) const {
  if (detail == nullptr) return nullptr;
  for (int t = 0; t < tetrahedra_.Count(); ++t)
    if (tetrahedra_.At(t).detail == detail) return &tetrahedra_.At(t);
  return nullptr;
}

bool TTriangulationDescription::SwapTetrahedra(int a, int b) {
  if (!tetrahedra_.Swap(a, b)) return false;
  // The bound check uses the larger place, since names_ may be shorter than the list.
  if (static_cast<std::size_t>(std::max(a, b)) < names_.size())
    std::swap(names_[static_cast<std::size_t>(a)], names_[static_cast<std::size_t>(b)]);
  return true;
}

// The details are made only when none are held and there is at least one tetrahedron. If making
// them fails, the result is null and the tetrahedra keep no detail pointers.
TDetailsDescription* TTriangulationDescription::Details() {
  if (details_ == nullptr && tetrahedra_.Count() > 0) {
    auto details = std::make_unique<TDetailsDescription>();
    if (!DetailsFromTetrahedra(tetrahedra_, *details, &names_)) {
      for (int t = 0; t < tetrahedra_.Count(); ++t) tetrahedra_.At(t).detail = nullptr;
      return nullptr;
    }
    details_ = std::move(details);
  }
  return details_.get();
}

// The incoming details are kept only on success; until then they stay with the caller.
bool TTriangulationDescription::SetDetails(std::unique_ptr<TDetailsDescription>&& details) {
  if (details == nullptr || details->DetailCount() == 0) return false;
  TTetrahedronList tetrahedra;
  std::vector<std::string> names;
  if (!TetrahedraFromDetails(*details, tetrahedra, &names)) return false;
  DropDetails();
  status_ = kGood;
  tetrahedra_ = std::move(tetrahedra);
  names_ = std::move(names);
  details_ = std::move(details);
  return true;
}

// After this the details belong to the caller, so the tetrahedra must not keep pointing into them.
std::unique_ptr<TDetailsDescription> TTriangulationDescription::DetachDetails() {
  if (Details() == nullptr) return nullptr;
  for (int t = 0; t < tetrahedra_.Count(); ++t) tetrahedra_.At(t).detail = nullptr;
  return std::move(details_);
}
