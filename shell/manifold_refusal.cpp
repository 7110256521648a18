#include "shell/manifold_refusal.h"

#include <string_view>

#include "shell/notation_keyword.h"

bool ThickeningFailed(TCommandRun& run) {
  if (run.HasSpine()) run.Document().EnsureThickened();
  return run.HasSpine() && !run.Spine().IsThickened() &&
         !run.Document().ThickeningError().empty();
}

namespace {

// The cell reader takes every text no other notation claims, so words of
// any kind become cells. A special polyhedron was meant as cells; a complex
// that is not even special (a misspelt keyword and its numbers make
// vertices of valency 2) may well not have been.
bool CellsNotSpecial(TCommandRun& run) {
  return run.HasSpine() && std::string_view(run.Document().Notation()) == "cells" && run.Spine().IsSpecial(1) != 1;
}

}  // namespace

std::string CodeWordNote(TCommandRun& run) {
  // One word is one cell along one edge: a code cut short, most likely.
  if (!CellsNotSpecial(run)) return std::string();
  return TriangulationCodeWordNote(run.Document().ParsedText().c_str());
}

std::string OtherNotationQuestion(TCommandRun& run) {
  // The vertices the reasons name are the reader's own.
  if (!CellsNotSpecial(run)) return std::string();
  std::string question = CellPresentationQuestion("the vertices are numbered by the reader");
  if (const std::string note = CodeWordNote(run); !note.empty()) question += "\r\n" + note;
  return question;
}

std::string WithoutManifoldNote(TCommandRun& run) {
  if (!ThickeningFailed(run)) return std::string();
  std::string note = "The complex cannot be thickened, so it is no special spine of a 3-manifold\r\n";
  note += run.Document().ThickeningError() + "\r\n";
  if (const std::string question = OtherNotationQuestion(run); !question.empty()) note += question + "\r\n";
  return note;
}

bool NoteWithoutManifold(TCommandRun& run) {
  const std::string note = WithoutManifoldNote(run);
  if (note.empty()) return false;
  // The refusal alone is an error message (standard error on the command line).
  if (*run.output.Text() == '\0') run.messageOnly = true;
  run.output.AppendText(note.c_str());
  return true;
}

void NoteComplexOnly(TCommandRun& run) { run.note = WithoutManifoldNote(run); }
