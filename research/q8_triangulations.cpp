/*
 * Turns one letter-coded line into a `triangulation ... end` text, one line per gluing. The line's
 * shape is checked first: the leading 'h', a '_', exactly 64 gluing letters before it and at least
 * 16 letters after it. Each gluing's four letters and its vertex-map letter are then checked in
 * turn, and the first wrong letter ends the parse with *error set.
 */
#include "research/q8_triangulations.h"

#include <algorithm>
#include <array>

namespace {

// The face opposite each vertex, its three corners in the order that the
// gluings are written in.
constexpr int kFaceCorners[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};

// The permutation of 0123 at that index in lexicographic order.
std::array<int, 4> PermutationAt(int index) {
  std::array<int, 4> p{0, 1, 2, 3};
  // Steps std::next_permutation `index` times from 0123, so index 0 gives 0123 and index 1 gives
  // 0132; the callers only pass 0..23.
  for (int k = 0; k < index; ++k) std::next_permutation(p.begin(), p.end());
  return p;
}

}  // namespace

std::optional<std::string> Q8TriangulationText(const std::string& line, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (line.empty() || line[0] != 'h') return fail("a coded line begins with 'h'");
  const std::size_t bar = line.find('_');
  if (bar == std::string::npos) return fail("no '_' before the vertex-map letters");
  // Only the letters before the first '_' count as gluings, so a '_' anywhere later ends the
  // gluing part.
  const std::string groups = line.substr(1, bar - 1);
  if (groups.size() != 4 * static_cast<std::size_t>(kQ8Gluings)) {
    return fail(std::to_string(groups.size()) + " gluing letters between 'h' and '_', not " +
                std::to_string(4 * kQ8Gluings));
  }
  // Letters past the 16th after '_' are accepted and ignored.
  if (line.size() < bar + 1 + kQ8Gluings) return fail("fewer than 16 vertex-map letters after '_'");
  auto letterAt = [&](std::size_t at, char last) { return line[at] >= 'a' && line[at] <= last; };
  std::string text = "triangulation\n";
  for (int g = 0; g < kQ8Gluings; ++g) {
    const std::size_t at = 1 + 4 * static_cast<std::size_t>(g);
    const std::size_t mapAt = bar + 1 + static_cast<std::size_t>(g);
    for (std::size_t k = 0; k < 4; ++k) {
      // Even columns of a group name tetrahedra ('a'..'z'); odd columns name faces ('a'..'d'),
      // which keeps `face` within kFaceCorners.
      const char last = k % 2 == 0 ? 'z' : 'd';
      if (!letterAt(at + k, last)) {
        return fail("gluing " + std::to_string(g + 1) + ": '" + line.substr(at + k, 1) + "' at column " +
                    std::to_string(at + k + 1) + " is not a " + (k % 2 == 0 ? "tetrahedron letter" : "face letter a..d"));
      }
    }
    if (!letterAt(mapAt, 'x')) {
      return fail("gluing " + std::to_string(g + 1) + ": '" + line.substr(mapAt, 1) + "' at column " +
                  std::to_string(mapAt + 1) + " is not a vertex-map letter a..x");
    }
    const int face = line[at + 1] - 'a';
    const std::array<int, 4> map = PermutationAt(line[mapAt] - 'a');
    // The map sends the face's opposite vertex to the other face's one.
    if (map[static_cast<std::size_t>(face)] != line[at + 3] - 'a') {
      return fail("gluing " + std::to_string(g + 1) + ": the vertex map '" + line.substr(mapAt, 1) + "' sends face " +
                  std::to_string(face) + " to face " + std::to_string(map[static_cast<std::size_t>(face)]) +
                  ", not to face " + std::to_string(line[at + 3] - 'a') + " as column " + std::to_string(at + 4) +
                  " says");
    }
    std::string from, to;
    // Corners are written 1-based, each with its image under the map; for face 0 and map 'a'
    // (0123) both sides read 2,3,4.
    for (int k = 0; k < 3; ++k) {
      const int corner = kFaceCorners[face][k];
      from += (k ? "," : "") + std::to_string(corner + 1);
      to += (k ? "," : "") + std::to_string(map[static_cast<std::size_t>(corner)] + 1);
    }
    text += "t" + std::to_string(line[at] - 'a' + 1) + "(" + from + ")-t" + std::to_string(line[at + 2] - 'a' + 1) +
            "(" + to + ")\n";
  }
  return text + "end\n";
}
