// Bytes that grow at their end: what a conversion writes and what a file read brings in. An append is a
// bounds check and a copy, and memory is touched only as far as the bytes reach, however much was
// reserved. By default the bytes live in a block of their own that is never filled before it is written;
// it doubles when it is full (a large block moves without a copy where realloc can remap it). A caller
// that wants a std::string can have the bytes written into one instead: a std::string can only grow by
// filling, so it grows a step at a time, each step filled while it is still in the cache, and Finish trims
// it to the bytes written. Copying a block into a string would cost more than that filling. Either way
// a reservation of many megabytes asks for huge pages.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace declank::text {

class TextBuffer {
 public:
  TextBuffer() = default;
  explicit TextBuffer(std::size_t expectedSize) { Reserve(expectedSize); }
  // Writes into `text` from its start.
  explicit TextBuffer(std::string& text);
  TextBuffer(TextBuffer&& other) noexcept;
  TextBuffer& operator=(TextBuffer&& other) noexcept;

  void push_back(char c) {
    Ensure(size_ + 1);
    data_[size_++] = c;
  }
  void append(std::string_view text) {
    if (text.empty()) return;
    Ensure(size_ + text.size());
    std::memcpy(data_ + size_, text.data(), text.size());
    size_ += text.size();
  }
  void append(std::size_t count, char c) {
    if (count == 0) return;
    Ensure(size_ + count);
    std::memset(data_ + size_, c, count);
    size_ += count;
  }
  // Room for `more` bytes at the end, for a writer that then says where it stopped with CommitTo.
  char* Room(std::size_t more) {
    Ensure(size_ + more);
    return data_ + size_;
  }
  void CommitTo(const char* end) { size_ = static_cast<std::size_t>(end - data_); }
  // The room there is past the end without growing.
  std::size_t Spare() const { return capacity_ - size_; }
  // Trims the std::string written into to the bytes written; nothing for a block of its own.
  void Finish();
  // Room for `capacity` bytes in all, taken now but touched only once written: a block then holds them
  // without a further growth, a std::string without moving (it is still filled as it grows).
  void Reserve(std::size_t capacity);

  char& operator[](std::size_t index) { return data_[index]; }
  std::size_t size() const { return size_; }
  std::size_t Capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  void Truncate(std::size_t size) { size_ = size; }
  void clear() { size_ = 0; }
  std::string_view View(std::size_t from = 0) const { return {data_ + from, size_ - from}; }

 private:
  void Ensure(std::size_t needed) {
    if (needed > capacity_) Grow(needed);
  }
  void Grow(std::size_t needed);
  void ResizeBlock(std::size_t capacity);

  struct Free {
    void operator()(char* block) const { std::free(block); }
  };
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::unique_ptr<char, Free> block_;  // the bytes, unless they go into text_
  std::string* text_ = nullptr;
};

}  // namespace declank::text
