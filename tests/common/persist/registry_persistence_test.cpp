/*
 * Saves settings objects to the registry and loads them back, either as one readable value per
 * setting or as a single binary blob. Put and Get reach the stored values directly, so a test can
 * plant data that Save would not write, or look at the exact type and bytes that it wrote. All
 * tests share one key below HKEY_CURRENT_USER and must not run at the same time.
 */
#include <gtest/gtest.h>

#include "common/persist/persistence.h"
#include "common/persist/round_trips.h"
#include "common/registry_key.h"

namespace {

constexpr char kPath[] = "SOFTWARE\\VKIsoMux Tests\\Persistence";

class RegistrySettings : public testing::Test {
 protected:
  // Cleaning up before the test rather than after it means that values left by an aborted run do
  // no harm.
  void SetUp() override { DeleteKeyRecursive(HKEY_CURRENT_USER, kPath); }

  // ASSERT_EQ leaves only this function, not the test that called it, and needs a void return
  // type. Get returns a value and therefore has to use EXPECT_EQ.
  static void Put(const char* name, DWORD type, const Bytes& data) {
    RegistryKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kPath), S_OK);
    ASSERT_EQ(WriteRegistryValue(key.Get(), name, type, data), S_OK);
  }

  static std::pair<DWORD, Bytes> Get(const char* name) {
    RegistryKey key;
    DWORD type = 0;
    CBuffer data;
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kPath), S_OK);
    EXPECT_EQ(ReadRegistryValue(key.Get(), name, &type, &data), S_OK);
    return {type, ToBytes(data.View())};
  }

  HRESULT Save(IQXSerializable* object) {
    return m_persistence.SaveToReadableRegistry(HKEY_CURRENT_USER, kPath, object);
  }
  HRESULT Load(IQXSerializable* object) {
    return m_persistence.LoadFromReadableRegistry(HKEY_CURRENT_USER, kPath, object);
  }

  CQXPersistenceImpl m_persistence;
};

TEST_F(RegistrySettings, KeepNumbersAsDecimalText) {
  NumberSettings numbers(3, -1);
  ASSERT_EQ(Save(&numbers), S_OK);
  // The stored bytes include the terminating zero of the string.
  EXPECT_EQ(Get("OutputType"), std::pair(DWORD{REG_SZ}, Hex("'3' 00")));
  EXPECT_EQ(Get("OutputFlags"), std::pair(DWORD{REG_SZ}, Hex("'-1' 00")));
  ExpectRoundTrips([&](auto* object) { return Save(object); },
                   [&](auto* object) { return Load(object); });
}

TEST_F(RegistrySettings, AreMissingAtFirstButGetTheirKey) {
  NumberSettings numbers(3, 1);
  EXPECT_EQ(Load(&numbers), E_FAIL);
  EXPECT_EQ(numbers.Values(), NumberSettings(3, 1).Values());
  // SetUp removed the key, so it was the failed Load that created it.
  EXPECT_EQ(RegistryKey().Open(HKEY_CURRENT_USER, kPath), S_OK);
}

TEST_F(RegistrySettings, LoadOnlyValuesThatFit) {
  const struct {
    ValueKind kind;
    DWORD type;
    const char* stored;
    HRESULT hr;
    // By default the four dots put in below must still be there, because a failed load may not
    // touch the object.
    const char* left = "'....'";
  } cases[] = {
      {ValueKind::Variant, REG_SZ, "' +12 '", S_OK, "0C000000"},
      {ValueKind::Variant, REG_DWORD, "'3' 000000", E_FAIL},
      {ValueKind::Variant, REG_SZ, "00", E_FAIL},
      {ValueKind::Variant, REG_SZ, "'abc' 00", DISP_E_TYPEMISMATCH},
      {ValueKind::Variant, REG_SZ, "'2147483648' 00", DISP_E_OVERFLOW},
      {ValueKind::Variant, REG_SZ, "'18446744073709551617' 00", DISP_E_OVERFLOW},
      {ValueKind::String, REG_SZ, "'abcd' 00", E_FAIL},
      {ValueKind::Binary, REG_BINARY, "'abc'", E_FAIL},
      {ValueKind::Binary, REG_BINARY, "'abcde'", E_FAIL},
      {ValueKind::Binary, REG_SZ, "'abc' 00", E_FAIL},
  };
  for (const auto& c : cases) {
    // The numbers have to fit 32 signed bits: 2147483648 is one too many, and 18446744073709551617
    // is 2^64 + 1, which would pass for 1 if it wrapped. Strings and binary data face a buffer of
    // four bytes: "abcd" lacks room for its terminator, and three or five binary bytes are both
    // refused.
    Put("Value", c.type, Hex(c.stored));
    SingleSetting value(c.kind, Hex("'....'"));
    EXPECT_EQ(Load(&value), c.hr) << c.stored;
    EXPECT_EQ(value.bytes, Hex(c.left)) << c.stored;
  }
}

TEST_F(RegistrySettings, LoadABlobOnlyOfTheRightLength) {
  NumberSettings saved(3, 1), loaded(0, 0);
  // Seven bytes instead of eight. The first number is complete, yet it must not reach the object,
  // whose type stays 0.
  Put("Blob", REG_BINARY, Hex("04000000 010000"));
  EXPECT_EQ(m_persistence.LoadFromRegistry(HKEY_CURRENT_USER, kPath, "Blob", &loaded), E_FAIL);
  EXPECT_EQ(loaded.type, 0);

  ASSERT_EQ(m_persistence.SaveToRegistry(HKEY_CURRENT_USER, kPath, "Blob", &saved), S_OK);
  // The blob is both numbers in order, four bytes each with the lowest first.
  EXPECT_EQ(Get("Blob"), std::pair(DWORD{REG_BINARY}, Hex("03000000 01000000")));
  EXPECT_EQ(m_persistence.LoadFromRegistry(HKEY_CURRENT_USER, kPath, "Blob", &loaded), S_OK);
  EXPECT_EQ(loaded.Values(), saved.Values());
}

}  // namespace
