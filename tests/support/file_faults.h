// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the data-file tests, without Qt: a temporary folder, whole-file bytes, a
// child process that may lose its rights or be killed part-way, and the damage every
// reader must refuse.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace filetest {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hxl30-files-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names in the folder, hidden ones included.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
        return out;
    }

private:
    std::string path_;
};

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs body in a child process and returns its wait status. The child ends with body's
// result as exit code; the test binary has no other threads when it forks.
inline int runInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) ::_exit(body());
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return status;
}

// In a child: become an ordinary user when running as root, who may write nowhere but
// where permissions say. False when that failed.
inline bool dropRoot() {
    if (::geteuid() != 0) return true;
    return ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

// Every way of damaging a good file that a reader must refuse: each prefix (truncation),
// each single bit flipped, a byte appended. parse returns an error text, empty when the
// bytes were accepted.
inline void expectDamageRefused(std::span<const std::uint8_t> good,
                                const std::function<std::string(std::span<const std::uint8_t>)>& parse) {
    ASSERT_TRUE(parse(good).empty()) << parse(good);
    for (std::size_t n = 0; n < good.size(); ++n) {
        const std::string error = parse(good.first(n));
        ASSERT_FALSE(error.empty()) << "prefix of " << n << " bytes accepted";
    }
    std::vector<std::uint8_t> bytes(good.begin(), good.end());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            bytes[i] ^= static_cast<std::uint8_t>(1u << bit);
            ASSERT_FALSE(parse(bytes).empty()) << "byte " << i << " bit " << bit << " flipped and accepted";
            bytes[i] ^= static_cast<std::uint8_t>(1u << bit);
        }
    }
    bytes.push_back(0);
    ASSERT_FALSE(parse(bytes).empty()) << "a byte appended and accepted";
}

}  // namespace filetest
