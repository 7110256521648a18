// Maintenance of saved result tables: the unrecognised entries recognised
// again, a Heegaard table rebuilt name by name into another, and a table of
// the older type numbering brought to the current one and sorted again.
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

class TManifoldDescription;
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

// The index of the first entry one of whose presentations has a source of
// exactly this name; -1 when none has.
int FindEntryBySourceName(const TManifoldTable& table, const std::string& name);

struct TTableRebuild {
  unsigned names = 0;       // source names met
  unsigned present = 0;     // of them, already held by the target
  unsigned recognised = 0;  // recognised into the target now
  unsigned failed = 0;      // unreadable, or not recognised as a manifold
  unsigned skipped = 0;     // source entries before the resume point, taken as done
};

// Recognises the Heegaard diagram "Heegaard NAME" of every source name of
// every presentation of the source's entries (but the lens spaces, type
// code 2) into the target, unless the target already holds the name. A
// target that is not empty resumes an interrupted rebuild: with M entries
// in it at the start, the first M - 1 source entries (lens spaces not
// counted) are taken as done and passed over whole. A recognised
// entry gets the complexity the source entry had. A name that cannot be
// read, or whose diagram is not recognised, adds nothing. After every name
// recognised `save` (when given) is called. Throws TComputationStopped on a
// stop.
TTableRebuild RebuildHeegaardTable(TManifoldTable& target, const TManifoldTable& source, int limitSeconds,
                                   const std::function<void()>& save = {});

// The type code of a presentation in the current numbering, from the older
// numbering: a Seifert-type code 6 becomes 10 when its molecule has two or
// more pieces still to be recognised (exceptional atoms), stays 6 when it is
// Seifert atoms and one more vertex, becomes 9 when it mixes Seifert atoms
// and solid tori, and stays 6 otherwise; 7 and 8 trade places; 9 to 20 move
// up by 2; every other code stays.
int RenumberedTypeCode(const TManifoldDescription& description);

struct TTableCorrection {
  unsigned presentations = 0;  // presentations whose type code changed
  unsigned moved = 0;          // exchanges of neighbours made by the sorting
};

// Renumbers the type codes of every presentation, then sorts each entry's
// presentations and the entries by the molecule comparison (exchanging
// neighbours, so equal ones keep their order; two neighbouring spine records
// are never exchanged). Entries are only reordered: none is lost or added.
TTableCorrection CorrectTableFile(TManifoldTable& table);
