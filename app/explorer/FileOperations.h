// The file-system changes the explorer's commands make: rename, delete, create folders.
// Their failures are not reported to the user (the list shown afterwards is the feedback),
// so each answers only whether it happened. Qt-free.
#pragma once

#include <filesystem>

// True when `file` names an existing file (not a folder), following links.
bool IsExistingFile(const std::filesystem::path& file);
// True when `file` is a symbolic link whose target is gone; it is listed, so that it can be
// renamed or deleted.
bool IsDanglingLink(const std::filesystem::path& file);

// Moves `from` to `to` without ever replacing an existing file or folder at `to`, even where a
// plain rename would. A change of letter case alone works also where names are compared
// without regard to case, since the target found there is the source itself.
bool RenameWithoutReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Deletes the file for good (no recycle bin), a read-only one included. Never removes a folder.
bool DeleteFilePermanently(const std::filesystem::path& file);

// Creates `folder` with every missing folder on the way.
bool CreateFolders(const std::filesystem::path& folder);
