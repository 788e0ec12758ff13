// WebRequest on libcurl's easy interface, run by a small pool of transfer
// workers (kMaxTransfers): however many requests a server provokes, at most
// that many bodies are held and threads run; the others wait their turn, and
// their time limit starts when they begin. The worker and the handle share a
// State; whichever goes last frees it, so dropping a request never blocks the
// main thread (a request dropped before it began is never made). The worker
// publishes its results with one release store of `done`, read with acquire.
#include "engine/net/WebRequest.h"

#include <utility>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Debug.h"
#include "engine/net/CurlLibrary.h"
#include "engine/services/WorkerPool.h"

namespace engine {

struct WebRequest::State {
  std::string url;
  Limits limits;
  std::atomic<bool> abort{false};
  std::atomic<bool> done{false};
  // Written by the worker before done, read by the main thread after.
  std::vector<std::uint8_t> body;
  std::string error;
  long status = 0;
  bool tooLarge = false;
};

namespace {

std::size_t OnBody(char* ptr, std::size_t size, std::size_t n, void* user) {
  auto* s = static_cast<WebRequest::State*>(user);
  std::size_t bytes = size * n;
  if (s->body.size() + bytes > s->limits.maxBytes) {
    s->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  s->body.insert(s->body.end(), ptr, ptr + bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* s = static_cast<WebRequest::State*>(user);
  return s->abort.load() ? 1 : 0;
}

void Run(std::shared_ptr<WebRequest::State> s) {
  if (s->abort.load()) {
    s->error = "aborted";
    s->done.store(true, std::memory_order_release);
    return;
  }
  // Already loaded by Get: this only fetches the table.
  std::string why;
  const CurlLibrary* lib = CurlLibrary::Get(why);
  if (!lib) {
    s->error = why;
    s->done.store(true, std::memory_order_release);
    return;
  }
  CURL* curl = lib->easy_init();
  if (!curl) {
    s->error = "cannot start a transfer";
    s->done.store(true, std::memory_order_release);
    return;
  }
  char errbuf[CURL_ERROR_SIZE] = {0};
  lib->easy_setopt(curl, CURLOPT_URL, s->url.c_str());
  lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib->easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  lib->easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, s->limits.timeoutMs);
  lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, s->limits.connectTimeoutMs);
  lib->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s->limits.maxBytes));
  lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  lib->easy_setopt(curl, CURLOPT_WRITEDATA, s.get());
  lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  lib->easy_setopt(curl, CURLOPT_XFERINFODATA, s.get());
  lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  lib->easy_setopt(curl, CURLOPT_USERAGENT, "Fablewick");
  CURLcode rc = lib->easy_perform(curl);
  lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &s->status);
  if (rc != CURLE_OK) {
    if (s->tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
      s->error = "the answer is larger than " + std::to_string(s->limits.maxBytes) + " bytes";
    else if (rc == CURLE_ABORTED_BY_CALLBACK)
      s->error = "aborted";
    else
      s->error = errbuf[0] ? errbuf : lib->easy_strerror(rc);
    s->body.clear();
  }
  lib->easy_cleanup(curl);
  s->done.store(true, std::memory_order_release);
}

}  // namespace

WebRequest::Limits& WebRequest::defaultLimits() {
  static Limits limits;
  return limits;
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
  return Get(url, defaultLimits());
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const Limits& limits) {
  std::shared_ptr<WebRequest> r(new WebRequest(url));
  r->state_ = std::make_shared<State>();
  r->state_->url = url;
  r->state_->limits = limits;
  // Control characters in a URL never reach the library.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) {
      r->state_->error = "malformed URL";
      r->state_->done.store(true, std::memory_order_release);
      return r;
    }
  // The library is loaded and started on the caller's thread, by the first
  // request only (some milliseconds, once). Started on the worker, its TLS
  // library's start raced the process's exit clean-up when a program ended
  // right after its first request, and crashed it.
  std::string why;
  if (!CurlLibrary::Get(why)) {
    r->state_->error = why;
    r->state_->done.store(true, std::memory_order_release);
    return r;
  }
  // Local files have a pool of their own: the cache is read at once even
  // while slow servers hold every transfer worker.
  auto state = r->state_;
  const bool local = url.rfind("file://", 0) == 0;
  WorkerPool& pool = local ? WorkerPool::Named("file transfers", kMaxFileTransfers)
                           : WorkerPool::Named("transfers", kMaxTransfers);
  if (!pool.Post([state] { Run(state); })) {
    r->state_->error = "cannot start a worker thread";
    r->state_->done.store(true, std::memory_order_release);
  }
  return r;
}

WebRequest::~WebRequest() {
  Abort();
}

void WebRequest::Abort() {
  if (state_) state_->abort.store(true);
}

bool WebRequest::isDone() const {
  return state_->done.load(std::memory_order_acquire);
}

const std::string& WebRequest::error() const {
  static const std::string none;
  return isDone() ? state_->error : none;
}

std::string WebRequest::text() const {
  const auto& d = data();
  return std::string(d.begin(), d.end());
}

const std::vector<std::uint8_t>& WebRequest::data() const {
  static const std::vector<std::uint8_t> none;
  return isDone() ? state_->body : none;
}

long WebRequest::responseCode() const {
  return isDone() ? state_->status : 0;
}

std::shared_ptr<AssetBundle> WebRequest::assetBundle(std::string* why) {
  if (!isDone()) return nullptr;
  if (!bundleTried_) {
    bundleTried_ = true;
    if (!state_->error.empty())
      bundleError_ = state_->error;
    else
      bundle_ = AssetBundle::LoadFromMemory(state_->body, url_, why ? &bundleError_ : nullptr);
  }
  if (why) *why = bundleError_;
  return bundle_;
}

}  // namespace engine
