/*
 * Gives network tests a loopback peer whose replies they script, and a port that turns connections
 * away. The constructor of TinyServer binds, listens and starts a thread; that thread accepts a
 * connection, records its request head, asks the handler for a reply, sends it and closes before
 * taking the next. The test's thread meanwhile reads the results through atomics and a
 * mutex-guarded list of heads. Response and Always build what the handler returns, while PathOf
 * and HeaderValues take a recorded head apart.
 */
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A tiny HTTP/1.1 server on 127.0.0.1 for one test. It answers at most `maxConnections`
// connections, one at a time, each with what the handler returns for the request head, and stops
// by itself after that (or after a few idle seconds).
class TinyServer {
public:
    struct Reply {
        std::string bytes;      // sent as is: status line, headers, body
        bool holdOpen = false;  // then keep the connection until the client hangs up
    };
    using Handler = std::function<Reply(const std::string& head)>;

    explicit TinyServer(Handler handler, int maxConnections = 1)
        : handler_(std::move(handler)), maxConnections_(maxConnections) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so tests running side by side don't collide;
        // getsockname below reads back the one chosen.
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        bool ok = listen_ >= 0 && ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                  ::listen(listen_, 16) == 0 &&
                  ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
        EXPECT_TRUE(ok) << "cannot listen on 127.0.0.1";
        port_ = ntohs(addr.sin_port);
        // Started last, once the socket listens and port_ is set, so a client may connect as soon
        // as the constructor returns.
        thread_ = std::thread([this] { Serve(); });
    }

    ~TinyServer() {
        // The flag ends a wait within one poll slice of about 20 ms. The join comes before the
        // close, so the thread can't use a descriptor that is already closed.
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }

    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Counted at accept, while served() is counted after the close, so during an exchange this is
    // one ahead.
    int connections() const { return connections_; }
    int served() const { return served_; }
    // A held connection ended because the client closed it, not because the server gave up.
    bool clientHungUp() const { return clientHungUp_; }
    std::vector<std::string> heads() const {
        std::lock_guard lock(mutex_);
        return heads_;
    }

private:
    static constexpr int kPatienceMs = 5000;

    bool WaitReadable(int fd, int ms) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            // Short slices let the loop notice stop_. A hang-up also makes poll return above 0;
            // the caller's recv then reports it.
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }

    void Serve() {
        for (int i = 0; i < maxConnections_; ++i) {
            if (!WaitReadable(listen_, kPatienceMs)) return;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) return;
            ++connections_;
            // Whole seconds only: 5000 / 1000 gives 5. A patience under 1000 would give 0, which
            // means no send limit at all.
            timeval sendLimit{kPatienceMs / 1000, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
            std::string head;
            // Ends at the blank line, at 65536 bytes, on silence or when the client closes, so the
            // handler can receive a partial head, or one with the start of a body behind it.
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 &&
                   WaitReadable(fd, kPatienceMs)) {
                char buf[4096];
                ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<size_t>(n));
            }
            {
                // Stored before the reply goes out, so a client that has its answer finds its head
                // in heads(). The lock is released before the handler runs, so the handler may
                // call heads() itself.
                std::lock_guard lock(mutex_);
                heads_.push_back(head);
            }
            Reply reply = handler_(head);
            for (size_t sent = 0; sent < reply.bytes.size();) {
                // send may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL a
                // client that has hung up would end the test process with SIGPIPE.
                ssize_t n = ::send(fd, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            // Only a recv of 0 or an error counts as a hang-up; a further byte from the client, or
            // running out of patience, closes the connection with the flag unchanged.
            if (reply.holdOpen && WaitReadable(fd, kPatienceMs)) {
                char c;
                if (::recv(fd, &c, 1, 0) <= 0) clientHungUp_ = true;
            }
            ::close(fd);
            ++served_;
        }
    }

    Handler handler_;
    int maxConnections_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> served_{0};
    std::atomic<bool> clientHungUp_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> heads_;
    std::thread thread_;
};

// extraHeaders goes in as is, so each header in it must end with its own "\r\n".
inline std::string Response(int code, const std::string& reason, const std::string& body,
                            const std::string& extraHeaders = "") {
    return "HTTP/1.1 " + std::to_string(code) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
           "Connection: close\r\n\r\n" + body;
}

inline TinyServer::Handler Always(std::string bytes, bool holdOpen = false) {
    return [bytes, holdOpen](const std::string&) { return TinyServer::Reply{bytes, holdOpen}; };
}

// For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, giving "/a?b=1". Fewer than two spaces
// give an empty string.
inline std::string PathOf(const std::string& head) {
    size_t a = head.find(' ');
    size_t b = head.find(' ', a + 1);
    return a == std::string::npos || b == std::string::npos ? "" : head.substr(a + 1, b - a - 1);
}

// Every value of a request header, names compared case-insensitively.
inline std::vector<std::string> HeaderValues(const std::string& head, const std::string& name) {
    std::vector<std::string> out;
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Starting at the first line break skips the request line.
    size_t pos = head.find("\r\n");
    while (pos != std::string::npos) {
        size_t start = pos + 2, end = head.find("\r\n", start);
        // An empty line ends the headers, so a body isn't searched.
        if (end == std::string::npos || end == start) break;
        std::string line = head.substr(start, end - start);
        size_t colon = line.find(':');
        if (colon != std::string::npos && lower(line.substr(0, colon)) == lower(name)) {
            size_t v = line.find_first_not_of(' ', colon + 1);
            out.push_back(v == std::string::npos ? "" : line.substr(v));
        }
        // The break that ends this line is also the one that precedes the next.
        pos = end;
    }
    return out;
}

// A port on 127.0.0.1 that refuses connections: bound, so nothing else takes it, but not listening.
class ClosedPort {
public:
    ClosedPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    // The port stays reserved until here, so keep the object alive as long as the test expects
    // refusals.
    ~ClosedPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
