// An output stream whose text a test reads back: a temporary file, never a
// terminal, closed with the object.
//   CapturedStream out;
//   std::fputs("line\n", out.file());
//   out.Text() == "line\n"
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace test_support {

class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()) {
    if (!file_) throw std::runtime_error("cannot make a temporary file");
  }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  ~CapturedStream() { std::fclose(file_); }

  std::FILE* file() const { return file_; }
  // Everything written so far; later writes go on after it.
  std::string Text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
};

}  // namespace test_support
