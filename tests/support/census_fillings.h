// The closed hyperbolic fillings of tests/data/census/closed-hyperbolic-
// fillings.tsv, and the comparison of the hyperbolic volume engine's answer
// with a census volume printed to a few decimals.
#pragma once

#include <string>
#include <vector>

struct TClosedFilling {
  std::string name;  // "m257(-4,3)"
  int tetrahedra = 0;
  std::string signature;
  std::string homology;  // "Z_199"
  std::string volume;    // as printed, "3.950661469"
};

// Empty when the file cannot be read.
std::vector<TClosedFilling> ReadClosedHyperbolicFillings();

// The filling of that name; a filling with an empty signature when none.
TClosedFilling ClosedHyperbolicFilling(const std::string& name);

// Whether volume is the printed census volume to its printed precision: at
// most half a unit of its last decimal away, and a tenth of a unit more for
// the rounding of the census's own value.
bool AgreesWithPrintedVolume(double volume, const std::string& printed);

// Expects the engine to give the manifold of the signature a hyperbolic
// structure whose volume is the printed one (AgreesWithPrintedVolume); name
// says what the signature is in the failure messages.
void ExpectPrintedVolume(const std::string& name, const std::string& signature, const std::string& printed);
