#include "cli/doctor/firewall/nftables_ruleset.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "net/protocol.h"

namespace {

using Words = std::vector<std::string>;

struct Chain {
  std::string family, table, name;
  std::string hook;  // empty for a chain that rules only jump to
  bool dropPolicy = false;
  std::vector<std::string> rules;
  std::vector<std::string> handles;  // each rule's, as nft -a lists it; empty where not listed
};

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Open braces minus closed ones, outside quoted text.
int BraceBalance(const std::string& text) {
  int balance = 0;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && quoted)
      ++i;
    else if (text[i] == '"')
      quoted = !quoted;
    else if (!quoted && text[i] == '{')
      ++balance;
    else if (!quoted && text[i] == '}')
      --balance;
  }
  return balance;
}

// The words of a line; a quoted text and a { set } are one word each.
Words SplitWords(const std::string& text) {
  Words words;
  size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    if (text[i] == '{') {
      bool quoted = false;
      for (int depth = 1; end < text.size() && depth > 0; ++end) {
        if (text[end] == '"')
          quoted = !quoted;
        else if (!quoted && text[end] == '{')
          ++depth;
        else if (!quoted && text[end] == '}')
          --depth;
      }
    } else if (text[i] == '"') {
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
    } else {
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    }
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

// The line without the "# handle 7" that nft -a ends it with; the handle's number into `handle`.
std::string WithoutHandle(const std::string& line, std::string& handle) {
  handle.clear();
  const size_t at = line.rfind("# handle ");
  if (at == std::string::npos) return line;
  const std::string number = line.substr(at + 9);
  if (number.empty() ||
      !std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(uint8_t(c)); }))
    return line;
  handle = number;
  return Trimmed(line.substr(0, at));
}

// "filter;" -> "filter"
std::string WithoutSemicolon(const std::string& word) {
  return !word.empty() && word.back() == ';' ? word.substr(0, word.size() - 1) : word;
}

std::string WordAfter(const Words& words, const std::string& key) {
  const auto found = std::find(words.begin(), words.end(), key);
  return found != words.end() && found + 1 != words.end() ? WithoutSemicolon(*(found + 1)) : "";
}

std::vector<Chain> ParseListing(const std::string& listing) {
  std::vector<Chain> chains;
  std::istringstream lines(listing);
  std::string line, family, table, pendingRule, handle;
  int depth = 0;
  bool inChain = false;
  auto addRule = [&](const std::string& rule) {
    chains.back().rules.push_back(rule);
    chains.back().handles.push_back(handle);
  };
  while (std::getline(lines, line)) {
    line = WithoutHandle(Trimmed(line), handle);
    if (!pendingRule.empty()) {  // a rule whose set spans lines; nft -a ends its last one
      pendingRule += " " + line;
      if (BraceBalance(pendingRule) <= 0) {
        addRule(pendingRule);
        pendingRule.clear();
      }
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    const Words words = SplitWords(line);
    if (inChain && depth == 2) {
      if (line == "}") {
        inChain = false;
        depth = 1;
      } else if (words[0] == "type") {
        chains.back().hook = WordAfter(words, "hook");
        chains.back().dropPolicy = WordAfter(words, "policy") == "drop";
      } else if (words[0] != "devices" && words[0] != "comment") {
        if (BraceBalance(line) > 0)
          pendingRule = line;
        else
          addRule(line);
      }
      continue;
    }
    if (depth == 0 && words[0] == "table" && words.size() >= 4) {
      family = words[1];
      table = words[2];
    } else if (depth == 1 && words[0] == "chain" && words.size() >= 2) {
      chains.push_back({family, table, words[1], {}, false, {}, {}});
      inChain = true;
    }
    depth += BraceBalance(line);
  }
  return chains;
}

// ---- what one rule does with the replies ----

enum class Match { kNo, kYes, kMaybe };
enum class Action { kNone, kAccept, kDrop, kReturn, kJump, kGoto, kEither };

struct RuleReading {
  Match match = Match::kYes;
  Action action = Action::kNone;
  std::string target;  // of a jump or goto
};

Match Both(Match a, Match b) {
  if (a == Match::kNo || b == Match::kNo) return Match::kNo;
  return a == Match::kMaybe || b == Match::kMaybe ? Match::kMaybe : Match::kYes;
}

Match MatchOf(bool holds) {
  return holds ? Match::kYes : Match::kNo;
}

std::string Unquoted(const std::string& word) {
  return word.size() >= 2 && word.front() == '"' && word.back() == '"'
             ? word.substr(1, word.size() - 2)
             : word;
}

// The elements of a value: "a", "a,b" or "{ a, b }".
Words Elements(const std::string& value) {
  std::string inner = value;
  if (inner.size() >= 2 && inner.front() == '{' && inner.back() == '}')
    inner = inner.substr(1, inner.size() - 2);
  Words elements;
  std::istringstream parts(inner);
  std::string part;
  while (std::getline(parts, part, ',')) elements.push_back(Unquoted(Trimmed(part)));
  return elements;
}

bool Holds(const Words& elements, const std::string& wanted) {
  return std::find(elements.begin(), elements.end(), wanted) != elements.end();
}

std::optional<long> Number(const std::string& text) {
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(uint8_t(c)); }))
    return std::nullopt;
  return std::stol(text);
}

