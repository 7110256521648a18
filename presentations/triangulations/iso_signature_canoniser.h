// The least isomorphism signature of a triangulation, found quickly and
// with storage kept from one triangulation to the next.
//
// The signature (iso_signature_code.h) is the least, in byte order, of the
// texts of the 24n walks from every start tetrahedron and labelling. All the
// texts open with the same size, so they first differ in the step kinds,
// which a walk writes in the order it makes its steps, three to a
// character. Three things keep the work small on a closed triangulation:
//   - the first kinds character of a walk is made by the start
//     tetrahedron's own faces, and depends only on which of its faces are
//     glued to itself (and to which face) or to one neighbour, and on the
//     labelling: a table of these patterns gives, for each tetrahedron, its
//     least first character and the labellings that reach it, so only the
//     starts that reach the least of all are candidates (a quarter or
//     fewer on census triangulations);
//   - the second character of a candidate whose start is glued to itself
//     nowhere is read off the start and the neighbour across its face
//     labelled 0, and only the candidates whose second character is least
//     (with those where it cannot be read so) are walked: about a third of
//     the rest;
//   - a walk is compared with the least text so far as it goes, and given
//     up at the first kinds character that is larger.
// The answer is the least text over all 24n walks either way: a start
// passed over has a larger first or second character, so a larger text.
// Other triangulations (with unglued faces, or of one tetrahedron) walk
// every start.
//
// Cost: O(n) per walked start, most given up after a few steps; a
// triangulation of census size (up to a dozen tetrahedra) takes a few
// microseconds once the storage is warm (bench/iso_signature_bench.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/vertex_map.h"

class TIsoSignatureCanoniser {
 public:
  TIsoSignatureCanoniser();
  // Prepares n tetrahedra (n >= 0) with every face unglued.
  void Reset(int n);
  // Records that face f of tetrahedron t is glued to the tetrahedron at
  // place `neighbour` (-1: unglued) by the vertex map `gluing` (as in
  // TTetrahedron). Both sides of a gluing are recorded, each by its own
  // call. Preconditions: 0 <= t < n, 0 <= f < 4.
  void SetFace(int t, int f, int neighbour, const TVertexMap& gluing);
  // Reset and SetFace for every face of the list.
  void Load(const TTetrahedronList& tetrahedra);

  // The least signature of the recorded triangulation, as
  // CanonicalIsoSignature gives it: "" (and false) for no tetrahedra or a
  // disconnected triangulation. A table whose gluings are not consistent
  // (a map that is no permutation, a neighbour out of range, a face not
  // glued back by the inverse) gets the plain full walks. Throws
  // TComputationStopped when the stop flag is seen (read between walks,
  // once a million tetrahedra could have been walked).
  bool Compute(std::string& signature);
  // After a successful Compute on a consistent table: the start and the
  // labelling (index of old vertex -> new label) whose walk gives the
  // signature.
  int BestStart() const { return bestStart_; }
  int BestLabelling() const { return bestLabelling_; }
  // Whether the recorded gluings are consistent (see Compute).
  bool IsConsistent() const;

 private:
  struct TTables;
  static const TTables& Tables();
  // Walks from (start, labelling) and replaces best by the walk's text when
  // that is less (or best is empty); true when replaced.
  bool Walk(int start, int labelling, std::string& best);
  TTetrahedronList AsList() const;
  int SecondCharacter(std::uint32_t start) const;
  // Keeps of the candidate starts those whose second kinds character is
  // least, when every one's can be read off its first two tetrahedra.
  void KeepLeastSecondCharacter();

  const TTables* tables_;
  int n_ = 0;
  int digits_ = 1;
  std::size_t headerSize_ = 0;
  int bestStart_ = 0;
  int bestLabelling_ = 0;
  bool reachedAll_ = true;
  std::vector<std::int32_t> neighbour_;  // 4 place + face -> neighbour's place
  std::vector<TVertexMap> map_;          // 4 place + face -> the gluing as given
  std::vector<std::int8_t> gluing_;      // 4 place + face -> index of the gluing; -1 none
  // A place is reached in the current walk when its stamp is the walk's
  // epoch, so nothing is cleared between walks.
  std::vector<std::uint32_t> stamp_;
  std::uint32_t epoch_ = 0;
  std::vector<std::int32_t> number_;  // place -> new number
  std::vector<std::uint8_t> label_;   // place -> index of old vertex -> new label
  std::vector<std::int32_t> order_;   // new number -> place
  std::vector<std::int32_t> destinations_;
  std::vector<std::uint8_t> maps_;
  std::vector<std::uint32_t> starts_;  // candidate starts, 32 place + labelling
  std::vector<std::int16_t> seconds_;  // their second kinds characters; -1 unread
  std::string text_;
};
