/*
 * Writes registrations through the module's helpers and reads them back as text from a sandboxed
 * registry. Category listings, a compressor's listing and a ProgID are each made and removed
 * within one test, so every test starts from nothing and shows both directions. RegistryText's
 * "(none)" stands for an entry that is not there.
 */
#include "isomux/shell/category_registration.h"

#include "isomux/mux.h"
#include "support/registry_sandbox.h"

namespace {

const std::string kFilter = "{990D1978-E48D-43AF-B12D-24A7456EC89F}";

class Categories : public testing::Test {
 protected:
  static std::string Listed(const std::string& category, const std::string& instance = kFilter) {
    return RegistryText(HKEY_CLASSES_ROOT, "CLSID\\" + category + "\\Instance\\" + instance,
                        "FriendlyName");
  }

  const RegistrySandbox m_registry{{HKEY_CLASSES_ROOT, HKEY_CURRENT_USER}};
};

// The two families share one table because they must follow the same rules, and differ only in
// their functions and category ids.
TEST_F(Categories, FlagsChooseWhereTheFilterIsListedAndRemovalDeletesItsSettings) {
  const struct {
    HRESULT (*add)(DWORD);
    HRESULT (*remove)(DWORD);
    std::string audio, video;
  } families[] = {
      {RegisterInCaptureCategories, UnregisterFromCaptureCategories,
       "{E2B7DFB1-38C5-11D5-91F6-00104BDB8FF9}", "{E2B7DFB2-38C5-11D5-91F6-00104BDB8FF9}"},
      {RegisterInProcessorCategories, UnregisterFromProcessorCategories,
       "{5FFE757A-509A-477E-A1F1-68812010A6DD}", "{E526D606-22E7-494C-B81E-AC0A94BFE603}"}};
  for (const auto& family : families) {
    RegistryKey settings;
    ASSERT_EQ(settings.Create(HKEY_CURRENT_USER, kSettingsKey), S_OK);
    // With the video flag alone the audio category has to stay empty; the audio flag then adds to
    // the listing without the video one being repeated.
    EXPECT_EQ(family.add(kVideoCategory), S_OK);
    EXPECT_EQ(Listed(family.audio), "(none)");
    EXPECT_EQ(family.add(kAudioCategory), S_OK);
    // Removal without a flag leaves the settings key, so it can still be opened.
    EXPECT_EQ(family.remove(0), S_OK);
    EXPECT_EQ(settings.Open(HKEY_CURRENT_USER, kSettingsKey), S_OK);

    // Removal with the video flag takes away that listing and the settings, while the audio
    // listing stays.
    EXPECT_EQ(family.remove(kVideoCategory), S_OK);
    EXPECT_EQ(Listed(family.audio), "VORN ISO Multiplexer");
    EXPECT_EQ(Listed(family.video), "(none)");
    EXPECT_NE(settings.Open(HKEY_CURRENT_USER, kSettingsKey), S_OK);
  }
}

TEST_F(Categories, ACompressorGoesByItsName) {
  const std::string compressors = "{33D9A760-90C8-11D0-BD43-00A0C911CE86}";
  const AMOVIESETUP_FILTER filter = {&CLSID_VKIsoMux, L"Squeezer", MERIT_NORMAL, {}};
  EXPECT_EQ(RegisterVideoCompressor(filter), S_OK);
  // The instance is looked up under the filter's name, not under its class id as in the other
  // categories.
  EXPECT_EQ(Listed(compressors, "Squeezer"), "Squeezer");
  EXPECT_EQ(UnregisterVideoCompressor(filter), S_OK);
  EXPECT_EQ(Listed(compressors, "Squeezer"), "(none)");
}

TEST_F(Categories, AProgIdLeadsToTheClass) {
  EXPECT_EQ(RegisterProgId("VKIsoMux.Filter.1", CLSID_VKIsoMux), ERROR_SUCCESS);
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, "VKIsoMux.Filter.1"), "VKIsoMux Class");
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, "VKIsoMux.Filter.1\\CLSID"), kFilter);
  EXPECT_EQ(DeleteClassesRootKey("VKIsoMux.Filter.1"), S_OK);
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, "VKIsoMux.Filter.1"), "(none)");
}

}  // namespace