// Whether a port value ("13579", "13000-14000", "{ 53, 13579 }") holds the adapters' port;
// nothing when some element is not a number or range (a named set, a service name).
std::optional<bool> PortValueHolds(const std::string& value) {
  bool holds = false;
  for (const std::string& element : Elements(value)) {
    const size_t dash = element.find('-');
    const std::optional<long> low = Number(element.substr(0, dash));
    const std::optional<long> high =
        dash == std::string::npos ? low : Number(element.substr(dash + 1));
    if (!low || !high) return std::nullopt;
    holds = holds || (*low <= kAdapterPort && kAdapterPort <= *high);
  }
  return holds;
}

bool IsOperator(const std::string& word) {
  return word == "==" || word == "!=" || word == "<" || word == ">" || word == "<=" ||
         word == ">=" || word == "eq" || word == "ne";
}

// Headers that an IPv4 UDP datagram does not have: a match on one of them never holds.
bool IsOtherHeader(const std::string& word) {
  static const char* const kOthers[] = {"tcp", "icmp", "icmpv6", "ip6",  "sctp", "dccp", "udplite",
                                        "esp", "ah",   "comp",   "igmp", "gre",  "arp",  "vlan"};
  return std::find(std::begin(kOthers), std::end(kOthers), word) != std::end(kOthers);
}

// Reads a match that begins at words[i], "SELECTOR [OPERATOR] VALUE", and moves i past it;
// nothing when the words are no match this reading knows.
std::optional<Match> ReadMatch(const Words& words, size_t& i) {
  if (IsOtherHeader(words[i])) return Match::kNo;
  const bool oneWordSelector = words[i] == "iif" || words[i] == "iifname";
  const size_t selectorWords = oneWordSelector ? 1 : 2;
  static const char* const kTwoWordPayloads[] = {"udp", "th", "ip", "meta", "ct"};
  if (!oneWordSelector && std::find(std::begin(kTwoWordPayloads), std::end(kTwoWordPayloads),
                                    words[i]) == std::end(kTwoWordPayloads))
    return std::nullopt;
  if (i + selectorWords >= words.size()) return std::nullopt;
  const std::string selector = oneWordSelector ? words[i] : words[i] + " " + words[i + 1];
  size_t next = i + selectorWords;
  if (words[next] == "set") {  // a statement, "meta mark set 1": it does not filter
    i = next + 2;
    return Match::kYes;
  }
  std::string op = "==";
  if (IsOperator(words[next])) op = words[next++];
  if (next >= words.size()) return std::nullopt;
  const std::string& value = words[next];
  i = next + 1;
  if (op != "==" && op != "!=" && op != "eq" && op != "ne") return Match::kMaybe;
  const bool negated = op == "!=" || op == "ne";
  const Words elements = Elements(value);
  auto holds = [&](bool held) { return MatchOf(held != negated); };
  if (selector == "udp dport" || selector == "th dport") {
    const std::optional<bool> held = PortValueHolds(value);
    return held ? holds(*held) : Match::kMaybe;
  }
  if (selector == "meta l4proto" || selector == "ip protocol")
    return holds(Holds(elements, "udp") || Holds(elements, "17"));
  if (selector == "meta nfproto") return holds(Holds(elements, "ipv4"));
  if (selector == "meta protocol") return holds(Holds(elements, "ip"));
  if (selector == "ct state") return holds(Holds(elements, "new"));
  if (oneWordSelector) {  // only loopback is told: the replies never come on it
    const bool onlyLoopback = std::all_of(elements.begin(), elements.end(),
                                          [](const std::string& name) { return name == "lo"; });
    return onlyLoopback ? holds(false) : Match::kMaybe;
  }
  return Match::kMaybe;
}

// The verdict at words[i] ("accept", "drop", "jump NAME" ...); kNone where there is none.
Action ReadVerdict(const Words& words, size_t i, std::string& target) {
  const std::string& word = words[i];
  if (word == "accept") return Action::kAccept;
  if (word == "drop" || word == "reject") return Action::kDrop;
  if (word == "return") return Action::kReturn;
  if ((word == "jump" || word == "goto") && i + 1 < words.size()) {
    target = words[i + 1];
    return word == "jump" ? Action::kJump : Action::kGoto;
  }
  // Statements that end the datagram's way through the ruleset or send it elsewhere.
  static const char* const kElsewhere[] = {"queue",  "dnat", "redirect",
                                           "tproxy", "fwd",  "synproxy"};
  if (std::find(std::begin(kElsewhere), std::end(kElsewhere), word) != std::end(kElsewhere))
    return Action::kEither;
  return Action::kNone;
}

