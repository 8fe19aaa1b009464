// The main window's Link Info buttons: Connect maps the selected share of the selected adapter
// to the chosen drive letter as a remembered connection, prompting for credentials as the
// Windows release asks; Disconnect removes the mapping of the selected share's letter, or else
// of the chosen letter. After a success the drive table, the letters and the Link Info list are
// brought up to date.
#include <string>

#include "drives/drive_system.h"
#include "drives/mapped_drive_table.h"
#include "drives/share_mapping.h"
#include "drives/windows_version.h"
#include "forms/drive_combo.h"
#include "forms/login_form.h"
#include "net/link_state.h"
#include "ui/main_dialog.h"

namespace {

// What Apply or the login prompt left in g_link.credentials.
ShareCredentials HeldCredentials() {
  return {g_link.credentials.userName, g_link.credentials.password};
}

}  // namespace

void CMainDialog::OnConnect() {
  const int adapterTop = m_pAdapterList->GetTopIndex();
  const int linkTop = m_pLinkList->GetTopIndex();
  CLoginDialog login;  // shown at most once per Connect
  g_link.loginMode = kShareLogin;
  std::string release;
  int code = 0;
  GetWindowsVersion(release, code);

  const int adapterRow = FirstSelectedRow(*m_pAdapterList, adapterTop);
  const CString adapterName = adapterRow >= 0 ? m_pAdapterList->GetItemText(adapterRow, 0) : "";
  const int linkRow = FirstSelectedRow(*m_pLinkList, linkTop);
  if (linkRow < 0 || adapterRow < 0) {
    MessageBox(kSelectAnAdapter, "Warning", MB_OK | MB_ICONWARNING);
    return;
  }
  const CString linkName = m_pLinkList->GetItemText(linkRow, 0);
  const int letter = m_driveCombo.GetCurSel();
  if (letter < 0) return;
  // The name came from a reply: a host posing as an adapter must not lead the connection, and
  // the credentials typed for it, to another server. Nothing is cancelled or asked for then.
  if (RemoteNameRefusal(adapterName, linkName)) {
    MessageBox("Failed to map drive.", "Error", MB_OK | MB_ICONERROR);
    return;
  }

  // The prompt stores what OK took in g_link.credentials; after Cancel they are as they were.
  const uint32_t mapped =
      MapShare(DriveNameOf(m_driveCombo.GetLBText(letter)), RemoteNameOf(adapterName, linkName),
               PromptOrderFor(release), HeldCredentials(), [&login] {
                 login.DoModal();
                 return HeldCredentials();
               });
  if (mapped != kNoError) {
    MessageBox("Failed to map drive.", "Error", MB_OK | MB_ICONERROR);
    return;
  }
  MessageBox("Successfully mapped drive.", "Confirm", MB_OK | MB_ICONINFORMATION);
  ShowDrivesAgain(adapterRow, ServerComparison::kExact);
}

void CMainDialog::OnDisconnect() {
  const int adapterTop = m_pAdapterList->GetTopIndex();
  int linkRow = -1;  // the last selected row, from the top visible one
  ScanSelectedRows(*m_pLinkList, m_pLinkList->GetTopIndex(), [&linkRow](int row) {
    linkRow = row;
    return true;
  });
  CString source;  // a Location text, even an empty one, or else the chosen letter's item
  if (linkRow >= 0) {
    source = m_pLinkList->GetItemText(linkRow, 1);
  } else {
    const int letter = m_driveCombo.GetCurSel();
    if (letter < 0) return;
    source = m_driveCombo.GetLBText(letter);
  }
  if (UnmapDrive(DriveNameOf(source)) != kNoError) {
    MessageBox(
        "Unable to disconnect this drive.\nPlease select a drive to disconnect and verify that the "
        "drive is not being accessed.",
        "Error", MB_OK | MB_ICONERROR);
    return;
  }
  MessageBox("Umount Disk OK!", "Confirm", MB_OK | MB_ICONINFORMATION);
  ShowDrivesAgain(adapterTop, ServerComparison::kIgnoreCase);
}

void CMainDialog::ShowDrivesAgain(int adapterStartRow, ServerComparison serverComparison) {
  RefreshMappedDrives();
  m_driveCombo.ResetContent();
  FillDriveCombo();
  ScanSelectedRows(*m_pAdapterList, adapterStartRow, [this, serverComparison](int row) {
    FillLinkList(row, serverComparison);
    return true;
  });
}
