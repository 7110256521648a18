// Replacing a file's contents so that a failure never costs the old file.
//
// Long runs save their tables into folders that many tasks share; a save
// that is cut short (a full disk, a killed job) must leave the previous file
// whole, and two writers must not share a scratch file. The bytes are
// written to a fresh file of a unique name in the target's own folder,
// flushed to disk, and renamed over the target only when complete; rename
// within one folder is atomic, so a reader sees the old file or the new one.
//
// Only a regular file (or nothing) is replaced: a symbolic link, a device, a
// folder or a read-only file at the path is refused, since renaming over it
// would silently put a regular file where the user had something else. A
// file replaced keeps its permission bits (the owner stays the saver's).
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` to `path` as above. Returns an empty string on success,
// otherwise the reason (without the path), and then the target is unchanged
// and no scratch file is left behind.
std::string ReplaceFileContents(const std::string& path, std::string_view bytes);

// Whether ReplaceFileContents could write `path` now: empty when the path
// names a writable regular file or nothing, in a folder where a file can be
// created; otherwise the reason (as ReplaceFileContents would give it). A
// scratch file is made and removed to find out, so that a run can refuse a
// save it could never make before it begins its work.
std::string CheckFileReplaceable(const std::string& path);

// Whether the file system that holds `path` (the file, or its folder when
// nothing is there) is mounted read-only. For the saves that write by other
// means, to say why they failed in the same words as the ones above.
bool IsOnReadOnlyFileSystem(const std::string& path);

// Removes the scratch files that ReplaceFileContents left beside `path` when
// its process died during a save (a kill, a second signal): the files
// "<path>.tmp<pid>_<n>" whose process <pid> no longer runs. A scratch file of
// a running process is left alone, whatever process it is. A caller holds
// the lock of the files it writes (file_lock.h), so no save of its own is
// under way. Returns the number of files removed.
int RemoveStaleScratchFiles(const std::string& path);
