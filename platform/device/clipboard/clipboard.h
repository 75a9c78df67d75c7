// The device's clipboard: one for every process of the handset. A process opens it (for one of
// its windows), empties it to take it over, puts data in one or more formats, and closes it;
// any process that has it open reads it. The device keeps the data, so it outlives the process
// that put it there; a process that ends with the clipboard open lets go of it.
//
// Values only, so that a served device can carry every call.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ce::device {

class Clipboard {
 public:
  using Bytes = std::vector<uint8_t>;
  // The most a format may hold.
  static constexpr size_t kMaxBytes = size_t{16} << 20;

  virtual ~Clipboard() = default;
  // Opens it for `window` of process `pid`. False while another process has it open; a process
  // that has it open may open it again (for another of its windows).
  virtual bool open(uint32_t pid, uint64_t window) = 0;
  // False when `pid` does not have it open.
  virtual bool close(uint32_t pid) = 0;
  // Drops every format; the window it was opened for becomes the owner. False when `pid` does
  // not have it open.
  virtual bool empty(uint32_t pid) = 0;
  // Puts `data` in `format` (replacing what was there). False when `pid` does not have it open,
  // for format 0 and for data over kMaxBytes.
  virtual bool set(uint32_t pid, uint32_t format, const Bytes& data) = 0;
  // The data of `format`; nothing when `pid` does not have it open or the format is not there.
  virtual std::optional<Bytes> get(uint32_t pid, uint32_t format) const = 0;
  // The formats there, in the order they were put.
  virtual std::vector<uint32_t> formats() const = 0;
  // The window that last emptied it (0: none).
  virtual uint64_t owner() const = 0;
  // Process `pid` ended: it lets go if it had the clipboard open.
  virtual void release(uint32_t pid) = 0;
};

std::unique_ptr<Clipboard> make_local_clipboard();

}  // namespace ce::device
