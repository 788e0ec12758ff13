/*
 * Keeps process-wide settings and hooks in one AppState, reached through A(), which the getters
 * and setters read and write directly. The locale, the network state and the default data folder
 * are asked of the system only while nothing set here takes their place. Links and pictures share
 * one path: they are recorded, then given to the installed handler or else to the system. Links
 * alone must first pass AllowedUrl.
 */
#include "engine/services/Application.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

#include "engine/BuildSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/services/SystemServices.h"

namespace engine {
namespace {
struct AppState {
  // Empty until it is set or first asked for; persistentDataPath() then fills in the default.
  std::filesystem::path dataPath;
  std::filesystem::path contentPath = build::kContentDir;
  bool editor = false;
  int targetFrameRate = 60;
  bool keepScreenOn = false;
  std::string languageOverride;
  // A flag of its own, because NotReachable is also a value that can be forced.
  bool reachabilityForced = false;
  NetworkReachability reachability = NetworkReachability::NotReachable;
  std::function<void(const std::string&)> urlHandler;
  std::vector<std::string> opened;
  std::function<void(const std::string&)> pictureHandler;
  std::vector<std::string> shared;
};
AppState& A() {
  static AppState s;
  return s;
}

// A mail link may carry a subject and a body, nothing else: "attach=",
// "cc=" and the like would let a link send more than the child sees.
bool AllowedMailQuery(const std::string& url) {
  auto q = url.find('?');
  if (q == std::string::npos) return true;
  std::size_t start = q + 1;
  // Each turn checks one piece between "&" signs. "?subject=Hi&cc=x" gives the keys "subject",
  // then "cc", which is refused. The test is <=, so an empty last piece, as after a closing "&",
  // is looked at too and refused for its empty key.
  while (start <= url.size()) {
    std::size_t end = url.find('&', start);
    if (end == std::string::npos) end = url.size();
    // The key ends at "=" only if that comes before the piece does; a piece without "=" is a key
    // as a whole.
    std::string key =
        url.substr(start, url.find('=', start) < end ? url.find('=', start) - start : end - start);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key != "subject" && key != "body") return false;
    start = end + 1;
  }
  return true;
}

bool AllowedUrl(const std::string& url) {
  // Read as unsigned char, so the bytes of UTF-8 text (0x80 and up) are not taken for negative
  // values and refused as control characters.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  // Schemes are case-insensitive: "HTTP://" is a web link too.
  auto starts = [&](const char* p) {
    const std::size_t n = std::char_traits<char>::length(p);
    if (url.size() < n) return false;
    // Only the link is lowered, so the prefixes passed in must be lower case already.
    for (std::size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  if (starts("mailto:")) return AllowedMailQuery(url);
  // The phone stores' own schemes: "market:" (Android), "itms-apps:" (iOS).
  return starts("http://") || starts("https://") || starts("market:") || starts("itms-apps:");
}
}  // namespace

std::string Application::persistentDataPath() {
  auto& a = A();
  if (a.dataPath.empty()) {
    a.dataPath = system::DefaultDataPath();
  }
  std::error_code ec;
  // Made on every call, not just the first, so a folder set later or deleted meanwhile is created
  // again.
  std::filesystem::create_directories(a.dataPath, ec);
  auto s = a.dataPath.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();  // callers append "/album/"
  return s;
}
void Application::persistentDataPath(const std::filesystem::path& p) {
  A().dataPath = p;
}
std::string Application::contentPath() {
  return A().contentPath.string();
}
void Application::contentPath(const std::filesystem::path& p) {
  // Made absolute once, so every loader resolves from the same root whatever
  // the working folder (a relative root would be prefixed twice).
  std::error_code ec;
  // An empty path stays empty instead of going through absolute. If absolute fails, the path is
  // stored as it was given.
  auto abs = p.empty() ? p : std::filesystem::absolute(p, ec);
  A().contentPath = ec ? p : abs.lexically_normal();
}

SystemLanguage Application::systemLanguage() {
  auto& a = A();
  // The override wins; without one the device is asked anew on each call, so the answer is not
  // cached.
  if (!a.languageOverride.empty()) return LanguageFromLocale(a.languageOverride);
  const std::string code = system::PreferredLocale();
  return code.empty() ? SystemLanguage::English : LanguageFromLocale(code);
}
void Application::systemLanguage(const std::string& code) {
  A().languageOverride = code;
}

NetworkReachability Application::internetReachability() {
  auto& a = A();
  if (a.reachabilityForced) return a.reachability;
  const bool up = system::NetworkUp();
  // An interface that is up is reported as a local network, never as carrier data.
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
void Application::internetReachability(NetworkReachability forced) {
  A().reachabilityForced = true;
  A().reachability = forced;
}
void Application::ClearReachabilityOverride() {
  A().reachabilityForced = false;
}

void Application::OpenURL(const std::string& url) {
  if (!AllowedUrl(url)) {
    Debug::LogError(
        "Application::OpenURL refused a link that is not http, https, mailto or a store link");
    return;
  }
  auto& a = A();
  // Recorded before the handler runs, so a handler that looks at openedURLs() finds this link
  // there. Refused links are not recorded.
  a.opened.push_back(url);
  if (a.urlHandler)
    a.urlHandler(url);
  else
    system::OpenUrl(url);
}
void Application::urlHandler(std::function<void(const std::string&)> handler) {
  A().urlHandler = std::move(handler);
}
const std::vector<std::string>& Application::openedURLs() {
  return A().opened;
}

void Application::SharePicture(const std::string& file) {
  auto& a = A();
  a.shared.push_back(file);
  if (a.pictureHandler)
    a.pictureHandler(file);
  else
    system::SharePicture(file);
}
void Application::pictureHandler(std::function<void(const std::string&)> handler) {
  A().pictureHandler = std::move(handler);
}
const std::vector<std::string>& Application::sharedPictures() {
  return A().shared;
}

void Application::Quit() {
  // Does nothing when no engine is current.
  if (Engine::HasCurrent()) Engine::Current().Quit();
}
bool Application::isEditor() {
  return A().editor;
}
void Application::isEditor(bool on) {
  A().editor = on;
}
int Application::targetFrameRate() {
  return A().targetFrameRate;
}
void Application::targetFrameRate(int fps) {
  A().targetFrameRate = fps;
}

bool Application::keepScreenOn() {
  return A().keepScreenOn;
}

void Application::keepScreenOn(bool on) {
  A().keepScreenOn = on;
}

// dataPath and contentPath are left alone. The forced reachability value may stay too, since it is
// read only while reachabilityForced is set.
void Application::ResetServices() {
  auto& a = A();
  a.editor = false;
  a.targetFrameRate = 60;
  a.keepScreenOn = false;
  a.languageOverride.clear();
  a.reachabilityForced = false;
  a.urlHandler = nullptr;
  a.opened.clear();
  a.pictureHandler = nullptr;
  a.shared.clear();
}

}  // namespace engine
