/*
 * Assembles the --help text. It writes one synopsis line per command row, in table order: the
 * command's name, its operands, and one bracketed or bare piece per synopsis item. A closing line
 * lists the stand-alone options, and the fixed description follows. The synopsis comes from the
 * same rows the parser checks against, so options and commands appear here as the table declares
 * them; only kDescription is hand-written prose.
 */
#include "cli/command_line/usage.h"

#include "cli/command_line/command_table.h"

namespace {

// What --help says after the synopsis.
const char kDescription[] =
    "\n"
    "Finds the storage adapters on the LAN and sends them commands. ADDR is the adapter's\n"
    "address as a search lists it, its identity (such as 02:00:5e:10:00:01 or\n"
    "02-00-5E-10-00-01), six bytes that never change, or its name: then a search finds the\n"
    "adapter whatever its address now, and the command refuses when the identity answers at\n"
    "two addresses, or its address also answers with another identity. Address\n"
    "changes log in as admin with the empty password, then with --password, or with a\n"
    "password typed at the terminal.\n"
    "\n"
    "search lists one adapter a line, in seven tab-separated columns, whatever the options:\n"
    "NAME, IP, NETMASK, GATEWAY, dhcp or static, the local address whose search heard it,\n"
    "and its identity. With --json, an array of objects with the same fields (name, ip,\n"
    "netmask, gateway, dhcp, local, id). Where adapters of several identities answer at one\n"
    "address, a search lists only the first, and stderr says so. An adapter at a link-local\n"
    "address, or at a public one on no subnet of this host, is listed and warned of (with\n"
    "--json, \"warning\" in its object). A failure with --json prints\n"
    "{\"error\": TEXT, \"status\": N, \"kind\": KIND} on stdout (README: the kinds).\n"
    "\n"
    "watch searches every --interval S seconds (1 to 86400, default 5; an interval shorter\n"
    "than one search is raised to that search's time, and stderr says so) until\n"
    "interrupted, and prints a line for each change: an adapter appeared, changed (its ip,\n"
    "netmask, gateway, name or dhcp flag, old and new; known by its identity), or gone\n"
    "after 3 searches in a row that heard other adapters but not it. The first search lists\n"
    "every adapter as appeared; a search that hears nobody counts against nobody. Each line\n"
    "starts with the time (UTC); with --json, each is one JSON object (JSON Lines) with\n"
    "\"time\" and \"event\". Each search listens as --timeout says (default 1.2 s) and\n"
    "reads every reply. Ctrl-C (or SIGTERM) ends it with a last line and status 0, or 3\n"
    "when searches were missed: the UDP endpoint could not be set up for them (such as port\n"
    "13579 taken by another program), which stderr says once, and once when it can again.\n"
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
    "The adapters' login sends the password in clear text to the group 224.0.0.1: any host\n"
    "on the LAN can read it. A typed password is asked for again (three tries in all) only\n"
    "after a refusal that is the one answer to the login, from the adapter's address and\n"
    "identity; when answers disagree, nothing more is sent and stderr says that a host may\n"
    "be forging them.\n"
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
    "          address, and one search for an identity. It refuses a link-local address\n"
    "          (169.254/16), or a public one, that is on no subnet of this host\n"
    "\n"
    "Network options (without them a search sends the window's 3 requests to 224.0.0.1 from\n"
    "the host's first address and reads every reply for 1.2 s):\n"
    "  --bind ADDR       use this local IPv4 address: requests leave by its interface and\n"
    "                    carry it, replies are heard there\n"
    "  --all-interfaces  search: one search from each up, non-loopback IPv4 interface; each\n"
    "                    adapter is listed with the local address that found it (first wins)\n"
    "  --timeout S       listen S seconds (0.2 to 600) instead of 1.2. Every search lists\n"
    "                    up to 4,096 adapters, and stderr (and search's JSON) says when more\n"
    "                    answered; from 2 s on (and in every sweep) a terminal shows the\n"
    "                    search's progress. Searches ask for a 4 MB receive buffer, or as\n"
    "                    much as the system grants, so that bursts of replies are not lost\n"
    "  --target ADDR     send the requests to ADDR instead of the group (multicast dropped)\n"
    "\n"
    "Searches for LANs that drop multicast (with --bind: from that interface only):\n"
    "  --broadcast       search, watch: the requests go to each interface's directed\n"
    "                    broadcast address (such as 10.0.3.255) instead of the group\n"
    "  --sweep [CIDR]    search, watch: each request goes by unicast to every host address of\n"
    "                    each interface's subnet, or of the network CIDR (such as 10.0.3.0/24,\n"
    "                    at most a /16, not in 0/8, 127/8, 224/4 or 240/4), paced at 1,000\n"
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
    "3 the UDP endpoint could not be set up (e.g. port 13579 held by another program;\n"
    "watch: for some of its searches).\n";

// Adds " [--password P | --password-file FILE]", " --ip I" or " [NETWORK OPTIONS]".
void AddItem(const SynopsisItem& item, std::string& line) {
  // Only kRequired is written bare; kOptional and kNetworkOptions both open a bracket here, which
  // the last step closes, so every bracket opened here is matched.
  line += item.presence == Presence::kRequired ? " " : " [";
  // Empty before the first name and " | " after it, so the bar only ever stands between
  // alternatives of the same item.
  const char* separator = "";
  for (const OptionId id : item.options) {
    // A kNetworkOptions item stops before its first entry, so its option list is never printed and
    // the item reads " [NETWORK OPTIONS]". Otherwise the list ends at the first kNone or after all
    // three entries.
    if (id == OptionId::kNone || item.presence == Presence::kNetworkOptions) break;
    // The item holds only ids; EntryOf supplies the printed name with its dashes, the value kind
    // and valueName from the option table.
    const OptionEntry& option = EntryOf(id);
    line += separator;
    line += option.name;
    separator = " | ";
    // A switch shows by its name alone, such as " [--force]" for an optional item holding only
    // that switch.
    if (option.kind == ValueKind::kNone) continue;
    // The value follows after a space. A kOptionalNetwork value is also bracketed inside the item,
    // because the option may stand without it: with valueName "CIDR" an optional item reads "
    // [--sweep [CIDR]]".
    line += option.kind == ValueKind::kOptionalNetwork ? " [" : " ";
    // valueName is the short placeholder kept in the row, such as "S", so the text after the
    // option comes from the table and never from its kind.
    line += option.valueName;
    if (option.kind == ValueKind::kOptionalNetwork) line += "]";
  }
  // The label is added after the loop, so it stands alone between the brackets opened above.
  if (item.presence == Presence::kNetworkOptions) line += "NETWORK OPTIONS";
  // Closes the bracket opened at the start for both non-required kinds; a required item adds
  // nothing, so " --ip I" stays bare.
  if (item.presence != Presence::kRequired) line += "]";
}

}  // namespace

