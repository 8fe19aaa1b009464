#pragma once
// The main window: the adapters found on the LAN, the address panel of the selected one and
// its shares with their drive letters.

#include <functional>

#include "forms/share_location.h"
#include "framework.h"
#include "ui/login_dialog.h"

// What Apply and Connect say when no adapter (or share) has been picked.
constexpr char kSelectAnAdapter[] = "Please select an adapter in the above section.";

class CMainDialog : public CDialog {
 public:
  explicit CMainDialog(CWnd* parent = nullptr);

  const MessageMap* GetMessageMap() const override;

  // Empties both lists and the address fields, searches again and lists what answered.
  // Also the Refresh button's handler.
  void RefreshAdapterList();
  // Lists the shares of g_link.shareList, each with the drive letter that maps it on the adapter of
  // the given adapter-list row.
  void FillLinkList(int adapterRow, ServerComparison serverComparison);
  // The drive letters offered for mapping, with the default one selected.
  void FillDriveCombo();

  // Controls, bound in this order by DoDataExchange.
  CButton m_configurationButton;
  CButton m_disconnectButton;
  CButton m_connectButton;
  CComboBox m_dhcpCombo;
  CComboBox m_driveCombo;
  CListCtrl m_linkList;
  CListCtrl m_adapterList;
  CButton m_refreshButton;
  CIPAddressCtrl m_ipAddress;
  CIPAddressCtrl m_netmask;
  CIPAddressCtrl m_gateway;

  // 1 once the adapter list has been clicked, 0 after every new search and after a DHCP change:
  // Apply refuses to work while it is 0.
  int m_adapterSelected = 0;
  HICON m_hIcon;
  // The two lists as all code but DoDataExchange (which binds the members above) reaches them.
  CListCtrl* const m_pAdapterList = &m_adapterList;
  CListCtrl* const m_pLinkList = &m_linkList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void OnSysCommand(UINT id, LPARAM lParam);
  void OnPaint();
  HICON OnQueryDragIcon();
  void OnExit();
  void OnConfiguration();
  void OnClose();
  void OnAbout();

  // The LAN section (address_panel.cpp).
  void OnClickAdapterList(NMHDR* header, LRESULT* result);
  void OnSelchangeDhcpCombo();
  void OnApply();

  // The Link Info section's buttons (share_connections.cpp).
  void OnConnect();
  void OnDisconnect();

  // The selected-row scan: the list's rows from startRow (its top visible row when the handler
  // began) to the last one, the row count read again before each row. Calls visit for each
  // selected row until it returns false. Rows above startRow are never looked at, so a
  // selection scrolled out of sight at the top counts as none.
  static void ScanSelectedRows(const CListCtrl& list, int startRow,
                               const std::function<bool(int row)>& visit);
  // The first row that the scan yields, or -1.
  static int FirstSelectedRow(const CListCtrl& list, int startRow);

  // Disables Refresh while SearchAdapters runs, then lists g_link.adapterList in order.
  void SearchAndListAdapters();
  // Deletes every row of the adapter list, then of the Link Info list.
  void DeleteAllRows();
  void ClearAddressFields();

 private:
  // The LAN section's steps (address_panel.cpp).
  void ShowAdapterRow(int row);
  void EnableAddressFields(BOOL enable);
  void ApplyDhcp(CLoginDialog& login);
  void ApplyStaticAddress(CLoginDialog& login);
  bool LogInAsAdministrator(CLoginDialog& login);
  // After a mapping changed: the drive table, the letters, and the Link Info list of each
  // selected adapter row from adapterStartRow on (share_connections.cpp).
  void ShowDrivesAgain(int adapterStartRow, ServerComparison serverComparison);
};
