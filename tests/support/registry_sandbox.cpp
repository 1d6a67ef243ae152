/*
 * Redirects predefined registry roots, for this process, to numbered subkeys of one key under the
 * current user's Software, and reads text values back. The constructor opens Software before it
 * overrides anything, since HKEY_CURRENT_USER may itself be among the roots.
 */
#include "support/registry_sandbox.h"

#include <gtest/gtest.h>

RegistrySandbox::RegistrySandbox(std::vector<HKEY> roots) : m_roots(std::move(roots)) {
  EXPECT_EQ(m_software.Open(HKEY_CURRENT_USER, "Software", KEY_ALL_ACCESS), S_OK);
  for (size_t i = 0; i < m_roots.size(); ++i) {
    const std::string path = m_name + "\\" + std::to_string(i);
    RegistryKey standIn;
    EXPECT_EQ(standIn.Create(m_software.Get(), path.c_str(), KEY_ALL_ACCESS), S_OK);
    EXPECT_EQ(RegOverridePredefKey(m_roots[i], standIn.Get()), ERROR_SUCCESS);
  }
}

RegistrySandbox::~RegistrySandbox() {
  for (const HKEY root : m_roots) RegOverridePredefKey(root, nullptr);
  Break();
}

void RegistrySandbox::Break() { DeleteKeyRecursive(m_software.Get(), m_name.c_str()); }

std::string RegistryText(HKEY root, const std::string& path, const char* name) {
  RegistryKey key;
  CBuffer text;
  const bool found = SUCCEEDED(key.Open(root, path.c_str())) &&
                     SUCCEEDED(ReadRegistryText(key.Get(), name, &text));
  return found ? text.Text() : "(none)";
}
