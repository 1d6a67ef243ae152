// The two property pages, in real windows.

#include "isomux/shell/built_module.h"
#include "isomux/shell/product.h"
#include "isomux/shell/property_frame.h"
#include "support/registry_sandbox.h"

namespace {

constexpr int kAboutText = 1000, kDescription = 1001, kTypeList = 1002, kFastSave = 1003;

// As the user does: with a key in the list, and with a click.
void ChooseType(HWND dialog, char initial) {
  // A typed letter selects the entry and notifies the page, whereas CB_SETCURSEL would send no
  // CBN_SELCHANGE.
  SendDlgItemMessageA(dialog, kTypeList, WM_CHAR, initial, 0);
}
void ClickFastSave(HWND dialog) { SendDlgItemMessageA(dialog, kFastSave, BM_CLICK, 0, 0); }

// WM_SETCURSOR names the window under the mouse in its first parameter, so the page can be told of
// any control without moving the real pointer.
std::string DescriptionWhenOver(HWND dialog, HWND control) {
  SendMessageA(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), HTCLIENT);
  return WindowText(GetDlgItem(dialog, kDescription));
}

// The sandbox is declared first, so it is in place before the module and its filter exist, and it
// outlasts them.
class Pages : public testing::Test {
 protected:
  // The type and the flags, as "2 1".
  std::string InFilter() const {
    // A getter that fails leaves the -1, which no expected text contains.
    LONG type = -1, flags = -1;
    m_filter->get_OutputType(&type);
    m_filter->get_OutputFlags(&flags);
    return std::to_string(type) + " " + std::to_string(flags);
  }
  static std::string InRegistry() {
    return RegistryText(HKEY_CURRENT_USER, kFilterSettingsKey, "OutputType") + " " +
           RegistryText(HKEY_CURRENT_USER, kFilterSettingsKey, "OutputFlags");
  }

  RegistrySandbox m_registry{{HKEY_CURRENT_USER}};
  const LoadedModule m_module;
  const ComPtr<PropertyFrame> m_frame = MakeComObject<PropertyFrame>();
  const ComPtr<IVKIsoMux> m_filter = m_module.Create<IVKIsoMux>(CLSID_VKIsoMux);
  const ComPtr<IPropertyPage> m_page = m_module.Create<IPropertyPage>(CLSID_VKIsoMuxSettingsPage);
};

TEST_F(Pages, ChangesReachTheFilterAndTheRegistryOnlyThroughApply) {
  const HWND dialog = m_frame->Open(m_page.Get(), m_filter.Get());
  EXPECT_EQ(m_page->IsPageDirty(), S_FALSE);
  ChooseType(dialog, 'P');
  EXPECT_EQ(WindowText(GetDlgItem(dialog, kDescription)),
            "The PSP output type generates files compatible with PSP devices");
  // Choosing the type that is already chosen is no change, so the count of notices stays at 1.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kTypeList, CBN_SELCHANGE), 0);  // the same again
  EXPECT_EQ(m_frame->DirtyNotices(), 1);
  ClickFastSave(dialog);
  EXPECT_EQ(m_frame->DirtyNotices(), 2);
  EXPECT_EQ(m_page->IsPageDirty(), S_OK);
  // The dialog and the page hold the choices so far; the filter still has its defaults.
  EXPECT_EQ(InFilter(), "0 0");

  EXPECT_EQ(m_page->Apply(), S_OK);
  // PSP is type 2, and the checked box is flag 1.
  EXPECT_EQ(InFilter(), "2 1");
  EXPECT_EQ(InRegistry(), "2 1");
  EXPECT_EQ(m_page->IsPageDirty(), S_FALSE);
}

TEST_F(Pages, ShowTheFiltersValuesAndApplyAlsoAfterTheUserWentToAnotherTab) {
  m_filter->put_OutputType(IsoMux_OutputType_iPod);
  m_filter->put_OutputFlags(IsoMux_OutputFlags_FastSave);
  const HWND dialog = m_frame->Open(m_page.Get(), m_filter.Get());
  EXPECT_EQ(WindowText(GetDlgItem(dialog, kTypeList)), "iPod/iPhone/iPad");
  EXPECT_EQ(IsDlgButtonChecked(dialog, kFastSave), UINT{BST_CHECKED});

  // The box was checked by the filter's flag, so this click clears it.
  ClickFastSave(dialog);
  EXPECT_EQ(m_page->Deactivate(), S_OK);
  EXPECT_FALSE(IsWindow(dialog));
  // The dialog is gone, so the page must have kept its values before the window was destroyed:
  // type 3 for iPod and no flag.
  EXPECT_EQ(m_page->Apply(), S_OK);
  EXPECT_EQ(InRegistry(), "3 0");
}

TEST_F(Pages, ShowAndApplyTheUsersChoicesWhenTheUserComesBackFromAnotherTab) {
  m_filter->put_OutputFlags(IsoMux_OutputFlags_FastSave);
  const HWND dialog = m_frame->Open(m_page.Get(), m_filter.Get());
  ChooseType(dialog, 'P');
  ClickFastSave(dialog);
  EXPECT_EQ(m_page->Deactivate(), S_OK);
  const auto about = m_module.Create<IPropertyPage>(CLSID_VKIsoMuxAboutPage);
  m_frame->Open(about.Get(), m_filter.Get());
  EXPECT_EQ(about->Deactivate(), S_OK);

  // Activated again without SetObjects. The filter still has type 0 and the flag set, so showing
  // PSP and an empty box proves that the page kept the user's choices instead of reading the
  // filter anew.
  const HWND again = m_frame->Activate(m_page.Get());
  EXPECT_EQ(WindowText(GetDlgItem(again, kTypeList)), "PSP");
  EXPECT_EQ(IsDlgButtonChecked(again, kFastSave), UINT{BST_UNCHECKED});
  EXPECT_EQ(m_page->IsPageDirty(), S_OK);
  EXPECT_EQ(m_page->Apply(), S_OK);
  EXPECT_EQ(InFilter(), "2 0");
  EXPECT_EQ(InRegistry(), "2 0");
}