bool IsLogOption(const std::string& word) {
  return word == "prefix" || word == "level" || word == "flags" || word == "group" ||
         word == "snaplen" || word == "queue-threshold";
}

// The verdict of "ct state vmap { invalid : drop, new : accept }" for a new datagram.
RuleReading ReadStateMap(const std::string& map) {
  RuleReading reading;
  reading.match = Match::kNo;
  std::string inner = map.substr(1, map.size() - 2);
  std::istringstream entries(inner);
  std::string entry;
  while (std::getline(entries, entry, ',')) {
    const size_t colon = entry.find(':');
    if (colon == std::string::npos || Trimmed(entry.substr(0, colon)) != "new") continue;
    const Words verdict = SplitWords(entry.substr(colon + 1));
    if (verdict.empty()) break;
    reading.match = Match::kYes;
    reading.action = ReadVerdict(verdict, 0, reading.target);
  }
  return reading;
}

RuleReading ReadRule(const std::string& rule) {
  const Words words = SplitWords(rule);
  RuleReading reading;
  bool understood = true;  // every word so far was understood
  for (size_t i = 0; i < words.size() && reading.match != Match::kNo;) {
    const std::string& word = words[i];
    if (understood && word == "ct" && i + 3 < words.size() && words[i + 1] == "state" &&
        words[i + 2] == "vmap" && words[i + 3].front() == '{') {
      const RuleReading mapped = ReadStateMap(words[i + 3]);
      reading.match = Both(reading.match, mapped.match);
      reading.action = mapped.action;
      reading.target = mapped.target;
      break;
    }
    reading.action = ReadVerdict(words, i, reading.target);
    if (reading.action != Action::kNone) break;  // what follows belongs to it, or is a comment
    if (word == "counter") {
      for (++i; i + 1 < words.size() && (words[i] == "packets" || words[i] == "bytes");) i += 2;
    } else if (word == "comment") {
      i += 2;
    } else if (word == "log") {
      for (++i; i + 1 < words.size() && IsLogOption(words[i]);) i += 2;
    } else if (word == "continue") {
      ++i;
    } else if (understood) {
      const std::optional<Match> match = ReadMatch(words, i);
      if (match) {
        reading.match = Both(reading.match, *match);
      } else {
        understood = false;
        reading.match = Both(reading.match, Match::kMaybe);
        ++i;
      }
    } else {
      ++i;
    }
  }
  return reading;
}

// ---- the ways a datagram can take through the chains ----

// A rule or a chain's policy that drops the datagram.
struct DropPoint {
  std::string said;  // "the rule \"...\" in chain input of table inet filter"
  const Chain* chain = nullptr;
  std::string handle;  // the rule's, where listed; empty for the policy
  bool policy = false;
};

// Where the datagram's ways through a chain from one rule on can end, and what ends them.
struct Ways {
  bool accepted = false, dropped = false, returned = false;
  DropPoint dropBy;       // the first rule or policy that may drop it
  std::string undecided;  // the first rule that may or may not match, where it matters
};

Ways EitherOf(Ways a, const Ways& b) {
  a.accepted = a.accepted || b.accepted;
  a.dropped = a.dropped || b.dropped;
  a.returned = a.returned || b.returned;
  if (a.dropBy.said.empty()) a.dropBy = b.dropBy;
  if (a.undecided.empty()) a.undecided = b.undecided;
  return a;
}

std::string ChainText(const Chain& chain) {
  return "chain " + chain.name + " of table " + chain.family + " " + chain.table;
}

class Walk {
 public:
  explicit Walk(const std::vector<Chain>& chains) : chains_(chains) {}

  // Every way from rule `from` of the chain to its end; a base chain ends in its policy.
  Ways From(const Chain& chain, size_t from, int depth) {
    const auto key = std::make_pair(&chain, from);
    const auto known = memo_.find(key);
    if (known != memo_.end()) return known->second;
    Ways ways = Walked(chain, from, depth);
    memo_[key] = ways;
    return ways;
  }

 private:
  Ways Walked(const Chain& chain, size_t from, int depth) {
    for (size_t i = from; i < chain.rules.size(); ++i) {
      const RuleReading rule = ReadRule(chain.rules[i]);
      if (rule.match == Match::kNo || rule.action == Action::kNone) continue;
      const std::string ruleText = "the rule \"" + chain.rules[i] + "\" in " + ChainText(chain);
      const Ways ways = ActionWays(rule, ruleText, chain, i, depth);
      if (rule.match == Match::kYes) return ways;
      Ways either = EitherOf(ways, From(chain, i + 1, depth));
      if (either.undecided.empty()) either.undecided = ruleText;
      return either;
    }
    Ways end;
    end.returned = true;
    return end;
  }

