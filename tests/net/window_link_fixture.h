#pragma once
// The fixture of the window's exchanges: WindowLinkTest starts each test with a fresh g_link
// carrying kOwnTag, and the window's link leading to the newest scripted link. The state before
// an exchange is put in place with the Use... functions of tests/support/link_state_setup.h.

#include "net/link_state.h"
#include "net/window_link.h"
#include "tests/net/link_fixture.h"
#include "tests/support/link_state_setup.h"
#include "tests/support/seam_guard.h"

class WindowLinkTest : public LinkTest {
 protected:
  WindowLinkTest() {
    ResetDeviceLinkState();
    UseClientTag(kOwnTag);
  }
  ~WindowLinkTest() override { ResetDeviceLinkState(); }

 private:
  LatestScriptedLink latest_;
  SeamGuard<Link*> installed_{SetWindowLink, &latest_};
};
