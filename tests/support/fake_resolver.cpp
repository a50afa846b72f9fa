// A stand-in for the resolver service, for trying the tool by hand and for the
// end-to-end tests: listens on 127.0.0.1:PORT (0: a free port, which it names
// on standard error), prints the request line of each request it receives,
// and answers every one with the same file's fields. With NAME-LENGTH the
// file's name is that many letters, for trying names far longer than a box.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/loopback_server.h"

namespace {

// A JSON reply in UTF-8 written with a space after each colon, as the tool
// expects; a Chinese file name (系统镜像.iso) and spaces inside the download
// address that a copy must drop.
constexpr char kName[] = "\xe7\xb3\xbb\xe7\xbb\x9f\xe9\x95\x9c\xe5\x83\x8f.iso";
constexpr char kOtherFields[] =
    "\"size\": \"123456789\", \"md5\": \"9e107d9d372bb6826bd81d3542a419d6\", "
    "\"download\": \"http://d.pcs.example.com/file/9e107d9d?fid= 1 2 3\"";

std::string reply(const std::string& name) {
  const std::string body = "{\"errno\": 0, \"name\": \"" + name + "\", " + kOtherFields + "}";
  return "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void serve(Peer& peer, const std::string& answer) {
  const std::string request = read_request(peer);
  if (request.empty()) return;
  std::printf("%s\n", request.substr(0, request.find("\r\n")).c_str());
  std::fflush(stdout);
  peer.send(answer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s PORT [NAME-LENGTH]\n", argv[0]);
    return 2;
  }
  const std::string answer =
      reply(argc == 3 ? std::string(std::strtoul(argv[2], nullptr, 10), 'n') : kName);

  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  LoopbackServer server([&answer](Peer& peer) { serve(peer, answer); }, nullptr,
                        std::atoi(argv[1]));
  std::fprintf(stderr, "fake resolver on http://127.0.0.1:%d\n", server.port());

  int signal = 0;
  sigwait(&stop_signals, &signal);
  return 0;
}
