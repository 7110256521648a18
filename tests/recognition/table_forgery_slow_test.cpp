// The forging sweep over every word of tables of each kind: every 32-bit
// word (at every byte, so at every alignment) replaced by each forged value
// in turn, the file's hash made again. Each forgery is refused with its
// reason, or read into a table the program could have written.
#include <gtest/gtest.h>

#include <string>

#include "foundation/message_box.h"
#include "support/model_heap.h"
#include "table_file_sweep_support.h"

TEST(TableForgerySweep, EveryWordOfEveryKindOfTable) {
  TScopedModelHeap heap;
  SetMessageBoxHandler({});
  const std::vector<TForgedWord>& values = ForgedWordValues();
  ForgeTableWords(AtomsAndSurfacesTableBytes(), "atoms and surfaces", 0, 1, values);
  ForgeTableWords(DuplicatesTableBytes(), "duplicate control", 0, 1, values);
  ForgeTableWords(SurfacesTableBytes(), "surfaces", 0, 1, values);
  ForgeTableWords(BundleTableBytes(), "Seifert manifolds and a torus bundle", 0, 1, values);
  ForgeTableWords(CuspedTableBytes(), "cusped census", 0, 1, values);
  ForgeTableWords(SpineRecordsTableBytes(), "spine records", 0, 1, values);
  ForgeTableWords(SpineRecordsTableBytes(), "spine records without the closing block", 0, 1, values, false);
  for (const char* file : {"graph-manifolds-earlier-codes.bin", "v5-homology-in-closing-block.bin", "v6-duplicates.bin"})
    ForgeTableWords(TableFixtureBytes(TableFixtureFolder() / file), file, 0, 1, values);
  // Where a word is worth less: most of this file is the store's diagram
  // records, each a few 16-bit numbers, and every load of the next remakes
  // the codes of its five open tori, a search each. A stride prime to 4
  // still meets every alignment.
  ForgeTableWords(HeegaardTableBytes(), "Heegaard diagrams", 0, 5, values);
  ForgeTableWords(TableFixtureBytes(TableFixtureFolder() / "open-tori-earlier-codes.bin"),
                  "open-tori-earlier-codes.bin", 0, 11, values);
}
