/*
 * Checks how a service is looked up through an object's site, and which messages the pump takes
 * from the thread's queue. The provider in use is recognised by identity, because each Sited
 * answers any service request with itself.
 */
#include "common/graph/host_application.h"

#include <gtest/gtest.h>

#include "baseclasses/unknown.h"

namespace {

// Provides itself as every service.
struct Sited : CUnknown, IObjectWithSite, IServiceProvider {
  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IObjectWithSite) return GetInterface<IObjectWithSite>(this, object);
    if (riid == IID_IServiceProvider) return GetInterface<IServiceProvider>(this, object);
    return CUnknown::NonDelegatingQueryInterface(riid, object);
  }
  STDMETHODIMP SetSite(IUnknown* object) override {
    site = object;
    return S_OK;
  }
  STDMETHODIMP GetSite(REFIID riid, void** object) override {
    // Without a site this fails, which sends the lookup to the object itself.
    return site ? site->QueryInterface(riid, object) : E_FAIL;
  }
  STDMETHODIMP QueryService(REFGUID, REFIID riid, void** object) override {
    return QueryInterface(riid, object);
  }

  ComPtr<IUnknown> site;
};

TEST(HostApplication, AServiceComesFromTheSiteOrElseFromTheObject) {
  const auto object = MakeComObject<Sited>();
  const auto site = MakeComObject<Sited>();
  // The first round runs before a site is set and so expects the object. The end of that round
  // sets the site, which the second round then expects.
  for (IUnknown* provider : {object->GetOwner(), site->GetOwner()}) {
    ComPtr<IUnknown> service;
    ASSERT_EQ(QueryServiceFromSite(object->GetOwner(), GUID_NULL, IID_IUnknown, service.PutVoid()),
              S_OK);
    EXPECT_EQ(service.Get(), provider);
    object->SetSite(site->GetOwner());
  }
}

TEST(HostApplication, ThePumpLeavesOtherMessagesAndTheRequestToQuit) {
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // gives the thread its queue
  // The pump must get past 2025, which it leaves, to take the second 2024.
  for (const UINT number : {2024, 2025, 2024})
    PostThreadMessageA(GetCurrentThreadId(), number, 0, 0);
  // PeekMessage returns WM_QUIT whatever message range it is given, so a pump that meets it must
  // not lose it. It comes out after the posted messages.
  PostQuitMessage(0);
  PumpAppMessages();
  std::vector<UINT> left;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) left.push_back(message.message);
  EXPECT_EQ(left, (std::vector<UINT>{2025, WM_QUIT}));
}

}  // namespace
