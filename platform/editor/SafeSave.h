// Writing a file so that it is never damaged, whatever happens on the way.
//
// The bytes come from a producer that hands them to a sink in pieces, so a big document is
// never copied whole. Before anything is written the path is compared with the identity
// the document recorded; anything else at the path is reported back, not written over.
//
// Two ways of writing:
// - Replace by rename: a temporary file beside the target takes the bytes, is flushed to
//   the disk and renamed over the target. Taken only when the new file keeps all the old
//   one had: the folder is writable, the file has one link, owner, group and mode can be
//   set (the user owns the file or is root) and it carries no extended attributes.
// - In place, otherwise: the original is first copied to a backup (beside it, or in the
//   user's cache folder when its folder is not writable), then the file itself is
//   rewritten, cut to length and flushed, and the backup removed. On any failure the
//   backup is put back first.
//
// A symbolic link is written through to the file it names and stays a link; a link that
// leads nowhere is an error. Temporary and backup files carry the prefixes below and fit
// the file system's name limit. Each is locked while its save runs, so that one left by a
// save that died is told from one in use: leftover temporary files are removed, leftover
// backups are handed to the caller to offer back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/editor/FileIdentity.h"

using TByteSink = std::function<void(std::string_view)>;
using TByteProducer = std::function<void(const TByteSink&)>;

enum class TSaveOutcome {
  soSaved,
  // The path holds something else than the identity expected; nothing was written.
  soChangedOnDisk,
};

enum class TSaveMethod { smNone, smRename, smInPlace };

struct TSaveResult {
  TSaveOutcome outcome = TSaveOutcome::soChangedOnDisk;
  TSaveMethod method = TSaveMethod::smNone;
  TFileIdentity identity;  // what the path holds after a save
};

class TSafeSave {
 public:
  static constexpr std::string_view kTempPrefix = ".qmsave-";
  static constexpr std::string_view kBackupPrefix = ".qmbackup-";

  // Writes `produce`'s bytes to `path`. With `overwriteChanged` false, a path that does not
  // hold `expected` (when that is known) gives soChangedOnDisk; with it true the user has
  // agreed to write over it. Throws ETextFileError naming the path on every failure, with
  // the file as it was.
  static TSaveResult Write(const std::string& path, const TFileIdentity& expected,
                           bool overwriteChanged, const TByteProducer& produce);

  // What `path` holds now (a link is followed; one leading nowhere counts as absent).
  static TFileIdentity Look(const std::string& path);

  // Removes the temporary files that dead saves of `path` left, and returns the backups
  // they left: the file may have been cut short by such a save.
  static std::vector<std::string> Leftovers(const std::string& path);
  // Writes a leftover backup's bytes back into `path` and removes the backup.
  static void PutBack(const std::string& path, const std::string& backup);

  // Where backups go when the file's own folder cannot take them.
  static std::string CacheFolder();
};
