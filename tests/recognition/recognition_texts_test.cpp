/*
 * Checks that the string table holds each recognition text listed here under its id, with the
 * expected text. A table of id and text pairs drives one loop. For each id, the loop looks the id
 * up through StringTableText, first requires a value, then compares that value with the expected
 * text.
 */
#include <gtest/gtest.h>

#include "foundation/string_table.h"

// The texts that recognition shows stand under their fixed ids, which other
// programs and stored reports refer to: the driver's progress and hit
// report, the names of atoms, edges and base surfaces of a labeled
// molecule, the assembling report, the symmetry report, the names of
// recognised pieces and geometries, and the atom name formats.
TEST(RecognitionTexts, StandUnderTheirIds) {
  // Ids are not sorted and some texts repeat under different ids (807 and 859 both hold "S^3";
  // 4017 and 862 both hold "Solid torus"). Each pair is checked alone, so neither order nor
  // repeated texts matter.
  const struct {
    int id;
    // The text is checked as written, with its printf placeholders (%u, %d, %s) and its tabs and
    // line breaks left unformatted.
    const char* text;
  } cases[] = {
      {179, "Exceptional spine complexity %u, Variant %u, Level %u, To stop press Ctrl+Break"},
      {180, "Spine complexity %u, Variant %u, Level %u, To stop press Ctrl+Break"},
      {181, "Presentations %u, Variant %u, Level %u, To stop press Ctrl+Break"},
      {182, "To stop recognition press Ctrl+Break"},
      {4017, "Solid torus"},
      {4018, "Solid torus %u"},
      {4019, "Mobius"},
      {4020, "Mobius vertex %u"},
      {4021, "Triple"},
      {4022, "Triple vertex %u"},
      {4023, "Exceptional"},
      {4024, "Exceptional vertex %u"},
      {4025, "Virtual"},
      {4026, "Virtual vertex %u"},
      {4027, "External gluing"},
      {4028, "External vertex %u"},
      {4029, "Seifert atom"},
      {4030, "Seifert atom %u"},
      {4031, "True edge"},
      {4032, "Edge %u"},
      {4033, "Virtual edge"},
      {4034, "Virtual edge%u"},
      {877, "S^2"},
      {878, "disc"},
      {879, "T^2"},
      {880, "annulus"},
      {881, "N^2"},
      {882, "RP^2"},
      {883, "K^2"},
      {884, "Mobius band"},
      {885, "M_0^2"},
      {801, "Assembling failed : there is no labeled molecule"},
      {804, "Manifold is a connected sum of %u items :"},
      {805, "Item %u :"},
      {806, "Manifold Is :"},
      {807, "S^3"},
      {3051, "No symmetry wasFound"},
      {3052, "1 symmetry was found:"},
      {3053, "%u symmetries were found:"},
      {3054, "Symmetry %u:\r\n"},
      {3055, "\t Sphere %u -> Sphere %u"},
      {3056, "\tTorus %u -> Torus %u: (%d %d) (%d %d)"},
      {859, "S^3"},
      {860, "RP^3"},
      {861, "S^2xS^1"},
      {862, "Solid torus"},
      {863, "L(%u,%u)"},
      {864, "Seifert manifold"},
      {865, "Stallings manifold with fiber a torus: ( %d %d ) ( %d %d )"},
      {866, "Compound"},
      {867, "Dehn filling %s(%d,%d)"},
      {868, "(%s;(%d,%d) )"},
      {869, " %u: Dehn filling (%d,%d)"},
      {870, " %u: Free (%d %d) (%d %d)"},
      {871, " %u: Free"},
      {872, "%s (%d %d) (%d %d)"},
      {873, "C(%s) (%d %d) (%d %d)"},
      {874, "C(%s)"},
      {875, "Manifold contains unrecognized part"},
      {876, "Manifold is entirely unrecognized"},
      {886, "Nongeometric"},
      {887, "S^2xR"},
      {888, "Flat"},
      {889, "H^2xR"},
      {890, "Elliptic"},
      {891, "Nil"},
      {892, "SL_2R"},
      {893, "Sol"},
      {894, "Hyperbolic"},
      {8000, "Q%u_%u"},
      {8110, "Q%u^%u_%u"},
  };
  // Each id is looked up twice: once to require a value and once to read it.
  for (const auto& c : cases) {
    // ASSERT_TRUE ends the whole test at the first id without a value, so the next line never
    // dereferences an empty optional; later ids then go unchecked. The streamed id names the
    // failing case.
    ASSERT_TRUE(StringTableText(c.id).has_value()) << c.id;
    EXPECT_EQ(*StringTableText(c.id), c.text) << c.id;
  }
}
