#pragma once
// Headless Chromium driven over its DevTools protocol on a pipe (--remote-debugging-pipe):
// a page opened at an exact viewport (a 360 px phone, which the plain --window-size cannot
// give: it never goes below 500), an expression evaluated in it, a screenshot of it.
//
//   HeadlessBrowser browser(chromium, profileDir);
//   browser.open("file:///tmp/board.html", {360, 800, true});
//   std::string text = browser.evaluate("document.body.innerText");
//   std::string png = browser.screenshot();
//
// Every call waits for Chromium's answer, however long it takes; a browser that dies ends the
// wait with a failure.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora::test {

struct Viewport {
  int width = 360;
  int height = 800;
  bool mobile = true;  // a phone: the page's viewport meta counts, touch-sized defaults
};

class HeadlessBrowser {
 public:
  HeadlessBrowser(const std::filesystem::path& chromium, const std::filesystem::path& profileDir);
  ~HeadlessBrowser();
  HeadlessBrowser(const HeadlessBrowser&) = delete;
  HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

  // False once Chromium could not start or stopped answering; `error()` says why.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Loads `url` in a page of `viewport` (CSS pixels, scale 1) and waits for its load event.
  bool open(const std::string& url, const Viewport& viewport);
  // The expression's value as JSON (strings, numbers, arrays of them).
  nlohmann::json evaluate(const std::string& expression);
  // The viewport as PNG bytes.
  std::string screenshot();

 private:
  nlohmann::json call(const std::string& method, nlohmann::json params = nlohmann::json::object(),
                      bool inPage = true);
  bool waitForEvent(const std::string& method);
  bool send(const nlohmann::json& message);
  bool receive(nlohmann::json& message);
  void fail(std::string why);

  pid_t pid_ = -1;
  int toBrowser_ = -1;
  int fromBrowser_ = -1;
  int nextId_ = 1;
  std::string buffer_;
  std::string session_;
  std::vector<nlohmann::json> events_;
  std::string error_;
};

}  // namespace velmora::test
