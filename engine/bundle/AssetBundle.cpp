/*
 * Turns archive bytes into a bundle by checking the manifest, unpacking the accepted assets into a
 * temporary folder and opening an asset database on it. Both loaders hand their bytes to Read,
 * which returns null when the bundle as a whole is unusable but merely skips a listed asset that
 * fails. Later requests pass through LoadAsset, which tests state, name and kind before asking the
 * database. Instantiate builds on it and records its copies in copies_, which Unload reads. After
 * Unload loads fail, while the folder stays until the destructor.
 */
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/ZipLibrary.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

enum class Kind { None, Template, Material, Texture, Sound };

// The strict comparison asks for something before the ending: ".png" alone has size 4, not more
// than 4, so it matches nothing.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Goes by the name alone, never the content. "a.material.json" is a material, while a plain
// "a.json" gives None and Read leaves it out.
Kind KindOf(const std::string& name) {
  if (EndsWith(name, ".prefab")) return Kind::Template;
  if (EndsWith(name, ".material.json")) return Kind::Material;
  if (EndsWith(name, ".png")) return Kind::Texture;
  if (EndsWith(name, ".wav") || EndsWith(name, ".ogg") || EndsWith(name, ".flac"))
    return Kind::Sound;
  return Kind::None;
}

// Guards the unchecked static_pointer_cast in the LoadAsset template, so the type must match
// exactly. A texture name serves two types, as a sprite can be asked for from the same image.
bool KindServes(Kind k, std::type_index t) {
  switch (k) {
    case Kind::Template:
      return t == typeid(Template);
    case Kind::Material:
      return t == typeid(Material);
    case Kind::Texture:
      return t == typeid(Texture2D) || t == typeid(Sprite);
    case Kind::Sound:
      return t == typeid(AudioClip);
    case Kind::None:
      return false;
  }
  return false;
}

// Read declares a lambda of the same name, so code in there reaches this one as engine::Fail.
void Fail(const std::string& name, const std::string& why) {
  Debug::LogError("Asset bundle error: " + name + ": " + why);
}

