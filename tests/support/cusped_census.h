// The cusped census file of the tests (census/cusped-census-8.tsv:
// "tetrahedra cusps name isosig homology" after a header line).
#pragma once

#include <string>
#include <vector>

struct TCuspedCensusEntry {
  int tetrahedra = 0;
  int cusps = 0;
  std::string name;
  std::string signature;
};

// Every line of the file, in its order; empty when it cannot be read.
std::vector<TCuspedCensusEntry> ReadCuspedCensus();
