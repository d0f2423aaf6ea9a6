#pragma once
// A fake DNS server (over TCP) and a fake name-locator server on 127.0.0.1,
// each on a thread of the test, for the locator client's tests. The DNS
// server answers TXT and SRV questions from a table and notes each name
// asked; the locator server greets (whole or in two pieces), reads a
// request, checks a signed request's digest under its key and answers with
// the code and text it is given. Either can keep silent.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "os/net/Socket.h"

namespace qz::test {

struct FakeSrv {
  u16 priority = 0;
  u16 weight = 0;
  u16 port = 0;
  std::string target;
};

class FakeDnsServer {
 public:
  FakeDnsServer();
  ~FakeDnsServer();
  u16 Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  // Each TXT record of the name: its strings.
  void AddTxt(const std::string& name, std::vector<std::string> strings);
  void AddSrv(const std::string& name, FakeSrv record);
  void SetSilent(bool silent) { silent_ = silent; }
  // A reply without answers names this name server (empty: none).
  void SetReferral(std::string server) {
    std::lock_guard lock(mutex_);
    referral_ = std::move(server);
  }
  std::vector<std::pair<std::string, u16>> Asked();

 private:
  void Serve();
  std::vector<u8> Answer(const std::vector<u8>& query);

  os::CSocket listener_;
  u16 port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> silent_{false};
  std::mutex mutex_;
  std::map<std::string, std::vector<std::vector<std::string>>> txt_;
  std::map<std::string, std::vector<FakeSrv>> srv_;
  std::vector<std::pair<std::string, u16>> asked_;
  std::string referral_;
  std::thread thread_;
};

struct FakeLocatorRequest {
  u8 mode = 0;
  u16 length = 0;
  std::string body;
  bool digestGood = false;
};

class FakeLocatorServer {
 public:
  FakeLocatorServer();
  ~FakeLocatorServer();
  u16 Port() const { return port_; }
  // What it answers: the result code, the text and the length announced
  // (-1: the text's own).
  void SetAnswer(u8 code, std::string text, int announced = -1);
  void SetGreeting(std::string greeting, bool inTwoPieces = false);
  void SetKey(std::string key) { key_ = std::move(key); }
  // Signed requests whose digest does not match are answered with code 12.
  void SetCheckDigest(bool check) { checkDigest_ = check; }
  void SetSilent(bool silent) { silent_ = silent; }
  std::vector<FakeLocatorRequest> Requests();
  // The requests once at least `count` have come, or after ten seconds: a
  // client may be done before the server has read what it sent.
  std::vector<FakeLocatorRequest> WaitForRequests(std::size_t count);

 private:
  void Serve();
  void ServeOne(os::CSocket& client);

  os::CSocket listener_;
  u16 port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> silent_{false};
  std::atomic<bool> checkDigest_{false};
  std::mutex mutex_;
  u8 code_ = 1;
  std::string answer_ = "127.0.0.1";
  int announced_ = -1;
  std::string greeting_ = std::string(32, 'g');
  bool twoPieces_ = false;
  std::string key_;
  std::vector<FakeLocatorRequest> requests_;
  std::thread thread_;
};

}  // namespace qz::test
