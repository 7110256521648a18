/*
 * Reads and tests a detail face's three correspondences, passes a correspondence triple on to
 * GlueDetailsSymmetric, and picks position triples from fixed tables. The only state is the static
 * tables, which are read and never written.
 */
#include "model/detail_corners.h"

#include "model/detail.h"

void FaceCorrespondenceArray(const TObjectHeader* detail, int face, int triple[3]) {
  // The triple is reset before any check, so a null detail or a bad face returns all -1, and
  // FaceIsGlued then gives false.
  for (int p = 0; p < 3; ++p) triple[p] = -1;
  const TDetail* d = TDetail::Of(detail);
  if (d == nullptr || face < 0 || face > 3) return;
  for (int p = 0; p < 3; ++p) triple[p] = d->correspondence[face][p];
}

bool FaceIsGlued(const TObjectHeader* detail, int face) {
  int triple[3];
  FaceCorrespondenceArray(detail, face, triple);
  return triple[0] != -1 && triple[1] != -1 && triple[2] != -1;
}

int GlueDetailSlotsByTriple(TObjectHeader* a, int faceA, TObjectHeader* b, int faceB,
                            const int triple[3], int mode) {
  return GlueDetailsSymmetric(a, faceA, b, faceB, triple[0], triple[1], triple[2], mode);
}

void FaceCornerTriple(int type, int triple[3]) {
  static constexpr int kTriples[3][3] = {{0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
  if (type < 0 || type > 2) return;
  for (int p = 0; p < 3; ++p) triple[p] = kTriples[type][p];
}

int CornerPairSign(int i, int j, int orientation) {
  static constexpr int kFourthCorner[4][4] = {{-1, 3, 1, 2}, {2, -1, 3, 0}, {3, 0, -1, 1}, {1, 2, 0, -1}};
  if (i < 0 || i > 3 || j < 0 || j > 3) return -1;
  // For example, i = 0, j = 1 with orientation 1 reads row 0, column 1 and gives 3; any other
  // orientation reads row 1, column 0 and gives 2.
  return orientation == 1 ? kFourthCorner[i][j] : kFourthCorner[j][i];
}

int CornerPairSignByFlag(int i, int j, int flag) { return CornerPairSign(i, j, flag == 1 ? 2 : 1); }

bool PickTriplePermutation(int position, int value, int orientation, int triple[3]) {
  static constexpr int kEven[3][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
  static constexpr int kOdd[3][3] = {{0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
  if (position < 0 || position > 2 || value < 0 || value > 2) return false;
  const int (*group)[3] = orientation == 1 ? kEven : kOdd;
  // For example, position 1, value 0, orientation 1: row {0, 1, 2} holds 1 at position 1, and row
  // {2, 0, 1} holds 0, so the triple becomes (2, 0, 1).
  for (int k = 0; k < 3; ++k) {
    if (group[k][position] != value) continue;
    for (int p = 0; p < 3; ++p) triple[p] = group[k][p];
    return true;
  }
  return false;  // not reached: each group holds every value at every position
}
