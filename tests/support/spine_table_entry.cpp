/*
 * Reads a spine text into a scoped document, thickens the spine and asks the table for its index;
 * returns -1 when parsing fails or the look-up leaves the index unset.
 */
#include "support/spine_table_entry.h"

#include "recognition/result_table.h"
#include "shell/document_spine.h"
#include "shell/options.h"

int AddSpineEntry(TManifoldTable& table, const char* text) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (document.ParseDocumentText(text, TOptionValues{}) != 1) return -1;
  document.EnsureThickened();
  int index = -1;
  table.LookUpSpine(index, document.Spine());
  return index;
}
