// A title for a recording that was given none, from what the filter graph knows of its source.
// The functions that answer a text throw std::bad_alloc.
#pragma once

#include "common/com_ptr.h"

// Asks the filters of the graph in turn and stops at the first that has the interface. E_UNEXPECTED
// without a graph.
HRESULT FindGraphInterface(IFilterGraph* graph, REFIID riid, void** object);

template <class Interface>
ComPtr<Interface> FindInGraph(IFilterGraph* graph) {
  ComPtr<Interface> found;
  if (FAILED(FindGraphInterface(graph, InterfaceId<Interface>(), found.PutVoid()))) return nullptr;
  return found;
}

// What follows the last backslash, slash or colon.
WideStringView GetFileNamePart(WideStringView path);
// The same without its extension.
WideStringView GetFileTitle(WideStringView path);

// The title that the media states, or else the label of the DVD being read. Only Windows has
// sources that know either.
WideString FindPublishedTitle(IFilterGraph* graph);

// That title, or else the name of the source file. Empty when there is none.
WideString FindSourceTitle(IFilterGraph* graph);
