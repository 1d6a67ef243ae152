/*
 * Checks what can be asked of a filter or a graph: its kind by class id, its name from several
 * sources, and the trace text about it. Junctions stand in for real filters, since a class id and
 * a name in the graph are enough to be recognised. The registry test writes under the class id
 * that Junctions share, so it has to remove its key before other tests describe such filters.
 */
#include "common/graph/filter_queries.h"

#include <gtest/gtest.h>

#include "common/com_basics.h"
#include "common/graph/graph_text.h"
#include "common/registry_key.h"
#include "junction.h"
#include "support/trace_capture.h"

namespace {

// A filter that also tells its own name, far longer than the buffer of DisplayName.
struct SelfNamed : Junction, IVKComponentInfo {
  SelfNamed() : Junction(0, 0) {}

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IVKComponentInfo) return GetInterface<IVKComponentInfo>(this, object);
    return Junction::NonDelegatingQueryInterface(riid, object);
  }
  STDMETHODIMP GetName(BSTR* name) override {
    *name = Bstr(WideString(1000, 'n')).Detach();
    return S_OK;
  }
};

// The buffer holds 29 characters and the terminating zero.
std::string DisplayName(IUnknown* object) {
  char name[30] = {};
  EXPECT_EQ(GetObjectDisplayName(object, name), S_OK);
  return name;
}

TEST(FilterQueries, RecogniseFiltersByClassAndName) {
  TestGraph graph;
  // Only the class id sets this Junction apart from the next one, whose kind is None.
  const auto renderer =
      MakeComObject<Junction>(1, 0, GuidLiteral("FA10746C-9B63-4B6C-BC49-FC300EA5F256"));
  graph.Add(renderer.Get(), OLESTR("Screen"));
  EXPECT_EQ(VideoRendererKind(renderer->GetPin(0)), RendererKind::Enhanced);
  EXPECT_EQ(VideoRendererKind(graph.Add<Junction>(1, 0)->GetPin(0)), RendererKind::None);
  EXPECT_TRUE(IsPinOfFilterNamed(renderer->GetPin(0), OLESTR("Screen")));
  // Names are compared with regard to case.
  EXPECT_FALSE(IsPinOfFilterNamed(renderer->GetPin(0), OLESTR("screen")));

  // The graph already has two filters here, and neither class id counts as family.
  EXPECT_FALSE(GraphHasFamilyFilter(graph.Get()));
  graph.Add<Junction>(0, 0, GuidLiteral("E2B7DE97-38C5-11D5-91F6-00104BDB8FF9"));
  EXPECT_TRUE(GraphHasFamilyFilter(graph.Get()));

  LONG frame = 0;
  EXPECT_EQ(MediaTimeToFrame(nullptr, 0, &frame), E_UNEXPECTED);
  // A missing object and an object without the needed interface give different errors.
  EXPECT_EQ(MediaTimeToFrame(renderer->GetOwner(), 0, &frame), E_NOINTERFACE);
}

TEST(FilterQueries, TheDisplayNameComesFromTheBestSourceAndIsCutToFit) {
  TestGraph graph;
  const auto filter = MakeComObject<Junction>(0, 0);
  // The same filter is asked three times. Each source added in between outranks the one before:
  // the fallback text, the name in the graph, then the registry.
  EXPECT_EQ(DisplayName(filter->GetOwner()), "VORN Multimedia Component");
  graph.Add(filter.Get(), OLESTR("In the graph"));
  EXPECT_EQ(DisplayName(filter->GetOwner()), "In the graph");

  const char* path = "CLSID\\{0A1B2C3D-0000-0000-0000-000000000001}";
  RegistryKey key;
  ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, path), S_OK);
  EXPECT_EQ(WriteRegistryText(key.Get(), nullptr, "Registered"), S_OK);
  EXPECT_EQ(DisplayName(filter->GetOwner()), "Registered");
  EXPECT_TRUE(std::string(FilterText(filter.Get())).ends_with(", Name2=Registered)"));
  // This object has the registered class id too, so its own name outranks the registry. Of its
  // 1000 characters 29 are kept.
  EXPECT_EQ(DisplayName(MakeComObject<SelfNamed>()->GetOwner()), std::string(29, 'n'));
  EXPECT_EQ(DeleteKeyRecursive(HKEY_CLASSES_ROOT, path), S_OK);
}

TEST(GraphText, DescribesAPinAndItsGraphAndKeepsNoReference) {
  TraceCapture capture;
  TestGraph graph;
  const auto filter = MakeComObject<Junction>(1, 0);
  IPin* pin = filter->GetPin(0);
  TraceContainingGraph("x", pin);
  // A filter outside a graph has no name, and no list of filters follows.
  EXPECT_EQ(capture.Take(), "\r\nTraceContainingGraph: x. PinName=In, FilterName=, pGraph=NULL");

  graph.Add(filter.Get(), OLESTR("F"));
  // Describing a pin obtains pointers to its filter and graph. An equal count at the end shows
  // that each was released.
  const ULONG references = GetRefCount(graph.Get());
  const std::string text = "Filter=(Name=F, CLSID={0A1B2C3D-0000-0000-0000-000000000001})";
  EXPECT_EQ(ObjectText(pin), text + " PinName=In");
  EXPECT_STREQ(ObjectText(graph.Get()), "Unknown");
  TraceContainingGraph("x", pin);
  EXPECT_EQ(capture.Take(),
            "\r\nTraceContainingGraph: x. PinName=In, FilterName=F"
            "\r\nTraceGraph: TraceContainingGraph - Filters:"
            "\r\nTraceFilterInfo: TraceContainingGraph - " +
                text);
  EXPECT_EQ(GetRefCount(graph.Get()), references);
}

}  // namespace
