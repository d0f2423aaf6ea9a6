#pragma once
// LocatorClient: the name locator. A player may type name@domain instead
// of a host address; the client asks a DNS server (over TCP) which locator
// server serves the domain ("LX " text records, else SRV records under
// "_quinta._tcp"), then asks that server for the name and gets the host's
// dotted address. Further requests: a second lookup mode, requests signed
// with HMAC-MD5 under a key the caller gives, single-read forms of both,
// the domain's text records as parsed, and small utilities.
//
// The calls block, but every connect, send and receive has a deadline: a
// silent server ends the call with 107. Replies are read exactly and held
// to their buffers; a DNS reply is parsed with every length checked.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "frontend/net/Md5.h"

namespace qz {

// The outcome of the last call: 101 success; 102 no usable DNS answer;
// 103 a malformed address; 104 out of memory; 105 an unknown record kind;
// 106 a name that did not resolve or too many referrals; 107 a socket that
// failed or a server that kept silent; 108 another result code; 109 code
// 10; 110 a signed request refused (code 12); 111 the answer "0.0.0.0";
// 112 the answer "@" (mode 2, single reads).
extern i32 LocatorStatus;

inline constexpr std::size_t kLocatorServerText = 16;  // 15 characters and the NUL
inline constexpr std::size_t kLocatorReplyText = 512;  // 511 characters and the NUL
inline constexpr std::size_t kLocatorAddressLimit = 128;
inline constexpr std::size_t kLocatorHostTextLimit = 16;
inline constexpr const char* kLocatorServicePrefix = "_quinta._tcp";
// "host:port" of the DNS server to ask; without it the system's first.
inline constexpr const char* kLocatorServerVariable = "QZ_LOCATOR_DNS";

// Each connect, send and receive waits at most this long (tests shorten it).
void SetLocatorDeadline(int milliseconds);
int LocatorDeadline();

// The DNS server to ask: the variable's "host:port" when it fits, else the
// system's first name server; empty when neither. Returns 0.
int GetDefaultLocatorServer(char* buffer);
// Lower-cases the address (A-Z) in place; 0 when it has an "@" followed
// only by digits, letters, "_", "-" and ".", with a "." in the domain;
// else -1.
// On success the name before the "@" is kept (LocatorName).
i32 CheckLocatorAddress(char* address);
// The name part of the last address that passed the check.
const char* LocatorName();
// The located server: u8 kind (0 a host name, 1 a dotted address), u16
// port big-endian, the target NUL-terminated; null on failure.
const u8* LocateServer(char* address, char* dnsServer);

// The host's address for name@domain; valid until the next lookup.
const char* LocatorLookup(char* address, char* dnsServer);
const char* LocatorLookupMode2(char* address, char* dnsServer);
const char* LocatorLookupSingleRead(char* address, char* dnsServer);
const char* LocatorLookupMode2SingleRead(char* address, char* dnsServer);

// 1 accepted, 0 nothing sent, -1 refused or failed after connecting.
i32 LocatorSignedRequest(char* address, const char* key, const char* hostAddress, char* dnsServer, u8 mode);
i32 LocatorSignedRequestMode3(char* address, const char* key, const char* hostAddress, char* dnsServer);
i32 LocatorSignedRequestMode4(char* address, const char* key, const char* hostAddress, char* dnsServer);
i32 LocatorSignedRequestMode3Default(char* address, const char* key, char* dnsServer);
i32 LocatorSignedRequestMode3SingleRead(char* address, const char* key, const char* hostAddress, char* dnsServer);
i32 LocatorSignedRequestMode3DefaultSingleRead(char* address, const char* key, char* dnsServer);
i32 LocatorSignedRequestMode4SingleRead(char* address, const char* key, const char* hostAddress, char* dnsServer);

struct LocatorTextRecord {
  u8 kind = 0;  // 1 when the text is only digits and dots
  std::string text;
};
// The domain's text records, one a answer record; null on failure. Valid
// until the next query.
const std::vector<LocatorTextRecord>* QueryLocatorText(char* address, char* dnsServer);

int Md5Text(const char* text, u8* digest);
int HmacMd5Text(const char* key, const char* text, u8* digest);
void PrintDigest(const u8* digest);
// 0 to n from a generator of the locator's own; 0 for n outside 1 to 32767.
i32 LocatorRandom(i32 n);
// No version record here: 0, "any other".
i32 GetPlatformKind();

// The pieces of a locator server's answers, open to the fuzzing of what a
// server sends: an "LX " text record; the answer length a reply header
// announces, held to the reply buffer; the status of a reply.
struct LocatedServer {
  u8 kind = 0;
  u16 priority = 0;
  u16 weight = 0;
  u16 port = 0;
  std::string target;
};
std::optional<LocatedServer> ParseLocatorRecord(std::string_view text);
std::size_t LocatorAnswerLength(std::span<const u8, 6> header);
i32 LocatorAnswerStatus(std::span<const u8, 6> header, const char* answer, u8 mode, bool singleRead);

// The typed name@domain turned into a host address through the default
// DNS server; false when the locator found none.
bool LocateTypedAddress(const std::string& typed, std::string& address);

}  // namespace qz
