/*
 * Checks the code that registers file types, media types and settings, and the detection of the
 * Windows version. Each registry test sets up keys with MakeKey, runs one operation and compares
 * complete keys through ValuesOf, so a value too many is noticed as well as a missing one. The
 * sandbox in the fixture lets the tests write to the machine-wide roots and rely on keys being
 * absent at the start.
 */
#include <gtest/gtest.h>

#include <map>

#include "common/file_type_registration.h"
#include "common/registry_list.h"
#include "common/registry_values.h"
#include "common/windows_version.h"
#include "support/registry_sandbox.h"

namespace {

constexpr HRESULT kNoSuchKey = 0x80070002;
constexpr GUID kFilter = GuidLiteral("0A0B0C0D-0E0F-1011-1213-141516171819");
constexpr char kFilterText[] = "{0A0B0C0D-0E0F-1011-1213-141516171819}";
const std::string kStreamText = "{E436EB83-524F-11CE-9F53-0020AF0BA770}";
const std::string kPcmText = "{00000001-0000-0010-8000-00AA00389B71}";

using Values = std::map<std::string, std::string>;

// Opens the key if it exists and adds the texts to what is there. A failure is reported without
// ending the test, and the handle is returned in any case.
RegistryKey MakeKey(HKEY root, const std::string& path, const Values& texts = {}) {
  RegistryKey key;
  EXPECT_EQ(key.Create(root, path.c_str(), KEY_ALL_ACCESS), S_OK);
  for (const auto& [name, text] : texts) {
    EXPECT_EQ(WriteRegistryText(key.Get(), name.c_str(), text.c_str()), S_OK);
  }
  return key;
}

// Numbers are shown as "#7".
Values ValuesOf(HKEY root, const std::string& path) {
  RegistryKey key;
  std::vector<std::string> names;
  // A missing key thus differs from an empty one, which gives an empty map. An empty path reads
  // the root handle itself.
  if (FAILED(key.Open(root, path.c_str()))) return {{"(no key)", ""}};
  EXPECT_EQ(ListValueNames(key.Get(), &names), S_OK);
  Values values;
  for (const std::string& name : names) {
    CBuffer text;
    // What cannot be read as text is shown as a number; a value that is neither would appear as
    // "#0".
    values[name] = SUCCEEDED(ReadRegistryText(key.Get(), name.c_str(), &text))
                       ? text.Text()
                       : "#" + std::to_string(RegQueryDword(key.Get(), name.c_str(), 0));
  }
  return values;
}

class WindowsRegistry : public testing::Test {
  // Created anew for each test, before its body runs, and destroyed after it.
  const RegistrySandbox m_registry;
};

TEST_F(WindowsRegistry, NumberedListsHoldEachTextOnceAndCloseTheirGaps) {
  const RegistryKey key = MakeKey(HKEY_CURRENT_USER, "list");
  // The second "a" adds nothing, but "AB" does, since case matters: the list is 0=ab, 1=a, 2=AB.
  for (const char* text : {"ab", "a", "AB", "a"})
    ASSERT_EQ(AddToNumberedList(key.Get(), text), S_OK);
  DWORD index = 0;
  EXPECT_TRUE(FindInNumberedList(key.Get(), "AB", &index));
  EXPECT_EQ(index, 2u);
  // "b" lies within "ab", but only whole texts match. When nothing is found, the index is the
  // first free number.
  EXPECT_FALSE(FindInNumberedList(key.Get(), "b", &index));
  EXPECT_EQ(index, 3u);

  // Removing "a" at 1 moves AB from 2 to 1 and this number from 3 to 2, so entries that are not
  // text move along with their type. Removing a text that is not listed succeeds and changes
  // nothing.
  ASSERT_EQ(WriteRegistryDword(key.Get(), "3", 7), S_OK);
  for (const char* text : {"a", "unlisted"})
    EXPECT_EQ(RemoveFromNumberedList(key.Get(), text), S_OK);
  EXPECT_EQ(ValuesOf(key.Get(), ""), (Values{{"0", "ab"}, {"1", "AB"}, {"2", "#7"}}));

  RegistryKey readOnly;
  ASSERT_EQ(readOnly.Open(HKEY_CURRENT_USER, "list"), S_OK);
  // The key was opened for reading only, and the refusal must reach the caller.
  EXPECT_EQ(RemoveFromNumberedList(readOnly.Get(), "ab"), E_ACCESSDENIED);
}

TEST_F(WindowsRegistry, DeletesValuesThatContainATextOrLieInOne) {
  // The first value contains ".mp4". The second goes the other way round, since its "3g" lies in
  // ".3gp", and its name of 9000 characters must not get it overlooked.
  const RegistryKey key =
      MakeKey(HKEY_CURRENT_USER, "values",
              {{"a", "*.mp4;*.m4v"}, {std::string(9000, 'b'), "3g"}, {"c", "*.avi"}});
  // The bytes of this number would read as the text "3", which also lies in ".3gp", but only text
  // values are compared, so it stays.
  ASSERT_EQ(WriteRegistryDword(key.Get(), "d", '3'), S_OK);
  const char* const texts[] = {".mp4", ".3gp"};
  EXPECT_EQ(DeleteMatchingValues(key.Get(), texts), S_OK);
  EXPECT_EQ(ValuesOf(key.Get(), ""), (Values{{"c", "*.avi"}, {"d", "#51"}}));
}

TEST_F(WindowsRegistry, AMediaTypeKeyGoesWithItsLastUser) {
  const std::string path = "Media Type\\" + kStreamText + "\\" + kPcmText;
  RegistryKey key;
  // Registered twice, so the usage count is 2: the first removal lowers it to 1 and keeps the key,
  // the second deletes it.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(RegisterMediaTypeKey(MEDIATYPE_Stream, MEDIASUBTYPE_PCM, kFilter, &key), S_OK);
  }
  // A subkey makes the last removal depend on a recursive delete.
  MakeKey(key.Get(), "below");
  EXPECT_EQ(UnregisterMediaTypeKey(MEDIATYPE_Stream, MEDIASUBTYPE_PCM), S_OK);
  EXPECT_EQ(ValuesOf(HKEY_CLASSES_ROOT, path),
            (Values{{"Source Filter", kFilterText}, {"Usage Count", "#1"}}));
  EXPECT_EQ(OpenMediaTypeKey(MEDIATYPE_Stream, MEDIASUBTYPE_PCM, &key), S_OK);
  EXPECT_EQ(UnregisterMediaTypeKey(MEDIATYPE_Stream, MEDIASUBTYPE_PCM), S_OK);
  EXPECT_EQ(OpenMediaTypeKey(MEDIATYPE_Stream, MEDIASUBTYPE_PCM, &key), kNoSuchKey);
}

