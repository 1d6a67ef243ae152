/*
 * Keeps the registry in a text file for each user, read whole into a map and written whole from
 * it. LoadRegistryFile goes through Load and Parse without a lock, and relies on Replace putting a
 * finished file in place by rename. ChangeRegistryFile holds a lock on the directory across Load,
 * the change, Print and Replace, so that writers follow one another. Print and Parse have to stay
 * inverses: what Escape hides, Unescape must restore.
 */
#include "platform/posix/registry_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kFileName[] = "/registry";

class Descriptor {
 public:
  Descriptor(const std::string& path, int flags)
      : m_number(open(path.c_str(), flags | O_CLOEXEC, 0600)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (IsOpen()) close(m_number);
  }

  bool IsOpen() const { return m_number >= 0; }
  int Get() const { return m_number; }

 private:
  int m_number;
};

// Must run before another call can change errno. In a return statement it is evaluated before the
// destructors of the locals, so their close() cannot disturb it.
LSTATUS FailureFromErrno() {
  return errno == EACCES || errno == EROFS ? ERROR_ACCESS_DENIED : ERROR_REGISTRY_IO_FAILED;
}

// Empty for a user without a home.
std::string Directory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return std::string(config) + "/vkisomux";
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.config/vkisomux" : "";
}

// A failure shows when the directory is opened.
void MakeDirectories(const std::string& path) {
  // Searching from end + 1 skips the leading slash: /home/u leads to mkdir of /home, then of
  // /home/u. A directory that exists fails with EEXIST, which is ignored.
  for (size_t end = 0; end != path.npos;) {
    end = path.find('/', end + 1);
    mkdir(path.substr(0, end).c_str(), 0700);
  }
}

std::string Escape(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char byte : bytes) {
    // A raw newline would end the line, '=' would end the name, and a leading '[' would turn a
    // value into a heading. ':' and ']' may stay, since the type ends at the first ':' and a
    // heading loses its last ']' only. '=' becomes %3D.
    if (byte < ' ' || byte > '~' || byte == '%' || byte == '=' || byte == '[') {
      text += {'%', kDigits[byte >> 4], kDigits[byte & 15]};
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

template <class Number>
bool ParseNumber(std::string_view text, int base, Number* number) {
  const auto [end, error] = std::from_chars(text.begin(), text.end(), *number, base);
  return error == std::errc() && end == text.end();
}

std::string Unescape(std::string_view text) {
  std::string bytes;
  while (!text.empty()) {
    uint8_t byte = 0;
    // The size test keeps a final %4 from being read as a one-digit number. A '%' without two hex
    // digits stands for itself.
    const bool escaped =
        text.size() >= 3 && text[0] == '%' && ParseNumber(text.substr(1, 2), 16, &byte);
    bytes += escaped ? static_cast<char>(byte) : text[0];
    text.remove_prefix(escaped ? 3 : 1);
  }
  return bytes;
}

// Takes what precedes the separator, and the separator, off the text.
std::string_view TakeUntil(std::string_view* text, char separator) {
  const std::string_view head = text->substr(0, text->find(separator));
  text->remove_prefix(std::min(head.size() + 1, text->size()));
  return head;
}

void Parse(std::string_view text, RegistryKeys* keys) {
  RegistryValues* values = nullptr;
  while (!text.empty()) {
    std::string_view line = TakeUntil(&text, '\n');
    if (line.starts_with('[')) {
      // A malformed heading clears the target, so the values below it are dropped and do not land
      // in the key before.
      values = line.ends_with(']') ? &(*keys)[Unescape(line.substr(1, line.size() - 2))] : nullptr;
      continue;
    }
    const std::string_view name = TakeUntil(&line, '=');
    DWORD type = 0;
    if (values && ParseNumber(TakeUntil(&line, ':'), 10, &type)) {
      (*values)[Unescape(name)] = {type, Unescape(line)};
    }
  }
}

std::string Print(const RegistryKeys& keys) {
  std::string text;
  for (const auto& [path, values] : keys) {
    // A key without values still gets its heading and so survives the rewrite; lines that Parse
    // passed over do not.
    text.append("[").append(Escape(path)).append("]\n");
    for (const auto& [name, value] : values) {
      text += Escape(name) + '=' + std::to_string(value.type) + ':' + Escape(value.data) + '\n';
    }
  }
  return text;
}

LSTATUS Load(const std::string& path, RegistryKeys* keys) {
  const Descriptor file(path, O_RDONLY);
  if (!file.IsOpen()) return errno == ENOENT ? ERROR_SUCCESS : FailureFromErrno();
  std::string text;
  char block[4096];
  while (const ssize_t count = TEMP_FAILURE_RETRY(read(file.Get(), block, sizeof block))) {
    if (count < 0) return FailureFromErrno();
    text.append(block, count);
  }
  Parse(text, keys);
  return ERROR_SUCCESS;
}

LSTATUS Replace(const std::string& path, std::string_view text) {
  const std::string draft = path + ".new";
  // The fixed draft name relies on the lock that ChangeRegistryFile holds. O_TRUNC clears a draft
  // left by an interrupted run.
  const Descriptor file(draft, O_WRONLY | O_CREAT | O_TRUNC);
  if (!file.IsOpen()) return FailureFromErrno();
  while (!text.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(write(file.Get(), text.data(), text.size()));
    if (count < 0) return FailureFromErrno();
    text.remove_prefix(count);
  }
  // The data is synced before the rename, so that a crash does not leave the real name on a file
  // whose contents were never stored.
  const bool replaced = fdatasync(file.Get()) == 0 && rename(draft.c_str(), path.c_str()) == 0;
  return replaced ? ERROR_SUCCESS : FailureFromErrno();
}

}  // namespace

bool RegistryNameOrder::operator()(const std::string& a, const std::string& b) const {
  // Software and SOFTWARE fold to the same text, so they share one map entry, which keeps the
  // spelling inserted first.
  const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  return std::ranges::lexicographical_compare(a, b, {}, upper, upper);
}

LSTATUS LoadRegistryFile(RegistryKeys* keys) {
  const std::string directory = Directory();
  return directory.empty() ? ERROR_SUCCESS : Load(directory + kFileName, keys);
}

LSTATUS ChangeRegistryFile(const std::function<LSTATUS(RegistryKeys&)>& change) {
  const std::string directory = Directory();
  MakeDirectories(directory);
  // The lock is on the directory because the file does not stay the same one. It belongs to this
  // descriptor, and so keeps out the threads of this process as well.
  const Descriptor lock(directory, O_RDONLY | O_DIRECTORY);
  if (!lock.IsOpen() || TEMP_FAILURE_RETRY(flock(lock.Get(), LOCK_EX)) != 0) {
    return FailureFromErrno();
  }
  RegistryKeys keys;
  if (const LSTATUS error = Load(directory + kFileName, &keys)) return error;
  if (const LSTATUS error = change(keys)) return error;
  return Replace(directory + kFileName, Print(keys));
}
