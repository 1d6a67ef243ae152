/*
 * Compares the module's type library with the public C++ header, and then makes IDispatch calls
 * that rest on that library. Describe walks from an interface down to IDispatch and gathers the
 * functions by slot, while MEMBER takes the slot of the same method from the compiled header.
 * ExpectMembers puts the two side by side, so a member that is moved, missing or renumbered on one
 * side shows up as a wrong count, name or id.
 */
#include <gtest/gtest.h>

#include <bit>
#include <map>

#include "common/module_handle.h"
#include "isomux/automation/controlled_filter.h"

namespace {

struct Member {
  WideStringView method;  // as the public header names it
  // Counts from the start of the whole table. IUnknown and IDispatch take the first seven places,
  // so an interface's first own member has slot 7.
  size_t slot;
  DISPID id;
};

// To this compiler a pointer to a virtual function is its offset in the table, plus one.
template <class Method>
size_t SlotOf(Method method) {
  // The first of the two words holds the offset plus one, and the division drops that one: with
  // pointers of 8 bytes, slot 7 is stored as 57, and 57 / 8 is 7.
  return std::bit_cast<std::array<size_t, 2>>(method)[0] / sizeof(void*);
}

// Uses the method both as text and as a member, so a name that the header does not have fails to
// compile.
#define MEMBER(Interface, method, id) \
  { L"" #method, SlotOf(&Interface::method), id }

// Collects the members that an interface and its bases add to IDispatch, by slot.
void Describe(ITypeInfo* info, std::map<size_t, std::pair<WideString, DISPID>>* members) {
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  // A copy of the plain fields, which stay readable after the attributes are given back.
  const TYPEATTR type = *attributes;
  info->ReleaseTypeAttr(attributes);
  // The walk ends here, so the functions of IDispatch and IUnknown are not counted as members.
  if (type.guid == IID_IDispatch) return;
  // A dual interface is first described as a dispatch interface, with its table at index -1.
  const bool isDispatchView = type.typekind == TKIND_DISPATCH;
  // Functions are read from the table view alone, so that each is gathered from the interface that
  // declares it.
  for (UINT i = 0; !isDispatchView && i < type.cFuncs; ++i) {
    FUNCDESC* function = nullptr;
    Bstr name;
    ASSERT_EQ(info->GetFuncDesc(i, &function), S_OK);
    ASSERT_EQ(info->GetDocumentation(function->memid, name.Put(), nullptr, nullptr, nullptr), S_OK);
    // The library gives a getter and its setter one name and tells them apart by invkind, whereas
    // the header has get_Title and put_Title.
    const WideString prefix = function->invkind == INVOKE_PROPERTYGET   ? L"get_"
                              : function->invkind == INVOKE_PROPERTYPUT ? L"put_"
                                                                        : L"";
    (*members)[function->oVft / sizeof(void*)] = {prefix + name.Get(), function->memid};
    info->ReleaseFuncDesc(function);
  }
  HREFTYPE reference = 0;
  ComPtr<ITypeInfo> next;
  // From the table view, index 0 is the base, of which a COM interface has just one.
  ASSERT_EQ(info->GetRefTypeOfImplType(isDispatchView ? -1 : 0, &reference), S_OK);
  ASSERT_EQ(info->GetRefTypeInfo(reference, next.Put()), S_OK);
  Describe(next.Get(), members);
}

void ExpectMembers(REFIID interfaceId, std::initializer_list<Member> expected) {
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(LoadModuleTypeInfo(interfaceId, info.Put()), S_OK);
  std::map<size_t, std::pair<WideString, DISPID>> described;
  // A fatal failure in Describe leaves Describe alone, and the comparison below then runs on what
  // was gathered so far.
  Describe(info.Get(), &described);
  // Has to come before the loop, where looking up a missing slot adds an empty entry and so
  // changes the size.
  EXPECT_EQ(described.size(), expected.size());
  for (const Member& member : expected) {
    EXPECT_EQ(described[member.slot], std::pair(WideString(member.method), member.id));
  }
}

TEST(TypeLibrary, AgreesWithThePublicHeaderSlotForSlot) {
  // Names and slots come from the header, and the ids are spelled out here. A getter and its
  // setter share an id but have a slot each. Inherited methods are listed too, because Describe
  // collects the bases as well.
  ExpectMembers(IID_IVKIsoMux,
                {MEMBER(IVKIsoMux, get_Title, 1), MEMBER(IVKIsoMux, put_Title, 1),
                 MEMBER(IVKIsoMux, get_OutputType, 2), MEMBER(IVKIsoMux, put_OutputType, 2),
                 MEMBER(IVKIsoMux, get_OutputFlags, 3), MEMBER(IVKIsoMux, put_OutputFlags, 3),
                 MEMBER(IVKIsoMux, ResetToDefaultsEx, 4), MEMBER(IVKIsoMux, AddMarker, 5),
                 MEMBER(IVKIsoMux, RemoveMarkers, 6)});
  ExpectMembers(IID_IVKMCommon, {MEMBER(IVKMCommon, get_FilterName, 1),
                                 MEMBER(IVKMCommon, ExportSettings, 2),
                                 MEMBER(IVKMCommon, ImportSettings, 3),
                                 MEMBER(IVKMCommon, LoadSettings, 4),
                                 MEMBER(IVKMCommon, CommitSettings, 5),
                                 MEMBER(IVKMCommon, LoadFromMemory, 6),
                                 MEMBER(IVKMCommon, WriteToMemory, 7),
                                 MEMBER(IVKMCommon, get_FilterState, 8),
                                 MEMBER(IVKMCommon, get_InputPinsCount, 9),
                                 MEMBER(IVKMCommon, get_OutputPinsCount, 10),
                                 MEMBER(IVKMCommon, get_InputPinName, 11),
                                 MEMBER(IVKMCommon, get_OutputPinName, 12),
                                 MEMBER(IVKMCommon, get_IsVORNInputPinConnected, 13),
                                 MEMBER(IVKMCommon, get_IsVORNOutputPinConnected, 14),
                                 MEMBER(IVKMCommon, get_InputPinStreamType, 15),
                                 MEMBER(IVKMCommon, get_OutputPinStreamType, 16),
                                 MEMBER(IVKMCommon, get_InWidth, 17),
                                 MEMBER(IVKMCommon, get_InHeight, 18),
                                 MEMBER(IVKMCommon, get_OutWidth, 19),
                                 MEMBER(IVKMCommon, get_OutHeight, 20),
                                 MEMBER(IVKMCommon, get_InBits, 21),
                                 MEMBER(IVKMCommon, get_OutBits, 22),
                                 MEMBER(IVKMCommon, get_InChannels, 23),
                                 MEMBER(IVKMCommon, get_OutChannels, 24),
                                 MEMBER(IVKMCommon, get_InBitsPerSample, 25),
                                 MEMBER(IVKMCommon, get_OutBitsPerSample, 26),
                                 MEMBER(IVKMCommon, get_InSamplesPerSec, 27),
                                 MEMBER(IVKMCommon, get_OutSamplesPerSec, 28),
                                 MEMBER(IVKMCommon, get_InputAspectRatioX, 29),
                                 MEMBER(IVKMCommon, get_InputAspectRatioY, 30),
                                 MEMBER(IVKMCommon, get_InputPinStreamSubType, 31)});
}

TEST(TypeLibrary, ListsItsTypesUnderTheIdentifiersOfThePublicHeader) {
  // In the order of the library, which is asked by index below. GUID_NULL marks a type without an
  // identifier of its own.
  const std::pair<WideString, GUID> types[] = {
      {L"IsoMux_OutputType", GUID_NULL}, {L"IsoMux_OutputFlags", GUID_NULL},
      {L"IsoMux_APILEVEL", GUID_NULL},   {L"IVKIsoMux1", IID_IVKIsoMux1},
      {L"IVKIsoMux2", IID_IVKIsoMux2},   {L"IVKIsoMux3", IID_IVKIsoMux3},
      {L"IVKIsoMux", IID_IVKIsoMux},     {L"VKIsoMux", CLSID_VKIsoMux},
      {L"IVKMCommon1", IID_IVKMCommon1}, {L"IVKMCommon", IID_IVKMCommon}};
  ComPtr<ITypeInfo> info;
  ComPtr<ITypeLib> library;
  UINT index = 0;
  ASSERT_EQ(LoadModuleTypeInfo(IID_IVKIsoMux, info.Put()), S_OK);
  ASSERT_EQ(info->GetContainingTypeLib(library.Put(), &index), S_OK);
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
  EXPECT_TRUE(attributes->guid == LIBID_VKIsoMuxLib);
  library->ReleaseTLibAttr(attributes);

  // Fatal, because the loop takes each index of the list to be valid in the library.
  ASSERT_EQ(library->GetTypeInfoCount(), std::size(types));
  for (index = 0; index < std::size(types); ++index) {
    Bstr name;
    TYPEATTR* type = nullptr;
    ASSERT_EQ(library->GetDocumentation(index, name.Put(), nullptr, nullptr, nullptr), S_OK);
    ASSERT_EQ(library->GetTypeInfo(index, info.Put()), S_OK);
    ASSERT_EQ(info->GetTypeAttr(&type), S_OK);
    EXPECT_EQ(name.Get(), types[index].first);
    EXPECT_TRUE(type->guid == types[index].second) << index;
    info->ReleaseTypeAttr(type);
  }
}

TEST(Dispatch, CallsAMemberByItsName) {
  ControlledFilter filter;
  // Lower case and without get_, since names are matched regardless of case and a property goes by
  // its bare name.
  WCHAR name[] = L"outputpinstreamtype";
  LPOLESTR names = name;
  DISPID id = 0;
  ASSERT_EQ(filter.GetIDsOfNames(IID_NULL, &names, 1, 0, &id), S_OK);
  VARIANT pin{}, result{};
  // A 16-bit number where the method takes a LONG, so the call has to convert it. The stub then
  // answers 100 + 7.
  pin.vt = VT_I2;
  pin.iVal = 7;
  DISPPARAMS parameters{&pin, nullptr, 1, 0};
  ASSERT_EQ(
      filter.Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &parameters, &result, nullptr, nullptr),
      S_OK);
  EXPECT_EQ(result.lVal, 107);
}

TEST(Dispatch, RetriesAFailedLoadAndKeepsASuccessfulOne) {
  ControlledFilter filter;
  // A module that is certainly loaded but does not contain this type library.
  const HMODULE withoutLibrary = GetModuleHandleW(L"kernel32.dll");
  ComPtr<ITypeInfo> first, second;
  g_moduleHandle = withoutLibrary;
  EXPECT_TRUE(FAILED(filter.GetTypeInfo(0, 0, first.Put())));
  g_moduleHandle = nullptr;
  // Would still fail if the first failure had been remembered.
  EXPECT_EQ(filter.GetTypeInfo(0, 0, first.Put()), S_OK);
  g_moduleHandle = withoutLibrary;
  // A new load would fail with this handle, so success means that the earlier result was kept.
  EXPECT_EQ(filter.GetTypeInfo(0, 0, second.Put()), S_OK);
  // The handle is global and must not stay on the wrong module for later tests.
  g_moduleHandle = nullptr;
  EXPECT_EQ(first.Get(), second.Get());
}

}  // namespace
