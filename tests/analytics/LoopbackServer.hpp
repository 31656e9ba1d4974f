/*
 * Serves one connection at a time on a thread of its own: it reads a whole request, waits if
 * requests are held, then either records the body and answers 200 or answers 503 and records
 * nothing. The test's thread steers it through flags and reads back copies of the bodies. Each
 * answer closes its connection, so a client has to connect again for its next request.
 */
#pragma once
// A small HTTP server on the loopback address for the uploader's tests: it records the bodies
// it is posted, can answer 503 for a while ("down"), and can hold every request until released.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace analyticstest {

class LoopbackServer {
  public:
    // The address is zeroed, so the port is 0 and the system picks a free one; getsockname then
    // reads back which, for url(). Parallel tests therefore don't collide.
    LoopbackServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(fd_, 16);
        // Started last, with the socket already listening and the members declared after thread_
        // already built, since Serve uses them at once.
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the flag goes down first, Release frees a held request, and the shutdown
    // wakes a blocked accept so the loop sees the flag. The join keeps the members alive until
    // Serve has returned.
    ~LoopbackServer() {
        running_ = false;
        Release();
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
    void SetDown(bool down) { down_ = down; }
    void Hold() { held_ = true; }
    void Release() {
        {
            // The flag is atomic, yet it changes under the mutex: otherwise the notification could
            // fall between Serve's check and its sleep and be lost.
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        cv_.notify_all();
    }
    std::vector<std::string> bodies() const {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    int requests() const { return requests_; }
    bool waitingOnHold() const { return waiting_; }

  private:
    void Serve() {
        while (running_) {
            const int client = accept(fd_, nullptr, nullptr);
            // Shutting the socket down lands here too, and going round again tests the running
            // flag.
            if (client < 0) continue;
            std::string request;
            char buf[4096];
            // Full size of the request in bytes; npos until the blank line after the headers has
            // arrived.
            size_t need = std::string::npos;
            while (true) {
                const ssize_t n = read(client, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
                const size_t head = request.find("\r\n\r\n");
                if (head != std::string::npos && need == std::string::npos) {
                    // With the blank line at byte 120 and a length of 50, the request is complete
                    // at 120 + 4 + 50 = 174 bytes. The 16 skips the header's name, colon and
                    // space; the match is case-sensitive.
                    const size_t at = request.find("Content-Length: ");
                    need = head + 4 +
                           (at == std::string::npos ? 0 : std::stoul(request.substr(at + 16)));
                }
                if (need != std::string::npos && request.size() >= need) break;
            }
            ++requests_;
            {
                std::unique_lock lock(mutex_);
                waiting_ = held_.load();
                // Waiting gives up the mutex, so bodies() doesn't block while a request is held.
                cv_.wait(lock, [&] { return !held_; });
                waiting_ = false;
            }
            // Read once, so recording and answer agree even if SetDown is called in between.
            const bool down = down_;
            if (!down && need != std::string::npos) {
                std::lock_guard lock(mutex_);
                // Stored before the answer is written: a client that has seen the 200 can count on
                // the body being in bodies().
                bodies_.push_back(request.substr(request.find("\r\n\r\n") + 4));
            }
            const std::string answer =
                down ? "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: "
                       "close\r\n\r\n"
                     : "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            (void)!write(client, answer.data(), answer.size());
            close(client);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> running_{true}, down_{false}, held_{false}, waiting_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::string> bodies_;
};

}  // namespace analyticstest
