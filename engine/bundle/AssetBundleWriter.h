#pragma once
// AssetBundleWriter: packs assets into the bundle format AssetBundle reads
// (see AssetBundle.h), in the order they are added. Used by tests and by the
// packing tool's checks; the tool itself is tools/pack_bundle.py.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class AssetBundleWriter {
 public:
  /// Adds an asset under name with the given bytes (text or binary).
  void Add(const std::string& name, std::string bytes);
  /// Adds an entry outside the asset list (tests of what readers ignore).
  void AddRaw(const std::string& entry, std::string bytes);
  /// Replaces bundle.json with text (tests of malformed bundles).
  void Manifest(std::string text) { manifest_ = std::move(text); }

  /// The archive's bytes; empty with the reason in why on failure.
  std::vector<std::uint8_t> Bytes(std::string* why = nullptr) const;
  /// Writes the archive to file (through a temporary file and a rename).
  bool Write(const std::filesystem::path& file, std::string* why = nullptr) const;

 private:
  struct Entry {
    std::string name;
    std::string bytes;
  };
  std::vector<Entry> assets_;
  std::vector<Entry> raw_;
  std::string manifest_;
};

}  // namespace engine
