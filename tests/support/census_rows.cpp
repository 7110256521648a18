/*
 * Reads a census file from the test data directory as rows of tab-separated fields, skipping the
 * header line.
 */
#include "support/census_rows.h"

#include <fstream>
#include <sstream>

std::vector<std::vector<std::string>> ReadCensusRows(const std::string& file) {
  std::ifstream in(std::string(SORVELIN_TEST_DATA_DIR) + "/census/" + file);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  if (!std::getline(in, line)) return rows;  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream columns(line);
    // An empty line gives an empty row, and a trailing tab adds no empty last field.
    for (std::string field; std::getline(columns, field, '\t');) fields.push_back(field);
    rows.push_back(std::move(fields));
  }
  return rows;
}
