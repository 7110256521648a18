// Maintenance of saved result tables: the unrecognised entries recognised
// again.
//
// A census run with a short time limit, or in a mode that only simplifies,
// leaves entries that recognition did not name. Recognising their texts again
// under other settings names many of them. The old entry is replaced only
// when the new answer is a recognised manifold; an entry whose text cannot be
// read again, or that stays unrecognised, is kept exactly as it was, so the
// table never loses an entry.
#pragma once

#include <functional>
#include <string>

class TManifoldTable;

struct TRecognitionRepair {
  unsigned unrecognised = 0;  // entries not recognised at the start
  unsigned recognised = 0;    // of them, recognised now (their old entry replaced)
  unsigned kept = 0;          // left as they were (still unrecognised, or no text)
};

// Recognises the text of every unrecognised entry again (recognition mode
// `mode`, a time limit per entry of `limitSeconds`, 0 none) into the table.
// A recognised answer replaces the old entry (keeping the lower of the two
// complexities and the old text); any other answer leaves the old entry and
// removes what the attempt added. After every replaced entry `save` (when
// given) is called, so that a stopped run keeps what it did. Throws
// TComputationStopped on a stop, with the entry in hand untouched.
TRecognitionRepair RecognizeUnrecognizedInTable(TManifoldTable& table, int mode, int limitSeconds,
                                                const std::function<void()>& save = {});
