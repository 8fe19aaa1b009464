// The LAN section of the main window on a LAN of simulated adapters: a click fills the address
// panel and the Link Info list, the subnet test enables the drive and configuration buttons, the
// DHCP choice greys the fields, and Apply logs in as administrator and changes the adapter.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "net/discovery.h"
#include "net/link_state.h"
#include "net/protocol.h"
#include "net/window_link.h"
#include "window_test_support.h"

namespace {

// Rows of window_tests_lan.conf.
constexpr int kStudio = 0;  // static, no password, shares music:photos:backup
constexpr int kLobby = 1;   // DHCP client, no password
constexpr int kOffice = 2;  // static, administrator password "amber7", /16
constexpr int kLab24 = 6;   // 192.168.0.20/24
constexpr int kLab16 = 7;   // 192.168.0.21/16
constexpr int kStuck = 8;   // never confirms a static address
constexpr int kMover = 9;   // moves and comes back

using Bytes = std::vector<uint8_t>;

// Joins the three address fields with spaces; an empty field reads as "blank", so a cleared panel
// is "blank blank blank".
std::string Panel(CMainDialog& window) {
  return FieldText(window.m_ipAddress) + " " + FieldText(window.m_netmask) + " " +
         FieldText(window.m_gateway);
}

// "none" when the combo has no selection.
std::string DhcpChoice(CMainDialog& window) {
  const int selected = window.m_dhcpCombo.GetCurSel();
  return selected < 0 ? "none" : window.m_dhcpCombo.GetLBText(selected).str();
}

// Enabled state of IP, netmask and gateway, as "111".
std::string FieldsEnabled(CMainDialog& window) {
  std::string enabled;
  for (const CWnd* field :
       {static_cast<CWnd*>(&window.m_ipAddress), static_cast<CWnd*>(&window.m_netmask),
        static_cast<CWnd*>(&window.m_gateway)})
    enabled += field->IsWindowEnabled() ? '1' : '0';
  return enabled;
}

// Enabled state of Connect, Disconnect and Configuration, as "111".
std::string ButtonsEnabled(CMainDialog& window) {
  std::string enabled;
  for (const CWnd* button :
       {&window.m_connectButton, &window.m_disconnectButton, &window.m_configurationButton})
    enabled += button->IsWindowEnabled() ? '1' : '0';
  return enabled;
}

void SetField(CIPAddressCtrl& field, BYTE a, BYTE b, BYTE c, BYTE d) {
  field.SetAddress(a, b, c, d);
}

// Types the first two parts of an empty field and leaves the last two empty.
void TypeFirstTwoParts(CIPAddressCtrl& field, const char* first, const char* second) {
  field.ClearAddress();
  std::vector<HWND> parts;  // the four edit fields, left to right
  // The four part edits are sorted by left edge, so parts[0] is the leftmost whatever order
  // GetWindow returns them in.
  for (HWND part = ::GetWindow(field.m_hWnd, GW_CHILD); part; part = ::GetWindow(part, GW_HWNDNEXT))
    parts.push_back(part);
  std::sort(parts.begin(), parts.end(), [](HWND a, HWND b) {
    RECT ra, rb;
    ::GetWindowRect(a, &ra);
    ::GetWindowRect(b, &rb);
    return ra.left < rb.left;
  });
  ASSERT_EQ(parts.size(), 4u);
  ::SetWindowTextA(parts[0], first);
  ::SetWindowTextA(parts[1], second);
  // Two filled parts make the field non-blank, which the Apply case relies on to reach the gateway
  // check.
  ASSERT_FALSE(field.IsBlank());
}

// The requests of one opcode and sub-command that went out.
std::vector<Bytes> Requests(const RecordingLink& link, uint8_t opcode, uint8_t subCommand) {
  std::vector<Bytes> found;
  // Byte 0 is the opcode and byte 21 the sub-command; the size check keeps index 21 in range.
  for (const Bytes& request : link.sent)
    if (request.size() > 21 && request[0] == opcode && request[21] == subCommand)
      found.push_back(request);
  return found;
}

// The data of a login request from byte 24: the length, the user name, 0x55 0xAA, the password.
Bytes LoginData(const std::string& userName, const std::string& password) {
  // The first byte is the user name and password lengths plus 2 for the marker bytes: "admin" with
  // "" gives 7, and "admin" with "amber7" gives 13; three zero bytes follow.
  Bytes data = {uint8_t(userName.size() + password.size() + 2), 0, 0, 0};
  data.insert(data.end(), userName.begin(), userName.end());
  data.push_back(0x55);
  data.push_back(0xAA);
  data.insert(data.end(), password.begin(), password.end());
  return data;
}

// Expects a request of at least 24 bytes.
Bytes From24(const Bytes& request) {
  return Bytes(request.begin() + 24, request.end());
}

class AddressPanelTest : public WindowTest {
 protected:
  // link is declared before the guard, so the guard restores the previous link before link itself
  // is destroyed.
  RecordingLink link;
  SeamGuard<Link*> recording{SetWindowLink, &link};
};

TEST_F(AddressPanelTest, AMouseClickShowsTheAdapterAndListsItsShares) {
  RunProgram([this](CMainDialog& window) {
    ASSERT_TRUE(MouseClickRow(window, kStudio)) << "no click notification came from the list";
    EXPECT_STREQ(g_link.workingAddress, "10.213.1.10");
    EXPECT_EQ(Panel(window), "10.213.1.10 255.255.255.0 10.213.1.254");
    EXPECT_EQ(DhcpChoice(window), "Disabled");
    EXPECT_EQ(FieldsEnabled(window), "111");
    // The host address is on the adapter's /24 here, so all three buttons are enabled.
    EXPECT_EQ(ButtonsEnabled(window), "111") << "the host 10.213.1.1 is on the adapter's /24";
    EXPECT_EQ(ListRows(window.m_linkList),
              (std::vector<std::string>{"music|", "photos|", "backup|"}));
    EXPECT_EQ(window.m_adapterSelected, 1);
    EXPECT_EQ(::GetFocus(), window.m_adapterList.m_hWnd);
    // Each click asks for the share list once.
    EXPECT_EQ(Requests(link, kDeviceRequest, kSubShareList).size(), 1u);
  });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(AddressPanelTest, TheSubnetTestTakesTheHostFromTheClientTagAndTheAdaptersNetmask) {
  struct Case {
    uint8_t host[4];
    int row;
    const char* buttons;
  };
  const Case cases[] = {
      {{192, 168, 0, 5}, kLab24, "111"}, {{192, 168, 1, 5}, kLab24, "000"},
      {{192, 168, 0, 5}, kLab16, "111"}, {{192, 168, 1, 5}, kLab16, "111"},
      {{10, 213, 1, 1}, kLab24, "000"},  {{10, 213, 1, 1}, kOffice, "111"},
  };
  RunProgram([&cases](CMainDialog& window) {
    for (const Case& c : cases) {
      // The host address goes into the client tag before each click, since the subnet test is made
      // when the row is clicked.
      UseHostAddressInClientTag(c.host);
      NotifyClick(window, c.row);
      EXPECT_EQ(ButtonsEnabled(window), c.buttons)
          << int(c.host[2]) << "." << int(c.host[3]) << " row " << c.row;
    }
  });
}

TEST_F(AddressPanelTest, ADhcpClientShowsEnabledAndGreyedFieldsUntilDisabledIsChosen) {
  RunProgram([](CMainDialog& window) {
    NotifyClick(window, kLobby);
    EXPECT_EQ(DhcpChoice(window), "Enabled");
    EXPECT_EQ(FieldsEnabled(window), "000");
    EXPECT_EQ(Panel(window), "10.213.1.11 255.255.255.0 10.213.1.254");
    EXPECT_EQ(ListRows(window.m_linkList), std::vector<std::string>{"public|"});

    // Choosing Disabled only enables the fields; the addresses they show stay as they were.
    ChooseDhcp(window, "Disabled");
    EXPECT_EQ(FieldsEnabled(window), "111");
    EXPECT_EQ(Panel(window), "10.213.1.11 255.255.255.0 10.213.1.254") << "contents untouched";
    ChooseDhcp(window, "Enabled");
    EXPECT_EQ(FieldsEnabled(window), "000");

    NotifyClick(window, kStudio);  // a static adapter makes them editable again
    EXPECT_EQ(DhcpChoice(window), "Disabled");
    EXPECT_EQ(FieldsEnabled(window), "111");
  });
}

TEST_F(AddressPanelTest, AClickThatLeavesNoRowSelectedOnlySetsTheFlag) {
  RunProgram([](CMainDialog& window) {
    NotifyClick(window, kStudio);
    const std::string panel = Panel(window);
    const std::vector<std::string> shares = ListRows(window.m_linkList);
    // The flag is cleared by hand, to see a click on no row set it back to 1 and change nothing
    // else.
    window.m_adapterSelected = 0;

    NotifyClick(window, -1);
    EXPECT_EQ(window.m_adapterSelected, 1);
    EXPECT_STREQ(g_link.workingAddress, "10.213.1.10");
    EXPECT_EQ(Panel(window), panel);
    EXPECT_EQ(ListRows(window.m_linkList), shares);
  });
}

TEST_F(AddressPanelTest, ApplyNeedsAClickAndThenADhcpChoice) {
  RunProgram([this](CMainDialog& window) {
    const size_t searches = link.sent.size();
    Click(window, IDC_APPLY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please select an adapter in the above section.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONERROR));
    // The refused Apply leaves loginMode at 1.
    EXPECT_EQ(g_link.loginMode, 1);

    // The flag is now set, but with no DHCP choice made, Apply neither shows a box nor sends
    // anything.
    NotifyClick(window, -1);  // a click on no row, with no DHCP choice made yet
    Click(window, IDC_APPLY);
    EXPECT_EQ(boxes.size(), 1u) << "no second message";
    EXPECT_EQ(link.sent.size(), searches) << "nothing sent";
  });
}

TEST_F(AddressPanelTest, StaticApplyChecksTheFieldsAndTheGatewayBeforeSendingAnything) {
  struct Case {
    void (*fill)(CMainDialog& window);
    const char* warning;
  };
  const Case cases[] = {
      {[](CMainDialog& w) { w.m_ipAddress.ClearAddress(); }, "Please input IP address!"},
      {[](CMainDialog& w) { w.m_netmask.ClearAddress(); }, "Please input net mask address!"},
      {[](CMainDialog& w) { w.m_gateway.ClearAddress(); }, "Please input gateway address!"},
      {[](CMainDialog& w) {
         SetField(w.m_ipAddress, 10, 0, 0, 2);
         SetField(w.m_netmask, 255, 0, 0, 0);
         SetField(w.m_gateway, 11, 0, 0, 1);
       },
       "Gateway address input error!"},
      // 192.168 typed and two parts left empty: taken as 192.168.0.0.
      {[](CMainDialog& w) {
         TypeFirstTwoParts(w.m_ipAddress, "192", "168");
         SetField(w.m_netmask, 255, 255, 255, 0);
         SetField(w.m_gateway, 192, 168, 7, 1);
       },
       "Gateway address input error!"},
  };
  RunProgram([this, &cases](CMainDialog& window) {
    const size_t searches = link.sent.size();
    for (const Case& c : cases) {
      NotifyClick(window, kStudio);
      c.fill(window);
      // Boxes are cleared so that each case sees only its own warning.
      boxes.clear();
      Click(window, IDC_APPLY);
      ASSERT_EQ(boxes.size(), 1u) << c.warning;
      EXPECT_EQ(boxes[0].text, c.warning);
      EXPECT_EQ(boxes[0].caption, "Warning");
      EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONWARNING));
    }
    // The last case's values stay in pendingSettings even though the gateway check refused them.
    EXPECT_STREQ(g_link.pendingSettings.newIp, "192.168.0.0") << "kept after the gateway check";
    EXPECT_STREQ(g_link.pendingSettings.newGateway, "192.168.7.1");
    EXPECT_TRUE(Requests(link, kDeviceRequest, kSubLogin).empty());
    // Each case's click sent one share-list request, and Apply sent nothing.
    EXPECT_EQ(link.sent.size(), searches + std::size(cases)) << "only the clicks' share lists";
  });
  EXPECT_TRUE(promptsSeen.empty());
}

