// The cell list of the eight-detail subdivision of a spine given as text.
#pragma once

#include <optional>
#include <string>

// Reads the text (a cell presentation, or any other text the program reads
// as one connected special spine), subdivides the spine by eight details per
// vertex and returns the new spine's cells numbered one a line ("1: 1 -2 3",
// CR LF line ends), which reads back as that spine. The text grows with the spine (eight times the
// vertices of the source; no bound on its length). Nullopt, with *error
// saying why, when the text gives no connected spine or the spine is not
// special. Polls the stop flag.
std::optional<std::string> TransformedCellListText(const std::string& text, std::string* error);
