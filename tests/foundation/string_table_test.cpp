/*
 * Checks the embedded string table. Its lines parse with no duplicate id, and StringTableText
 * returns a text by id with its placeholders left unformatted. An id that is not in the table,
 * negative or too large, gives no value. The table's file can also be found among the embedded
 * resources.
 */
#include "foundation/string_table.h"

#include <gtest/gtest.h>

#include "foundation/embedded_resources.h"

TEST(StringTable, ResourcesAreWellFormedAndUnique) {
  EXPECT_TRUE(StringTableDuplicateIds().empty());
  EXPECT_TRUE(StringTableMalformedLines().empty());
}

TEST(StringTable, LooksUpTextsById) {
  ASSERT_TRUE(StringTableText(155).has_value());
  EXPECT_EQ(*StringTableText(155), "Internal error : %s %u");
  EXPECT_EQ(*StringTableText(152), "%s ***");
  EXPECT_FALSE(StringTableText(-7).has_value());
  EXPECT_FALSE(StringTableText(999999).has_value());
}

// The texts the model and the foundation show are found under their fixed
// ids, which stored reports and their readers refer to.
TEST(StringTable, TheModelsTextsStandUnderTheirIds) {
  const struct {
    int id;
    const char* text;
  } cases[] = {
      {151, "%"},
      {152, "%s ***"},
      {153, "%%"},
      {154, "%%"},
      {155, "Internal error : %s %u"},
      {157, "Unable to build special polyhedron!"},
      {400, "Detail representation error : "},
      {420, "Gluing of %s_%u arc %u is already defined"},
      {440, "Thicking error : "},
      {441, "Cell %s has empty boundary curve"},
      {442, "Valency of Edge %s equals %u"},
      {443, "Valency of vertex '%s' is equal %u"},
      {444, "Spine is thickenable"},
      {445, "Cells %s and %s have common neighboring edges %s and %s"},
      {446, "There is no cell passing from edge '%s' to '%s'"},
      {447, "Spine is not thickenable, %u non-thickenable cells"},
      {3023, "%u Connected BoundaryComponent(s)"},
  };
  // The ASSERT ends this case at the first missing id, so the dereference below runs only on a
  // found text.
  for (const auto& c : cases) {
    ASSERT_TRUE(StringTableText(c.id).has_value()) << c.id;
    EXPECT_EQ(*StringTableText(c.id), c.text) << c.id;
  }
}

TEST(EmbeddedResources, FindsTheStringTableFile) {
  auto text = FindEmbeddedResource("strings/foundation.txt");
  ASSERT_TRUE(text.has_value());
  // Finding "155" followed by a tab shows that the file holds the entry looked up above.
  EXPECT_NE(text->find("155\t"), std::string_view::npos);
  EXPECT_FALSE(FindEmbeddedResource("no/such/resource.txt").has_value());
}
