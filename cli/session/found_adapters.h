#pragma once
// The adapters of one search as dunmere-cli keeps them: plain values taken from
// g_link.adapterList once the search has ended, each with the local address that heard it.
// What the CLI reports and merges; the list's nodes stay inside net/.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FoundAdapter {
  std::string name;
  std::string ip;
  std::string netmask;
  std::string gateway;
  bool dhcpClient = false;
  std::array<uint8_t, 6> identity{};  // the six identity bytes of its DeviceTag
  std::string localAddress;  // the local address whose search heard it; empty when not told
};

using FoundAdapters = std::vector<FoundAdapter>;

// An adapter's identity bytes as "aa:bb:cc:dd:ee:ff", lower-case hex: they never change, whatever
// its name and address.
std::string IdentityText(const std::array<uint8_t, 6>& identity);
// The bytes of exactly that form (hex digits of either case); nothing for any other text.
std::optional<std::array<uint8_t, 6>> ParseIdentity(const std::string& text);

// g_link.adapterList as the last search left it, in list order, each with localAddress.
FoundAdapters TakeFoundAdapters(const std::string& localAddress = {});

// Appends the adapters of `more` at an address that `adapters` does not hold yet: an adapter
// that several searches heard keeps the local address of the first. The list holds at most
// kListenedAdaptersLimit; returns true when adapters of `more` were dropped for that.
bool MergeFoundAdapters(FoundAdapters& adapters, const FoundAdapters& more);

// "aa:bb:cc:dd:ee:ff", lower-case hex.
std::string IdentityText(const std::array<uint8_t, 6>& identity);

// Six hex bytes separated by colons, as IdentityText writes them (either case); nothing for any
// other text.
std::optional<std::array<uint8_t, 6>> ParseIdentity(const std::string& text);
