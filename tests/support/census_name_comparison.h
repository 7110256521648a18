// Whether a name recognition prints agrees with the name of the closed
// census (tests/data/census/README.md): lens spaces by p and q up to
// orientation and the choice of core, Seifert manifolds over S^2 and RP^2
// by their invariants up to orientation, everything else (graph manifolds,
// torus bundles) by the first homology, hyperbolic ones by the homology and
// the volume.
#pragma once

#include <string>
#include <vector>

#include "support/census_table_support.h"

// The family of a census name: "lens", "sfs-S2", "sfs-RP2", "sfs-T2",
// "graph", "bundle", "hyperbolic" or "other".
std::string CensusFamily(const std::string& name);

// L(p,q) up to orientation and core (S^3 is L(1,0), RP^3 L(2,1), S^2 x S^1
// L(0,1)).
struct TCensusLens {
  long long p = 0;
  long long q = 0;
};
bool SameCensusLens(const TCensusLens& a, const TCensusLens& b);

// The answer's line of a Recognize report (the first name and the summary
// line, RecognizedLine in support/recognize_report.h) against the census
// entry: "" when it names the entry, else what is wrong ("no homology",
// "wrong homology", "another manifold").
std::string CensusNameMismatch(const std::string& line, const TClosedCensusEntry& entry);

// The key (recognition/manifold_key.h) of the manifold a printed name gives:
// lens spaces, Seifert manifolds over S^2, prism manifolds over RP^2; ""
// for any other name.
std::string PrintedManifoldKey(const std::string& name);
