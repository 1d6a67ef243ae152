#pragma once

#include <atomic>
#include <memory>

#include "common/trace_log_writer.h"

// A module's hold on the writer that its process has for a trace path. Modules find that writer
// through a file mapping named after the process and the path.
class TraceLogLink {
 public:
  // Part of the mapping's name: only modules that agree on it share a writer.
  static constexpr int kSharingVersion = 322;

  static TraceLogLink& OfModule();

  TraceLogLink() = default;
  ~TraceLogLink();

  // Finds or makes the writer. Null when that fails, and once the module is shutting down.
  TraceLogWriter* GetWriter(const WCHAR* path, int version = kSharingVersion);
  TraceLogWriter* KnownWriter() const { return m_writer; }

  // Lets go of the writer so that the module can be unloaded; the next line finds it again. No
  // other thread of the module may be tracing.
  void Release();

 private:
  struct Shared {
    TraceLogWriter* writer;
    std::atomic<LONG> spinWord;

    bool Enter(DWORD timeoutMs);
    void Leave() { --spinWord; }
  };
  struct Unmap {
    void operator()(Shared* view) const { UnmapViewOfFile(view); }
  };

  bool OpenShared(const WCHAR* path, int version);
  void CloseShared();

  CCritSec m_lock;
  UniqueHandle m_mapping;
  std::unique_ptr<Shared, Unmap> m_shared;
  std::atomic<TraceLogWriter*> m_writer = nullptr;
  std::atomic<bool> m_closed = false;
};
