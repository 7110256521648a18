// Reading a file given as input.
//
// Only regular files are read as input. A device such as /dev/zero never
// ends, a FIFO with no writer blocks for ever, and a folder reads as
// nothing: each is refused with its reason before a byte is read. A regular
// file's size is known before it is read, so reading it costs memory in
// proportion to the file, and the read polls the stop flag between blocks.
// Every reader of a named input file (file lists and their items, table
// files, checkpoints, settings files, the command line's document) goes
// through here.
#pragma once

#include <string>
#include <string_view>

enum class TInputFiles {
  kRegularOnly,
  // A FIFO or a pipe as well: the command line's document, which a shell's
  // process substitution names ("<(...)"), and which is read like standard
  // input: to its end, waiting for a writer that has not opened it yet (a
  // stop request ends the wait). Devices and folders are still refused.
  kRegularOrStream,
};

// Reads the whole file at `path` into `text`. Returns an empty string on
// success; otherwise the reason, one sentence without the path ("it is a
// folder, not a file", "it is a device, not a regular file", or the
// system's error text), and then `text` is empty. A stop request during the
// read throws TComputationStopped.
std::string ReadInputFile(const std::string& path, std::string& text,
                          TInputFiles allowed = TInputFiles::kRegularOnly);

// Why the bytes read are no text document, or an empty string: a NUL byte
// means the file is something else (a binary table, an image), and the
// readers would silently stop at it. Both programs refuse such a document
// in these words: "not a text document (it holds NUL bytes)".
std::string TextDocumentRefusal(std::string_view bytes);
