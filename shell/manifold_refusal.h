// What the commands say about a complex whose thickening failed.
//
// Every text that no other notation reads is taken as a cell presentation, so
// "hello world" is a complex too: one cell glued along a word. The manifold
// of a spine is its thickening, and the thickening is built for special
// spines (every vertex of valency 4, every edge on three sheets of cells,
// every cell with a product neighbourhood); a complex that does not thicken
// gives no manifold to report on.
//
// Two kinds of command meet such a complex. Those that report on the manifold
// (its molecule, its invariants, its recognition) refuse it and say why.
// Those whose result belongs to the complex itself give it, as for any other
// complex: the homology group of a 2-complex is that of its cell structure,
// and a special polyhedron is dual to a gluing of tetrahedra whether or not
// that gluing is a manifold. Their result comes with a note (standard error
// on the command line, the status bar in the desktop program) that the
// complex is no spine of a 3-manifold, and why.
#pragma once

#include <string>

#include "shell/document_commands.h"

// Whether the run's spine is not empty and its parse could not thicken it.
// Only the parse counts: a spine changed by moves afterwards keeps or drops
// its thickening by the moves' own rules.
bool ThickeningFailed(TCommandRun& run);

// For a document of one word that the cell reader took into a complex that
// is not special, TriangulationCodeWordNote: why the word is neither code.
// Empty otherwise.
std::string CodeWordNote(TCommandRun& run);

// For a document that the cell reader took into a complex that is not
// special, the question whether the text was meant in another notation (a
// misspelt keyword reads as cells), with TriangulationCodeWordNote on a line
// of its own when the text is one word; empty for a special complex and for
// a document of any other notation.
std::string OtherNotationQuestion(TCommandRun& run);

// When ThickeningFailed: that the complex cannot be thickened, the
// thickening's reason and OtherNotationQuestion, one a line (CR LF after
// each); empty otherwise.
std::string WithoutManifoldNote(TCommandRun& run);

// When ThickeningFailed: appends WithoutManifoldNote to the output as the
// command's refusal and returns true; otherwise returns false and changes
// nothing.
bool NoteWithoutManifold(TCommandRun& run);

// For a command whose result is the complex's own: when ThickeningFailed,
// WithoutManifoldNote becomes the run's note (TCommandRun::note).
void NoteComplexOnly(TCommandRun& run);
