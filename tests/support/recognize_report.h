// Reading the answer of a Recognize command, the result table of its single
// entry. With one presentation it is one line, a tab and the name followed
// by the entry's summary line ("\tL(5,2)\tH_1=Z_5"); with several, the
// table's count of presentations, the entry's summary line alone, then the
// presentations numbered after a tab ("\t1\tQ2_1 ('cPcbbbdxm')"). A
// connected sum's items follow its heading on lines of their own
// ("\tItem 1  - RP^3").
#pragma once

#include <string>
#include <vector>

#include "recognition/recognition_driver.h"
#include "shell/options.h"

// The line the answer would be with the first presentation alone: its name
// followed by the entry's summary line ("L(5,2)\tH_1=Z_5", "Dehn filling
// Q3_1(1,1)\tH_1=Z_5+Z_5\tVolume=0.942707362777"); "" when the text holds
// no answer.
std::string RecognizedLine(const std::string& shown);

// The name of the first presentation alone, without the summary line (for
// a connected sum its heading, "A connected sum of 2 items :"); "" when
// none.
std::string RecognizedName(const std::string& shown);

// The names of every presentation shown, in order, without the summary
// line.
std::vector<std::string> RecognizedNames(const std::string& shown);

// The items of every connected sum shown, one list per presentation that is
// a sum, in the order shown: each item's name as it follows "Item k  - "
// ("L(5,2)", "Dehn filling Q2_1(2,1)", "Manifold contains unrecognized
// part").
std::vector<std::vector<std::string>> RecognizedSumItems(const std::string& shown);

// The entry's summary line (what follows the name of a single presentation,
// from the geometry or the first tab on); "" when none.
std::string RecognizedSummary(const std::string& shown);

// The search of a recognition command in that mode (kModeTillFirst, ...) on
// the text, its driver set up from the options as the command sets it up:
// its outcome (stages, variants, presentations), which the answer does not
// show. An outcome with entryIndex -1 when the text gives no spine to
// recognise.
TRecognitionOutcome RecognitionOutcomeOnText(const std::string& text, int mode, const TOptionValues& options = {});
