/*
 * Opens a prepared mail behind the parental gate. OnCreate connects the button to OnClick, which
 * gives the gate a callback leading to Control; a pass goes on to OpenMail, which checks the
 * address, builds the URL and opens it. The static functions use no instance state, so RateMe
 * calls OpenMail with its own address and texts.
 */
#include "src/gate/SendMail.h"

#include <cstring>

#include "engine/BuildSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "src/gate/ParentalCheckManager.h"

namespace Corvale::Tools {

SendMail::SendMail() : email(engine::build::kSupportMail) {}

void SendMail::OnCreate() {
  auto* button = GetComponent<engine::Button>();
  if (!button) {
    engine::Debug::LogError("No Button Component to send.");
    return;
  }
  button->onClick.AddListener(engine::Delegate<void()>(this, &SendMail::OnClick));
}

void SendMail::OnClick() {
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  if (!gate) {
    engine::Debug::LogError("SendMail: no parental gate in the scene; no mail is opened");
    return;
  }
  engine::Ref<SendMail> self(this);
  gate->NewControl([self](bool pass) {
    if (self) self->Control(pass);
  });
}

void SendMail::Control(bool pass) {
  if (pass) OpenMail(email, subject, body);
}

std::string SendMail::Escape(const std::string& text) {
  static const char* kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
  static const char* kHex = "0123456789abcdef";
  std::string out;
  // Worst case: every byte becomes three characters, so out never has to grow.
  out.reserve(text.size() * 3);
  // Unsigned, so bytes above 127 stay positive and c >> 4 is a valid index into kHex, 0 to 15.
  for (unsigned char c : text) {
    if (c == ' ') {
      out += '+';
    } else if (c < 32 || c > 126 || std::strchr(kReserved, c)) {
      // For example "&" is 0x26 and becomes "%26"; a two-byte UTF-8 character such as C3 A9
      // becomes "%c3%a9".
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string SendMail::MailUrl(const std::string& address, const std::string& subject,
                              const std::string& body) {
  return "mailto:" + address + "?subject=" + Escape(subject) + "&body=" + Escape(body);
}

bool SendMail::OpenMail(const std::string& address, const std::string& subject,
                        const std::string& body) {
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7f || c == '?' || c == '&' || c == '#') {
      // The address is escaped for the log, so a line break in it shows as "%0a" and the message
      // stays on one line.
      engine::Debug::LogError("SendMail: the mail address '" + Escape(address) +
                              "' is not a plain address; no mail is opened");
      return false;
    }
  engine::Application::OpenURL(MailUrl(address, subject, body));
  // True means the URL was handed to OpenURL, not that a mail was sent.
  return true;
}

}  // namespace Corvale::Tools
