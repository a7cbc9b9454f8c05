// Reusable text buffers for the evaluators and the executor, which recurse: each
// activation borrows the buffer of its depth, so steady work allocates nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace interp {

struct ScratchPool {
  std::vector<std::unique_ptr<std::string>> buffers;
  std::size_t depth = 0;
};

class Scratch {
 public:
  explicit Scratch(ScratchPool& pool) : pool_(pool) {
    if (pool_.depth == pool_.buffers.size())
      pool_.buffers.push_back(std::make_unique<std::string>());
    text_ = pool_.buffers[pool_.depth++].get();
    text_->clear();
  }
  ~Scratch() { --pool_.depth; }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::string& operator*() { return *text_; }
  std::string* operator->() { return text_; }

 private:
  ScratchPool& pool_;
  std::string* text_;
};

}  // namespace interp
