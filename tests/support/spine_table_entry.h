// A manifold table filled from spine texts, as the table tests need it.
#pragma once

class TManifoldTable;

// Reads the document text (any notation of one spine), thickens the spine
// and looks it up in the table, which adds it as an entry when it is new.
// The entry's index, or -1 when the text gives no spine or no entry.
int AddSpineEntry(TManifoldTable& table, const char* text);
