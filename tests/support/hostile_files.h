#pragma once
// Things a hostile or broken system puts where the game expects one of its files, and a way to
// tell afterwards whether the game left them as they were.
//
//   for (HostileKind kind : kHostileKinds) {
//     MakeHostile(kind, file);
//     const std::string before = DescribeEntry(file);
//     ... the game starts ...
//     EXPECT_TRUE(LeftAsItWas(kind, file, before));
//   }

#include <array>
#include <filesystem>
#include <string>

namespace velmora::test {

enum class HostileKind {
  Fifo,          // a named pipe: a blocking open waits for a writer for ever
  LinkToZero,    // a symbolic link to /dev/zero: endless bytes, and no size
  DanglingLink,  // a symbolic link to a file that is not there (a disk not mounted)
  Directory,     // a folder of that name, with a file inside
  Oversize,      // a sparse regular file of 1 GiB
};

inline constexpr std::array kHostileKinds = {HostileKind::Fifo, HostileKind::LinkToZero, HostileKind::DanglingLink,
                                             HostileKind::Directory, HostileKind::Oversize};

const char* HostileName(HostileKind kind);
// Replaces whatever is at file (creating its folder) with the hostile thing.
void MakeHostile(HostileKind kind, const std::filesystem::path& file);
// What stands at path, without opening it: "fifo", "link -> TARGET", "directory [names]",
// "file inode N, N bytes", "nothing".
std::string DescribeEntry(const std::filesystem::path& path);
// Whether what was described as `before` is still there: in place; for an oversize file also
// moved aside whole beside it (as a damaged file is kept), since that keeps every byte too.
bool LeftAsItWas(HostileKind kind, const std::filesystem::path& file, const std::string& before);

}  // namespace velmora::test
