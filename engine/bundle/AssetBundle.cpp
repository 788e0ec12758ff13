/*
 * Reads asset bundles, zip archives with a bundle.json manifest and files under assets/, by
 * unpacking the listed assets into a folder of their own and serving them through an AssetDatabase
 * rooted there. Unpack does the archive work and only records its results and error lines in an
 * Unpacked, so it can run on a worker thread; Make then logs those lines and builds the bundle, or
 * removes the folder after a failure. Memory and file loads run both steps at once, while
 * ReadAsync runs Unpack on a worker and leaves Make to Pending::Take. A bad manifest fails the
 * whole bundle, but a bad asset is only left out. The bundle owns its folder until its destructor
 * removes it.
 */
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/ZipLibrary.h"

#include <stdlib.h>
#include <unistd.h>

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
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
#include "engine/services/WorkerPool.h"

namespace engine {
namespace {

enum class Kind { None, Template, Material, Texture, Sound };

// The strict > means a name that is nothing but the ending does not match: "a.png" ends with
// ".png" here, while ".png" alone does not.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The ending alone decides the kind, and the comparison is case-sensitive: "icon.PNG" gives None,
// and so does "data.json", since only the longer ".material.json" counts. Unpack skips assets of
// kind None, and LoadAsset uses the same answer to check the requested type.
Kind KindOf(const std::string& name) {
  if (EndsWith(name, ".prefab")) return Kind::Template;
  if (EndsWith(name, ".material.json")) return Kind::Material;
  if (EndsWith(name, ".png")) return Kind::Texture;
  if (EndsWith(name, ".wav") || EndsWith(name, ".ogg") || EndsWith(name, ".flac"))
    return Kind::Sound;
  return Kind::None;
}

// One file can serve more than one type: a PNG may be asked for as a Texture2D or as a Sprite. A
// new kind needs a case here as well as in KindOf, or its assets unpack but can't be loaded.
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

void Fail(const std::string& name, const std::string& why) {
  Debug::LogError("Asset bundle error: " + name + ": " + why);
}

// Reads one entry whole, refusing more than limit bytes whatever the archive claims.
bool ReadEntry(const ZipLibrary& zip, zip_t* za, zip_int64_t index, std::size_t limit,
               std::string& out, std::string& why) {
  // The size is checked twice, because the declared one may be absent or untrue. With a limit of
  // 50000, an entry that declares 10 bytes but inflates to 70000 passes the first check and is
  // refused in the read loop at its first chunk over the limit. An entry of exactly limit bytes is
  // accepted.
  zip_stat_t st;
  zip.stat_init(&st);
  if (zip.stat_index(za, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
    why = zip.strerror(za);
    return false;
  }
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
    // Checked before appending, so out never grows past limit. The handle has to be closed on this
    // early return too.
    if (out.size() + static_cast<std::size_t>(n) > limit) {
      zip.fclose(f);
      why = "larger than " + std::to_string(limit) + " bytes";
      return false;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  // The error text belongs to the open file, so it is copied before fclose. The loop ends with 0
  // at the end of the entry and a negative value on a read error, and only the former counts as
  // success.
  if (n < 0) why = zip.file_strerror(f);
  zip.fclose(f);
  return n == 0;
}

// A folder of this process's own under root (the temporary folder when root
// is empty or cannot be written).
std::filesystem::path MakeFolder(const std::filesystem::path& root) {
  std::error_code ec;
  for (const auto& base : {root, std::filesystem::temp_directory_path(ec)}) {
    if (base.empty()) continue;
    std::filesystem::create_directories(base, ec);
    // mkdtemp replaces the six X's in place and creates the directory, so pattern then holds the
    // real path, such as "bundle-4242-aB3xY9" for process 4242. An error from create_directories
    // needs no check of its own: mkdtemp then fails and the next base is tried. An empty result
    // means neither base worked.
    std::string pattern = (base / ("bundle-" + std::to_string(getpid()) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) return pattern;
  }
  return {};
}

// Measures what all bundles together occupy under the shared unpack folder, for the unpackCap
// rule. A root that can't be opened leaves the iterator at its end, so the total is 0.
std::uint64_t FolderBytes(const std::filesystem::path& root) {
  std::uint64_t total = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  return total;
}

// The picture size a PNG's header declares; false when it is no PNG.
bool PngSize(const std::string& bytes, std::uint64_t& pixels) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The 24 bytes cover the signature, the IHDR chunk's length and name, and the width and height
  // that follow, so the reads at 16 and 20 stay inside the string.
  if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(kSignature), 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return false;
  // PNG stores integers with the high byte first. Each char goes through uint8_t before it is
  // widened, since a negative char would otherwise fill the upper bits with ones.
  auto be = [&](std::size_t at) {
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
           (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) |
           std::uint32_t(std::uint8_t(bytes[at + 3]));
  };
  // Widened to 64 bits before multiplying, because two 32-bit sides can overflow 32 bits: 65536 x
  // 65536 would become 0.
  pixels = std::uint64_t(be(16)) * be(20);
  return true;
}

// The samples (all channels counted) a sound file declares; false when
// libsndfile cannot read it.
bool SoundSamples(const std::string& bytes, std::uint64_t& samples) {
  // Lets libsndfile read the bytes from memory through callbacks, with at as the file position. It
  // refers to the caller's string and lives on the stack, so the sound file must be closed before
  // this function returns.
  struct Reader {
    const std::string& bytes;
    sf_count_t at = 0;
  } r{bytes};
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* u) -> sf_count_t {
    return static_cast<sf_count_t>(static_cast<Reader*>(u)->bytes.size());
  };
  io.seek = [](sf_count_t offset, int whence, void* u) -> sf_count_t {
    auto* rd = static_cast<Reader*>(u);
    const sf_count_t size = static_cast<sf_count_t>(rd->bytes.size());
    sf_count_t to = whence == SEEK_SET   ? offset
                    : whence == SEEK_CUR ? rd->at + offset
                                         : size + offset;
    // Clamping keeps at between 0 and size, which the read callback relies on when it works out
    // how many bytes remain.
    rd->at = std::clamp<sf_count_t>(to, 0, size);
    return rd->at;
  };
  io.read = [](void* ptr, sf_count_t count, void* u) -> sf_count_t {
    auto* rd = static_cast<Reader*>(u);
    const sf_count_t n =
        std::min<sf_count_t>(count, static_cast<sf_count_t>(rd->bytes.size()) - rd->at);
    if (n <= 0) return 0;
    std::memcpy(ptr, rd->bytes.data() + rd->at, static_cast<std::size_t>(n));
    rd->at += n;
    return n;
  };
  io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
  io.tell = [](void* u) -> sf_count_t { return static_cast<Reader*>(u)->at; };
  SF_INFO info{};
  SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &r);
  if (!f) return false;
  sf_close(f);
  // Only the header's figures are used and nothing is decoded: 48000 frames in 2 channels give
  // 96000 samples. Frames or channels of zero or below count as 0 samples, which also keeps a
  // negative count from turning into a huge unsigned one.
  samples = info.frames > 0 && info.channels > 0 ? static_cast<std::uint64_t>(info.frames) *
                                                       static_cast<std::uint64_t>(info.channels)
                                                 : 0;
  return true;
}

// Walks a template's object nodes: counts them and leaves out what the rules
// do not allow, one line each.
struct TemplateFilter {
  const AssetBundle::Rules& rules;
  std::vector<std::string>& lines;
  std::string where;  // "<bundle>: <asset>#"
  std::size_t objects = 0;

