#pragma once

#include <iostream>
#include <sstream>

// Sends std::cout and std::cerr to strings while it lives.
class CapturedStreams {
 public:
  CapturedStreams() : out_(std::cout.rdbuf(out.rdbuf())), err_(std::cerr.rdbuf(err.rdbuf())) {}
  ~CapturedStreams() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
  }
  std::ostringstream out;
  std::ostringstream err;

 private:
  std::streambuf* out_;
  std::streambuf* err_;
};
