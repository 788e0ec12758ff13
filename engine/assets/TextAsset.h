#pragma once
// TextAsset: a file's contents as text (also usable for raw bytes), loaded by
// content path or from the resource folder ("version").
#include <string>

#include "engine/core/Object.h"

namespace engine {

class TextAsset : public Object {
 public:
  TextAsset(std::string name, std::string text) : Object(std::move(name)), text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  const std::string& bytes() const { return text_; }

 private:
  std::string text_;
};

}  // namespace engine
