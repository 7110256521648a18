// Project tool: the table record of a link exterior and the matrices from the
// link's meridians and longitudes to the record's torus coordinates, for
// tools/next_lines_generator.py.
//
//   sorvelin_link_exterior_probe < TEXT
//
// TEXT is a link text without framings (see the README). Its exterior spine
// carries on each boundary torus the component's meridian (label 0) and
// longitude (label 1); the default moves simplify it with the curves carried
// along, and each component of the result is looked up in the internal
// table by its spine, or by 2-3 and 3-2 moves of its triangulation that
// carry the curves to the record's (recognition/atom_move_search.h). Printed:
//   record NAME                    the record of a component
//   map T1: a b c d; T2: ...;      one line per isomorphism onto the record's
//                                  spine; entry i for boundary torus i of the
//                                  component (in the order of the link's
//                                  components): the record torus T it is and
//                                  the matrix B = (a b; c d) with
//                                  (record coordinates) = B (meridian,
//                                  longitude coordinates)
// Status 0 when a record was found, 1 otherwise.
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "model/spine.h"
#include "model/complex.h"
#include "recognition/atom_move_search.h"
#include "recognition/atom_table.h"
#include "recognition/atom_torus_map.h"
#include "recognition/recognition_input.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/move_commands.h"
#include "shell/options.h"

int main() {
  const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  const TOptionValues options;
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  TCommandRun run(document, text, options);
  std::string homology;
  if (RecognitionInput(run, homology) == nullptr) {
    std::cerr << "sorvelin_link_exterior_probe: the text gives no spine\n";
    return 1;
  }
  PrepareMoves(options);
  std::string moved;
  MakeDefaultMoves(run, moved);
  int found = 0;
  TSpine& spine = run.Document().Spine();
  for (int c = 0; spine.ComponentAt(c) != nullptr; ++c) {
    TSpine& component = *spine.ComponentAt(c);
    int tori = 0;
    for (int i = 0; i < component.BoundaryCount(); ++i)
      if (component.BoundarySurfaceAt(i)->SurfaceClass() == 2) ++tori;
    if (tori == 0) continue;
    std::vector<std::vector<TTorusImage>> maps;
    const TTableRecord* record = FindAtomRecordAndTorusImagesByMoves(component, tori, maps);
    if (record == nullptr) continue;
    ++found;
    std::cout << "record " << LoadAtomTable().FormatAtomName(record->GetKey()) << '\n';
    for (const std::vector<TTorusImage>& row : maps) {
      std::cout << "map";
      for (const TTorusImage& image : row) {
        if (image.recordTorus < 0) continue;
        std::cout << ' ' << image.recordTorus + 1 << (image.hasMatrix ? ": " : ":? ") << image.toRecord.a << ' '
                  << image.toRecord.b << ' ' << image.toRecord.c << ' ' << image.toRecord.d << ';';
      }
      std::cout << '\n';
    }
  }
  return found != 0 ? 0 : 1;
}
