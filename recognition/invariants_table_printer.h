// The table of invariants: what the duplicate control of a series found,
// printed after the table ordered by parameters.
#pragma once

#include <string>
#include <vector>

#include "recognition/report_text.h"
#include "recognition/result_table.h"

// Writes the counts of the last duplicate control (pairs told apart by
// homology, by the epsilon invariant, by the Turaev-Viro invariants order by
// order, and the pairs left), the state sums computed per order up to the
// table's maximal order, then every entry by complexity with the entries it
// could not be told apart from, its homology and its invariant text.
// names[i] is the name entry i has in the report. Nothing for an empty
// table.
void PrintInvariantsTable(TReportText& output, const TManifoldTable& table, const std::vector<std::string>& names);
