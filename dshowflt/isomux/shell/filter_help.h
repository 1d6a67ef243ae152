// Finds and opens the help of a filter, or of a transform, by its name in ANSI text.
#pragma once

#include "platform/platform.h"

inline constexpr int kHelpShown = 0;
inline constexpr int kHelpNotFound = -1;
inline constexpr int kHelpNameTooLong = -2;
inline constexpr int kHelpNotInstalled = -3;

// Tries the web, then the directories of the registry's help path in their order, then the module's
// own. Without a help path it goes no further than the web. When the search finds nothing, a
// message box lists the files that it looked for.
int OpenFilterHelp(const char* name, bool transform);
int OpenOnlineHelp(const char* name, bool transform);

// Hand a file to the shell, and a topic to the viewer of compiled help. A path that is null or too
// short to be one is kHelpNotFound.
int OpenHelpDocument(const char* path);
int OpenHtmlHelpTopic(const char* path);

// Fills the help fields of a page's description.
HRESULT GetPageHelpFile(PROPPAGEINFO* info, const char* name);
