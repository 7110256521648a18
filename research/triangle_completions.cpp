/*
 * Builds the 288 completions of a base text and describes each one. A completion appends six
 * two-edge cells that glue the edges 201 to 206 to face edges from 301 to 306. The loops run over
 * two passes (which face row the first triangle meets), two permutations of three and two signs;
 * each completion's maps are printed, followed by the line DescribeCompletion returns for it.
 * DescribeCompletion reduces and thickens the spine and reports its orientability, H_1 and number
 * of boundary tori, together with an isomorphism signature. The signature set is shared over all
 * calls: each new signature gets "Manifold #n", and the set's size gives *distinct.
 */
#include "research/triangle_completions.h"

#include <array>
#include <cstdio>
#include <set>

#include "foundation/checked_int64.h"
#include "foundation/permutation.h"
#include "foundation/stop_poll.h"
#include "model/homology.h"
#include "model/spine.h"
#include "moves/cell_reductions.h"
#include "presentations/triangulations/iso_signature.h"
#include "research/experiment_support.h"
#include "shell/document_spine.h"

namespace {

// The face labels by the value of a permutation: row 0 on one side of the
// two triangles, row 1 on the other.
constexpr std::array<std::array<unsigned, 3>, 2> kFaceLabels{{{301, 303, 305}, {302, 304, 306}}};

// The six permutations of (0, 1, 2) in lexicographic order.
std::vector<std::array<unsigned, 3>> PermutationsOfThree() {
  std::vector<std::array<unsigned, 3>> all;
  TPermutation p = TPermutation::Identity(3);
  for (;;) {
    all.push_back({p.At(0), p.At(1), p.At(2)});
    // Starts from the identity and stops once Next returns false, so the identity comes first.
    if (!p.Next(1)) break;
  }
  return all;
}

// Reads, reduces and thickens one completion and describes it.
std::string DescribeCompletion(const std::string& text, std::set<std::string>& signatures) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  TStatusSuppressionScope quiet;
  if (document.ParseDocumentText(text.c_str(), TOptionValues{}) == 0) {
    return "No spine: " + ParseFailureText(document) + "\r\n\r\n";
  }
  TSpine& spine = document.Spine();
  RunCellReductions(spine);
  document.EnsureThickened();
  if (!spine.IsThickened()) return "Does not thicken: " + document.ThickeningError() + "\r\n\r\n";
  std::string line = spine.Orientability(2) ? "Orientable " : "Non-orientable ";
  // Homology runs on checked arithmetic; an overflow is caught and shown as H_1=OVERFLOW, so the
  // remaining completions are still described.
  try {
    line += spine.ComputeHomology() && spine.HomologyList() != nullptr
                ? HomologyText(*spine.HomologyList())
                : std::string("H_1=?");
  } catch (const Out_of_Range&) {
    line += "H_1=OVERFLOW";
  }
  unsigned tori = 0;
  for (int i = 0; i < spine.BoundaryCount(); ++i) {
    if (spine.BoundarySurfaceClass(spine.BoundarySurfaceAt(i)) == 2) ++tori;
  }
  line += " " + std::to_string(tori) + "T^2\r\n";
  std::string signature;
  // A signature is computed only for a single connected special spine; any other completion adds
  // nothing to the distinct count.
  if (spine.Next() == nullptr && spine.IsSpecial(2) == 1) {
    TIsoSignature iso;
    signature = iso.Compute(spine, 2);
  }
  if (signature.empty()) return line + "Signature: none (not a connected special spine)\r\n\r\n";
  line += "Signature: " + signature;
  // insert reports true only the first time a signature appears, so n is the set size just after
  // insertion: 1 for the first new signature, 2 for the next.
  if (signatures.insert(signature).second) line += "\r\nManifold #" + std::to_string(signatures.size());
  return line + "\r\n\r\n";
}

}  // namespace

std::string PrintTriangulationSymmetries(const std::string& baseText, unsigned* distinct) {
  const std::vector<std::array<unsigned, 3>> permutations = PermutationsOfThree();
  std::set<std::string> signatures;
  std::string report;
  unsigned number = 0;
  char line[256];
  for (int pass = 0; pass < 2; ++pass) {
    const auto& firstRow = kFaceLabels[static_cast<std::size_t>(pass)];
    const auto& secondRow = kFaceLabels[static_cast<std::size_t>(1 - pass)];
    // Pass 0 prints the first triangle's images as 1 to 3 and the second's as 4 to 6, and pass 1
    // swaps them. In pass 1, p = (0 2 1) with u = '-' prints "-(4 6 5)" and the cells 201 -302,
    // 203 -306, 205 -304.
    const unsigned firstShift = pass == 0 ? 1 : 4;
    const unsigned secondShift = pass == 0 ? 4 : 1;
    for (const auto& p : permutations) {
      for (const auto& q : permutations) {
        // A blank leaves the face labels positive and '-' negates them, in both the printed map
        // and the cells.
        for (char u : {' ', '-'}) {
          for (char v : {' ', '-'}) {
            ThrowIfStopRequested();
            std::snprintf(line, sizeof line, "%u\t(1 2 3) -> %c(%u %u %u)\t(4 5 6) -> %c(%u %u %u)\r\n",
                          ++number, u, p[0] + firstShift, p[1] + firstShift, p[2] + firstShift, v,
                          q[0] + secondShift, q[1] + secondShift, q[2] + secondShift);
            report += line;
            std::snprintf(line, sizeof line,
                          "201 %c%u\r\n203 %c%u\r\n205 %c%u\r\n202 %c%u\r\n204 %c%u\r\n206 %c%u\r\n", u,
                          firstRow[p[0]], u, firstRow[p[1]], u, firstRow[p[2]], v, secondRow[q[0]], v,
                          secondRow[q[1]], v, secondRow[q[2]]);
            report += DescribeCompletion(baseText + "\r\n" + line, signatures);
          }
        }
      }
    }
    // Two blank lines separate the two passes.
    report += "\r\n\r\n";
  }
  if (distinct != nullptr) *distinct = static_cast<unsigned>(signatures.size());
  return report;
}
