// Peripheral curves carried through the 2-3 and 3-2 moves (see tet_gluing.h).
//
// A move replaces a few tetrahedra by others with the same outer faces. On
// the vertex links this is a local change of the triangulated link: at the
// corners that stay on the outer faces (the vertices of the common face of a
// 2-3 move) two triangles become two others across the other diagonal of
// their quadrilateral, and at the two far corners one triangle becomes three
// around the link vertex of the new edge (the 3-2 move undoes both). The
// sides on the outer faces are the same sides before and after, so a curve
// keeps its numbers there; inside the changed region the numbers are fixed
// by the closing rule (what enters a triangle leaves it): a triangle with one
// unknown inner side gives it at once. Around the new link vertex of a 2-3
// move the three inner sides form a cycle and one of them is free: it is set
// to 0, which changes the curve only by a loop around that vertex, a boundary
// on the link, so its homology class is kept.
#include <cstdint>
#include <utility>

#include "moves/tet_gluing.h"

namespace {

// Numbers stay within 62 bits, so that negating one never overflows.
constexpr std::int64_t kPeripheralBound = std::int64_t{1} << 62;

bool AddChecked(std::int64_t a, std::int64_t b, std::int64_t& sum) {
  return !__builtin_add_overflow(a, b, &sum) && sum < kPeripheralBound && sum > -kPeripheralBound;
}

}  // namespace

bool TTetGluing::AttachPeripheral(std::vector<TTetPeripheral> peripheral) {
  if (peripheral.size() != tets_.size()) return false;
  peripheral_ = std::move(peripheral);
  return true;
}

bool TTetGluing::PeripheralIsClosed() const {
  if (peripheral_.size() != tets_.size()) return false;
  for (int t = 0; t < Count(); ++t) {
    for (int k = 0; k < 2; ++k) {
      for (int c = 0; c < 4; ++c) {
        std::int64_t sum = 0;
        for (int f = 0; f < 4; ++f) {
          if (f == c) continue;
          const std::int64_t here = peripheral_[t].flow[k][c][f];
          if (!AddChecked(sum, here, sum)) return false;
          const int u = tets_[t].partner[f];
          const TCornerMap& m = tets_[t].map[f];
          if (u < 0 || peripheral_[u].flow[k][m[c]][m[f]] != -here) return false;
        }
        if (sum != 0) return false;
      }
    }
  }
  return true;
}

void TTetGluing::CarryPeripheral(const std::vector<int>& removed, int kept, const std::vector<TTet>& made,
                                 const std::vector<std::array<TFaceImage, 4>>& images) {
  const int count = static_cast<int>(made.size());
  std::vector<TTetPeripheral> result;
  result.reserve(static_cast<std::size_t>(kept + count));
  std::vector<bool> isRemoved(tets_.size(), false);
  for (int r : removed) isRemoved[static_cast<std::size_t>(r)] = true;
  for (int t = 0; t < Count(); ++t)
    if (!isRemoved[static_cast<std::size_t>(t)]) result.push_back(peripheral_[static_cast<std::size_t>(t)]);
  std::vector<TTetPeripheral> fresh(static_cast<std::size_t>(count));
  // known[k][c][f]: the side at corner c in face f of made tetrahedron k has
  // its numbers.
  std::vector<std::array<std::array<bool, 4>, 4>> known(static_cast<std::size_t>(count));
  for (auto& row : known)
    for (auto& cell : row) cell.fill(false);
  for (std::size_t r = 0; r < removed.size(); ++r) {
    const TTetPeripheral& old = peripheral_[static_cast<std::size_t>(removed[r])];
    for (int f = 0; f < 4; ++f) {
      const TFaceImage& image = images[r][static_cast<std::size_t>(f)];
      if (image.newTet < 0) continue;
      TTetPeripheral& target = fresh[static_cast<std::size_t>(image.newTet)];
      for (int c = 0; c < 4; ++c) {
        if (c == image.newFace) continue;
        const int oldCorner = image.toOld[static_cast<std::size_t>(c)];
        for (int k = 0; k < 2; ++k) target.flow[k][c][image.newFace] = old.flow[k][oldCorner][f];
        target.link[c] = old.link[oldCorner];
        known[static_cast<std::size_t>(image.newTet)][c][image.newFace] = true;
      }
    }
  }
  // Sets an inner side and its partner's.
  auto set = [&](int k, int c, int f, const std::int64_t value[2]) {
    const TTet& tet = made[static_cast<std::size_t>(k)];
    const int u = tet.partner[f] - kept;
    const TCornerMap& m = tet.map[f];
    for (int i = 0; i < 2; ++i) {
      fresh[static_cast<std::size_t>(k)].flow[i][c][f] = value[i];
      fresh[static_cast<std::size_t>(u)].flow[i][m[c]][m[f]] = -value[i];
    }
    known[static_cast<std::size_t>(k)][c][f] = true;
    known[static_cast<std::size_t>(u)][m[c]][m[f]] = true;
  };
  for (;;) {
    bool progress = false;
    int freeK = -1, freeC = -1, freeF = -1;
    for (int k = 0; k < count; ++k) {
      for (int c = 0; c < 4; ++c) {
        int unknown = -1;
        int unknowns = 0;
        std::int64_t sum[2] = {0, 0};
        for (int f = 0; f < 4; ++f) {
          if (f == c) continue;
          if (!known[static_cast<std::size_t>(k)][c][f]) {
            unknown = f;
            ++unknowns;
            continue;
          }
          for (int i = 0; i < 2; ++i) {
            if (!AddChecked(sum[i], fresh[static_cast<std::size_t>(k)].flow[i][c][f], sum[i])) {
              peripheral_.clear();
              return;
            }
          }
        }
        if (unknowns == 1) {
          const std::int64_t value[2] = {-sum[0], -sum[1]};
          set(k, c, unknown, value);
          progress = true;
        } else if (unknowns > 1 && freeK < 0) {
          freeK = k;
          freeC = c;
          freeF = unknown;
        }
      }
    }
    if (progress) continue;
    if (freeK < 0) break;
    const std::int64_t zero[2] = {0, 0};
    set(freeK, freeC, freeF, zero);
  }
  for (TTetPeripheral& p : fresh) result.push_back(p);
  peripheral_ = std::move(result);
}
