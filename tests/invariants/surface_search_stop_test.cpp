// A stopped search for the surfaces in a spine still reports the surfaces it
// found, with a line that says it was stopped, as the normal-surface search
// does. The spine of the exterior of the (2,15) torus knot has one surface
// that the search meets early, and the search runs on for minutes after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/torus_knot_text.h"

namespace {

constexpr int kSearchForSurfacesInSpine = 33;

// Asks for a stop once the progress says a surface was found.
class TStopAtFirstSurface {
 public:
  TStopAtFirstSurface() {
    SetStatusBarSink([](const char* text) {
      unsigned surfaces = 0;
      if (text != nullptr && std::sscanf(text, "Surfaces: %u", &surfaces) == 1 && surfaces > 0) RequestStop();
    });
  }
  ~TStopAtFirstSurface() {
    SetStatusBarSink({});
    StopFlags().stop.store(0);
  }
};

TEST(SurfaceSearchStop, AStoppedSearchReportsTheSurfacesFoundSoFar) {
  TCommandResult result;
  {
    TStopAtFirstSurface stopper;
    result = RunCommandOnText(kSearchForSurfacesInSpine, TorusKnotText(15), TOptionValues{});
  }
  ASSERT_EQ(result.outcome, TCommandOutcome::kDone) << result.shown;
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.shown.rfind("1 surface is found:", 0), 0u) << result.shown;
  EXPECT_NE(result.shown.find("\r\nSearch stopped after "), std::string::npos) << result.shown;
  EXPECT_NE(result.shown.find(" vectors: the surfaces found until then are shown\r\n"), std::string::npos)
      << result.shown;
  EXPECT_NE(result.shown.find("Source spine: H_1=Z"), std::string::npos) << result.shown;
}

}  // namespace
