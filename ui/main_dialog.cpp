/*
 * Sets up and runs the main window. It binds the controls, gives both lists their columns, then
 * fills the drive table, the drive letters and the adapter list from a fresh search. The message
 * map sends clicks to handlers here, in address_panel.cpp and in share_connections.cpp. Those
 * handlers share m_adapterSelected, g_link's lists and the selected-row scan, which they start
 * from a list's top visible row. Every paint also refreshes the drive letters and the Link Info
 * list.
 */
#include "ui/main_dialog.h"

#include "drives/mapped_drive_table.h"
#include "drives/network_drive_letters.h"
#include "forms/drive_combo.h"
#include "forms/web_page.h"
#include "host/system_folders_win32.h"
#include "net/discovery.h"
#include "net/link_state.h"
#include "net/window_link.h"
#include "ui/about_dialog.h"
#include "ui/program_launcher.h"
#include "ui/res/resource.h"

namespace {

struct ColumnSpec {
  const char* header;
  int width;  // pixels
};

// Column order matters: other code reads cells by index, with 1 the IP, 2 the netmask and 3 the
// gateway.
constexpr ColumnSpec kAdapterColumns[] = {
    {"Name", 94}, {"IP", 81}, {"Netmask", 81}, {"Gateway", 81}};
constexpr ColumnSpec kLinkColumns[] = {{"Link Name", 120}, {"Location", 100}};

template <std::size_t N>
void InsertColumns(CListCtrl& list, const ColumnSpec (&columns)[N]) {
  // The subitem index equals the column index, so SetItemText(row, i, ...) fills column i.
  for (int i = 0; i < int(N); ++i)
    list.InsertColumn(i, columns[i].header, LVCFMT_LEFT, columns[i].width, i);
}

// A row with no text and no state, filled column by column afterwards.
int InsertEmptyRow(CListCtrl& list, int row) {
  // Callers ignore the returned index and use their own counter 0, 1, 2… as the row, inserting
  // into a list they have just emptied.
  return list.InsertItem(LVIF_TEXT | LVIF_STATE, row, "", 0, 0, 0, 0);
}

}  // namespace

// The icon comes from the executable's own resources.
CMainDialog::CMainDialog(CWnd* parent)
    : CDialog(IDD_MAIN_DIALOG, parent),
      m_hIcon(::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME))) {}

const MessageMap* CMainDialog::GetMessageMap() const {
  // Both tables are function statics, built on the first call and shared by every instance.
  static const MessageMapEntry entries[] = {
      {WM_SYSCOMMAND, 0, 0, &CMainDialog::OnSysCommand},
      {WM_PAINT, 0, 0, &CMainDialog::OnPaint},
      {WM_QUERYDRAGICON, 0, 0, &CMainDialog::OnQueryDragIcon},
      {WM_COMMAND, BN_CLICKED, IDC_EXIT, &CMainDialog::OnExit},
      {WM_NOTIFY, NM_CLICK, IDC_ADAPTER_LIST, &CMainDialog::OnClickAdapterList},
      {WM_COMMAND, BN_CLICKED, IDC_APPLY, &CMainDialog::OnApply},
      {WM_COMMAND, BN_CLICKED, IDC_CONFIGURATION, &CMainDialog::OnConfiguration},
      {WM_CLOSE, 0, 0, &CMainDialog::OnClose},
      {WM_COMMAND, BN_CLICKED, IDC_REFRESH, &CMainDialog::RefreshAdapterList},
      {WM_COMMAND, BN_CLICKED, IDC_CONNECT, &CMainDialog::OnConnect},
      {WM_COMMAND, BN_CLICKED, IDC_DISCONNECT, &CMainDialog::OnDisconnect},
      {WM_COMMAND, CBN_SELCHANGE, IDC_DHCP_COMBO, &CMainDialog::OnSelchangeDhcpCombo},
      {WM_COMMAND, BN_CLICKED, IDC_ABOUT, &CMainDialog::OnAbout},
  };
  static const MessageMap map = MakeMessageMap(CDialog::GetMessageMap(), entries);
  return &map;
}

void CMainDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CONFIGURATION, m_configurationButton);
  DDX_Control(pDX, IDC_DISCONNECT, m_disconnectButton);
  DDX_Control(pDX, IDC_CONNECT, m_connectButton);
  DDX_Control(pDX, IDC_DHCP_COMBO, m_dhcpCombo);
  DDX_Control(pDX, IDC_DRIVE_COMBO, m_driveCombo);
  DDX_Control(pDX, IDC_LINK_LIST, m_linkList);
  DDX_Control(pDX, IDC_ADAPTER_LIST, m_adapterList);
  DDX_Control(pDX, IDC_REFRESH, m_refreshButton);
  DDX_Control(pDX, IDC_IP_ADDRESS, m_ipAddress);
  DDX_Control(pDX, IDC_NETMASK, m_netmask);
  DDX_Control(pDX, IDC_GATEWAY, m_gateway);
}

BOOL CMainDialog::OnInitDialog() {
  CDialog::OnInitDialog();

  // The About item is added only when the string resource loads with text; OnSysCommand then
  // handles IDM_ABOUTBOX.
  if (CMenu systemMenu = GetSystemMenu(FALSE)) {
    CString aboutItem;
    aboutItem.LoadString(IDS_ABOUTBOX);
    if (!aboutItem.IsEmpty()) {
      systemMenu.AppendMenu(MF_SEPARATOR);
      systemMenu.AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutItem);
    }
  }

  // One icon serves as both the large and the small window icon.
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

  // Full-row select means a click on any column selects the row that the selected-row scans look
  // for.
  m_pAdapterList->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  InsertColumns(*m_pAdapterList, kAdapterColumns);
  m_pLinkList->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  InsertColumns(*m_pLinkList, kLinkColumns);

  // The mapped-drive table is refreshed first, so it is current before the letters are filled.
  RefreshMappedDrives();
  FillDriveCombo();
  RefreshAdapterList();
  m_adapterSelected = 0;
  return TRUE;
}

void CMainDialog::RefreshAdapterList() {
  DeleteAllRows();
  ClearAddressFields();
  SearchAndListAdapters();
  // Reset after the search, because any row that was clicked before is gone.
  m_adapterSelected = 0;
}

void CMainDialog::DeleteAllRows() {
  m_pAdapterList->DeleteAllItems();
  m_pLinkList->DeleteAllItems();
}

void CMainDialog::ClearAddressFields() {
  m_ipAddress.ClearAddress();
  m_netmask.ClearAddress();
  m_gateway.ClearAddress();
}

void CMainDialog::SearchAndListAdapters() {
  // The search blocks for about a second; a disabled Refresh shows that it is under way.
  m_refreshButton.EnableWindow(FALSE);
  SearchAdapters();
  m_refreshButton.EnableWindow(TRUE);

  // Row n gets the n-th record of g_link.adapterList, with name, IP, netmask and gateway in
  // columns 0 to 3.
  int row = 0;
  ForEachRecord(g_link.adapterList, [this, &row](const AdapterRecord& adapter) {
    InsertEmptyRow(*m_pAdapterList, row);
    m_pAdapterList->SetItemText(row, 0, adapter.name);
    m_pAdapterList->SetItemText(row, 1, adapter.ip);
    m_pAdapterList->SetItemText(row, 2, adapter.netmask);
    m_pAdapterList->SetItemText(row, 3, adapter.gateway);
    ++row;
  });
}

// Only the adapter row's name and IP feed ShareLocation; the rows themselves are every record of
// g_link.shareList. A share whose ShareLocation is null keeps an empty Location column. Paint and
// Connect pass kExact; a click and Disconnect pass kIgnoreCase.
void CMainDialog::FillLinkList(int adapterRow, ServerComparison serverComparison) {
  m_pLinkList->DeleteAllItems();
  const CString adapterName = m_pAdapterList->GetItemText(adapterRow, 0);
  const CString adapterIp = m_pAdapterList->GetItemText(adapterRow, 1);

  int row = 0;
  ForEachRecord(g_link.shareList, [&](const ShareRecord& share) {
    InsertEmptyRow(*m_pLinkList, row);
    m_pLinkList->SetItemText(row, 0, share.name);
    if (const char* drive =
            ShareLocation(MappedDriveTable, adapterName, adapterIp, share.name, serverComparison))
      m_pLinkList->SetItemText(row, 1, drive);
    ++row;
  });
}

