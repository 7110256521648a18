// The two experiments on Heegaard diagrams as callable routines: what an
// experiment runner calls with a text and an output.
//   heegaard-experiments  for each diagram of the text (one "heegaard ..."
//                         per line): its splitting by a third curve and the
//                         draft search for a larger closed diagram containing
//                         it (heegaard_experiments.h);
//   separating-curves     runs a Heegaard series text and walks the table it
//                         fills with the separating-curve driver, writing the
//                         driver's files into a folder, and compares the
//                         surfaces of the table's Seifert entries with their
//                         prediction (separating_curves.h).
// Both poll the stop flag; a stop ends them with what was written so far.
#pragma once

#include <string>
#include <string_view>

#include "series/heegaard_experiments.h"
#include "series/separating_curves.h"
#include "shell/options.h"

class TOutput;

// The recognition the draft search asks for: the text is parsed as a spine
// and recognised into a table of its own; true, with the entry printed in
// style 2, when the spine is bounded by spheres only and the manifold is the
// sphere or a lens space (type codes 1 and 2). Throws TComputationStopped on
// a stop.
THeegaardDraftRecognise MakeHeegaardDraftRecognise(const TOptionValues& options);

// Returns the number of diagrams handled; a line that is not a diagram gets
// its reader's message (with its line number) in the output and is passed
// over, and the first such message goes to *firstError when given.
int RunHeegaardExperiments(std::string_view text, const TOptionValues& options, TOutput& output,
                           int maxSplitting = 90, int maxDraft = 96, std::string* firstError = nullptr);

// Returns the driver's summary; the output receives the series report, then
// the summary and the distinct results, one per line.
TSeparatingCurvesSummary RunSeparatingCurvesExperiment(std::string_view seriesText, const TOptionValues& options,
                                                       const std::string& folder, TOutput& output,
                                                       int maxSplitting = 90);
