// The public interfaces, made known to ComPtr and InterfaceId.
#pragma once

#include "platform/platform.h"

#include "isomux/automation/vkisomux.h"

BIND_INTERFACE_ID(IVKIsoMux1)
BIND_INTERFACE_ID(IVKIsoMux2)
BIND_INTERFACE_ID(IVKIsoMux3)
BIND_INTERFACE_ID(IVKIsoMux)
BIND_INTERFACE_ID(IVKMCommon1)
BIND_INTERFACE_ID(IVKMCommon)
