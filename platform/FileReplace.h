// Replacing a file without ever losing the old one: the new contents go to a temporary
// file beside it, which is then renamed over it; the replaced file is kept as "<name>.bak".
#pragma once

#include <functional>
#include <string>
#include <string_view>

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