// Reads one entry whole, refusing more than limit bytes whatever the archive claims.
bool ReadEntry(const ZipLibrary& zip, zip_t* za, zip_int64_t index, std::size_t limit,
               std::string& out, std::string& why) {
  zip_stat_t st;
  zip.stat_init(&st);
  if (zip.stat_index(za, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
    why = zip.strerror(za);
    return false;
  }
  // The declared size only allows an early refusal; the loop below counts the bytes that really
  // come out.
  if ((st.valid & ZIP_STAT_SIZE) && st.size > limit) {
    why = "larger than " + std::to_string(limit) + " bytes";
    return false;
  }
  zip_file_t* f = zip.fopen_index(za, static_cast<zip_uint64_t>(index), 0);
  if (!f) {
    why = zip.strerror(za);
    return false;
  }
  out.clear();
  char buf[65536];
  zip_int64_t n;
  while ((n = zip.fread(f, buf, sizeof buf)) > 0) {
    // Tested before appending, so out never grows past limit. With a limit of 100000, a first
    // chunk of 65536 fits and a second full one would make 131072, which is refused.
    if (out.size() + static_cast<std::size_t>(n) > limit) {
      zip.fclose(f);
      why = "larger than " + std::to_string(limit) + " bytes";
      return false;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  // Zero means the end of the entry and a negative count a read error. The message belongs to f,
  // so it is taken before f is closed.
  if (n < 0) why = zip.file_strerror(f);
  zip.fclose(f);
  return n == 0;
}

std::filesystem::path MakeFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "fablewick-bundle-XXXXXX").string();
  // mkdtemp creates the folder and writes its real name over the X's in pattern. The empty path
  // returned on failure is what Read tests for.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Fail(file.string(), "cannot be read");
    return nullptr;
  }
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  // Checked before the content is read into memory. The same cap is applied again in Read, there
  // to the sum of the unpacked assets.
  if (ec || size > kMaxTotalBytes) {
    Fail(file.string(),
         ec ? ec.message() : "larger than " + std::to_string(kMaxTotalBytes) + " bytes");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return Read(bytes, file.string(), nullptr);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(const std::vector<std::uint8_t>& bytes,
                                                         const std::string& name,
                                                         std::string* why) {
  return Read(bytes, name, why);
}

std::shared_ptr<AssetBundle> AssetBundle::Read(const std::vector<std::uint8_t>& bytes,
                                               const std::string& name, std::string* out) {
  // A whole-bundle failure goes to out when the caller reports it itself.
  auto Fail = [out](const std::string& n, const std::string& w) {
    if (out)
      *out = w;
    else
      engine::Fail(n, w);
  };
  if (bytes.empty()) {
    Fail(name, "empty");
    return nullptr;
  }
  std::string unloaded;
  const ZipLibrary* zip = ZipLibrary::Get(unloaded);
  if (!zip) {
    Fail(name, unloaded);
    return nullptr;
  }
  zip_error_t zerr;
  zip->error_init(&zerr);
  // The 0 leaves ownership of the bytes with the caller: libzip reads straight from them, so they
  // must outlive the archive handle.
  zip_source_t* src = zip->source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
  zip_t* za = src ? zip->open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr) : nullptr;
  if (!za) {
    Fail(name, std::string("not a bundle archive (") + zip->error_strerror(&zerr) + ")");
    // A successful open takes over the source; after a failed one it still belongs to this
    // function.
    if (src) zip->source_free(src);
    zip->error_fini(&zerr);
    return nullptr;
  }
  zip->error_fini(&zerr);
  // Releases the archive on every return below, including the early ones. Discarding fits because
  // it was opened read-only and has nothing to write back.
  struct Closer {
    const ZipLibrary* zip;
    zip_t* za;
    ~Closer() { zip->discard(za); }
  } closer{zip, za};

  // Counts everything in the archive, bundle.json and unlisted entries included: 512 passes, 513
  // does not.
  if (zip->get_num_entries(za, 0) > static_cast<zip_int64_t>(kMaxEntries)) {
    Fail(name, "more than " + std::to_string(kMaxEntries) + " entries");
    return nullptr;
  }
  std::string why, manifestText;
  zip_int64_t mi = zip->name_locate(za, "bundle.json", 0);
  if (mi < 0) {
    Fail(name, "no bundle.json");
    return nullptr;
  }
  if (!ReadEntry(*zip, za, mi, 1024 * 1024, manifestText, why)) {
    Fail(name, "bundle.json: " + why);
    return nullptr;
  }
  auto doc = ContentFile::Parse(manifestText, why);
  if (!doc || !doc->is_object()) {
    Fail(name, "bundle.json#: expected an object" + (why.empty() ? "" : " (" + why + ")"));
    return nullptr;
  }
  auto format = doc->find("format");
  auto version = doc->find("version");
  auto list = doc->find("assets");
  // The comparison with end() has to come first, since the later tests dereference the iterator.
  // The version check below follows the same order.
  if (format == doc->end() || !format->is_string() || format->get<std::string>() != kFormat) {
    Fail(name, std::string("bundle.json#/format: expected \"") + kFormat + "\"");
    return nullptr;
  }
  if (version == doc->end() || !version->is_number_integer() ||
      version->get<long long>() != kVersion) {
    Fail(name, "bundle.json#/version: expected " + std::to_string(kVersion));
    return nullptr;
  }
  if (list == doc->end() || !list->is_array()) {
    Fail(name, "bundle.json#/assets: expected a list of asset names");
    return nullptr;
  }

  std::shared_ptr<AssetBundle> b(new AssetBundle());
  b->name_ = name;
  // From here the bundle owns the folder, and its destructor removes whatever gets unpacked.
  b->folder_ = MakeFolder();
  if (b->folder_.empty()) {
    Fail(name, "no temporary folder to unpack into");
    return nullptr;
  }
  std::size_t total = 0;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = "bundle.json#/assets/" + std::to_string(i) + ": ";
    const Json& j = (*list)[i];
    if (!j.is_string()) {
      // Problems with a single asset are logged even when the caller passed out, because the
      // bundle itself still loads.
      engine::Fail(name, at + "expected an asset name");
      continue;
    }
    std::string asset = j.get<std::string>();
    // The name becomes a path below folder_ further down, so it must pass this test before
    // anything is written.
    if (!ContentFile::IsSafePath(asset) || asset == "bundle.json") {
      engine::Fail(name, at + "unsafe asset name \"" + asset + "\"");
      continue;
    }
    if (KindOf(asset) == Kind::None) {
      engine::Fail(name, at + "\"" + asset + "\" is of no asset kind a bundle may hold");
      continue;
    }
    // Looks only at assets already kept, so a name whose first listing failed is tried again
    // rather than called a duplicate.
    if (b->Contains(asset)) {
      engine::Fail(name, at + "\"" + asset + "\" listed twice");
      continue;
    }
    zip_int64_t idx = zip->name_locate(za, ("assets/" + asset).c_str(), 0);
    std::string bytes2;
    if (idx < 0) {
      engine::Fail(name, at + "\"" + asset + "\" is not in the archive");
      continue;
    }
    // Each asset gets the smaller of its own cap and what is left of the total: after 60 MiB, the
    // next may have 4 MiB, not 16. As no read exceeds the remainder, the subtraction cannot wrap
    // below zero.
    if (!ReadEntry(*zip, za, idx, std::min(kMaxAssetBytes, kMaxTotalBytes - total), bytes2, why)) {
      engine::Fail(name, at + "\"" + asset + "\": " + why);
      continue;
    }
    total += bytes2.size();
    auto path = b->folder_ / asset;
    std::error_code ec;
    // Names such as "textures/logo.png" need their subfolder first. The error code is not
    // examined, since a missing folder makes the stream fail to open.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes2.data(), static_cast<std::streamsize>(bytes2.size()));
    if (!out) {
      engine::Fail(name, at + "\"" + asset + "\" could not be unpacked");
      continue;
    }
    // Added last, so a name that was skipped at any step above is unknown to Contains and
    // LoadAsset.
    b->names_.push_back(asset);
  }
  // Made once the files are in place. A bundle whose assets were all skipped is still returned,
  // with an empty name list.
  b->assets_ = std::make_unique<AssetDatabase>(b->folder_);
  return b;
}

