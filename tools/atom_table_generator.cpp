// Project tool: writes the internal table of hyperbolic atoms from the cusped
// census (see recognition/atom_table_generation.h for the format and checks).
//
//   sorvelin_atom_table_generator CENSUS.tsv OUTPUT.txt [--max-tetrahedra N] [--no-move-check]
//                                 [--knots KNOT-EXTERIORS.tsv] [--next-lines NEXT-LINES.tsv]
//
// With --knots the records of the knot exteriors listed there get their
// Type3 Next lines (the list is written by tools/next_lines_generator.py);
// with --next-lines the records listed there get the Next lines given
// (link names and fillings, written by tools/link_lines_generator.py).
// The output is written only when every entry passed its checks; the
// entries that failed are listed on standard error and the status is 1.
//
//   sorvelin_atom_table_generator --homology-index TABLE.txt OUTPUT.txt
//
// writes the homology index of a table (recognition/atom_homology_index.h),
// resources/atoms/homologies.txt for resources/atoms/atoms.txt: regenerate
// it whenever the table changes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "recognition/atom_homology_index.h"
#include "recognition/atom_table.h"
#include "recognition/atom_table_generation.h"

namespace {

int WriteHomologyIndex(const std::string& tablePath, const std::string& output) {
  std::ifstream in(tablePath, std::ios::binary);
  if (!in) {
    std::cerr << "sorvelin_atom_table_generator: cannot read '" << tablePath << "'\n";
    return 2;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const TAtomTable table = TAtomTable::FromText(text, error);
  if (!error.empty()) {
    std::cerr << "sorvelin_atom_table_generator: " << tablePath << ": " << error << "\n";
    return 1;
  }
  std::ofstream out(output, std::ios::binary);
  out << AtomHomologyIndexText(table);
  if (!out) {
    std::cerr << "sorvelin_atom_table_generator: cannot write '" << output << "'\n";
    return 1;
  }
  std::cerr << table.Count() << " record homologies written to " << output << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--homology-index") return WriteHomologyIndex(argv[2], argv[3]);
  TAtomTableGenerationOptions options;
  std::string census, output, knots, nextLines;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word == "--max-tetrahedra" && i + 1 < argc) {
      try {
        options.maxTetrahedra = std::stoi(argv[++i]);
      } catch (...) {
        std::cerr << "sorvelin_atom_table_generator: bad number '" << argv[i] << "'\n";
        return 2;
      }
    } else if (word == "--knots" && i + 1 < argc) {
      knots = argv[++i];
    } else if (word == "--next-lines" && i + 1 < argc) {
      nextLines = argv[++i];
    } else if (word == "--no-move-check") {
      options.checkMoves = false;
    } else if (census.empty()) {
      census = word;
    } else if (output.empty()) {
      output = word;
    } else {
      std::cerr << "sorvelin_atom_table_generator: unexpected argument '" << word << "'\n";
      return 2;
    }
  }
  if (output.empty()) {
    std::cerr << "usage: sorvelin_atom_table_generator CENSUS.tsv OUTPUT.txt [--max-tetrahedra N] "
                 "[--no-move-check] [--knots KNOT-EXTERIORS.tsv] [--next-lines NEXT-LINES.tsv]\n";
    return 2;
  }
  std::ifstream in(census, std::ios::binary);
  if (!in) {
    std::cerr << "sorvelin_atom_table_generator: cannot read '" << census << "'\n";
    return 2;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  std::vector<TAtomCensusEntry> entries = ReadAtomCensus(text, error);
  if (!error.empty()) {
    std::cerr << "sorvelin_atom_table_generator: " << census << ": " << error << "\n";
    return 1;
  }
  // The list files: 2 when one cannot be read, 1 when one is malformed.
  auto readList = [&](const std::string& path, auto read, auto& into) {
    if (path.empty()) return 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::cerr << "sorvelin_atom_table_generator: cannot read '" << path << "'\n";
      return 2;
    }
    const std::string listText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    into = read(listText, error);
    if (!error.empty()) {
      std::cerr << "sorvelin_atom_table_generator: " << path << ": " << error << "\n";
      return 1;
    }
    return 0;
  };
  if (const int status = readList(knots, ReadKnotExteriors, options.knotExteriors); status != 0) return status;
  if (const int status = readList(nextLines, ReadRecordNextLines, options.nextLines); status != 0) return status;
  TAtomTableGenerationResult result = GenerateAtomTable(std::move(entries), options);
  for (const std::string& problem : result.problems) std::cerr << "rejected: " << problem << "\n";
  if (!result.problems.empty()) return 1;
  std::ofstream out(output, std::ios::binary);
  out << result.text;
  if (!out) {
    std::cerr << "sorvelin_atom_table_generator: cannot write '" << output << "'\n";
    return 1;
  }
  std::cerr << result.records << " records written to " << output << "\n";
  return 0;
}
