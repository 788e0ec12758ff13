#pragma once
// FTPHelper: a small blocking FTP client of the toolkit, on libcurl. One object
// holds a server URL and a login; each operation sends one FTP command on one
// path and returns when the server has answered and the transfer has ended.
//
// Guarantees shared by every operation:
// - The request URL is `host` + "/" + the path (the path is percent-encoded, so
//   it is a plain file path: spaces, '#', '?', '%' and ';' are names, not URL
//   syntax). Paths are relative to the login folder unless they start with "/".
// - Binary transfers, passive data connections, a control connection kept open
//   between operations of the same helper.
// - Failures never escape: a bad URL or path, a refused login, a missing file or
//   a broken connection logs one error line and gives the empty result. Paths
//   holding control characters are refused before anything is sent.
// - The password goes to libcurl as the login credential only; it never appears
//   in a log line, in any form. A login written into the host URL
//   ("ftp://user:secret@host", "user:secret@host") is taken out of it at
//   construction (one warning line): requests and log lines never carry it.
// - Blocks the calling thread. One operation at a time per helper: calls from
//   several threads wait for each other.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct curl_slist;

namespace Corvale::Tools {

class FTPHelper {
 public:
  /// hostIP: the server URL, "ftp://" or "ftps://" and no trailing "/"; a login
  /// written into it is dropped (the login is userName and password).
  FTPHelper(std::string hostIP, std::string userName, std::string password);
  ~FTPHelper();
  FTPHelper(const FTPHelper&) = delete;
  FTPHelper& operator=(const FTPHelper&) = delete;

  /// RETR: the local file is replaced by the remote one. Until the transfer has
  /// ended the bytes go to a sibling file, so a failed download leaves the local
  /// file as it was. True when the whole file arrived.
  bool Download(const std::string& remoteFile, const std::string& localFile);
  /// STOR: sends the local file, which must exist (if it cannot be opened,
  /// nothing is sent). True when the server confirmed the whole file.
  bool Upload(const std::string& remoteFile, const std::string& localFile);
  /// MKD. True when the server made the folder.
  bool CreateDirectory(const std::string& newDirectory);
  /// RNFR/RNTO. newFileName is the new name inside the file's own folder (or a
  /// path from the root when it starts with "/"). True when renamed.
  bool Rename(const std::string& currentFileNameAndPath, const std::string& newFileName);
  /// DELE. True when deleted.
  bool Delete(const std::string& deleteFile);

  /// MDTM: the text of the server's answer (e.g. "20240102030405", UTC), ""
  /// on failure.
  std::string GetFileCreatedDateTime(const std::string& fileName);
  /// SIZE: the text of the server's answer (the size in bytes, e.g. "1234"),
  /// nullopt when the answer carried no text, "" on failure.
  std::optional<std::string> GetFileSize(const std::string& fileName);

  /// NLST / LIST of a folder ("" is the login folder): the listing's lines
  /// followed by one empty string. Lines are split again at every "|". An empty
  /// listing and every failure give one empty string.
  std::vector<std::string> DirectoryListSimple(const std::string& directory);
  std::vector<std::string> DirectoryListDetailed(const std::string& directory);

 private:
  struct RequestDeleter {
    void operator()(void* request) const;
  };
  struct ConnectionsDeleter {
    void operator()(void* share) const;
  };
  struct CommandsDeleter {
    void operator()(curl_slist* list) const;
  };
  struct FileCloser {
    void operator()(std::FILE* file) const;
  };
  // The server's replies to the operation in progress, one line each.
  struct Response {
    long code = 0;
    std::vector<std::string> lines;
  };
  // Where the data connection's bytes go to or come from: the local file, or
  // the collected text of a listing.
  struct Stream {
    std::unique_ptr<std::FILE, FileCloser> file;
    std::string text;
    std::string error;  // why the copy loop stopped early, if it did
  };

  // Starts a request on url with the login and the transfer settings; false
  // (logged) when libcurl cannot make one.
  bool BeginRequest(std::string_view method, const std::string& url);
  // Runs the request; logs the whole failure as one line and returns false.
  bool Perform(std::string_view method, const std::string& url);
  // Sends command lines in the folder of path, without a data connection.
  bool SendCommands(std::string_view method, const std::string& path,
                    const std::vector<std::string>& lines);
  // The text of the last reply with this code; nullopt if none or empty.
  std::optional<std::string> ReplyText(std::string_view code) const;
  std::vector<std::string> List(std::string_view method, const std::string& directory);
  // Clears the request, its commands and the stream.
  void EndRequest();

  std::string RequestUrl(const std::string& path) const;
  bool CheckPath(std::string_view method, std::string_view path) const;
  // Adds a password, as given, percent-decoded and percent-encoded, to what
  // every log line is scrubbed of.
  void AddSecret(const std::string& secret);
  // text with every password form replaced by "***", control characters shown.
  std::string Scrubbed(std::string_view text) const;
  void LogFailure(std::string_view method, std::string_view url, std::string_view what) const;

  static std::size_t OnReply(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnUpload(char* data, std::size_t size, std::size_t count, void* self);

  std::string host;
  std::string user;
  std::string pass;
  std::unique_ptr<void, RequestDeleter> ftpRequest;  // libcurl easy handle
  Response ftpResponse;
  Stream ftpStream;
  std::int32_t bufferSize = 2048;

  std::unique_ptr<curl_slist, CommandsDeleter> commands;  // of ftpRequest
  // Holds the open control connection between operations (libcurl share).
  std::unique_ptr<void, ConnectionsDeleter> connections;
  std::unique_ptr<char[]> errorText;
  std::vector<std::string> secrets;  // longest first
  std::mutex busy;
};

}  // namespace Corvale::Tools
