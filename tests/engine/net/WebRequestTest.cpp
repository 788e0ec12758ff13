// WebRequest against a real HTTP server on 127.0.0.1 and against local files.
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "tests/engine/net/HttpTestServer.h"

using engine::WebRequest;
using fablewick::testing::HttpTestServer;

namespace {

// Polls like a frame would, with a bound far above what any case needs.
bool WaitDone(const std::shared_ptr<WebRequest>& r, double seconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!r->isDone() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Asks once more instead of reporting the timeout, so a request that finishes during the last
  // sleep still counts as done.
  return r->isDone();
}

// A behaviour that fetches url in a frame task, as game code does.
class Fetcher : public engine::Behaviour {
 public:
  std::string url, body, error;
  bool finished = false;
  void Fetch() { StartCoroutine(Run(engine::Ref<Fetcher>(this), url)); }

 private:
  // Static, with self and url taken by value: a coroutine copies its parameters into its frame,
  // where they outlive the call to Fetch, whereas a plain this pointer could dangle while the task
  // is suspended.
  static engine::FrameTask Run(engine::Ref<Fetcher> self, std::string url) {
    auto req = WebRequest::Get(url);
    // The predicate holds its own shared_ptr, so the request stays alive for as long as something
    // may still poll it.
    engine::WaitUntil wait{[req] { return req->isDone(); }};
    co_yield wait;
    // The component may be destroyed while the task waits, so the reference is tested again before
    // its fields are written.
    if (!self) co_return;
    self->body = req->text();
    self->error = req->error();
    self->finished = true;
  }
};

}  // namespace

TEST(WebRequest, AFrameTaskWaitsForTheBodyOfARealServer) {
  HttpTestServer server;
  ASSERT_TRUE(server.running()) << server.startError();
  server.Put("list.txt", "hello\nworld\n");
  engine::testing::World world;
  Fetcher* f = nullptr;
  world.LoadScene("Net", [&](engine::Scene&) {
    f = engine::GameObject::New("Fetcher")->AddComponent<Fetcher>();
  });
  f->url = server.url() + "list.txt";
  f->Fetch();
  // The sleep gives the server real time to answer, as frames alone could pass faster than the
  // network. 2000 rounds of at least 1 ms allow 2 s or more before the test gives up.
  for (int i = 0; i < 2000 && !f->finished; ++i) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(f->finished);
  EXPECT_EQ(f->error, "");
  EXPECT_EQ(f->body, "hello\nworld\n");
  // The task polled over possibly many frames, yet the server must have seen a single GET: waiting
  // may not send the request again.
  EXPECT_EQ(server.Requests("/list.txt"), 1);
}

TEST(WebRequest, BodyAsBytesAndTheUrlAsked) {
  HttpTestServer server;
  ASSERT_TRUE(server.running()) << server.startError();
  // The length is given because the literal holds a zero byte, where a C string would end after
  // "a". The byte 0xff is not valid UTF-8, so treating the body as text on the way would show.
  std::string bin("a\0b\xff", 4);
  server.Put("b.bin", bin);
  auto r = WebRequest::Get(server.url() + "b.bin");
  ASSERT_TRUE(WaitDone(r));
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->data(), std::vector<std::uint8_t>(bin.begin(), bin.end()));
  EXPECT_EQ(r->url(), server.url() + "b.bin");
  EXPECT_EQ(r->responseCode(), 200);
}

TEST(WebRequest, FailuresGiveAnErrorTextAndNoBody) {
  HttpTestServer server;
  ASSERT_TRUE(server.running()) << server.startError();
  // 5000 bytes against the cap of 1000 set below, so the body is well over the limit and not a
  // borderline case.
  server.Put("big.txt", std::string(5000, 'x'));
  WebRequest::Limits small;
  small.maxBytes = 1000;
  WebRequest::Limits quick;
  quick.timeoutMs = 300;
  struct Case {
    const char* name;
    std::string url;
    WebRequest::Limits limits;
    std::string errorHas;
  } cases[] = {
      {"missing on the server", server.url() + "nothing.txt", {}, "404"},
      {"larger than the cap", server.url() + "big.txt", small, "larger than 1000 bytes"},
      {"slower than the cap", server.url() + "__stall/x", quick, "timed out"},
      {"missing local file", "file:///nonexistent/fablewick/none.txt", {}, ""},
      {"scheme not allowed", "ftp://127.0.0.1/x", {}, ""},
      {"control character", server.url() + "a\nb", {}, "malformed URL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto start = std::chrono::steady_clock::now();
    // The clock starts before Get, so time spent inside the call counts towards the bound as well
    // as time spent waiting.
    auto r = WebRequest::Get(c.url, c.limits);
    ASSERT_TRUE(WaitDone(r));
    EXPECT_NE(r->error(), "");
    EXPECT_NE(r->error().find(c.errorHas), std::string::npos) << r->error();
    EXPECT_TRUE(r->data().empty());
    // 5 s lies between the 300 ms limit and the server's 30 s stall, so a request that sat out the
    // stall could not pass.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

TEST(WebRequest, ReadsFileUrls) {
  engine::testing::World world;
  auto file = world.dataPath() / "local.txt";
  // The unnamed stream is closed at the semicolon, so the text is in the file before the request
  // opens it.
  std::ofstream(file) << "cached";
  auto r = WebRequest::Get("file://" + file.string());
  ASSERT_TRUE(WaitDone(r));
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->text(), "cached");
}

TEST(WebRequest, DroppingARunningRequestDoesNotWaitForIt) {
  HttpTestServer server;
  ASSERT_TRUE(server.running()) << server.startError();
  auto start = std::chrono::steady_clock::now();
  {
    // This is the test's one handle to the request, and it is released at the end of the inner
    // block while the server still sleeps. The clock is read after that, so a destructor that
    // waited for the 30 s stall would break the 1 s bound.
    auto r = WebRequest::Get(server.url() + "__stall/y");
    EXPECT_FALSE(r->isDone());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}
