// The name locator against a fake DNS server and a fake locator server on
// 127.0.0.1 (tests/support): which located server wins, the lookups and
// their outcomes, the signed requests and their digests, silence ending in
// 107; MD5 and HMAC-MD5 against the RFC 1321 and RFC 2104 vectors; the DNS
// reply parser against hostile replies.
#include "frontend/net/LocatorClient.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/net/DnsMessage.h"
#include "frontend/net/Md5.h"
#include "support/FakeLocatorServers.h"

namespace qz {
namespace {

// Two lower-case digits a byte, high half first, so a 16-byte digest gives the 32 characters the
// expected texts hold.
std::string Hex(std::span<const u8> digest) {
  std::string text;
  // Two digits and the terminator snprintf writes.
  char pair[3];
  for (const u8 b : digest) {
    // The width of two keeps a leading zero: 0x0b gives "0b", where a bare %x would give "b" and
    // shift every digit after it.
    std::snprintf(pair, sizeof pair, "%02x", b);
    text += pair;
  }
  return text;
}

// The span borrows the string's memory. A temporary may be passed only where the span is used up
// within the same full expression, as the digest comparisons below do.
std::span<const u8> Bytes(const std::string& text) {
  return {reinterpret_cast<const u8*>(text.data()), text.size()};
}

// --- digests ------------------------------------------------------------------------

TEST(LocatorDigestTest, Md5MatchesTheRfcVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, expected] : vectors) {
    std::array<u8, 16> digest{};
    EXPECT_EQ(Md5Text(text, digest.data()), 0);
    EXPECT_EQ(Hex(digest), expected) << text;
  }
}

