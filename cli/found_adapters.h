#pragma once
// The adapters of one search as dunmere-cli keeps them: plain values taken from
// g_link.adapterList once the search has ended, each with the local address that heard it.
// What the CLI reports and merges; the list's nodes stay inside net/.

#include <string>
#include <vector>

struct FoundAdapter {
  std::string name;
  std::string ip;
  std::string netmask;
  std::string gateway;
  bool dhcpClient = false;
  std::string localAddress;  // the local address whose search heard it; empty when not told
};

using FoundAdapters = std::vector<FoundAdapter>;

// g_link.adapterList as the last search left it, in list order, each with localAddress.
FoundAdapters TakeFoundAdapters(const std::string& localAddress = {});

// Appends the adapters of `more` at an address that `adapters` does not hold yet: an adapter
// that several searches heard keeps the local address of the first. The list holds at most
// kListenedAdaptersLimit; returns true when adapters of `more` were dropped for that.
bool MergeFoundAdapters(FoundAdapters& adapters, const FoundAdapters& more);