TEST_F(WindowsRegistry, ExtensionsJoinThePlayersListsWithoutDisplacingAny) {
  const std::string lists = "SOFTWARE\\Microsoft\\MediaPlayer\\Player\\Extensions\\";
  const std::string player = "SOFTWARE\\Microsoft\\Multimedia\\WMPlayer\\Extensions";
  // "*.3gp" is already listed, behind 600 other characters, and must be found there. The next
  // number is 11: compared as text, 9 would be the highest and its successor would overwrite entry
  // 10.
  Values types = {{"10", std::string(600, 'x') + "*.3gp"}, {"9", "*.avi"}};
  MakeKey(HKEY_LOCAL_MACHINE, lists + "Types", types);
  MakeKey(HKEY_LOCAL_MACHINE, player);

  // No key can have the first name, which must not keep the others from being registered.
  const std::string tooLong(300, 'e');
  // The first entry fails and its error is returned, but only after the other two are registered.
  const FileExtension files[] = {{"", "", "", tooLong.c_str()},
                                 {"Phone", "@phone", "*.3gp", ".3gp"},
                                 {"Movie", "@movie", "*.mp4", ".mp4"}};
  EXPECT_NE(RegisterMediaPlayerExtensions(files, MEDIATYPE_Stream, MEDIASUBTYPE_PCM, kFilter),
            ERROR_SUCCESS);

  types["11"] = "*.mp4";
  EXPECT_EQ(ValuesOf(HKEY_LOCAL_MACHINE, lists + "Types"), types);
  // The new texts share the number of their type, 11. The .3gp entry was listed before, so it adds
  // no description.
  EXPECT_EQ(ValuesOf(HKEY_LOCAL_MACHINE, lists + "Descriptions"), (Values{{"11", "Movie"}}));
  EXPECT_EQ(ValuesOf(HKEY_LOCAL_MACHINE, lists + "MUIDescriptions"), (Values{{"11", "@movie"}}));
  // The player's own key is written for .3gp too, although its type was already in the list.
  EXPECT_EQ(ValuesOf(HKEY_LOCAL_MACHINE, player + "\\.3gp"),
            (Values{{"Permissions", "#15"}, {"Runtime", "#7"}}));
  EXPECT_EQ(
      ValuesOf(HKEY_CLASSES_ROOT, "Media Type\\Extensions\\.mp4"),
      (Values{{"Media Type", kStreamText}, {"Source Filter", kFilterText}, {"Subtype", kPcmText}}));
  EXPECT_EQ(ValuesOf(HKEY_CLASSES_ROOT, ".mp4\\ShellEx\\{BB2E617C-0920-11d1-9A0B-00C04FC2D6C1}"),
            (Values{{"", "{c5a40261-cd64-4ccf-84cb-c394da41d590}"}}));
}

TEST_F(WindowsRegistry, NumbersOfAnotherSizeGiveTheFallback) {
  // Eight bytes, while the text "x" takes two with its terminator. Neither has the four bytes of a
  // DWORD, so both give the fallback 9 below, and only the first is accepted as a double.
  ASSERT_TRUE(RegWriteDouble(HKEY_CURRENT_USER, "numbers", "eight", 2.5));
  const RegistryKey key = MakeKey(HKEY_CURRENT_USER, "numbers", {{"two", "x"}});
  EXPECT_EQ(RegReadDouble(HKEY_CURRENT_USER, "numbers", "eight", 1), 2.5);
  EXPECT_EQ(RegReadDouble(HKEY_CURRENT_USER, "numbers", "two", 1), 1);
  EXPECT_EQ(RegReadDouble(HKEY_CURRENT_USER, "missing", "eight", 1), 1);
  for (const char* name : {"two", "eight"}) EXPECT_EQ(RegQueryDword(key.Get(), name, 9), 9u);
}

