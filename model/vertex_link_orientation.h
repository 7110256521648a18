// The orientability of a spine's thickening read from the links of its
// vertices, without a details description.
//
// It repeats what TDetailsDescription::FromSpine followed by Orient computes
// (one detail per vertex, glued along every passage of every cell, marks
// spread from the first detail), on plain arrays instead of detail objects.
// It answers only when that computation would have gone through without a
// single complaint; for anything else (a vertex of valency above 4, a
// passage that cannot be glued, a gluing refused or left incomplete) it
// answers -1 and the caller runs the details description, which reports.
#pragma once

class TComplex;

// 1 orientable, 0 not, -1 when the details description must decide.
int OrientabilityFromVertexLinks(const TComplex& spine);
