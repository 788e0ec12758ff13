// FTPHelper against a real FTP server on 127.0.0.1 (pyftpdlib), started and
// stopped by each test's fixture.
#include "src/ftp/FTPHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/testing/World.h"
#include "tests/src/ftp/FtpTestServer.h"

namespace fs = std::filesystem;
using Corvale::Tools::FTPHelper;
using Strings = std::vector<std::string>;

namespace {

constexpr const char* kUser = "painter";
constexpr const char* kPassword = "Pw-7u!x9q";
constexpr const char* kWrongPassword = "Wr0ng-Pw-42";
// Pieces of passwords written into host URLs or holding a "/": none may reach a log line.
const std::vector<std::string> kSecretPieces = {"H0st", "Secr3t", "painter:"};

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Longer than the copy buffer, with every byte value (a text-mode transfer
// would rewrite the line ends).
std::string BinaryContent() {
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>((i * 7 + i / 256) % 256);
  return bytes + "\r\n\n\r";
}

class FTPHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.running()) << server.startError(); }

  void TearDown() override {
    for (const auto& line : world.log()) {
      EXPECT_EQ(line.text.find(kPassword), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find(kWrongPassword), std::string::npos) << line.text;
    }
  }

  fs::path Remote(const std::string& name) const { return server.root() / name; }
  fs::path Local(const std::string& name) const { return world.dataPath() / name; }

  engine::testing::World world;
  fablewick::testing::FtpTestServer server{kUser, kPassword};
  FTPHelper ftp{server.url(), kUser, kPassword};
};

TEST_F(FTPHelperTest, SimpleListingGivesNamesThenOneEmptyString) {
  WriteFile(Remote("a.txt"), "a");
  WriteFile(Remote("b.txt"), "b");
  EXPECT_EQ(ftp.DirectoryListSimple(""), (Strings{"a.txt", "b.txt", ""}));
  EXPECT_TRUE(world.Errors().empty());
}

TEST_F(FTPHelperTest, EmptyFolderGivesOneEmptyStringAndALogLine) {
  fs::create_directory(Remote("sub"));
  EXPECT_EQ(ftp.DirectoryListSimple(""), (Strings{"sub", ""}));
  EXPECT_EQ(ftp.DirectoryListSimple("sub"), Strings{""});
  EXPECT_EQ(ftp.DirectoryListDetailed("sub/"), Strings{""});
  EXPECT_EQ(world.LogCount("the listing is empty"), 2);
  EXPECT_TRUE(world.Errors().empty());
}

TEST_F(FTPHelperTest, ListingsOfASubfolder) {
  fs::create_directory(Remote("sub"));
  WriteFile(Remote("top.txt"), "top");
  WriteFile(Remote("sub/c.txt"), "12345");
  EXPECT_EQ(ftp.DirectoryListSimple("sub"), (Strings{"c.txt", ""}));
  Strings detailed = ftp.DirectoryListDetailed("sub");
  ASSERT_EQ(detailed.size(), 2u);
  EXPECT_EQ(detailed[0].front(), '-');  // a file's mode column
  EXPECT_TRUE(detailed[0].ends_with(" c.txt")) << detailed[0];
  EXPECT_NE(detailed[0].find(" 5 "), std::string::npos) << "the size column: " << detailed[0];
  EXPECT_EQ(detailed[1], "");
  // The connection kept from the subfolder listing does not change where the
  // next listing starts.
  EXPECT_EQ(ftp.DirectoryListSimple(""), (Strings{"sub", "top.txt", ""}));
}

TEST_F(FTPHelperTest, ListingLinesAreSplitAgainAtBars) {
  WriteFile(Remote("x|y.txt"), "");
  EXPECT_EQ(ftp.DirectoryListSimple(""), (Strings{"x", "y.txt", ""}));
}

TEST_F(FTPHelperTest, DownloadReplacesALongerLocalFileEntirely) {
  WriteFile(Remote("new.txt"), "new");
  WriteFile(Local("file.txt"), "a much longer old content");
  EXPECT_TRUE(ftp.Download("new.txt", Local("file.txt").string()));
  EXPECT_EQ(ReadFile(Local("file.txt")), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(world.dataPath()), fs::directory_iterator()), 1)
      << "no partial file left behind";
}

