// The main window on a LAN of simulated adapters: its lists after a search, Refresh,
// Configuration, the selected-row scan from the top visible row, repainting, and the ways the
// window ends with and without closing the network endpoint.

#include <string>
#include <vector>

#include "net/commands.h"
#include "net/link.h"
#include "net/link_state.h"
#include "net/window_link.h"
#include "window_test_support.h"

namespace {

// One 'name|ip|netmask|gateway' string per entry of kLanAdapters, in list order, the same shape
// that ListRows returns.
std::vector<std::string> ExpectedAdapterRows() {
  std::vector<std::string> rows;
  for (const LanAdapter& a : kLanAdapters)
    rows.push_back(std::string(a.name) + '|' + a.ip + '|' + a.netmask + '|' + a.gateway);
  return rows;
}

// The same shape built from the stored g_link.adapterList, so the list control can be checked
// against the stored records as well as against the simulated LAN.
std::vector<std::string> AdapterListRecords() {
  std::vector<std::string> rows;
  ForEachRecord(g_link.adapterList, [&rows](const AdapterRecord& a) {
    rows.push_back(std::string(a.name) + '|' + a.ip + '|' + a.netmask + '|' + a.gateway);
  });
  return rows;
}

struct Column {
  std::string header;
  int width;
  int format;
  int subItem;
};

// Columns are read by index until LVM_GETCOLUMNA fails past the last one; headers go into a
// 64-byte buffer, and only the justify bits of fmt are kept, so other format flags do not affect
// the comparison.
std::vector<Column> Columns(CListCtrl& list) {
  std::vector<Column> columns;
  for (int i = 0;; ++i) {
    char text[64] = "";
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    if (!list.SendMessage(LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column))) break;
    columns.push_back({text, column.cx, column.fmt & LVCFMT_JUSTIFYMASK, column.iSubItem});
  }
  return columns;
}

// Needed by EXPECT_EQ on vectors of Column; the operator<< below makes a mismatch print readably.
bool operator==(const Column& a, const Column& b) {
  return a.header == b.header && a.width == b.width && a.format == b.format &&
         a.subItem == b.subItem;
}

std::ostream& operator<<(std::ostream& out, const Column& c) {
  return out << '"' << c.header << "\" " << c.width << "px fmt " << c.format << " sub "
             << c.subItem;
}

TEST_F(WindowTest, ListsHaveTheirColumnsAndFullRowSelection) {
  RunProgram([](CMainDialog& window) {
    EXPECT_EQ(Columns(window.m_adapterList),
              (std::vector<Column>{{"Name", 94, LVCFMT_LEFT, 0},
                                   {"IP", 81, LVCFMT_LEFT, 1},
                                   {"Netmask", 81, LVCFMT_LEFT, 2},
                                   {"Gateway", 81, LVCFMT_LEFT, 3}}));
    EXPECT_EQ(Columns(window.m_linkList), (std::vector<Column>{{"Link Name", 120, LVCFMT_LEFT, 0},
                                                               {"Location", 100, LVCFMT_LEFT, 1}}));
    // The extended style must be exactly full-row selection, with no other extended bits set.
    EXPECT_EQ(window.m_adapterList.GetExtendedStyle(), DWORD(LVS_EX_FULLROWSELECT));
    EXPECT_EQ(window.m_linkList.GetExtendedStyle(), DWORD(LVS_EX_FULLROWSELECT));
  });
}