  void Line(const std::string& pointer, const std::string& what) {
    lines.push_back("Asset bundle error: " + where + pointer + ": " + what);
  }

  // Recurses through a field's value in search of calls. An array element that is an object with a
  // "method" key is taken as a call and put to rules.allowCall as component and method; either is
  // empty when it is missing or no string. Other elements are searched deeper. Without an
  // allowCall rule every call is kept.
  void Calls(Json& v, const std::string& pointer, const std::string& object) {
    if (v.is_object()) {
      for (auto& [k, x] : v.items()) Calls(x, pointer + "/" + k, object);
      return;
    }
    if (!v.is_array()) return;
    // Kept elements move into a new array, so indexes in error lines refer to the original list.
    // If the second of three calls is refused, the line says /1 and the third call ends up at
    // index 1.
    Json kept = Json::array();
    for (std::size_t i = 0; i < v.size(); ++i) {
      Json& c = v[i];
      const std::string at = pointer + "/" + std::to_string(i);
      if (c.is_object() && c.contains("method")) {
        std::string component, method;
        if (c["method"].is_string()) method = c["method"].get<std::string>();
        if (auto t = c.find("target"); t != c.end() && t->is_object())
          if (auto ct = t->find("component"); ct != t->end() && ct->is_string())
            component = ct->get<std::string>();
        if (rules.allowCall && !rules.allowCall(component, method)) {
          Line(at, "object \"" + object + "\": the call " +
                       (component.empty() ? method : component + "." + method) +
                       " is not allowed in a bundle; left out");
          continue;
        }
      } else {
        Calls(c, at, object);
      }
      kept.push_back(std::move(c));
    }
    v = std::move(kept);
  }

