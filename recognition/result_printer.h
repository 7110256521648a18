// The printers of recognition results: the answer for one manifold (its
// summands by name, geometry and homology) and the summary line that
// follows a name. The answer of a Recognize command is the result table of
// its single entry (result_table_printer.h).
#pragma once

#include <string>

#include "foundation/output.h"
#include "recognition/manifold_description.h"

// The answer for one manifold. The moves the description keeps (its move
// list) come first, numbered from 1. reportType 1 or less writes the "Manifold
// is" heading; a connected sum is headed by its number of items, which
// follow one a line, each after a tab and its number; a prime manifold's
// name begins its line. Report types up to 2 end the name (or the sum's
// heading) with the summary line; type 3, one of several presentations
// listed under their entry's summary line, has none. The homology text (may
// be empty) is the summary line's. With ignoreAddedBalls (the setting
// EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls) the summary line
// leaves out the balls cut off ("#2D^3"). A surfaces text (may be empty;
// see EntrySurfacesText) ends the summary line after a tab.
void PrintAssemblyResult(TOutput& output, const TManifoldDescription& description, int reportType,
                         const std::string& homology, bool ignoreAddedBalls = false,
                         const std::string& surfaces = {});

// What follows a manifold's name (or a connected sum's heading), with no
// line end: what was cut off, the geometry, the homology text, a Dehn
// filling's volume and the surfaces text, each of the last three after a
// tab. Arguments as above.
void PrintSummaryLine(TOutput& output, const TManifoldDescription& d, const std::string& homology,
                      bool ignoreAddedBalls = false, const std::string& surfaces = {});
