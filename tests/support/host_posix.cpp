/*
 * Runs scripts through the C library and redirects directories by overwriting environment
 * variables, which affects only what reads them afterwards.
 */
#include <cstdlib>
#include <stdexcept>

#include "support/host.h"

void RunHostScript(const std::string& path) {
  if (std::system(("/bin/sh " + path).c_str()) != 0) throw std::runtime_error("cannot run " + path);
}

void RedirectUserDirectories(const std::string& temporary, const std::string& settings) {
  setenv("TMPDIR", temporary.c_str(), 1);
  setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
}
