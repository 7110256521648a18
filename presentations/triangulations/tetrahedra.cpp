/*
 * Keeps a list of tetrahedra whose faces record a neighbour's place (-1 when unglued) and the
 * vertex map of the gluing. Glue writes a map on one side and its inverse on the other, Swap
 * renames places in every neighbour entry, and Relabel rewrites one tetrahedron's faces together
 * with the back gluings of its neighbours. IsConsistent checks that two-sided rule on any table.
 */
#include "presentations/triangulations/tetrahedra.h"

#include <utility>

#include "foundation/permutation.h"

int TTetrahedronList::Add() {
  TTetrahedron tetrahedron;
  // number counts from 1 while places count from 0, so place 0 gets number 1.
  tetrahedron.number = Count() + 1;
  tetrahedra_.push_back(tetrahedron);
  return Count() - 1;
}

void TTetrahedronList::Reset(int n) {
  tetrahedra_.clear();
  // A zero or negative n gives an empty list.
  tetrahedra_.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
  for (int i = 0; i < n; ++i) Add();
}

bool TTetrahedronList::IsGlued(int tetrahedron, int face) const {
  if (tetrahedron < 0 || tetrahedron >= Count() || face < 0 || face > 3) return false;
  return At(tetrahedron).neighbour[face] >= 0;
}

bool TTetrahedronList::Glue(int a, int face, int b, const TVertexMap& map) {
  if (a < 0 || a >= Count() || b < 0 || b >= Count() || face < 0 || face > 3) return false;
  if (!IsVertexMap(map)) return false;
  // Face `face` of a meets face map[face] of b.
  int otherFace = map[face];
  // A face may not be glued to itself, but two different faces of one tetrahedron may be glued.
  if (a == b && otherFace == face) return false;
  // Both faces must be free; every check comes before the first write, so a failed call changes
  // nothing.
  if (IsGlued(a, face) || IsGlued(b, otherFace)) return false;
  At(a).neighbour[face] = b;
  At(a).gluing[face] = map;
  At(b).neighbour[otherFace] = a;
  At(b).gluing[otherFace] = InverseVertexMap(map);
  return true;
}

bool TTetrahedronList::IsClosed() const {
  // An empty list is neither closed nor connected.
  if (tetrahedra_.empty()) return false;
  for (const TTetrahedron& t : tetrahedra_) {
    for (int f = 0; f < 4; ++f) {
      if (t.neighbour[f] < 0) return false;
    }
  }
  return true;
}

bool TTetrahedronList::IsConnected() const {
  if (tetrahedra_.empty()) return false;
  std::vector<char> reached(tetrahedra_.size(), 0);
  // Depth-first search from place 0 along glued faces; the list is connected when every place is
  // reached.
  std::vector<int> stack = {0};
  reached[0] = 1;
  std::size_t count = 1;
  while (!stack.empty()) {
    int t = stack.back();
    stack.pop_back();
    for (int f = 0; f < 4; ++f) {
      int u = At(t).neighbour[f];
      if (u >= 0 && !reached[static_cast<std::size_t>(u)]) {
        reached[static_cast<std::size_t>(u)] = 1;
        ++count;
        stack.push_back(u);
      }
    }
  }
  return count == tetrahedra_.size();
}

bool TTetrahedronList::IsConsistent() const {
  for (int t = 0; t < Count(); ++t) {
    for (int f = 0; f < 4; ++f) {
      int u = At(t).neighbour[f];
      if (u < 0) continue;
      if (u >= Count()) return false;
      const TVertexMap& map = At(t).gluing[f];
      if (!IsVertexMap(map)) return false;
      int g = map[f];
      if (u == t && g == f) return false;
      // Each glued face must be glued back from face map[f] of its neighbour by the inverse map.
      if (At(u).neighbour[g] != t || At(u).gluing[g] != InverseVertexMap(map)) return false;
    }
  }
  return true;
}

// Finds a record's place by its address; a record not held by this list gives -1.
int TTetrahedronList::IndexOf(const TTetrahedron* record) const {
  for (int i = 0; i < Count(); ++i)
    if (&At(i) == record) return i;
  return -1;
}

bool TTetrahedronList::Swap(int a, int b) {
  if (a < 0 || a >= Count() || b < 0 || b >= Count()) return false;
  if (a == b) return true;
  std::swap(At(a), At(b));
  // Numbers are swapped back, so each place keeps its number.
  std::swap(At(a).number, At(b).number);
  // Every neighbour entry naming a or b is renamed. Gluing maps stay as they are, since no vertex
  // labels change.
  for (TTetrahedron& t : tetrahedra_) {
    for (std::int32_t& n : t.neighbour) {
      if (n == a) {
        n = b;
      } else if (n == b) {
        n = a;
      }
    }
  }
  return true;
}

bool TTetrahedron::Relabel(const TVertexMap& s, TTetrahedronList& list) {
  const int self = list.IndexOf(this);
  if (self < 0 || !IsVertexMap(s)) return false;
  if (IsIdentityVertexMap(s)) return true;
  const TVertexMap inverse = InverseVertexMap(s);
  // The old gluings are read from copies: the new faces overwrite them.
  std::int32_t oldNeighbour[4];
  TVertexMap oldGluing[4];
  for (int f = 0; f < 4; ++f) {
    oldNeighbour[f] = neighbour[f];
    oldGluing[f] = gluing[f];
  }
  // Old face f becomes face s[f] and keeps its neighbour.
  for (int f = 0; f < 4; ++f) {
    const int face = s[static_cast<std::size_t>(f)];
    const int n = oldNeighbour[f];
    const TVertexMap& g = oldGluing[f];
    neighbour[face] = n;
    if (n < 0) {
      gluing[face] = kIdentityVertexMap;
    } else if (n == self) {
      gluing[face] = ComposeVertexMaps(s, ComposeVertexMaps(g, inverse));
    } else {
      gluing[face] = ComposeVertexMaps(g, inverse);
      // Face g[f] of the neighbour, where the old gluing lands, gets its back gluing rewritten to
      // match the new face labels.
      list.At(n).gluing[g[static_cast<std::size_t>(f)]] = ComposeVertexMaps(s, InverseVertexMap(g));
    }
  }
  return true;
}

bool TTetrahedron::Relabel(const TPermutation& s, TTetrahedronList& list) {
  // The permutation must have four entries with images 0..3. Whether those images form a
  // permutation is left to IsVertexMap in the other overload.
  if (s.Count() != 4) return false;
  TVertexMap map{};
  for (std::uint32_t v = 0; v < 4; ++v) {
    if (s.At(v) > 3) return false;
    map[v] = static_cast<std::uint8_t>(s.At(v));
  }
  return Relabel(map, list);
}
