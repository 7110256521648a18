// Loading a spine from any text without a view: the same spine as the view's
// parse for every notation, except that a signature is not read.
#include <gtest/gtest.h>

#include <string>

#include "model/object_header.h"
#include "model/spine.h"
#include "shell/document_readers.h"
#include "shell/examples.h"
#include "support/model_heap.h"
#include "support/parsed_document.h"

namespace {

TEST(SpineTextLoader, EveryExampleLoadsAsTheViewParsesIt) {
  for (int number = 1; number <= 12; ++number) {
    const std::string text(*ExampleText(number));
    TParsed parsed(text);
    TSpine& viewSpine = parsed.Spine();
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_EQ(LoadSpineFromText(spine, text.c_str()), 1) << number;
    for (int kind : {kVertexKind, kEdgeKind, kCellKind})
      EXPECT_EQ(spine.Objects().CountOfKind(kind), viewSpine.Objects().CountOfKind(kind)) << number;
  }
}

TEST(SpineTextLoader, ASignatureIsReadAsCellsAndBadTextLeavesNothing) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_EQ(LoadSpineFromText(spine, "{ 1 2 -1 -2 }"), 1);
  EXPECT_EQ(spine.Objects().CountOfKind(kCellKind), 1);
  // Without the signature step "bkaajn" reaches the cells reader, as every
  // text no other notation reads: one cell along one edge.
  EXPECT_EQ(LoadSpineFromText(spine, "bkaajn"), 1);
  EXPECT_EQ(spine.Objects().CountOfKind(kCellKind), 1);
  EXPECT_EQ(spine.Objects().CountOfKind(kEdgeKind), 1);
  // A failed read empties what the spine held.
  const int naming = SuppressObjectNames.load();
  EXPECT_EQ(LoadSpineFromText(spine, "a = { , }"), 0);
  EXPECT_TRUE(spine.IsEmpty());
  EXPECT_EQ(SuppressObjectNames.load(), naming);
  EXPECT_EQ(LoadSpineFromText(spine, nullptr), 0);
}

}  // namespace
