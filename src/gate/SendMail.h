#pragma once
// SendMail: a button that opens the mail program with a prepared mail to the
// support address once the parental gate has been passed. Without a UI button
// on its object it logs one error line at creation and stays inert.
//
// MailUrl builds "mailto:" + address + "?subject=" + Escape(subject) +
// "&body=" + Escape(body); RateMe builds its feedback mail the same way.
#include <string>

#include "engine/core/Component.h"

namespace Corvale::Tools {

class SendMail : public engine::Behaviour {
 public:
  SendMail();
  SendMail(const SendMail&) = default;

  /// Recipient; the support address of the build by default.
  std::string email;
  std::string subject = "Bug report";
  std::string body;

  void OnCreate() override;
  /// Opens the gate with Control as its callback (click listener).
  void OnClick();
  /// On pass opens the mail URL; on fail nothing.
  void Control(bool pass);

  /// Form URL encoding of the UTF-8 bytes: space is "+"; bytes outside
  /// 32..126 and @&;:<>=?"'/\!#%+$,{}|^[]` become "%" and two lowercase hex digits.
  static std::string Escape(const std::string& text);
  /// The mail URL; the address is not escaped.
  static std::string MailUrl(const std::string& address, const std::string& subject,
                             const std::string& body);
  /// Opens MailUrl unless the address could add fields of its own to the URL
  /// ("?", "&", "#", spaces, control bytes): then one error line, nothing opens
  /// and the result is false.
  static bool OpenMail(const std::string& address, const std::string& subject,
                       const std::string& body);
};

}  // namespace Corvale::Tools
