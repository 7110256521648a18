/*
 * Converts between the detail objects of a details description and the tetrahedron list, and keeps
 * a triangulation description's details in step with its tetrahedra. TetrahedraFromDetails reads
 * each detail's partners and corner correspondences into vertex maps. DetailsFromTetrahedra makes
 * one detail per tetrahedron and then glues them pairwise. The description's members build details
 * lazily through Details, drop them whenever the tetrahedra may change, and clear every
 * tetrahedron's detail pointer whenever the details go.
 */
#include "presentations/triangulations/triangulation_details.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

#include "model/detail.h"
#include "model/object_header.h"
#include "model/details_description.h"
#include "presentations/triangulations/triangulation_description.h"

// For face f the map sends f to the partner's face and corner FaceCornerMap(f,p) to
// FaceCornerMap(partnerFace,q), q being the correspondence of p. For example, face 3 glued to face
// 2 gives map[3] = 2. The first face found unusable returns false with the list already reset and
// only partly glued.
bool TetrahedraFromDetails(const TDetailsDescription& details, TTetrahedronList& tetrahedra,
                           std::vector<std::string>* names) {
  std::vector<TObjectHeader*> list;
  const TObjectManager& objects = details.Objects();
  for (int k = 0; k < objects.Count(); ++k) {
    if (ObjectKind(objects.At(k)) == kDetailKind) list.push_back(objects.At(k));
  }
  // Only detail objects get a place, so a partner that is not a detail of this description fails
  // the lookup below.
  std::unordered_map<const TObjectHeader*, int> place;
  for (std::size_t i = 0; i < list.size(); ++i) place[list[i]] = static_cast<int>(i);

  // Reset renumbers 1..n, and names are cleared, so both stay aligned with the order of the detail
  // list.
  tetrahedra.Reset(static_cast<int>(list.size()));
  if (names != nullptr) names->clear();
  for (std::size_t i = 0; i < list.size(); ++i) {
    TObjectHeader* detail = list[i];
    TTetrahedron& t = tetrahedra.At(static_cast<int>(i));
    t.detail = detail;
    if (names != nullptr) {
      const char* name = ObjectNameText(detail);
      names->push_back(name == nullptr ? std::string() : std::string(name));
    }
    for (int f = 0; f < 4; ++f) {
      TObjectHeader* partner = TDetail::Partner(detail, f);
      const int partnerFace = TDetail::PartnerFace(detail, f);
      auto found = place.find(partner);
      if (partner == nullptr || found == place.end() || partnerFace < 0 || partnerFace > 3) return false;
      TVertexMap map{};
      map[static_cast<std::size_t>(f)] = static_cast<std::uint8_t>(partnerFace);
      for (int p = 0; p < 3; ++p) {
        const int q = TDetail::Correspondence(detail, f, p);
        if (q < 0 || q > 2) return false;
        map[static_cast<std::size_t>(TDetail::FaceCornerMap(f, p))] =
            static_cast<std::uint8_t>(TDetail::FaceCornerMap(partnerFace, q));
      }
      if (!IsVertexMap(map)) return false;
      t.neighbour[f] = found->second;
      t.gluing[f] = map;
    }
  }
  // Each face was read from its own side only, so the result holds only if every gluing is the
  // inverse of its neighbour's.
  return tetrahedra.IsConsistent();
}

// All details are made first, so that every tetrahedron's detail pointer is set before any gluing
// refers to its neighbour's.
bool DetailsFromTetrahedra(TTetrahedronList& tetrahedra, TDetailsDescription& details,
                           const std::vector<std::string>* names) {
  for (int t = 0; t < tetrahedra.Count(); ++t) {
    TObjectHeader* detail = details.NewDetail();
    ObjectSetNumber(detail, tetrahedra.At(t).number);
    // A missing or empty name leaves the detail unnamed, so a names vector shorter than the list
    // is allowed.
    if (names != nullptr && static_cast<std::size_t>(t) < names->size() &&
        !(*names)[static_cast<std::size_t>(t)].empty()) {
      ObjectSetNameText(detail, "", (*names)[static_cast<std::size_t>(t)].c_str());
    }
    tetrahedra.At(t).detail = detail;
  }
  for (int t = 0; t < tetrahedra.Count(); ++t) {
    const TTetrahedron& tetrahedron = tetrahedra.At(t);
    for (int e = 0; e < 4; ++e) {
      const int n = tetrahedron.neighbour[e];
      if (n < 0) continue;  // left unglued; the completeness check names it
      const TVertexMap& map = tetrahedron.gluing[e];
      const int c = map[static_cast<std::size_t>(e)];
      // Each pair is glued once, from the lower place or, for a tetrahedron glued to itself, from
      // the lower face. For example, face 1 of place 2 glued to place 0 is skipped here.
      if (n < t || (n == t && c <= e)) continue;  // glued from the other side
      int position[3];
      for (int p = 0; p < 3; ++p) {
        // Each corner of face e is sent by the map to a corner of the neighbour, which
        // OppositeCorner then takes with the neighbour's face c.
        position[p] = OppositeCorner(c, map[static_cast<std::size_t>(TDetail::FaceCornerMap(e, p))]);
      }
      if (GlueDetailsSymmetric(tetrahedron.detail, e, tetrahedra.At(n).detail, c, position[0],
                               position[1], position[2], 1) != 1) {
        // Details made so far stay in the description passed in, and the detail pointers stay set,
        // so the caller must clear them.
        return false;
      }
    }
  }
  return true;
}

// ---- The details a triangulation description holds ----
//
// The tetrahedron form is what the description reads and writes; the details
// are made from it when asked for and dropped whenever it changes, so the two
// never disagree.

TTriangulationDescription::TTriangulationDescription() = default;

TTriangulationDescription::~TTriangulationDescription() { DropDetails(); }

TTriangulationDescription::TTriangulationDescription(TTriangulationDescription&&) noexcept = default;

// The other's tetrahedra arrive with their detail pointers into the details moved along with them,
// so the pointers remain valid.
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

void TTriangulationDescription::DropDetails() {
  for (int t = 0; t < tetrahedra_.Count(); ++t) tetrahedra_.At(t).detail = nullptr;
  details_.reset();
}

// Through this reference the gluings may change, and details made earlier would no longer match.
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
  // Names are exchanged only when both places have one, which keeps the indexes inside names_.
  if (static_cast<std::size_t>(std::max(a, b)) < names_.size())
    std::swap(names_[static_cast<std::size_t>(a)], names_[static_cast<std::size_t>(b)]);
  return true;
}

// On failure the partial details are freed as the local pointer goes out of scope, the pointers to
// them are cleared, and a later call tries again.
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

// The new form is built in locals, so a failure leaves this description untouched and the caller's
// pointer unmoved.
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

std::unique_ptr<TDetailsDescription> TTriangulationDescription::DetachDetails() {
  if (Details() == nullptr) return nullptr;
  for (int t = 0; t < tetrahedra_.Count(); ++t) tetrahedra_.At(t).detail = nullptr;
  return std::move(details_);
}
