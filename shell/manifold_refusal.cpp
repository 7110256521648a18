#include "shell/manifold_refusal.h"

#include <string_view>

bool ThickeningFailed(TCommandRun& run) {
  if (run.HasSpine()) run.Document().EnsureThickened();
  return run.HasSpine() && !run.Spine().IsThickened() &&
         !run.Document().ThickeningError().empty();
}

bool NoteWithoutManifold(TCommandRun& run) {
  if (!ThickeningFailed(run)) return false;
  // The refusal alone is an error message (standard error on the command line).
  if (*run.output.Text() == '\0') run.messageOnly = true;
  run.output.AppendText(
      "The complex cannot be thickened, so it is no special spine of a 3-manifold");
  run.output.NewLines(1);
  run.output.AppendText(run.Document().ThickeningError().c_str());
  run.output.NewLines(1);
  // The cell reader takes every text no other notation claims, so words of
  // any kind become cells; the vertices named above are its own.
  if (std::string_view(run.Document().Notation()) == "cells") {
    run.output.AppendText(
        "The text was read as a cell presentation (the boundary word of one 2-cell a line; the vertices are "
        "numbered by the reader): is it a text of another notation?");
    run.output.NewLines(1);
  }
  return true;
}
