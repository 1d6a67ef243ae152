#pragma once

#include "common/com_ptr.h"

// The class factory of a multiplexer that has come with the program and needs no registration; null
// when there is none.
ComPtr<IClassFactory> GetLocalFilterFactory();
