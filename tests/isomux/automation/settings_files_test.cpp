/*
 * Carries settings from one filter to another through a file, first as exported XML and then as
 * INI text. The path has no extension, so the importer has only the content to tell the formats
 * apart.
 */
#include <gtest/gtest.h>

#include "isomux/automation/controlled_filter.h"
#include "support/scratch.h"

TEST(CommonControl, ExportsXmlAndImportsXmlOrIni) {
  ControlledFilter source, target;
  source.name = target.name = L"Mux";
  source.settings = {2, 0};
  const std::string path = "Z:" + ScratchPath("settings");
  const Bstr file(WideString(path.begin(), path.end()));
  ASSERT_EQ(source.ExportSettings(file.Get()), S_OK);
  EXPECT_EQ(target.ImportSettings(file.Get()), S_OK);
  EXPECT_EQ(target.settings.Values(), source.settings.Values());

  // Replaces the XML under the same path.
  SaveFile(path, BytesOfText("[Mux]\r\nOutputType=4\r\nOutputFlags=1\r\n"));
  EXPECT_EQ(target.ImportSettings(file.Get()), S_OK);
  EXPECT_EQ(target.settings.Values(), NumberSettings(4, 1).Values());
}