TEST_F(WindowTest, OpensShowingTheAdaptersOfTheFirstSearchInListOrder) {
  RunProgram([](CMainDialog& window) {
    EXPECT_TRUE(::IsWindowVisible(window.m_hWnd));
    EXPECT_EQ(ListRows(window.m_adapterList), ExpectedAdapterRows());
    EXPECT_EQ(ListRows(window.m_adapterList), AdapterListRecords());
    EXPECT_TRUE(SelectedRows(window.m_adapterList).empty());
    EXPECT_EQ(window.m_linkList.GetItemCount(), 0);
    EXPECT_EQ(window.m_adapterSelected, 0);
    EXPECT_TRUE(window.m_refreshButton.IsWindowEnabled());
    EXPECT_EQ(window.m_dhcpCombo.GetCurSel(), CB_ERR) << "no DHCP choice before a click";
  });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowTest, RefreshEmptiesListsAndFieldsThenListsANewSearch) {
  RunProgram([](CMainDialog& window) {
    // Each list, field and flag that Refresh might touch is changed first, so the checks below
    // separate what Refresh clears (both lists, the address fields, m_adapterSelected) from what
    // it keeps (the DHCP choice, enabled states, share list and working address).
    SelectRow(window.m_adapterList, 1);
    AppendShare("public");
    window.FillLinkList(1, ServerComparison::kIgnoreCase);
    ASSERT_EQ(window.m_linkList.GetItemCount(), 1);
    window.m_ipAddress.SetAddress(10, 213, 1, 11);
    window.m_netmask.SetAddress(255, 255, 255, 0);
    window.m_gateway.SetAddress(10, 213, 1, 254);
    window.m_dhcpCombo.SetCurSel(1);
    window.m_ipAddress.EnableWindow(FALSE);
    window.m_connectButton.EnableWindow(FALSE);
    UseWorkingAddress("10.213.1.11");
    window.m_adapterSelected = 1;
    // Forget the first search, so that only a new one can refill the list.
    ClearAdapterList(g_link.adapterList);

    Click(window, IDC_REFRESH);

    // The stored list was cleared above, so rows matching the LAN again prove that a new search
    // ran.
    EXPECT_EQ(ListRows(window.m_adapterList), ExpectedAdapterRows());
    EXPECT_TRUE(SelectedRows(window.m_adapterList).empty());
    EXPECT_EQ(window.m_linkList.GetItemCount(), 0);
    EXPECT_TRUE(window.m_ipAddress.IsBlank());
    EXPECT_TRUE(window.m_netmask.IsBlank());
    EXPECT_TRUE(window.m_gateway.IsBlank());
    EXPECT_EQ(window.m_adapterSelected, 0);
    EXPECT_EQ(window.m_dhcpCombo.GetCurSel(), 1) << "the DHCP choice is kept";
    EXPECT_FALSE(window.m_ipAddress.IsWindowEnabled()) << "a disabled field stays disabled";
    EXPECT_TRUE(window.m_netmask.IsWindowEnabled());
    EXPECT_FALSE(window.m_connectButton.IsWindowEnabled()) << "a disabled button stays disabled";
    EXPECT_TRUE(window.m_configurationButton.IsWindowEnabled());
    EXPECT_EQ(g_link.shareList.count, 1u) << "the share list is not touched";
    EXPECT_STREQ(g_link.workingAddress, "10.213.1.11") << "nor the working address";
  });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowTest, RefreshIsDisabledWhileTheSearchRuns) {
  RunProgram([](CMainDialog& window) {
    RecordingLink link;
    std::vector<bool> refreshEnabledAtSend;
    // The recording link notes the Refresh button's state at each send, so every request of the
    // search must go out while the button is disabled.
    link.onSend = [&] { refreshEnabledAtSend.push_back(window.m_refreshButton.IsWindowEnabled()); };
    {
      // Scoped so the window is back on its usual link before the checks below and before it ends.
      SeamGuard<Link*> watching(SetWindowLink, &link);
      Click(window, IDC_REFRESH);
    }
    ASSERT_FALSE(refreshEnabledAtSend.empty()) << "no search request went out";
    for (bool enabled : refreshEnabledAtSend) EXPECT_FALSE(enabled);
    EXPECT_TRUE(window.m_refreshButton.IsWindowEnabled());
  });
}

TEST_F(WindowTest, WhenNoAdapterAnswersTheListsStayEmptyWithoutAMessage) {
  RunProgram([this](CMainDialog& window) {
    NetworkShutdown();  // a closed endpoint hears no adapter
    Click(window, IDC_REFRESH);
    EXPECT_EQ(window.m_adapterList.GetItemCount(), 0);
    EXPECT_EQ(window.m_linkList.GetItemCount(), 0);
    EXPECT_TRUE(boxes.empty());

    // With no adapter listed there is nothing to select, so Configuration can only warn.
    Click(window, IDC_CONFIGURATION);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please select an adapter to configure.");
  });
  // launches records the processes started by the window; none may have started.
  EXPECT_TRUE(launches.empty());
}

TEST_F(WindowTest, ConfigurationWithoutASelectionWarnsAndStartsNothing) {
  RunProgram([](CMainDialog& window) { Click(window, IDC_CONFIGURATION); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Please select an adapter to configure.");
  EXPECT_EQ(boxes[0].caption, "Warning");
  EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONWARNING));
  EXPECT_TRUE(launches.empty());
}