void CMainDialog::FillDriveCombo() {
  const DriveComboItems items = DriveComboItemsFor(NetworkDriveLetters());
  // Emptied first, so calling this on every paint does not stack items.
  m_driveCombo.ResetContent();
  for (const std::string& text : items.texts) m_driveCombo.AddString(text.c_str());
  m_driveCombo.SetCurSel(items.selectedIndex);
}

void CMainDialog::ScanSelectedRows(const CListCtrl& list, int startRow,
                                   const std::function<bool(int row)>& visit) {
  for (int row = startRow; row < list.GetItemCount(); ++row) {
    // Example: with rows 0 to 9, top row 3 and rows 1 and 5 selected, only row 5 is visited.
    if (list.GetItemState(row, LVIS_SELECTED) == LVIS_SELECTED && !visit(row)) return;
  }
}

int CMainDialog::FirstSelectedRow(const CListCtrl& list, int startRow) {
  int found = -1;
  // Returning false stops the scan at the first hit; found stays -1 when no selected row lies at
  // or after startRow.
  ScanSelectedRows(list, startRow, [&found](int row) {
    found = row;
    return false;
  });
  return found;
}

void CMainDialog::OnPaint() {
  const int startRow = m_pAdapterList->GetTopIndex();
  // Every paint brings the drive letters and the Link Info list up to date with the system's
  // connections, which may have changed outside the program.
  RefreshMappedDrives();
  FillDriveCombo();
  // Each selected adapter row rebuilds the single Link Info list, so with several rows selected
  // the last one's shares stay shown.
  ScanSelectedRows(*m_pAdapterList, startRow, [this](int row) {
    FillLinkList(row, ServerComparison::kExact);
    return true;
  });

  // When minimized, the icon is drawn centred in the client area; otherwise the default handler
  // paints the dialog.
  if (IsIconic()) {
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    RECT client;
    GetClientRect(&client);
    // Example: a client 36 pixels wide and an icon 32 wide give x = (36 - 32 + 1) / 2 = 2.
    const int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
  } else {
    Default();
  }
}

// The system shows this icon while the minimized window is dragged.
HICON CMainDialog::OnQueryDragIcon() {
  return m_hIcon;
}

void CMainDialog::OnConfiguration() {
  // Scanned from the top visible row, so a selection scrolled above it counts as none and brings
  // the warning.
  const int selectedRow = FirstSelectedRow(*m_pAdapterList, m_pAdapterList->GetTopIndex());
  if (selectedRow < 0) {
    MessageBox("Please select an adapter to configure.", "Warning", MB_OK | MB_ICONWARNING);
    return;
  }
  // The command line is built from the Windows folder and column 1, the adapter's IP, and the
  // program starts with its window hidden.
  LaunchProgram(
      WebPageCommandLine(WindowsFolder(), m_pAdapterList->GetItemText(selectedRow, 1)).c_str(),
      SW_HIDE);
}

void CMainDialog::OnExit() {
  // NetworkShutdown runs before the window goes, as it does in OnClose.
  NetworkShutdown();
  DestroyWindow();
}

void CMainDialog::OnClose() {
  NetworkShutdown();
  // The dialog's default handling turns WM_CLOSE into IDCANCEL, which ends the run.
  Default();
}

void CMainDialog::OnSysCommand(UINT id, LPARAM) {
  // The system uses the low four bits of a system command id, so they are masked off before the
  // comparison.
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    OnAbout();
  } else {
    Default();
  }
}

void CMainDialog::OnAbout() {
  // Modal: the main window stays inactive until About closes.
  CAboutDialog about;
  about.DoModal();
}
