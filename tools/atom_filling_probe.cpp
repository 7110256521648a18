// Project tool: what the internal table knows of the fillings of a one-torus
// record, for tools/next_lines_generator.py.
//
//   sorvelin_atom_filling_probe RECORD [X Y]...
//
// RECORD is a table name ("Q2_2"). The tool prints, one per line:
//   map a b c d        the torus matrix (a b; c d) of every self-map of the
//                      record's spine, in the record's torus coordinates (the
//                      maps that recognition normalises slopes over; the
//                      identity among them);
//   homology X Y: L    the first homology of the filling Q(X, Y) as a homology
//                      list (torsion, then one 0 per free summand; 1 for the
//                      trivial group).
// Status 0 on success, 1 when the record is unknown or has no map, 2 on a
// usage error.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "model/spine.h"
#include "model/work_heap_scope.h"
#include "moves/torus_coordinates.h"
#include "recognition/atom_table.h"
#include "recognition/atom_torus_map.h"
#include "recognition/filling_homology.h"

namespace {

const TTableRecord* RecordNamed(const TAtomTable& table, const std::string& name) {
  for (int i = 0; i < table.Count(); ++i)
    if (table.FormatAtomName(table.Record(i)->GetKey()) == name) return table.Record(i);
  return nullptr;
}

bool ReadInt(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < -1000000 || v > 1000000) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::cerr << "usage: sorvelin_atom_filling_probe RECORD [X Y]...\n";
    return 2;
  }
  std::vector<int> slopes;
  for (int i = 2; i < argc; ++i) {
    int v = 0;
    if (!ReadInt(argv[i], v)) {
      std::cerr << "sorvelin_atom_filling_probe: bad number '" << argv[i] << "'\n";
      return 2;
    }
    slopes.push_back(v);
  }
  const TAtomTable& table = LoadAtomTable();
  const TTableRecord* record = RecordNamed(table, argv[1]);
  if (record == nullptr || record->GetTorusCount() != 1) {
    std::cerr << "sorvelin_atom_filling_probe: no one-torus record '" << argv[1] << "'\n";
    return 1;
  }
  std::vector<std::vector<TTorusImage>> maps;
  {
    // The record's own spine, with the basis the coordinate rule draws, is
    // mapped onto the record: every isomorphism is a self-map.
    TWorkHeapScope heap;
    TSpine spine;
    if (record->BuildSpine(spine) == 1) {
      spine.SplitIntoComponents();
      if (spine.Thicken(1) == 1) {
        SetBoundaryCoordinates(spine);
        FindTorusImages(spine, *record, maps);
      }
    }
  }
  int printed = 0;
  for (const std::vector<TTorusImage>& row : maps) {
    for (const TTorusImage& image : row) {
      if (image.recordTorus < 0 || !image.hasMatrix) continue;
      const TIntQuad& m = image.toRecord;
      std::cout << "map " << m.a << ' ' << m.b << ' ' << m.c << ' ' << m.d << '\n';
      ++printed;
    }
  }
  if (printed == 0) {
    std::cerr << "sorvelin_atom_filling_probe: no self-map of '" << argv[1] << "'\n";
    return 1;
  }
  for (std::size_t i = 0; i + 1 < slopes.size(); i += 2) {
    std::vector<std::int32_t> list;
    std::cout << "homology " << slopes[i] << ' ' << slopes[i + 1] << ':';
    if (FillingHomology(*record, slopes[i], slopes[i + 1], list) == 1) {
      for (std::int32_t d : list) std::cout << ' ' << d;
    } else {
      std::cout << " unknown";
    }
    std::cout << '\n';
  }
  return 0;
}
