// Small helpers for gluing details by their corners.
//
// A detail's face f holds the three corners other than f at positions
// 0, 1, 2 (TDetail::FaceCornerMap). A gluing of two faces is a map of
// positions, written as a triple: position p goes to triple[p]. These
// helpers read and write such triples, and pick one from a single known
// pair of positions and its parity (a map of positions that keeps the
// cyclic order is even).
#pragma once

struct TObjectHeader;

// The three correspondences of the face into triple (each -1 when unset; all
// -1 for a null detail or a face out of range).
void FaceCorrespondenceArray(const TObjectHeader* detail, int face, int triple[3]);
// Whether none of the face's three correspondences is -1.
bool FaceIsGlued(const TObjectHeader* detail, int face);
// GlueDetailsSymmetric with the map of positions given as a triple.
int GlueDetailSlotsByTriple(TObjectHeader* a, int faceA, TObjectHeader* b, int faceB,
                            const int triple[3], int mode);
// The transposition of positions that fixes position `type`: (0, 2, 1) for
// 0, (2, 1, 0) for 1, (1, 0, 2) for 2; any other type leaves triple as it is.
void FaceCornerTriple(int type, int triple[3]);
// The fourth corner of a detail for two different corners i and j: the one of
// the two remaining corners k for which (i, j, k, l) is an odd ordering of
// 0..3 with orientation 1, the other one otherwise (the table read transposed);
// -1 when i equals j or either is out of range.
int CornerPairSign(int i, int j, int orientation);
// CornerPairSign with orientation 2 when the flag is 1, else 1.
int CornerPairSignByFlag(int i, int j, int flag);
// The map of positions that sends `position` to `value`: among 012, 201, 120
// (the even maps, for orientation 1) or 021, 210, 102 (the odd ones,
// otherwise) the first whose entry at the position is the value. False, with
// triple untouched, when position or value is outside 0..2.
bool PickTriplePermutation(int position, int value, int orientation, int triple[3]);
