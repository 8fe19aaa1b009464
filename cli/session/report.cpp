/*
 * Turns found adapters and share names into the text and JSON that the command writes. Names pass
 * through EscapedText in the line output and through JsonString in the JSON output. AdapterObject
 * builds one adapter's object and AdapterJson joins those objects into an array. Both escapers
 * take one hex digit per nibble from kHexDigits.
 */
#include "cli/session/report.h"

#include "net/address_text.h"
#include "net/adapter_search.h"

const char kNotAnAddress[] = "(not an address)";

namespace {

const char kHexDigits[] = "0123456789abcdef";

}  // namespace

// Reserves the input's size, which is the least the output can be, since each escaped byte takes
// four characters. Example: ESC (0x1B) gives \x1b, because 0x1B >> 4 is 1 and 0x1B & 0xF is 11,
// which is 'b'.
std::string EscapedText(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const unsigned char byte : bytes) {
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      text += char(byte);
    } else {
      text += "\\x";
      text += kHexDigits[byte >> 4];
      text += kHexDigits[byte & 0xF];
    }
  }
  return text;
}

// ParseAddressText only decides here: its octets are dropped, and a field that parses is shown
// unchanged.
std::string AddressFieldText(const std::string& field) {
  uint8_t octets[4];
  return ParseAddressText(field.c_str(), octets) ? field : kNotAnAddress;
}

std::string JsonString(const char* text) {
  std::string json = "\"";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == '"' || *p == '\\') {
      json += '\\';
      json += char(*p);
    } else if (*p < 0x20 || *p >= 0x7F) {
      json += "\\u00";
      json += kHexDigits[*p >> 4];
      json += kHexDigits[*p & 0xF];
    } else {
      json += char(*p);
    }
  }
  return json + "\"";
}

std::string AdapterObject(const FoundAdapter& adapter) {
  std::string object = "{\"name\": " + JsonString(adapter.name.c_str()) +
                       ", \"ip\": " + JsonString(adapter.ip.c_str()) +
                       ", \"netmask\": " + JsonString(adapter.netmask.c_str()) +
                       ", \"gateway\": " + JsonString(adapter.gateway.c_str()) +
                       ", \"dhcp\": " + (adapter.dhcpClient ? "true" : "false");
  if (!adapter.localAddress.empty())
    object += ", \"local\": " + JsonString(adapter.localAddress.c_str());
  return object + ", \"id\": \"" + IdentityText(adapter.identity) + "\"}";
}

std::string AdapterLines(const FoundAdapters& adapters) {
  std::string lines;
  for (const FoundAdapter& a : adapters) {
    lines += EscapedText(a.name) + '\t' + a.ip + '\t' + AddressFieldText(a.netmask) + '\t' +
             AddressFieldText(a.gateway) + '\t' + (a.dhcpClient ? "dhcp" : "static");
    lines += '\t' + a.localAddress + '\t' + IdentityText(a.identity) + '\n';
  }
  return lines;
}

// &a == &adapters.front() finds the first element by its address, so no comma comes before it. An
// empty list gives "[]" and a newline. Two adapters give "[", then each object on its own line
// after two spaces with a comma between them, then "]" on a line of its own.
std::string AdapterJson(const FoundAdapters& adapters) {
  std::string json = "[";
  for (const FoundAdapter& a : adapters)
    json += (&a == &adapters.front() ? "\n  " : ",\n  ") + AdapterObject(a);
  return json + (adapters.empty() ? "]\n" : "\n]\n");
}

std::string ShareLines(const std::vector<std::string>& shares) {
  std::string lines;
  for (const std::string& name : shares) lines += EscapedText(name) + '\n';
  return lines;
}

// Same first-element test as AdapterJson, but on one line: ["a", "b"].
std::string ShareJson(const std::vector<std::string>& shares) {
  std::string json = "[";
  for (const std::string& name : shares)
    json += (&name == &shares.front() ? "" : ", ") + JsonString(name.c_str());
  return json + "]\n";
}

void WriteText(std::FILE* to, const std::string& text) {
  std::fputs(text.c_str(), to);
}

std::string ListFullText() {
  const std::string limit = std::to_string(kListenedAdaptersLimit);
  return "more than " + limit + " adapters answered: only the first " + limit +
         " are listed (a host that answers with ever new addresses poses as adapters)";
}