  // False when the template holds more objects than a bundle may.
  bool Node(Json& node, const std::string& pointer, const std::string& parent) {
    if (!node.is_object()) return true;
    // Counted before the children are visited, so the walk stops at the first object over the
    // limit. The count spans the whole template, as one TemplateFilter is used for each.
    if (++objects > AssetBundle::kMaxTemplateObjects) return false;
    std::string name;
    if (auto n = node.find("name"); n != node.end() && n->is_string()) name = n->get<std::string>();
    // Error lines name the object by its path of names, such as "Menu/Panel/Button", next to the
    // JSON pointer, which only has indexes.
    const std::string object = parent.empty() ? name : parent + "/" + name;
    if (rules.allowComponent && node.contains("template")) {
      Line(pointer, "object \"" + object +
                        "\": a template inside a bundle's template is not allowed; left out");
      // The node shrinks to its name, so the searches for components and children below find
      // nothing in it. The object itself stays as an empty one, and its siblings keep their
      // places.
      node = Json::object({{"name", name}});
    }
    if (auto cs = node.find("components"); cs != node.end() && cs->is_array()) {
      Json kept = Json::array();
      for (std::size_t i = 0; i < cs->size(); ++i) {
        Json& c = (*cs)[i];
        const std::string at = pointer + "/components/" + std::to_string(i);
        std::string type;
        if (c.is_object())
          if (auto t = c.find("type"); t != c.end() && t->is_string()) type = t->get<std::string>();
        // A component that is no object, or has no string type, is asked about as "", so the rule
        // decides on malformed entries too.
        if (rules.allowComponent && !rules.allowComponent(type)) {
          Line(at, "object \"" + object + "\": the component type \"" + type +
                       "\" is not allowed in a bundle; left out");
          continue;
        }
        if (c.is_object())
          if (auto f = c.find("fields"); f != c.end()) {
            if (rules.allowField && f->is_object())
              for (auto it = f->begin(); it != f->end();) {
                if (rules.allowField(type, it.key())) {
                  ++it;
                  continue;
                }
                // The line has to be written before the erase, since it.key() is no longer valid
                // afterwards. erase returns the next field, which is why the loop header has no
                // increment.
                Line(at + "/fields/" + it.key(), "object \"" + object + "\": the field " + type +
                                                     "." + it.key() +
                                                     " may not be set in a bundle; left out");
                it = f->erase(it);
              }
            // Runs after the field rule, so calls are only searched for in the fields that were
            // kept.
            Calls(*f, at + "/fields", object);
          }
        kept.push_back(std::move(c));
      }
      *cs = std::move(kept);
    }
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
      for (std::size_t i = 0; i < ch->size(); ++i)
        if (!Node((*ch)[i], pointer + "/children/" + std::to_string(i), object)) return false;
    return true;
  }
};

}  // namespace

// Carries the result from Unpack to Make. An empty fail means success, even if some assets were
// left out and have lines here; names holds just the assets that were written to folder.
struct AssetBundle::Unpacked {
  std::string name;
  std::filesystem::path folder;
  std::vector<std::string> names;
  std::vector<std::string> lines;  // error lines for assets left out
  std::string fail;                // the whole bundle failed
};

// Shared by the Pending handle and the worker's task. If the handle is dropped early, the task's
// reference keeps this alive until unpacking ends, and the destructor then removes the folder.
struct AssetBundle::Pending::State {
  // Set last, with release order, and read with acquire order in isDone. A thread that sees true
  // therefore also sees everything the worker wrote to unpacked, which must not be touched before
  // that.
  std::atomic<bool> done{false};
  Unpacked unpacked;
  bool taken = false;
  // Never taken (its reader gave up): what was unpacked goes.
  ~State() {
    std::error_code ec;
    if (!taken && !unpacked.folder.empty()) std::filesystem::remove_all(unpacked.folder, ec);
  }
};

bool AssetBundle::Pending::isDone() const {
  return state && state->done.load(std::memory_order_acquire);
}

// Gives the bundle once. A call before the read is done, or a second one, returns null with "not
// read". Building it here rather than on the worker means the logging and the AssetDatabase happen
// on the caller's thread.
std::shared_ptr<AssetBundle> AssetBundle::Pending::Take(std::string* why) {
  if (!isDone() || state->taken) {
    if (why) *why = "not read";
    return nullptr;
  }
  // Set before Make, because from here on Make or the finished bundle is responsible for the
  // folder and State's destructor must leave it alone.
  state->taken = true;
  return Make(std::move(state->unpacked), why);
}

// The task holds the shared bytes and its own copies of name and rules, so the caller may let go
// of its own right away. The rule callbacks run on the worker thread and must be fit for that.
AssetBundle::Pending AssetBundle::ReadAsync(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                            const std::string& name, const Rules& rules) {
  Pending p;
  p.state = std::make_shared<Pending::State>();
  auto state = p.state;
  // One worker: bundles unpack one after another, so each sees what the
  // others left in the unpack folder.
  if (!WorkerPool::Named("bundles", 1).Post([state, bytes, name, rules] {
        Unpack(*bytes, name, rules, state->unpacked);
        state->done.store(true, std::memory_order_release);
      })) {
    // The task was not accepted, so nothing else writes to the state. It is completed here as a
    // failure, since isDone would otherwise stay false and a caller polling it would wait forever.
    state->unpacked.name = name;
    state->unpacked.fail = "no worker thread to read it";
    state->done.store(true, std::memory_order_release);
  }
  return p;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Fail(file.string(), "cannot be read");
    return nullptr;
  }
  std::error_code ec;
  // Checked before the file is read into memory. The cap for a bundle's unpacked assets serves
  // here as the cap for the archive file too.
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxTotalBytes) {
    Fail(file.string(),
         ec ? ec.message() : "larger than " + std::to_string(kMaxTotalBytes) + " bytes");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // With a null why, Make logs a failure itself, as the checks above do.
  return LoadFromMemory(bytes, file.string(), nullptr);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(const std::vector<std::uint8_t>& bytes,
                                                         const std::string& name, std::string* why,
                                                         const Rules& rules) {
  Unpacked u;
  Unpack(bytes, name, rules, u);
  return Make(std::move(u), why);
}

// Lines about left-out assets are logged in either case. A failure of the whole bundle goes to why
// when the caller gave one and to the log otherwise, so it is reported once.
std::shared_ptr<AssetBundle> AssetBundle::Make(Unpacked&& u, std::string* why) {
  for (const auto& line : u.lines) Debug::LogError(line);
  if (!u.fail.empty()) {
    if (why)
      *why = u.fail;
    else
      Fail(u.name, u.fail);
    if (!u.folder.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(u.folder, ec);
    }
    return nullptr;
  }
  std::shared_ptr<AssetBundle> b(new AssetBundle());
  b->name_ = std::move(u.name);
  b->names_ = std::move(u.names);
  b->folder_ = std::move(u.folder);
  b->assets_ = std::make_unique<AssetDatabase>(b->folder_);
  return b;
}

// Checks go from cheap to costly: the archive and its manifest are verified before a folder is
// made, so those failures leave nothing on disk. After that point problems with single assets go
// through Skip and the loop continues.
void AssetBundle::Unpack(const std::vector<std::uint8_t>& bytes, const std::string& name,
                         const Rules& rules, Unpacked& out) {
  out.name = name;
  // A whole-bundle failure; the folder made so far goes with it.
  auto Fail = [&out](const std::string&, const std::string& w) { out.fail = w; };
  auto Skip = [&out](const std::string& n, const std::string& w) {
    out.lines.push_back("Asset bundle error: " + n + ": " + w);
  };
  if (bytes.empty()) {
    Fail(name, "empty");
    return;
  }
  std::string unloaded;
  const ZipLibrary* zip = ZipLibrary::Get(unloaded);
  if (!zip) {
    Fail(name, unloaded);
    return;
  }
  zip_error_t zerr;
  zip->error_init(&zerr);
  // The 0 tells libzip not to free the buffer. The archive reads straight from bytes, which must
  // stay alive and unchanged until it is closed.
  zip_source_t* src = zip->source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
  zip_t* za = src ? zip->open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr) : nullptr;
  if (!za) {
    Fail(name, std::string("not a bundle archive (") + zip->error_strerror(&zerr) + ")");
    // A source passes to the archive only when opening succeeds; after a failure it is still ours
    // to free. The error text is read before error_fini releases it.
    if (src) zip->source_free(src);
    zip->error_fini(&zerr);
    return;
  }
  zip->error_fini(&zerr);
  // Closes the archive on every return below. discard drops it without writing anything back.
  struct Closer {
    const ZipLibrary* zip;
    zip_t* za;
    ~Closer() { zip->discard(za); }
  } closer{zip, za};

  if (zip->get_num_entries(za, 0) > static_cast<zip_int64_t>(kMaxEntries)) {
    Fail(name, "more than " + std::to_string(kMaxEntries) + " entries");
    return;
  }
  std::string why, manifestText;
  zip_int64_t mi = zip->name_locate(za, "bundle.json", 0);
  if (mi < 0) {
    Fail(name, "no bundle.json");
    return;
  }
  if (!ReadEntry(*zip, za, mi, 1024 * 1024, manifestText, why)) {
    Fail(name, "bundle.json: " + why);
    return;
  }
  auto doc = ContentFile::Parse(manifestText, why);
  if (!doc || !doc->is_object()) {
    Fail(name, "bundle.json#: expected an object" + (why.empty() ? "" : " (" + why + ")"));
    return;
  }
  auto format = doc->find("format");
  auto version = doc->find("version");
  auto list = doc->find("assets");
  if (format == doc->end() || !format->is_string() || format->get<std::string>() != kFormat) {
    Fail(name, std::string("bundle.json#/format: expected \"") + kFormat + "\"");
    return;
  }
  if (version == doc->end() || !version->is_number_integer() ||
      version->get<long long>() != kVersion) {
    Fail(name, "bundle.json#/version: expected " + std::to_string(kVersion));
    return;
  }
  if (list == doc->end() || !list->is_array()) {
    Fail(name, "bundle.json#/assets: expected a list of asset names");
    return;
  }

  out.folder = MakeFolder(rules.unpackInto);
  if (out.folder.empty()) {
    Fail(name, "no temporary folder to unpack into");
    return;
  }
  // What this bundle may unpack: its own cap, and what the shared folder has left.
  std::uint64_t room = kMaxTotalBytes;
  // The cap covers the whole shared folder. With a cap of 100 MB and 70 MB already there, this
  // bundle gets 30 MB; when the folder is at or over the cap, room is 0 rather than a wrapped
  // unsigned value.
  if (rules.unpackCap > 0 && !rules.unpackInto.empty()) {
    const std::uint64_t used = FolderBytes(rules.unpackInto);
    room = std::min<std::uint64_t>(room, used >= rules.unpackCap ? 0 : rules.unpackCap - used);
  }
  std::size_t total = 0;
  std::uint64_t pixels = 0;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = "bundle.json#/assets/" + std::to_string(i) + ": ";
    const Json& j = (*list)[i];
    if (!j.is_string()) {
      Skip(name, at + "expected an asset name");
      continue;
    }
    std::string asset = j.get<std::string>();
    if (!ContentFile::IsSafePath(asset) || asset == "bundle.json") {
      Skip(name, at + "unsafe asset name \"" + asset + "\"");
      continue;
    }
    const Kind kind = KindOf(asset);
    if (kind == Kind::None) {
      Skip(name, at + "\"" + asset + "\" is of no asset kind a bundle may hold");
      continue;
    }
    // Compares with the assets already unpacked, so a name whose earlier listing was skipped is
    // tried again.
    if (std::find(out.names.begin(), out.names.end(), asset) != out.names.end()) {
      Skip(name, at + "\"" + asset + "\" listed twice");
      continue;
    }
    zip_int64_t idx = zip->name_locate(za, ("assets/" + asset).c_str(), 0);
    std::string bytes2;
    if (idx < 0) {
      Skip(name, at + "\"" + asset + "\" is not in the archive");
      continue;
    }
    // The limit is the smaller of the cap per asset and what the bundle has left. With a room of
    // 100 bytes and 90 used, the next asset may have 10. Once nothing is left, only empty entries
    // still pass.
    const std::uint64_t left = std::min<std::uint64_t>(room, kMaxTotalBytes);
    const std::size_t limit = static_cast<std::size_t>(
        std::min<std::uint64_t>(kMaxAssetBytes, left > total ? left - total : 0));
    if (!ReadEntry(*zip, za, idx, limit, bytes2, why)) {
      Skip(name, at + "\"" + asset + "\": " + why);
      continue;
    }
    if (kind == Kind::Texture) {
      std::uint64_t p = 0;
      if (!PngSize(bytes2, p)) {
        Skip(name, at + "\"" + asset + "\" is no PNG picture");
        continue;
      }
      // The budget is shared by all pictures of the bundle and measured in pixels, because a small
      // PNG can decode to a very large image. A picture that doesn't fit is skipped without using
      // any of it, so a smaller one later may still be taken.
      if (pixels + p > kMaxPixels) {
        Skip(name, at + "\"" + asset + "\": the bundle's pictures would hold more than " +
                       std::to_string(kMaxPixels) + " pixels");
        continue;
      }
      pixels += p;
    }
    if (kind == Kind::Sound) {
      // A few bytes of compressed silence may declare hours at any rate.
      std::uint64_t n = 0;
      // A sound libsndfile can't read is not refused here: it is unpacked, and the problem is left
      // to whoever loads it.
      if (SoundSamples(bytes2, n) && n > kMaxSoundSamples) {
        Skip(name, at + "\"" + asset + "\" declares " + std::to_string(n) + " samples, more than " +
                       std::to_string(kMaxSoundSamples));
        continue;
      }
    }
    if (kind == Kind::Template) {
      std::string perr;
      auto t = ContentFile::Parse(bytes2, perr);
      if (t) {
        TemplateFilter filter{rules, out.lines, name + ": " + asset + "#"};
        if (!filter.Node(*t, "", "")) {
          Skip(name, at + "\"" + asset + "\" holds more than " +
                         std::to_string(kMaxTemplateObjects) + " objects");
          continue;
        }
        // The object limit holds for every template that parses, but the text is rewritten only
        // when a rule may have changed it. Without rules the file is unpacked byte for byte.
        if (rules.allowComponent || rules.allowCall || rules.allowField) bytes2 = t->dump();
      }
      // A template that does not parse is reported by its loader, where it is used.
    }
    total += bytes2.size();
    auto path = out.folder / asset;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes2.data(), static_cast<std::streamsize>(bytes2.size()));
    if (!file) {
      Skip(name, at + "\"" + asset + "\" could not be unpacked");
      continue;
    }
    // Added only after the write succeeded, so a name in the list has its file. Contains and
    // LoadAsset depend on this list.
    out.names.push_back(asset);
  }
}

