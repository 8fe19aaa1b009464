/*
 * Turns dunmere-cli's arguments into a CliOptions, or into the text of the first fault met.
 * ParseCommandLine reads the command from the first argument, then walks the rest once: each
 * option is checked as it is read and takes its value after '=' or from the next argument, and
 * texts without a dash fill the command's positionals. Once the whole line is read, it checks what
 * only the whole line shows: options that exclude each other, missing positionals, the drive,
 * adapter and share they name, lengths, and static's three settings. Helpers read seconds as
 * integer milliseconds, check sweep networks and targets, and suggest a near name by edit
 * distance.
 */
#include "cli/session/options.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cli/host/password_file.h"
#include "cli/session/address_argument.h"
#include "cli/session/found_adapters.h"
#include "net/address_text.h"
#include "net/link_values.h"

// The help text; the ranges and refusals it states (seconds bounds, options that exclude each
// other, static's settings) are the ones the parser below enforces, so the two change together.
const char kUsage[] =
    "Usage: dunmere-cli search [--all-interfaces | --broadcast | --sweep [CIDR]]"
    " [NETWORK OPTIONS] [--json]\n"
    "  or:  dunmere-cli doctor [--timeout S] [--json]\n"
    "  or:  dunmere-cli watch [--interval S] [NETWORK OPTIONS] [--json]\n"
    "  or:  dunmere-cli shares ADDR [NETWORK OPTIONS] [--json]\n"
    "  or:  dunmere-cli dhcp ADDR [--password P | --password-file FILE] [--wait S]"
    " [NETWORK OPTIONS] [--json]\n"
    "  or:  dunmere-cli static ADDR --ip I --netmask M --gateway G [--force]"
    " [--password P | --password-file FILE] [--wait S] [NETWORK OPTIONS] [--json]\n"
    "  or:  dunmere-cli map DRIVE ADDR SHARE [--by-address] [--user U]"
    " [--password P | --password-file FILE] [NETWORK OPTIONS] [--json]\n"
    "  or:  dunmere-cli unmap DRIVE [--json]\n"
    "  or:  dunmere-cli drives [--json]\n"
    "  or:  dunmere-cli open ADDR [--json]\n"
    "  or:  dunmere-cli --help | --version\n"
    "\n"
    "Finds the storage adapters on the LAN and sends them commands. ADDR is the adapter's\n"
    "address as a search lists it, or its identity (such as 02:00:5e:10:00:01), six bytes\n"
    "that never change: then a search finds the adapter whatever its address now. Address\n"
    "changes log in as admin with the empty password, then with --password, or with a\n"
    "password typed at the terminal.\n"
    "\n"
    "search lists one adapter a line, in seven tab-separated columns, whatever the options:\n"
    "NAME, IP, NETMASK, GATEWAY, dhcp or static, the local address whose search heard it,\n"
    "and its identity. With --json, an array of objects with the same fields (name, ip,\n"
    "netmask, gateway, dhcp, local, id). Where adapters of several identities answer at one\n"
    "address, a search lists only the first, and stderr says so. A failure with --json\n"
    "prints {\"error\": TEXT, \"status\": N} on stdout.\n"
    "\n"
    "watch searches every --interval S seconds (1 to 86400, default 5; an interval shorter\n"
    "than one search is raised to that search's time, and stderr says so) until\n"
    "interrupted, and prints a line for each change: an adapter appeared, changed (its ip,\n"
    "netmask, gateway, name or dhcp flag, old and new; known by its identity), or gone\n"
    "after 3 searches in a row that heard other adapters but not it. The first search lists\n"
    "every adapter as appeared; a search that hears nobody counts against nobody. Each line\n"
    "starts with the time (UTC); with --json, each is one JSON object (JSON Lines) with\n"
    "\"time\" and \"event\". Each search listens as --timeout says (default 1.2 s) and\n"
    "reads every reply. Ctrl-C (or SIGTERM) ends it with a last line and status 0.\n"
    "\n"
    "static refuses (status 2, nothing changed) an address or gateway that is no host's:\n"
    "the subnet's network or broadcast address, 0.0.0.0/8, loopback, multicast or\n"
    "240.0.0.0/4; a netmask that is 0.0.0.0 or not contiguous; and a gateway outside the\n"
    "subnet. Unless --force is given it also refuses a gateway that is the new address\n"
    "itself, an address of this host, and an address at which another adapter (another\n"
    "identity) answers the search that static makes before the change.\n"
    "\n"
    "Address changes:\n"
    "  --force           static: make the change past the three refusals that it lifts\n"
    "  --wait S          dhcp, static: once the adapter accepts the change, search again (as\n"
    "                    the network options say) until the adapter with the same identity\n"
    "                    answers, at whatever address, for up to S seconds (1 to 600); print\n"
    "                    its address, netmask, gateway and DHCP flag (with --json, one object\n"
    "                    with them under \"answered\"). Status 1 when it does not answer in\n"
    "                    time, or answers with other settings than asked (static: those\n"
    "                    given; dhcp: a DHCP client). On a terminal stderr shows the wait.\n"
    "\n"
    "Passwords: where --password P is taken, --password-file FILE takes P from the file's\n"
    "first line instead (a regular file, read no further than a password can be long).\n"
    "--password shows P to every user of this machine in the process list; --password-file\n"
    "and the password typed at the terminal do not. Give one of the two options, not both.\n"
    "The adapters' login carries the password in clear text to every host on the LAN.\n"
    "\n"
    "Output: names and share names come from the network, so text output shows them escaped:\n"
    "printable ASCII as it is but the backslash, every other byte (and the backslash) as \\xNN;\n"
    "a netmask or gateway that is no dotted address shows as (not an address). --json gives\n"
    "every text as it came, as a JSON string. Addresses are read and written without leading\n"
    "zeros (010.0.0.1 is refused).\n"
    "\n"
    "An option's value is the next argument, or follows the option after '=' (--timeout=2.5),\n"
    "which is the way to give a value that begins with --. Seconds are rounded to the\n"
    "millisecond.\n"
    "\n"
    "Network drives (Windows only: elsewhere map, unmap and drives end with status 2):\n"
    "  map     maps SHARE to DRIVE (such as Q:) as the window's Connect does: \\\\NAME\\SHARE\n"
    "          with the adapter's NAME as a search finds it at ADDR, remembered for later\n"
    "          logons, DRIVE's old connection cancelled first; a NAME that is no NetBIOS name\n"
    "          (1 to 15 bytes, none of . \\ / : * ? \" < > | @ or control bytes) is refused.\n"
    "          Without a password the empty one is tried first, and one is asked for at the\n"
    "          terminal after a refusal (NT 4 asks first). A: to C: and local disks are never\n"
    "          mapped. A failure is explained: the system's code, the likely cause, the next\n"
    "          step (with --json as \"code\", \"reason\" and \"hint\").\n"
    "          --by-address maps \\\\IP\\SHARE instead, IP the address the search found, for\n"
    "          a NAME that does not resolve here (another subnet, NetBIOS over TCP/IP off).\n"
    "  unmap   cancels DRIVE's connection as Disconnect does (not while files are open on it)\n"
    "  drives  lists the mapped letters: DRIVE and \\\\SERVER\\SHARE, tab-separated\n"
    "  open    opens the adapter's web page http://ADDR as Configuration does (explorer on\n"
    "          Windows, the desktop's xdg-open elsewhere); sends nothing on the LAN for an\n"
    "          address, and one search for an identity\n"
    "\n"
    "Network options (without them the search is the window's: 3 requests to 224.0.0.1 from\n"
    "the host's first address, at most 32 replies read in about 1.2 s):\n"
    "  --bind ADDR       use this local IPv4 address: requests leave by its interface and\n"
    "                    carry it, replies are heard there\n"
    "  --all-interfaces  search: one search from each up, non-loopback IPv4 interface; each\n"
    "                    adapter is listed with the local address that found it (first wins)\n"
    "  --timeout S       listen S seconds (0.2 to 600) and read every reply: up to 4,096\n"
    "                    adapters are listed, and stderr says when more answered; from 2 s\n"
    "                    on (and in every sweep) a terminal shows the search's progress.\n"
    "                    Such searches (and doctor's) ask for a 4 MB receive buffer, or as much\n"
    "                    as the system grants, so that bursts of replies are not lost\n"
    "  --target ADDR     send the requests to ADDR instead of the group (multicast dropped)\n"
    "\n"
    "Searches for LANs that drop multicast (with --bind: from that interface only):\n"
    "  --broadcast       search: the requests go to each interface's directed broadcast\n"
    "                    address (such as 10.0.3.255) instead of the group\n"
    "  --sweep [CIDR]    search: each request goes by unicast to every host address of each\n"
    "                    interface's subnet, or of the network CIDR (such as 10.0.3.0/24, at\n"
    "                    most a /16, not in 0/8, 127/8, 224/4 or 240/4), paced at 1,000\n"
    "                    datagrams a second (a /24: about 0.8 s); listens until --timeout,\n"
    "                    and at least 1.2 s after the last request\n"
    "Adapters answer to the group or to the searching host's address. Where the LAN drops\n"
    "multicast both ways, only the adapters that answer the host's address can be found.\n"
    "\n"
    "doctor tells why adapters are not found: the interfaces, which one the group is routed\n"
    "to (the window's search), whether port 13579 can be bound, a search by the group and one\n"
    "by the broadcast address from each interface, adapters outside the subnet that heard\n"
    "them, whether this host's firewall lets the replies in (where the system lets it be\n"
    "read), and what to try. For the first four adapters: whether the name resolves here and\n"
    "to the adapter, and whether TCP 445 and 139 accept a connection (1 s in all); on\n"
    "Windows, this host's SMB 1.0 client, guest logons and signing as the registry says. It\n"
    "sends nothing but the searches' requests, the resolver's queries for the names, and\n"
    "those connections, closed at once.\n"
    "\n"
    "Exit status: 0 done (search, doctor: an adapter answered); 1 failed (no adapter\n"
    "answered, or it refused; a request the system would not send is named on stderr; or the\n"
    "system's drive or opener call failed, with the system's error code); 2 bad input;\n"
    "3 the UDP endpoint could not be set up (e.g. port 13579 held by another program).\n";

