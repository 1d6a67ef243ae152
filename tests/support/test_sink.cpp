/*
 * Implements a renderer that stores what its pin receives and logs what it was asked to do.
 * Samples and IStream calls both end in File, which holds the storage, the shared position, the
 * log and the fault to apply. They reach it through an Access, which holds the lock for as long as
 * it lives. Activating the pin resets the file, and an end of stream becomes EC_COMPLETE once the
 * filter runs.
 */
#include "support/test_sink.h"

#include <algorithm>

#include "support/allocation_faults.h"
#include "support/sink_storage.h"

std::ostream& operator<<(std::ostream& out, const SinkCall& call) {
  // Indexed by SinkCall::Kind, so the order must be that of the enumeration.
  constexpr const char* kNames[] = {"sample",   "seek",   "read",         "write",
                                    "set size", "commit", "end of stream"};
  return out << kNames[static_cast<int>(call.kind)] << " at " << call.position << " of "
             << call.size;
}

// The bytes, the one position that samples and the stream share, and the record of calls.
class TestSink::File {
 public:
  // Strikes the operations from first to last, inclusive. With the defaults none is due.
  struct Fault {
    size_t first = SIZE_MAX, last = SIZE_MAX;
    HRESULT failure = S_OK;  // S_OK shortens
    bool struck = false;
  };

  // Holds the lock, and keeps allocation faults away.
  class Access {
   public:
    explicit Access(File& file) : m_file(file), m_lock(&file.m_lock) {}
    File* operator->() const { return &m_file; }

   private:
    File& m_file;
    // Declared before the lock, so the pause begins before the lock is taken and ends after it is
    // released.
    AllocationFaultPause m_pause;
    CAutoLock m_lock;
  };

  explicit File(const std::string& path) : storage(MakeSinkStorage(path)) {}

  // The counters restart so that indexes refer to this run, but the fault stays, which lets a test
  // set it before the graph starts. The initial contents go straight to the storage and are
  // neither logged nor counted.
  HRESULT Start(const Bytes& initial) {
    position = 0;
    calls.clear();
    m_operations = m_transfers = 0;
    RETURN_IF_FAILED(storage->Resize(0));
    return storage->Write(0, initial);
  }

  // Records an operation and applies the fault that is due, which may halve `size`.
  HRESULT Begin(SinkCall::Kind kind, uint64_t at, ULONG* size = nullptr) {
    // Logged before the fault applies, so the record has the size that was asked for.
    calls.push_back({kind, at, size ? *size : 0});
    const bool shortens = fault.failure == S_OK;
    const bool isTransfer = kind == SinkCall::Kind::Read || kind == SinkCall::Kind::Write;
    const size_t index = shortens ? m_transfers : m_operations;
    ++m_operations;
    m_transfers += isTransfer;
    // A shortening fault must skip what is no transfer, because m_transfers already holds the
    // index of the next one. After one write, a seek sees index 1 as the second write will, and it
    // has no size to halve.
    if (index < fault.first || index > fault.last || (shortens && !isTransfer)) return S_OK;
    fault.struck = true;
    if (shortens) *size /= 2;
    return fault.failure;
  }

  HRESULT Write(SinkCall::Kind kind, uint64_t at, const void* bytes, ULONG size, ULONG* written) {
    if (written) *written = 0;
    // A success code other than S_OK also ends the write here, before the storage is touched.
    if (const HRESULT hr = Begin(kind, at, &size); hr != S_OK) return hr;
    RETURN_IF_FAILED(storage->Write(at, {static_cast<const BYTE*>(bytes), size}));
    // A sample placed by its start time moves the shared position too, so whatever is unplaced
    // follows it.
    position = at + size;
    if (written) *written = size;
    return S_OK;
  }

  HRESULT Read(void* bytes, ULONG size, ULONG* read) {
    if (read) *read = 0;
    RETURN_IF_FAILED(Begin(SinkCall::Kind::Read, position, &size));
    // A seek may have gone past the end, where the storage must not be read. In a file of 10
    // bytes, a read of 4 at position 8 gets 2, and one at position 20 gets none and still
    // succeeds.
    const uint64_t start = std::min(position, storage->Size());
    size = std::min<uint64_t>(size, storage->Size() - start);
    RETURN_IF_FAILED(storage->Read(start, {static_cast<BYTE*>(bytes), size}));
    position += size;
    if (read) *read = size;
    return S_OK;
  }

