// The filter as applications see it: its interfaces, settings and services.

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "common/registry_key.h"
#include "support/test_subtitle_control.h"
#include "titled_recording.h"

namespace {

// The output type and the flags.
using Settings = std::pair<LONG, LONG>;

Settings SettingsOf(IVKIsoMux* mux) {
  Settings settings;
  EXPECT_EQ(mux->get_OutputType(&settings.first), S_OK);
  EXPECT_EQ(mux->get_OutputFlags(&settings.second), S_OK);
  return settings;
}

// Shows what a filter starts out with, as opposed to what the filter under test holds.
Settings SettingsOfANewFilter() {
  HRESULT hr = E_FAIL;
  const ComPtr<IUnknown> filter = CMux::CreateInstance(nullptr, &hr)->GetOwner();
  return SettingsOf(ComQuery<IVKIsoMux>(filter.Get()).Get());
}

// The caller of GetPages has to free the array, so the owner does that once the returned vector
// has its copy.
std::vector<GUID> PagesOf(CMux* mux) {
  CAUUID pages{};
  EXPECT_EQ(mux->GetPages(&pages), S_OK);
  const CoTaskMemPtr<GUID> owner(pages.pElems);
  return {pages.pElems, pages.pElems + pages.cElems};
}

TEST(FilterObject, HasOneIdentityBehindAllItsInterfaces) {
  const ComPtr<CMux> mux = MakeMux();
  for (const GUID* iid :
       {&IID_IVKIsoMux, &IID_IVKIsoMux1, &IID_IVKIsoMux2, &IID_IVKIsoMux3, &IID_IDispatch,
        &IID_IVKMCommon, &IID_IVKMCommon1, &IID_IBaseFilter, &IID_ISpecifyPropertyPages,
        &IID_IServiceProvider, &IID_IServiceProvider2}) {
    ComPtr<IUnknown> face;
    ASSERT_EQ(mux->QueryInterface(*iid, face.PutVoid()), S_OK);
    // COM tells objects apart by their IUnknown pointer, so it has to be the same one whichever
    // interface is asked for it.
    EXPECT_EQ(ComQuery<IUnknown>(face.Get()).Get(), mux->GetOwner());
  }
  EXPECT_FALSE(ComQuery<IPersistStream>(mux->GetOwner()));
  EXPECT_EQ(mux->QueryInterface(IID_IVKIsoMux, nullptr), E_POINTER);
}

TEST(FilterSettings, RefuseValuesOutOfRangeAndGoBackToTheirDefaults) {
  const ComPtr<CMux> mux = MakeMux();
  ASSERT_EQ(mux->put_OutputType(4), S_OK);
  ASSERT_EQ(mux->put_OutputFlags(1), S_OK);
  ASSERT_EQ(mux->put_Title(Bstr(OLESTR("Title")).Get()), S_OK);
  // All four calls run while the list is built, before the first check. The settings read after
  // the loop therefore show that none of the refused values got through.
  for (const HRESULT hr : {mux->put_OutputType(5), mux->put_OutputType(-1), mux->put_OutputFlags(2),
                           mux->ResetToDefaultsEx(IsoMux_APILEVEL{1})}) {
    EXPECT_EQ(hr, E_INVALIDARG);
  }
  EXPECT_EQ(SettingsOf(mux.Get()), Settings(4, 1));
  // Three little-endian numbers of four bytes: 12, which is also the length of the record, then
  // output type 4 and flags 1.
  EXPECT_EQ(ToBytes(BytesOfObject(mux->GetSettingsRecord())), Hex("0C000000 04000000 01000000"));
  Bstr title;
  ASSERT_EQ(mux->get_Title(title.Put()), S_OK);
  EXPECT_TRUE(title.View() == OLESTR("Title"));

  ASSERT_EQ(mux->ResetToDefaultsEx(IsoMux_APILEVEL_1), S_OK);
  EXPECT_EQ(SettingsOf(mux.Get()), Settings(0, 0));
  // An empty title counts as none: reading it back still succeeds but yields no string.
  ASSERT_EQ(mux->put_Title(Bstr(OLESTR("")).Get()), S_OK);
  ASSERT_EQ(mux->get_Title(title.Put()), S_OK);
  EXPECT_FALSE(title);
}

TEST(FilterSettings, ReachNewFiltersOnlyWhenCommitted) {
  // Clears what an earlier run may have stored, or the new filter below might not start at 0, 0.
  // The result is not checked, as the key need not exist.
  DeleteKeyRecursive(HKEY_CURRENT_USER, kSettingsKey);
  const ComPtr<CMux> mux = MakeMux();
  mux->put_OutputType(IsoMux_OutputType_iPod);
  mux->put_OutputFlags(IsoMux_OutputFlags_FastSave);
  EXPECT_EQ(SettingsOfANewFilter(), Settings(0, 0));
  EXPECT_EQ(mux->CommitSettings(), S_OK);
  EXPECT_EQ(SettingsOfANewFilter(), Settings(3, 1));
  // Success here also shows that the commit created the key. Removing it keeps the stored 3, 1
  // away from filters made later.
  EXPECT_EQ(DeleteKeyRecursive(HKEY_CURRENT_USER, kSettingsKey), S_OK);
}

TEST(FilterSettings, TravelAsEightBytesAndAShortBlobLeavesTheFlags) {
  const ComPtr<CMux> mux = MakeMux();
  // Output type 2, then flags 1, each as four little-endian bytes.
  Bytes blob = Hex("02000000 01000000");
  ASSERT_EQ(mux->LoadFromMemory(reinterpret_cast<char*>(blob.data())), S_OK);
  EXPECT_EQ(SettingsOf(mux.Get()), Settings(2, 1));

  ComPtr<IStream> stream;
  ASSERT_EQ(CQXPersistenceImpl::CreateHGlobalStream(stream.Put()), S_OK);
  ASSERT_EQ(mux->WriteToStream(stream.Get()), S_OK);
  EXPECT_EQ(CQXPersistenceImpl::GetStreamSize(stream.Get()), 8u);

  // This stream holds the output type alone. The flags keep the 1 that the blob above set, so the
  // result is 4, 1 and not 4, 0.
  ASSERT_EQ(CQXPersistenceImpl::CreateHGlobalStream(stream.Put()), S_OK);
  ASSERT_EQ(WriteStreamExactly(stream.Get(), Hex("04000000")), S_OK);
  // Writing left the position at the end, where a read would find nothing.
  ASSERT_EQ(SeekStream(stream.Get(), 0), S_OK);
  EXPECT_EQ(mux->ReadFromStream(stream.Get()), S_OK);
  EXPECT_EQ(SettingsOf(mux.Get()), Settings(4, 1));
}

// The argument that GetService expects: an object that, when asked, names the service wanted.
class ServiceRequest final : public CUnknown, public IServiceRequest {
 public:
  explicit ServiceRequest(const GUID& service) : m_service(service) {}

