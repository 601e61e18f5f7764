#include "text/TextBuffer.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace declank::text {
namespace {

constexpr std::size_t kSmallest = 256;
// How much a std::string grows by at a time: small enough that its filling stays in the cache.
constexpr std::size_t kStringStep = 64 * 1024;

// Memory of many megabytes asks for huge pages where the system has them: filling it then takes a page
// fault every 2 MiB instead of every 4 KiB, and for a large file those faults cost more than the
// conversion's own work on the bytes. Only the whole huge pages inside the memory are named.
void AdviseHugePages([[maybe_unused]] char* block, [[maybe_unused]] std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t kLarge = 8u << 20;
  constexpr std::uintptr_t kHugePage = 2u << 20;
  if (size < kLarge) return;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
  static_cast<void>(::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE));
#endif
}

}  // namespace

TextBuffer::TextBuffer(std::string& text) : data_(text.data()), capacity_(text.size()), text_(&text) {}

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      block_(std::move(other.block_)),
      text_(std::exchange(other.text_, nullptr)) {}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
  data_ = std::exchange(other.data_, nullptr);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  block_ = std::move(other.block_);
  text_ = std::exchange(other.text_, nullptr);
  return *this;
}

void TextBuffer::Finish() {
  if (text_ != nullptr) text_->resize(size_);
}

void TextBuffer::Reserve(std::size_t capacity) {
  if (text_ != nullptr) {
    text_->reserve(capacity);
    data_ = text_->data();
    AdviseHugePages(data_, text_->capacity());
  } else if (capacity > capacity_) {
    ResizeBlock(capacity);
  }
}

void TextBuffer::Grow(std::size_t needed) {
  if (text_ != nullptr) {
    text_->resize(needed + kStringStep);
    data_ = text_->data();
    capacity_ = text_->size();
  } else {
    ResizeBlock(std::max({needed, 2 * capacity_, kSmallest}));
  }
}

void TextBuffer::ResizeBlock(std::size_t capacity) {
  void* const block = std::realloc(block_.get(), capacity);
  if (block == nullptr) throw std::bad_alloc();
  static_cast<void>(block_.release());
  block_.reset(static_cast<char*>(block));
  data_ = block_.get();
  capacity_ = capacity;
  AdviseHugePages(data_, capacity);
}

}  // namespace declank::text
