#include "common/persist/xml_document.h"

#include <algorithm>

#include "common/result.h"

namespace {

using Node = ComPtr<IXMLDOMNode>;

constexpr CLSID kDocumentClass = GuidLiteral("2933BF90-7B36-11D2-B20E-00C04F983E60");
constexpr IID kDocumentInterface = GuidLiteral("2933BF81-7B36-11D2-B20E-00C04F983E60");

constexpr struct Entity {
  WCHAR character;
  WideStringView reference;
} kEntities[] = {
    {'&', OLESTR("&amp;")},   {'<', OLESTR("&lt;")},   {'>', OLESTR("&gt;")},
    {'\'', OLESTR("&apos;")}, {'"', OLESTR("&quot;")},
};

WideString EscapeAttribute(WideStringView text) {
  WideString escaped;
  for (const WCHAR& character : text) {
    const Entity* entity = std::ranges::find(kEntities, character, &Entity::character);
    escaped += entity != std::end(kEntities) ? entity->reference : WideStringView(&character, 1);
  }
  return escaped;
}

// A view of the text, not to be cleared.
VARIANT AsVariant(const Bstr& text) {
  VARIANT variant{};
  variant.vt = VT_BSTR;
  variant.bstrVal = text.Get();
  return variant;
}

WideStringView GetFolderPart(WideStringView path) {
  return path.substr(0, path.find_last_of(OLESTR("\\/")) + 1);
}

// A folder that cannot be created may well exist, and if it does not the save will say so.
void CreateFolders(WideStringView folder) {
  WideString built;
  for (const WCHAR character : folder) {
    const bool isSeparator = character == '\\' || character == '/';
    if (isSeparator && !built.empty() && built.back() != ':') {
      CreateDirectoryW(built.c_str(), nullptr);
    }
    built += isSeparator ? '\\' : character;
  }
}

Node FindFirstElement(IXMLDOMDocument* document, const Bstr& name) {
  ComPtr<IXMLDOMNodeList> elements;
  Node first;
  if (document->getElementsByTagName(name.Get(), elements.Put()) != S_OK) return nullptr;
  return elements->get_item(0, first.Put()) == S_OK ? first : nullptr;
}

Node AppendElement(IXMLDOMDocument* document, IXMLDOMNode* parent, const Bstr& name) {
  ComPtr<IXMLDOMElement> element;
  Node appended;
  if (document->createElement(name.Get(), element.Put()) != S_OK) return nullptr;
  return parent->appendChild(element.Get(), appended.Put()) == S_OK ? appended : nullptr;
}

Node CreateSectionElement(IXMLDOMDocument* document, const Bstr& name) {
  ComPtr<IXMLDOMElement> root;
  if (document->get_documentElement(root.Put()) != S_OK) return nullptr;
  return AppendElement(document, root.Get(), name);
}

bool HasName(IXMLDOMNode* node, const Bstr& key) {
  Bstr name;
  return node->get_nodeName(name.Put()) == S_OK &&
         CompareStringOrdinal(name.Get(), -1, key.Get(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

HRESULT CreateXMLDocument(ComPtr<IXMLDOMDocument>* document) {
  RETURN_IF_FAILED(CoCreateInstance(kDocumentClass, nullptr, CLSCTX_INPROC_SERVER,
                                    kDocumentInterface, document->PutVoid()));
  (*document)->put_async(VARIANT_FALSE);
  (*document)->put_validateOnParse(VARIANT_FALSE);
  (*document)->put_resolveExternals(VARIANT_FALSE);
  (*document)->put_preserveWhiteSpace(VARIANT_FALSE);
  return S_OK;
}

HRESULT LoadXMLDocument(const Bstr& file, ComPtr<IXMLDOMDocument>* document) {
  if (!file) return E_OUTOFMEMORY;
  ComPtr<IXMLDOMDocument> loaded;
  VARIANT_BOOL parsed = VARIANT_FALSE;
  if (FAILED(CreateXMLDocument(&loaded))) return E_FAIL;
  if (FAILED(loaded->load(AsVariant(file), &parsed)) || !parsed) return E_FAIL;
  *document = std::move(loaded);
  return S_OK;
}

HRESULT InitNewXMLDocument(IXMLDOMDocument* document, WideStringView title) {
  return CatchOutOfMemory([&] {
    const Bstr text(OLESTR("<?xml version='1.0'?>\n<doc title='") + EscapeAttribute(title) +
                    OLESTR("'>\n</doc>\n"));
    if (!text) return E_OUTOFMEMORY;
    VARIANT_BOOL parsed = VARIANT_FALSE;
    return SUCCEEDED(document->loadXML(text.Get(), &parsed)) && parsed ? S_OK : E_FAIL;
  });
}

HRESULT SaveXMLDocument(IXMLDOMDocument* document, const Bstr& file) {
  RETURN_IF_FAILED(CatchOutOfMemory([&] { CreateFolders(GetFolderPart(file.View())); }));
  return document->save(AsVariant(file));
}

HRESULT AddValueElement(IXMLDOMDocument* document, const Bstr& sectionName, const Bstr& key,
                        const Bstr& text) {
  Node section = FindFirstElement(document, sectionName);
  if (!section) section = CreateSectionElement(document, sectionName);
  const Node element = section ? AppendElement(document, section.Get(), key) : nullptr;
  return element && SUCCEEDED(element->put_text(text.Get())) ? S_OK : E_FAIL;
}

Bstr FindValueText(IXMLDOMDocument* document, const Bstr& sectionName, const Bstr& key) {
  const Node section = FindFirstElement(document, sectionName);
  ComPtr<IXMLDOMNodeList> children;
  if (!section || section->get_childNodes(children.Put()) != S_OK) return {};
  for (Node child; children->nextNode(child.Put()) == S_OK;) {
    Bstr text;
    if (!HasName(child.Get(), key)) continue;
    if (child->get_text(text.Put()) == S_OK && !text.View().empty()) return text;
  }
  return {};
}
