// A C library's open object named by a number (a netCDF or HDF5
// identifier), closed by Close when it goes; a negative number is none.
// (A file descriptor is a files::Fd.)
#pragma once
#include <utility>

namespace brackwen {

template <class T, auto Close>
class Handle {
 public:
  explicit Handle(T id = -1) : id_(id) {}
  ~Handle() {
    if (id_ >= 0) Close(id_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return id_ >= 0; }
  T operator*() const { return id_; }
  // Where a function that opens one writes its number.
  T* out() { return &id_; }
  // Closes it now; what Close returned.
  auto close() { return Close(std::exchange(id_, T(-1))); }

 private:
  T id_;
};

}  // namespace brackwen
