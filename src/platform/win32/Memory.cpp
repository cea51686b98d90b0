/*
 * Holds one block of committed read-write pages from VirtualAlloc and frees it with VirtualFree on
 * destruction, on move-assignment and on regrowth. A move hands the pages over and leaves the
 * source empty.
 */
#include "platform/Memory.h"

#include <new>
#include <utility>

#include "platform/win32/Windows.h"

namespace tw {

LargeBuffer::~LargeBuffer() { Release(); }

LargeBuffer::LargeBuffer(LargeBuffer &&other) noexcept { *this = std::move(other); }

LargeBuffer &LargeBuffer::operator=(LargeBuffer &&other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

void LargeBuffer::Release() {
  if (data_ != nullptr) ::VirtualFree(data_, 0, MEM_RELEASE);
  data_ = nullptr;
  capacity_ = 0;
}

void LargeBuffer::Reserve(std::size_t size) {
  // Grows only: a smaller request keeps the current pages, and growth drops the old contents
  // without copying them.
  if (size <= capacity_ && data_ != nullptr) return;
  Release();
  // A request of zero is raised to one byte, so the buffer is never null after Reserve.
  const std::size_t length = size > 0 ? size : 1;
  void *memory = ::VirtualAlloc(nullptr, length, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (memory == nullptr) throw std::bad_alloc();
  data_ = static_cast<char *>(memory);
  capacity_ = length;
}

}  // namespace tw