TEST(LocatorDigestTest, HmacMd5MatchesTheRfcVectors) {
  const struct {
    std::string key;
    std::string text;
    const char* expected;
  } vectors[] = {
      {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
      {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
      {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
      // An 80-byte key is replaced by its MD5 first.
      {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
      {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "6f630fad67cda0ee1fb1f562db3aa53e"},
  };
  for (const auto& v : vectors) {
    std::array<u8, 16> digest{};
    // Key and text go in as C strings without a length, so a vector holding a zero byte could not
    // be tested through this call.
    EXPECT_EQ(HmacMd5Text(v.key.c_str(), v.text.c_str(), digest.data()), 0);
    EXPECT_EQ(Hex(digest), v.expected) << v.text;
  }
}

// The captured output is compared whole: 32 digits, with no newline or other text around them.
TEST(LocatorDigestTest, PrintDigestWritesThirtyTwoHexDigits) {
  std::array<u8, 16> digest{};
  Md5Text("abc", digest.data());
  testing::internal::CaptureStdout();
  PrintDigest(digest.data());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(LocatorUtilityTest, RandomStaysInItsRangeAndPlatformIsAnyOther) {
  for (int i = 0; i < 2000; ++i) {
    // The bound itself is a permitted result: 1 gives 0 or 1, and 10 gives 0 to 10.
    const i32 one = LocatorRandom(1);
    EXPECT_TRUE(one == 0 || one == 1);
    const i32 ten = LocatorRandom(10);
    EXPECT_GE(ten, 0);
    EXPECT_LE(ten, 10);
  }
  // Zero, negative and too large bounds all give 0; 32768 is the smallest of the large ones tried
  // here.
  for (const i32 n : {0, -1, 32768, 100000}) EXPECT_EQ(LocatorRandom(n), 0) << n;
  EXPECT_EQ(GetPlatformKind(), 0);
}

// The check returns 0 for an address it takes and -1 for one it refuses. A domain without a dot, a
// space and an asterisk are refused; a hyphen and an underscore pass. The text is lower-cased in
// place, hence the writable copy of each case.
TEST(LocatorUtilityTest, AddressesAreCheckedAndLowerCased) {
  const std::pair<const char*, i32> cases[] = {
      {"Player@Example.Test", 0}, {"player", -1},          {"player@localhost", -1},
      {"player@exa mple.test", -1}, {"player@exa*mple.test", -1}, {"a@b_c-d.e", 0},
  };
  for (const auto& [text, expected] : cases) {
    std::string address = text;
    EXPECT_EQ(CheckLocatorAddress(address.data()), expected) << text;
  }
  std::string address = "Player@Example.Test";
  CheckLocatorAddress(address.data());
  EXPECT_EQ(address, "player@example.test");
  EXPECT_STREQ(LocatorName(), "player");
  // A refused address leaves the last name alone.
  std::string refused = "Other@localhost";
  CheckLocatorAddress(refused.data());
  EXPECT_STREQ(LocatorName(), "player");
}

// --- the DNS reply parser -------------------------------------------------------------

std::vector<u8> ReplyHeader(u16 answers, u16 authorities = 0) {
  // Twelve bytes in network order: the id, the flags of a reply without error, no questions, then
  // the answer, authority and additional counts. With no question section the first record starts
  // at offset 12, which the pointer test below relies on.
  return {0x12, 0x34, 0x81, 0x80, 0, 0, static_cast<u8>(answers >> 8), static_cast<u8>(answers),
          static_cast<u8>(authorities >> 8), static_cast<u8>(authorities), 0, 0};
}

TEST(DnsReplyTest, AQueryIsLabelledAndBounded) {
  const std::vector<u8> query = BuildDnsQuery(0xBEEF, "ex.test", kDnsTypeTxt);
  // The first two bytes are the length prefix DNS uses over TCP: 25 counts what follows it, 12 of
  // header, 9 of name (2 "ex", 4 "test" and the closing 0) and 4 of type and class. The prefix
  // does not count itself.
  const std::vector<u8> expected = {0,   25,  0xBE, 0xEF, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2,  'e',
                                    'x', 4,   't',  'e',  's', 't', 0, 0, 16, 0, 1};
  EXPECT_EQ(query, expected);
  // A label holds at most 63 characters, and an empty one would read as the end of the name. Both
  // give an empty query in place of a malformed one.
  EXPECT_TRUE(BuildDnsQuery(1, std::string(64, 'a') + ".test", kDnsTypeTxt).empty());
  EXPECT_TRUE(BuildDnsQuery(1, "a..test", kDnsTypeTxt).empty());
}

TEST(DnsReplyTest, HostileRepliesAreRefusedWithoutReadingPastThem) {
  // An answer count the message does not hold.
  EXPECT_FALSE(ParseDnsReply(ReplyHeader(3)).has_value());
  // A name pointing at itself.
  std::vector<u8> loop = ReplyHeader(1);
  // 0xC0 marks a compression pointer and 12 is the offset of that very pointer, so a parser that
  // follows it without a bound never gets out.
  loop.insert(loop.end(), {0xC0, 12, 0, 16, 0, 1, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(ParseDnsReply(loop).has_value());
  // A record length past the end.
  std::vector<u8> longRecord = ReplyHeader(1);
  // The length bytes 0x01 0x00 announce 256 bytes of data, and only two follow.
  longRecord.insert(longRecord.end(), {0, 0, 16, 0, 1, 0, 0, 0, 0, 0x01, 0x00, 3, 'a'});
  EXPECT_FALSE(ParseDnsReply(longRecord).has_value());
  // A pointer past the end.
  std::vector<u8> far = ReplyHeader(1);
  // The low 14 bits of 0xFFFF give offset 16383 in a message of 24 bytes.
  far.insert(far.end(), {0xFF, 0xFF, 0, 16, 0, 1, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(ParseDnsReply(far).has_value());
  // A TXT string longer than its record is cut where the record ends.
  std::vector<u8> shortText = ReplyHeader(1);
  // The record length of 3 covers the length byte 2 and "ok". The 9 lies behind the record; taken
  // for the length of another string, it would break the single text expected below.
  shortText.insert(shortText.end(), {0, 0, 16, 0, 1, 0, 0, 0, 0, 0, 3, 2, 'o', 'k', 9});
  const auto reply = ParseDnsReply(shortText);
  ASSERT_TRUE(reply.has_value());
  ASSERT_EQ(reply->answers.size(), 1u);
  ASSERT_EQ(reply->answers[0].texts.size(), 1u);
  EXPECT_EQ(reply->answers[0].texts[0], "ok");
}

// --- against the fake servers -----------------------------------------------------------

class LocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The deadline outlives the fixture, so it is kept here and put back in TearDown; otherwise
    // later tests would run under the short one.
    previousDeadline_ = LocatorDeadline();
    SetLocatorDeadline(400);
    ResetServer();
  }
  void TearDown() override { SetLocatorDeadline(previousDeadline_); }
  void ResetServer() {
    const std::string text = dns_.Address();
    // Clearing the whole buffer supplies the terminator, since the copy below brings none. The
    // address text must therefore stay under 64 bytes.
    std::memset(server_, 0, sizeof server_);
    std::memcpy(server_, text.data(), text.size());
  }
  // The domain's locator is the fake one.
  void ServeDomain() { dns_.AddTxt("example.test", {"LX 1 0 " + std::to_string(locator_.Port()) + " 127.0.0.1"}); }
  // Turns the located record into one comparable text: kind, port, host, or "none" and the status.
  // The typed text is copied into address_ because the client rewrites it in place and tests look
  // at it afterwards.
  std::string Located(const char* typed) {
    address_ = typed;
    const u8* record = LocateServer(address_.data(), server_);
    if (!record) return "none " + std::to_string(LocatorStatus);
    // Byte 0 is the kind, bytes 1 and 2 the port with the high byte first, and the host follows
    // from byte 3, zero-terminated. Port 3000 is stored as 11 and 184: 11 * 256 + 184.
    return std::to_string(record[0]) + " " + std::to_string(record[1] << 8 | record[2]) + " " +
           reinterpret_cast<const char*>(record + 3);
  }

  test::FakeDnsServer dns_;
  test::FakeLocatorServer locator_;
  // Passed writable to every query: a failed exchange empties it, so it cannot be counted on for a
  // further lookup after one.
  char server_[64] = {};
  std::string address_;
  int previousDeadline_ = 0;
};

TEST_F(LocatorTest, TheLowestPriorityWinsAndTheLaterOneOnATie) {
  dns_.AddTxt("example.test", {"v=spf1 -all", "LX 5 0 1000 10.0.0.5"});
  dns_.AddTxt("example.test", {"LX 2 10 2000 10.0.0.2"});
  dns_.AddTxt("example.test", {"LX 2 0 3000 locator.example.test"});
  // None of these wins, although two carry priority 1: one of them names port 65535, the other has
  // an x where a number belongs.
  dns_.AddTxt("example.test", {"LX 1234 0 4000 10.0.0.9", "LX 1 0 65535 10.0.0.8", "LX 1 x 5000 10.0.0.7"});
  EXPECT_EQ(Located("Player@EXAMPLE.test"), "0 3000 locator.example.test");
  // Capitals go out in lower case.
  const auto asked = dns_.Asked();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front().first, "example.test");
  EXPECT_EQ(asked.front().second, kDnsTypeTxt);
  EXPECT_EQ(address_, "player@example.test");
}

TEST_F(LocatorTest, ServiceRecordsAnswerWhenNoTextQualifies) {
  dns_.AddTxt("example.test", {"v=spf1 -all"});
  dns_.AddSrv("_quinta._tcp.example.test", {3, 0, 4000, "10.0.0.3"});
  dns_.AddSrv("_quinta._tcp.example.test", {1, 0, 5000, "10.0.0.1"});
  // The leading 1 marks a record that came from the service query; text records give 0 there.
  // Priority 1 beats 3 although it was added later.
  EXPECT_EQ(Located("player@example.test"), "1 5000 10.0.0.1");
  const auto asked = dns_.Asked();
  // The text query goes first, and the service query follows only because no text qualified; the
  // test above is settled by text records.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].first, "_quinta._tcp.example.test");
  EXPECT_EQ(asked[1].second, kDnsTypeSrv);
}

TEST_F(LocatorTest, ADomainWithoutALocatorGivesNoAnswer) {
  EXPECT_EQ(Located("player@example.test"), "none 102");
}

TEST_F(LocatorTest, AReferralBackToTheServerAskedGivesNoAnswer) {
  dns_.SetReferral("127.0.0.1");
  EXPECT_EQ(Located("player@example.test"), "none 102");
  // One round for the text records and one for the service records: the
  // referral is not followed back to the server just asked.
  ASSERT_EQ(dns_.Asked().size(), 2u);
  // Without the comparison the text query follows the referral to port 53
  // of this machine, where nobody answers: the server text is emptied.
  address_ = "player@example.test";
  EXPECT_EQ(QueryLocatorText(address_.data(), server_), nullptr);
  EXPECT_EQ(server_[0], '\0');
}

TEST_F(LocatorTest, ALookupSendsTheLowerCasedAddressAndReturnsTheAnswer) {
  ServeDomain();
  locator_.SetAnswer(1, "10.1.2.3");
  address_ = "Player@Example.Test";
  const char* answer = LocatorLookup(address_.data(), server_);
  ASSERT_NE(answer, nullptr);
  EXPECT_STREQ(answer, "10.1.2.3");
  EXPECT_EQ(LocatorStatus, 101);
  const auto requests = locator_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mode, 1);
  EXPECT_EQ(requests[0].body, "player@example.test\n");
  // 19 characters of address and the newline.
  EXPECT_EQ(requests[0].length, 20);
}

TEST_F(LocatorTest, LookupOutcomes) {
  ServeDomain();
  using Lookup = const char* (*)(char*, char*);
  const struct {
    const char* name;
    Lookup lookup;
    u8 code;
    const char* answer;
    const char* expected;  // null: no answer
    i32 status;
  } cases[] = {
      {"0.0.0.0", &LocatorLookup, 1, "0.0.0.0", nullptr, 111},
      {"code 10", &LocatorLookup, 10, "", nullptr, 109},
      {"code 7", &LocatorLookup, 7, "", nullptr, 108},
      {"mode 2, 0.0.0.0", &LocatorLookupMode2, 1, "0.0.0.0", nullptr, 111},
      {"single read, 0.0.0.0", &LocatorLookupSingleRead, 1, "0.0.0.0", nullptr, 111},
      {"mode 2 single read, @", &LocatorLookupMode2SingleRead, 1, "@", nullptr, 112},
      {"mode 2 single read, 0.0.0.0", &LocatorLookupMode2SingleRead, 1, "0.0.0.0", "0.0.0.0", 101},
      {"mode 2, @", &LocatorLookupMode2, 1, "@", "@", 101},
  };
  for (const auto& c : cases) {
    locator_.SetAnswer(c.code, c.answer);
    // Filled again each round, because the lookup works on this memory.
    address_ = "player@example.test";
    const char* answer = c.lookup(address_.data(), server_);
    if (c.expected) {
      ASSERT_NE(answer, nullptr) << c.name;
      EXPECT_STREQ(answer, c.expected) << c.name;
    } else {
      EXPECT_EQ(answer, nullptr) << c.name;
    }
    EXPECT_EQ(LocatorStatus, c.status) << c.name;
  }
  const auto requests = locator_.Requests();
  ASSERT_EQ(requests.size(), std::size(cases));
  // The fourth case is the first that uses a mode 2 lookup.
  EXPECT_EQ(requests[3].mode, 2);
}

TEST_F(LocatorTest, MalformedAddressesAreRefusedBeforeAnythingIsAsked) {
  for (std::string typed : {std::string("player"), std::string("player@exa mple.test"), std::string("player@localhost"),
                            std::string(120, 'p') + "@example.test"}) {
    EXPECT_EQ(LocatorLookup(typed.data(), server_), nullptr) << typed;
    EXPECT_EQ(LocatorStatus, 103) << typed;
  }
  // The check precedes the DNS query: no question was sent for any of them.
  EXPECT_TRUE(dns_.Asked().empty());
}

TEST_F(LocatorTest, AnAnnouncedLengthOf600IsBounded) {
  ServeDomain();
  locator_.SetAnswer(1, std::string(600, '7'), 600);
  address_ = "player@example.test";
  const char* answer = LocatorLookup(address_.data(), server_);
  ASSERT_NE(answer, nullptr);
  // The 600 characters are cut to 511, whatever length the reply announced.
  EXPECT_EQ(std::strlen(answer), 511u);
}

TEST_F(LocatorTest, SilentServersTimeOut) {
  ServeDomain();
  // The locator falls silent first, while DNS still answers and leads the lookup to it. Silence
  // from DNS comes second because it empties server_, which a further lookup would need.
  locator_.SetSilent(true);
  address_ = "player@example.test";
  EXPECT_EQ(LocatorLookup(address_.data(), server_), nullptr);
  EXPECT_EQ(LocatorStatus, 107);
  locator_.SetSilent(false);
  dns_.SetSilent(true);
  address_ = "player@example.test";
  EXPECT_EQ(LocatorLookup(address_.data(), server_), nullptr);
  EXPECT_EQ(LocatorStatus, 107);
  // The server text is emptied: the caller fills it again before a lookup.
  EXPECT_EQ(server_[0], '\0');
  dns_.SetSilent(false);
}

TEST_F(LocatorTest, SignedRequestsAreDigestedUnderTheKey) {
  ServeDomain();
  locator_.SetKey("secret");
  locator_.SetCheckDigest(true);
  locator_.SetAnswer(1, "10.1.2.3");
  address_ = "player@example.test";
  // This lookup only provides an answer whose pointer is held across the signed requests below.
  const char* looked = LocatorLookup(address_.data(), server_);
  ASSERT_NE(looked, nullptr);
  // A 20-character host text goes out and is digested as its first 16.
  address_ = "player@example.test";
  EXPECT_EQ(LocatorSignedRequestMode3(address_.data(), "secret", "12345678901234567890", server_), 1);
  EXPECT_EQ(LocatorStatus, 101);
  auto requests = locator_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].mode, 3);
  EXPECT_TRUE(requests[1].digestGood);
  EXPECT_EQ(requests[1].body.substr(0, 37), "player@example.test\n1234567890123456\n");
  // 37 is 20 for the address line and 17 for the cut host line. The other 17 bytes are the 16 of
  // the digest and one behind it.
  EXPECT_EQ(requests[1].length, 37 + 17);
  // Refused (code 12) under another key; the last lookup's answer stays.
  locator_.SetKey("other");
  address_ = "player@example.test";
  EXPECT_EQ(LocatorSignedRequestMode4(address_.data(), "secret", "10.0.0.1", server_), -1);
  EXPECT_EQ(LocatorStatus, 110);
  EXPECT_STREQ(looked, "10.1.2.3");
  // With the digest check on, the wrong key would still decide the reply; off, the code 10 set
  // below comes through.
  locator_.SetCheckDigest(false);
  locator_.SetAnswer(10, "");
  address_ = "player@example.test";
  EXPECT_EQ(LocatorSignedRequestMode3Default(address_.data(), "secret", server_), -1);
  EXPECT_EQ(LocatorStatus, 109);
  EXPECT_EQ(locator_.Requests().back().body.substr(0, 28), "player@example.test\n0.0.0.0\n");
  address_ = "player";
  // An address refused before sending returns 0, apart from the -1 of a request the server turned
  // down.
  EXPECT_EQ(LocatorSignedRequest(address_.data(), "secret", "", server_, 3), 0);
  EXPECT_EQ(LocatorStatus, 103);
}

TEST_F(LocatorTest, AGreetingInTwoPiecesIsDigestedWholeByFullReadsAndHalfBySingleReads) {
  ServeDomain();
  // 32 characters, sent as two pieces of 16; the second begins at "G".
  const std::string greeting = "0123456789abcdefGHIJKLMNOPQRSTUV";
  locator_.SetGreeting(greeting, true);
  locator_.SetKey("secret");
  address_ = "player@example.test";
  EXPECT_EQ(LocatorSignedRequestMode3(address_.data(), "secret", "10.0.0.1", server_), 1);
  // The single read's reply header then reads the greeting's second piece
  // ("GHIJKL": its result byte is no code).
  address_ = "player@example.test";
  EXPECT_EQ(LocatorSignedRequestMode3SingleRead(address_.data(), "secret", "10.0.0.1", server_), -1);
  EXPECT_EQ(LocatorStatus, 108);
  // The client can finish on the greeting's second piece before the server has recorded the
  // request, so the test waits for both.
  const auto requests = locator_.WaitForRequests(2);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].digestGood);
  EXPECT_FALSE(requests[1].digestGood);
  // The single read digested the address and the first piece only.
  const Md5Digest half = HmacMd5(Bytes("secret"), Bytes("player@example.test" + greeting.substr(0, 16)));
  const std::string& body = requests[1].body;
  // Guards the subtraction below, which would wrap around on a shorter body.
  ASSERT_GE(body.size(), 17u);
  EXPECT_EQ(Hex(Bytes(body.substr(body.size() - 17, 16))), Hex(half));
}

TEST_F(LocatorTest, TheTextRecordsOfADomain) {
  dns_.AddTxt("example.test", {"LX 1 0 1 10.0.0.1"});
  dns_.AddTxt("example.test", {"127.0.0.1", "second"});
  address_ = "player@example.test";
  const auto* records = QueryLocatorText(address_.data(), server_);
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0].kind, 0);
  // A record with the LX form has kind 0 and keeps its whole text. The other has kind 1, and only
  // the first of its two strings shows.
  EXPECT_EQ((*records)[0].text, "LX 1 0 1 10.0.0.1");
  EXPECT_EQ((*records)[1].kind, 1);
  EXPECT_EQ((*records)[1].text, "127.0.0.1");
}

