// The name under which the public header asks for OLE Automation.
#pragma once

#include "platform/platform.h"