namespace {

// An option's name with its dashes ("--netmask", "-h"), by which it is told from a value.
bool IsOption(const std::string& text) {
  // The "--" prefix needs at least one more character, so a bare "--", or any single-dash text but
  // "-h" (such as "-5"), is a value and not an option.
  return (text.size() > 2 && text.rfind("--", 0) == 0) || text == "-h";
}

// "--gateway" of "--gateway=10.0.0.1".
std::string OptionName(const std::string& option) {
  // With no '=', find gives npos and substr keeps the whole text.
  return option.substr(0, option.find('='));
}

// The adapter by its address or its identity: a text with a colon is meant as an identity, one
// of digits and dots as an address, and any other (such as a name) as neither.
std::optional<std::string> ParseAdapter(const std::string& text, CliOptions& options) {
  // An identity is tried first; a failed parse leaves options.identity empty, so a call sets
  // identity or address, not both.
  if ((options.identity = ParseIdentity(text))) return std::nullopt;
  // Text with a colon that is no identity is reported as a bad identity, not as a bad address.
  if (text.find(':') != std::string::npos)
    return "'" + text + "' is not an identity such as 02:00:5e:10:00:01";
  // Text with any character other than digits and dots, such as an adapter's name, is refused
  // here.
  if (text.find_first_not_of("0123456789.") != std::string::npos)
    return "'" + text +
           "' is neither an adapter's address nor its identity: give its IPv4 address (such as "
           "10.0.0.9) or its identity (such as 02:00:5e:10:00:01), as search lists them";
  AddressOctets octets;
  // The octets only serve the check; options.address keeps the text as written, which the lookup
  // compares with each found adapter's ip string.
  if (auto error = ReadAddressArgument("", text, octets)) return error;
  options.address = text;
  return std::nullopt;
}

// Reads a dotted address for --bind or --target; the optional is set only when the text reads.
std::optional<std::string> ParseAddressOption(const std::string& name, const std::string& text,
                                              std::optional<AddressOctets>& into) {
  AddressOctets octets;
  if (auto error = ReadAddressArgument(name, text, octets)) return error;
  into = octets;
  return std::nullopt;
}

}  // namespace

