// Every byte of each kind of table file changed, with the checksum made
// again where the file has one: refused, or read into a table whose every
// value is one that a table holds.
#include <gtest/gtest.h>

#include <string>

#include "foundation/message_box.h"
#include "recognition/result_table.h"
#include "support/model_heap.h"
#include "table_file_sweep_support.h"

TEST(TableFileSweep, NoChangedByteOfAnyFileLoadsAValueThatNoTableHolds) {
  TScopedModelHeap heap;
  SetMessageBoxHandler({});
  const int current = SweepTableFile(DuplicatesTableBytes(), true, "current layout", 1);
  const int version6 = SweepTableFile(TableFixtureBytes(TableFixtureFolder() / "v6-duplicates.bin"), true, "version 6", 1);
  const int older = SweepTableFile(TableFixtureBytes(OlderLayoutTableFile()), false, "older layout", 1);
  SweepTableFile(HeegaardTableBytes(), true, "current layout with a store", 1);
  SweepTableFile(SurfacesTableBytes(), true, "current layout with surfaces", 1);
  SweepTableFile(TableFixtureBytes(TableFixtureFolder() / "v5-homology-in-closing-block.bin"), true,
                 "current layout saved before it held the homology", 1);
  SweepTableFile(TableFixtureBytes(TableFixtureFolder() / "v6-heegaard.bin"), true, "version 6 with a store", 1);
  RecordProperty("loaded", std::to_string(current) + " " + std::to_string(version6) + " " + std::to_string(older));
  EXPECT_GT(current, 0);
}