// The command line of the adapter's page: explorer by its full path in the Windows folder, never
// by its bare name, which is looked for in the current folder first.
std::string ExplorerCommand(const std::string& ip) {
  char folder[MAX_PATH];
  const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
  // GetWindowsDirectoryA returns the length without the terminator; the check expects a
  // drive-letter path, for example 'C:\Windows'.
  EXPECT_TRUE(length > 2 && folder[1] == ':') << "an absolute path";
  return "\"" + std::string(folder, length) + "\\explorer.exe\" http://" + ip;
}

TEST_F(WindowTest, ConfigurationOpensTheSelectedAdaptersPage) {
  // The first, a middle and the last row; EnsureVisible keeps each selected row at or below the
  // top visible row, where the selection scan begins.
  const std::vector<int> rows = {0, 2, int(kLanAdapters.size()) - 1};
  RunProgram([&rows](CMainDialog& window) {
    for (int row : rows) {
      SelectRow(window.m_adapterList, row);
      window.m_adapterList.EnsureVisible(row, FALSE);
      Click(window, IDC_CONFIGURATION);
    }
  });
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(launches.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(launches[i].commandLine, ExplorerCommand(kLanAdapters[rows[i]].ip));
    EXPECT_EQ(launches[i].showCommand, 0u);
  }
}

TEST_F(WindowTest, ASelectionScrolledAboveTheTopCountsAsNone) {
  RunProgram([this](CMainDialog& window) {
    CListCtrl& adapters = window.m_adapterList;
    SelectRow(adapters, 0);
    AppendShare("music");
    // Link Info is filled with the one share known so far; 'photos' is added afterwards, so a
    // later refill shows two rows and can be told apart from no refill.
    window.FillLinkList(0, ServerComparison::kExact);
    AppendShare("photos");  // a refill from now on would list two shares

    // Scrolling to the end moves the top visible row past row 0, so a scan that starts from the
    // top finds no selection even though row 0 is still selected.
    adapters.EnsureVisible(adapters.GetItemCount() - 1, FALSE);
    ASSERT_GT(adapters.GetTopIndex(), 0) << "the list must be taller than its window";
    ASSERT_EQ(SelectedRows(adapters), std::vector<int>{0});

    Click(window, IDC_CONFIGURATION);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(launches.empty());
    RepaintNow(window);
    EXPECT_EQ(ListRows(window.m_linkList), std::vector<std::string>{"music|"})
        << "a paint finds no selected row and leaves the Link Info list alone";

    // Scrolled back to the top, the same selection is found again: the paint refills the list with
    // both shares, and Configuration opens row 0's page at 10.213.1.10.
    adapters.EnsureVisible(0, FALSE);
    ASSERT_EQ(adapters.GetTopIndex(), 0);
    RepaintNow(window);
    EXPECT_EQ(ListRows(window.m_linkList), (std::vector<std::string>{"music|", "photos|"}));
    Click(window, IDC_CONFIGURATION);
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].commandLine, ExplorerCommand("10.213.1.10"));
  });
}

TEST_F(WindowTest, EveryPaintRefreshesDriveLettersAndLocations) {
  RunProgram([this](CMainDialog& window) {
    AppendShare("music");
    AppendShare("photos");
    AppendShare("backup");
    SelectRow(window.m_adapterList, 0);  // NAS-STUDIO, 10.213.1.10
    // Connections made outside the program show at the next paint.
    drives.Connect('Z', "\\\\10.213.1.10\\music");
    drives.Connect('Y', "\\\\nas-studio\\photos");  // the name in other letter case
    drives.Connect('X', "\\\\NAS-STUDIO\\BACKUP");
    drives.Connect('G', "\\\\OFFICE-DISK\\music");
    // D is made a fixed drive and is not offered; the combo's first entry here is E:, and G: is
    // listed together with its mapping.
    drives.SetDriveType('D', kDriveFixed);
    // The calls are cleared so the count below covers only the paint.
    drives.ClearCalls();

    RepaintNow(window);

    // One connection query per letter, A to Z, on each paint.
    EXPECT_EQ(drives.CallsOf(DriveCall::Kind::kGetConnection).size(), 26u);
    EXPECT_EQ(ListRows(window.m_linkList),
              (std::vector<std::string>{"music|Z:", "photos|", "backup|X:"}))
        << "a paint compares servers exactly, share names ignoring case";
    ASSERT_GE(window.m_driveCombo.GetCount(), 4);
    EXPECT_EQ(window.m_driveCombo.GetLBText(0), "E:");
    EXPECT_EQ(window.m_driveCombo.GetLBText(2), "G: \\\\OFFICE-DISK\\music");
    EXPECT_EQ(window.m_driveCombo.GetCurSel(), 0) << "the first free letter is the default";
  });
}

