// The first homology group of a closed graph manifold, read from its
// labeled molecule: the Seifert invariants of the pieces and the gluing
// matrices. It is what a Seifert, Stallings or compound name promises, and
// recognition holds it against the group of the input before the name is
// shown (recognition/filling_homology.h).
//
// A Seifert piece over a base surface with r boundary circles and
// exceptional fibres (a_i, b_i) has, abelianised, the generators h (the
// regular fibre), c_i (the boundaries of the discs round the exceptional
// fibres), d_j (the boundary circles of a section) and the handles of the
// base, with the relations
//     a_i c_i + b_i h = 0,
//     sum c_i + sum d_j + 2 sum v_k = 0   (v_k the crosscaps of a
//                                          non-orientable base),
//     2 h = 0                              (when the base is non-orientable:
//                                          a crosscap reverses the fibre);
// an orientable base of genus g adds 2g free generators. The boundary torus
// j of the piece has the coordinates (d_j, h), section first; this is the
// convention of the fibre pairs (a disc piece with the fibre (a, b) is the
// solid torus whose meridian is -a d + b h) and of the gluings: the matrix M
// of an edge carries the coordinates at end 1 to those at end 2, so
//     d(1) = M11 d(2) + M21 h(2),    h(1) = M12 d(2) + M22 h(2).
// Every cycle of the molecule graph adds a free generator (the letter of the
// HNN extension along the torus it crosses).
//
// A torus bundle with monodromy M has H_1 = Z + Z^2 / (M - I) Z^2.
//
// Cost: one exact Smith normal form of a matrix with a few rows per vertex
// and edge; polls the stop flag through it.
#pragma once

#include <cstdint>
#include <vector>

#include "model/sparse_smith_form.h"

class TObjectTable;

// The homology list of the group with `columns` generators and the relation
// rows (each sorted, SortSparseRow): torsion above 1 in divisibility order,
// then one 0 per free summand, (1) for the trivial group. 1 when computed;
// 0 (list empty) when a torsion factor exceeds 32 bits.
int GroupHomologyList(const std::vector<TSparseRow>& rows, std::uint32_t columns, std::vector<std::int32_t>& list);

// The homology list (torsion above 1 in divisibility order, then one 0 per
// free summand; (1) for the trivial group) of the closed manifold that the
// molecule describes. 1 when computed; 0 when the molecule is not one of
// Seifert atoms and solid tori joined by true edges that use up every
// boundary circle, or a factor exceeds 32 bits.
int MoleculeHomology(const TObjectTable& molecule, std::vector<std::int32_t>& list);

// The homology list of the torus bundle with the monodromy (m11, m12; m21,
// m22), rows first. 1 when computed; 0 when a factor exceeds 32 bits.
int TorusBundleHomology(const std::int32_t m[4], std::vector<std::int32_t>& list);
