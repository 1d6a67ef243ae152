// The VORN ISO Multiplexer for applications: its class identifiers and its interfaces.
//
// This header needs C++17 and the Windows SDK, and nothing to link. Create the filter with
//
//   CoCreateInstance(CLSID_VKIsoMux, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, ...)
//
// add it to a graph, and ask it for IID_IVKIsoMux to choose what it writes. Scripts reach the same
// members by name, through IDispatch and the type library in VKIsoMux.dll.
#pragma once

#include <oaidl.h>

// The filter, its settings page and its about page.
inline constexpr CLSID CLSID_VKIsoMux = {
    0x990D1978, 0xE48D, 0x43AF, {0xB1, 0x2D, 0x24, 0xA7, 0x45, 0x6E, 0xC8, 0x9F}};
inline constexpr CLSID CLSID_VKIsoMuxSettingsPage = {
    0xE2B7DF81, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
inline constexpr CLSID CLSID_VKIsoMuxAboutPage = {
    0xE2B7DF82, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};

// The type library, version 1.0.
inline constexpr GUID LIBID_VKIsoMuxLib = {
    0xE2B7DF22, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};

inline constexpr IID IID_IVKIsoMux1 = {
    0xE2B7DF23, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
inline constexpr IID IID_IVKIsoMux2 = {
    0xE2B7DF69, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
inline constexpr IID IID_IVKIsoMux3 = {
    0xE2B7DE59, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
inline constexpr IID IID_IVKIsoMux = {
    0xE2B7DE92, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
inline constexpr IID IID_IVKMCommon1 = {
    0xE2B7DC49, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
inline constexpr IID IID_IVKMCommon = {
    0xE2B7DD6D, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};

// The flavour of the file: its brands, and the extra boxes that some players insist on.
enum IsoMux_OutputType : int {
  IsoMux_OutputType_Default = 0,
  IsoMux_OutputType_MP4 = 1,
  IsoMux_OutputType_PSP = 2,
  IsoMux_OutputType_iPod = 3,
  IsoMux_OutputType_3GP = 4,
};

// The layout of the file.
enum IsoMux_OutputFlags : int {
  // Headers before the data: the file can play while it is still being downloaded.
  IsoMux_OutputFlags_Default = 0,
  // Data before the headers: the file is finished sooner, but plays only when it is all there.
  IsoMux_OutputFlags_FastSave = 1,
};

// Which generation of defaults ResetToDefaultsEx restores.
enum IsoMux_APILEVEL : int {
  IsoMux_APILEVEL_1 = 0,
};

// IVKIsoMux1 to IVKIsoMux3 are the earlier generations of IVKIsoMux, which new code asks for.
//
// A change takes effect when streaming next starts, and is forgotten with the filter unless
// IVKMCommon::CommitSettings stores it. A null out pointer is E_POINTER.
struct IVKIsoMux1 : IDispatch {
  // The title in the metadata of a PSP file. An empty one reads back as null. It is never stored.
  virtual HRESULT STDMETHODCALLTYPE get_Title(BSTR* title) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Title(BSTR title) = 0;
};

struct IVKIsoMux2 : IVKIsoMux1 {
  // An IsoMux_OutputType; any other number is E_INVALIDARG.
  virtual HRESULT STDMETHODCALLTYPE get_OutputType(LONG* type) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_OutputType(LONG type) = 0;
};

struct IVKIsoMux3 : IVKIsoMux2 {
  // An IsoMux_OutputFlags; any other number is E_INVALIDARG.
  virtual HRESULT STDMETHODCALLTYPE get_OutputFlags(LONG* flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_OutputFlags(LONG flags) = 0;
  // Restores the default type and flags and clears the title.
  virtual HRESULT STDMETHODCALLTYPE ResetToDefaultsEx(IsoMux_APILEVEL level) = 0;
};

struct IVKIsoMux : IVKIsoMux3 {
  // Adds a chapter named `marker` that starts at `time` seconds. Both methods are safe to call
  // while the filter runs.
  virtual HRESULT STDMETHODCALLTYPE AddMarker(BSTR marker, double time, LONG flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveMarkers() = 0;
};

// The control interface that all VORN filters share. The multiplexer serves LoadSettings,
// CommitSettings, LoadFromMemory and WriteToMemory, which cover OutputType and OutputFlags.
struct IVKMCommon1 : IDispatch {
  // Settings files carry the filter's name. The multiplexer has none: all three are E_NOTIMPL.
  virtual HRESULT STDMETHODCALLTYPE get_FilterName(BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE ExportSettings(BSTR fileName) = 0;
  virtual HRESULT STDMETHODCALLTYPE ImportSettings(BSTR fileName) = 0;

  // The current user's settings in the registry, which every new filter starts with.
  virtual HRESULT STDMETHODCALLTYPE LoadSettings() = 0;
  virtual HRESULT STDMETHODCALLTYPE CommitSettings() = 0;

  // Settings as a block of bytes. Call WriteToMemory with a null block to learn the size; both
  // methods trust that a block is that large.
  virtual HRESULT STDMETHODCALLTYPE LoadFromMemory(char* block) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteToMemory(char* block, LONG* size) = 0;

  // E_NOTIMPL on the multiplexer: use IMediaFilter::GetState.
  virtual HRESULT STDMETHODCALLTYPE get_FilterState(LONG* state) = 0;

  // E_POINTER on the multiplexer: use IBaseFilter::EnumPins.
  virtual HRESULT STDMETHODCALLTYPE get_InputPinsCount(LONG* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_OutputPinsCount(LONG* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_InputPinName(LONG pin, BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_OutputPinName(LONG pin, BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsVORNInputPinConnected(LONG pin, VARIANT_BOOL* is) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsVORNOutputPinConnected(LONG pin, VARIANT_BOOL* is) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_InputPinStreamType(LONG pin, LONG* type) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_OutputPinStreamType(LONG pin, LONG* type) = 0;

  // E_NOTIMPL on the multiplexer: use IPin::ConnectionMediaType.
  virtual HRESULT STDMETHODCALLTYPE get_InWidth(LONG pin, LONG* width) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_InHeight(LONG pin, LONG* height) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_OutWidth(LONG pin, LONG* width) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_OutHeight(LONG pin, LONG* height) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_InBits(LONG pin, LONG* bits) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_OutBits(LONG pin, LONG* bits) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_InChannels(LONG pin, LONG* channels) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_OutChannels(LONG pin, LONG* channels) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_InBitsPerSample(LONG pin, LONG* bits) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_OutBitsPerSample(LONG pin, LONG* bits) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_InSamplesPerSec(LONG pin, LONG* rate) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_OutSamplesPerSec(LONG pin, LONG* rate) = 0;
};

struct IVKMCommon : IVKMCommon1 {
  // E_NOTIMPL on the multiplexer.
  virtual HRESULT STDMETHODCALLTYPE get_InputAspectRatioX(LONG pin, LONG* x) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_InputAspectRatioY(LONG pin, LONG* y) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_InputPinStreamSubType(LONG pin, BSTR* subtype) = 0;
};
