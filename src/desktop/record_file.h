// SPDX-License-Identifier: MIT
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

// The file a game is recorded into: made new where the player named it (or replacing what is
// there, if they said so), each line written through at once, so that a game killed midway
// leaves a record of everything up to then.
class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    // An empty text, or one line saying why the file cannot be made.
    std::string open(const std::string& path, bool replace) {
        path_ = path;
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL);
        fd_ = ::open(path.c_str(), flags, 0644);
        if (fd_ < 0) {
            error_ = errno;
            return "cannot make the record " + path + ": " + std::strerror(error_) +
                   (error_ == EEXIST ? " (--force replaces it)" : "");
        }
        return {};
    }

    bool writeLine(std::string_view line) {
        std::string whole(line);
        whole += '\n';
        for (std::string_view rest = whole; !rest.empty();) {
            const ssize_t n = ::write(fd_, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                return false;
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    std::string failure() const {
        return "cannot write the record " + path_ + ": " + std::strerror(error_);
    }

private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
};
