// FTPHelper on libcurl's easy interface.
//
// - Transfers (RETR, STOR, NLST, LIST) are libcurl's own requests on the URL of
//   the file or folder. Commands without data (MKD, RNFR/RNTO, DELE, MDTM,
//   SIZE) are sent as post-transfer commands of a request on the file's folder
//   with no body: libcurl first moves into that folder (also back from wherever
//   a reused connection was left), so they act on the same file the URL names.
// - MDTM and SIZE answer on the control connection ("213 <value>"), not on a
//   data connection; libcurl hands every reply line to the header callback, and
//   the operation returns the text of the last "213" reply.
// - Keep-alive: a libcurl share object holds the connection cache, so the next
//   operation of the same helper reuses the logged-in control connection.
// - The password is set with CURLOPT_PASSWORD only; URLs never carry it (a
//   login written into the host URL is taken out at construction), and every
//   log line is scrubbed of every form of it as a last guard.
#include "src/ftp/FTPHelper.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/net/CurlLibrary.h"
#include "src/foundation/PercentEncoding.h"

namespace Corvale::Tools {
namespace {

// libcurl's defaults wait minutes or forever; these bound a dead server.
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kReplyTimeoutSeconds = 100;
constexpr long kStalledSeconds = 300;  // abort a transfer slower than 1 byte/s this long

// Loaded on first use; null (with why) when it cannot be. No handle exists
// without it, so code holding one calls through it unchecked.
const engine::CurlLibrary* Curl(std::string* why = nullptr) {
  std::string reason;
  const engine::CurlLibrary* lib = engine::CurlLibrary::Get(reason);
  if (why) *why = reason;
  return lib;
}

// The path is a file path, never URL syntax: everything but unreserved
// characters and "/" is escaped (";type=" would switch libcurl to ASCII).
std::string EncodePath(std::string_view path) {
  return PercentEncoding::Encode(path, "/");
}

// Control characters would end an FTP command line early and start another.
bool HasControlCharacters(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

// One log line: control characters shown as \xNN.
std::string Printable(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Splits a URL (with or without a scheme) into the login written into it and
// the URL without that login: everything between "://" (or the start) and the
// last "@" is the login, so a password holding "/", "@" or ":" goes whole.
// A server URL has no "@" of its own after its login.
std::pair<std::string, std::string> SplitLogin(std::string_view url) {
  auto scheme = url.find("://");
  auto start = scheme == std::string_view::npos ? 0 : scheme + 3;
  auto at = url.rfind('@');
  if (at == std::string_view::npos || at < start) return {"", std::string(url)};
  return {std::string(url.substr(start, at - start)),
          std::string(url.substr(0, start)) + std::string(url.substr(at + 1))};
}

// Overwrites text in place, so a password does not stay behind in freed memory.
void Wipe(std::string& text) {
  volatile char* p = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) p[i] = 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string TrimLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return std::string(line);
}

// Lines as a text reader gives them: ended by "\n", "\r" or "\r\n"; a last
// line without an end still counts; nothing after the last end adds a line.
std::vector<std::string> ReadLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(i));
      break;
    }
    lines.emplace_back(text.substr(i, end - i));
    i = end + 1;
    if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

std::vector<std::string> SplitAtBars(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = text.find('|', start);
    parts.emplace_back(text.substr(start, bar == std::string_view::npos ? text.npos : bar - start));
    if (bar == std::string_view::npos) return parts;
    start = bar + 1;
  }
}

// Splits "a/b/c" into the folder "a/b" and the name "c" (trailing "/" ignored).
// "/c" gives the root folder "/".
std::pair<std::string, std::string> SplitFolder(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return {"", std::string(path)};
  if (slash == 0) return {"/", std::string(path.substr(1))};
  return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

}  // namespace