TEST_F(FTPHelperTest, DownloadIsByteExactAcrossManyBuffers) {
  fs::create_directory(Remote("sub"));
  WriteFile(Remote("sub/data.bin"), BinaryContent());
  EXPECT_TRUE(ftp.Download("sub/data.bin", Local("data.bin").string()));
  EXPECT_EQ(ReadFile(Local("data.bin")), BinaryContent());
}

TEST_F(FTPHelperTest, DownloadOfAnEmptyFileEmptiesTheLocalFile) {
  WriteFile(Remote("empty.txt"), "");
  WriteFile(Local("file.txt"), "old");
  EXPECT_TRUE(ftp.Download("empty.txt", Local("file.txt").string()));
  EXPECT_TRUE(fs::exists(Local("file.txt")));
  EXPECT_EQ(ReadFile(Local("file.txt")), "");
}

TEST_F(FTPHelperTest, FailedDownloadKeepsTheLocalFile) {
  WriteFile(Local("file.txt"), "keep me");
  EXPECT_FALSE(ftp.Download("missing.txt", Local("file.txt").string()));
  EXPECT_EQ(ReadFile(Local("file.txt")), "keep me");
  EXPECT_EQ(std::distance(fs::directory_iterator(world.dataPath()), fs::directory_iterator()), 1);
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find("RETR " + server.url() + "/missing.txt failed"),
            std::string::npos)
      << world.Errors()[0];
  EXPECT_NE(world.Errors()[0].find("550"), std::string::npos) << "the server's reply is kept";

  WriteFile(Remote("there.txt"), "x");
  EXPECT_FALSE(ftp.Download("there.txt", Local("no-such-folder/file.txt").string()));
  EXPECT_EQ(world.Errors().size(), 2u);
}

TEST_F(FTPHelperTest, UploadSendsTheWholeFile) {
  fs::create_directory(Remote("sub"));
  WriteFile(Local("data.bin"), BinaryContent());
  EXPECT_TRUE(ftp.Upload("sub/data.bin", Local("data.bin").string()));
  EXPECT_EQ(ReadFile(Remote("sub/data.bin")), BinaryContent());
  WriteFile(Local("data.bin"), "short");
  EXPECT_TRUE(ftp.Upload("sub/data.bin", Local("data.bin").string()));
  EXPECT_EQ(ReadFile(Remote("sub/data.bin")), "short");
  EXPECT_TRUE(world.Errors().empty());
}

TEST_F(FTPHelperTest, UploadOfAMissingLocalFileLogsAndSendsNothing) {
  WriteFile(Remote("keep.txt"), "remote content");
  EXPECT_FALSE(ftp.Upload("keep.txt", Local("missing.txt").string()));
  EXPECT_FALSE(ftp.Upload("new.txt", Local("missing.txt").string()));
  EXPECT_FALSE(ftp.Upload("new.txt", world.dataPath().string()));  // a folder, not a file
  EXPECT_EQ(ReadFile(Remote("keep.txt")), "remote content");
  EXPECT_FALSE(fs::exists(Remote("new.txt")));
  ASSERT_EQ(world.Errors().size(), 3u);
  EXPECT_NE(world.Errors()[0].find("cannot read the local file"), std::string::npos);
  EXPECT_EQ(server.ServerLog().find("logged in"), std::string::npos) << "never connected";
}

TEST_F(FTPHelperTest, CommandsChangeTheServersFolder) {
  fs::create_directory(Remote("sub"));
  WriteFile(Remote("a.txt"), "a");
  WriteFile(Remote("top.txt"), "root");
  WriteFile(Remote("sub/top.txt"), "sub");
  WriteFile(Remote("sub/c.txt"), "c");

  EXPECT_TRUE(ftp.CreateDirectory("made"));
  EXPECT_TRUE(fs::is_directory(Remote("made")));
  EXPECT_TRUE(ftp.CreateDirectory("sub/deeper"));
  EXPECT_TRUE(fs::is_directory(Remote("sub/deeper")));

  EXPECT_TRUE(ftp.Rename("a.txt", "b.txt"));
  EXPECT_FALSE(fs::exists(Remote("a.txt")));
  EXPECT_EQ(ReadFile(Remote("b.txt")), "a");
  // The new name is a name inside the file's own folder.
  EXPECT_TRUE(ftp.Rename("sub/c.txt", "d.txt"));
  EXPECT_EQ(ReadFile(Remote("sub/d.txt")), "c");
  EXPECT_FALSE(fs::exists(Remote("d.txt")));

  // After working in "sub", a path without a folder is again from the login folder.
  EXPECT_TRUE(ftp.Delete("top.txt"));
  EXPECT_FALSE(fs::exists(Remote("top.txt")));
  EXPECT_TRUE(fs::exists(Remote("sub/top.txt")));
  EXPECT_TRUE(ftp.Delete("sub/top.txt"));
  EXPECT_FALSE(fs::exists(Remote("sub/top.txt")));
  EXPECT_TRUE(world.Errors().empty());
}

