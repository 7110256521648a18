// The eight-detail subdivision of a special spine.
#pragma once

class TSpine;
class TComplex;

// Builds into the (empty) target the spine in which every vertex of the
// source spine is replaced by a block of eight details glued along the
// source's edges: a spine of the same manifold with eight times the vertices.
// Returns 1 on success; 0 with the target empty when the source's details
// cannot be had or are not completely glued (the source is not special). The source is not changed. Polls
// the stop flag.
int BuildEightDetailSubdivision(TSpine& target, const TComplex& source);
