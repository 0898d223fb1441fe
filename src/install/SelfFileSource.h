#pragma once
// The running executable as the source of the PayloadImage. Every read seeks
// first, so others may move the file's position in between: the uninstaller
// copy reads the same open file.

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "package/PayloadImage.h"
#include "system/Services.h"

namespace varnel {

class SelfFileSource final : public ByteSource {
 public:
  explicit SelfFileSource(File& file) : file_(file) {}

  // Raises FileReadError when the platform cannot tell the size, and refuses
  // a file whose size no position of the image can reach rather than reading
  // a part of it.
  int64_t Size() override {
    const uint64_t size = file_.Size();
    if (size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      throw std::runtime_error("The installer file is too large to be read");
    return static_cast<int64_t>(size);
  }
  std::size_t ReadAt(int64_t offset, uint8_t* buffer, std::size_t count) override {
    file_.Seek(static_cast<uint64_t>(offset));
    return file_.Read(buffer, count);
  }

 private:
  File& file_;
};

}  // namespace varnel
