// The rows of a census file of the tests (tests/data/census/*.tsv): the
// tab-separated fields of every line after the header.
#pragma once

#include <string>
#include <vector>

// Empty when the file cannot be read.
std::vector<std::vector<std::string>> ReadCensusRows(const std::string& file);
