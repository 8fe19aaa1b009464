// dunmere-cli watch: the searches compared one after another, the lines they give, and the loop
// on a scripted LAN until a stop is asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line/command_line_parser.h"
#include "cli/run_command.h"
#include "cli/session/session.h"
#include "cli/host/stop_signal.h"
#include "cli/watch/watch_lines.h"
#include "cli/watch/watch_rounds.h"
#include "tests/cli/session_fixture.h"
#include "tests/net/link_fixture.h"

namespace {

FoundAdapter Adapter(const std::string& name, const std::string& ip, uint8_t identity) {
  return {name, ip, "255.255.255.0", "10.0.0.1", false, {2, 0, 0x5e, 0x10, 0, identity}, ""};
}

// "appeared NAME", "changed NAME FIELD,FIELD", "gone NAME MISSED", "silent" or "full".
std::string Summary(const WatchEvent& event) {
  switch (event.kind) {
    case WatchEventKind::kAppeared: return "appeared " + event.adapter.name;
    case WatchEventKind::kChanged: {
      std::string fields;
      for (const std::string& field : ChangedFields(event.before, event.adapter))
        fields += (fields.empty() ? "" : ",") + field;
      return "changed " + event.adapter.name + " " + fields;
    }
    case WatchEventKind::kGone:
      return "gone " + event.adapter.name + " " + std::to_string(event.missed);
    case WatchEventKind::kSilent: return "silent";
    case WatchEventKind::kFull: return "full";
  }
  return {};
}

using Summaries = std::vector<std::string>;

TEST(WatchedAdapters, EachSearchGivesWhatChangedSinceTheOnesBefore) {
  const FoundAdapter a = Adapter("A", "10.0.0.10", 1), b = Adapter("B", "10.0.0.11", 2);
  FoundAdapter moved = a;
  moved.ip = "10.0.0.30";
  moved.netmask = "255.255.0.0";
  moved.name = "A2";
  moved.dhcpClient = true;
  FoundAdapter regateway = b;
  regateway.gateway = "10.0.0.254";
  // Two adapters that share an identity (a copied configuration) are told apart by address.
  const FoundAdapter twin1 = Adapter("T", "10.0.0.40", 9), twin2 = Adapter("T", "10.0.0.41", 9);
  FoundAdapter twin2Moved = twin2;
  twin2Moved.ip = "10.0.0.42";
  const struct {
    const char* story;
    std::vector<FoundAdapters> searches;
    std::vector<Summaries> said;  // per search
  } cases[] = {
      {"the first search lists every adapter as appeared, the same again says nothing",
       {{a, b}, {b, a}},
       {{"appeared A", "appeared B"}, {}}},
      {"changes by identity, each field named, in list order",
       {{a, b}, {regateway, moved}},
       {{"appeared A", "appeared B"}, {"changed B gateway", "changed A2 ip,netmask,name,dhcp"}}},
      {"gone after 3 searches in a row that heard others",
       {{a, b}, {a}, {a}, {a}, {a}},
       {{"appeared A", "appeared B"}, {}, {}, {"gone B 3"}, {}}},
      {"a search that hears nobody counts against none, and says so once",
       {{a, b}, {a}, {}, {}, {a}, {a}, {}},
       {{"appeared A", "appeared B"}, {}, {"silent"}, {}, {}, {"gone B 3"}, {"silent"}}},
      {"heard again before gone: the count starts anew",
       {{a, b}, {a}, {a}, {a, b}, {a}, {a}},
       {{"appeared A", "appeared B"}, {}, {}, {}, {}, {}}},
      {"gone, then back: appeared again",
       {{a, b}, {a}, {a}, {a}, {a, b}},
       {{"appeared A", "appeared B"}, {}, {}, {"gone B 3"}, {"appeared B"}}},
      {"a first search that hears nobody", {{}, {a}}, {{"silent"}, {"appeared A"}}},
      {"adapters of one identity: each at its address; one that moves is matched to the one "
       "no longer heard",
       {{twin1, twin2}, {twin2Moved, twin1}, {twin1, twin2Moved}},
       {{"appeared T", "appeared T"}, {"changed T ip"}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    WatchedAdapters watched;
    ASSERT_EQ(c.searches.size(), c.said.size());
    for (size_t i = 0; i < c.searches.size(); ++i) {
      Summaries said;
      for (const WatchEvent& event : watched.Take(c.searches[i], false))
        said.push_back(Summary(event));
      EXPECT_EQ(said, c.said[i]) << "search " << i + 1;
    }
  }
}

// At most kListenedAdaptersLimit adapters are kept; one line says so, until all fit again.
TEST(WatchedAdapters, KeepNoMoreThanTheListLimit) {
  FoundAdapters many;
  for (uint32_t i = 0; i <= kListenedAdaptersLimit; ++i)
    many.push_back(Adapter("N", "10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256),
                           uint8_t(i)));
  WatchedAdapters watched;
  std::vector<WatchEvent> events = watched.Take(many, false);
  ASSERT_EQ(events.size(), kListenedAdaptersLimit + 1);
  EXPECT_EQ(Summary(events.back()), "full");
  EXPECT_EQ(watched.Take(many, false).size(), 0u);  // said once
  events = watched.Take({many.front()}, false);     // the others are missed
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Summary(watched.Take({many.front()}, true).back()), "full");  // the search was full
}

// A host that floods the search fills its list: the adapters that it missed are not missed for
// that, and a known adapter that answers at its address after the list is full keeps its place.
TEST(WatchedAdapters, AFullSearchCountsAgainstNoneAndKnownAdaptersKeepTheirPlace) {
  const FoundAdapter a = Adapter("A", "10.0.0.10", 1), b = Adapter("B", "10.0.0.11", 2);
  FoundAdapters flood;
  for (int i = 0; i < 5; ++i) flood.push_back(Adapter("F", "10.9.0." + std::to_string(i), 100));
  FoundAdapter renamed = a;
  renamed.name = "A2";
  WatchedAdapters watched;
  ASSERT_EQ(watched.Take({a, b}, false).size(), 2u);
  watched.Take(flood, true);  // the flood appears, said full
  for (int search = 0; search < 4; ++search) {
    watched.Hear(flood[0], true);
    watched.Hear(renamed, false);                       // A answered after the list was full
    watched.Hear(Adapter("X", "10.0.0.12", 1), false);  // A's identity elsewhere: not A
    Summaries said;
    for (const WatchEvent& event : watched.Take(flood, true)) said.push_back(Summary(event));
    EXPECT_EQ(said, search == 0 ? Summaries{"changed A2 name"} : Summaries{}) << search;
  }
  // Searches that kept all again count: B and the flood are gone after three, A stays.
  Summaries said;
  for (int search = 0; search < 3; ++search)
    for (const WatchEvent& event : watched.Take({renamed}, false)) said.push_back(Summary(event));
  EXPECT_EQ(said,
            (Summaries{"gone B 3", "gone F 3", "gone F 3", "gone F 3", "gone F 3", "gone F 3"}));
}

TEST(WatchLines, UtcTimeIsIso8601) {
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {{0, "1970-01-01T00:00:00Z"},
               {951782400, "2000-02-29T00:00:00Z"},
               {1234567890, "2009-02-13T23:31:30Z"},
               {1709251199, "2024-02-29T23:59:59Z"},
               {4102444800, "2100-01-01T00:00:00Z"}};
  for (const auto& c : cases) EXPECT_EQ(UtcTimeText(c.seconds), c.text);
}

// Each kind of line in text and in JSON; names from the network escaped in both.
TEST(WatchLines, EachEventIsOneLineOfTextOrJson) {
  FoundAdapter hostile = Adapter("Evil\x1b]0;x\a\"", "10.0.0.10", 1);
  hostile.localAddress = "10.0.0.5";
  FoundAdapter before = hostile;
  before.ip = "10.0.0.9";
  before.name = "Old";
  before.dhcpClient = true;
  const std::string t = "2024-05-06T07:08:09Z";
  const std::string named = "\"Evil\\x1b]0;x\\x07\\x22\" at 10.0.0.10 (02:00:5e:10:00:01)";
  const std::string object =
      "{\"name\": \"Evil\\u001b]0;x\\u0007\\\"\", \"ip\": \"10.0.0.10\", \"netmask\": "
      "\"255.255.255.0\", \"gateway\": \"10.0.0.1\", \"dhcp\": false, \"local\": \"10.0.0.5\", "
      "\"id\": \"02:00:5e:10:00:01\"}";
  const struct {
    WatchEvent event;
    std::string text, json;
  } cases[] = {
      {{WatchEventKind::kAppeared, hostile, {}, 0},
       t + "  appeared  " + named + ": netmask 255.255.255.0, gateway 10.0.0.1, static\n",
       "{\"time\": \"" + t + "\", \"event\": \"appeared\", \"adapter\": " + object + "}\n"},
      {{WatchEventKind::kChanged, hostile, before, 0},
       t + "  changed   " + named +
           ": ip 10.0.0.9 -> 10.0.0.10, name \"Old\" -> \"Evil\\x1b]0;x\\x07\\x22\", DHCP client "
           "-> "
           "static address\n",
       "{\"time\": \"" + t + "\", \"event\": \"changed\", \"adapter\": " + object +
           ", \"changes\": {\"ip\": {\"old\": \"10.0.0.9\", \"new\": \"10.0.0.10\"}, \"name\": "
           "{\"old\": \"Old\", \"new\": \"Evil\\u001b]0;x\\u0007\\\"\"}, \"dhcp\": {\"old\": true, "
           "\"new\": false}}}\n"},
      {{WatchEventKind::kGone, hostile, {}, 3},
       t + "  gone      " + named + ": missed 3 searches in a row\n",
       "{\"time\": \"" + t + "\", \"event\": \"gone\", \"adapter\": " + object +
           ", \"missed\": 3}\n"},
      {{WatchEventKind::kSilent, {}, {}, 0},
       t + "  silent    no adapter answered this search: none counts as missed until one does\n",
       "{\"time\": \"" + t + "\", \"event\": \"silent\"}\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WatchLine(c.event, t, false), c.text);
    EXPECT_EQ(WatchLine(c.event, t, true), c.json);
  }
  EXPECT_EQ(WatchEndLine(1, t, false), t + "  ended     after 1 search\n");
  EXPECT_EQ(WatchEndLine(12, t, true),
            "{\"time\": \"" + t + "\", \"event\": \"end\", \"searches\": 12}\n");
}

// The lines without their time.
std::vector<std::string> Untimed(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    const size_t time =
        line.rfind("{\"time\": ", 0) == 0 ? line.find(", ") + 2 : line.find("  ") + 2;
    lines.push_back(line.substr(time));
    at = end + 1;
  }
  return lines;
}

// One search's lines stay few and short whatever the LAN says: 100 lines of adapters, one line
// with the count of the rest, then the search's own; names cut at 64 bytes, escapes whole.
TEST(WatchLines, ASearchGivesAtMost100AdapterLinesOfShortNames) {
  const std::string longName = std::string(63, 'n') + "\x1b" + std::string(4800, 'm');
  std::vector<WatchEvent> events;
  for (int i = 0; i < 150; ++i) {
    FoundAdapter before = Adapter(longName, "10.1.0." + std::to_string(i), uint8_t(i));
    FoundAdapter after = before;
    after.name = "x" + longName;
    events.push_back({WatchEventKind::kChanged, after, before, 0});
  }
  events.push_back({WatchEventKind::kFull, {}, {}, 0});
  const std::string t = "2024-05-06T07:08:09Z";
  for (const bool json : {false, true}) {
    const std::vector<std::string> lines = Untimed(WatchLines(events, t, json));
    ASSERT_EQ(lines.size(), 102u) << json;
    EXPECT_EQ(lines[100], json ? "\"event\": \"more\", \"count\": 50}"
                               : "more      50 changes more in this search, not shown (at most "
                                 "100 a search)");
    EXPECT_EQ(lines[101].find(json ? "\"event\": \"full\"" : "full      "), 0u) << lines[101];
    const std::string cut = std::string(63, 'n');
    if (json) {
      EXPECT_NE(lines[0].find("\"old\": \"" + cut + "\\u001b\\u2026\", \"new\": \"x" + cut +
                              "\\u2026\"}"),
                std::string::npos)
          << lines[0];
    } else {
      EXPECT_EQ(lines[0], "changed   \"x" + cut + "\"... at 10.1.0.0 (02:00:5e:10:00:00): name \"" +
                              cut + "\\x1b\"... -> \"x" + cut + "\"...");
    }
    for (const std::string& line : lines) EXPECT_LT(line.size(), 1000u);
  }
  EXPECT_EQ(WatchLines({events.back()}, t, false), WatchLine(events.back(), t, false));
}

// A search's new warnings: exactly 100 lines, then one with the count of the rest; a warning
// the search before gave is not told again.
TEST(WatchLines, ASearchWarnsInAtMost100LinesThenCountsTheRest) {
  const auto warningsOf = [](int count) {
    std::vector<std::string> warnings;
    for (int i = 0; i < count; ++i) warnings.push_back("w" + std::to_string(i));
    return warnings;
  };
  const auto lineCount = [](const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
  };
  for (const int count : {99, 100, 101, 250}) {
    std::set<std::string> told;
    const std::string lines = NewWarningLines(warningsOf(count), told);
    EXPECT_EQ(lineCount(lines), std::min(count, 100) + (count > 100 ? 1 : 0)) << count;
    EXPECT_EQ(lines.find("dunmere-cli: warning: w0\n"), 0u) << count;
    const std::string more = "dunmere-cli: warning: and " + std::to_string(count - 100) +
                             " more warnings of this search\n";
    if (count > 100) {
      EXPECT_EQ(lines.substr(lines.size() - more.size()), more) << count;
      EXPECT_NE(lines.find("warning: w99\n"), std::string::npos) << count;
      EXPECT_EQ(lines.find("warning: w100\n"), std::string::npos) << count;
    } else {
      EXPECT_EQ(lines.find(" more warnings"), std::string::npos) << count;
    }
    EXPECT_EQ(told.size(), size_t(count));
  }
  std::set<std::string> told = {"w0", "gone"};
  EXPECT_EQ(NewWarningLines({"w0", "w1"}, told), "dunmere-cli: warning: w1\n");
  EXPECT_EQ(told, (std::set<std::string>{"w0", "w1"}));
}

using WatchLoop = LinkTest;

// A search every interval from the start of the one before; a stop during a search ends it
// without sending more, leaves that search unreported and ends with the last line, status 0.
TEST_F(WatchLoop, SearchesEveryIntervalUntilAStopIsAskedFor) {
  for (const bool json : {false, true}) {
    ScriptedLink lan;
    lan.QueueNothing();  // the socket holds nothing before the first search
    lan.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 0, 0, 20), "A"));
    lan.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 0, 0, 21, 0xB0), "B"));
    lan.QueueNothing(200);  // past the first search's 1.2 s
    lan.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 0, 0, 20), "A"));
    std::vector<int64_t> sentAt;
    lan.onSend = [&] {
      sentAt.push_back(lan.NowMilliseconds());
      if (sentAt.size() == 7) RequestStop();  // the first request of the third search
    };
    CliOptions options;
    const char* argv[] = {"dunmere-cli", "watch", "--interval", "2", "--json"};
    ASSERT_EQ(ParseCommandLine(json ? 5 : 4, argv, options), std::nullopt);
    const CliPlatform platform = clitest::ScriptedPlatform();
    CapturedStream out, err;

    EXPECT_EQ(RunCommand(options, platform, out.file(), err.file()), 0);

    // Each search sends after the one poll that finds the socket empty.
    EXPECT_EQ(sentAt, (std::vector<int64_t>{10, 90, 170, 2010, 2090, 2170, 4010}));
    EXPECT_EQ(err.Text(), "");
    const std::vector<std::string> expected =
        json ? std::vector<std::string>{"\"event\": \"appeared\", \"adapter\": {\"name\": \"A\", "
                                        "\"ip\": \"10.0.0.20\", \"netmask\": \"255.255.255.0\", "
                                        "\"gateway\": \"192.168.0.1\", \"dhcp\": false, "
                                        "\"local\": \"10.0.0.5\", \"id\": \"a0:a1:a2:a3:a4:a5\"}}",
                                        "\"event\": \"appeared\", \"adapter\": {\"name\": \"B\", "
                                        "\"ip\": \"10.0.0.21\", \"netmask\": \"255.255.255.0\", "
                                        "\"gateway\": \"192.168.0.1\", \"dhcp\": false, "
                                        "\"local\": \"10.0.0.5\", \"id\": \"b0:b1:b2:b3:b4:b5\"}}",
                                        "\"event\": \"end\", \"searches\": 2}"}
             : std::vector<std::string>{
                   "appeared  \"A\" at 10.0.0.20 (a0:a1:a2:a3:a4:a5): netmask 255.255.255.0, "
                   "gateway 192.168.0.1, static",
                   "appeared  \"B\" at 10.0.0.21 (b0:b1:b2:b3:b4:b5): netmask 255.255.255.0, gateway "
                   "192.168.0.1, static",
                   "ended     after 2 searches"};
    EXPECT_EQ(Untimed(out.Text()), expected);
  }
}

