// CLSID_FilterGraph: holds filters, connects their pins, changes their state downstream first and
// queues their events. It has no clock and never brings in a filter by itself. Its filters and
// connections change only while it is stopped.
#pragma once

#include "platform/platform.h"

HRESULT CreateFilterGraph(REFIID riid, void** object);
