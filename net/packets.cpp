/*
 * Lays out each request at fixed offsets in the caller's area and returns how many bytes to send.
 * Replies are checked against their length before any field is read. Login and share-list requests
 * carry a data length at byte 24 and the data at byte 28. Address requests instead carry two
 * 16-byte texts, a length at byte 56 and text at byte 60. Search replies use that second layout.
 */
#include "net/packets.h"

#include <cstring>

#include "net/address_text.h"

namespace {

// Opcode, ClientTag, DeviceTag and sub-command: the head shared by requests 3 and 5.
void WriteCommandHead(uint8_t* area, Opcode opcode, const uint8_t clientTag[kTagSize],
                      const uint8_t deviceTag[kTagSize], SubCommand subCommand) {
  area[0] = opcode;
  std::memcpy(area + kClientTagOffset, clientTag, kTagSize);
  std::memcpy(area + kDeviceTagOffset, deviceTag, kTagSize);
  area[kSubCommandOffset] = subCommand;
  // Bytes 22 and 23 lie between the sub-command and the length fields and are always sent as zero.
  area[22] = area[23] = 0;
}

// Address text into a 16-byte field, zero-filled to its end.
void WriteAddressField(uint8_t* field, const char* text) {
  std::memset(field, 0, kAddressTextSize);
  // At most 16 bytes are copied, so a 16-character text fills the field with no zero byte.
  std::memcpy(field, text, strnlen(text, kAddressTextSize));
}

bool FindsZeroInField(const uint8_t* field) {
  // True when a zero byte lies within the field's 16 bytes.
  return std::memchr(field, 0, kAddressTextSize) != nullptr;
}

}  // namespace

int BuildSearchRequest(uint8_t* area, const uint8_t clientTag[kTagSize]) {
  area[0] = kSearchRequest;
  std::memcpy(area + kClientTagOffset, clientTag, kTagSize);
  // A search request is the opcode and the ClientTag only: 11 bytes.
  return kClientTagOffset + kTagSize;
}

int BuildLoginRequest(uint8_t* area, const uint8_t clientTag[kTagSize],
                      const uint8_t deviceTag[kTagSize], const char* userName,
                      const char* password) {
  WriteCommandHead(area, kDeviceRequest, clientTag, deviceTag, kSubLogin);
  // Each credential is cut to 16 characters.
  const uint32_t userLength = uint32_t(strnlen(userName, kCredentialChars));
  const uint32_t passwordLength = uint32_t(strnlen(password, kCredentialChars));
  // The length counts both separator bytes. For "admin" and "1234" it is 5 + 4 + 2 = 11, and the
  // request is 28 + 11 = 39 bytes.
  WriteLittleEndian32(area + kDataLengthOffset, userLength + passwordLength + 2);
  uint8_t* data = area + kDataOffset;
  std::memcpy(data, userName, userLength);
  data[userLength] = kLoginSeparator[0];
  data[userLength + 1] = kLoginSeparator[1];
  std::memcpy(data + userLength + 2, password, passwordLength);
  return int(kDataOffset + userLength + 2 + passwordLength);
}

int BuildShareListRequest(uint8_t* area, const uint8_t clientTag[kTagSize],
                          const uint8_t deviceTag[kTagSize]) {
  WriteCommandHead(area, kDeviceRequest, clientTag, deviceTag, kSubShareList);
  WriteLittleEndian32(area + kDataLengthOffset, 0);
  return kDataOffset;
}

int BuildDhcpRequest(uint8_t* area, const uint8_t clientTag[kTagSize],
                     const uint8_t deviceTag[kTagSize]) {
  WriteCommandHead(area, kAddressRequest, clientTag, deviceTag, kSubDhcp);
  // Zeroes bytes 22 to 59, so the netmask, gateway and text length all go out empty, and the
  // request ends at byte 60.
  std::memset(area + 22, 0, kTextOffset - 22);
  return kTextOffset;
}

int BuildStaticAddressRequest(uint8_t* area, const uint8_t clientTag[kTagSize],
                              const uint8_t deviceTag[kTagSize], const char* newIp,
                              const char* newNetmask, const char* newGateway) {
  WriteCommandHead(area, kAddressRequest, clientTag, deviceTag, kSubStaticAddress);
  WriteAddressField(area + kNetmaskOffset, newNetmask);
  WriteAddressField(area + kGatewayOffset, newGateway);
  const uint32_t ipLength = uint32_t(strnlen(newIp, kAddressTextSize - 1));
  WriteLittleEndian32(area + kTextLengthOffset, ipLength);
  std::memcpy(area + kTextOffset, newIp, ipLength);
  return int(kTextOffset + ipLength);
}

bool ReadSearchReply(const uint8_t* datagram, int length, SearchReplyFields& fields) {
  // Every fixed field up to byte 60 must be present before any of them is read.
  if (length < kTextOffset) return false;
  // A zero within each 16-byte field lets the copied netmask and gateway be read as texts that end
  // inside their fields.
  if (!FindsZeroInField(datagram + kNetmaskOffset) || !FindsZeroInField(datagram + kGatewayOffset))
    return false;
  const uint32_t nameLength = ReadLittleEndian32(datagram + kTextLengthOffset);
  // The 255 limit keeps the name and its zero inside the 256-byte buffer. length - 60 is not
  // negative after the check above, so its unsigned form is exact.
  if (nameLength > 255 || nameLength > uint32_t(length - kTextOffset)) return false;

  std::memcpy(fields.name, datagram + kTextOffset, nameLength);
  fields.name[nameLength] = 0;
  FormatAddressText(datagram + kDeviceAddressOffset, fields.ip);
  std::memcpy(fields.netmask, datagram + kNetmaskOffset, kAddressTextSize);
  std::memcpy(fields.gateway, datagram + kGatewayOffset, kAddressTextSize);
  // The raw flag byte is kept as a one-character text, whatever its value.
  fields.dhcpFlag[0] = char(datagram[kDhcpFlagOffset]);
  fields.dhcpFlag[1] = 0;
  std::memcpy(fields.deviceTag, datagram + kDeviceTagOffset, kTagSize);
  return true;
}

bool ReadReplyAddress(const uint8_t* datagram, int length, char text[kAddressTextSize]) {
  // The address occupies bytes 17 to 20, so the reply needs at least 21 bytes.
  if (length < kDeviceAddressOffset + 4) return false;
  FormatAddressText(datagram + kDeviceAddressOffset, text);
  return true;
}

bool ReadLoginResult(const uint8_t* datagram, int length, int& result) {
  if (length <= kLoginResultOffset) return false;
  // The byte is read as signed, so 0xFF gives -1.
  result = int8_t(datagram[kLoginResultOffset]);
  return true;
}