TEST_F(FTPHelperTest, RefusedCommandsLogOneLineEach) {
  fs::create_directory(Remote("made"));
  EXPECT_FALSE(ftp.Delete("missing.txt"));
  EXPECT_FALSE(ftp.Rename("missing.txt", "other.txt"));
  EXPECT_FALSE(ftp.CreateDirectory("made"));
  EXPECT_FALSE(ftp.CreateDirectory("no/such/parent"));
  EXPECT_EQ(world.Errors().size(), 4u);
  EXPECT_TRUE(fs::is_directory(Remote("made")));
}

TEST_F(FTPHelperTest, QueriesGiveTheTextOfTheServersAnswer) {
  fs::create_directory(Remote("sub"));
  WriteFile(Remote("sub/f.txt"), "12345");
  // 2024-01-02 03:04:05 UTC
  auto when = std::chrono::file_clock::from_sys(std::chrono::sys_seconds{
      std::chrono::sys_days{std::chrono::year{2024} / 1 / 2} + std::chrono::hours{3} +
      std::chrono::minutes{4} + std::chrono::seconds{5}});
  fs::last_write_time(Remote("sub/f.txt"), when);

  EXPECT_EQ(ftp.GetFileCreatedDateTime("sub/f.txt"), "20240102030405");
  EXPECT_EQ(ftp.GetFileSize("sub/f.txt"), std::optional<std::string>("5"));
  WriteFile(Remote("big.bin"), BinaryContent());
  EXPECT_EQ(ftp.GetFileSize("big.bin"), std::to_string(BinaryContent().size()));
  EXPECT_TRUE(world.Errors().empty());

  EXPECT_EQ(ftp.GetFileCreatedDateTime("missing.txt"), "");
  EXPECT_EQ(ftp.GetFileSize("missing.txt"), std::optional<std::string>(""));
  EXPECT_EQ(world.Errors().size(), 2u);
}

TEST_F(FTPHelperTest, PathsAreNamesNotUrlSyntax) {
  const std::string name = "a b#c?d%41;type=a.txt";
  WriteFile(Remote(name), "line\r\n");
  EXPECT_EQ(ftp.DirectoryListSimple(""), (Strings{name, ""}));
  EXPECT_TRUE(ftp.Download(name, Local("got.txt").string()));
  EXPECT_EQ(ReadFile(Local("got.txt")), "line\r\n") << "stays binary";
  EXPECT_EQ(ftp.GetFileSize(name), std::optional<std::string>("6"));
  EXPECT_TRUE(world.Errors().empty());
}

TEST_F(FTPHelperTest, ControlCharactersInPathsAreRefusedBeforeSending) {
  WriteFile(Remote("a.txt"), "a");
  WriteFile(Remote("b.txt"), "b");
  EXPECT_FALSE(ftp.Delete("a.txt\r\nDELE b.txt"));
  EXPECT_FALSE(ftp.Rename("a.txt", "c.txt\r\nDELE b.txt"));
  EXPECT_FALSE(ftp.Download("a.txt\nx", Local("x").string()));
  EXPECT_EQ(ftp.GetFileSize("b.txt\r\nDELE a.txt"), std::optional<std::string>(""));
  EXPECT_EQ(ftp.DirectoryListSimple("\r\nDELE a.txt"), Strings{""});
  EXPECT_TRUE(fs::exists(Remote("a.txt")));
  EXPECT_TRUE(fs::exists(Remote("b.txt")));
  ASSERT_EQ(world.Errors().size(), 5u);
  EXPECT_NE(world.Errors()[0].find("\\x0D\\x0A"), std::string::npos) << world.Errors()[0];
  EXPECT_EQ(server.ServerLog().find("logged in"), std::string::npos) << "never connected";
}

