// The enumerators that filters and pins hand out. Each keeps what it lists alive.
#pragma once

#include "baseclasses/base_pin.h"

// Answers VFW_E_ENUM_OUT_OF_SYNC from a change of the pin version until it is reset.
HRESULT CreatePinEnumerator(CBaseFilter& filter, IEnumPins** enumerator);

HRESULT CreateMediaTypeEnumerator(CBasePin& pin, IEnumMediaTypes** enumerator);
