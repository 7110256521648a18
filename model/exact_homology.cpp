/*
 * Builds the first-homology text from an exact Smith form of each component's relation rows, with
 * no 32-bit narrowing, and wraps TSpine::ComputeHomology so that an out-of-range torsion
 * coefficient returns 0 instead of throwing.
 */
#include "model/exact_homology.h"

#include <vector>

#include "foundation/checked_int64.h"
#include "model/homology.h"
#include "model/sparse_smith_form.h"
#include "model/spine.h"
#include "model/work_heap_scope.h"

std::string ExactHomologyText(TSpine& spine, bool wholeChain) {
  std::vector<std::string> summands;
  {
    TWorkHeapScope work;
    TObjectList generators;
    for (TSpine* s = &spine; s != nullptr; s = wholeChain ? s->Next() : nullptr) {
      // A spine with no generators adds no summand; when every component is like that, the text is
      // "H_1=0".
      if (HomologyGenerators(*s, generators, nullptr) == 0) continue;  // simply connected
      std::vector<TSparseRow> rows;
      if (!HomologyRelationRows(*s, generators, rows)) return std::string();
      const std::uint32_t columns = static_cast<std::uint32_t>(generators.Count());
      const TSmithForm form = SparseSmithForm(rows, columns);
      for (const mpz_class& d : form.torsion) summands.push_back("Z_" + d.get_str());
      // Columns beyond the rank are free summands: for example, rank 1 over 3 generators adds Z
      // twice.
      for (std::uint32_t k = form.rank; k < columns; ++k) summands.emplace_back("Z");
    }
  }
  std::string text = "H_1=";
  if (summands.empty()) return text + "0";
  for (std::size_t i = 0; i < summands.size(); ++i) text += (i > 0 ? "+" : "") + summands[i];
  return text;
}

int ComputeHomologyIfInRange(TSpine& spine) {
  try {
    return spine.ComputeHomology() != 0 && spine.HomologyList() != nullptr ? 1 : 0;
  } catch (const Out_of_Range&) {
    return 0;
  }
}