TEST_F(FTPHelperTest, OperationsOfOneHelperShareOneLogin) {
  WriteFile(Remote("a.txt"), "a");
  EXPECT_EQ(ftp.DirectoryListSimple(""), (Strings{"a.txt", ""}));
  EXPECT_EQ(ftp.GetFileSize("a.txt"), std::optional<std::string>("1"));
  EXPECT_TRUE(ftp.Download("a.txt", Local("a.txt").string()));
  EXPECT_TRUE(ftp.Rename("a.txt", "b.txt"));
  std::string log = server.ServerLog();
  std::size_t logins = 0;
  for (auto at = log.find("logged in"); at != std::string::npos; at = log.find("logged in", at + 1))
    ++logins;
  EXPECT_EQ(logins, 1u) << log;
}

// Every operation on a server that cannot be used: one error line each, the
// empty results, local files untouched, and no password in any line.
TEST_F(FTPHelperTest, UnusableServerGivesEmptyResults) {
  fablewick::testing::ClosedPort closed;
  ASSERT_NE(closed.port(), 0);
  const std::string refused = "ftp://127.0.0.1:" + std::to_string(closed.port());
  struct Case {
    const char* fault;
    std::string host;
    std::string password;
  };
  const std::vector<Case> cases = {
      {"nothing listens", refused, kPassword},
      {"login in the host URL",
       "ftp://painter:" + std::string(kPassword) + "@127.0.0.1:" + std::to_string(closed.port()),
       kPassword},
      {"wrong password", server.url(), kWrongPassword},
      {"a slash in the password of a login in the host URL",
       "ftp://painter:H0st/Secr3t@127.0.0.1:" + std::to_string(closed.port()), kPassword},
      {"a login in a host name without a scheme",
       "painter:H0st/Secr3t@127.0.0.1:" + std::to_string(closed.port()), kPassword},
      {"a percent-encoded login in the host URL",
       "ftp://painter:H0st%2FSecr3t%40x@127.0.0.1:" + std::to_string(closed.port()), kPassword},
      {"a slash in the password given", refused, "Pw/Secr3t"},
      {"not an FTP URL", "http://127.0.0.1:" + std::to_string(closed.port()), kPassword},
      {"not a URL", "no url at all", kPassword},
      {"empty host", "", kPassword},
  };
  WriteFile(Remote("a.txt"), "a");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    world.ClearLog();
    WriteFile(Local("file.txt"), "local");
    FTPHelper bad(c.host, kUser, c.password);
    EXPECT_EQ(bad.GetFileCreatedDateTime("a.txt"), "");
    EXPECT_EQ(bad.GetFileSize("a.txt"), std::optional<std::string>(""));
    EXPECT_EQ(bad.DirectoryListSimple(""), Strings{""});
    EXPECT_EQ(bad.DirectoryListDetailed(""), Strings{""});
    EXPECT_FALSE(bad.Download("a.txt", Local("file.txt").string()));
    EXPECT_FALSE(bad.Upload("a.txt", Local("file.txt").string()));
    EXPECT_FALSE(bad.CreateDirectory("made"));
    EXPECT_FALSE(bad.Rename("a.txt", "b.txt"));
    EXPECT_FALSE(bad.Delete("a.txt"));
    EXPECT_EQ(world.Errors().size(), 9u);
    EXPECT_EQ(ReadFile(Local("file.txt")), "local");
    EXPECT_EQ(ReadFile(Remote("a.txt")), "a");
    for (const auto& line : world.log())
      for (const auto& piece : kSecretPieces)
        EXPECT_EQ(line.text.find(piece), std::string::npos) << line.text;
  }
}

// A login written into the host URL is dropped: requests go to the server with
// the login given, and no line names it.
TEST_F(FTPHelperTest, ALoginInTheHostURLIsDroppedAndTheGivenOneUsed) {
  WriteFile(Remote("a.txt"), "a");
  std::string host = server.url();
  host.insert(host.find("://") + 3, "painter:H0st/Secr3t@");
  FTPHelper withLogin(host, kUser, kPassword);
  EXPECT_EQ(withLogin.DirectoryListSimple(""), (Strings{"a.txt", ""}));
  EXPECT_FALSE(withLogin.Delete("missing.txt"));
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find(server.url() + "/missing.txt"), std::string::npos)
      << world.Errors()[0];
  EXPECT_TRUE(world.LogContains("the login written into the host URL is not used"));
  for (const auto& line : world.log())
    for (const auto& piece : kSecretPieces)
      EXPECT_EQ(line.text.find(piece), std::string::npos) << line.text;
}

}  // namespace