TEST_F(AddressPanelTest, DhcpWithTheEmptyPasswordNeedsNoPromptAndEndsTheSelection) {
  // An answer is ready, but the empty password is accepted, so no prompt opens.
  AnswerPrompt(Credentials{"", "unused"});
  RunProgram([this](CMainDialog& window) {
    NotifyClick(window, kLobby);
    Click(window, IDC_APPLY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "DHCP client enabled.");
    EXPECT_EQ(boxes[0].caption, "Confirm");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONINFORMATION));
    const std::vector<Bytes> logins = Requests(link, kDeviceRequest, kSubLogin);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(From24(logins[0]), LoginData("admin", ""));
    EXPECT_EQ(Requests(link, kAddressRequest, kSubDhcp).size(), 1u);

    // After success the panel is cleared, the selection ends and the list is rebuilt with every
    // adapter and no row selected, so a second Apply finds nothing selected.
    EXPECT_EQ(Panel(window), "blank blank blank");
    EXPECT_EQ(FieldsEnabled(window), "111");
    EXPECT_EQ(DhcpChoice(window), "Enabled");
    EXPECT_EQ(window.m_adapterSelected, 0);
    EXPECT_EQ(window.m_adapterList.GetItemCount(), int(kLanAdapters.size()));
    EXPECT_TRUE(SelectedRows(window.m_adapterList).empty());

    Click(window, IDC_APPLY);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Please select an adapter in the above section.");
  });
  EXPECT_TRUE(promptsSeen.empty());
}