  Ways ActionWays(const RuleReading& rule, const std::string& ruleText, const Chain& chain,
                  size_t index, int depth) {
    Ways ways;
    switch (rule.action) {
      case Action::kAccept: ways.accepted = true; break;
      case Action::kDrop:
        ways.dropped = true;
        ways.dropBy = {ruleText, &chain, chain.handles[index]};
        break;
      case Action::kReturn: ways.returned = true; break;
      case Action::kEither:
        ways.accepted = ways.dropped = true;
        ways.dropBy = {ruleText, &chain, chain.handles[index]};
        ways.undecided = ruleText;
        break;
      case Action::kJump:
      case Action::kGoto: {
        const Chain* target = Find(chain, rule.target);
        constexpr int kDeepest = 16;  // nft refuses loops; this only bounds a listing's nesting
        if (!target || depth >= kDeepest) {
          ways.accepted = ways.dropped = true;
          ways.undecided = ruleText;
          break;
        }
        ways = From(*target, 0, depth + 1);
        // A return from the target goes on after a jump, and leaves this chain after a goto.
        if (rule.action == Action::kJump && ways.returned) {
          ways.returned = false;
          ways = EitherOf(ways, From(chain, index + 1, depth));
        }
        break;
      }
      case Action::kNone: break;
    }
    return ways;
  }

  const Chain* Find(const Chain& from, const std::string& name) const {
    for (const Chain& chain : chains_)
      if (chain.family == from.family && chain.table == from.table && chain.name == name)
        return &chain;
    return nullptr;
  }

  const std::vector<Chain>& chains_;
  std::map<std::pair<const Chain*, size_t>, Ways> memo_;
};

// The nft commands that let the replies past the point that drops them: an accept rule before
// it (before a rule given by its handle, else at the top of its chain; at the end of the chain
// for its policy), or the rule itself removed where its handle is known.
std::vector<FirewallCommand> FixesFor(const DropPoint& drop) {
  const Chain& chain = *drop.chain;
  const std::string where = chain.family + " " + chain.table + " " + chain.name;
  const std::string accept = " udp dport " + std::to_string(kAdapterPort) + " accept";
  if (drop.policy)
    return {{"sudo nft add rule " + where + accept, "accept them before the chain's policy"}};
  if (drop.handle.empty())
    return {{"sudo nft insert rule " + where + accept, "accept them at the top of that chain"}};
  return {{"sudo nft delete rule " + where + " handle " + drop.handle, "remove that rule"},
          {"sudo nft insert rule " + where + " position " + drop.handle + accept,
           "accept them before it"}};
}

// The base chains that the replies pass: IPv4 (ip, inet) or any (netdev) on their way in.
bool ReachedByReplies(const Chain& chain) {
  const bool family = chain.family == "ip" || chain.family == "inet" || chain.family == "netdev";
  return family && (chain.hook == "prerouting" || chain.hook == "input" || chain.hook == "ingress");
}

}  // namespace

FirewallFinding ReadNftablesRuleset(const std::string& listing) {
  const std::vector<Chain> chains = ParseListing(listing);
  Walk walk(chains);
  const std::string what = "inbound UDP to port " + std::to_string(kAdapterPort);
  std::string undecided;
  for (const Chain& chain : chains) {
    if (!ReachedByReplies(chain)) continue;
    Ways ways = walk.From(chain, 0, 0);
    if (ways.returned) {  // the end of a base chain, or a return there: its policy decides
      ways.returned = false;
      ways.accepted = ways.accepted || !chain.dropPolicy;
      ways.dropped = ways.dropped || chain.dropPolicy;
      if (chain.dropPolicy && ways.dropBy.said.empty())
        ways.dropBy = {"the policy drop of the " + ChainText(chain), &chain, "", true};
      if (ways.accepted && ways.dropped && ways.undecided.empty())
        ways.undecided = "a rule of the " + ChainText(chain);
    }
    if (ways.dropped && !ways.accepted)
      return {FirewallVerdict::kDrops, "the nftables ruleset drops " + what + ": " + ways.dropBy.said,
              FixesFor(ways.dropBy)};
    if (ways.dropped && undecided.empty()) undecided = ways.undecided;
  }
  if (!undecided.empty())
    return {FirewallVerdict::kCannotTell,
            "cannot tell whether the nftables ruleset accepts " + what + ": " + undecided +
                " may or may not match them",
            {}};
  return {FirewallVerdict::kAllows, "the nftables ruleset accepts " + what, {}};
}