AssetBundle::~AssetBundle() {
  // The database goes before the folder it reads from. Copies made by Instantiate are not
  // destroyed here; only Unload(true) does that.
  assets_.reset();
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

bool AssetBundle::Contains(const std::string& assetName) const {
  for (const auto& n : names_)
    if (n == assetName) return true;
  return false;
}

std::shared_ptr<void> AssetBundle::LoadAsset(const std::string& assetName, std::type_index type) {
  // Comes first because names_ survives Unload: Contains would still say yes for an asset that can
  // no longer be loaded.
  if (unloaded_ || !assets_) {
    Fail(name_, "unloaded; \"" + assetName + "\" cannot be loaded");
    return nullptr;
  }
  if (!Contains(assetName)) {
    Fail(name_, "no asset \"" + assetName + "\"");
    return nullptr;
  }
  if (!KindServes(KindOf(assetName), type)) {
    Fail(name_, "\"" + assetName + "\" is not of the kind asked for");
    return nullptr;
  }
  return assets_->Load(assetName, type);
}

GameObject* AssetBundle::Instantiate(const std::string& assetName, Transform* parent) {
  auto t = LoadAsset<Template>(assetName);
  // LoadAsset has already logged the reason, so nothing is added here.
  if (!t) return nullptr;
  GameObject* copy = t->Instantiate(parent);
  if (copy) copies_.emplace_back(copy);
  return copy;
}

// Leaves out objects whose destruction was requested but which still exist, so Unload does not ask
// for it twice.
std::vector<GameObject*> AssetBundle::LoadedObjects() const {
  std::vector<GameObject*> out;
  for (const auto& r : copies_)
    if (r && !r->destroyRequested()) out.push_back(r.get());
  return out;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  // Must run before copies_ is cleared, as LoadedObjects reads it. The loop walks a separate list,
  // and without a current engine no object is destroyed.
  if (unloadAllLoadedObjects && Engine::HasCurrent())
    for (GameObject* go : LoadedObjects()) engine::Destroy(go);
  copies_.clear();
  assets_.reset();
  unloaded_ = true;
}

}  // namespace engine
