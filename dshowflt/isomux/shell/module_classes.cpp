#include "isomux/shell/module_classes.h"

#include "isomux/mux.h"
#include "isomux/shell/about_page.h"
#include "isomux/shell/product.h"
#include "isomux/shell/settings_page.h"

namespace {

// Applications insert a multiplexer on purpose: graph building must never pick it by itself.
constexpr AMOVIESETUP_FILTER kFilter = {&CLSID_VKIsoMux, L"" VK_PRODUCT_NAME, MERIT_DO_NOT_USE, {}};

constexpr CFactoryTemplate kClasses[] = {
    {kFilter.name, kFilter.clsid, CMux::CreateInstance, &kFilter},
    {VK_PRODUCT_NAME L" Settings", &CLSID_VKIsoMuxSettingsPage, CPropertiesPage::CreateInstance,
     nullptr},
    {VK_PRODUCT_NAME L" About", &CLSID_VKIsoMuxAboutPage, CAboutPage::CreateInstance, nullptr},
};

}  // namespace

std::span<const CFactoryTemplate> ModuleClasses() { return kClasses; }
