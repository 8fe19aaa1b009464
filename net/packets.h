#pragma once
// The wire format: builders for the five requests and length-checked readers for the replies.
// Builders write into a zeroed area of 4096 bytes what they are given and return the byte count
// to send. Readers never look past `length`.

#include <cstdint>

#include "protocol.h"

int BuildSearchRequest(uint8_t* area, const uint8_t clientTag[kTagSize]);

// Requests 3 and 5 go to the group, but carry the stored DeviceTag of the adapter they are for.
int BuildLoginRequest(uint8_t* area, const uint8_t clientTag[kTagSize],
                      const uint8_t deviceTag[kTagSize], const char* userName,
                      const char* password);
int BuildShareListRequest(uint8_t* area, const uint8_t clientTag[kTagSize],
                          const uint8_t deviceTag[kTagSize]);
int BuildDhcpRequest(uint8_t* area, const uint8_t clientTag[kTagSize],
                     const uint8_t deviceTag[kTagSize]);
int BuildStaticAddressRequest(uint8_t* area, const uint8_t clientTag[kTagSize],
                              const uint8_t deviceTag[kTagSize], const char* newIp,
                              const char* newNetmask, const char* newGateway);

// The texts of a SearchReply.
struct SearchReplyFields {
  char name[256];
  char ip[kAddressTextSize];
  char netmask[kAddressTextSize];
  char gateway[kAddressTextSize];
  char dhcpFlag[8];
  uint8_t deviceTag[kTagSize];
};

// False when the reply is too short for its fields, its name count is above 255 or runs past
// the datagram, or its netmask or gateway has no zero byte inside its 16-byte field.
bool ReadSearchReply(const uint8_t* datagram, int length, SearchReplyFields& fields);

// Address text of bytes 17 to 20 (login, share-list and address replies); false when too short.
bool ReadReplyAddress(const uint8_t* datagram, int length, char text[kAddressTextSize]);

// Byte 28 as a signed value; false when the datagram has no byte 28.
bool ReadLoginResult(const uint8_t* datagram, int length, int& result);

// Calls `take` for each non-empty ':'-separated piece of the text from byte 28 up to the first
// zero or the datagram's end; pieces longer than 63 bytes are skipped. False, with no call,
// when the datagram ends before byte 28 (a reply of exactly 28 bytes is an empty list).
template <typename Take>
bool ReadShareNames(const uint8_t* datagram, int length, Take take) {
  if (length < kDataOffset) return false;
  char piece[64];
  int pieceLength = 0;
  bool tooLong = false;
  for (int i = kDataOffset; i <= length; ++i) {
    const bool end = i == length || datagram[i] == 0;
    if (end || datagram[i] == ':') {
      if (pieceLength > 0 && !tooLong) {
        piece[pieceLength] = 0;
        take(static_cast<const char*>(piece));
      }
      pieceLength = 0;
      tooLong = false;
      if (end) break;
    } else if (pieceLength < 63) {
      piece[pieceLength++] = static_cast<char>(datagram[i]);
    } else {
      tooLong = true;
    }
  }
  return true;
}
