/*
 * Keeps an Ed25519 signing identity on disk as a 32-byte seed and signs messages with it.
 * loadOrCreate() either decodes an existing file or draws a random seed and writes it, and both
 * paths go through fromSeed() to derive the key pair. A file that does not decode is moved aside
 * before a new identity takes its place; if that move or the write fails, the caller gets no
 * identity. The destructor wipes the secret key.
 */
#include "platform/services/service_identity.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/atomic_file.h"
#include "platform/services/paths.h"
#include "wire/encoding.h"

namespace platform {

namespace {

constexpr std::string_view kHeader = "velmora-identity 1\n";
constexpr std::uintmax_t kMaxFileBytes = 256;

// sodium_init() returns 1 when the library is already running, so only negative results count as
// failure. A throw leaves the once flag unset, and the next call tries again.
void initSodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  });
}

// The seed from the file's text; false when it does not decode.
bool decode(const std::string& text, std::array<unsigned char, 32>& seed) {
  // The header is 19 bytes, so the text must be exactly 84: header, 64 hex digits for the 32 seed
  // bytes, and a newline.
  if (text.size() != kHeader.size() + 64 + 1 || text.compare(0, kHeader.size(), kHeader) != 0 || text.back() != '\n')
    return false;
  const char* hex = text.data() + kHeader.size();
  size_t written = 0;
  const char* end = nullptr;
  if (sodium_hex2bin(seed.data(), seed.size(), hex, 64, nullptr, &written, &end) != 0) return false;
  // The hex parser can stop at a non-hex character and still return 0. A bad character after ten
  // good digits gives written = 5 and end = hex + 10, which fails here.
  return written == seed.size() && end == hex + 64;
}

// Writes the file so that it is never readable by others, not even for a moment: a fresh
// temporary made with mode 0600, synced, renamed over the target.
bool writeKeyFile(const std::filesystem::path& file, const std::string& text, std::string* error) {
  // The temporary shares the target's folder because rename() cannot cross file systems. Any
  // leftover is unlinked first, since O_EXCL refuses an existing name.
  const std::filesystem::path temp = file.parent_path() / ("." + file.filename().string() + ".new");
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = "cannot create " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = ::fchmod(fd, 0600) == 0;  // whatever the umask
  size_t done = 0;
  // write() may accept fewer bytes than asked, so each pass resumes at done. An interrupted call
  // is retried; any other error ends the loop.
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // The bytes are synced before the rename, so a crash cannot leave the target name on a
  // half-written file.
  ok = ok && ::fsync(fd) == 0;
  const int savedErrno = errno;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), file.c_str()) == 0) {
    // The rename itself must survive a power cut, or the next start makes another identity.
    if (const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }
  if (error) *error = "cannot write " + file.string() + ": " + std::strerror(ok ? errno : savedErrno);
  ::unlink(temp.c_str());
  return false;
}

}  // namespace

std::filesystem::path OnlineServiceDataPath() { return Paths::persistentDataPath() / "service"; }

// The same seed gives the same key pair every time, which is why the file stores nothing but the
// seed.
ServiceIdentity ServiceIdentity::fromSeed(const std::array<unsigned char, 32>& seed) {
  initSodium();
  ServiceIdentity id;
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  crypto_sign_seed_keypair(pk, id.secret_.data(), seed.data());
  id.publicHex_ = velmora::wire::ToHex(pk, sizeof pk);
  return id;
}

std::optional<ServiceIdentity> ServiceIdentity::loadOrCreate(const std::filesystem::path& file, std::string* error) {
  initSodium();
  namespace fs = std::filesystem;
  std::error_code ec;
  // symlink_status does not follow links, so a symbolic link is refused below as not a regular
  // file.
  const fs::file_status status = fs::symlink_status(file, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) {
      if (error) *error = file.string() + " is not a regular file";
      return std::nullopt;
    }
    std::string text;
    {
      std::ifstream in(file, std::ios::binary);
      if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
      }
      // One byte beyond the limit is enough: a longer file yields 257 bytes, which decode()
      // rejects by length.
      std::vector<char> buffer(kMaxFileBytes + 1);
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      text.assign(buffer.data(), static_cast<size_t>(in.gcount()));
      sodium_memzero(buffer.data(), buffer.size());
    }
    std::array<unsigned char, 32> seed{};
    const bool good = decode(text, seed);
    // The text holds the seed in hex, so it is wiped whether or not it decoded; sodium_memzero is
    // not optimised away as a plain clear could be.
    sodium_memzero(text.data(), text.size());
    if (good) {
      // Others must not read it even if it was copied in with a looser mode.
      if ((status.permissions() & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none) {
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
        Log::warning("online service: the identity file could be read by others; now only by its owner");
      }
      ServiceIdentity id = fromSeed(seed);
      sodium_memzero(seed.data(), seed.size());
      return id;
    }
    std::string why;
    if (auto moved = MoveAside(file, kDamagedAside, &why)) {
      Log::error("online service: the identity file does not decode; moved it to " + moved->string() +
                 " and made a new identity");
    } else {
      if (error) *error = "the identity file does not decode and cannot be moved aside: " + why;
      return std::nullopt;
    }
  }
  fs::create_directories(file.parent_path(), ec);
  std::array<unsigned char, 32> seed{};
  randombytes_buf(seed.data(), seed.size());
  std::string text(kHeader);
  text += velmora::wire::ToHex(seed.data(), seed.size());
  text += '\n';
  ServiceIdentity id = fromSeed(seed);
  sodium_memzero(seed.data(), seed.size());
  // The identity is returned only once its seed is on disk; otherwise the next start would produce
  // a different one. The text is wiped before the result is checked, so the failure path clears it
  // too.
  const bool written = writeKeyFile(file, text, error);
  sodium_memzero(text.data(), text.size());
  if (!written) return std::nullopt;
  Log::line("online service: made a new player identity");
  return id;
}

// Each copy owns its own secret bytes, and its destructor wipes them without touching the
// original.
ServiceIdentity::ServiceIdentity(const ServiceIdentity& other) : secret_(other.secret_), publicHex_(other.publicHex_) {}

ServiceIdentity& ServiceIdentity::operator=(const ServiceIdentity& other) {
  secret_ = other.secret_;
  publicHex_ = other.publicHex_;
  return *this;
}

ServiceIdentity::~ServiceIdentity() { sodium_memzero(secret_.data(), secret_.size()); }

// Signs the raw message bytes and returns only the 64-byte signature as 128 hex digits; the
// message is not included.
std::string ServiceIdentity::signHex(std::string_view message) const {
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       secret_.data());
  return velmora::wire::ToHex(signature, sizeof signature);
}

}  // namespace platform