TEST_F(WindowsRegistry, ARenamedNumberMovesToItsNewName) {
  const RegistryKey key = MakeKey(HKEY_CURRENT_USER, "numbers");
  const auto read = [&] {
    return ReadDwordMigrating(key.Get(), "old", "new", HKEY_CURRENT_USER, "numbers", 9);
  };
  EXPECT_EQ(read(), 9u);
  // In the first pass 1 moves from old to new. In the second, new already exists and wins over the
  // old 2, which is deleted all the same.
  for (const DWORD old : {1, 2}) {
    ASSERT_EQ(WriteRegistryDword(key.Get(), "old", old), S_OK);
    EXPECT_EQ(read(), 1u);
    EXPECT_EQ(ValuesOf(key.Get(), ""), (Values{{"new", "#1"}}));
  }
}

TEST_F(WindowsRegistry, RemovesWhatIsNamedAndNeverARootsContents) {
  // The key exists under the user's and the machine's root, and the deletion below must clear
  // both.
  MakeKey(HKEY_CURRENT_USER, "product", {{"Version", "1"}, {"VersionNumber", "2"}, {"Kept", "3"}});
  MakeKey(HKEY_LOCAL_MACHINE, "product\\below");
  ASSERT_TRUE(SetSourceFilterValue(OLESTR("scheme"), kFilter));
  // An empty name would mean the root itself, so it is refused before anything is deleted.
  EXPECT_EQ(DeleteKeyEverywhere(""), E_INVALIDARG);
  EXPECT_EQ(DeleteClassesKeyW(OLESTR("")), E_INVALIDARG);
  EXPECT_EQ(DeleteClassesKeyW(nullptr), E_INVALIDARG);
  // Succeeds although the key under the machine's root has no such values; only when the key is
  // found nowhere is that an error, as checked further down.
  EXPECT_EQ(RemoveVersionValues("product"), S_OK);
  EXPECT_EQ(ValuesOf(HKEY_CURRENT_USER, "product"), (Values{{"Kept", "3"}}));
  EXPECT_EQ(ValuesOf(HKEY_CLASSES_ROOT, "scheme"), (Values{{"Source Filter", kFilterText}}));

  EXPECT_EQ(DeleteKeyEverywhere("product"), S_OK);
  EXPECT_EQ(DeleteClassesKeyW(OLESTR("scheme")), S_OK);
  EXPECT_EQ(RemoveVersionValues("product"), kNoSuchKey);
  EXPECT_EQ(RegistryKey().Open(HKEY_LOCAL_MACHINE, "product"), kNoSuchKey);
  EXPECT_EQ(RegistryKey().Open(HKEY_CLASSES_ROOT, "scheme"), kNoSuchKey);
}

TEST_F(WindowsRegistry, TellsAServerByItsInstallationType) {
  // Starts as true to show that a failing call still sets it to false.
  bool isServer = true;
  EXPECT_EQ(IsServerInstallation(&isServer), kNoSuchKey);
  EXPECT_FALSE(isServer);
  // Capitals, to show that case is ignored. The second pass overwrites the value of the first.
  for (const std::string type : {"SERVER", "Client"}) {
    MakeKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
            {{"InstallationType", type}});
    EXPECT_EQ(IsServerInstallation(&isServer), S_OK);
    EXPECT_EQ(isServer, type == "SERVER");
  }
}

TEST(WindowsVersion, FallsIntoClasses) {
  // The product type matters as well as the version: 5.2 gives 1 for a workstation but 0 for a
  // server. The classes do not simply rise with the version, since 6.0 gives 0 after the 1 of 5.1.
  const struct {
    DWORD major, minor;
    BYTE product;
    int expected;
  } cases[] = {{5, 1, VER_NT_WORKSTATION, 1}, {5, 2, VER_NT_WORKSTATION, 1},
               {5, 2, VER_NT_SERVER, 0},      {6, 0, VER_NT_WORKSTATION, 0},
               {6, 1, VER_NT_SERVER, 4},      {6, 3, VER_NT_WORKSTATION, 6},
               {10, 0, VER_NT_SERVER, 7}};
  for (const auto& c : cases) {
    OSVERSIONINFOEXA version{};
    version.dwMajorVersion = c.major;
    version.dwMinorVersion = c.minor;
    version.wProductType = c.product;
    EXPECT_EQ(OsVersionClass(version), c.expected) << c.major << "." << c.minor;
  }
  // Asks the running system, so only a lower bound can be expected; 4 is the class that 6.1 has in
  // the table.
  EXPECT_GE(GetOsVersionClass(), 4);
}

}  // namespace
