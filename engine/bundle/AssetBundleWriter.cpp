/*
 * Collects entries in memory and packs them into one zip archive. Write makes the manifest unless
 * a text was supplied, adds the entries and moves the finished archive into place. Bytes runs
 * Write on a temporary file and reads the result back.
 */
#include "engine/bundle/AssetBundleWriter.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "engine/assets/Json.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/ZipLibrary.h"

namespace engine {

void AssetBundleWriter::Add(const std::string& name, std::string bytes) {
  assets_.push_back({name, std::move(bytes)});
}

// Unlike Add, the entry name gets no "assets/" prefix and does not appear in the generated
// manifest.
void AssetBundleWriter::AddRaw(const std::string& entry, std::string bytes) {
  raw_.push_back({entry, std::move(bytes)});
}

bool AssetBundleWriter::Write(const std::filesystem::path& file, std::string* why) const {
  auto tmp = file;
  // Appends to the whole name, so "a.zip" is built as "a.zip.tmp" in the same folder, where a
  // rename can replace the target.
  tmp += ".tmp";
  std::string unloaded;
  const ZipLibrary* zip = ZipLibrary::Get(unloaded);
  if (!zip) {
    if (why) *why = unloaded;
    return false;
  }
  int err = 0;
  zip_t* za = zip->open(tmp.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) {
    if (why) *why = "cannot create " + tmp.string();
    return false;
  }
  std::string manifest = manifest_;
  // An empty text counts as none given, so Manifest("") still yields the generated list.
  if (manifest.empty()) {
    Json names = Json::array();
    for (const auto& a : assets_) names.push_back(a.name);
    manifest = Json{
        {"format", AssetBundle::kFormat},
        {"version", AssetBundle::kVersion},
        {"assets",
         names}}.dump(2);
  }
  // The sources point into strings that live until zip_close.
  std::vector<std::pair<std::string, const std::string*>> entries;
  entries.emplace_back("bundle.json", &manifest);
  for (const auto& a : assets_) entries.emplace_back("assets/" + a.name, &a.bytes);
  // Raw entries come last and the add below overwrites, so a raw "bundle.json" replaces the
  // manifest.
  for (const auto& r : raw_) entries.emplace_back(r.name, &r.bytes);
  for (const auto& [name, bytes] : entries) {
    zip_source_t* src = zip->source_buffer(za, bytes->data(), bytes->size(), 0);
    if (!src || zip->file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      // Adding takes ownership of the source only on success.
      if (src) zip->source_free(src);
      if (why) *why = zip->strerror(za);
      zip->discard(za);
      return false;
    }
  }
  // libzip reads the sources and writes the archive here, not while adding. A failed close leaves
  // the handle open, hence the discard.
  if (zip->close(za) != 0) {
    if (why) *why = zip->strerror(za);
    zip->discard(za);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec && why) *why = ec.message();
  return !ec;
}

std::vector<std::uint8_t> AssetBundleWriter::Bytes(std::string* why) const {
  // The process id separates running programs and the counter separates calls within one, so
  // parallel packing does not share a file.
  static std::atomic<int> counter{0};
  auto tmp =
      std::filesystem::temp_directory_path() /
      ("fablewick-pack-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".zip");
  if (!Write(tmp, why)) return {};
  std::ifstream in(tmp, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  std::error_code ec;
  std::filesystem::remove(tmp, ec);
  return bytes;
}

}  // namespace engine
