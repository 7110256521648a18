/*
 * Reads the closed hyperbolic fillings table and checks the volume engine against it, comparing
 * the engine's volume with the census figure to that figure's printed precision.
 */
#include "support/census_fillings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "invariants/hyperbolic/geometric_structure.h"
#include "invariants/hyperbolic/hyperbolic_volume_engine.h"
#include "support/census_rows.h"
#include "support/curves_text.h"

std::vector<TClosedFilling> ReadClosedHyperbolicFillings() {
  std::vector<TClosedFilling> fillings;
  for (const std::vector<std::string>& f : ReadCensusRows("closed-hyperbolic-fillings.tsv")) {
    // Rows with fewer than 7 fields are skipped. Fields 0 to 2 make up a name such as
    // "m257(-4,3)".
    if (f.size() < 7) continue;
    fillings.push_back({f[0] + "(" + f[1] + "," + f[2] + ")", std::stoi(f[3]), f[4], f[5], f[6]});
  }
  return fillings;
}

TClosedFilling ClosedHyperbolicFilling(const std::string& name) {
  for (TClosedFilling& filling : ReadClosedHyperbolicFillings()) {
    if (filling.name == name) return filling;
  }
  // When nothing matches, a default filling with an empty signature is returned;
  // ExpectPrintedVolume asserts on that.
  return {};
}

bool AgreesWithPrintedVolume(double volume, const std::string& printed) {
  const std::size_t point = printed.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(printed.size() - point - 1);
  // The tolerance is 0.6 units of the last printed decimal: "3.950661469" has 9 decimals, so the
  // volume may differ by up to 6e-10.
  return std::fabs(volume - std::stod(printed)) <= 0.6 * std::pow(10.0, -decimals);
}

void ExpectPrintedVolume(const std::string& name, const std::string& signature, const std::string& printed) {
  SCOPED_TRACE(name + " " + signature);
  ASSERT_FALSE(signature.empty());
  THyperbolicVolumeEngine engine;
  double volume = -1;
  // The engine reads the curves text converted from the signature, and fails the test at once if
  // it finds no volume.
  ASSERT_TRUE(engine.HyperbolicVolume(CurvesTextOf(signature.c_str()).c_str(), volume));
  EXPECT_TRUE(AgreesWithPrintedVolume(volume, printed)) << volume;
  EXPECT_TRUE(IsGeometricHyperbolicStructure(engine.Store()));
}
