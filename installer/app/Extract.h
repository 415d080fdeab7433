// The extraction driver: opens the archive in the installer file, runs the
// extraction on a worker thread beside the progress dialog and writes the
// items, confined to the target folder.  Also the file-system helpers the
// other steps use.
#pragma once

#include <string>

#include "Settings.h"
#include "VolumeStream.h"

namespace jamorin {

// Results of the installer's own kept in the extraction result.
inline constexpr Int32 kExtractBadPath = 100;
inline constexpr Int32 kExtractBadAttributes = 101;
inline constexpr Int32 kExtractBadTime = 102;
inline constexpr Int32 kExtractFolderFailed = 104;
inline constexpr Int32 kExtractOverwriteFailed = 105;
inline constexpr Int32 kExtractCreateFailed = 106;

// A configuration or dialog path ('\' or '/' separated) as a system path.
std::string SystemPath(const WideString &path);

// Whether the run only tests the archive (no folder and no file made).
void SetArchiveTestRun(bool on);
bool IsArchiveTestRun();
// Any test run: deletions are only pretended.
void SetAnyTestRun(bool on);

// 0 on success; a non-zero value after the failure was reported.
Int32 ExtractArchive(CVolumeStream *volumes, const WideString &targetFolder);
// Removes the file or link being written under its temporary name, if
// any, leaving what it was to replace; for a terminating signal, in whose
// handler it is safe.
void RemovePendingItem();

bool CreateFolderPath(const WideString &path);
bool CreateOneFolder(const std::string &path);
bool DeletePath(const WideString &path);
bool DeleteTree(const std::string &path);
// A new private folder (mode 0700) in the temporary folder, or empty.
WideString MakeTemporaryFolder();
// The temporary folder a terminating signal removes, with all it holds,
// until it is forgotten (before the run removes it itself).
void NoteTemporaryFolder(const std::string &path);
void ForgetTemporaryFolder();
// Removes the noted temporary folder, if any; safe in a signal handler.
void RemoveTemporaryFolder();

// Splits an archive item path into its components; false when the path
// could leave the folder it is extracted to (.., a leading separator, a
// drive letter).
bool SplitConfinedPath(const WideString &itemPath, std::vector<std::string> &parts);

} // namespace jamorin
