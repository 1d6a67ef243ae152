/*
 * Keeps a test program's files under one randomly numbered directory below /tmp. ScratchRoot
 * creates it and later removes it with its contents, so it has to exist before a file is saved
 * there or the temporary ones are listed.
 */
#include "support/scratch.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>

#include "support/host.h"

namespace {

const std::string& Root() {
  static const std::string root = "/tmp/vkisomux-test-" + std::to_string(std::random_device()());
  return root;
}

}  // namespace

ScratchRoot::ScratchRoot() {
  std::filesystem::create_directories(Root() + "/temp");
  RedirectUserDirectories(Root() + "/temp", Root() + "/settings");
}

ScratchRoot::~ScratchRoot() {
  // With an error_code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(Root(), ignored);
}

std::string ScratchPath(const std::string& name) {
  // Atomic, so threads that ask at once get different numbers.
  static std::atomic<int> count;
  return Root() + "/" + std::to_string(++count) + "-" + name;
}

std::vector<std::string> TemporaryFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Root() + "/temp")) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

Bytes LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) throw std::runtime_error("cannot read " + path);
  // Opened at its end, the file tells its size here; hence the seek back to 0.
  Bytes bytes(file.tellg());
  file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
  return bytes;
}

void SaveFile(const std::string& path, ByteView bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)).flush();
  if (!file) throw std::runtime_error("cannot write " + path);
}
