/*
 * Renders linked lists of adapters or shares as tab-separated lines or as JSON text, walking each
 * list from head through next. AdapterObject builds one adapter's object with JsonString.
 * AdapterLines and AdapterJson pair the n-th adapter with the n-th local address when one is
 * given.
 */
#include "cli/report.h"

#include <cstdio>

namespace {

bool IsDhcpClient(const AdapterRecord& adapter) {
  // Only the first byte of dhcpFlag counts: '1' means DHCP, and any other byte means static.
  return adapter.dhcpFlag[0] == '1';
}

}  // namespace

std::string JsonString(const char* text) {
  std::string json = "\"";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == '"' || *p == '\\') {
      json += '\\';
      json += char(*p);
    } else if (*p < 0x20 || *p >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(*p));
      json += escaped;
    } else {
      json += char(*p);
    }
  }
  return json + "\"";
}

std::string AdapterObject(const AdapterRecord& adapter) {
  return "{\"name\": " + JsonString(adapter.name) + ", \"ip\": " + JsonString(adapter.ip) +
         ", \"netmask\": " + JsonString(adapter.netmask) +
         ", \"gateway\": " + JsonString(adapter.gateway) +
         ", \"dhcp\": " + (IsDhcpClient(adapter) ? "true" : "false") + "}";
}

std::string AdapterLines(const AdapterList& adapters,
                         const std::vector<std::string>& localAddresses) {
  std::string lines;
  size_t index = 0;
  for (const AdapterRecord* a = adapters.head.get(); a; a = a->next.get(), ++index) {
    lines += std::string(a->name) + '\t' + a->ip + '\t' + a->netmask + '\t' + a->gateway + '\t' +
             (IsDhcpClient(*a) ? "dhcp" : "static");
    // An adapter past the end of localAddresses gets no local column, so a short vector leaves the
    // later lines with five columns.
    if (index < localAddresses.size()) lines += '\t' + localAddresses[index];
    lines += '\n';
  }
  return lines;
}

std::string AdapterJson(const AdapterList& adapters,
                        const std::vector<std::string>& localAddresses) {
  std::string json = "[";
  size_t index = 0;
  for (const AdapterRecord* a = adapters.head.get(); a; a = a->next.get(), ++index) {
    std::string object = AdapterObject(*a);
    if (index < localAddresses.size()) {
      // This relies on AdapterObject ending in '}', so that "local" lands inside the same object.
      object.pop_back();  // the closing brace
      object += ", \"local\": " + JsonString(localAddresses[index].c_str()) + "}";
    }
    // The first object starts on its own line after '['; each later object is preceded by a comma,
    // and an empty list yields "[]".
    json += (a == adapters.head.get() ? "\n  " : ",\n  ") + object;
  }
  return json + (adapters.head ? "\n]\n" : "]\n");
}

std::string ShareLines(const ShareList& shares) {
  std::string lines;
  for (const ShareRecord* s = shares.head.get(); s; s = s->next.get())
    lines += std::string(s->name) + '\n';
  return lines;
}

std::string ShareJson(const ShareList& shares) {
  std::string json = "[";
  for (const ShareRecord* s = shares.head.get(); s; s = s->next.get()) {
    // All names go on one line, separated by ", ", for example ["a", "b"].
    json += (s == shares.head.get() ? "" : ", ") + JsonString(s->name);
  }
  return json + "]\n";
}
