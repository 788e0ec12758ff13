#pragma once
// WebRequest: one GET of an http(s) or "file://" URL on libcurl, run by a
// small pool of transfer workers and polled from the main thread (a frame
// task waits until isDone()). Every transfer is bounded: a body larger than
// maxBytes and a transfer longer than timeoutMs end it with an error text, and
// at most kMaxTransfers run at once (the rest wait in order), so the limits
// hold across all requests together.
// Only http, https and file URLs are fetched; redirects go to http(s) only.
//
//   auto req = engine::WebRequest::Get(url);
//   co_yield engine::WaitUntil{[req] { return req->isDone(); }};
//   if (req->error().empty()) use(req->data());
//
// Results are read on the main thread once isDone() is true; before that they
// are empty. Dropping the last handle aborts a running transfer without
// waiting for it (the worker sees the abort within its next progress tick).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetBundle;

class WebRequest {
 public:
  /// Transfers that run at once, process-wide.
  static constexpr int kMaxTransfers = 4;
  /// Reads of "file://" URLs that run at once, beside those.
  static constexpr int kMaxFileTransfers = 2;

  struct Limits {
    std::size_t maxBytes = 32u * 1024u * 1024u;
    long timeoutMs = 30000;
    long connectTimeoutMs = 10000;
  };

  /// Starts a GET of url now, with the default limits.
  static std::shared_ptr<WebRequest> Get(const std::string& url);
  static std::shared_ptr<WebRequest> Get(const std::string& url, const Limits& limits);
  /// The limits new requests get (process-wide; tests lower them).
  static Limits& defaultLimits();

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  /// True once the transfer ended, whatever the outcome.
  bool isDone() const;
  /// "" on success; the reason otherwise (also an HTTP status of 400 or more).
  const std::string& error() const;
  /// The body as text (bytes as they came) and as bytes.
  std::string text() const;
  const std::vector<std::uint8_t>& data() const;
  /// The URL asked for.
  const std::string& url() const { return url_; }
  /// The HTTP status (0 for file URLs and failures before an answer).
  long responseCode() const;
  /// The body read as an asset bundle (made once, on first call); null when the
  /// request failed or the body is no bundle: one error line, or the reason in
  /// why when given.
  std::shared_ptr<AssetBundle> assetBundle(std::string* why = nullptr);
  /// Asks the worker to stop; the request becomes done with an error.
  void Abort();

  struct State;

 private:
  explicit WebRequest(std::string url);
  std::string url_;
  std::shared_ptr<State> state_;
  std::shared_ptr<AssetBundle> bundle_;
  bool bundleTried_ = false;
  std::string bundleError_;
};

}  // namespace engine
