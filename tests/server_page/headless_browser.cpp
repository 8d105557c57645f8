/*
 * Runs Chromium as a child process and turns its pipe protocol into blocking calls. A request goes
 * through `call`, which sends a JSON message with a fresh id and reads until the answer with that
 * id arrives; events that come in between are queued in `events_`, where `waitForEvent` looks
 * before it reads on. The constructor opens a tab and attaches to it, and the session id it gets
 * addresses later commands to that tab. The first failure stays in `error_`, after which `call`
 * returns an empty object without touching the pipes, so a caller may run several steps and check
 * ok() afterwards.
 */
#include "headless_browser.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "autoplay/recording.h"
#include "support/child_process.h"

namespace velmora::test {

namespace fs = std::filesystem;
using nlohmann::json;

HeadlessBrowser::HeadlessBrowser(const fs::path& chromium, const fs::path& profileDir) {
  // A browser that died must fail the write, not end the test program.
  std::signal(SIGPIPE, SIG_IGN);
  fs::create_directories(profileDir);
  std::vector<std::string> argv = {chromium.string(), "--headless", "--no-sandbox", "--disable-gpu",
                                   "--hide-scrollbars", "--no-first-run", "--no-default-browser-check",
                                   "--disable-extensions", "--disable-background-networking", "--disable-sync",
                                   "--mute-audio", "--remote-debugging-pipe",
                                   "--user-data-dir=" + (profileDir / "profile").string(), "about:blank"};
  const std::string home = profileDir.string();
  std::vector<std::string> vars =
      ChildEnvironment({"HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_CACHE_HOME=" + home});
  // These hold raw pointers into the strings of argv and vars, so both vectors must be complete by
  // now: growing one could move its strings. Everything is prepared before the fork, which leaves
  // the child little more than system calls before execve.
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  const std::string log = (profileDir / "chromium.log").string();

  int commands[2], answers[2];
  if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0) {
    fail("no pipes");
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    // The protocol's fds are 3 (commands in) and 4 (answers out); move the ends clear of
    // them first, as a pipe may have been given 3 or 4 itself.
    const int in = ::fcntl(commands[0], F_DUPFD, 10);
    const int out = ::fcntl(answers[1], F_DUPFD, 10);
    ::dup2(in, 3);
    ::dup2(out, 4);
    const int sink = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(sink, STDOUT_FILENO);
    ::dup2(sink, STDERR_FILENO);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(commands[0]);
  ::close(answers[1]);
  // With the parent's copy of the answers' write end closed, the browser's exit shows up as end of
  // file in `receive` instead of a read that waits forever.
  toBrowser_ = commands[1];
  fromBrowser_ = answers[0];
  if (pid_ < 0) {
    fail("cannot fork");
    return;
  }
  // Sent without a session, as there is none until the tab is attached.
  const json target = call("Target.createTarget", {{"url", "about:blank"}}, false);
  if (!ok()) return;
  // "flatten" lets the tab's messages share this one connection, told apart by a top-level
  // sessionId, which is what `call` adds.
  const json attached = call("Target.attachToTarget", {{"targetId", target.value("targetId", "")}, {"flatten", true}}, false);
  if (!ok()) return;
  session_ = attached.value("sessionId", "");
  // Page events, among them the load event that `open` waits for, are sent only once this domain
  // is enabled.
  call("Page.enable");
}

HeadlessBrowser::~HeadlessBrowser() {
  if (pid_ > 0) {
    // A browser that has already failed isn't asked to close, as its answer might never come. The
    // pipes are closed before the wait, and the wait reaps the child so that no zombie stays
    // behind.
    if (ok()) call("Browser.close", json::object(), false);
    if (toBrowser_ >= 0) ::close(toBrowser_);
    if (fromBrowser_ >= 0) ::close(fromBrowser_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

bool HeadlessBrowser::open(const std::string& url, const Viewport& viewport) {
  call("Emulation.setDeviceMetricsOverride", {{"width", viewport.width},
                                              {"height", viewport.height},
                                              {"deviceScaleFactor", 1},
                                              {"mobile", viewport.mobile}});
  // Drops an earlier page's load event, which would end the wait at once. This has to happen
  // before navigating, because the new load event may arrive while `call` still waits for the
  // navigate answer and is then queued.
  events_.clear();
  call("Page.navigate", {{"url", url}});
  return ok() && waitForEvent("Page.loadEventFired");
}

json HeadlessBrowser::evaluate(const std::string& expression) {
  const json r = call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
  // A script that throws still gets a regular answer, not a protocol error, so `call` doesn't
  // notice it.
  if (r.contains("exceptionDetails")) {
    fail("evaluate threw: " + r["exceptionDetails"].dump());
    return nullptr;
  }
  // An expression that yields undefined has no "value" and comes back as JSON null.
  return r.contains("result") ? r["result"].value("value", json()) : json();
}

std::string HeadlessBrowser::screenshot() {
  const json r = call("Page.captureScreenshot", {{"format", "png"}});
  const std::optional<std::string> png = Base64Decode(r.value("data", ""));
  return png.value_or("");
}

json HeadlessBrowser::call(const std::string& method, json params, bool inPage) {
  if (!ok()) return json::object();
  const int id = nextId_++;
  json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (inPage) message["sessionId"] = session_;
  if (!send(message)) return json::object();
  for (json answer; receive(answer);) {
    if (!answer.contains("id")) {
      events_.push_back(std::move(answer));
      continue;
    }
    if (answer["id"] != id) continue;
    if (answer.contains("error")) {
      fail(method + ": " + answer["error"].dump());
      return json::object();
    }
    return answer.value("result", json::object());
  }
  return json::object();
}

bool HeadlessBrowser::waitForEvent(const std::string& method) {
  // `next` lives across reads, so an event is looked at once per wait. Matches stay in the queue
  // until `open` clears it.
  for (size_t next = 0;;) {
    for (; next < events_.size(); ++next)
      if (events_[next].value("method", "") == method) return true;
    json event;
    if (!receive(event)) return false;
    events_.push_back(std::move(event));
  }
}

bool HeadlessBrowser::send(const json& message) {
  std::string bytes = message.dump();
  // NUL ends a message on the pipe. It can't occur inside one, as JSON text writes control
  // characters as escapes.
  bytes.push_back('\0');
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(toBrowser_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail("Chromium stopped reading its commands");
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool HeadlessBrowser::receive(json& message) {
  for (;;) {
    // One read may bring several messages or part of one, so the buffer is searched before
    // reading. From "A\0B\0C" this call takes A, the next takes B, and C waits for its NUL.
    const size_t end = buffer_.find('\0');
    if (end != std::string::npos) {
      message = json::parse(buffer_.substr(0, end), nullptr, false);
      buffer_.erase(0, end + 1);
      if (message.is_discarded()) {
        fail("Chromium answered with something that is no JSON");
        return false;
      }
      return true;
    }
    char chunk[65536];
    const ssize_t n = ::read(fromBrowser_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail("Chromium closed its answers (it may have crashed)");
      return false;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

void HeadlessBrowser::fail(std::string why) {
  // Later failures are mostly consequences, so the first reason is the one kept.
  if (error_.empty()) error_ = std::move(why);
}

}  // namespace velmora::test
