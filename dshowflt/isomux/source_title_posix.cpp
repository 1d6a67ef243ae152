/*
 * Publishes no title here, so FindSourceTitle falls back on the file name.
 */
#include "isomux/source_title.h"

WideString FindPublishedTitle(IFilterGraph* /*graph*/) { return {}; }
