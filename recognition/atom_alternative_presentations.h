// Presentations of an entry through the other presentations of its atoms.
//
// A record of the internal atom table may list other presentations of the
// same cusped manifold ("Next" descriptions: another spine, another record,
// a knot or a link exterior, each with its torus coordinates). A manifold
// built from a table atom is then also built from each of them: the atom is
// replaced by the alternative, its gluings and fillings carried into the
// alternative's coordinates (AttachToVertex), and the result added to the
// entry's presentations, so that a later lookup finds the entry whichever
// presentation the recognition reaches.
#pragma once

class TAtomTable;
class TManifoldDescription;
struct TOptionValues;

// Adds to the node's presentation chain every presentation obtained by
// replacing its table atoms, last first, by the alternatives the table lists
// for their records; each new presentation is processed again for the atoms
// before the replaced one. Atoms whose record carries torus coordinates of
// its own, and spine records (types 18 and 19), are left alone. At most
// kMaxAtomAlternatives presentations are added, each built with the run's
// settings (options). Answers their number.
int ClassifyByAtoms(TManifoldDescription& node, const TAtomTable& table, const TOptionValues& options);

inline constexpr int kMaxAtomAlternatives = 64;
