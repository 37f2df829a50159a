// Replacing a file without ever losing the old one: the new contents go to a temporary
// file beside it, which is then renamed over it; the replaced file is kept as "<name>.bak".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace travik {

// Writes `contents` to `path` safely. The new file keeps the mode (and, where permitted, the
// owner) of the file it replaces; a new file gets the mode the umask gives. Temporaries of
// `path` left by a replacement that was killed are removed first. Throws TravikError (with
// the path) on failure, in which case the old file is untouched; so it is when the backup
// cannot be made.
void ReplaceFile(const std::string& path, std::string_view contents, bool keepBackup = true);

// The same with the contents written piece by piece, for files too large to build in memory
// first: `produce` hands each piece to `write` in order. A failed write, or an exception from
// `produce` itself, leaves the old file untouched and no temporary behind.
using FilePieceWriter = std::function<void(std::string_view piece)>;
void ReplaceFileWith(const std::string& path,
                     const std::function<void(const FilePieceWriter& write)>& produce,
                     bool keepBackup = true);

// Several files replaced as one save (a map's ".orm", ".bim" and ".nzm"): every new file is
// written whole beside its old one first, and only then are they put in place. A write that
// fails on the way (a full disk, a folder where a file should be) leaves every old file as
// it was and none of the new ones, and throws TravikError naming the file. The renames that
// follow are quick but still one after the other: a process killed among them leaves some
// files new and the others old (each whole). A rename that fails among them puts the files
// renamed before it back as they were (one new to the folder is removed again); any that
// cannot be put back is named in the error.
struct FileContents {
    std::string Path;
    std::string_view Contents;
};
void ReplaceFiles(const std::vector<FileContents>& files, bool keepBackup = true);

// The same with each file's contents written piece by piece (copied from a file made
// elsewhere, say), for sets too large to hold in memory.
struct FileProducer {
    std::string Path;
    std::function<void(const FilePieceWriter& write)> Produce;
};
void ReplaceFilesWith(const std::vector<FileProducer>& files, bool keepBackup = true);

// Removes what a replacement of `path` killed before its rename left beside it: exactly
// "<name>.tmp-XXXXXX" and "<name>.bak.tmp-XXXXXX", regular files only. ReplaceFile does it
// itself; opening a file's owner may do it too, so that a killed save leaves nothing behind
// even when that file is never saved again.
void RemoveStaleTemporaries(const std::string& path);

bool FileExists(const std::string& path);

// "dir/name.bim" -> "dir/name.orm" (the extension includes its dot; a path without one
// gets it appended).
std::string ChangeFileExt(const std::string& path, const std::string& ext);

}  // namespace travik
