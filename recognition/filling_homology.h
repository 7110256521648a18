// The first homology group of a Dehn filling of a one-torus table atom.
//
// A filling Q(x, y) of a table atom is named by the record and a slope in
// the record's torus coordinates (recognition/atom_torus_map.h): the basis
// curves c1, c2 that the coordinate rule (moves/torus_coordinates.h) draws
// on the boundary torus of the record's spine, as the table text gives it.
// Its first homology is that of the atom with one relation more, the class
// of the meridian x c1 + y c2:
//     H_1(Q(x, y)) = H_1(Q) / <x [c1] + y [c2]>.
// A boundary curve is carried onto the spine by the collapse of the
// thickening: each side of a thick edge runs parallel to its spine edge, in
// the same direction (the cell copies pass both alike), so the curve's class
// is the sum, over the generator edges of the spine, of the labels of their
// sides. The relation rows of the atom's spine and that extra row are
// diagonalised exactly, as for any spine (model/homology.h).
//
// The group is what a name promises: recognition compares it with the group
// computed from the manifold's own spine, and a presentation whose slope was
// carried wrongly says so.
//
// Cost: building and thickening the record's spine (at most 22 vertices) and
// one diagonalisation; polls the stop flag (TComputationStopped).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class TSpine;
class TTableRecord;

// The homology list of Q(x, y) (torsion above 1, then one 0 per free
// summand; (1) for the trivial group). 1 when computed; 0 when it cannot be:
// the record is not a record of one torus with a spine of its own, its spine
// does not thicken or gets no torus basis, or a torsion coefficient is beyond
// 32 bits.
int FillingHomology(const TTableRecord& record, int x, int y, std::vector<std::int32_t>& list);

// The same for a thickened connected spine of one torus whose labels carry
// its basis: H_1 of the spine with the relation x [c1] + y [c2]. 0 when the
// spine is not thickened or connected, its torus carries no curves, or a
// coefficient is beyond 32 bits.
int SpineFillingHomology(TSpine& spine, int x, int y, std::vector<std::int32_t>& list);

// The homology list of a filling of some tori of a record: slopes[i] is the
// slope (x, y) of record torus i in its coordinates (the i-th torus among the
// boundary surfaces of the record's spine), (0, 0) for a torus left free;
// each filled torus adds its relation. 1 when computed; 0 as above, or when
// the record does not have as many tori as slopes.
int FillingHomologyOfTori(const TTableRecord& record, const std::vector<std::pair<int, int>>& slopes,
                          std::vector<std::int32_t>& list);

class TManifoldDescription;

// The first homology group a description names, as a homology list, when
// it is known from the name alone: per summand, S^3 (trivial), a lens space
// L(p, q) (Z_p; Z for p = 0), a Dehn filling of a table atom
// (FillingHomology), a Seifert, compound or Stallings name (from its
// molecule or monodromy, recognition/molecule_homology.h), with one Z more
// for every copy of S^2 x S^1 and every solid torus the summand counts
// beside it; a connected sum has the direct sum of its summands' groups.
// 0 when the name of some summand gives no group here.
int NamedHomology(const TManifoldDescription& d, std::vector<std::int32_t>& list);

// The group of one summand alone, from its own name (not the S^2 x S^1 and
// the solid tori counted beside it); 0 when its name gives no group here.
int SummandNamedHomology(const TManifoldDescription& d, std::vector<std::int32_t>& list);

// Whether the description names a group (NamedHomology) that is not the
// given one (a homology list of the manifold). False when either group is
// unknown.
bool NameContradictsHomology(const TManifoldDescription& d, const std::vector<std::int32_t>& homology);
