/*
 * Writes a registry file by hand, then reads and changes it through the registry calls, to show
 * that outside edits are seen and damaged lines do no harm.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/registry_key.h"
#include "support/scratch.h"

namespace {

TEST(RegistryFile, IsReadAtEachUseAndSurvivesDamagedLines) {
  // XDG_CONFIG_HOME must be set, since a null pointer cannot become a string.
  const std::string directory = std::getenv("XDG_CONFIG_HOME") + std::string("/vkisomux");
  std::filesystem::create_directories(directory);
  SaveFile(directory + "/registry", BytesOfText("stray=1:before any key\n"
                                                "[HKEY_CURRENT_USER\\Edited]\n"
                                                "no type\n\n"
                                                "Text=1:5%3D%zz%4\n"
                                                "[HKEY_CURRENT_USER\\Cut off\n"
                                                "Text=1:of another key"));
  RegistryKey key;
  CBuffer text;
  ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "Edited", KEY_ALL_ACCESS), S_OK);
  ASSERT_EQ(ReadRegistryText(key.Get(), "Text", &text), S_OK);
  // %3D becomes "=", while the invalid %zz and the cut %4 stay literal. The Text below the
  // unclosed header does not replace this one.
  EXPECT_STREQ(text.Text(), "5=%zz%4");

  ASSERT_EQ(WriteRegistryText(key.Get(), "Text", "3"), S_OK);
  // Writing keeps only what was understood, and stores the terminator as %00.
  EXPECT_EQ(ToText(LoadFile(directory + "/registry")),
            "[HKEY_CURRENT_USER\\Edited]\nText=1:3%00\n");
}

}  // namespace
