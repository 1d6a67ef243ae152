#include <gtest/gtest.h>

#include "titled_recording.h"

namespace {

// The methods of IAMMediaContent as far as the one that the filter calls.
struct IContentTitle : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_AuthorName(BSTR*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Title(BSTR* title) = 0;
};

class TitledSource : public NamedFileSource, public IContentTitle {
 public:
  explicit TitledSource(const WCHAR* title) : NamedFileSource(L"file.avi"), m_title(title) {}

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override {
    if (riid == GuidLiteral("FA2AA8F4-8B62-11D0-A520-000000000000"))
      return GetInterface<IContentTitle>(this, object);
    return NamedFileSource::NonDelegatingQueryInterface(riid, object);
  }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP get_AuthorName(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP get_Title(BSTR* title) override {
    *title = SysAllocString(m_title);
    return S_OK;
  }

 private:
  const WCHAR* m_title;
};

TEST(PspTitle, PrefersTheTitleOfTheMediaToTheNameOfItsFile) {
  for (const auto& [stated, written] : {std::pair(L"Stated", L"Stated"), {L"", L"file"}}) {
    Recording recording;
    recording.graph.Add<TitledSource>(stated);
    EXPECT_EQ(RecordedTitle(recording), written);
  }
}

}  // namespace
