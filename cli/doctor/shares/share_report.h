#pragma once
// The shares' part of doctor's report (share_checks.h): its lines, and what the findings mean
// with the exact fix, and what a fix costs in safety. Pure; its JSON is a record of its own
// (cli/output/records.h).

#include <string>
#include <vector>

#include "cli/doctor/paragraph.h"
#include "cli/doctor/shares/share_checks.h"

// The "Shares" lines and, on Windows, those of this host's SMB client; nothing when the shares
// were not examined.
std::string ShareCheckText(const ShareFindings& findings);
std::vector<Paragraph> ShareCheckDiagnosis(const ShareFindings& findings);
