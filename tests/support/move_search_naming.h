// A cusped triangulation named through the move search of recognition: the
// checks shared by the quick test of two far triangulations and the slow
// sweep of the others.
#pragma once

#include <string>

// The canonical signature of a signature word's triangulation; "" when the
// word does not decode.
std::string CanonicalSignatureOfWord(const std::string& signature);

// Checks that the move search from the signature's triangulation (with that
// many cusps) finds the record of the census manifold named census, that the
// record's own triangulation is the census one (equal canonical signatures,
// so the name stands for the manifold of the census data), and that
// "Recognize" prints name and leaves no part unrecognised.
void ExpectNamedThroughMoveSearch(const std::string& signature, int cusps, const std::string& census,
                                  const std::string& name);
