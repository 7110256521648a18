// Research routines over a finished result table of a Heegaard series:
// separating curves of the diagrams the table names, and statistics of the
// surfaces the table stores for its entries.
//
// SeparatingCurvesDriver takes every genus-2 diagram named by an entry (its
// source names, read as "Heegaard <name>"), finds a larger diagram whose
// curves are the diagram's two curves and a third one
// (FindDiagramBySplitting), minimises that third curve's diagram by the
// level search, and collects the distinct results. It writes, into a folder:
//   SeparatingCurvesReport.txt          the report, rewritten after each name
//   SourceDiagrams.bin                  32 bytes per name: the diagram
//   SeparatingCurves.bin                32 bytes per name: the split diagram
//   MinimizedSeparatingCurves.bin       32 bytes per name: after minimising
// (32 zero bytes in both for a name without a splitting)
//   ResultArray.bin                     16 bytes per distinct result, ascending
//   MinimizedSeparatingCurvesArray.txt  the distinct results, one per line
//   SeparatingCurves.log                "manifold\r\ndistinct\r\n", every 25th manifold
// Files of an earlier run in the folder are kept: the names then get "-2",
// "-3", ... before the extension. A 32-byte record is the eight 16-bit numbers a, b1, b2, c1, c2, d, shift1,
// shift2, the 32-bit kind, and 12 zero bytes; all little-endian.
#pragma once

#include <string>
#include <vector>

#include "presentations/heegaard/heegaard_diagram.h"

class TManifoldDescription;
class TPackedRecordListSet;
class TManifoldTable;

struct TSeparatingCurvesSummary {
  unsigned manifolds = 0;
  unsigned names = 0;           // names handled
  unsigned unreadable = 0;      // names that do not read as a two-curve diagram
  unsigned failures = 0;        // names without a splitting
  std::vector<THeegaardDiagram> results;  // distinct, ascending
  bool stopped = false;
  std::string error;            // a file that could not be written
  std::string fileSuffix;       // "" or the "-2", "-3", ... the file names got
};

// Runs the driver over the table, writing its files into the folder (which
// must exist). maxComplexity bounds the splitting search (see
// FindDiagramBySplitting). A stop ends the run after the name at hand, with
// every file written so far intact.
TSeparatingCurvesSummary SeparatingCurvesDriver(const TManifoldTable& table, const std::string& folder,
                                                int maxComplexity = 90);

// Minimises a diagram by meridian moves and duals: repeated searches for a
// smaller diagram, each bounded to kMinimizeLevels levels. Normalises first.
inline constexpr int kMinimizeLevels = 6;
void MinimizeHeegaardDiagram(THeegaardDiagram& diagram);

// The 32-byte record of a diagram (see above).
std::vector<unsigned char> DiagramFileRecord(const THeegaardDiagram& diagram);

// Sums over the surface lists a table stores for an entry (null: none): the
// multiplicities of all entries, of the keyed orientable ones, and of the
// keyed ones with odd Euler characteristic. Returns the number of lists.
int CountEntrySurfaces(const TPackedRecordListSet* surfaces, unsigned& all, unsigned& orientable, unsigned& odd);

// Removes every entry of the table whose stored surfaces include none of odd
// Euler characteristic. Returns the number removed.
int PurgeTableEntries(TManifoldTable& table);

// Predicts, from the exceptional fibres (alpha_k, beta_k) of a Seifert
// manifold (the first n - 1 pairs are used; pair n - 1 is the last fibre's,
// folded into the first when every alpha is odd), the class of its closed
// surfaces: 0 none predicted, 1 no surface, 2 only surfaces of even Euler
// characteristic, 3 one of odd characteristic; count receives how many (left
// unchanged for class 0). alpha and beta hold n values each.
int PredictSeifertSurfaceClass(int& count, int n, const long long* alpha, const long long* beta);

// Compares the prediction with the stored surfaces over the Seifert entries
// (type code 3) of the table whose molecule's first atom lies over the
// sphere and whose exceptional fibres all have odd multiplicity. The class
// of the stored surfaces is 1 when the entry stores none, 3 when one has odd
// Euler characteristic, else 2.
struct TSeifertSurfaceCheck {
  unsigned entries = 0;
  unsigned agreements = 0;
};
TSeifertSurfaceCheck CheckSeifertSurfaceCounts(const TManifoldTable& table);