// The window procedure of the main window, and the device contexts of the WM_ICONERASEBKGND
// messages that went through it.
WNDPROC g_mainWindowProcedure = nullptr;
std::vector<WPARAM> g_iconErases;

// Records the device context of each WM_ICONERASEBKGND, then passes every message to the saved
// procedure, so the window behaves as it would without the hook.
LRESULT CALLBACK RecordIconErases(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ICONERASEBKGND) g_iconErases.push_back(wParam);
  return ::CallWindowProcA(g_mainWindowProcedure, window, message, wParam, lParam);
}

TEST_F(WindowTest, MinimisedTheWindowStillRefreshesAndDrawsItsIcon) {
  RunProgram([this](CMainDialog& window) {
    // SetWindowLongPtrA returns the previous procedure; it is kept so RecordIconErases can forward
    // to it and so it can be put back before the window ends.
    g_mainWindowProcedure = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        window.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordIconErases)));
    g_iconErases.clear();
    RepaintNow(window);
    EXPECT_TRUE(g_iconErases.empty()) << "a window that is not minimised paints as a dialog";

    window.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(window.IsIconic());
    drives.Connect('K', "\\\\NAS-STUDIO\\music");
    drives.ClearCalls();
    ::InvalidateRect(window.m_hWnd, nullptr, TRUE);
    window.SendMessage(WM_PAINT);
    ASSERT_EQ(g_iconErases.size(), 1u) << "the icon's background is erased before it is drawn";
    EXPECT_NE(g_iconErases[0], 0u) << "on the paint context";
    EXPECT_FALSE(::GetUpdateRect(window.m_hWnd, nullptr, FALSE)) << "the paint validated";
    ::SetWindowLongPtrA(window.m_hWnd, GWLP_WNDPROC,
                        reinterpret_cast<LONG_PTR>(g_mainWindowProcedure));
    // Even while minimised, the paint queries all 26 letters and offers the new K: mapping.
    EXPECT_EQ(drives.CallsOf(DriveCall::Kind::kGetConnection).size(), 26u);
    bool offered = false;
    for (int i = 0; i < window.m_driveCombo.GetCount(); ++i)
      offered |= window.m_driveCombo.GetLBText(i) == "K: \\\\NAS-STUDIO\\music";
    EXPECT_TRUE(offered);
    // WM_QUERYDRAGICON must return the window's own icon handle.
    EXPECT_EQ(reinterpret_cast<HICON>(window.SendMessage(WM_QUERYDRAGICON)), window.m_hIcon);
    window.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(window.IsIconic());
  });
}

enum class Ending { kExitButton, kCloseBox, kEnterKey, kEscKey };

TEST_F(WindowTest, ExitAndCloseShutTheEndpointDownEnterAndEscDoNot) {
  struct Case {
    Ending ending;
    const char* what;
    bool endpointClosed;
  } cases[] = {
      {Ending::kExitButton, "Exit", true},
      {Ending::kCloseBox, "close box", true},
      {Ending::kEnterKey, "Enter", false},
      {Ending::kEscKey, "Esc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh link state, because an ending that closes the endpoint would
    // otherwise change what the next case starts with.
    ResetDeviceLinkState();
    HWND window = nullptr;
    const BOOL result = RunProgram([&](CMainDialog& live) {
      window = live.m_hWnd;
      switch (c.ending) {
        case Ending::kExitButton: Click(live, IDC_EXIT); break;
        case Ending::kCloseBox: live.PostMessage(WM_SYSCOMMAND, SC_CLOSE); break;
        case Ending::kEnterKey: PressKey(VK_RETURN); break;
        case Ending::kEscKey: PressKey(VK_ESCAPE); break;
      }
    });
    EXPECT_EQ(result, FALSE);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(endedByTest) << "the window did not end by itself";
    EXPECT_FALSE(::IsWindow(window));
    // With the endpoint shut, no adapter answers; after Enter or Esc every simulated adapter still
    // does.
    EXPECT_EQ(AdaptersAnsweringNow(), c.endpointClosed ? 0 : int(kLanAdapters.size()));
    // The endpoint is shut after every case, whichever ending ran, so all cases leave the same
    // state behind.
    NetworkShutdown();
  }
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
