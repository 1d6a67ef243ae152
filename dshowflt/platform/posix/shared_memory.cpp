/*
 * Hands out zeroed memory blocks that are shared by the handles opened under one name, each handle
 * owning a share of its block.
 */
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/platform.h"

namespace {

struct Mapping : KernelObject {
  std::shared_ptr<std::vector<BYTE>> block;
};

}  // namespace

HANDLE CreateFileMappingA(HANDLE /*file*/, void* /*security*/, DWORD /*protection*/,
                          DWORD /*sizeHigh*/, DWORD size, const char* name) {
  static std::mutex mutex;
  // Weak, so that a block goes with its last handle; the name then starts again with a new, zeroed
  // block.
  static std::map<std::string, std::weak_ptr<std::vector<BYTE>>> blocks;
  const std::lock_guard lock(mutex);
  try {
    auto mapping = std::make_unique<Mapping>();
    auto& known = blocks[name];
    mapping->block = known.lock();
    // A block that is still alive keeps its own size, whatever size is asked for.
    if (!mapping->block) known = mapping->block = std::make_shared<std::vector<BYTE>>(size);
    // CloseHandle turns the void pointer back into a KernelObject pointer, so it has to start as
    // one.
    return static_cast<KernelObject*>(mapping.release());
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

void* MapViewOfFile(HANDLE mapping, DWORD /*access*/, DWORD /*offsetHigh*/, DWORD offset,
                    SIZE_T /*size*/) {
  if (!mapping) return nullptr;
  return static_cast<Mapping*>(static_cast<KernelObject*>(mapping))->block->data() + offset;
}
