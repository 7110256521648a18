/*
 * Reads the cusped census TSV from the test data directory into entries, taking the first four
 * fields of each line after the header.
 */
#include "support/cusped_census.h"

#include <fstream>
#include <sstream>
#include <utility>

std::vector<TCuspedCensusEntry> ReadCuspedCensus() {
  std::vector<TCuspedCensusEntry> entries;
  std::ifstream in(std::string(SORVELIN_TEST_DATA_DIR) + "/census/cusped-census-8.tsv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string tets, cusps;
    TCuspedCensusEntry m;
    // Lines with fewer than four tab-separated fields are skipped.
    if (!std::getline(fields, tets, '\t') || !std::getline(fields, cusps, '\t') ||
        !std::getline(fields, m.name, '\t') || !std::getline(fields, m.signature, '\t'))
      continue;
    m.tetrahedra = std::stoi(tets);
    m.cusps = std::stoi(cusps);
    entries.push_back(std::move(m));
  }
  return entries;
}