// Seconds text with the fraction's trailing zeros dropped: adding 1000 and cutting the first digit
// pads the fraction to three places, so 1050 gives "1" and "050", then "1.05"; 2000 gives "000",
// all of it erased, then "2".
std::string SecondsText(int64_t milliseconds) {
  std::string text = std::to_string(milliseconds / 1000);
  std::string fraction = std::to_string(1000 + milliseconds % 1000).substr(1);
  fraction.erase(fraction.find_last_not_of('0') + 1);
  return fraction.empty() ? text : text + "." + fraction;
}

namespace {

// Seconds with an optional fraction, within bounds that a person means.
struct SecondsRange {
  // Inclusive bounds in milliseconds, and the words that name them in the error.
  int lowMs, highMs;
  const char* text;
};
// The bounds of --timeout, --wait and --interval, as the usage text states them.
constexpr SecondsRange kTimeoutSeconds{200, 600000, "from 0.2 to 600"};
constexpr SecondsRange kWaitSeconds{1000, 600000, "from 1 to 600"};
constexpr SecondsRange kIntervalSeconds{1000, 86400000, "from 1 to 86400"};

// The milliseconds of decimal seconds ("5", "2.5", ".25", "600."), read in integers so that
// the range holds the value as written and half a millisecond rounds up ("1.0005" is 1001):
// no floating point, whose reader is a large part of the exe for this one use.
std::optional<int> MillisecondsWithin(const std::string& text, const SecondsRange& range) {
  // True only for a digit inside the text, so the loops stop at its end without a separate length
  // test.
  const auto isDigit = [&](size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
  };
  constexpr int kPlaceMilliseconds[] = {100, 10, 1};
  long long milliseconds = 0;  // what the text says, cut to the millisecond
  bool anyDigit = false, pastMillisecond = false, halfOrMore = false;
  size_t i = 0;
  // The integer part: each digit shifts the value by ten and adds that digit's thousand
  // milliseconds, so "25" goes 2000, then 25000. Growth stops once past highMs, which keeps the
  // long long from overflowing on a long run of digits while the value stays above the bound to be
  // refused.
  for (; isDigit(i); ++i) {
    anyDigit = true;
    if (milliseconds <= range.highMs) milliseconds = milliseconds * 10 + (text[i] - '0') * 1000;
  }
  // The fraction: the first three digits add 100, 10 and 1 milliseconds; the fourth alone decides
  // rounding, and any non-zero digit from the fourth on is noted. "2.5" gives 2500; "1.0005" gives
  // 1000 plus the round-up.
  if (i < text.size() && text[i] == '.') {
    // The pre-increment steps past the '.', so "600." ends with no fraction digits and i at the
    // end of the text.
    for (size_t place = 0; isDigit(++i); ++place) {
      const int digit = text[i] - '0';
      anyDigit = true;
      if (place < 3) milliseconds += digit * kPlaceMilliseconds[place];
      if (place == 3) halfOrMore = digit >= 5;
      if (place >= 3) pastMillisecond = pastMillisecond || digit != 0;
    }
  }
  // Refuses text without digits ("", "."), with anything left over ("2s", "-1", "1e3"), or out of
  // range. At exactly highMs any non-zero digit past the millisecond is refused, so "600.0001"
  // fails although it reads as 600000; this also keeps the round-up from passing highMs.
  if (!anyDigit || i != text.size() || milliseconds < range.lowMs || milliseconds > range.highMs ||
      (milliseconds == range.highMs && pastMillisecond))
    return std::nullopt;
  // Below highMs the added millisecond still lies within the range, so the int holds the value.
  return int(milliseconds) + (halfOrMore ? 1 : 0);
}

// On refusal milliseconds is left as it was, and the message quotes the option, the text and the
// range's words.
std::optional<std::string> ParseSeconds(const std::string& option, const std::string& text,
                                        const SecondsRange& range,
                                        std::optional<int>& milliseconds) {
  const std::optional<int> read = MillisecondsWithin(text, range);
  if (!read) return option + " '" + text + "' is not a number of seconds " + range.text;
  milliseconds = read;
  return std::nullopt;
}

// How many arguments without a dash the command takes: the adapter, or the drive, or for map
// the drive, the adapter and the share, in this order.
size_t PositionalCount(CliCommand command) {
  // A positional beyond this count is an unexpected argument, and too few are reported after the
  // loop; the commands not listed take one.
  switch (command) {
    case CliCommand::kSearch:
    case CliCommand::kDoctor:
    case CliCommand::kWatch:
    case CliCommand::kDrives:
    case CliCommand::kHelp: return 0;
    case CliCommand::kMap: return 3;
    default: return 1;
  }
}

// open searches only to find an adapter by its identity.
bool Searches(const CliOptions& options) {
  // unmap and drives work on drives alone, and open with an address opens the page without sending
  // anything, so only open with an identity searches.
  return options.command != CliCommand::kUnmap && options.command != CliCommand::kDrives &&
         (options.command != CliCommand::kOpen || options.identity);
}

// Used only for suggestions: the command itself is matched by the chain in ParseCommandLine, so a
// new command belongs in both.
const std::vector<std::string> kCommandNames = {"search", "doctor", "watch", "shares", "dhcp",
                                                "static", "map",    "unmap", "drives", "open"};
// Suggested when an unknown first argument looks like an option.
const std::vector<std::string> kTopLevelOptionNames = {"--help", "--version"};
// Every option of every command, for suggestions on an unknown option; an option that exists but
// is not taken by the command gets no suggestion, since an exact match yields none.
const std::vector<std::string> kOptionNames = {
    "--json",  "--bind",          "--target",  "--timeout", "--all-interfaces", "--broadcast",
    "--sweep", "--password",      "--user",    "--ip",      "--netmask",        "--gateway",
    "--help",  "--password-file", "--version", "--wait",    "--force",          "--interval",
    "--by-address"};

// The edits (insertions, deletions, substitutions, swaps of neighbours) from a to b.
size_t EditDistance(const std::string& a, const std::string& b) {
  // Dynamic programming: d[i][j] is the edits from the first i characters of a to the first j of
  // b; the first row and column count pure insertions and deletions.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // A swap of two neighbouring characters counts as one edit, so "serach" is one edit from
      // "search", not two.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// ": did you mean 'X'?" for the nearest name within two edits of a text that is none of them,
// else nothing.
std::string DidYouMean(const std::string& text, const std::vector<std::string>& names) {
  // An exact name suggests nothing.
  if (std::find(names.begin(), names.end(), text) != names.end()) return {};
  const std::string* nearest = nullptr;
  // Starting at 3 admits only distances of 1 or 2; the strict comparison keeps the earliest name
  // on a tie.
  size_t best = 3;
  for (const std::string& name : names) {
    const size_t distance = EditDistance(text, name);
    if (distance < best) {
      best = distance;
      nearest = &name;
    }
  }
  return nearest ? ": did you mean '" + *nearest + "'?" : "";
}

// No adapter answers from the ranges that no sweep sends to: their replies are dropped.
std::optional<std::string> CheckTarget(const AddressOctets& target) {
  // The address as a /32 network; when it lies in a non-unicast range, that range's text goes into
  // the message.
  if (const auto range = NonUnicastRange({target, 32}))
    return "--target " + AddressString(target) + " lies in " + *range +
           ": requests go to an adapter's address or a subnet's broadcast address";
  return std::nullopt;
}

// A network of at most kWidestSweepPrefix, so that a sweep ends within minutes.
std::optional<std::string> ParseSweepNetwork(const std::string& text, CliOptions& options) {
  const std::optional<Ipv4Network> network = ParseNetwork(text);
  if (!network) {
    AddressOctets octets;
    // On a parse failure the address part before '/' is read again, so the message can add what is
    // wrong with it; when no fault is named there, only the general message is given.
    const char* fault = AddressTextFault(text.substr(0, text.find('/')).c_str(), octets.data());
    return "--sweep '" + text + "' is not a network such as 10.0.3.0/24" +
           (fault ? std::string(": ") + fault : "");
  }
  // A smaller prefix is a wider network, so any prefix below kWidestSweepPrefix is refused; the
  // hint offers the /24 that starts at the given network's address.
  if (network->prefix < kWidestSweepPrefix)
    return "--sweep " + NetworkText(*network) + " is wider than a /" +
           std::to_string(kWidestSweepPrefix) + " (65,534 addresses): give a part of it, such as " +
           AddressString(network->network) + "/24";
  // A network inside a non-unicast range is refused as a whole, as a target address is.
  if (const auto range = NonUnicastRange(*network))
    return "--sweep " + NetworkText(*network) + " lies in " + *range +
           ": a sweep sends only to unicast host addresses";
  // Stays empty when --sweep has no network; then the usage text has each interface's subnet
  // swept.
  options.sweepNetwork = network;
  return std::nullopt;
}

}  // namespace

// Accepts a letter alone or followed by ':', of either case, and gives it upper-case with ':': "q"
// and "Q:" both give "Q:"; "QQ", "Q:\" and "1:" give nothing.
std::optional<std::string> DriveNameFromArgument(const std::string& text) {
  if (text.empty() || text.size() > 2 || (text.size() == 2 && text[1] != ':')) return std::nullopt;
  const char letter = text[0] >= 'a' && text[0] <= 'z' ? char(text[0] - 'a' + 'A') : text[0];
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return std::string{letter, ':'};
}

// The limit compares the string's size; exactly kCredentialChars passes.
std::optional<std::string> PasswordLengthError(const std::string& password) {
  if (password.size() <= size_t(kCredentialChars)) return std::nullopt;
  return "the password has more than " + std::to_string(kCredentialChars) + " characters";
}

std::optional<std::string> ParseCommandLine(int argc, const char* const argv[],
                                            CliOptions& options) {
  // Starts from a fresh CliOptions so that nothing from an earlier call remains, even after a
  // refusal partway through.
  options = CliOptions();
  if (argc < 2) return std::string("missing command");
  const std::string verb = argv[1];
  // Help returns with no error and the command as a fresh CliOptions has it.
  if (verb == "--help" || verb == "-h" || verb == "help") return std::nullopt;
  if (verb == "--version") {
    options.command = CliCommand::kVersion;
    return std::nullopt;
  }
  // The first argument must be the command; an unknown one gets a suggestion from the command
  // names, or from --help and --version when it looks like an option, such as "--verison".
  if (verb == "search")
    options.command = CliCommand::kSearch;
  else if (verb == "shares")
    options.command = CliCommand::kShares;
  else if (verb == "dhcp")
    options.command = CliCommand::kDhcp;
  else if (verb == "static")
    options.command = CliCommand::kStatic;
  else if (verb == "map")
    options.command = CliCommand::kMap;
  else if (verb == "unmap")
    options.command = CliCommand::kUnmap;
  else if (verb == "drives")
    options.command = CliCommand::kDrives;
  else if (verb == "open")
    options.command = CliCommand::kOpen;
  else if (verb == "doctor")
    options.command = CliCommand::kDoctor;
  else if (verb == "watch")
    options.command = CliCommand::kWatch;
  else
    return "unknown command '" + verb + "'" +
           DidYouMean(verb, IsOption(verb) ? kTopLevelOptionNames : kCommandNames);

  // These two flags decide which options the loop takes: an option that the command does not take
  // falls through to the last branch and is an unexpected argument.
  const bool changesAddress =
      options.command == CliCommand::kDhcp || options.command == CliCommand::kStatic;
  const bool takesPassword = changesAddress || options.command == CliCommand::kMap;
  std::vector<std::string> positionals;
  std::string passwordOption;  // the first of --password and --password-file given
  // Options and positionals may come in any order; each option is checked as it is read, and the
  // first fault ends the parse.
  for (int i = 2; i < argc; ++i) {
    std::string argument = argv[i];
    // "--name=value", the usual long form: the value is all after the first '='.
    std::optional<std::string> attached;
    // Only option-like text is split, so a positional with '=' stays whole; the value is
    // everything after the first '=', so --password=a=b gives "a=b".
    const size_t equals = argument.find('=');
    if (IsOption(argument) && equals != std::string::npos) {
      attached = argument.substr(equals + 1);
      // From here the argument is the bare option name, so the comparisons below match either
      // form.
      argument.resize(equals);
    }
    // The value is attached, or the next argument unless that is an option: a forgotten value
    // never swallows the option after it.
    auto value = [&](std::string& into) -> std::optional<std::string> {
      if (attached) {
        // exchange also empties attached, so the check after the branches can tell an option that
        // used its attached value from one that took none.
        into = *std::exchange(attached, std::nullopt);
        return std::nullopt;
      }
      // An option last on the line has no value to take.
      if (i + 1 >= argc) return argument + " needs a value";
      if (IsOption(argv[i + 1]))
        return argument + " needs a value before " + OptionName(argv[i + 1]) +
               " (a value that begins with -- is given as " + argument + "=VALUE)";
      // Consumes the value, so the loop's next step skips it.
      into = argv[++i];
      return std::nullopt;
    };
    std::optional<std::string> error;
    std::string text;
    // --help anywhere ends the parse at once: arguments after it are never read, and only those
    // before it were checked.
    if (argument == "--help" || argument == "-h") {
      options.command = CliCommand::kHelp;
      return std::nullopt;
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "--bind" || argument == "--target") {
      error = value(text);
      if (!error)
        error = ParseAddressOption(
            argument, text, argument == "--bind" ? options.bindAddress : options.targetAddress);
      // The range is checked only once the address reads; ParseAddressOption has just set it.
      if (!error && argument == "--target") error = CheckTarget(*options.targetAddress);
    } else if (argument == "--timeout") {
      // A repeated option overwrites its earlier value; only --password with --password-file, and
      // a second --broadcast or --sweep, are refused.
      error = value(text);
      if (!error) error = ParseSeconds(argument, text, kTimeoutSeconds, options.listenMs);
    } else if (argument == "--interval" && options.command == CliCommand::kWatch) {
      error = value(text);
      if (!error) error = ParseSeconds(argument, text, kIntervalSeconds, options.intervalMs);
    } else if (argument == "--all-interfaces" && options.command == CliCommand::kSearch) {
      options.allInterfaces = true;
    } else if ((argument == "--broadcast" || argument == "--sweep") &&
               options.command == CliCommand::kSearch) {
      // A second --broadcast or --sweep is refused even when it repeats the first.
      if (options.searchMode != SearchMode::kGroup)
        return std::string("--broadcast and --sweep exclude each other");
      options.searchMode = argument == "--sweep" ? SearchMode::kSweep : SearchMode::kBroadcast;
      // The network is optional: attached, or the next argument when it is no option.
      if (argument == "--sweep" && (attached || (i + 1 < argc && argv[i + 1][0] != '-'))) {
        error = value(text);
        if (!error) error = ParseSweepNetwork(text, options);
      }
    } else if ((argument == "--password" || argument == "--password-file") && takesPassword) {
      // Repeating the same option is allowed and the later value wins; mixing the two is refused.
      if (!passwordOption.empty() && passwordOption != argument)
        return std::string("--password and --password-file exclude each other: give one of them");
      passwordOption = argument;
      error = value(text);
      if (!error && argument == "--password") options.password = text;
      if (!error && argument == "--password-file") {
        std::string warning;
        // emplace hands the reader an empty password to fill; any warning it gives goes to
        // options.warnings.
        error = ReadPasswordFile(text, options.password.emplace(), warning);
        if (!warning.empty()) options.warnings.push_back(warning);
      }
    } else if (argument == "--user" && options.command == CliCommand::kMap) {
      // The user name is taken as given; its length is checked after the loop.
      error = value(options.user);
    } else if (argument == "--by-address" && options.command == CliCommand::kMap) {
      options.byAddress = true;
    } else if (argument == "--wait" && changesAddress) {
      error = value(text);
      if (!error) error = ParseSeconds(argument, text, kWaitSeconds, options.waitMs);
    } else if (argument == "--force" && options.command == CliCommand::kStatic) {
      options.force = true;
    } else if (options.command == CliCommand::kStatic && argument == "--ip") {
      // The new settings are kept as text: here only their presence is checked, after the loop.
      error = value(options.newIp);
    } else if (options.command == CliCommand::kStatic && argument == "--netmask") {
      error = value(options.newNetmask);
    } else if (options.command == CliCommand::kStatic && argument == "--gateway") {
      error = value(options.newGateway);
    } else if (argument.rfind("-", 0) != 0 &&
               positionals.size() < PositionalCount(options.command)) {
      positionals.push_back(argument);
    } else {
      // Only option-like text gets a suggestion.
      return "unexpected argument '" + argument + "'" +
             (IsOption(argument) ? DidYouMean(argument, kOptionNames) : "");
    }
    // The first fault from a branch ends the parse with its text.
    if (error) return error;
    // An attached value left unused belongs to an option that takes none, such as --json=1.
    if (attached) return argument + " takes no value";
  }

  // These checks run after the loop, so the order of options on the line does not matter.
  if (options.allInterfaces && options.bindAddress)
    return std::string("--all-interfaces and --bind exclude each other");
  if (options.searchMode != SearchMode::kGroup && (options.allInterfaces || options.targetAddress))
    return std::string("--broadcast and --sweep take neither --all-interfaces nor --target");
  if (options.command == CliCommand::kDoctor && (options.bindAddress || options.targetAddress))
    return std::string("doctor searches from every interface: it takes no --bind or --target");
  if (options.command == CliCommand::kWatch) {
    // Searches never overlap: an interval shorter than one search is that search's time.
    const int searchMs = options.listenMs.value_or(kListeningSearchMs);
    // With --timeout 2.5 --interval 1, searchMs is 2500, the interval is raised to 2500 and the
    // warning reads "--interval 1 is shorter than one search: searching every 2.5 s"; with no
    // --interval, intervalMs stays empty.
    if (options.intervalMs && *options.intervalMs < searchMs) {
      options.warnings.push_back("--interval " + SecondsText(*options.intervalMs) +
                                 " is shorter than one search: searching every " +
                                 SecondsText(searchMs) + " s");
      options.intervalMs = searchMs;
    }
  }
  // For shares, dhcp, static and open the missing positional is the adapter.
  if (positionals.size() < PositionalCount(options.command)) {
    if (options.command == CliCommand::kMap) return std::string("map needs DRIVE ADDR SHARE");
    if (options.command == CliCommand::kUnmap) return std::string("missing drive letter");
    return std::string("missing adapter address");
  }
  if (options.command == CliCommand::kMap || options.command == CliCommand::kUnmap) {
    // map and unmap take the drive first; map then takes the adapter and the share, which is kept
    // as given.
    const auto drive = DriveNameFromArgument(positionals[0]);
    if (!drive) return "'" + positionals[0] + "' is not a drive letter";
    options.drive = *drive;
    if (options.command == CliCommand::kMap) {
      if (auto error = ParseAdapter(positionals[1], options)) return error;
      options.share = positionals[2];
    }
  } else if (!positionals.empty()) {
    // Every other command with a positional takes the adapter; search, doctor, watch and drives
    // take none.
    if (auto error = ParseAdapter(positionals[0], options)) return error;
  }
  if (!Searches(options) && (options.bindAddress || options.targetAddress || options.listenMs))
    return std::string(argv[1]) + " sends nothing on the LAN: no --bind, --target or --timeout";
  // Lengths are checked once the whole line is read, so the password from --password-file is held
  // to the same limit as one from --password.
  if (options.user.size() > size_t(kCredentialChars))
    return "the user name has more than " + std::to_string(kCredentialChars) + " characters";
  if (options.password) {
    if (auto error = PasswordLengthError(*options.password)) return error;
  }
  if (options.command == CliCommand::kStatic) {
    std::vector<std::string> missing;
    if (options.newIp.empty()) missing.push_back("--ip");
    if (options.newNetmask.empty()) missing.push_back("--netmask");
    if (options.newGateway.empty()) missing.push_back("--gateway");
    if (!missing.empty()) {
      // Names the missing options in line order: all three give "--ip, --netmask and --gateway",
      // and --ip with --gateway gives "--ip and --gateway".
      std::string list = missing.back();
      if (missing.size() > 1) list = missing[missing.size() - 2] + " and " + list;
      if (missing.size() > 2) list = missing[0] + ", " + list;
      return "static needs " + list;
    }
  }
  return std::nullopt;
}