TEST_F(AddressPanelTest, ARefusedPasswordBringsTheAdministratorPromptAndItsPasswordIsSent) {
  // The first login tries "admin" with an empty password and is refused; the prompt's password
  // goes out in the second login.
  AnswerPrompt(Credentials{"", "amber7"});
  RunProgram([this](CMainDialog& window) {
    NotifyClick(window, kOffice);
    ChooseDhcp(window, "Enabled");
    Click(window, IDC_APPLY);
    const std::vector<Bytes> logins = Requests(link, kDeviceRequest, kSubLogin);
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(From24(logins[0]), LoginData("admin", ""));
    EXPECT_EQ(From24(logins[1]), LoginData("admin", "amber7"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "DHCP client enabled.");
  });
  EXPECT_EQ(promptsSeen, std::vector<std::string>{"admin fixed"});
}

TEST_F(AddressPanelTest, ACancelledPromptStillMakesTheSecondAttempt) {
  // With the prompt cancelled, the second login sends the empty password again, is refused, and
  // the selection and panel stay as they were.
  AnswerPrompt(std::nullopt);
  RunProgram([this](CMainDialog& window) {
    NotifyClick(window, kOffice);
    ChooseDhcp(window, "Enabled");
    const std::string panel = Panel(window);
    Click(window, IDC_APPLY);
    const std::vector<Bytes> logins = Requests(link, kDeviceRequest, kSubLogin);
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(From24(logins[1]), LoginData("admin", ""));
    EXPECT_TRUE(Requests(link, kAddressRequest, kSubDhcp).empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Wrong administrator password input!");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_EQ(window.m_adapterSelected, 1);
    EXPECT_EQ(Panel(window), panel);
  });
  EXPECT_EQ(promptsSeen.size(), 1u);
}

TEST_F(AddressPanelTest, AnUnansweredDhcpCommandIsReportedAndChangesNothing) {
  RunProgram([this](CMainDialog& window) {
    NotifyClick(window, kLobby);
    // With kAddressReply hidden, the window gets no answer to its DHCP command; hiddenOpcode is
    // reset to -1 right after, so later exchanges in the run are answered again.
    link.hiddenOpcode = kAddressReply;
    Click(window, IDC_APPLY);
    link.hiddenOpcode = -1;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Set to dhcp client fail.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_EQ(window.m_adapterSelected, 1);
    EXPECT_EQ(Panel(window), "10.213.1.11 255.255.255.0 10.213.1.254");
    EXPECT_EQ(SelectedRows(window.m_adapterList), std::vector<int>{kLobby});
  });
}

TEST_F(AddressPanelTest, AConfirmedStaticChangeMovesTheAdapterAndItsSharesFollow) {
  RunProgram([this](CMainDialog& window) {
    for (const uint8_t last : {uint8_t(51), uint8_t(50)}) {  // there and back again
      // After the first change the list is rebuilt with the mover in its last row, so the way back
      // clicks that row.
      const int row = last == 51 ? kMover : int(kLanAdapters.size()) - 1;
      NotifyClick(window, row);
      SetField(window.m_ipAddress, 10, 213, 1, last);
      Click(window, IDC_APPLY);
      const std::vector<Bytes> changes = Requests(link, kAddressRequest, kSubStaticAddress);
      ASSERT_FALSE(changes.empty());
      const std::string newIp = "10.213.1." + std::to_string(last);
      // From byte 60 on, the change request holds the new address as text.
      EXPECT_EQ(std::string(changes.back().begin() + 60, changes.back().end()), newIp);
      EXPECT_STREQ(g_link.workingAddress, newIp.c_str());
      EXPECT_EQ(Panel(window), "blank blank blank");
      EXPECT_EQ(window.m_adapterSelected, 1);
      EXPECT_TRUE(boxes.empty());

      const std::vector<std::string> rows = ListRows(window.m_adapterList);
      ASSERT_EQ(rows.size(), kLanAdapters.size());
      EXPECT_EQ(rows.back(), "MOVER|" + newIp + "|255.255.255.0|10.213.1.1");
      // The shares are fetched at the new address.
      link.sent.clear();
      NotifyClick(window, int(rows.size()) - 1);
      EXPECT_EQ(ListRows(window.m_linkList), (std::vector<std::string>{"first|", "second|"}));
      const std::vector<Bytes> shareLists = Requests(link, kDeviceRequest, kSubShareList);
      ASSERT_EQ(shareLists.size(), 1u);
      // Bytes 17 to 20 of the share-list request carry the address asked, which must be the new
      // one.
      EXPECT_EQ(Bytes(shareLists[0].begin() + 17, shareLists[0].begin() + 21),
                (Bytes{10, 213, 1, last}));
    }
  });
}

TEST_F(AddressPanelTest, AStaticChangeNeverConfirmedRebuildsTheListWithoutAMessage) {
  RunProgram([this](CMainDialog& window) {
    NotifyClick(window, kStuck);
    SetField(window.m_ipAddress, 10, 213, 1, 41);
    const DWORD start = ::GetTickCount();
    Click(window, IDC_APPLY);
    // Unsigned subtraction gives the right interval even if the tick count wraps during the wait.
    const DWORD elapsed = ::GetTickCount() - start;
    EXPECT_GE(elapsed, 9000u) << "the change waits about 11 s for a confirmation";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Panel(window), "blank blank blank");
    EXPECT_STREQ(g_link.workingAddress, "10.213.1.40");
    // The rebuilt list still shows the stuck adapter at its old address 10.213.1.40.
    EXPECT_EQ(ListRows(window.m_adapterList)[kStuck], "STUCK|10.213.1.40|255.255.255.0|10.213.1.1");
  });
}

// Two records at the row's address (an address change can leave them so; the window searches
// again after its own changes, so here the second is appended by hand): every one is applied in
// list order, and the last one's DHCP setting is what the panel shows.
TEST_F(AddressPanelTest, TwoRecordsAtTheRowsAddressShowTheLastOnesDhcpSetting) {
  const struct {
    int row;
    const char* dhcpFlag;  // of the second record
    const char* choice;
    const char* fields;
  } cases[] = {{kStudio, "1", "Enabled", "000"}, {kLobby, "0", "Disabled", "111"}};
  RunProgram([&cases](CMainDialog& window) {
    for (const auto& c : cases) {
      const LanAdapter& first = kLanAdapters[c.row];
      const uint8_t tag[kTagSize] = {0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5};
      // The appended record sits at the clicked row's address with its own client tag, and only
      // its DHCP flag differs from the first record.
      AppendAdapter("SECOND", first.ip, first.netmask, first.gateway, c.dhcpFlag, tag);
      NotifyClick(window, c.row);
      EXPECT_EQ(DhcpChoice(window), c.choice) << first.name;
      EXPECT_EQ(FieldsEnabled(window), c.fields) << first.name;
    }
  });
}

}  // namespace
