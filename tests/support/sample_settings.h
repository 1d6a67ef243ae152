// Objects with settings to keep.
#pragma once

#include "common/persist/archive.h"
#include "support/test_bytes.h"

// Two numbers, as the filter has them.
struct NumberSettings : IQXSerializable {
  NumberSettings(LONG initialType, LONG initialFlags) : type(initialType), flags(initialFlags) {}

  HRESULT Serialize(CQXArchive* archive) override {
    RETURN_IF_FAILED(archive->Exchange("OutputType", &type));
    return archive->Exchange("OutputFlags", &flags);
  }
  std::pair<LONG, LONG> Values() const { return {type, flags}; }

  LONG type;
  LONG flags;
};

// One value of any kind, under the key "Value". A string's bytes include its terminator.
struct SingleSetting : IQXSerializable {
  SingleSetting(ValueKind valueKind, Bytes initial, VARTYPE valueType = VT_I4)
      : kind(valueKind), bytes(std::move(initial)), vt(valueType) {}

  HRESULT Serialize(CQXArchive* archive) override {
    IQXPersistence* backEnd = archive->Persistence();
    return archive->IsLoading() ? backEnd->Read(bytes.data(), bytes.size(), "Value", kind, vt)
                                : backEnd->Write(bytes.data(), bytes.size(), "Value", kind, vt);
  }

  ValueKind kind;
  Bytes bytes;
  VARTYPE vt;
};

// Stores one number and then fails with E_ABORT.
struct FailingSettings : IQXSerializable {
  HRESULT Serialize(CQXArchive* archive) override {
    LONG value = 9;
    RETURN_IF_FAILED(archive->Exchange("OutputType", &value));
    return E_ABORT;
  }
};