// The database goes first, as it is rooted in the folder that is removed next.
AssetBundle::~AssetBundle() {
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

// Each refusal is logged and gives null. The name must be one the manifest listed and Unpack
// accepted, and its kind must fit the type, before the database is asked at all.
std::shared_ptr<void> AssetBundle::LoadAsset(const std::string& assetName, std::type_index type) {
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

// Remembers each copy so that Unload(true) can destroy it. Objects made from the template by other
// means are not tracked here.
GameObject* AssetBundle::Instantiate(const std::string& assetName, Transform* parent) {
  auto t = LoadAsset<Template>(assetName);
  if (!t) return nullptr;
  GameObject* copy = t->Instantiate(parent);
  if (copy) copies_.emplace_back(copy);
  return copy;
}

// Leaves out copies that are already gone or waiting to be destroyed, so Unload does not destroy
// an object twice.
std::vector<GameObject*> AssetBundle::LoadedObjects() const {
  std::vector<GameObject*> out;
  for (const auto& r : copies_)
    if (r && !r->destroyRequested()) out.push_back(r.get());
  return out;
}

// Copies are destroyed before copies_ is cleared, since LoadedObjects reads that list; without a
// current Engine they are left as they are. Afterwards LoadAsset refuses every request, while
// Contains still answers from the name list and the folder stays until the destructor.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (unloadAllLoadedObjects && Engine::HasCurrent())
    for (GameObject* go : LoadedObjects()) engine::Destroy(go);
  copies_.clear();
  assets_.reset();
  unloaded_ = true;
}

}  // namespace engine
