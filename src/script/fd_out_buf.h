// SPDX-License-Identifier: MIT
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <streambuf>
#include <vector>

// Buffered output straight onto a file descriptor. A write that fails leaves its reason in errno
// for the caller to report; the library's own file buffers make no such promise (newer ones
// clear it), and the driver must say why its output was lost. A descriptor set non-blocking (a
// slow reader's pipe) is waited on until it takes more: that is no failure.
class FdOutBuf : public std::streambuf {
public:
    explicit FdOutBuf(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    FdOutBuf(const FdOutBuf&) = delete;
    FdOutBuf& operator=(const FdOutBuf&) = delete;
    ~FdOutBuf() override { drain(); }

protected:
    int_type overflow(int_type ch) override {
        if (!drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        const char* next = pbase();
        while (next < pptr()) {
            const ssize_t written = ::write(fd_, next, static_cast<size_t>(pptr() - next));
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd ready{fd_, POLLOUT, 0};
                if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) {
                    continue;
                }
            }
            if (written < 0) {
                // What could not be written is dropped: the driver stops at the first failure.
                setp(buffer_.data(), buffer_.data() + buffer_.size());
                return false;
            }
            next += written;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }

    int fd_;
    // On the heap: the browser build's stack is only 64 KiB.
    std::vector<char> buffer_ = std::vector<char>(std::size_t{1} << 16);
};
