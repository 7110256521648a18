// TTetGluing: a singular triangulation as plain face gluings, and the two
// local moves on it that are dual to the T-move and its inverse.
//
// A special spine is dual to a singular triangulation: its vertices are the
// tetrahedra, its edges the glued pairs of faces and its 2-cells the cycles of
// tetrahedron edges. A T-move of the spine (an edge becomes a triangle) is
// the 2-3 move of the triangulation: the two tetrahedra on either side of the
// face dual to the edge are replaced by three around a new edge, dual to the
// new triangle. The inverse T-move is the 3-2 move on an edge of degree 3
// whose three tetrahedra are distinct. Both moves change only the tetrahedra
// they name; every other tetrahedron keeps its index order and its faces.
//
// Corners of a tetrahedron are 0..3 and face f is the face opposite corner f,
// as in model/detail.h. A gluing of face f of tetrahedron t is the partner
// tetrahedron and the corner map (a permutation of 0..3 taking f to the
// partner face).
//
// Peripheral curves. The link of a vertex of an ideal triangulation is a
// torus (or another surface) cut into triangles, one at each corner of each
// tetrahedron; the side of the triangle at corner c that lies in face f is
// shared with the triangle of the partner tetrahedron across f. A curve on
// the link is kept, up to homology, as a flow over these triangles: the
// signed number of times it leaves the triangle at c across face f (the
// partner's number for the same side is its negative, and the numbers of one
// triangle add up to 0). Two curves can be attached, with a label per corner
// naming the link each corner triangle lies in; the moves then carry them
// along (tet_peripheral.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class TDetailsDescription;
struct TObjectHeader;

using TCornerMap = std::array<std::int8_t, 4>;

struct TTetFace {
  int tet = -1;
  int face = -1;
};

// The two curves and the link labels of one tetrahedron: flow[k][c][f] is
// curve k leaving the triangle at corner c across face f (c != f).
struct TTetPeripheral {
  std::array<std::array<std::array<std::int64_t, 4>, 4>, 2> flow{};
  std::array<int, 4> link{-1, -1, -1, -1};
};

class TTetGluing {
 public:
  struct TTet {
    std::array<int, 4> partner{-1, -1, -1, -1};
    std::array<TCornerMap, 4> map{};
    int origin = -1;  // index before the last move, -1 for a tetrahedron it made
  };

  // Reads a complete description; false when some face is not glued.
  // details receives the descriptions's details in tetrahedron order.
  bool FromDetails(const TDetailsDescription& description,
                   std::vector<TObjectHeader*>* details = nullptr);
  // Fills an empty description: one detail per tetrahedron, in order.
  void ToDetails(TDetailsDescription& description,
                 std::vector<TObjectHeader*>* details = nullptr) const;

  int Count() const { return static_cast<int>(tets_.size()); }
  const TTet& At(int t) const { return tets_[t]; }

  // The 2-3 move across face f of tetrahedron t. Refused (false, nothing
  // changed) when the face is glued to the same tetrahedron. On success the
  // three new tetrahedra are the last three, and corners 0 and 1 of each span
  // the new edge.
  bool TwoThree(int t, int f);
  // The 3-2 move on the edge of tetrahedron t spanned by corners a and b.
  // Refused (false, nothing changed) unless the edge has degree 3 with three
  // distinct tetrahedra. On success the two new tetrahedra are the last two,
  // glued to each other along their faces 3.
  bool ThreeTwo(int t, int a, int b);

  // Attaches peripheral curves, one entry per tetrahedron (a list of another
  // length is refused: false, nothing attached). Every move made afterwards
  // carries them: sides the move keeps keep their numbers, the new inner
  // sides get the numbers that close the flow in every triangle, so each
  // curve stays in its homology class on its link. A number that would leave
  // 62 bits drops the curves (HasPeripheral turns false).
  bool AttachPeripheral(std::vector<TTetPeripheral> peripheral);
  bool HasPeripheral() const { return !peripheral_.empty(); }
  const TTetPeripheral& Peripheral(int t) const { return peripheral_[t]; }
  // Whether every triangle's numbers add up to 0 and every side's number is
  // the negative of its partner's, for both curves.
  bool PeripheralIsClosed() const;

 private:
  // The faces of the removed tetrahedra that the move keeps, each as a face of
  // a new tetrahedron with the map from the new corners to the old ones.
  struct TFaceImage {
    int newTet = -1;
    int newFace = -1;
    TCornerMap toOld{};
  };
  void Replace(const std::vector<int>& removed, std::vector<TTet> made,
               const std::vector<std::array<TFaceImage, 4>>& images);

  // The curves on the tetrahedra made by Replace: sides on kept faces from
  // the removed tetrahedra's, inner sides solved (tet_peripheral.cpp).
  void CarryPeripheral(const std::vector<int>& removed, int kept, const std::vector<TTet>& made,
                       const std::vector<std::array<TFaceImage, 4>>& images);

  std::vector<TTet> tets_;
  std::vector<TTetPeripheral> peripheral_;  // empty, or one per tetrahedron
};

TCornerMap ComposeMaps(const TCornerMap& outer, const TCornerMap& inner);
TCornerMap InvertMap(const TCornerMap& map);