TEST_F(Pages, TheDescriptionFollowsTheMouse) {
  m_filter->put_OutputType(IsoMux_OutputType_3GP);
  const HWND dialog = m_frame->Open(m_page.Get(), m_filter.Get());
  EXPECT_EQ(DescriptionWhenOver(dialog, GetDlgItem(dialog, kTypeList)),
            "The 3GP output type generates 3GP files.");
  EXPECT_TRUE(DescriptionWhenOver(dialog, GetDlgItem(dialog, kFastSave))
                  .starts_with("If the box is checked, the data is saved before the headers.\n"));
  EXPECT_EQ(DescriptionWhenOver(dialog, GetWindow(dialog, GW_CHILD)), "");  // the label

  // Another cursor is set first, or the arrow found afterwards would prove nothing.
  SetCursor(LoadCursor(nullptr, IDC_SIZEWE));  // coming from the frame's border
  EXPECT_EQ(DescriptionWhenOver(dialog, dialog), "");
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(Pages, ApplyAnswersAFailedCommitAndStaysDirty) {
  ClickFastSave(m_frame->Open(m_page.Get(), m_filter.Get()));
  // The filter accepts the values, but they cannot be stored. The page has to stay dirty so that
  // the host can apply again.
  m_registry.Break();
  EXPECT_EQ(m_page->Apply(), E_FAIL);
  EXPECT_EQ(m_page->IsPageDirty(), S_OK);
}

TEST_F(Pages, ApplyNeedsASelectionAndAnswersAFailedPut) {
  const auto filter = MakeComObject<ForeignFilter>();
  // No entry of the list has this type, so nothing is selected and the default description is
  // shown.
  filter->type = 7;
  const HWND dialog = m_frame->Open(m_page.Get(), filter->GetOwner());
  EXPECT_EQ(DescriptionWhenOver(dialog, GetDlgItem(dialog, kTypeList)),
            "Default output type generates generic ISO files.");
  ClickFastSave(dialog);
  // The page has a change from the click, but without a selection there is no type to put.
  EXPECT_EQ(m_page->Apply(), E_UNEXPECTED);

  ChooseType(dialog, 'M');
  // One put fails in each round and its own error must come back from Apply. It succeeds again
  // afterwards, so the next round tests the other put alone.
  for (HRESULT* answer : {&filter->typeAnswer, &filter->flagsAnswer}) {
    *answer = E_ACCESSDENIED;
    EXPECT_EQ(m_page->Apply(), E_ACCESSDENIED);
    *answer = S_OK;
  }
  // ForeignFilter offers no IVKMCommon, and a filter that cannot commit is no error.
  EXPECT_EQ(m_page->Apply(), S_OK) << "with nowhere to commit";
}

TEST_F(Pages, OnlyTheAboutPageTakesAnyObjectAndItShowsPictureAndVersion) {
  // The frame's own object serves as one that has no IVKIsoMux.
  IUnknown* stranger = m_frame->GetOwner();
  EXPECT_EQ(m_page->SetObjects(1, &stranger), E_NOINTERFACE);

  const auto about = m_module.Create<IPropertyPage>(CLSID_VKIsoMuxAboutPage);
  const HWND dialog = m_frame->Open(about.Get(), stranger);
  const std::string text = WindowText(GetDlgItem(dialog, kAboutText));
  // The version is that of the DLL's copy: MAKELONG(0, 1) gives 1.0 and the low part 530 gives
  // 0.530.
  for (const char* piece : {" 2023 ", "\n" VK_WEB_ADDRESS "\n", " 1.0.0.530"}) {
    EXPECT_NE(text.find(piece), text.npos) << text;
  }
  const HWND picture = FindWindowExA(dialog, nullptr, "Static", nullptr);
  EXPECT_NE(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
}

TEST_F(Pages, NameTheirHelpFileAfterTheComponent) {
  // Blanks, parentheses and hyphens are dropped and the dot stays. An empty name, which GetName
  // answers as null, falls back to the product's. The longest one is cut to 259 characters, which
  // leaves no room for ".htm".
  const std::pair<WideString, WideString> names[] = {{L"My (Own) Mux-1.0", L"MyOwnMux1.0.htm"},
                                                     {L"", L"VORNISOMultiplexer.htm"},
                                                     {WideString(1000, 'x'), WideString(259, 'x')}};
  for (const auto& [name, file] : names) {
    const auto filter = MakeComObject<ForeignFilter>();
    filter->name = name;
    IUnknown* object = filter->GetOwner();
    ASSERT_EQ(m_page->SetObjects(1, &object), S_OK);
    PROPPAGEINFO info;
    ASSERT_EQ(m_page->GetPageInfo(&info), S_OK);
    // The caller owns the strings of the page information, so they are freed here.
    const CoTaskMemPtr<WCHAR> title(info.pszTitle), helpFile(info.pszHelpFile);
    EXPECT_STREQ(title.get(), L"ISO Multiplexer Settings");
    EXPECT_EQ(helpFile.get(), file);
    EXPECT_GT(info.size.cx, 2 * info.size.cy);
  }
}

}  // namespace