// Called once per row by UsageText. The result begins with the command's name and has no trailing
// space or newline; the caller adds those.
std::string CommandSynopsis(const CommandEntry& command) {
  std::string line = command.name;
  // Operands come first, each after a space and in the row's order. Only the first OperandCount of
  // them are named, so the kNone entries ending the array never show.
  for (size_t i = 0; i < OperandCount(command); ++i) {
    line += " ";
    line += OperandName(command.operands[i]);
  }
  // Items follow in the row's order; each adds its own leading space or " [", so nothing is put
  // between them here.
  for (const SynopsisItem& item : command.items) AddItem(item, line);
  return line;
}

// The text is built in one pass over Commands(), so the synopsis order is the table's. With no
// rows it would read "Usage: dunmere-cli " followed at once by the stand-alone options.
std::string UsageText() {
  std::string text = "Usage: dunmere-cli ";
  for (const CommandEntry& command : Commands()) {
    text += CommandSynopsis(command);
    // Each command's line is followed by the next line's prefix, so the last prefix written is the
    // one the stand-alone options complete. "Usage: " and "  or:  " are both seven characters, so
    // every synopsis starts in the same column.
    text += "\n  or:  dunmere-cli ";
  }
  // The stand-alone options share one line as alternatives joined by " | ", since neither takes a
  // command.
  const char* separator = "";
  for (const OptionId option : TopLevelOptions()) {
    text += separator;
    text += EntryOf(option).name;
    separator = " | ";
  }
  // Ends the last synopsis line; kDescription opens with its own newline, which leaves one blank
  // line before the prose.
  text += "\n";
  return text + kDescription;
}
