// The process's table of graphics objects: pens, brushes, fonts, bitmaps, regions, device
// contexts and icons.
//
// A handle names a slot, the kind of object and the slot's generation, so a deleted (stale)
// handle, a handle of another kind or a value that never came from the table is refused with
// ERROR_INVALID_HANDLE and never reaches freed memory. Values stay below 2^31 and never collide
// with the small numbers that stand for system colours ((HBRUSH)(COLOR_WINDOW + 1)).
//
// Every public function of the graphics layer holds lock() while it works; the functions here
// expect the caller to hold it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ce::gdi {

enum class Kind : uint8_t { Pen = 1, Brush, Font, Bitmap, Region, Dc, Icon };

class Object {
 public:
  explicit Object(Kind kind) : kind_(kind) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Kind kind() const { return kind_; }
  HGDIOBJ handle() const { return handle_; }
  // Stock objects are shared by the whole process and never deleted.
  bool stock() const { return stock_; }
  void make_stock() { stock_ = true; }

 private:
  friend class Table;
  Kind kind_;
  bool stock_ = false;
  HGDIOBJ handle_ = nullptr;
};

// The lock that serialises the graphics layer (recursive: a public function may call another).
std::unique_lock<std::recursive_mutex> lock();

// Adds an object; returns its handle, or NULL with ERROR_NOT_ENOUGH_MEMORY when the table is full.
HGDIOBJ insert(std::unique_ptr<Object> object);

// The object behind a live handle, or null with ERROR_INVALID_HANDLE.
Object* find(const void* handle);

template <class T>
T* find_as(const void* handle) {
  Object* object = find(handle);
  if (object && object->kind() == T::kKind) return static_cast<T*>(object);
  if (object) SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

// Takes an object out of the table; its handle becomes stale.
std::unique_ptr<Object> remove(const void* handle);

// Every live object of one kind (used to find the device contexts an object is selected into).
std::vector<Object*> all_of(Kind kind);

}  // namespace ce::gdi