  DECLARE_IUNKNOWN
  STDMETHODIMP GetServiceId(GUID* service) override {
    *service = m_service;
    return S_OK;
  }

 private:
  const GUID m_service;
};

HRESULT RequestService(CMux* mux, const GUID& id, VARIANT* service) {
  // The temporary pointer lives until the whole statement is done, so the request outlasts the
  // call that uses it.
  return mux->GetService(MakeComObject<ServiceRequest>(id).Get(), service);
}

TEST(FilterServices, AndTheThirdPageComeWithTheSubtitleControl) {
  ComPtr<IVKMuxSubtitleControl> found;
  const auto query = [&found](CMux* mux, const GUID& service) {
    return mux->QueryService(service, IID_IVKMuxSubtitleControl, found.PutVoid());
  };
  const ComPtr<CMux> without = MakeMux();
  EXPECT_EQ(PagesOf(without.Get()),
            (std::vector{CLSID_VKIsoMuxSettingsPage, CLSID_VKIsoMuxAboutPage}));
  EXPECT_EQ(query(without.Get(), CLSID_VKMuxSubtitleControl), E_NOINTERFACE);

  // From here on a subtitle control is installed. Its page goes between the two others, so the
  // order of the pages is checked as well as their number.
  const InstalledSubtitleControl control;
  const ComPtr<CMux> with = MakeMux();
  EXPECT_EQ(PagesOf(with.Get()),
            (std::vector{CLSID_VKIsoMuxSettingsPage, CLSID_VKMuxSubtitleControlPage,
                         CLSID_VKIsoMuxAboutPage}));
  // The filter does not offer itself as a service, neither here nor through GetService below.
  EXPECT_EQ(query(with.Get(), CLSID_VKIsoMux), E_NOINTERFACE);
  EXPECT_EQ(query(with.Get(), CLSID_VKMuxSubtitleControl), S_OK);
  EXPECT_EQ(found.Get(), control.operator->());

  VARIANT service;
  EXPECT_EQ(RequestService(with.Get(), CLSID_VKIsoMux, &service), E_NOINTERFACE);
  // This id leads to the same subtitle control, handed out as the IUnknown of its owner.
  ASSERT_EQ(
      RequestService(with.Get(), GuidLiteral("E2B7DF9A-38C5-11D5-91F6-00104BDB8FF9"), &service),
      S_OK);
  EXPECT_EQ(service.vt, VT_UNKNOWN);
  EXPECT_EQ(service.punkVal, control->GetOwner());
  // The variant holds a reference to the control, which has to be released before the control
  // goes.
  VariantClear(&service);
}

TEST(PspTitle, IsTheOneSetOrElseTheNameOfTheSourceFile) {
  // A title that was set wins over the file name. Otherwise the folder is cut off behind the last
  // backslash, slash or colon, and then the last extension only: "holiday.2009.avi" gives
  // "holiday.2009", and the dot in "clips.old" does not matter. Nothing is left of ".hidden", so
  // it ends up as "untitled", just as when there is no source file.
  const struct {
    const WCHAR *set, *sourceFile, *written;
  } cases[] = {
      {OLESTR("\u65C5 2009"), OLESTR("clip.avi"), OLESTR("\u65C5 2009")},
      {OLESTR(""), OLESTR("C:\\clips.old\\holiday.2009.avi"), OLESTR("holiday.2009")},
      {OLESTR(""), OLESTR("D:clip"), OLESTR("clip")},
      {OLESTR(""), OLESTR("a/.hidden"), OLESTR("untitled")},
      {OLESTR(""), nullptr, OLESTR("untitled")},
  };
  for (const auto& c : cases) {
    Recording recording;
    recording.mux->put_Title(Bstr(c.set).Get());
    if (c.sourceFile) recording.graph.Add<NamedFileSource>(c.sourceFile);
    EXPECT_TRUE(RecordedTitle(recording) == c.written) << &c - cases;
  }
}

}  // namespace