  HRESULT Seek(LONGLONG move, DWORD origin, ULARGE_INTEGER* reached) {
    // In the order of STREAM_SEEK_SET, STREAM_SEEK_CUR and STREAM_SEEK_END, which are 0, 1 and 2.
    const uint64_t bases[] = {0, position, storage->Size()};
    if (origin >= std::size(bases)) return STG_E_INVALIDFUNCTION;
    // The sum is unsigned and wraps: -4 from 10 is 6, but -4 from 2 lands above INT64_MAX. That is
    // refused below, after the seek has been logged and counted.
    const uint64_t target = bases[origin] + move;
    RETURN_IF_FAILED(Begin(SinkCall::Kind::Seek, target));
    if (target > INT64_MAX) return STG_E_INVALIDFUNCTION;
    position = target;
    if (reached) reached->QuadPart = position;
    return S_OK;
  }

  const std::unique_ptr<SinkStorage> storage;
  uint64_t position = 0;
  std::vector<SinkCall> calls;
  Fault fault;

 private:
  CCritSec m_lock;
  size_t m_operations = 0;
  size_t m_transfers = 0;
};

class TestSink::Pin final : public CBaseInputPin, public IStream {
 public:
  explicit Pin(TestSink& sink)
      : CBaseInputPin(sink, OLESTR("In")), m_sink(sink), m_options(sink.m_options) {}

  DECLARE_IUNKNOWN

  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override {
    // The flag is tested last and cleared in the same step, so only a request for an IStream that
    // is on offer uses up the refusal.
    if (riid == IID_IStream && m_options.offersStream && !m_sink.m_refusesStream.exchange(false)) {
      return GetInterface<IStream>(this, object);
    }
    return CBaseInputPin::NonDelegatingQueryInterface(riid, object);
  }

  HRESULT CheckMediaType(const AM_MEDIA_TYPE&) override { return S_OK; }

  HRESULT Active() override {
    // A completion left over from an earlier run must not be reported in this one.
    m_sink.m_completionDue = false;
    return OpenFile()->Start(m_options.initialContents);
  }

  HRESULT Inactive() override {
    return m_options.takesSamplesWhenStopped ? S_OK : CBaseInputPin::Inactive();
  }

  STDMETHODIMP Receive(IMediaSample* sample) override {
    // Comes before OpenFile, so while a test blocks here other threads can still look at the file
    // and the calls.
    if (m_options.onSample) m_options.onSample();
    const HRESULT hr = CBaseInputPin::Receive(sample);
    // Any other refusal returns before the sample is logged, S_FALSE included.
    if (hr != S_OK && !(hr == VFW_E_WRONG_STATE && m_options.takesSamplesWhenStopped)) return hr;

    BYTE* bytes = nullptr;
    RETURN_IF_FAILED(sample->GetPointer(&bytes));
    REFERENCE_TIME start, stop;
    const bool isPlaced = CurrentMediaType().majortype == MEDIATYPE_Stream &&
                          SUCCEEDED(sample->GetTime(&start, &stop));
    // Named, so that one lock covers both reading the position and writing there. Two temporaries
    // would let another thread in between.
    const File::Access file = OpenFile();
    return file->Write(SinkCall::Kind::Sample, isPlaced ? start : file->position, bytes,
                       sample->GetActualDataLength(), nullptr);
  }

  STDMETHODIMP EndOfStream() override {
    OpenFile()->calls.push_back({SinkCall::Kind::EndOfStream});
    m_sink.m_completionDue = true;
    m_sink.CompleteWhenRunning();
    return S_OK;
  }

  STDMETHODIMP Read(void* bytes, ULONG count, ULONG* read) override {
    return OpenFile()->Read(bytes, count, read);
  }

  STDMETHODIMP Write(const void* bytes, ULONG count, ULONG* written) override {
    const File::Access file = OpenFile();
    return file->Write(SinkCall::Kind::Write, file->position, bytes, count, written);
  }

  STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    return OpenFile()->Seek(move.QuadPart, origin, position);
  }

  STDMETHODIMP SetSize(ULARGE_INTEGER size) override {
    const File::Access file = OpenFile();
    // Logged and open to faults even when the option then makes the answer E_NOTIMPL. The position
    // stays where it is.
    RETURN_IF_FAILED(file->Begin(SinkCall::Kind::SetSize, size.QuadPart));
    return m_options.hasSetSizeAndCommit ? file->storage->Resize(size.QuadPart) : E_NOTIMPL;
  }

  STDMETHODIMP Commit(DWORD) override {
    RETURN_IF_FAILED(OpenFile()->Begin(SinkCall::Kind::Commit, 0));
    return m_options.hasSetSizeAndCommit ? S_OK : E_NOTIMPL;
  }

  // No more than a file writer can be counted on for.
  STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP Revert() override { return E_NOTIMPL; }
  STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

 private:
  // As a temporary, the Access holds the lock to the end of the full expression, and so throughout
  // the call made on it.
  File::Access OpenFile() { return File::Access(*m_sink.m_file); }

  TestSink& m_sink;
  const SinkOptions& m_options;
};

// Each comma expression keeps a pause alive while its right side allocates. The options have to be
// initialized first: the file takes its path from them, and the pin keeps a reference to them.
TestSink::TestSink(SinkOptions options)
    : CBaseFilter(nullptr, GUID_NULL),
      m_options(std::move(options)),
      m_file((AllocationFaultPause(), std::make_unique<File>(m_options.path))),
      m_pin((AllocationFaultPause(), std::make_unique<Pin>(*this))) {}

// Defined here because the unique_ptrs need File and Pin to be complete types.
TestSink::~TestSink() = default;

CBaseInputPin* TestSink::Input() { return m_pin.get(); }

// Reads the storage directly, which leaves the shared position and the log unchanged.
Bytes TestSink::Contents() const {
  const File::Access file(*m_file);
  Bytes bytes(file->storage->Size());
  if (FAILED(file->storage->Read(0, bytes)))
    throw std::runtime_error("cannot read the sink's file");
  return bytes;
}

// The copy is finished before the temporary Access releases the lock.
std::vector<SinkCall> TestSink::Calls() const { return File::Access(*m_file)->calls; }

std::vector<SinkCall> TestSink::Calls(SinkCall::Kind kind) const {
  std::vector<SinkCall> calls = Calls();
  std::erase_if(calls, [kind](const SinkCall& call) { return call.kind != kind; });
  return calls;
}

std::vector<SinkCall> TestSink::Operations() const {
  std::vector<SinkCall> calls = Calls();
  std::erase_if(calls,
                [](const SinkCall& call) { return call.kind == SinkCall::Kind::EndOfStream; });
  return calls;
}

void TestSink::FailOperation(size_t index, HRESULT failure) {
  // Replaces the whole fault, so FaultStruck answers false again until the new one strikes.
  File::Access(*m_file)->fault = {index, index, failure};
}

void TestSink::FailOperationsFrom(size_t index, HRESULT failure) {
  File::Access(*m_file)->fault = {index, SIZE_MAX, failure};
}

// S_OK marks the fault as a shortening one, which makes Begin count transfers instead of
// operations.
void TestSink::ShortenOperation(size_t index) { FailOperation(index, S_OK); }

bool TestSink::FaultStruck() const { return File::Access(*m_file)->fault.struck; }

STDMETHODIMP TestSink::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IAMFilterMiscFlags) return GetInterface<IAMFilterMiscFlags>(this, object);
  return CBaseFilter::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP TestSink::Run(REFERENCE_TIME start) {
  RETURN_IF_FAILED(CBaseFilter::Run(start));
  // Reports an end of stream that came while the filter was paused. The base class goes first,
  // since the state it sets is tested there.
  CompleteWhenRunning();
  return S_OK;
}

// A graph counts only the completions that come while it runs.
void TestSink::CompleteWhenRunning() {
  // The state is tested first, so a completion that comes too early keeps its flag for Run.
  // EndOfStream and Run may get here on different threads, and the exchange lets only one of them
  // notify.
  if (State() == State_Running && m_completionDue.exchange(false)) {
    NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
  }
}
