// The Linux machine that the tests run on, whether directly or through Wine.
#pragma once

#include <string>

// Runs a script with /bin/sh and waits for it.
void RunHostScript(const std::string& path);

// Points the process's temporary files, and on Linux its registry file, at these directories.
void RedirectUserDirectories(const std::string& temporary, const std::string& settings);
