#pragma once
// Which adapter an identity (or a name) stands for, from every (address, identity) pair that a
// search heard, not from its list of the first to answer at each address: a host that copies an
// adapter's identity, or answers first at its address with another, must not be the one that a
// command reaches. The identity stands for an adapter only when it answered at exactly one
// address, and nothing else answered there.

#include <string>
#include <vector>

#include "cli/adapters/shared_addresses.h"
#include "cli/output/output_value.h"

struct IdentityResolution {
  enum Outcome {
    kFound,      // at `ip`, alone there
    kNone,       // it never answered
    kAmbiguous,  // at several addresses, or where another identity answered too
    kUntold,     // more answered than the log keeps apart: it cannot be told
  };
  Outcome outcome = kNone;
  std::string ip;  // kFound
  // Each address at which the identity answered, with every identity heard there.
  std::vector<SharedAddress> answers;
  bool more = false;  // and at addresses past those kept
};

IdentityResolution ResolveIdentity(const SharedAddressLog& log, const AdapterIdentity& identity);

// The line of a refusal: "the identity ID answers at IP (and at IP, where ID answered too) ...".
std::string AmbiguousIdentityText(const AdapterIdentity& identity,
                                  const IdentityResolution& resolution);
// [{"ip": IP, "ids": [ID, ...]}, ...]: what answered where, for a JSON error.
OutputValue AnswersOutput(const IdentityResolution& resolution);

// The adapters whose name a search heard as `name`: each identity once, with its first reply.
std::vector<FoundAdapter> AdaptersNamed(const SharedAddressLog& log, const std::string& name);
// "3 adapters answer with the name "NAS": "NAS" at IP (ID), ...: name the one meant by its
// identity".
std::string SameNameText(const std::string& name, const std::vector<FoundAdapter>& named);
