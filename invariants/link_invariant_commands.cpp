/*
 * Three link-invariant commands share one path: a Run entry reads the document as a link through
 * ReadLink, which writes the parsed diagram or a refusal, computes inside Guarded, where a stop or
 * an overflow becomes an outcome, and passes the outcome through Finish, which marks a refusal's
 * output as a message. Each command builds its own TLink, so the commands share only the run's
 * output and stop flag.
 */
#include "shell/link_invariant_commands.h"

#include <string>

#include "foundation/checked_int64.h"
#include "foundation/stop_poll.h"
#include "foundation/string_table.h"
#include "invariants/alexander_polynomial.h"
#include "invariants/bracket_polynomial.h"
#include "invariants/casson_walker.h"
#include "invariants/kauffman_bracket.h"
#include "presentations/links/link.h"
#include "shell/string_text.h"

namespace {

constexpr int kNoSurgeryText = 5139;
constexpr int kNoGaussCodeText = 5144;
constexpr int kPlaneDiagramsOnlyText = 5150;

void AppendLine(TOutput& output, const std::string& text, int lineEnds) {
  output.AppendText(text.c_str());
  output.NewLines(lineEnds);
}

// Reads the document as a link in the given mode and writes the diagram; on
// failure writes the refusal and returns false.
bool ReadLink(TCommandRun& run, TLink& link, int mode, int noLinkText) {
  // The text check comes before parsing, so a document that is not link text gets only the
  // command's own message, without the parse error and the restore hint.
  if (IsLinkText(run.Text()) == 0) {
    AppendLine(run.output, StringText(noLinkText), 1);
    return false;
  }
  if (link.Parse(run.Text(), mode) == 0) {
    AppendLine(run.output, link.ErrorText().CStr(), 3);
    AppendLine(run.output, StringText(kRestoreHintId), 1);
    return false;
  }
  PrintLink(run.output, link);
  run.output.NewLines(2);
  return true;
}

// Runs a computation; a stop or an overflow ends the command with what was
// written before it.
template <class TBody>
TCommandOutcome Guarded(TCommandRun& run, TBody body) {
  try {
    return body();
  } catch (const TComputationStopped&) {
    return TCommandOutcome::kStopped;
  } catch (const Out_of_Range&) {
    // The refusal keeps the diagram and any values already written, followed by this line.
    AppendLine(run.output, "OVERFLOW", 2);
    return TCommandOutcome::kRefused;
  }
}

// A refusal's output says why the command gave no value (with the diagram it
// read, when it read one): the command line prints it as an error.
TCommandOutcome Finish(TCommandRun& run, TCommandOutcome outcome) {
  if (outcome == TCommandOutcome::kRefused) run.messageOnly = true;
  return outcome;
}

TCommandOutcome CassonWalker(TCommandRun& run) {
  TLink link;
  if (!ReadLink(run, link, kLinkParseOrdinary, kNoSurgeryText)) return TCommandOutcome::kRefused;
  return Guarded(run, [&] {
    TRational lambda;
    // Only a result of 1 counts as done; the computation writes to run.output itself, and lambda
    // is not read afterwards.
    return ComputeCassonWalker(link, lambda, &run.output, run.StopFlag()) == 1 ? TCommandOutcome::kDone
                                                                : TCommandOutcome::kRefused;
  });
}

TCommandOutcome KauffmanBracket(TCommandRun& run) {
  TLink link;
  if (!ReadLink(run, link, kLinkParseAnyPairs, kNoGaussCodeText)) return TCommandOutcome::kRefused;
  return Guarded(run, [&] {
    TLaurentPolynomial bracket;
    ComputeKauffmanBracket(bracket, link, run.StopFlag());
    TOutput& out = run.output;
    // With more than one component the raw bracket is printed under Unoriented and then again,
    // after the writhe factor, under Standard; a knot gets only the second print.
    if (link.ComponentCount() > 1) {
      out.AppendText("Unoriented:\r\nK(t)=");
      bracket.Print(out);
      out.AppendText("\r\n\r\nStandard:\r\n");
    }
    // The factor changes bracket in place, so the unoriented print has to come before this line.
    bracket.MultiplyByTerm(WritheFactor(link.SignSum(3)));
    out.AppendText("K(t)=");
    bracket.Print(out);
    out.NewLines(2);
    if (link.IsOnTorus() != 0 || link.IsOnKleinBottle() != 0) {
      // Mode 1 runs first, so K(t,z) is printed before K(t,z,H); each pass builds a fresh
      // TBracketPolynomial.
      for (int mode = 1; mode >= 0; --mode) {
        TBracketPolynomial surface(2);
        surface.SetHomologyMode(mode);
        ComputeBracketPolynomial(surface, link, run.StopFlag());
        out.AppendText(mode == 1 ? "K(t,z)=" : "K(t,z,H)=");
        surface.Print(out);
        out.NewLines(2);
      }
    }
    out.NewLines(2);
    AppendLine(out, StringText(kRestoreHintId), 1);
    return TCommandOutcome::kDone;
  });
}

TCommandOutcome AlexanderPolynomial(TCommandRun& run) {
  TLink link;
  if (!ReadLink(run, link, kLinkParseAnyPairs, kNoGaussCodeText)) return TCommandOutcome::kRefused;
  // This check follows ReadLink, so the refusal text comes after the printed diagram.
  if (link.IsClassical() == 0) {
    AppendLine(run.output, StringText(kPlaneDiagramsOnlyText), 2);
    return TCommandOutcome::kRefused;
  }
  return Guarded(run, [&] {
    TTwoVariablePolynomial alexander;
    ComputeAlexanderPolynomial(alexander, link, run.StopFlag());
    alexander.Print(run.output);
    run.output.NewLines(2);
    return TCommandOutcome::kDone;
  });
}

}  // namespace

// Each refusal, including those from ReadLink and the plane-diagram check, passes through Finish
// and so sets messageOnly.
TCommandOutcome RunCassonWalker(TCommandRun& run) { return Finish(run, CassonWalker(run)); }
TCommandOutcome RunKauffmanBracket(TCommandRun& run) { return Finish(run, KauffmanBracket(run)); }
TCommandOutcome RunAlexanderPolynomial(TCommandRun& run) { return Finish(run, AlexanderPolynomial(run)); }
