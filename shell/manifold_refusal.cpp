#include "shell/manifold_refusal.h"

#include <string>
#include <string_view>

#include "model/object_header.h"
#include "model/spine.h"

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
    const int cells = run.Spine().Objects().CountOfKind(kCellKind);
    run.output.AppendText(("The text was read as a cell presentation (one 2-cell a line, " + std::to_string(cells) +
                           (cells == 1 ? " cell" : " cells") +
                           "; its vertices are numbered by the reader): is it a text of another notation?")
                              .c_str());
    run.output.NewLines(1);
  }
  return true;
}
