/*
 * Drives the common control that a filter inherits, through the ControlledFilter stub. Settings
 * travel from a source to a target through a memory block or a registry key, and the target starts
 * out different wherever a load that did nothing could pass unnoticed. The other tests pin the
 * answers to bad arguments, to a missing key or name, and to an allocation that an AllocationFault
 * makes fail while it is in scope.
 */
#include <gtest/gtest.h>

#include "isomux/automation/controlled_filter.h"
#include "support/allocation_faults.h"
#include "support/scratch.h"

namespace {

TEST(CommonControl, CarriesSettingsThroughMemory) {
  ControlledFilter source, target;
  target.settings = {0, 0};
  LONG size = 0;
  EXPECT_EQ(source.WriteToMemory(nullptr, nullptr), E_INVALIDARG);
  // Without a block the call answers with the size alone: two 32-bit numbers take 8 bytes.
  ASSERT_EQ(source.WriteToMemory(nullptr, &size), S_OK);
  ASSERT_EQ(size, 8);

  // No larger, so that the sanitizer sees a single byte too many.
  std::vector<char> block(size);
  EXPECT_EQ(source.WriteToMemory(block.data(), nullptr), S_OK);
  // The stub's starting settings, 3 and 1, as little-endian 32-bit numbers.
  EXPECT_EQ(Bytes(block.begin(), block.end()), Hex("03000000 01000000"));
  EXPECT_EQ(target.LoadFromMemory(nullptr), E_INVALIDARG);
  EXPECT_EQ(target.LoadFromMemory(block.data()), S_OK);
  EXPECT_EQ(target.settings.Values(), source.settings.Values());
}

TEST(CommonControl, DoesNotPassALackOfMemoryForASizeOfZero) {
  ControlledFilter filter;
  LONG size = 0;
  // Fails the first allocation from here on. If the query hid that behind S_OK, the caller would
  // set aside a block of no bytes.
  const AllocationFault fault(0);
  EXPECT_EQ(filter.WriteToMemory(nullptr, &size), E_OUTOFMEMORY);
}

TEST(CommonControl, CarriesSettingsThroughItsRegistryKeyIfItHasOne) {
  constexpr char kKey[] = "SOFTWARE\\VKIsoMux Tests\\Common Control";
  ControlledFilter source(kKey), target(kKey), keyless;
  // Twice, so that what an earlier run has left cannot pass for a commit.
  for (const LONG type : {2, 4}) {
    // A run leaves 4 in the key and the next begins with 2, so a commit that writes nothing is
    // caught.
    source.settings = {type, 0};
    EXPECT_EQ(source.CommitSettings(), S_OK);
    EXPECT_EQ(target.LoadSettings(), S_OK);
    EXPECT_EQ(target.settings.Values(), source.settings.Values());
  }
  EXPECT_EQ(keyless.CommitSettings(), E_NOTIMPL);
  EXPECT_EQ(keyless.LoadSettings(), E_NOTIMPL);
}

// Another module knows these operations only by their places in the table. None of them may
// destroy the filter, which lives on the stack here.
TEST(CommonControl, AnswersThePlacesAfterItsOwnWithoutDestroyingItself) {
  ControlledFilter filter("SOFTWARE\\VORN");
  IVKMCommon* const common = &filter;
  // A COM object begins with the pointer to its table, which is all that a foreign caller has to
  // go by.
  void* const* const table = *reinterpret_cast<void* const* const*>(common);
  using OneArgument = HRESULT(STDMETHODCALLTYPE*)(IVKMCommon*, void*);
  using TwoArguments = HRESULT(STDMETHODCALLTYPE*)(IVKMCommon*, void*, void*);
  for (const size_t place : {38, 39, 40}) {
    EXPECT_EQ(reinterpret_cast<OneArgument>(table[place])(common, nullptr), E_NOTIMPL) << place;
  }
  for (const size_t place : {41, 42, 43, 44}) {
    EXPECT_EQ(reinterpret_cast<TwoArguments>(table[place])(common, nullptr, nullptr), E_NOTIMPL)
        << place;
  }
  Bstr key;
  // Place 45 hands out the key that the constructor was given, as a wide string.
  ASSERT_EQ(reinterpret_cast<OneArgument>(table[45])(common, key.Put()), S_OK);
  EXPECT_TRUE(key.View() == OLESTR("SOFTWARE\\VORN"));
}

TEST(CommonControl, HasNoSettingsFilesWithoutAFilterName) {
  ControlledFilter filter;
  const std::string path = ScratchPath("settings.xml");
  const Bstr file(WideString(path.begin(), path.end()));
  EXPECT_EQ(filter.ExportSettings(file.Get()), E_NOTIMPL);
  // A refused export must not leave a file behind.
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(filter.ImportSettings(file.Get()), E_NOTIMPL);
  EXPECT_EQ(filter.ImportSettings(nullptr), E_NOTIMPL);
}

TEST(CommonControl, AnswersALackOfMemoryWhileImporting) {
  ControlledFilter filter;
  // With a name the import gets past the E_NOTIMPL of the test above.
  filter.name = OLESTR("Mux");
  const std::string path = ScratchPath("settings.xml");
  const Bstr file(WideString(path.begin(), path.end()));
  // Comes after the strings are made, so that the import itself meets the fault.
  const AllocationFault fault(0);
  EXPECT_EQ(filter.ImportSettings(file.Get()), E_OUTOFMEMORY);
  EXPECT_TRUE(fault.Struck());
}

TEST(Dispatch, RefusesBadArgumentsBeforeItNeedsTheTypeLibrary) {
  ControlledFilter filter;
  // Just a value other than null, to show that a failing call clears it.
  auto* info = reinterpret_cast<ITypeInfo*>(&filter);
  EXPECT_EQ(filter.GetTypeInfoCount(nullptr), E_POINTER);
  EXPECT_EQ(filter.GetTypeInfo(0, 0, nullptr), E_POINTER);
  EXPECT_EQ(filter.GetTypeInfo(1, 0, &info), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(info, nullptr);
  EXPECT_EQ(filter.Invoke(1, IID_IVKMCommon, 0, 0, nullptr, nullptr, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
}

}  // namespace
