// The adapter's web page: its URL, and the command line that opens it with the system's explorer
// from wherever the Windows folder is.
#include "forms/web_page.h"

#include <gtest/gtest.h>

namespace {

TEST(WebPage, UrlIsTheAdapterAddressOverHttp) {
  EXPECT_EQ(WebPageUrl("10.213.1.10"), "http://10.213.1.10");
}

// The explorer's path is quoted, so that a folder with a space is one program, not a program and
// its arguments; a root folder gets no second backslash.
TEST(WebPage, CommandLineRunsTheExplorerOfTheWindowsFolder) {
  const struct {
    const char* windowsFolder;
    const char* commandLine;
  } cases[] = {
      {"C:\\WINDOWS", "\"C:\\WINDOWS\\explorer.exe\" http://10.213.1.10"},
      {"D:\\My Windows", "\"D:\\My Windows\\explorer.exe\" http://10.213.1.10"},
      {"C:\\Program Files\\Win 98",
       "\"C:\\Program Files\\Win 98\\explorer.exe\" http://10.213.1.10"},
      {"E:\\", "\"E:\\explorer.exe\" http://10.213.1.10"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WebPageCommandLine(c.windowsFolder, "10.213.1.10"), c.commandLine) << c.windowsFolder;
}

}  // namespace
