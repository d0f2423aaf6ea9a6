#include <gtest/gtest.h>

#include <vector>

#include "os/net/SessionWire.h"

namespace qz::os {
namespace {

ApplicationId WireApp() {
  ApplicationId id{};
  for (std::size_t i = 0; i < id.size(); ++i) id[i] = static_cast<u8>(0xA0 + i);
  return id;
}

TEST(SessionWire, FrameHeaderIsLittleEndianAndChecked) {
  const std::vector<u8> frame = EncodeFrame(FrameKind::kData, 0x01020304, std::vector<u8>{9, 8, 7});
  const std::vector<u8> expected = {3, 0, 0, 0, 4, 0, 0, 0, 4, 3, 2, 1, 9, 8, 7};
  EXPECT_EQ(frame, expected);
  FrameHeader header;
  ASSERT_EQ(DecodeFrameHeader(frame, header), HeaderStatus::kGood);
  EXPECT_EQ(header.length, 3u);
  EXPECT_EQ(header.kind, FrameKind::kData);
  EXPECT_EQ(header.player, 0x01020304u);
  EXPECT_EQ(DecodeFrameHeader(std::span<const u8>(frame.data(), 11), header), HeaderStatus::kIncomplete);

  struct Case {
    const char* what;
    std::vector<u8> bytes;
  };
  const Case bad[] = {
      {"kind 0", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
      {"kind 11", {0, 0, 0, 0, 11, 0, 0, 0, 1, 0, 0, 0}},
      {"reserved set", {0, 0, 0, 0, 4, 0, 1, 0, 1, 0, 0, 0}},
      // 16,417 bytes: one more than a packet may have.
      {"too long", {0x21, 0x40, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0}},
      {"length near 4 G", {0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : bad) EXPECT_EQ(DecodeFrameHeader(c.bytes, header), HeaderStatus::kBad) << c.what;
  const std::vector<u8> longest = {0x20, 0x40, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(DecodeFrameHeader(longest, header), HeaderStatus::kGood);
  EXPECT_EQ(header.length, 16416u);
}

TEST(SessionWire, AListOfPlayersComesBeforeItsPacketAndIsChecked) {
  const std::vector<u32> players = {2, 0x01020304};
  const std::vector<u8> bytes = EncodeDataTo(players, std::vector<u8>{9, 8});
  const std::vector<u8> expected = {2, 0, 0, 0, 2, 0, 0, 0, 4, 3, 2, 1, 9, 8};
  EXPECT_EQ(bytes, expected);
  const auto back = DecodeDataTo(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->players, players);
  EXPECT_EQ(back->packet, (std::vector<u8>{9, 8}));
  struct Case {
    const char* what;
    std::vector<u8> bytes;
  };
  const Case bad[] = {
      {"no count", {1, 0, 0}},
      {"nobody", {0, 0, 0, 0, 9}},
      {"17 players", EncodeDataTo(std::vector<u32>(17, 2), {})},
      {"ids cut short", {2, 0, 0, 0, 2, 0, 0, 0, 3, 0}},
      {"a count near 4 G", {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}},
      {"player 0", {1, 0, 0, 0, 0, 0, 0, 0, 5}},
  };
  for (const Case& c : bad) EXPECT_FALSE(DecodeDataTo(c.bytes)) << c.what;
  // An empty packet is the sender's business: the list alone is checked.
  EXPECT_TRUE(DecodeDataTo(EncodeDataTo(std::vector<u32>{3}, {})));
}

TEST(SessionWire, BodiesRoundTripAndNamesMustEndInTheirField) {
  const HelloBody hello{WireApp(), 125, 0xDEADBEEF, "Isabel"};
  const std::vector<u8> bytes = EncodeHello(hello);
  ASSERT_EQ(bytes.size(), kHelloBytes);
  const auto back = DecodeHello(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->application, hello.application);
  EXPECT_EQ(back->version, 125u);
  EXPECT_EQ(back->checksum, 0xDEADBEEFu);
  EXPECT_EQ(back->playerName, "Isabel");
  // A name of 70 characters keeps 63.
  EXPECT_EQ(DecodeName(EncodeName(std::string(70, 'n')))->size(), 63u);
  std::vector<u8> unended = EncodeName("x");
  std::fill(unended.begin(), unended.end(), 'x');
  EXPECT_FALSE(DecodeName(unended));
  EXPECT_FALSE(DecodeHello(std::vector<u8>(bytes.begin(), bytes.end() - 1)));

  SessionDescription d;
  d.instance = 77;
  d.name = "Quinta";
  d.application = WireApp();
  d.checksum = 5;
  d.version = 125;
  d.joinDisabled = true;
  d.players = 3;
  const auto info = DecodeSessionInfo(EncodeSessionInfo(d));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->instance, 77u);
  EXPECT_EQ(info->name, "Quinta");
  EXPECT_TRUE(info->joinDisabled);
  EXPECT_EQ(info->players, 3u);
  EXPECT_EQ(info->maximum, 16u);
  d.players = 17;
  EXPECT_FALSE(DecodeSessionInfo(EncodeSessionInfo(d)));
  EXPECT_FALSE(DecodeWelcome(EncodeWelcome({0, 1, 1})));  // player id 0 is nobody
}

TEST(SessionWire, TheReaderKeepsBoundariesWhateverTheBytesArriveIn) {
  std::vector<u8> stream;
  for (u32 i = 0; i < 5; ++i) {
    const std::vector<u8> frame = EncodeFrame(FrameKind::kData, i + 1, std::vector<u8>(i * 3, static_cast<u8>(i)));
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{13}, stream.size()}) {
    CFrameReader reader;
    std::vector<u32> players;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      reader.Append(std::span<const u8>(stream).subspan(at, std::min(piece, stream.size() - at)));
      FrameHeader header;
      std::vector<u8> payload;
      while (reader.Next(header, payload) == CFrameReader::Status::kFrame) {
        EXPECT_EQ(payload.size(), (header.player - 1) * 3);
        players.push_back(header.player);
      }
    }
    EXPECT_EQ(players, (std::vector<u32>{1, 2, 3, 4, 5})) << piece;
    EXPECT_EQ(reader.Waiting(), 0u);
  }
  CFrameReader reader;
  reader.Append(std::vector<u8>{0, 0, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0});
  FrameHeader header;
  std::vector<u8> payload;
  EXPECT_EQ(reader.Next(header, payload), CFrameReader::Status::kBad);
}

}  // namespace
}  // namespace qz::os
