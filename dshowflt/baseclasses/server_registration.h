// A module's classes in the registry, and its filters in DirectShow's lists.
#pragma once

#include "baseclasses/class_factory.h"

// Makes `module` the in-process server of the classes, for any apartment, and lists the filters
// among them in the category of DirectShow filters; or takes all that away, in which case what is
// missing already is no failure. The thread need not have initialised COM.
HRESULT AMovieDllRegisterServer2(HMODULE module, std::span<const CFactoryTemplate> classes,
                                 bool add);

// Lists a filter in a category. Without an instance name it goes by its class identifier.
HRESULT RegisterFilterIn(IFilterMapper2* mapper, REFCLSID category, const WCHAR* instance,
                         const AMOVIESETUP_FILTER& filter);

// The file that the registry names as the in-process server of a class.
HRESULT GetRegisteredServer(REFCLSID clsid, WideString* path);
