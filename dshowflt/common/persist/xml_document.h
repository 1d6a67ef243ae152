// Settings documents in the system's XML object model:
//
//   <doc title="..."><SECTION><Key>text</Key>...</SECTION></doc>
//
// Whatever the model refuses is E_FAIL, but for creating and saving, which answer their own
// failure.
#pragma once

#include "common/com_ptr.h"

#include <msxml.h>

// The document neither validates nor fetches anything outside its file.
HRESULT CreateXMLDocument(ComPtr<IXMLDOMDocument>* document);
// Gives no document unless the file parses.
HRESULT LoadXMLDocument(const Bstr& file, ComPtr<IXMLDOMDocument>* document);
HRESULT InitNewXMLDocument(IXMLDOMDocument* document, WideStringView title);
// Creates the missing folders of the path, and replaces an existing file.
HRESULT SaveXMLDocument(IXMLDOMDocument* document, const Bstr& file);

// Appends an element to the section, which is created if need be.
HRESULT AddValueElement(IXMLDOMDocument* document, const Bstr& sectionName, const Bstr& key,
                        const Bstr& text);
// The first text that is not empty among the section's children of that name, in any letter case.
// Empty when there is none.
Bstr FindValueText(IXMLDOMDocument* document, const Bstr& sectionName, const Bstr& key);