// The text query leaves the status to its builder, exchange and parser: a
// domain without text records says nothing of its own.
TEST_F(LocatorTest, TheTextQuerySetsNoStatusOfItsOwn) {
  // Set to a known value, so that an unchanged status after the query proves nothing wrote to it.
  LocatorStatus = 101;
  address_ = "player@example.test";
  EXPECT_EQ(QueryLocatorText(address_.data(), server_), nullptr);
  EXPECT_EQ(LocatorStatus, 101);
  // An answered query without records keeps the server text, unlike a failed exchange.
  EXPECT_NE(server_[0], '\0');
  address_ = "player@example";
  EXPECT_EQ(QueryLocatorText(address_.data(), server_), nullptr);
  EXPECT_EQ(LocatorStatus, 103);
}

TEST_F(LocatorTest, TheDefaultServerComesFromTheVariable) {
  setenv(kLocatorServerVariable, dns_.Address().c_str(), 1);
  char buffer[kLocatorServerText] = {};
  EXPECT_EQ(GetDefaultLocatorServer(buffer), 0);
  EXPECT_EQ(std::string(buffer), dns_.Address());
  // A text that does not fit falls back to the system's server.
  setenv(kLocatorServerVariable, "a-very-long-server-name.example:53", 1);
  GetDefaultLocatorServer(buffer);
  EXPECT_LT(std::strlen(buffer), kLocatorServerText);
  // These are the first 15 characters of the 34-character name, what a plain cut would leave. A
  // shortened name would send queries to a different host.
  EXPECT_NE(std::string(buffer), "a-very-long-ser");
  unsetenv(kLocatorServerVariable);
}

TEST_F(LocatorTest, ATypedAddressIsLocatedThroughTheDefaultServer) {
  ServeDomain();
  locator_.SetAnswer(1, "127.0.0.1:4242");
  // The variable belongs to the whole process. The checks here do not end the test when they fail,
  // so the unsetenv at the end still runs.
  setenv(kLocatorServerVariable, dns_.Address().c_str(), 1);
  std::string address;
  EXPECT_TRUE(LocateTypedAddress("player@example.test", address));
  EXPECT_EQ(address, "127.0.0.1:4242");
  EXPECT_FALSE(LocateTypedAddress(std::string(129, 'x') + "@example.test", address));
  unsetenv(kLocatorServerVariable);
}

}  // namespace
}  // namespace qz
