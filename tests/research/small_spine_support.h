// Small spines the research tests share: reading a text into a document and
// its combinatorics, and a two-vertex special spine that does not thicken.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "research/covering_builder.h"
#include "research/experiment_support.h"
#include "shell/document_spine.h"

// Two tetrahedra glued with one even map: a two-vertex special spine that
// does not thicken.
inline constexpr const char* kUnthickenableTwoVertexSpine =
    "Details:\n"
    "A1 = 1: A1_2 {2 1 3} 2: A1_1 {2 1 3} 3: B2_1 {1 2 3} 4: B2_2 {1 3 2}\n"
    "B2 = 1: A1_3 {1 2 3} 2: A1_4 {1 3 2} 3: B2_4 {1 3 2} 4: B2_3 {1 3 2}\n";

// Reads the text into the document (whose scope the caller holds) and its
// combinatorics into spine; a failure is reported on the test.
inline void ReadSmallSpine(const std::string& text, TDocumentSpine& document, TSpineCombinatorics& spine) {
  ASSERT_EQ(ReadConnectedSpine(text, document), "");
  ASSERT_TRUE(ReadSpineCombinatorics(document.Spine(), spine));
}
