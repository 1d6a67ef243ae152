/*
 * Checks creating, reading, writing and deleting registry keys and values, including odd names,
 * concurrent writers and failing allocations. Each test works below one key, created before it and
 * deleted with everything in it afterwards, so the tests do not see each other's values.
 */
#include "common/registry_key.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/allocation_faults.h"
#include "support/test_bytes.h"

namespace {

constexpr HRESULT kNotFound = 0x80070002;
constexpr char kPath[] = "Software\\VKIsoMux key test";

class Registry : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(m_key.Create(HKEY_CURRENT_USER, kPath, KEY_ALL_ACCESS), S_OK); }
  // Expects success, so a test must not delete the key itself. m_key is still open at this point.
  void TearDown() override { EXPECT_EQ(DeleteKeyRecursive(HKEY_CURRENT_USER, kPath), S_OK); }

  HKEY Key() const { return m_key.Get(); }
  // The temporary key closes at the end of the expression. Every failure counts as absent, not
  // just a missing key.
  bool Exists(const char* path) const { return RegistryKey().Open(Key(), path) == S_OK; }
  std::string Text(const std::string& name) const {
    CBuffer text;
    return ReadRegistryText(Key(), name.c_str(), &text) == S_OK ? text.Text() : "(unreadable)";
  }

 private:
  RegistryKey m_key;
};

TEST_F(Registry, KeepsAnyBytesUnderAnyNameAndIgnoresCase) {
  // Brackets, "=", line breaks and percent signs also belong to the syntax of the registry file,
  // so they must be escaped on the way out; a literal %41 must not come back as "A". A null name
  // and an empty one mean the same value, and empty data is allowed.
  const struct {
    const char *written, *read;
    Bytes data;
  } cases[] = {{"Plain", "pLAIN", Hex("'%41=[x]:' 0A 00 FF")},
               {"[a=b]\n%41", "[A=B]\n%41", Noise(5000, 1)},
               {nullptr, "", {}}};
  for (const auto& c : cases)
    ASSERT_EQ(WriteRegistryValue(Key(), c.written, REG_BINARY, c.data), S_OK);

  // A second handle, opened in other case and with a backslash at the end, must lead to the same
  // key.
  RegistryKey again;
  ASSERT_EQ(again.Open(HKEY_CURRENT_USER, "SOFTWARE\\vkisomux KEY test\\"), S_OK);
  for (const auto& c : cases) {
    CBuffer data;
    DWORD type = 0;
    ASSERT_EQ(ReadRegistryValue(again.Get(), c.read, &type, &data), S_OK);
    EXPECT_EQ(type, DWORD{REG_BINARY});
    EXPECT_EQ(ToBytes(data.View()), c.data);
  }
}

TEST_F(Registry, ReadsOnlyTextAsTextAndAlwaysTerminatesIt) {
  // Stored without a terminator, so the reader has to add one.
  ASSERT_EQ(WriteRegistryValue(Key(), "open", REG_SZ, Hex("'abc' 'd'")), S_OK);
  ASSERT_EQ(WriteRegistryValue(Key(), "two", REG_SZ, Hex("'a' 00 'b' 00")), S_OK);
  // 0x41 is the letter A in memory, so a reader that ignored the type would return a plausible
  // text.
  ASSERT_EQ(WriteRegistryDword(Key(), "number", 0x41), S_OK);
  EXPECT_EQ(Text("open"), "abcd");
  EXPECT_EQ(Text("two"), "a");
  CBuffer text;
  EXPECT_EQ(ReadRegistryText(Key(), "number", &text), HRESULT_FROM_WIN32(ERROR_UNSUPPORTED_TYPE));
  EXPECT_EQ(ReadRegistryText(Key(), "missing", &text), kNotFound);
}

TEST_F(Registry, DeletesATreeAndNothingBesideIt) {
  // Starts as true, so the first false must have been written by Create.
  bool existed = true;
  for (const char* path : {"a\\b\\c", "a\\d", "a b", "ab"}) {
    ASSERT_EQ(RegistryKey().Create(Key(), path, KEY_WRITE, &existed), S_OK);
    EXPECT_FALSE(existed);
  }
  // The key a\b was never asked for by itself; it came into being on the way to a\b\c and is found
  // here in other case.
  ASSERT_EQ(RegistryKey().Create(Key(), "A\\B", KEY_WRITE, &existed), S_OK);
  EXPECT_TRUE(existed);

  // Such a path names the open key itself, which would take the whole test key along.
  for (const char* empty : {"", "\\"}) EXPECT_EQ(DeleteKeyRecursive(Key(), empty), E_INVALIDARG);
  // This call refuses a key that still has subkeys; the recursive one removes them first.
  EXPECT_EQ(RegDeleteKeyA2W(Key(), "a"), E_ACCESSDENIED);
  EXPECT_EQ(DeleteKeyRecursive(Key(), "a"), S_OK);
  EXPECT_EQ(DeleteKeyRecursive(Key(), "a"), kNotFound);
  EXPECT_FALSE(Exists("a\\b"));
  EXPECT_TRUE(Exists("a b") && Exists("ab"));
}

TEST_F(Registry, LosesNoWriteAmongThreads) {
  constexpr int kThreads = 4, kValuesEach = 5;
  {
    // The writers share one handle but no value: thread 1 writes 1, 5, 9, 13 and 17. Leaving the
    // block joins them all, so the check below sees finished work.
    std::vector<std::jthread> writers;
    for (int first = 0; first < kThreads; ++first) {
      writers.emplace_back([this, first] {
        for (int i = first; i < kThreads * kValuesEach; i += kThreads) {
          const std::string name = std::to_string(i);
          EXPECT_EQ(WriteRegistryText(Key(), name.c_str(), name.c_str()), S_OK);
          EXPECT_EQ(Text(name), name);
        }
      });
    }
  }
  for (int i = 0; i < kThreads * kValuesEach; ++i)
    EXPECT_EQ(Text(std::to_string(i)), std::to_string(i));
}

TEST_F(Registry, KeepsItsValuesWhenMemoryRunsOut) {
  ASSERT_EQ(WriteRegistryText(Key(), "kept", "as it was before"), S_OK);
  for (size_t index = 0;; ++index) {
    // Strikes one allocation later in each pass. The first step that fails ends the chain, so hr
    // holds its error; a child key left behind does not hinder the next pass.
    const AllocationFault fault(index);
    RegistryKey key;
    HRESULT hr = key.Create(Key(), "child");
    if (SUCCEEDED(hr)) hr = WriteRegistryText(key.Get(), "name", "text");
    if (SUCCEEDED(hr)) hr = DeleteKeyRecursive(Key(), "child");

    // The checks allocate memory too and must not run into the fault.
    const AllocationFaultPause pause;
    ASSERT_EQ(hr, fault.Struck() ? E_OUTOFMEMORY : S_OK) << index;
    ASSERT_EQ(Text("kept"), "as it was before");
    if (!fault.Struck()) break;
  }
}

}  // namespace
