#pragma once

#include <gtest/gtest.h>

#include "support/sample_settings.h"

// Takes values of every kind through one form of storage and expects them back unchanged.
template <class Save, class Load>
void ExpectRoundTrips(Save save, Load load, bool withBinary = true) {
  SingleSetting values[] = {
      {ValueKind::Variant, Hex("00000080")},   {ValueKind::Variant, Hex("FFFFFF7F")},
      {ValueKind::Variant, Hex("FF"), VT_UI1}, {ValueKind::String, Hex("'a <b> & c=d' 00")},
      {ValueKind::String, Hex("00")},          {ValueKind::Binary, Noise(54, 1)},
      {ValueKind::Binary, Noise(55, 2)},       {ValueKind::Binary, Noise(3000, 3)},
  };
  for (SingleSetting& value : values) {
    if (value.kind == ValueKind::Binary && !withBinary) continue;
    SCOPED_TRACE(&value - values);
    SingleSetting loaded(value.kind, Bytes(value.bytes.size(), 0x55), value.vt);
    ASSERT_EQ(save(&value), S_OK);
    ASSERT_EQ(load(&loaded), S_OK);
    EXPECT_EQ(loaded.bytes, value.bytes);
  }
  SingleSetting oversized(ValueKind::Variant, Bytes(9));
  SingleSetting number(ValueKind::Variant, Bytes(4));
  // Also where the stored text is empty, which a variant never has.
  SingleSetting empty(ValueKind::String, Hex("00"));
  EXPECT_EQ(save(&oversized), E_INVALIDARG);
  for (SingleSetting* stored : {&empty, &number}) {
    ASSERT_EQ(save(stored), S_OK);
    EXPECT_EQ(load(&oversized), E_INVALIDARG);
  }
}
