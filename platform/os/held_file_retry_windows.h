#pragma once
// Windows refuses to rename, replace or write over a file while another
// program holds it open without sharing that: an antivirus scanner that
// looks at a file just written, a sync client, a backup tool, an editor.
// Most of them hold it only for a moment, so the replaces of whole files
// (file_rename.h, file_copy.h) try again for a short while before they fail.
// The wait is bounded and short, and is not ended by a stop: a setting saved
// as the program closes must still reach its file.

#include <windows.h>

#include <functional>

namespace platform {

// Runs `attempt` (a Win32 call: nonzero when it succeeded, else the reason
// in GetLastError) until it succeeds, fails for another reason than a file
// held open by another program (a sharing or lock violation, access denied),
// or about 2 s have passed since the first run, with short sleeps between
// runs. The Windows error of the last run; ERROR_SUCCESS when it succeeded.
DWORD retryWhileFileHeld(const std::function<BOOL()>& attempt);

}  // namespace platform