// What the socket held before a search is no answer to it: dropped (here a flood of replies of
// a host that had the tag, queued between searches). An identity at two addresses is warned of
// on the error stream once while it lasts, the output staying JSON Lines.
TEST_F(WatchLoop, DropsWhatTheSocketHeldAndWarnsOfAnIdentityAtTwoAddressesOnce) {
  for (int i = 0; i < 50; ++i)
    link.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 9, 0, uint8_t(i), 0xF0), "queued"));
  link.QueueNothing();  // the drain's end
  for (int search = 0; search < 2; ++search) {
    link.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 0, 0, 20), "A"));
    link.QueueDatagram(SearchReply(kOwnTag, DeviceTagFor(10, 0, 0, 22), "A too"));
    link.QueueNothing(200);  // past the search's 1.2 s; the next drain takes one of these
  }
  int sent = 0;
  link.onSend = [&] {
    if (++sent == 7) RequestStop();
  };
  CliOptions options;
  const char* argv[] = {"dunmere-cli", "watch", "--interval", "2", "--json"};
  ASSERT_EQ(ParseCommandLine(5, argv, options), std::nullopt);
  const CliPlatform platform = clitest::ScriptedPlatform();
  CapturedStream out, err;

  EXPECT_EQ(RunCommand(options, platform, out.file(), err.file()), 0);

  const std::vector<std::string> lines = Untimed(out.Text());
  ASSERT_EQ(lines.size(), 3u) << out.Text();
  EXPECT_NE(lines[0].find("\"name\": \"A\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"name\": \"A too\""), std::string::npos) << lines[1];
  EXPECT_EQ(out.Text().find("queued"), std::string::npos);
  EXPECT_EQ(err.Text(),
            "dunmere-cli: warning: the identity a0:a1:a2:a3:a4:a5 answers at 2 addresses "
            "(10.0.0.20, 10.0.0.22): two adapters with one configuration, or a host posing as an "
            "adapter. Name the one meant by its address.\n");
}

}  // namespace
