#include "support/local_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace velmora::test {

namespace {

using Clock = std::chrono::steady_clock;

int listenOnLoopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port = ntohs(address.sin_port);
  return fd;
}

// Waits for fd to become readable in short slices so that stop and the deadline are seen.
bool waitReadable(int fd, Clock::time_point deadline, const std::atomic<bool>& stop) {
  while (!stop.load() && Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, 20);
    if (r > 0) return true;
    if (r < 0) return false;
  }
  return false;
}

// Sleeps in short slices; false when stopped or past the deadline first.
bool pause(double seconds, Clock::time_point deadline, const std::atomic<bool>& stop) {
  auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < until) {
    if (stop.load() || Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

LocalServer::LocalServer(std::vector<Reply> replies, double deadlineSeconds)
    : replies_(std::move(replies)), deadlineSeconds_(deadlineSeconds) {
  listenFd_ = listenOnLoopback(port_);
  thread_ = std::thread([this] { run(); });
}

LocalServer::~LocalServer() {
  stop_ = true;
  join();
}

void LocalServer::join() {
  if (thread_.joinable()) thread_.join();
}

std::string LocalServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalServer::run() {
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(deadlineSeconds_));
  for (const Reply& reply : replies_) {
    if (!waitReadable(listenFd_, deadline, stop_)) break;
    int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) break;
    ++accepted_;

    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
      if (!waitReadable(connection, deadline, stop_)) break;
      ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, static_cast<size_t>(n));
    }
    requestLines_.push_back(head.substr(0, head.find("\r\n")));

    if (reply.silent) {
      while (waitReadable(connection, deadline, stop_)) {
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n == 0) ++hangUps_;
        if (n <= 0) break;
      }
    } else {
      size_t sent = 0;
      const size_t piece = reply.dripBytes ? reply.dripBytes : reply.bytes.size();
      while (sent < reply.bytes.size() && !stop_.load() && Clock::now() < deadline) {
        if (sent > 0 && reply.dripSeconds > 0 && !pause(reply.dripSeconds, deadline, stop_)) break;
        // MSG_NOSIGNAL: a client that gives up mid-body must not kill the test with SIGPIPE.
        ssize_t n = ::send(connection, reply.bytes.data() + sent, std::min(piece, reply.bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      if (reply.reset) {
        linger hard{1, 0};  // close() then sends RST
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      } else {
        ::shutdown(connection, SHUT_WR);
      }
    }
    ::close(connection);
  }
  ::close(listenFd_);
  listenFd_ = -1;
}

int closedPort() {
  int port = 0;
  int fd = listenOnLoopback(port);
  ::close(fd);
  return port;
}

std::string httpReply(std::string_view statusLine, std::string_view body, std::string_view extraHeaders) {
  std::string reply(statusLine);
  reply += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n";
  reply += extraHeaders;
  reply += "\r\n";
  reply += body;
  return reply;
}

}  // namespace velmora::test
