// The list of experiments. Adding a driver: one source file that defines
// `TExperimentDriver SomethingExperiment()`, and one line below.
#include "research/experiment.h"

// Every driver factory is named once here, and the list is expanded twice below: once to declare
// each function and once to call it. The order here is therefore the order of ExperimentDrivers
// and of the listing. A name added here without a definition elsewhere fails at link time.
#define SORVELIN_EXPERIMENTS(X)        \
  X(DetailGluingSearchExperiment)      \
  X(DetailChainExperiment)             \
  X(EightDetailSubdivisionExperiment)  \
  X(SeparatingGluingsExperiment)       \
  X(CubeGluingsExperiment)             \
  X(BoundaryGraphExperiment)           \
  X(RepresentationCountsExperiment)    \
  X(SmallGraphSpinesExperiment)        \
  X(SquareChainSpinesExperiment)       \
  X(SphereGraphSpinesExperiment)       \
  X(TorusCurvesExperiment)             \
  X(FourValentGraphsExperiment)        \
  X(CoveringsExperiment)               \
  X(CensusConvertExperiment)           \
  X(OneVertexSpinesExperiment)         \
  X(HeegaardExperimentsExperiment)     \
  X(SeparatingCurvesExperiment)        \
  X(PretzelCodesExperiment)            \
  X(CensusStatisticsExperiment)        \
  X(TwistBoundsExperiment)             \
  X(TableMaintenanceExperiment)        \
  X(DecimalSeriesExperiment)           \
  X(PieceEstimatesExperiment)          \
  X(ToriInSpineExperiment)             \
  X(MoleculeComplexityExperiment)      \
  X(CrossingTablesExperiment)          \
  X(LinkDiagramsExperiment)            \
  /* end of the list */

#define SORVELIN_DECLARE_EXPERIMENT(function) TExperimentDriver function();
#define SORVELIN_LIST_EXPERIMENT(function) function(),

SORVELIN_EXPERIMENTS(SORVELIN_DECLARE_EXPERIMENT)

const std::vector<TExperimentDriver>& ExperimentDrivers() {
  // Built on the first call by calling every factory once. Later calls return the same vector, so
  // the pointers FindExperiment hands out stay valid for the rest of the program.
  static const std::vector<TExperimentDriver> drivers{SORVELIN_EXPERIMENTS(SORVELIN_LIST_EXPERIMENT)};
  return drivers;
}

// A linear search by exact name; if two drivers share a name, the first in list order is found.
const TExperimentDriver* FindExperiment(std::string_view name) {
  for (const TExperimentDriver& driver : ExperimentDrivers()) {
    if (driver.name == name) return &driver;
  }
  return nullptr;
}

std::string ExperimentListText() {
  std::string text;
  for (const TExperimentDriver& driver : ExperimentDrivers()) {
    std::string head(driver.name);
    if (!driver.arguments.empty()) head += " " + std::string(driver.arguments);
    // Pads the head to 28 columns so that the summaries line up; a longer head is kept whole and
    // followed by a single space.
    if (head.size() < 28) head.append(28 - head.size(), ' ');
    text += head + " " + std::string(driver.summary) + "\n";
  }
  return text;
}