void FTPHelper::RequestDeleter::operator()(void* request) const {
  Curl()->easy_cleanup(request);
}
void FTPHelper::ConnectionsDeleter::operator()(void* share) const {
  Curl()->share_cleanup(share);
}
void FTPHelper::FileCloser::operator()(std::FILE* file) const {
  std::fclose(file);
}
void FTPHelper::CommandsDeleter::operator()(curl_slist* list) const {
  Curl()->slist_free_all(list);
}

FTPHelper::FTPHelper(std::string hostIP, std::string userName, std::string password)
    : host(std::move(hostIP)),
      user(std::move(userName)),
      pass(std::move(password)),
      errorText(new char[CURL_ERROR_SIZE]) {
  // A trailing "/" would make every path absolute from the server's root.
  while (!host.empty() && host.back() == '/') host.pop_back();
  AddSecret(pass);
  // The login is user and pass only: one written into the host URL is taken
  // out, so no request or log line carries it (libcurl would have let the
  // user name and password given override it anyway).
  auto [login, bare] = SplitLogin(host);
  if (!login.empty()) {
    Wipe(host);
    host = std::move(bare);
    if (auto colon = login.find(':'); colon != std::string::npos)
      AddSecret(login.substr(colon + 1));
    Wipe(login);
    engine::Debug::LogWarning("FTPHelper " + Scrubbed(host) +
                              ": the login written into the host URL is not used; the user "
                              "name and password given are");
  }
  if (const engine::CurlLibrary* curl = Curl()) {
    connections.reset(curl->share_init());
    if (connections) curl->share_setopt(connections.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  }
}

FTPHelper::~FTPHelper() {
  std::lock_guard lock(busy);
  EndRequest();
  connections.reset();  // closes the kept control connection (sends QUIT)
  Wipe(pass);
  for (std::string& secret : secrets) Wipe(secret);
}

std::string FTPHelper::RequestUrl(const std::string& path) const {
  return host + "/" + EncodePath(path);
}

bool FTPHelper::CheckPath(std::string_view method, std::string_view path) const {
  if (!HasControlCharacters(path)) return true;
  LogFailure(method, host, "refused path \"" + Printable(path) + "\": it holds control characters");
  return false;
}

void FTPHelper::AddSecret(const std::string& secret) {
  if (secret.empty()) return;
  // As typed, as decoded, and as it reads inside a URL ("/" escaped too).
  for (std::string form : {secret, PercentDecoded(secret), PercentEncoding::Encode(secret)})
    if (!form.empty() && std::find(secrets.begin(), secrets.end(), form) == secrets.end())
      secrets.push_back(std::move(form));
  // Longest first: a shorter form inside a longer one must not leave pieces of it.
  std::sort(secrets.begin(), secrets.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string FTPHelper::Scrubbed(std::string_view text) const {
  // Every form of a password, anywhere in the line: a server or libcurl could echo one.
  std::string line(text);
  for (const std::string& secret : secrets)
    for (auto at = line.find(secret); at != std::string::npos; at = line.find(secret, at + 3))
      line.replace(at, secret.size(), "***");
  return Printable(line);
}

void FTPHelper::LogFailure(std::string_view method, std::string_view url,
                           std::string_view what) const {
  engine::Debug::LogError(Scrubbed("FTPHelper " + std::string(method) + " " +
                                   SplitLogin(url).second + " failed: " + std::string(what)));
}

bool FTPHelper::BeginRequest(std::string_view method, const std::string& url) {
  ftpResponse = {};
  ftpStream.text.clear();
  ftpStream.error.clear();
  errorText[0] = 0;
  std::string why;
  const engine::CurlLibrary* curl = Curl(&why);
  if (!curl) {
    LogFailure(method, url, why);
    return false;
  }
  ftpRequest.reset(curl->easy_init());
  CURL* r = ftpRequest.get();
  if (!r) {
    LogFailure(method, url, "libcurl could not start a request");
    return false;
  }
  curl->easy_setopt(r, CURLOPT_URL, url.c_str());
  curl->easy_setopt(r, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  curl->easy_setopt(r, CURLOPT_USERNAME, user.c_str());
  curl->easy_setopt(r, CURLOPT_PASSWORD, pass.c_str());
  curl->easy_setopt(r, CURLOPT_ERRORBUFFER, errorText.get());
  curl->easy_setopt(r, CURLOPT_NOSIGNAL, 1L);
  // Binary transfers over passive data connections (EPSV, then PASV).
  curl->easy_setopt(r, CURLOPT_TRANSFERTEXT, 0L);
  curl->easy_setopt(r, CURLOPT_FTPPORT, nullptr);
  curl->easy_setopt(r, CURLOPT_FTP_USE_EPSV, 1L);
  // Keep-alive: the control connection stays in the shared cache, with TCP probes.
  if (connections) curl->easy_setopt(r, CURLOPT_SHARE, connections.get());
  curl->easy_setopt(r, CURLOPT_TCP_KEEPALIVE, 1L);
  curl->easy_setopt(r, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl->easy_setopt(r, CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplyTimeoutSeconds);
  curl->easy_setopt(r, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl->easy_setopt(r, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
  // The copy loop moves at most bufferSize bytes per step.
  curl->easy_setopt(r, CURLOPT_BUFFERSIZE, static_cast<long>(bufferSize));
  curl->easy_setopt(r, CURLOPT_HEADERFUNCTION, &FTPHelper::OnReply);
  curl->easy_setopt(r, CURLOPT_HEADERDATA, this);
  curl->easy_setopt(r, CURLOPT_WRITEFUNCTION, &FTPHelper::OnData);
  curl->easy_setopt(r, CURLOPT_WRITEDATA, this);
  return true;
}

bool FTPHelper::Perform(std::string_view method, const std::string& url) {
  CURLcode result = Curl()->easy_perform(ftpRequest.get());
  Curl()->easy_getinfo(ftpRequest.get(), CURLINFO_RESPONSE_CODE, &ftpResponse.code);
  if (result == CURLE_OK) return true;
  std::string what = std::string(Curl()->easy_strerror(result)) + " (curl error " +
                     std::to_string(static_cast<int>(result)) + ")";
  std::string detail = TrimLineEnd(errorText.get());
  if (!detail.empty()) what += ": " + detail;
  if (!ftpStream.error.empty()) what += "; " + ftpStream.error;
  if (!ftpResponse.lines.empty()) what += "; last reply \"" + ftpResponse.lines.back() + "\"";
  LogFailure(method, url, what);
  return false;
}

void FTPHelper::EndRequest() {
  ftpRequest.reset();
  commands.reset();
  ftpStream.file.reset();
  ftpStream.text.clear();
}

std::size_t FTPHelper::OnReply(char* data, std::size_t size, std::size_t count, void* self) {
  auto* helper = static_cast<FTPHelper*>(self);
  helper->ftpResponse.lines.push_back(TrimLineEnd(std::string_view(data, size * count)));
  return size * count;
}

std::size_t FTPHelper::OnData(char* data, std::size_t size, std::size_t count, void* self) {
  auto* helper = static_cast<FTPHelper*>(self);
  std::size_t n = size * count;
  Stream& stream = helper->ftpStream;
  if (!stream.file) {
    stream.text.append(data, n);
    return n;
  }
  if (std::fwrite(data, 1, n, stream.file.get()) != n) {
    stream.error = std::string("cannot write the local file: ") + std::strerror(errno);
    return 0;  // stops the transfer
  }
  return n;
}

std::size_t FTPHelper::OnUpload(char* data, std::size_t size, std::size_t count, void* self) {
  auto* helper = static_cast<FTPHelper*>(self);
  Stream& stream = helper->ftpStream;
  std::size_t want = std::min(size * count, static_cast<std::size_t>(helper->bufferSize));
  std::size_t n = std::fread(data, 1, want, stream.file.get());
  if (n == 0 && std::ferror(stream.file.get())) {
    stream.error = std::string("cannot read the local file: ") + std::strerror(errno);
    return CURL_READFUNC_ABORT;
  }
  return n;
}

bool FTPHelper::Download(const std::string& remoteFile, const std::string& localFile) {
  std::lock_guard lock(busy);
  const std::string method = "RETR";
  std::string url = RequestUrl(remoteFile);
  if (!CheckPath(method, remoteFile)) return false;
  // The old local file stays whole until the new one has fully arrived.
  std::string partial = localFile + ".ftppart";
  ftpStream.file.reset(std::fopen(partial.c_str(), "wb"));
  if (!ftpStream.file) {
    LogFailure(method, url,
               "cannot write the local file \"" + localFile + "\": " + std::strerror(errno));
    return false;
  }
  bool ok = BeginRequest(method, url) && Perform(method, url);
  std::FILE* file = ftpStream.file.release();
  if (std::fclose(file) != 0 && ok) {
    LogFailure(method, url,
               "cannot write the local file \"" + localFile + "\": " + std::strerror(errno));
    ok = false;
  }
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(partial, localFile, ec);
    if (ec) {
      LogFailure(method, url,
                 "cannot replace the local file \"" + localFile + "\": " + ec.message());
      ok = false;
    }
  }
  if (!ok) std::filesystem::remove(partial, ec);
  EndRequest();
  return ok;
}

bool FTPHelper::Upload(const std::string& remoteFile, const std::string& localFile) {
  std::lock_guard lock(busy);
  const std::string method = "STOR";
  std::string url = RequestUrl(remoteFile);
  if (!CheckPath(method, remoteFile)) return false;
  // Open the local file first: a file that cannot be read sends nothing at all
  // (a STOR already sent would have emptied the remote file).
  ftpStream.file.reset(std::fopen(localFile.c_str(), "rb"));
  struct stat info {};
  if (!ftpStream.file || fstat(fileno(ftpStream.file.get()), &info) != 0 ||
      !S_ISREG(info.st_mode)) {
    std::string why = ftpStream.file ? "not a regular file" : std::strerror(errno);
    LogFailure(method, url, "cannot read the local file \"" + localFile + "\": " + why);
    EndRequest();
    return false;
  }
  bool ok = BeginRequest(method, url);
  if (ok) {
    CURL* r = ftpRequest.get();
    Curl()->easy_setopt(r, CURLOPT_UPLOAD, 1L);
    Curl()->easy_setopt(r, CURLOPT_READFUNCTION, &FTPHelper::OnUpload);
    Curl()->easy_setopt(r, CURLOPT_READDATA, this);
    // A known size lets libcurl report a file that changed while it was sent.
    Curl()->easy_setopt(r, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
    ok = Perform(method, url);
  }
  EndRequest();
  return ok;
}

bool FTPHelper::SendCommands(std::string_view method, const std::string& path,
                             const std::vector<std::string>& lines) {
  std::string url = RequestUrl(path);
  auto [folder, name] = SplitFolder(path);
  if (name.empty()) {
    LogFailure(method, url, "no file name in the path");
    return false;
  }
  // A request on the folder without a body; the commands follow the (empty)
  // transfer, in that folder.
  std::string folderUrl = host + "/" + EncodePath(folder);
  if (folderUrl.back() != '/') folderUrl += '/';
  if (!BeginRequest(method, url)) return false;
  curl_slist* list = nullptr;
  for (const auto& line : lines) {
    curl_slist* grown = Curl()->slist_append(list, line.c_str());
    if (!grown) {
      Curl()->slist_free_all(list);
      LogFailure(method, url, "out of memory");
      EndRequest();
      return false;
    }
    list = grown;
  }
  commands.reset(list);
  CURL* r = ftpRequest.get();
  Curl()->easy_setopt(r, CURLOPT_URL, folderUrl.c_str());
  Curl()->easy_setopt(r, CURLOPT_NOBODY, 1L);
  Curl()->easy_setopt(r, CURLOPT_POSTQUOTE, commands.get());
  return Perform(method, url);
}

std::optional<std::string> FTPHelper::ReplyText(std::string_view code) const {
  for (auto it = ftpResponse.lines.rbegin(); it != ftpResponse.lines.rend(); ++it) {
    std::string_view line = *it;
    if (line.size() < 4 || line.substr(0, 3) != code || line[3] != ' ') continue;
    std::string_view value = line.substr(4);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    if (value.empty()) return std::nullopt;
    return std::string(value);
  }
  return std::nullopt;
}

bool FTPHelper::CreateDirectory(const std::string& newDirectory) {
  std::lock_guard lock(busy);
  if (!CheckPath("MKD", newDirectory)) return false;
  bool ok = SendCommands("MKD", newDirectory, {"MKD " + SplitFolder(newDirectory).second});
  EndRequest();
  return ok;
}

bool FTPHelper::Rename(const std::string& currentFileNameAndPath, const std::string& newFileName) {
  std::lock_guard lock(busy);
  if (!CheckPath("RENAME", currentFileNameAndPath) || !CheckPath("RENAME", newFileName))
    return false;
  if (newFileName.empty()) {
    LogFailure("RENAME", RequestUrl(currentFileNameAndPath), "no new name");
    return false;
  }
  bool ok =
      SendCommands("RENAME", currentFileNameAndPath,
                   {"RNFR " + SplitFolder(currentFileNameAndPath).second, "RNTO " + newFileName});
  EndRequest();
  return ok;
}

bool FTPHelper::Delete(const std::string& deleteFile) {
  std::lock_guard lock(busy);
  if (!CheckPath("DELE", deleteFile)) return false;
  bool ok = SendCommands("DELE", deleteFile, {"DELE " + SplitFolder(deleteFile).second});
  EndRequest();
  return ok;
}

std::string FTPHelper::GetFileCreatedDateTime(const std::string& fileName) {
  std::lock_guard lock(busy);
  std::string result;
  if (CheckPath("MDTM", fileName) &&
      SendCommands("MDTM", fileName, {"MDTM " + SplitFolder(fileName).second}))
    result = ReplyText("213").value_or("");
  EndRequest();
  return result;
}

std::optional<std::string> FTPHelper::GetFileSize(const std::string& fileName) {
  std::lock_guard lock(busy);
  std::optional<std::string> result = "";
  // Servers refuse SIZE in ASCII mode, and the size in binary mode is the
  // number of bytes a download gives.
  if (CheckPath("SIZE", fileName) &&
      SendCommands("SIZE", fileName, {"TYPE I", "SIZE " + SplitFolder(fileName).second}))
    result = ReplyText("213");
  EndRequest();
  return result;
}

std::vector<std::string> FTPHelper::List(std::string_view method, const std::string& directory) {
  std::lock_guard lock(busy);
  std::string url = RequestUrl(directory);
  // A folder URL ends with "/"; without it libcurl would fetch a file.
  if (url.back() != '/') url += '/';
  std::vector<std::string> result{""};
  if (!CheckPath(method, directory) || !BeginRequest(method, url)) return result;
  if (method == "NLST") Curl()->easy_setopt(ftpRequest.get(), CURLOPT_DIRLISTONLY, 1L);
  if (Perform(method, url)) {
    std::string collected;
    for (const auto& line : ReadLines(ftpStream.text)) collected += line + "|";
    if (collected.empty())
      engine::Debug::Log(
          Scrubbed("FTPHelper " + std::string(method) + " " + url + ": the listing is empty"));
    else
      result = SplitAtBars(collected);
  }
  EndRequest();
  return result;
}

std::vector<std::string> FTPHelper::DirectoryListSimple(const std::string& directory) {
  return List("NLST", directory);
}

std::vector<std::string> FTPHelper::DirectoryListDetailed(const std::string& directory) {
  return List("LIST", directory);
}

}  // namespace Corvale::Tools
